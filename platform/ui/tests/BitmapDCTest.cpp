// The memory canvas: what it selects goes back before anything is freed, and sizes it cannot
// make a bitmap for leave it empty rather than half made.
#include "ui/BitmapDC.h"
#include "ui/ClientDC.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

HGDIOBJ SelectedBitmap(CDC& dc) { return ::GetCurrentObject(dc, OBJ_BITMAP); }

TEST(BitmapDC, OwnBitmapTakesTheDrawingAndGoesWithTheContext)
{
    CClientDC screen(nullptr);
    HGDIOBJ bitmap = nullptr;
    HDC context = nullptr;
    {
        CBitmapDC canvas(screen, 7, 5);
        ASSERT_TRUE(canvas.IsReady());
        bitmap = canvas.bitmap().GetSafeHandle();
        context = canvas.dc().GetSafeHdc();
        EXPECT_EQ(SelectedBitmap(canvas.dc()), bitmap);
        BITMAP info{};
        ASSERT_NE(canvas.bitmap().GetBitmap(&info), 0);
        EXPECT_EQ(info.bmWidth, 7);
        EXPECT_EQ(info.bmHeight, 5);
        EXPECT_EQ(info.bmBitsPixel, 32);  // the screen's depth, not a memory context's monochrome
        canvas.dc().FillSolidRect(0, 0, 7, 5, RGB(10, 200, 30));
        EXPECT_EQ(canvas.dc().GetPixel(6, 4), RGB(10, 200, 30));
    }
    // A bitmap still selected could not have been deleted.
    EXPECT_EQ(::GetObjectType(bitmap), 0u);
    EXPECT_EQ(::GetObjectType(context), 0u);
}

TEST(BitmapDC, BorrowedBitmapIsPutBackAndLeftToItsOwner)
{
    CClientDC screen(nullptr);
    CBitmap owned;
    ASSERT_TRUE(owned.CreateCompatibleBitmap(&screen, 4, 4));
    {
        CBitmapDC canvas(screen, owned);
        ASSERT_TRUE(canvas.IsReady());
        EXPECT_EQ(SelectedBitmap(canvas.dc()), owned.GetSafeHandle());
        EXPECT_EQ(canvas.bitmap().GetSafeHandle(), nullptr);
        canvas.dc().FillSolidRect(0, 0, 4, 4, RGB(0, 0, 255));
    }
    ASSERT_EQ(::GetObjectType(owned.GetSafeHandle()), static_cast<DWORD>(OBJ_BITMAP));
    {
        // It can be selected again, and what was drawn stayed in it.
        CBitmapDC again(screen, owned);
        ASSERT_TRUE(again.IsReady());
        EXPECT_EQ(again.dc().GetPixel(3, 3), RGB(0, 0, 255));
    }
    EXPECT_TRUE(owned.DeleteObject());  // refused while any context holds it
}

TEST(BitmapDC, DeselectLetsTheBitmapBeHandedOn)
{
    CClientDC screen(nullptr);
    CBitmapDC canvas(screen, 3, 3);
    ASSERT_TRUE(canvas.IsReady());
    const HGDIOBJ made = canvas.bitmap().GetSafeHandle();
    canvas.Deselect();
    EXPECT_FALSE(canvas.IsReady());
    EXPECT_NE(SelectedBitmap(canvas.dc()), made);
    canvas.Deselect();  // a second time changes nothing
    // A new owner (the clipboard) takes the handle and frees it itself.
    HGDIOBJ taken = canvas.bitmap().Detach();
    EXPECT_TRUE(::DeleteObject(taken));
}

TEST(BitmapDC, SizesWithoutABitmapLeaveNothingMade)
{
    struct Case {
        int width, height;
    };
    const Case cases[] = {{0, 10}, {10, 0}, {0, 0}, {-1, 5}, {5, -3}, {INT_MIN, INT_MIN}, {40000, 10}};
    CClientDC screen(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CBitmapDC canvas(screen, c.width, c.height);
        EXPECT_FALSE(canvas.IsReady());
        EXPECT_EQ(canvas.dc().GetSafeHdc(), nullptr);
        EXPECT_EQ(canvas.bitmap().GetSafeHandle(), nullptr);
        // Drawing into it is a no-op, not a fault.
        canvas.dc().FillSolidRect(0, 0, 4, 4, RGB(255, 0, 0));
        EXPECT_FALSE(screen.BitBlt(0, 0, 4, 4, &canvas.dc(), 0, 0, SRCCOPY));
        canvas.Deselect();
    }
    CBitmapDC none(screen, static_cast<HBITMAP>(nullptr));
    EXPECT_FALSE(none.IsReady());
    EXPECT_EQ(none.dc().GetSafeHdc(), nullptr);
}

}  // namespace
