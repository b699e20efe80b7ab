// The more-tools strip of a toolbox: the buttons of the most recent tools, the narrow more
// button with the pop-up of up to ten recent tools, and the button of the more-tools dialog.
#pragma once

#include "base/Module.h"
#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CEXButton;
class CVToolboxMoreDlg;
class CVToolboxRecentMore;
class CXButtonBmp;
class CXButtonGroup;
class CXTooltipWnd;

class HALVEX_EXPORT CVToolboxMore : public CWnd {
public:
    static constexpr UINT kStripId = 1108;
    static constexpr UINT kMoreButton = 1000;
    static constexpr UINT kMoreToolsButton = 1001;

    CVToolboxMore(int type, int position, int zoomPercent);
    ~CVToolboxMore() override;

    void SetToolboxType(int type);
    void SetToolboxPos(int position) { m_position = position; }
    int GetToolboxType() const { return m_type; }
    int GetToolboxPos() const { return m_position; }
    void RebuildRecentButtons();
    int CheckRadioTool(HINSTANCE module, UINT toolId);
    int EnableTool(HINSTANCE module, UINT toolId, int enable);
    int EnableAllTools(int enable);
    int CloseMoreDialog();
    bool IsMoreDialogShown() const;
    int CloseRecentPopup();
    void RecalcLayout();

    int GetRecentButtonCount() const;
    CWnd* GetRecentButton(int index) const;
    CXButtonBmp* GetMoreButton() const { return m_more.get(); }
    CEXButton* GetMoreToolsButton() const { return m_moreTools.get(); }
    CVToolboxMoreDlg* GetMoreDialog() const { return m_dialog.get(); }
    CVToolboxRecentMore* GetRecentPopup() const { return m_popup.get(); }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void AddRecentButton(HINSTANCE module, UINT toolId, int checked);
    void OpenRecentPopup();
    void OpenMoreDialog();
    void CreatePopups();
    void CreateButtons();

    std::unique_ptr<CXTooltipWnd> m_tooltip;
    int m_type;
    int m_position;
    std::unique_ptr<CXButtonGroup> m_recent;
    std::unique_ptr<CXButtonBmp> m_more;
    std::unique_ptr<CEXButton> m_moreTools;
    std::unique_ptr<CVToolboxMoreDlg> m_dialog;
    std::unique_ptr<CVToolboxRecentMore> m_popup;
    int m_zoomPercent;
    int m_dialogWidth = 0;
    int m_dialogHeight = 0;
};
