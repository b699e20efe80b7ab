// Clipboard copies follow the configuration's clipboard settings: the size by ratio or width,
// grey by luma, read from the option page's child elements (attributes only where none); the
// caller's bitmap stays as it was; text goes as Unicode.
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/VDib.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/video/VClipBoard.h"
#include "base/GlobalMemory.h"
#include "ui/Bitmap.h"
#include "ui/Clipboard.h"
#include "ui/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace cliptest {

// The settings document with this Clipboard_Setting element ("" for none).
struct SettingsHost {
    ScopedLookups lookups;
    configtest::Settings settings;

    explicit SettingsHost(const std::string& element)
    {
        settings.Load("<viewer_config><General>" + element + "</General></viewer_config>");
        // The settings are registered by address, so the host has to live as long as the clipboard
        // calls under test.
        lookups.SetGlobal(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
    }
};

// A 24-bit picture of one colour.
CVDib SolidDib(int width, int height, unsigned char r, unsigned char g, unsigned char b, int bits = 24)
{
    CVDib dib(CSize(width, height), bits);
    unsigned char* pixels = dib.GetBMPImage();
    const int step = bits / 8;
    const int bpl = dib.Bpl();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are Bpl() bytes apart, which can be more than width times step because bitmap
            // rows are padded to four bytes.
            unsigned char* pixel = pixels + static_cast<std::ptrdiff_t>(y) * bpl + x * step;
            pixel[0] = b;
            pixel[1] = g;
            pixel[2] = r;
        }
    return dib;
}

// The clipboard's bitmap: its size and its first pixel (B, G, R).
struct ClipPicture {
    // The sizes stay 0 when the clipboard cannot be opened or holds no bitmap, so a test then
    // fails on its size checks.
    int width = 0;
    int height = 0;
    unsigned char first[3] = {0, 0, 0};
};

ClipPicture ReadClipPicture()
{
    ClipPicture picture;
    if (!::OpenClipboard(nullptr))
        return picture;
    // The handle still belongs to the clipboard, so it is read while the clipboard is open and not
    // deleted here.
    auto* bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    BITMAP info{};
    if (bitmap != nullptr && ::GetObjectW(bitmap, sizeof(info), &info) != 0) {
        picture.width = info.bmWidth;
        picture.height = info.bmHeight;
        // Room for four bytes a pixel, the layout in which the first three bytes are B, G and R.
        std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidth) * 4 * info.bmHeight);
        ::GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
        std::memcpy(picture.first, bits.data(), 3);
    }
    ::CloseClipboard();
    return picture;
}

