// The themed property pages and sheets: the sheet's frame and hit codes, its standard buttons
// with their fixed captions, a page button the page subclassed itself, the zoom handed to the
// pages, the sheet with a page list, and the plain sheet when no theme is set.
#include "ControlTestKit.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXPropertyPage.h"
#include "Wendril/EXPropertyPageTheme.h"
#include "Wendril/EXPropertySheet.h"
#include "Wendril/EXPropertySheetEx.h"
#include "Wendril/EXPropertySheetExTheme.h"
#include "Wendril/EXPropertySheetTheme.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"

#include <gtest/gtest.h>

namespace property_sheet_test {

// The four colours differ, so one pixel of a screen shot tells which themed part painted it. The
// tab control shares kSheetBk with the sheet, as both make up the area around the page.
constexpr COLORREF kFrame = RGB(210, 40, 40);
constexpr COLORREF kCaption = RGB(40, 210, 40);
constexpr COLORREF kSheetBk = RGB(40, 40, 210);
constexpr COLORREF kPageBk = RGB(220, 220, 40);
constexpr UINT kPageTemplates[] = {9101, 9102, 9103};

// The static flag makes repeated calls harmless: the fixture calls this before each of its tests
// and the last test calls it too, so the templates are registered once whichever test runs first.
void RegisterPages()
{
    static bool done = false;
    if (done) return;
    done = true;
    const wchar_t* names[] = {L"General", L"Display", L"Network"};
    for (int i = 0; i < 3; ++i) {
        CDialogTemplate t(names[i], WS_CHILD | DS_CONTROL, 0, 0, 160, 90);
        t.LText(L"Label", -1, 5, 5, 60, 10);
        t.PushButton(L"Own", 2001, 5, 20, 50, 14);
        t.PushButton(L"Plain", 2002, 60, 20, 50, 14);
        AfxRegisterDialogTemplate(kPageTemplates[i], t);
    }
}

// A page that subclasses one of its buttons itself and puts its label where the test wants.
class CTestPage : public CEXPropertyPage {
public:
    explicit CTestPage(UINT id) : CEXPropertyPage(id, 0) {}
    // Both steps come before the base class call on purpose. Button 2001 is already attached to
    // m_own when the base starts theming children, while 2002 is left for it to take over. The
    // position set for 2002 is likewise in place before the zoom is applied.
    BOOL OnInitDialog() override
    {
        m_own.SubclassDlgItem(2001, this);
        if (HWND plain = ::GetDlgItem(m_hWnd, 2002)) ::MoveWindow(plain, 10, 20, 100, 25, FALSE);
        return CEXPropertyPage::OnInitDialog();
    }
    CButton m_own;
};

class Sheets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The templates must be registered before a page window is created from one. The rest
        // links the themes by plain pointers to fixture members, so a sheet made in a test body,
        // which ends before the fixture does, never outlives its theme.
        RegisterPages();
        m_dialogTheme.m_crFrame = kFrame;
        m_dialogTheme.m_crCaption = kCaption;
        m_dialogTheme.m_crBk = kSheetBk;
        m_dialogTheme.m_pImageSysButton = m_kit.Mark();
        m_pageTheme.m_crBk = kPageBk;
        m_pageTheme.m_pButtonTheme = &m_buttonTheme;
        m_sheetTheme.m_pDialogTheme = &m_dialogTheme;
        m_sheetTheme.m_pTabTheme = &m_tabTheme;
        m_sheetTheme.m_pButtonTheme = &m_buttonTheme;
        m_tabTheme.m_crBk = kSheetBk;
        for (auto& p : m_pages) p.SetTheme(&m_pageTheme);
    }
    CRect WindowRect(const CWnd& wnd) const
    {
        CRect r;
        ::GetWindowRect(wnd.m_hWnd, &r);
        return r;
    }
    CControlKit m_kit;
    CEXDialogTheme m_dialogTheme;
    CEXPropertyPageTheme m_pageTheme;
    CEXPropertySheetTheme m_sheetTheme;
    CEXTabCtrlTheme m_tabTheme;
    CEXButtonTheme m_buttonTheme;
    // Declared last and so destroyed first, before the themes that the pages point to.
    CTestPage m_pages[3] = {CTestPage(kPageTemplates[0]), CTestPage(kPageTemplates[1]), CTestPage(kPageTemplates[2])};
};

