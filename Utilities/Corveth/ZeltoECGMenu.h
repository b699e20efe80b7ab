// The menu band of the interactive start: a strip across the top of the view with Open,
// Close and Close All, which post the view their messages.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"

#include "ui/Wnd.h"

#include <memory>

class CToolTipCtrl;

class ZeltoECGMenu : public CWnd {
public:
    static constexpr int kButtonSize = 36;
    static constexpr int kButtonTop = 14;

    ZeltoECGMenu();
    ~ZeltoECGMenu() override;

    BOOL Create(CWnd* parent, UINT id);
    // Takes a band of the bitmap's height at the top of rect, which moves below it.
    void PlaceBand(CRect& rect);
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CEXButton& GetOpenButton() { return m_btnOpen; }
    CEXButton& GetCloseButton() { return m_btnClose; }
    CEXButton& GetCloseAllButton() { return m_btnCloseAll; }
    const CToolTipCtrl* GetToolTip() const { return m_pToolTip.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void LoadPictures();
    void CreateToolTips();

    CEXButton m_btnOpen;
    CEXButton m_btnClose;
    CEXButton m_btnCloseAll;
    CRImage m_imgBkLeft;
    CRImage m_imgOpen;
    CRImage m_imgClose;
    CRImage m_imgCloseAll;
    CRImage m_imgBkRight;
    CRImageMap m_mapPushBk;
    CRImageMap m_mapPushChecked;
    CEXButtonTheme m_theme;
    std::unique_ptr<CToolTipCtrl> m_pToolTip;
};