// Each case goes the whole way: settings text, AddDIB, then the picture read back from the
// clipboard.
TEST(ClipBoard, ImagesFollowTheSettings)
{
    struct Case {
        const char* what;
        std::string element;
        int width, height;
        int grey; // -1: the colour stays
    };
    // The source is 1600 by 1200, and the height follows the width: 800 wide gives 600, 400 wide
    // gives 300, and a ratio of 25 per cent gives 400 by 300. The width is 800 both when Size is
    // absent and when it is no number, as "12abc". Grey 76 is the luma of pure red, 0.299 * 255 =
    // 76.2.
    const Case table[] = {
        {"defaults keep the size", "", 1600, 1200, -1},
        {"to the width", "<Clipboard_Setting><Image_type>1</Image_type></Clipboard_Setting>", 800, 600, -1},
        {"to another width", "<Clipboard_Setting><Image_type>1</Image_type><Size>400</Size></Clipboard_Setting>", 400,
         300, -1},
        {"by ratio", "<Clipboard_Setting><Ratio>25</Ratio></Clipboard_Setting>", 400, 300, -1},
        {"grey", "<Clipboard_Setting><Grayscale>1</Grayscale></Clipboard_Setting>", 1600, 1200, 76},
        // An older configuration's attributes count where the element has no children.
        {"attributes", "<Clipboard_Setting Image_type=\"1\" Grayscale=\"1\"/>", 800, 600, 76},
        {"children win", "<Clipboard_Setting Image_type=\"1\"><Image_type>0</Image_type></Clipboard_Setting>", 1600,
         1200, -1},
        {"no number", "<Clipboard_Setting><Image_type>1</Image_type><Size>12abc</Size></Clipboard_Setting>", 800, 600,
         -1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that no setting carries over from the one before.
        SettingsHost host(c.element);
        CVDib dib = SolidDib(1600, 1200, 255, 0, 0);
        ASSERT_EQ(CVClipBoard::AddDIB(&dib), 1);
        // The view's own bitmap is not scaled.
        EXPECT_EQ(dib.GetDimensions(), CSize(1600, 1200));
        const ClipPicture picture = ReadClipPicture();
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        if (c.grey < 0) {
            // Pure red also shows a swap of channels: with red and blue exchanged, both checks
            // would fail.
            EXPECT_EQ(picture.first[2], 255);
            EXPECT_EQ(picture.first[0], 0);
        } else {
            EXPECT_EQ(picture.first[0], c.grey);
            EXPECT_EQ(picture.first[1], c.grey);
            EXPECT_EQ(picture.first[2], c.grey);
        }
    }
}

// Here the ratio and the grey apply together: 64 by 48 at 50 per cent gives 32 by 24, and red
// turns to 76.
TEST(ClipBoard, DeviceBitmapsAreScaledCopiesAndRedGoesTo76)
{
    SettingsHost host("<Clipboard_Setting><Grayscale>1</Grayscale><Ratio>50</Ratio></Clipboard_Setting>");
    std::vector<unsigned char> bits(static_cast<size_t>(64) * 48 * 4);
    for (size_t i = 0; i < bits.size(); i += 4)
        bits[i + 2] = 255; // BGRX red
    CBitmap bitmap;
    bitmap.Attach(::CreateBitmap(64, 48, 1, 32, bits.data()));
    ASSERT_EQ(CVClipBoard::AddDDB(&bitmap), 1);
    EXPECT_NE(bitmap.GetSafeHandle(), nullptr); // the caller keeps its bitmap
    const ClipPicture picture = ReadClipPicture();
    EXPECT_EQ(picture.width, 32);
    EXPECT_EQ(picture.height, 24);
    EXPECT_EQ(picture.first[0], 76);
    EXPECT_EQ(picture.first[2], 76);
    // The recorded dimension, when set, is the size scaled.
    bitmap.SetBitmapDimension(40, 20);
    // ApplySetting on a device bitmap gives back a new handle, which the caller has to delete, as
    // is done below.
    HBITMAP copy = CVClipBoard::ApplySetting(&bitmap);
    ASSERT_NE(copy, nullptr);
    BITMAP info{};
    ::GetObjectW(copy, sizeof(info), &info);
    // Half of the recorded 40 by 20; scaled from the real 64 by 48 it would be 32 by 24.
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 10);
    ::DeleteObject(copy);
    // A CBitmap with no handle attached is refused just like a null pointer.
    CBitmap empty;
    EXPECT_EQ(CVClipBoard::AddDDB(&empty), 0);
    EXPECT_EQ(CVClipBoard::AddDDB(nullptr), 0);
    // The cast picks the CBitmap overload, as a bare nullptr would fit the CVDib one too.
    EXPECT_EQ(CVClipBoard::ApplySetting(static_cast<CBitmap*>(nullptr)), nullptr);
}

// Given a CVDib, ApplySetting changes that bitmap in place, so the test reads the result from the
// bitmap itself and not from the clipboard.
TEST(ClipBoard, GreyFollowsTheBitmapsDepth)
{
    SettingsHost host("<Clipboard_Setting><Grayscale>1</Grayscale></Clipboard_Setting>");
    for (const int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        CVDib dib = SolidDib(8, 4, 255, 0, 0, bits);
        ASSERT_EQ(CVClipBoard::ApplySetting(&dib), 1);
        // The last pixel in memory, row 3 and column 7 of the 8 by 4 picture: byte 3 * 24 + 21 =
        // 93 at 24 bits and 3 * 32 + 28 = 124 at 32. A conversion that used the wrong pixel step
        // or stopped early would leave it red.
        const unsigned char* last = dib.GetBMPImage() + 3 * dib.Bpl() + 7 * (bits / 8);
        EXPECT_EQ(last[0], 76);
        EXPECT_EQ(last[1], 76);
        EXPECT_EQ(last[2], 76);
    }
    // A bitmap without pixels gives 0 from both calls.
    CVDib empty;
    EXPECT_EQ(CVClipBoard::ApplySetting(&empty), 0);
    EXPECT_EQ(CVClipBoard::AddDIB(&empty), 0);
}

TEST(ClipBoard, TextGoesAsUnicode)
{
    // Western code pages lack 肺 and ✓, so a detour through one of them would lose characters and
    // the comparison would fail.
    const CString text = L"Größe 5 mm — 肺 ✓";
    ASSERT_EQ(CVClipBoard::AddText(text), 1);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    auto* block = static_cast<HGLOBAL>(::GetClipboardData(CF_UNICODETEXT));
    ASSERT_NE(block, nullptr);
    const auto* back = static_cast<const wchar_t*>(::GlobalLock(block));
    // Compared before the unlock and the close, since the pointer into the clipboard's block is
    // good only until then.
    EXPECT_EQ(CString(back), text);
    ::GlobalUnlock(block);
    ::CloseClipboard();
    // The same text is read a second time through the ui helper, after the test has closed the
    // clipboard it opened.
    EXPECT_EQ(ui::GetClipboardUnicodeText(), std::wstring(text.GetString()));
}

} // namespace cliptest
