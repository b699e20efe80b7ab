#include "TestSupport.h"

#include "Ylvane/RUvorevFrmTheme.h"
#include "Ylvane/XBrushDC.h"
#include "Ylvane/XBufferDC.h"
#include "Ylvane/XClientRect.h"
#include "Ylvane/XCompatibleDC.h"
#include "Ylvane/XFontDC.h"
#include "Ylvane/XPenDC.h"
#include "Ylvane/XWindowRect.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Wnd.h"
#include "ui/WindowDC.h"

#include <gtest/gtest.h>

using ylvane_test::Pixels;

namespace {

// A memory context on a white 80 x 80 bitmap.
struct WhiteCanvas {
    CBitmap bitmap;
    CDC dc;
    CBitmap* old = nullptr;
    WhiteCanvas()
    {
        bitmap.Attach(ylvane_test::MakeBitmap(Pixels{80, 80, std::vector<std::uint32_t>(6400, 0xFFFFFF)}));
        dc.CreateCompatibleDC(nullptr);
        old = dc.SelectObject(&bitmap);
    }
    ~WhiteCanvas() { dc.SelectObject(old); }
};

} // namespace

TEST(XBufferDC, CopiesOnlyItsRectangleToTheSamePlace)
{
    WhiteCanvas canvas;
    {
        CXBufferDC buffer(canvas.dc, CRect(10, 10, 50, 50));
        EXPECT_EQ(buffer.GetDestDC()->GetSafeHdc(), canvas.dc.GetSafeHdc());
        buffer.FillSolidRect(0, 0, 80, 80, RGB(255, 0, 0));
        EXPECT_EQ(canvas.dc.GetPixel(20, 20), RGB(255, 255, 255));  // nothing before the end
    }
    const Pixels out = ylvane_test::ReadBitmap(canvas.bitmap);
    int red = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inside = x >= 10 && x < 50 && y >= 10 && y < 50;
            red += out.At(x, y) == 0xFF0000u;
            if (!inside) {
                ASSERT_EQ(out.At(x, y), 0xFFFFFFu) << x << "," << y;
            }
        }
    EXPECT_EQ(red, 40 * 40);
}

TEST(XBufferDC, ARectangleWithNoRoomOrNoTargetCopiesNothing)
{
    const CRect rects[] = {CRect(0, 0, 0, 0), CRect(0, 0, 30, 0), CRect(-20, -20, -5, -5)};
    for (const CRect& rect : rects) {
        SCOPED_TRACE(testing::Message() << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom);
        WhiteCanvas canvas;
        {
            CXBufferDC buffer(canvas.dc, rect);
            buffer.FillSolidRect(-40, -40, 160, 160, RGB(255, 0, 0));
        }
        const Pixels out = ylvane_test::ReadBitmap(canvas.bitmap);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(out.At(x, y), 0xFFFFFFu) << x << "," << y;
    }
    CXBufferDC screen(nullptr, CRect(0, 0, 20, 20));
    screen.FillSolidRect(0, 0, 20, 20, RGB(255, 0, 0));
    EXPECT_EQ(screen.GetDestDC(), nullptr);
}

TEST(XPenDC, ChangingTheColourGivesAOnePixelPenAndTheEndRestoresTheOldPen)
{
    WhiteCanvas canvas;
    const HGDIOBJ before = GetCurrentObject(canvas.dc, OBJ_PEN);
    {
        CXPenDC pen(canvas.dc, RGB(0, 0, 255), 3);
        EXPECT_EQ(pen.Width(), 3);
        EXPECT_NE(GetCurrentObject(canvas.dc, OBJ_PEN), before);
        pen.Color(RGB(0, 128, 0));
        EXPECT_EQ(pen.Color(), RGB(0, 128, 0));
        EXPECT_EQ(pen.Width(), 1);
        canvas.dc.MoveTo(5, 40);
        canvas.dc.LineTo(30, 40);
        EXPECT_EQ(canvas.dc.GetPixel(15, 40), RGB(0, 128, 0));
        EXPECT_EQ(canvas.dc.GetPixel(15, 41), RGB(255, 255, 255));
    }
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), before);
}

TEST(XBrushDC, SelectsASolidBrushForTheScope)
{
    WhiteCanvas canvas;
    const HGDIOBJ before = GetCurrentObject(canvas.dc, OBJ_BRUSH);
    {
        CXBrushDC brush(canvas.dc, RGB(200, 0, 0));
        brush.Color(RGB(0, 0, 200));
        canvas.dc.PatBlt(0, 0, 10, 10, PATCOPY);
        EXPECT_EQ(canvas.dc.GetPixel(5, 5), RGB(0, 0, 200));
    }
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BRUSH), before);
}

TEST(XFontDC, SetFontPutsTheRememberedFontBackFirst)
{
    WhiteCanvas canvas;
    CFont* original = canvas.dc.GetCurrentFont();
    CFont first, second;
    first.CreatePointFont(90, L"Tahoma");
    second.CreatePointFont(120, L"Tahoma");
    {
        CXFontDC font(&canvas.dc, &first);
        EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_FONT), first.GetSafeHandle());
        font.SetFont(&second);
        EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_FONT), second.GetSafeHandle());
        const CXFontDC copy(font);  // ends by putting back the same remembered font
    }
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_FONT), original->GetSafeHandle());
}

TEST(XCompatibleDC, HoldsTheBitmapForTheScopeOnly)
{
    CBitmap bitmap;
    bitmap.Attach(ylvane_test::MakeBitmap(Pixels{4, 4, std::vector<std::uint32_t>(16, 0x00FF00)}));
    {
        CXCompatibleDC dc(nullptr, &bitmap);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap.GetSafeHandle());
        EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 255, 0));
    }
    // Free again: another context can select it.
    CDC other;
    other.CreateCompatibleDC(nullptr);
    EXPECT_NE(other.SelectObject(&bitmap), nullptr);
}

TEST(FrameTheme, BordersStartAtZeroAndOtherSidesAnswerZero)
{
    const CXMonitorSetFrmTheme theme(7);
    const CRUvorevFrmTheme viewer(3);
    for (const BORDER_POS side : {BORDER_LEFT, BORDER_TOP, BORDER_RIGHT, BORDER_BOTTOM}) {
        EXPECT_EQ(theme.GetBorder(side), 0);
        EXPECT_EQ(viewer.GetBorder(side), 0);
    }
    EXPECT_EQ(theme.GetStyle(), 7);
    const CXMonitorSetFrmTheme copy(viewer);
    EXPECT_EQ(copy.GetStyle(), 3);
}

TEST(FrameTheme, PaintsTheBandsAroundTheClientAreaBlack)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(RGB(255, 255, 255))), L"frame",
                                WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, CRect(20, 20, 220, 170), nullptr, 0));
    const CXWindowRect outer(&window);
    CRect client = CXClientRect(&window);
    EXPECT_EQ(outer.Width(), 200);
    window.ClientToScreen(&client);
    client.OffsetRect(-outer.left, -outer.top);
    ASSERT_GT(client.top, 0);
    CXMonitorSetFrmTheme theme(0);
    EXPECT_EQ(theme.DrawFrame(&window), 1);
    CWindowDC dc(&window);
    EXPECT_EQ(dc.GetPixel(client.left + 5, client.top / 2), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(outer.Width() / 2, outer.Height() - 1), RGB(0, 0, 0));
    EXPECT_NE(dc.GetPixel(client.left + 5, client.top + 5), RGB(0, 0, 0));
    EXPECT_EQ(CXWindowRect(static_cast<HWND>(nullptr)), CRect(0, 0, 0, 0));
    window.DestroyWindow();
}
