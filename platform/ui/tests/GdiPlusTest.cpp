/*
 * Draws with the Gdiplus classes into bitmaps in memory and checks pixels, measured boxes and
 * status codes. A Graphics is bound to one bitmap and keeps its page unit, transform and clip from
 * call to call, so the steps within a test build on each other and their order matters. Pens,
 * brushes, fonts and formats are passed in by pointer for each drawing or measuring call. Bad
 * arguments are expected to come back as a status. The TIFF test also needs Python with Pillow and
 * a temporary folder it can write to.
 */
#include "ui/GdiPlus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Counts exact matches only, so a pixel blended at an antialiased edge is left out and the count
// equals the fully covered area.
int CountColour(const Gdiplus::Bitmap& bitmap, Gdiplus::ARGB argb)
{
    int n = 0;
    for (UINT y = 0; y < bitmap.GetHeight(); ++y)
        for (UINT x = 0; x < bitmap.GetWidth(); ++x) {
            Gdiplus::Color c;
            bitmap.GetPixel(static_cast<INT>(x), static_cast<INT>(y), &c);
            n += c.GetValue() == argb;
        }
    return n;
}

}  // namespace

TEST(GdiPlus, PageUnitsTransformsAndClips)
{
    Gdiplus::Bitmap bitmap(200, 200);
    Gdiplus::Graphics g(&bitmap);
    ASSERT_EQ(g.GetLastStatus(), Gdiplus::Ok);
    EXPECT_FLOAT_EQ(g.GetDpiX(), 96);
    g.Clear(Gdiplus::Color(0xFFFFFFFF));
    const Gdiplus::SolidBrush red(Gdiplus::Color(0xFFFF0000));
    // 25.4 mm at 96 dots per inch are 96 pixels.
    g.SetPageUnit(Gdiplus::UnitMillimeter);
    g.FillRectangle(&red, 0.0f, 0.0f, 25.4f, 25.4f);
    // The full 9216 pixels must match exactly, so the edges have to fall on pixel borders without
    // blending.
    EXPECT_EQ(CountColour(bitmap, 0xFFFF0000), 96 * 96);

    g.Clear(Gdiplus::Color(0xFFFFFFFF));
    g.SetPageUnit(Gdiplus::UnitPixel);
    g.TranslateTransform(10, 20);
    // Taken before any clip is set, so this region is infinite and can later lift the clip again.
    Gdiplus::Region kept;
    g.GetClip(&kept);
    EXPECT_TRUE(kept.IsInfinite(&g));
    // The rectangle is read through the current transform: with the origin at (10, 20) it covers
    // pixels 10 to 39 across and 20 to 49 down.
    g.IntersectClip(Gdiplus::RectF(0, 0, 30, 30));
    // The clip stays where it was set when the transform moves on.
    g.TranslateTransform(5, 0);
    // The rectangle is larger than the bitmap, so only the clip limits what is painted: 30 * 30 =
    // 900 pixels.
    g.FillRectangle(&red, -100.0f, -100.0f, 400.0f, 400.0f);
    EXPECT_EQ(CountColour(bitmap, 0xFFFF0000), 900);
    Gdiplus::Color c;
    // The count alone would also be 900 if the clip had moved by 5. These two pixels settle it: a
    // moved clip would leave (10, 20) white and paint (40, 20).
    bitmap.GetPixel(10, 20, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
    bitmap.GetPixel(40, 20, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFFFFFFu);
    g.SetClip(&kept, Gdiplus::CombineModeReplace);
    EXPECT_FALSE(g.IsClipEmpty());
    Gdiplus::Matrix m;
    g.GetTransform(&m);
    // Translations add up: 10 and then 5 give 15.
    EXPECT_FLOAT_EQ(m.OffsetX(), 15);
    // Save returns a token that Restore takes back. The reset below would leave an offset of 0, so
    // reading 15 again shows that the transform was restored.
    const Gdiplus::GraphicsState state = g.Save();
    g.ResetTransform();
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    ASSERT_EQ(g.Restore(state), Gdiplus::Ok);
    g.GetTransform(&m);
    EXPECT_FLOAT_EQ(m.OffsetX(), 15);
    // A token that Save never gave out is refused.
    EXPECT_EQ(g.Restore(99), Gdiplus::InvalidParameter);
    // Disjoint rectangles meet in no point: nothing is drawn inside their intersection.
    Gdiplus::RectF none;
    Gdiplus::RectF::Intersect(none, Gdiplus::RectF(0, 0, 10, 10), Gdiplus::RectF(50, 50, 10, 10));
    g.Clear(Gdiplus::Color(0xFFFFFFFF));
    // An empty clip must stop all drawing and not be taken for no clip at all, which is why the
    // oversized fill afterwards has to leave no red pixel.
    g.IntersectClip(none);
    EXPECT_TRUE(g.IsClipEmpty());
    g.FillRectangle(&red, -100.0f, -100.0f, 400.0f, 400.0f);
    EXPECT_EQ(CountColour(bitmap, 0xFFFF0000), 0);
}

TEST(GdiPlus, TextsMeasureAndLayOut)
{
    Gdiplus::Bitmap bitmap(400, 100);
    Gdiplus::Graphics g(&bitmap);
    g.SetPageUnit(Gdiplus::UnitPixel);
    const Gdiplus::Font font(L"Arial", 20, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    ASSERT_EQ(font.GetLastStatus(), Gdiplus::Ok);
    // The request for Arial is answered by a substitute face, so this check needs Liberation Sans
    // on the machine.
    EXPECT_EQ(font.GetFamilyName(), CString(L"Liberation Sans"));
    const Gdiplus::Font missing(L"No Such Face At All", 20, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    // An unknown face still gives a usable font instead of an error.
    EXPECT_EQ(missing.GetLastStatus(), Gdiplus::Ok);
    Gdiplus::RectF one;
    Gdiplus::RectF two;
    // A length of -1 means the text runs to its terminating null.
    ASSERT_EQ(g.MeasureString(L"abc", -1, &font, Gdiplus::PointF(0, 0), &one), Gdiplus::Ok);
    g.MeasureString(L"abcabc", -1, &font, Gdiplus::PointF(0, 0), &two);
    EXPECT_GT(one.Width, 20);
    // Doubling the text doubles the width within one pixel, so a larger margin added once per text
    // would break this.
    EXPECT_NEAR(two.Width, 2 * one.Width, 1.0);
    EXPECT_NEAR(one.Height, font.GetHeight(96), 0.5);
    // A twice as large font measures twice as wide.
    const Gdiplus::Font big(L"Arial", 40, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::RectF large;
    g.MeasureString(L"abc", -1, &big, Gdiplus::PointF(0, 0), &large);
    EXPECT_NEAR(large.Width, 2 * one.Width, 0.5);
    // Two lines wrap in a narrow box; with NoWrap they stay one.
    Gdiplus::RectF wrapped;
    INT lines = 0;
    // The box is one and a half times as wide as "abc", so one word fits and two do not.
    g.MeasureString(L"abc abc", -1, &font, Gdiplus::RectF(0, 0, one.Width * 1.5f, 100), nullptr, &wrapped, nullptr,
                    &lines);
    EXPECT_EQ(lines, 2);
    Gdiplus::StringFormat noWrap(Gdiplus::StringFormatFlagsNoWrap);
    g.MeasureString(L"abc abc", -1, &font, Gdiplus::RectF(0, 0, one.Width * 1.5f, 100), &noWrap, &wrapped, nullptr,
                    &lines);
    EXPECT_EQ(lines, 1);
    // The box a text measures holds it again, wherever it lies and however small the font.
    const Gdiplus::Font small(L"Arial", 3.175f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    // The measured width is fed back as the limit at ever larger offsets. Near 2933 neighbouring
    // floats lie about 0.0002 apart, so a fit test without any slack could push the last word onto
    // a second line.
    for (const wchar_t* text : {L"F 50~", L"0.05", L"- 150 Hz W", L"abc abc"}) {
        for (float x : {0.0f, 210.37f, 840.9f, 2933.3f}) {
            Gdiplus::RectF box;
            g.MeasureString(text, -1, &small, Gdiplus::PointF(x, 7.3f), &box);
            Gdiplus::RectF again;
            g.MeasureString(text, -1, &small, box, nullptr, &again, nullptr, &lines);
            EXPECT_EQ(lines, 1) << x;
        }
    }
    // Far alignment in a box ends the text at the box's right edge.
    Gdiplus::StringFormat far;
    far.SetAlignment(Gdiplus::StringAlignmentFar);
    Gdiplus::RectF placed;
    g.MeasureString(L"abc", -1, &font, Gdiplus::RectF(100, 0, 200, 50), &far, &placed);
    // The box starts at 100 and is 200 wide, so its right edge, and with it the end of the text,
    // is at 300.
    EXPECT_NEAR(placed.X + placed.Width, 300, 0.01);
    EXPECT_EQ(g.MeasureString(L"abc", -1, nullptr, Gdiplus::PointF(0, 0), &placed), Gdiplus::InvalidParameter);
    Gdiplus::GraphicsPath path;
    Gdiplus::FontFamily family(L"Arial");
    // A layout box of no width or height only gives the position; it must neither wrap nor cut the
    // text.
    ASSERT_EQ(path.AddString(L"abc", -1, &family, 0, 20, Gdiplus::RectF(10, 10, 0, 0), nullptr), Gdiplus::Ok);
    Gdiplus::RectF bounds;
    path.GetBounds(&bounds);
    // The bounds enclose the outlines themselves, which begin a little to the right of the layout
    // origin.
    EXPECT_GT(bounds.X, 10);
    EXPECT_LT(bounds.Width, one.Width + 1);
}

TEST(GdiPlus, PensBitmapsAndEncoders)
{
    Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 2);
    // Dash lengths count in pen widths, so with a pen of 2 this is 4 units drawn and 2 left open.
    const Gdiplus::REAL dashes[] = {2, 1};
    EXPECT_EQ(pen.SetDashPattern(dashes, 2), Gdiplus::Ok);
    EXPECT_EQ(pen.GetDashStyle(), Gdiplus::DashStyleCustom);
    const Gdiplus::REAL bad[] = {0};
    // A dash of length zero is refused, and the earlier pattern stays in place, as the count of 2
    // in the copy shows later.
    EXPECT_EQ(pen.SetDashPattern(bad, 1), Gdiplus::InvalidParameter);
    const Gdiplus::CustomLineCap cap;
    pen.SetCustomEndCap(&cap);
    EXPECT_EQ(pen.GetEndCap(), Gdiplus::LineCapCustom);
    // Setting a plain cap drops the custom one, so the pen no longer refers to cap.
    pen.SetEndCap(Gdiplus::LineCapRound);
    EXPECT_EQ(pen.GetCustomEndCap(), nullptr);
    // The caller owns what Clone returns, hence the unique_ptr.
    std::unique_ptr<Gdiplus::Pen> copy(pen.Clone());
    EXPECT_EQ(copy->GetDashPatternCount(), 2);

    const Gdiplus::Bitmap tooLarge(100000, 10);
    EXPECT_EQ(tooLarge.GetLastStatus(), Gdiplus::InvalidParameter);
    // A Graphics on a failed bitmap reports its own failure, yet drawing calls on it still return
    // Ok, so a caller that wants to know must ask GetLastStatus first.
    Gdiplus::Graphics none(const_cast<Gdiplus::Bitmap*>(&tooLarge));
    EXPECT_NE(none.GetLastStatus(), Gdiplus::Ok);
    const Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF00FF00));
    EXPECT_EQ(none.FillRectangle(&brush, 0.0f, 0.0f, 1.0f, 1.0f), Gdiplus::Ok);  // lands nowhere
    UINT count = 0, size = 0;
    ASSERT_EQ(Gdiplus::GetImageEncodersSize(&count, &size), Gdiplus::Ok);
    EXPECT_EQ(count, 4u);
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartupOutput output;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, &output), Gdiplus::Ok);
    ULONG_PTR hook = 0;
    EXPECT_EQ(output.NotificationHook(&hook), Gdiplus::Ok);
    output.NotificationUnhook(hook);
    Gdiplus::GdiplusShutdown(token);
}