TEST_F(Sheets, AThemedSheetDrawsItsFrameAndAnswersItsHitCodes)
{
    CEXPropertySheet sheet(L"Options", nullptr, 0, 1.0f);
    sheet.SetTheme(&m_sheetTheme);
    for (auto& p : m_pages) sheet.AddPage(&p);
    ASSERT_TRUE(sheet.Create());
    PumpMessages(20);
    const CRect w = WindowRect(sheet);
    CRect client;
    sheet.GetClientRect(&client);
    // The themed frame takes 8 pixels from the width and 23 from the height, the latter including
    // the caption.
    EXPECT_EQ(w.Width() - client.Width(), 8);
    EXPECT_EQ(w.Height() - client.Height(), 23);
    struct Case {
        CPoint at;
        LRESULT hit;
    };
    // WM_NCHITTEST carries screen coordinates, so the points are built from the window rectangle;
    // the close button's rectangle is in screen coordinates as well.
    const Case cases[] = {
        {sheet.GetCloseButtonRect().CenterPoint(), HTCLOSE},
        {CPoint(w.left + 40, w.top + 10), HTCAPTION},
        {CPoint(w.left + 40, w.top + 60), HTCLIENT},
        {CPoint(w.left + 1, w.top + 60), HTNOWHERE}, // the themed border does not resize
        {CPoint(w.left + 40, w.bottom - 2), HTNOWHERE},
    };
    for (const Case& c : cases) EXPECT_EQ(sheet.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit);
    // RDW_FRAME adds the non-client area to the repaint and RDW_UPDATENOW finishes it before the
    // call returns, so the shot cannot catch a half painted sheet.
    sheet.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const CScreenShot shot(w);
    shot.Save("sheet");
    // Shot coordinates count from the window's top left corner: x = 1 lies in the left border and
    // y = 10 in the caption.
    EXPECT_EQ(shot.At(1, 50), kFrame);
    EXPECT_EQ(shot.At(40, 10), kCaption);
    EXPECT_EQ(shot.At(w.Width() - 9, 11), FaceColor(0, 2));
    EXPECT_EQ(shot.At(5, w.Height() - 8), kSheetBk);
    CPropertyPage* page = sheet.GetActivePage();
    ASSERT_NE(page, nullptr);
    CRect pr;
    page->GetWindowRect(&pr);
    // The page rectangle is in screen coordinates, so the window origin is subtracted. Three
    // pixels in from the bottom right corner is clear of the page's controls and shows its bare
    // background.
    EXPECT_EQ(shot.At(pr.right - w.left - 3, pr.bottom - w.top - 3), kPageBk);
    EXPECT_EQ(shot.Count(CRect(0, 0, w.Width(), w.Height()), kTestMagenta), 0);
    // The buttons are themed and carry their fixed captions.
    for (const int id : {IDOK, IDCANCEL, ID_APPLY_NOW}) EXPECT_NE(dynamic_cast<CEXButton*>(sheet.GetDlgItem(id)), nullptr) << id;
    sheet.DestroyWindow();
}

