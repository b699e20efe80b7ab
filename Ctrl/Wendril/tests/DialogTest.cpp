// The themed dialog: its frame measured around the client area, element rectangles and hit
// codes, the drawn frame, caption, buttons and title, themed children, the zoom of children,
// the close button pressed for real, and the plain dialog when no theme is set.
#include "ControlTestKit.h"
#include "TestSupport.h"
#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXStatic.h"
#include "Wendril/UChildInfo4Dialog.h"
#include "ui/ComboBox.h"
#include "testkit/ui/Pump.h"
#include "ui/DialogTemplate.h"

#include <gtest/gtest.h>

namespace dialog_test {

constexpr DWORD kCaptionStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
constexpr COLORREF kFrame = RGB(200, 30, 30);
constexpr COLORREF kCaption = RGB(30, 200, 30);
constexpr COLORREF kBk = RGB(30, 30, 200);
constexpr COLORREF kTitle = RGB(250, 250, 10);

CDialogTemplate DialogTemplate(DWORD style)
{
    CDialogTemplate t(L"Study", style, 0, 0, 200, 130);
    t.LText(L"Label", -1, 5, 5, 60, 10);
    t.LText(L"Named", 1001, 5, 20, 60, 10);
    t.PushButton(L"Go", 1002, 5, 40, 50, 14);
    t.ComboBox(1003, 5, 60, 80, 60, CBS_DROPDOWNLIST);
    return t;
}

// Records the system commands it receives.
class CSpyDialog : public CEXDialog {
public:
    std::vector<WPARAM> commands;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        if (m == WM_SYSCOMMAND) commands.push_back(w & 0xFFF0);
        return CEXDialog::WindowProc(m, w, l);
    }
};

// A modeless dialog at (60, 60) with a client area of 300 x 200.
class Dialog : public ::testing::Test {
protected:
    void Open(DWORD style = kCaptionStyle)
    {
        m_template = DialogTemplate(style);
        ASSERT_TRUE(m_dialog.CreateIndirect(&m_template, nullptr));
        CRect window, client;
        m_dialog.CWnd::GetWindowRect(&window);
        m_dialog.GetClientRect(&client);
        m_dialog.SetWindowPos(nullptr, 60, 60, 300 + window.Width() - client.Width(),
                              200 + window.Height() - client.Height(), SWP_NOZORDER);
        PumpMessages();
    }
    void TearDown() override
    {
        if (::IsWindow(m_dialog.m_hWnd)) m_dialog.DestroyWindow();
    }
    CEXDialogTheme& Theme()
    {
        CEXDialogTheme& theme = m_theme;
        theme.m_crFrame = kFrame;
        theme.m_crCaption = kCaption;
        theme.m_crBk = kBk;
        theme.m_pImageSysButton = m_kit.Mark(); // 10 x 10: pictures 0..3 in rows
        return theme;
    }
    CRect WindowRect() const
    {
        CRect r;
        m_dialog.CWnd::GetWindowRect(&r);
        return r;
    }
    CControlKit m_kit;
    CDialogTemplate m_template;
    CEXDialogTheme m_theme; // outlives the window
    CSpyDialog m_dialog;
};

TEST_F(Dialog, TheThemeMeasuresTheFrameAroundTheClientArea)
{
    Open();
    CEXDialogTheme& theme = Theme();
    m_dialog.SetTheme(&theme);
    CRect client;
    m_dialog.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300);
    EXPECT_EQ(client.Height(), 200);
    EXPECT_EQ(WindowRect().Width(), 308);
    EXPECT_EQ(WindowRect().Height(), 223);
    CPoint origin(0, 0);
    m_dialog.ClientToScreen(&origin);
    EXPECT_EQ(origin - WindowRect().TopLeft(), CSize(4, 19));
    // Themed again, nothing grows.
    m_dialog.SetTheme(&theme);
    EXPECT_EQ(WindowRect().Width(), 308);
    EXPECT_EQ(WindowRect().Height(), 223);
}

