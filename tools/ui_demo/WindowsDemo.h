// The demo's third set of windows: a themed main frame with a themed report list, a themed
// dialog, a tabbed themed sheet and a themed sheet with a page list, all drawn from themes
// made of the demo's bitmap library.
#pragma once

#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXFrameWnd.h"
#include "Wendril/EXFrameWndTheme.h"
#include "Wendril/EXHeaderCtrlTheme.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXPropertyPage.h"
#include "Wendril/EXPropertyPageTheme.h"
#include "Wendril/EXPropertySheet.h"
#include "Wendril/EXPropertySheetEx.h"
#include "Wendril/EXPropertySheetExTheme.h"
#include "Wendril/EXPropertySheetTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXSplitterWnd.h"
#include "Wendril/EXSplitterWndTheme.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "ui/View.h"

#include <memory>
#include <vector>

class CDemoFrame : public CEXFrameWnd {
public:
    explicit CDemoFrame(CEXFrameWndTheme* theme) { m_pTheme = theme; }
};

// A pane of the demo's splitter, filled with the colour of the row and column its id names.
class CDemoPaneView : public CView {
    DECLARE_DYNCREATE(CDemoPaneView)
public:
    static constexpr COLORREF ColorOf(int row, int col) { return RGB(90 + 50 * col, 110 + 70 * row, 150); }
    void OnDraw(CDC* dc) override;
};

// The frame of the themed splitter: H hides the splitter's row 1, S shows it again.
class CSplitterFrame : public CDemoFrame {
public:
    CSplitterFrame(CEXFrameWndTheme* theme, CEXSplitterWnd* splitter) : CDemoFrame(theme), m_pSplitter(splitter) {}
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    CEXSplitterWnd* m_pSplitter;
};

class CWindowsDemo {
public:
    static constexpr COLORREF kFrameColor = RGB(28, 32, 48);
    static constexpr COLORREF kCaptionColor = RGB(52, 60, 90);
    static constexpr COLORREF kClientColor = RGB(70, 76, 104);
    static constexpr COLORREF kRowColor = RGB(226, 232, 246);
    static constexpr COLORREF kGridColor = RGB(140, 150, 190);
    static constexpr RECT kList{10, 10, 430, 200}; // in the frame's client area
    static constexpr COLORREF kSplitterBar = RGB(210, 170, 60);
    static constexpr COLORREF kBorderTopLeft = RGB(240, 240, 250);
    static constexpr COLORREF kBorderBottomRight = RGB(20, 20, 30);
    static constexpr SIZE kPaneSize{80, 50}; // the ideal size of the splitter's first panes

    CWindowsDemo();
    ~CWindowsDemo();
    // The frame, then the dialog and the two sheets beside it.
    BOOL Create(int x, int y);
    CWnd& Frame() { return *m_frame; }
    CEXSplitterWnd& Splitter() { return m_splitter; }
    void Destroy();

private:
    bool MakeThemes();
    BOOL MakeSplitterFrame(int x, int y);

    CEXResMngr m_mngr;
    CEXFrameWndTheme m_frameTheme;
    CEXDialogTheme m_dialogTheme;
    CEXListCtrlTheme m_listTheme;
    CEXHeaderCtrlTheme m_headerTheme;
    CEXButtonTheme m_buttonTheme;
    CEXStaticTheme m_labelTheme;
    CEXTabCtrlTheme m_tabTheme;
    CEXPropertyPageTheme m_pageTheme;
    CEXPropertySheetTheme m_sheetTheme;
    CEXPropertySheetExTheme m_sheetExTheme;
    CEXSplitterWndTheme m_splitterTheme;
    CDemoFrame* m_frame = nullptr; // deletes itself with its window
    CSplitterFrame* m_splitterFrame = nullptr; // likewise
    CEXSplitterWnd m_splitter;
    CEXListCtrl m_list;
    CEXDialog m_dialog;
    std::vector<std::unique_ptr<CEXPropertyPage>> m_pages;
    std::unique_ptr<CEXPropertySheet> m_sheet;
    std::unique_ptr<CEXPropertySheetEx> m_sheetEx;
};
