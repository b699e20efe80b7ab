// One button group of a toolbox: the tools of one toolbox data record as bitmap buttons in
// lines of a fixed length, scaled by the monitor's size percent. In command mode a click runs
// the tool through its module's GUI controller and records it as recently used.
#pragma once

#include "base/Module.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CVToolboxData;
class CXButtonGroup;
class CXTooltipWnd;

class HALVEX_EXPORT CVToolbox : public CWnd {
public:
    // Per line 2 for layout kind 1, 4 for kind 2, else 1.
    CVToolbox(int layoutKind, int arrangement, int sizePercent, int commandMode);
    CVToolbox(int perLine, int sizePercent);
    ~CVToolbox() override;

    // 1 when a button was added; 0 when the tool has no button information.
    int AddButton(HINSTANCE module, UINT toolId);
    int InsertButton(int index, HINSTANCE module, UINT toolId);
    void RemoveButton(int index);
    int RemoveAllButtons();
    int GetButtonCount() const;
    // Screen rectangle; empty outside the range.
    CRect GetButtonRect(int index) const;
    void GetButtonInfo(int index, HINSTANCE& module, UINT& toolId) const;
    // -1 when no button holds the screen point.
    int HitTestButton(int x, int y) const;
    int CheckRadioTool(HINSTANCE module, UINT toolId);
    int EnableTool(HINSTANCE module, UINT toolId, int enable);
    int EnableAllTools(int enable);
    int IsShowingToolbox(const CVToolboxData* data) const;
    // count -1 sizes the group's own buttons (one line when empty).
    CSize CalcGroupSize(int sizePercent, int count, int vertical) const;
    // Hides every button first; 0 by 0 when not one line fits.
    CSize CalcGroupSizeForLength(int sizePercent, int length, int vertical);
    int RecalcLayout();
    void RelayTooltipEvent(MSG* msg);

    int GetArrangement() const { return m_arrangement; }
    void SetArrangement(int arrangement) { m_arrangement = arrangement; }
    int GetPerLine() const { return m_perLine; }
    // Buttons per line from now on; the caller lays the group out again.
    void SetPerLine(int perLine) { m_perLine = perLine > 0 ? perLine : 1; }
    int GetCommandMode() const { return m_commandMode; }
    // Copied from the group's toolbox data: shown only while the active pane shows a volume.
    void SetVolumePanesOnly(bool only) { m_volumePanesOnly = only; }
    bool IsVolumePanesOnly() const { return m_volumePanesOnly; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    int PlaceButton(int index, HINSTANCE module, UINT toolId);
    bool ParentNarrow() const;

    std::unique_ptr<CXTooltipWnd> m_tooltip;
    int m_arrangement = 0;
    std::unique_ptr<CXButtonGroup> m_buttons;
    int m_sizePercent = 100;
    int m_commandMode = 1;
    int m_perLine = 1;
    bool m_volumePanesOnly = false;
};
