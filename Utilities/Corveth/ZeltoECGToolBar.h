// The column of tool buttons at the left of the view: mouse tools, one-shot commands and the
// compare switches of the report control. A click becomes a tool code posted to the view.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"

#include "ui/Wnd.h"

#include <memory>

class CToolTipCtrl;

class ZeltoECGToolBar : public CWnd {
public:
    static constexpr int kButtonCount = 13;
    static constexpr int kWidth = 56;
    static constexpr int kButtonSize = 44;
    static constexpr int kButtonLeft = 8;
    static constexpr int kButtonStep = 48;

    ZeltoECGToolBar();
    ~ZeltoECGToolBar() override;

    BOOL Create(CWnd* parent, UINT id);
    // Takes the column at the left of rect, whose left edge moves right by its width.
    void PlaceInRect(CRect& rect);
    // Checks the remembered tool's button.
    void RestoreToolCheck();
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int GetRememberedTool() const { return m_nTool; }
    CEXButton& GetButton(int position) { return m_buttons[position]; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    // The code of the first checked button, with the column's rules for what is remembered.
    int ToolOfClick();

    CEXButton m_buttons[kButtonCount];
    CRImageMap m_mapBk;
    CRImageMap m_mapPushBk;
    CRImageMap m_mapPushChecked;
    CRImage m_icons[kButtonCount];
    CEXButtonTheme m_theme;
    int m_nTool = 1;
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
};
