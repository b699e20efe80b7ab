// The pop-up of the more button: up to ten recently used tools, one below the other; a click
// records the tool again, runs it and closes the pop-up.
#pragma once

#include "Ylvane/XDlgCommon.h"
#include "base/Module.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CXButtonGroup;
class CXTooltipWnd;

class HALVEX_EXPORT CVToolboxRecentMore : public CXDlgCommon {
public:
    static constexpr UINT kTemplate = 1003;

    CVToolboxRecentMore(int zoomPercent, CWnd* parent);
    ~CVToolboxRecentMore() override;

    void AddButton(HINSTANCE module, UINT toolId, int checked);
    void RemoveAllButtons();
    // Positions 0 and 3 open above the point, 1 below it, 2 above and to its left; any other
    // position leaves the pop-up at an empty rectangle.
    void PlaceAt(int x, int y, int position);
    void RecalcLayout();
    int GetButtonCount() const;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    HINSTANCE m_resources = nullptr;
    std::unique_ptr<CXButtonGroup> m_buttons;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
    int m_zoomPercent;
};
