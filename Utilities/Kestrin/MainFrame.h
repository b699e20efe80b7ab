// The waveform viewer's main frame: the control bar at the top, the information bar at the
// right, the page view in between. It keeps its window rectangle in the profile, takes the
// placement block of the command line, and shows the files that later starts hand over.
#pragma once

#include "Kestrin/EcgDialogBar.h"
#include "Kestrin/EcgInfoBar.h"

#include "Res/UtilNcFrame.h"

#include "ui/FrameWnd.h"
#include "ui/StatusBar.h"

class CEXFrameWndTheme;
class CJqEcgDoc;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The information bar first, then the control bar; TRUE.
    BOOL SetDocument(CJqEcgDoc* doc);
    BOOL DestroyWindow() override;

    CEcgDialogBar& GetControlBar() { return m_wndDlgBar; }
    CEcgInfoBar& GetInfoBar() { return m_wndInfoBar; }
    const CEXFrameWndTheme* GetFrameTheme() const { return m_nc.GetTheme(); }
    const SNcElements& GetCaptionRects() const { return m_nc.GetElements(); }

    // The caption and button rectangles in screen coordinates, from the window and client.
    void UpdateCaptionRects() { m_nc.UpdateCaptionRects(*this); }
    // Paints the themed border and caption, then lets the client windows repaint.
    void DrawNonClient() { m_nc.DrawNonClient(*this); }

    // The placement block of a command line: "|" top "," left "," bottom "," right "|".
    // FALSE without a "|"; a block without four numbers gives FALSE too and the saved
    // placement is used.
    static BOOL ParsePlacement(const CString& commandLine, RECT& frame);

    afx_msg LRESULT OnEcgRunning(WPARAM atom, LPARAM senderProcess);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceFrame();

    CEcgDialogBar m_wndDlgBar;
    CEcgInfoBar m_wndInfoBar;
    // Made but never created: the frame shows no status bar, toolbar or second dialog bar.
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndDlgBar2;
    // Without the frame theme the system draws the frame.
    CUtilNcFrame m_nc;
};
