// The clipboard's bitmap format: a picture put on it comes back pixel for pixel, the bitmap is
// the clipboard's once taken, and a bitmap still drawn into is refused.
#include "ui/Clipboard.h"
#include "ui/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

HBITMAP TwoByTwoBitmap()
{
    // Rows top first, BGRX words as device bits.
    const unsigned char bits[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 10, 20, 30, 0};
    return CreateBitmap(2, 2, 1, 32, bits);
}

std::vector<unsigned char> BitsOf(HBITMAP bitmap)
{
    std::vector<unsigned char> bits(16);
    GetBitmapBits(bitmap, 16, bits.data());
    return bits;
}

} // namespace

TEST(ClipboardBitmap, PictureComesBackAndTheBitmapIsTaken)
{
    HBITMAP bitmap = TwoByTwoBitmap();
    const std::vector<unsigned char> put = BitsOf(bitmap);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
    CloseClipboard();
    EXPECT_FALSE(DeleteObject(bitmap)); // already the clipboard's, and deleted by it
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));

    ASSERT_TRUE(OpenClipboard(nullptr));
    auto* back = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(back, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectW(back, sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    std::vector<unsigned char> got = BitsOf(back);
    for (std::size_t i = 3; i < got.size(); i += 4)
        got[i] = put[i]; // the unused byte of each word
    EXPECT_EQ(got, put);
    CloseClipboard();
}

TEST(ClipboardBitmap, BitmapSelectedIntoADeviceContextIsRefused)
{
    HBITMAP bitmap = TwoByTwoBitmap();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), nullptr);
    CloseClipboard();
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bitmap));
}