// Arrow caps end a line in a filled head as wide as the cap asks; a line without them does not
// widen at its ends; 24-bit bitmaps lock as blue, green, red rows.
TEST(GdiPlusArrowCaps, LinesEndInFilledHeads)
{
    struct Case {
        bool arrows;
        bool widened;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        Gdiplus::Bitmap bitmap(100, 40, Gdiplus::PixelFormat24bppRGB);
        Gdiplus::Graphics g(&bitmap);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        g.SetPageUnit(Gdiplus::UnitPixel);
        Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 2);
        // The cap is 4 high and 5 wide in pen widths, which a pen of 2 turns into 8 by 10 pixels.
        Gdiplus::AdjustableArrowCap cap(4, 5, TRUE);
        if (c.arrows) {
            pen.SetCustomStartCap(&cap);
            pen.SetCustomEndCap(&cap);
        }
        g.DrawLine(&pen, 10, 20, 90, 20);
        Gdiplus::Color near, away;
        // This pixel is 7 back from the tip at 90 and 3 off the centre line. There the head
        // reaches 5 * 7 / 8, about 4.4, to each side and covers it, whereas the bare line reaches
        // only 1.
        bitmap.GetPixel(83, 17, &near);   // inside the end head (8 long, 10 wide at its base)
        bitmap.GetPixel(50, 16, &away);   // beside the shaft
        EXPECT_EQ(near.GetR() < 128, c.widened);
        EXPECT_GT(away.GetR(), 200);
    }
    Gdiplus::Bitmap bitmap(4, 2, Gdiplus::PixelFormat24bppRGB);
    bitmap.SetPixel(1, 1, Gdiplus::Color(255, 10, 20, 30));
    Gdiplus::BitmapData data{};
    const Gdiplus::Rect all(0, 0, 4, 2);
    ASSERT_EQ(bitmap.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                              Gdiplus::PixelFormat24bppRGB, &data),
              Gdiplus::Ok);
    // Four pixels of three bytes make 12, already a multiple of four, so the rows carry no
    // padding.
    EXPECT_EQ(data.Stride, 12);
    auto* row = static_cast<BYTE*>(data.Scan0) + data.Stride;
    // Pixel 1 starts at byte 3 of its row and lies as blue 30, green 20, red 10.
    EXPECT_EQ(row[3], 30);
    EXPECT_EQ(row[4], 20);
    EXPECT_EQ(row[5], 10);
    EXPECT_EQ(bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data),
              Gdiplus::InvalidParameter);  // one lock at a time
    // The lock asked for writing as well, so this byte must be in the bitmap once it is unlocked.
    // The alpha reads 255 because the format stores none.
    row[0] = 200;  // blue of pixel (0, 1)
    ASSERT_EQ(bitmap.UnlockBits(&data), Gdiplus::Ok);
    Gdiplus::Color written;
    bitmap.GetPixel(0, 1, &written);
    EXPECT_EQ(written.GetB(), 200);
    EXPECT_EQ(written.GetA(), 255);
}

