// The EKG viewer's main frame: no menu bar and no maximise box, at least 1024 x 768, over the
// whole work area of the desktop; its non-client area is drawn by the frame theme when the
// themes are registered.
#pragma once

#include "Wendril/EXFrameWnd.h"


class CMainFrame : public CEXFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr int kMinWidth = 1024;
    static constexpr int kMinHeight = 768;

    CMainFrame();
    ~CMainFrame() override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    DECLARE_MESSAGE_MAP()
};