TEST_F(Dialog, ElementRectanglesAndHitCodes)
{
    Open(kCaptionStyle | WS_MAXIMIZEBOX);
    CEXDialogTheme& theme = Theme();
    m_dialog.SetTheme(&theme);
    m_dialog.ShowWindow(SW_SHOW);
    PumpMessages();
    const CRect w = WindowRect();
    // Caption band from the client's left to right, 15 high; the 10 x 10 buttons start 2
    // pixels down and end 10 below the band's top.
    EXPECT_EQ(m_dialog.GetCaptionRect(), CRect(w.left + 4, w.top + 4, w.right - 4, w.top + 19));
    EXPECT_EQ(m_dialog.GetCloseButtonRect(), CRect(w.right - 14, w.top + 6, w.right - 4, w.top + 14));
    EXPECT_EQ(m_dialog.GetMaxButtonRect(), CRect(w.right - 26, w.top + 6, w.right - 16, w.top + 14));
    EXPECT_EQ(m_dialog.GetMinButtonRect(), CRect(w.right - 38, w.top + 6, w.right - 28, w.top + 14));
    struct Case {
        CPoint at;
        LRESULT hit;
    };
    const Case cases[] = {
        {m_dialog.GetMinButtonRect().CenterPoint(), HTMINBUTTON},
        {m_dialog.GetMaxButtonRect().CenterPoint(), HTMAXBUTTON},
        {m_dialog.GetCloseButtonRect().CenterPoint(), HTCLOSE},
        {CPoint(w.left + 50, w.top + 10), HTCAPTION},
        {CPoint(w.left + 50, w.top + 100), HTCLIENT},
        {CPoint(w.right - 5, w.top + 5), HTCAPTION}, // right margin 0: the band's corner
    };
    for (const Case& c : cases) {
        const LRESULT hit = m_dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y));
        EXPECT_EQ(hit, c.hit) << c.at.x - w.left << ", " << c.at.y - w.top;
    }
    EXPECT_NE(m_dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + 1, w.top + 100)), HTCLIENT);
    // The system never paints its own caption over the themed one.
    EXPECT_EQ(m_dialog.SendMessage(WM_NCACTIVATE, 0, 0), 1);
    EXPECT_EQ(m_dialog.SendMessage(0xAE, 0, 0), 1);
    EXPECT_EQ(m_dialog.SendMessage(WM_UPDATEUISTATE, 0, 0), 1);
}

TEST_F(Dialog, WithoutCaptionNoFrameIsDrawnButTheClientIsFilled)
{
    Open(WS_POPUP | WS_VISIBLE | WS_BORDER);
    CEXDialogTheme& theme = Theme();
    m_dialog.SetTheme(&theme);
    m_dialog.Invalidate();
    EXPECT_TRUE(m_dialog.GetCaptionRect().IsRectEmpty());
    EXPECT_TRUE(m_dialog.GetCloseButtonRect().IsRectEmpty());
    const CRect w = WindowRect();
    const CScreenShot shot(w);
    CPoint origin(0, 0);
    m_dialog.ClientToScreen(&origin);
    EXPECT_EQ(shot.At(origin.x - w.left + 150, origin.y - w.top + 190), kBk);
    EXPECT_EQ(shot.Count(CRect(0, 0, w.Width(), w.Height()), kFrame), 0);
}

TEST_F(Dialog, FrameCaptionButtonsAndTitleArePainted)
{
    Open();
    CEXDialogTheme& theme = Theme();
    CRFontSet* title = m_kit.FontSet(kTitle, kTitle, kTitle, kTitle);
    theme.m_pFontSetTitle = title;
    m_dialog.SetTheme(&theme);
    m_dialog.SetWindowText(L"WWWW");
    m_dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ERASE);
    const CRect w = WindowRect();
    const CScreenShot shot(w);
    shot.Save("dialog");
    EXPECT_EQ(shot.At(1, 100), kFrame);
    EXPECT_EQ(shot.At(150, 221), kFrame);
    EXPECT_EQ(shot.At(306, 2), kFrame);
    EXPECT_EQ(shot.At(150, 10), kCaption);
    EXPECT_EQ(shot.At(150, 120), kBk);
    // Close (picture 2), an empty maximise slot, minimise (picture 0): all in state 0.
    EXPECT_EQ(shot.At(299, 11), FaceColor(0, 2));
    EXPECT_EQ(shot.At(287, 11), kCaption);
    EXPECT_EQ(shot.At(275, 11), FaceColor(0, 0));
    const CRect ink = shot.Box(CRect(0, 0, w.Width(), w.Height()), kTitle);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, 4);
    EXPECT_LE(ink.bottom, 19);
    EXPECT_LT(ink.right, 270 - 2);
    EXPECT_EQ(shot.Count(CRect(0, 0, w.Width(), w.Height()), kTestMagenta), 0);
}