TEST_F(Sheets, AModalThemedSheetShowsTheFixedButtonCaptions)
{
    class CRetitledSheet : public CEXPropertySheet {
    public:
        using CEXPropertySheet::CEXPropertySheet;
        std::vector<CString> texts;
        BOOL OnInitDialog() override
        {
            const BOOL r = CEXPropertySheet::OnInitDialog();
            // The texts are set after the base class has built the buttons, and the test still
            // expects the fixed captions.
            SetDlgItemText(IDOK, L"Accept");
            SetDlgItemText(IDCANCEL, L"Abort");
            SetDlgItemText(ID_APPLY_NOW, L"Use");
            // DoModal blocks the test body, so the captions are read from inside its message loop,
            // 150 ms after the sheet has started.
            SetTimer(1, 150, nullptr);
            return r;
        }
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m == WM_TIMER) {
                // Stopping the timer first keeps a second tick from adding three more texts to the
                // list.
                KillTimer(1);
                for (const int id : {IDOK, IDCANCEL, ID_APPLY_NOW}) {
                    CString t;
                    GetDlgItemText(id, t);
                    texts.push_back(t);
                }
                // Ends the modal loop; the code given here is what DoModal returns to the test.
                EndDialog(IDCANCEL);
                return 0;
            }
            return CEXPropertySheet::WindowProc(m, w, l);
        }
    };
    CRetitledSheet sheet(L"Options", nullptr, 0, 1.0f);
    sheet.SetTheme(&m_sheetTheme);
    sheet.AddPage(&m_pages[0]);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    ASSERT_EQ(sheet.texts.size(), 3u);
    EXPECT_EQ(sheet.texts[0], CString(L"OK"));
    EXPECT_EQ(sheet.texts[1], CString(L"Cancel"));
    EXPECT_EQ(sheet.texts[2], CString(L"Apply"));
}

TEST_F(Sheets, PagesKeepTheirOwnSubclassAndFollowTheSheetsZoom)
{
    CEXPropertySheet sheet(L"Options", nullptr, 0, 1.5f);
    sheet.SetTheme(&m_sheetTheme);
    sheet.AddPage(&m_pages[0]);
    ASSERT_TRUE(sheet.Create());
    PumpMessages(20);
    CTestPage& page = m_pages[0];
    ASSERT_TRUE(::IsWindow(page.m_hWnd));
    EXPECT_EQ(page.IsChildThemed(), 1);
    // FromHandlePermanent finds only objects really attached to a window and makes no temporary
    // ones, so equality proves that the button still belongs to the page.
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(page, 2001)), &page.m_own);
    EXPECT_NE(dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(page, 2002))), nullptr);
    CRect r;
    ::GetWindowRect(::GetDlgItem(page, 2002), &r);
    page.ScreenToClient(&r);
    // The page placed the button at (10, 20) with size 100 x 25. Times 1.5 that is left 15, top
    // 30, width 150 and height 37.5 cut to 37, which gives right 165 and bottom 67.
    EXPECT_EQ(r, CRect(15, 30, 165, 67));
    EXPECT_FLOAT_EQ(page.GetZoom(), 1.5f);
    sheet.DestroyWindow();
}

TEST_F(Sheets, WithoutCaptionNeitherFrameNorHitRectanglesAreThemed)
{
    CEXPropertySheet sheet(L"Options", nullptr, 0, 1.0f);
    sheet.SetTheme(&m_sheetTheme);
    sheet.AddPage(&m_pages[0]);
    // WS_CAPTION is WS_BORDER together with WS_DLGFRAME, so WS_BORDER alone gives a window without
    // a caption.
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_BORDER | WS_VISIBLE));
    PumpMessages(20);
    EXPECT_TRUE(sheet.GetCaptionRect().IsRectEmpty());
    const CRect w = WindowRect(sheet);
    const CScreenShot shot(w);
    EXPECT_EQ(shot.Count(CRect(0, 0, w.Width(), w.Height()), kFrame), 0);
    sheet.DestroyWindow();
}