// TIFF pictures are baseline RGB strips that an outside reader (Pillow) takes pixel for pixel.
TEST(GdiPlus, TiffEncoderWritesWhatPillowReads)
{
    UINT count = 0, size = 0;
    ASSERT_EQ(Gdiplus::GetImageEncodersSize(&count, &size), Gdiplus::Ok);
    // The size is in bytes and can exceed count times the structure, since the texts the entries
    // point to lie in the same block. The buffer must outlive tiff, which points into it.
    std::vector<unsigned char> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    ASSERT_EQ(Gdiplus::GetImageEncoders(count, size, encoders), Gdiplus::Ok);
    const Gdiplus::ImageCodecInfo* tiff = nullptr;
    for (UINT i = 0; i < count; ++i)
        if (std::wcscmp(encoders[i].MimeType, L"image/tiff") == 0)
            tiff = &encoders[i];
    ASSERT_NE(tiff, nullptr);
    Gdiplus::Bitmap bitmap(5, 3, Gdiplus::PixelFormat24bppRGB);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            bitmap.SetPixel(x, y, Gdiplus::Color(255, static_cast<BYTE>(x * 50), static_cast<BYTE>(y * 100), 7));
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/picture.tif";
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::wstring wide(path.begin(), path.end());
    // The encoder's class id selects the format, not the file name's ending.
    ASSERT_EQ(bitmap.Save(wide.c_str(), &tiff->Clsid), Gdiplus::Ok);
    const std::string command = "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
                                "'); print(im.format, im.mode, im.size, im.getpixel((4, 2)), im.getpixel((1, 0)))\"";
    std::string read;
    // If the command cannot be started, read stays empty and the comparison below fails.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
            read += chunk;
        ::pclose(pipe);
    }
    EXPECT_EQ(read, "TIFF RGB (5, 3) (200, 200, 7) (50, 0, 7)\n");
    EXPECT_NE(bitmap.Save(L"/nonexistent-folder/picture.tif", &tiff->Clsid), Gdiplus::Ok);
}