TEST_F(Dialog, FrameAndCaptionImagesLieOverTheirColours)
{
    Open(kCaptionStyle | WS_MAXIMIZEBOX);
    CEXDialogTheme& theme = Theme();
    theme.m_pImageFrame = m_kit.Face(4);
    theme.m_pImageCaption = m_kit.Face(5);
    m_dialog.SetTheme(&theme);
    m_dialog.ShowWindow(SW_MAXIMIZE);
    PumpMessages();
    m_dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const CRect w = WindowRect();
    const CScreenShot shot(w);
    EXPECT_EQ(shot.At(1, 100), FaceColor(0, 4));
    EXPECT_EQ(shot.At(150, 10), FaceColor(0, 5));
    // Maximised: the restore picture in the maximise slot.
    const CRect max = m_dialog.GetMaxButtonRect();
    EXPECT_EQ(shot.At(max.CenterPoint().x - w.left, max.CenterPoint().y - w.top), FaceColor(0, 3));
}

TEST_F(Dialog, LabelsWithoutIdAndPlainButtonsAreThemed)
{
    Open();
    CEXButton own;
    ASSERT_TRUE(own.Create(L"Own", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(200, 10, 260, 30), &m_dialog, 1004));
    CEXDialogTheme& theme = Theme();
    m_dialog.SetTheme(&theme);
    HWND label = ::GetWindow(m_dialog, GW_CHILD);
    while (label && ::GetDlgCtrlID(label) != -1 && ::GetDlgCtrlID(label) != 0xFFFF) label = ::GetWindow(label, GW_HWNDNEXT);
    ASSERT_NE(label, nullptr);
    EXPECT_NE(dynamic_cast<CEXStatic*>(CWnd::FromHandlePermanent(label)), nullptr);
    EXPECT_EQ(dynamic_cast<CEXStatic*>(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(1001)->m_hWnd)), nullptr);
    EXPECT_NE(dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(1002)->m_hWnd)), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(own.m_hWnd), &own); // kept its own object
    // A second theme replaces the themed children; none is themed twice.
    m_dialog.SetTheme(&theme);
    EXPECT_NE(dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(1002)->m_hWnd)), nullptr);
    m_dialog.SetTheme(static_cast<CEXDialogTheme*>(nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(1002)->m_hWnd), nullptr);
}

TEST_F(Dialog, ChildrenZoomFromTheirRecordedRectangles)
{
    Open();
    CEXDialogTheme& theme = Theme();
    m_dialog.SetTheme(&theme);
    CWnd* label = m_dialog.GetDlgItem(1001);
    label->MoveWindow(10, 10, 100, 20);
    CWnd* combo = m_dialog.GetDlgItem(1003);
    combo->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 17);
    m_dialog.RegChildInfo();
    EXPECT_EQ(m_dialog.GetCountOfChildInfo(), 4);
    for (int pass = 0; pass < 2; ++pass) {
        m_dialog.MoveChildByChildInfo(1.5f);
        CRect r;
        label->GetWindowRect(&r);
        m_dialog.ScreenToClient(&r);
        EXPECT_EQ(r, CRect(15, 15, 165, 45)) << "pass " << pass;
        if (pass == 0) EXPECT_EQ(combo->SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 25);
    }
    // A record whose window went away is skipped.
    const HWND gone = m_dialog.GetDlgItem(1002)->m_hWnd;
    ::DestroyWindow(gone);
    m_dialog.MoveChildByChildInfo(1.0f);
    EXPECT_EQ(m_dialog.GetChildInfo(2)->m_hChild, gone);
}