TEST_F(Sheets, APressOnTheCloseButtonClosesTheSheet)
{
    auto sheet = std::make_unique<CEXPropertySheet>(L"Options", nullptr, 0, 1.0f);
    sheet->SetTheme(&m_sheetTheme);
    sheet->AddPage(&m_pages[0]);
    ASSERT_TRUE(sheet->Create());
    PumpMessages(20);
    // The handle is copied because the sheet object no longer holds it once the window is
    // destroyed.
    const HWND hwnd = sheet->m_hWnd;
    CPoint at = sheet->GetCloseButtonRect().CenterPoint();
    // The button's rectangle is in screen coordinates, while MouseTo is given a point relative to
    // the window's client area.
    sheet->ScreenToClient(&at);
    MouseTo(*sheet, at);
    LeftButton(true);
    LeftButton(false);
    PumpMessages(20);
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(Sheets, ThePageListChoosesThePages)
{
    CEXListCtrlTheme listTheme;
    CEXPropertySheetExTheme theme;
    theme.m_pDialogTheme = &m_dialogTheme;
    theme.m_pTabTheme = &m_tabTheme;
    theme.m_pButtonTheme = &m_buttonTheme;
    theme.m_pPageListTheme = &listTheme;
    CEXPropertySheetEx sheet(L"Study list", nullptr, 0, 1.0f);
    sheet.SetWidthOfListCtrl(-5);
    // A negative width is held as 0. After creation with a page list theme the same getter reports
    // 120.
    EXPECT_EQ(sheet.GetWidthOfListCtrl(), 0);
    sheet.SetTheme(&theme);
    for (auto& p : m_pages) sheet.AddPage(&p);
    ASSERT_TRUE(sheet.Create());
    PumpMessages(20);
    EXPECT_EQ(sheet.GetWidthOfListCtrl(), 120);
    CEXListCtrl& list = sheet.GetPageList();
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetIndent(i, 0), 2);
    EXPECT_EQ(list.GetItemText(2, 0), CString(L"Network"));
    CRect tab;
    sheet.GetTabControl()->GetWindowRect(&tab);
    // The page list takes over the choice of pages, so the tab control is left with an empty
    // rectangle.
    EXPECT_TRUE(tab.IsRectEmpty());
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    CRect first;
    m_pages[0].GetWindowRect(&first);
    sheet.ScreenToClient(&first);
    EXPECT_EQ(first, sheet.GetPageRect());
    EXPECT_GE(first.left, 120);
    CRect row2;
    // Row 2 is the third page, as rows follow the order in which the pages were added.
    list.GetSubItemRect(2, 0, LVIR_BOUNDS, row2);
    MouseTo(list, row2.CenterPoint());
    LeftButton(true);
    LeftButton(false);
    PumpMessages(20);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    CRect shown;
    m_pages[2].GetWindowRect(&shown);
    sheet.ScreenToClient(&shown);
    // The newly chosen page must take exactly the place of the first one, not merely become
    // visible.
    EXPECT_EQ(shown, first);
    EXPECT_TRUE(m_pages[2].IsWindowVisible());
    EXPECT_FALSE(m_pages[0].IsWindowVisible());
    const CRect w = WindowRect(sheet);
    const CScreenShot shot(w);
    shot.Save("sheet_list");
    EXPECT_EQ(shot.Count(CRect(0, 0, w.Width(), w.Height()), kTestMagenta), 0);
    sheet.DestroyWindow();
}

TEST(EXPropertySheet, WithoutAThemeItPaintsAsThePlainSheet)
{
    // This test does not use the fixture, so it has to register the templates itself.
    RegisterPages();
    CPropertyPage plainPage(kPageTemplates[0]);
    CEXPropertyPage themedPage(kPageTemplates[0], 0);
    CPropertySheet plain(L"Options");
    CEXPropertySheet themed(L"Options", nullptr, 0, 1.0f);
    plain.AddPage(&plainPage);
    themed.AddPage(&themedPage);
    ASSERT_TRUE(plain.Create());
    ASSERT_TRUE(themed.Create());
    // The sheets are set side by side so that neither covers the other when the screen is read.
    plain.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    themed.SetWindowPos(nullptr, 500, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpMessages(20);
    CRect a, b;
    plain.GetClientRect(&a);
    themed.GetClientRect(&b);
    // Equal client sizes are a precondition for the loop below, which reads both shots with the
    // bounds of the first.
    ASSERT_EQ(a, b);
    plain.ClientToScreen(&a);
    themed.ClientToScreen(&b);
    const CScreenShot sa(a), sb(b);
    // Counting first and checking once gives a single failure with the number of wrong pixels
    // instead of one failure for each pixel.
    int differ = 0;
    for (int y = 0; y < sa.Height(); ++y)
        for (int x = 0; x < sa.Width(); ++x) differ += sa.At(x, y) != sb.At(x, y);
    EXPECT_EQ(differ, 0);
    plain.DestroyWindow();
    themed.DestroyWindow();
}

} // namespace property_sheet_test
