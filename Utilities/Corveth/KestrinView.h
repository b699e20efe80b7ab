// The EKG viewer's view: the menu band at the top (interactive start only), the tool column
// at the left and the screen in the rest, framed by the frame picture. The private messages
// reach the screen through here.
#pragma once

#include "Corveth/ZeltoECGMenu.h"
#include "Corveth/ZeltoECGScreen.h"
#include "Corveth/ZeltoECGToolBar.h"

#include "Wendril/RImageMap.h"

#include "ui/View.h"

#include <memory>

class CKestrinView : public CView {
    DECLARE_DYNCREATE(CKestrinView)
public:
    CKestrinView();
    ~CKestrinView() override;

    void OnDraw(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Places the children in the client area.
    void RecalcLayout();

    // Null in file-info mode.
    ZeltoECGMenu* GetMenuBand() { return m_wndMenu.GetSafeHwnd() != nullptr ? &m_wndMenu : nullptr; }
    ZeltoECGScreen& GetScreen() { return m_wndScreen; }
    ZeltoECGToolBar* GetToolBar() { return m_pToolBar.get(); }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    ZeltoECGMenu m_wndMenu;
    std::unique_ptr<ZeltoECGToolBar> m_pToolBar;
    ZeltoECGScreen m_wndScreen;
    CRImageMap m_imgFrame;
};
