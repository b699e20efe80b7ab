// The borderless dialog with its own frame: the client area inside the frame, the frame
// buttons' hit test, the caption tiles, the bands and the rounded corners on a real X server,
// and the close button pressed for real.
#include "TestSupport.h"
#include "XDisplayProbe.h"

#include "Ylvane/XDialog.h"
#include "Ylvane/XDlgCommon.h"
#include "ui/DialogTemplate.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

namespace dlg_common_test {

using ylvane_test::PumpUntil;
using ylvane_test::Settle;

constexpr UINT kTemplate = 9301;
constexpr COLORREF kBackdrop = RGB(0, 128, 128);

void RegisterTemplate()
{
    CDialogTemplate t(L"Options", WS_POPUP | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, 0, 0, 200, 120);
    t.DefPushButton(L"OK", IDOK, 140, 100, 50, 14);
    AfxRegisterDialogTemplate(kTemplate, t);
}

// A window of one colour behind the dialog, to see what the rounded corners let through.
class CBackdrop : public CWnd {
public:
    CBackdrop()
    {
        CreateEx(0, L"AfxWnd", L"Backdrop", WS_POPUP | WS_VISIBLE, 50, 50, 500, 400, nullptr, nullptr);
    }
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            RECT r{0, 0, 500, 400};
            HBRUSH b = ::CreateSolidBrush(kBackdrop);
            ::FillRect(dc, &r, b);
            ::DeleteObject(b);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        if (m == WM_ERASEBKGND) return 1;
        return CWnd::WindowProc(m, w, l);
    }
};

class CCountingDialog : public CXDlgCommon {
public:
    CCountingDialog() : CXDlgCommon(kTemplate, nullptr) {}
    int closes = 0;
    int minimises = 0;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_CLOSE) ++closes;
        if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_MINIMIZE) ++minimises;
        return CXDlgCommon::WindowProc(m, w, l);
    }
};

void Open(CCountingDialog& dialog, int width = 300, int height = 200)
{
    RegisterTemplate();
    ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
    dialog.SetWindowPos(nullptr, 100, 100, width, height, SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    Settle(30);
}

void Click(POINT at, bool moveOffBeforeRelease)
{
    SetCursorPos(at.x, at.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    Settle(10);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Settle(10);
    if (moveOffBeforeRelease) {
        SetCursorPos(at.x - 100, at.y + 60);
        mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
        Settle(10);
    }
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Settle(20);
}

TEST(XDlgCommon, TheClientAreaLiesInsideTheDrawnFrame)
{
    CCountingDialog dialog;
    Open(dialog);
    CRect client;
    dialog.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(300 - 2 - 3, 200 - 16 - 3));
    CPoint origin(0, 0);
    dialog.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(102, 116));
    EXPECT_EQ(dialog.GetBackColor(), RGB(108, 111, 133));
    // Frame buttons under screen points, and the caption strip for the rest of the top.
    struct Case {
        CPoint at;
        int button;
    };
    const Case cases[] = {
        {{390, 105}, CXDlgCommon::BUTTON_CLOSE},     {{370, 105}, CXDlgCommon::BUTTON_MAXIMIZE},
        {{345, 105}, CXDlgCommon::BUTTON_MINIMIZE},  {{300, 105}, CXDlgCommon::BUTTON_NONE},
        {{390, 121}, CXDlgCommon::BUTTON_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(dialog.GetSysButtonsHitTest(c.at), c.button) << c.at.x << ", " << c.at.y;
    EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(300, 105)), HTCAPTION);
    dialog.DestroyWindow();
}

TEST(XDlgCommon, WithoutTheSystemMenuNoButtonAnswers)
{
    CCountingDialog dialog;
    Open(dialog);
    dialog.ModifyStyle(WS_SYSMENU, 0);
    EXPECT_EQ(dialog.GetSysButtonsHitTest(CPoint(390, 105)), CXDlgCommon::BUTTON_NONE);
    dialog.DestroyWindow();
}

