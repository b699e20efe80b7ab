// The report manager's main frame: no menu, an empty tool strip at the top, placed from the
// command line's placement block or the saved rectangle, and the receiver of the paths that
// later starts hand over.
#pragma once

#include "Res/UtilNcFrame.h"

#include "ui/DialogBar.h"
#include "ui/FrameWnd.h"

class CEXFrameWndTheme;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL DestroyWindow() override;
    const CEXFrameWndTheme* GetFrameTheme() const { return m_nc.GetTheme(); }

    // The caption and button rectangles in screen coordinates, from the window and client.
    void UpdateCaptionRects() { m_nc.UpdateCaptionRects(*this); }
    // Paints the themed border and caption.
    void DrawNonClient() { m_nc.DrawNonClient(*this); }

    // The placement block "|top,left,bottom,right|" of a command line; a field that is no
    // number reads 0. FALSE without a "|".
    static BOOL ReadPlacement(const CString& commandLine, RECT& frame);

    afx_msg LRESULT OnOpenDocumentMessage(WPARAM atom, LPARAM senderProcess);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

private:
    CDialogBar m_wndToolBar;
    // Without the frame theme the system draws the frame.
    CUtilNcFrame m_nc;
};
