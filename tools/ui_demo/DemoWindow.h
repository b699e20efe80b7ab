// The demo's main window: drawn elements in the client area and a few standard controls.
#pragma once

#include "ThemedPanel.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/ProgressCtrl.h"
#include "ui/Wnd.h"

class CDemoWindow : public CWnd {
public:
    BOOL CreateDemo(int x, int y);
    // Places of the drawn elements in client coordinates, for the screenshot test.
    static constexpr RECT kRedBox{10, 10, 110, 60};
    static constexpr RECT kButtonsBlit{130, 10, 258, 38};
    static constexpr RECT kXorBand{10, 120, 170, 140};
    static constexpr POINT kTextAt{10, 70};

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnDestroy();
    afx_msg void OnOk();
    DECLARE_MESSAGE_MAP()

private:
    CButton m_ok;
    CEdit m_edit;
    CListBox m_list;
    CProgressCtrl m_progress;
    CThemedPanel m_themed;
};