TEST(XDlgCommon, CaptionTilesStartAtTwentyThreeWhileRoomIsLeft)
{
    struct Case {
        int width;
        std::vector<int> tiles;
    };
    const Case cases[] = {{56, {}}, {57, {23}}, {86, {23}}, {87, {23, 53}}, {300, {23, 53, 83, 113, 143, 173, 203, 233, 263}}};
    for (const Case& c : cases) EXPECT_EQ(CXDlgCommon::CaptionTiles(c.width), c.tiles) << c.width;
}

TEST(XDlgCommon, CloseOnlyWhenPressedAndReleasedOnTheButton)
{
    CCountingDialog dialog;
    Open(dialog);
    const POINT close{100 + 300 - 12, 100 + 10};
    Click(close, true);
    EXPECT_EQ(dialog.closes, 0);
    EXPECT_EQ(dialog.GetPressedButton(), CXDlgCommon::BUTTON_NONE);
    EXPECT_TRUE(dialog.IsWindowVisible());
    Click(POINT{100 + 300 - 55, 100 + 10}, false);
    EXPECT_EQ(dialog.minimises, 1);
    dialog.ShowWindow(SW_RESTORE);
    Settle(30);
    Click(close, false);
    EXPECT_EQ(dialog.closes, 1);
    EXPECT_FALSE(::IsWindow(dialog.m_hWnd) && dialog.IsWindowVisible());
    if (::IsWindow(dialog.m_hWnd)) dialog.DestroyWindow();
}

TEST(XDlgCommon, UnderXvfbTheBandsAndRoundedCornersShow)
{
    if (!ylvane_test::UnderXvfb()) return ylvane_test::RunCurrentTestUnderXvfb();
    ylvane_test::XDisplayProbe probe;
    ASSERT_TRUE(probe.Ok());
    CBackdrop backdrop;
    Settle(50);
    CCountingDialog dialog;
    Open(dialog);
    const int x0 = 100, y0 = 100, W = 300, H = 200;
    // The client area's colour tells when the screen shows the dialog.
    PumpUntil([&] { return probe.Pixel(x0 + 150, y0 + 100) == 0x6C6F85u; });
    EXPECT_EQ(probe.Pixel(x0 + 150, y0 + 100), 0x6C6F85u);
    struct Case {
        int x, y;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        // The bands outside the client area: the client covers the inner, darker ones.
        {1, 100, 0x5C5F7Au},     {0, 100, 0x000000u},     {2, 100, 0x6C6F85u},     {W - 3, 100, 0x5C5F7Au},
        {W - 2, 100, 0x000000u}, {150, H - 3, 0x5C5F7Au}, {150, H - 2, 0x000000u}, {150, 1, 0x95A9D6u},
        {200, 2 + 8, 0x404466u}, // the caption tile's row 8, right of the title
        {0, 0, 0x008080u},       {W - 1, H - 1, 0x008080u}, // outside the rounded corners
        {W - 23 + 3, 1 + 3, 0x3A3E5Cu},                     // the close button's face
    };
    for (const Case& c : cases) EXPECT_EQ(probe.Pixel(x0 + c.x, y0 + c.y), c.rgb) << c.x << ", " << c.y;
    const ylvane_test::Pixels shot{W + 20, H + 20, probe.Area(x0 - 10, y0 - 10, W + 20, H + 20)};
    ylvane_test::WritePpm(ylvane_test::ScratchDir("xvfb") / "dlg-common.ppm", shot);
    dialog.DestroyWindow();
    backdrop.DestroyWindow();
}

TEST(XDialog, IsTheThemedDialogMadeByClass)
{
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CXDialog)->CreateObject());
    EXPECT_NE(dynamic_cast<CEXDialog*>(made.get()), nullptr);
}

} // namespace dlg_common_test