TEST_F(Dialog, WithoutAThemeNoChildIsRecorded)
{
    Open();
    m_dialog.RegChildInfo();
    EXPECT_EQ(m_dialog.GetCountOfChildInfo(), 0);
}

TEST_F(Dialog, APressOnTheCloseButtonSendsCloseAndTheDialogGoes)
{
    Open();
    CEXDialogTheme& theme = Theme();
    m_dialog.SetTheme(&theme);
    m_dialog.ShowWindow(SW_SHOW);
    PumpMessages();
    const HWND hwnd = m_dialog.m_hWnd;
    CPoint client = m_dialog.GetCloseButtonRect().CenterPoint();
    m_dialog.ScreenToClient(&client);
    MouseTo(m_dialog, client);
    LeftButton(true);
    LeftButton(false);
    PumpMessages(20);
    EXPECT_FALSE(::IsWindow(hwnd) && ::IsWindowVisible(hwnd));
    ASSERT_FALSE(m_dialog.commands.empty());
    EXPECT_EQ(m_dialog.commands.front(), static_cast<WPARAM>(SC_CLOSE));
    EXPECT_EQ(m_dialog.commands.size(), 1u);
}

// The close box acts at the release: a dialog gone at the press left the release to the window
// below it, which took it for a click of its own (a tool's first point on an image).
TEST_F(Dialog, TheCloseButtonClosesAtTheReleaseNotAtThePress)
{
    Open();
    CEXDialogTheme& theme = Theme();
    m_dialog.SetTheme(&theme);
    m_dialog.ShowWindow(SW_SHOW);
    PumpMessages();
    const HWND hwnd = m_dialog.m_hWnd;
    CPoint client = m_dialog.GetCloseButtonRect().CenterPoint();
    m_dialog.ScreenToClient(&client);
    MouseTo(m_dialog, client);
    LeftButton(true);
    PumpMessages(20);
    EXPECT_TRUE(::IsWindow(hwnd) && ::IsWindowVisible(hwnd));
    EXPECT_TRUE(m_dialog.commands.empty());
    LeftButton(false);
    PumpMessages(20);
    EXPECT_FALSE(::IsWindow(hwnd) && ::IsWindowVisible(hwnd));
    EXPECT_EQ(m_dialog.commands, std::vector<WPARAM>{SC_CLOSE});
}

TEST(EXDialog, WithoutAThemeItPaintsAsThePlainDialog)
{
    const CDialogTemplate t = DialogTemplate(kCaptionStyle);
    CDialog plain;
    CEXDialog themed;
    ASSERT_TRUE(plain.CreateIndirect(&t, nullptr));
    ASSERT_TRUE(themed.CreateIndirect(&t, nullptr));
    plain.SetWindowPos(nullptr, 20, 20, 320, 240, SWP_NOZORDER);
    themed.SetWindowPos(nullptr, 360, 20, 320, 240, SWP_NOZORDER);
    themed.SetTheme(static_cast<CEXDialogTheme*>(nullptr));
    PumpMessages();
    plain.SetActiveWindow();
    themed.SetActiveWindow();
    CRect a, b;
    plain.GetWindowRect(&a);
    themed.GetWindowRect(&b);
    ASSERT_EQ(a.Size(), b.Size());
    // The caption differs by activation alone: compare the client areas and the lower frame.
    CRect ca, cb;
    plain.GetClientRect(&ca);
    plain.ClientToScreen(&ca);
    themed.GetClientRect(&cb);
    themed.ClientToScreen(&cb);
    ca.bottom = a.bottom;
    cb.bottom = b.bottom;
    // The shots are taken again until they agree: the server shows each dialog in its own time.
    int differ = 0;
    testkit::PumpUntil([&] {
        const CScreenShot sa(ca), sb(cb);
        differ = 0;
        for (int y = 0; y < sa.Height(); ++y)
            for (int x = 0; x < sa.Width(); ++x) differ += sa.At(x, y) != sb.At(x, y);
        return differ == 0;
    });
    EXPECT_EQ(differ, 0);
    plain.DestroyWindow();
    themed.DestroyWindow();
}

} // namespace dialog_test
