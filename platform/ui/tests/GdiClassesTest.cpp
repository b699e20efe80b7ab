// The class-library wrappers, built-in bitmap resources and image lists.
#include "ui/DC.h"
#include "ui/ImageList.h"
#include "ui/ResourceModule.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A memory context with its own 32-bit bitmap selected and filled with one colour, so that a test
// can draw and read pixels without a window.
struct MemDC {
    CDC dc;
    CBitmap bmp;
    // The bitmap that was selected before ours; the destructor needs it to free bmp from the
    // context.
    CBitmap* old = nullptr;
    MemDC(int w, int h, COLORREF fill)
    {
        dc.CreateCompatibleDC(nullptr);
        bmp.CreateBitmap(w, h, 1, 32, nullptr);
        // The bitmap has to be selected before the fill, because a new memory context starts with
        // a bitmap of a single monochrome pixel.
        old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    // Members go in reverse order, bmp before dc, so the bitmap must leave the context here while
    // both still exist.
    ~MemDC() { dc.SelectObject(old); }
};

TEST(GdiClasses, SelectObjectHandsBackTheEarlierObject)
{
  {
    // The inner block ends the context before the temporary wrappers are deleted. The destructor
    // of MemDC still uses the pointer that SelectObject returned, and that may be such a wrapper.
    MemDC m(10, 10, RGB(255, 255, 255));
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* before = m.dc.SelectObject(&red);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetSafeHandle(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(m.dc.SelectObject(before), &red);  // the owning object, not a temporary
    CBrush brush(RGB(0, 0, 255));
    LOGBRUSH lb{};
    brush.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(0, 0, 255));
    EXPECT_EQ(CBitmap::FromHandle(m.bmp)->GetSafeHandle(), m.bmp.GetSafeHandle());
  }
    // Temporary wrappers go when the thread is idle; the handles stay.
    AfxDeleteTempGdiObjects();
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
}

TEST(GdiClasses, AnObjectHandedBackUntypedIsFoundLaterAsItsOwnClass)
{
    MemDC m(10, 10, RGB(255, 255, 255));
    // The context's first brush comes back through the untyped selection, later through a brush's.
    CGdiObject* first = m.dc.SelectStockObject(NULL_BRUSH);
    ASSERT_NE(first, nullptr);
    // The wrapper must be made in the class that fits the handle's real type. A plain CGdiObject
    // made here would later be handed out as a CBrush pointer when the typed selection finds the
    // same handle.
    EXPECT_NE(dynamic_cast<CBrush*>(first), nullptr);
    m.dc.SelectObject(first);
    CBrush hatch(HS_BDIAGONAL, RGB(0, 100, 50));
    CBrush* before = m.dc.SelectObject(&hatch);
    // The same pointer comes back, so the untyped and the typed selection share one wrapper for
    // the handle.
    EXPECT_EQ(static_cast<CGdiObject*>(before), first);
    m.dc.SelectObject(before);
    CGdiObject* pen = m.dc.SelectStockObject(WHITE_PEN);
    EXPECT_NE(dynamic_cast<CPen*>(pen), nullptr);
    m.dc.SelectObject(pen);
}

TEST(GdiClasses, Draw3dRectAndFillSolidRect)
{
    MemDC m(10, 10, RGB(0, 0, 0));
    // The box starts at 1 and is 8 wide, so it covers pixels 1 to 8 and leaves 9 alone. The first
    // colour draws the top and left edges, the second the right and bottom ones, which also own
    // the corners (8, 1) and (1, 8).
    m.dc.Draw3dRect(1, 1, 8, 8, RGB(255, 255, 255), RGB(128, 128, 128));
    EXPECT_EQ(m.dc.GetPixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(m.dc.GetPixel(7, 1), RGB(255, 255, 255));
    EXPECT_EQ(m.dc.GetPixel(8, 1), RGB(128, 128, 128));
    EXPECT_EQ(m.dc.GetPixel(8, 8), RGB(128, 128, 128));
    EXPECT_EQ(m.dc.GetPixel(1, 8), RGB(128, 128, 128));
    EXPECT_EQ(m.dc.GetPixel(9, 9), RGB(0, 0, 0));
    EXPECT_EQ(m.dc.GetPixel(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(m.dc.GetBkColor(), RGB(128, 128, 128));  // FillSolidRect leaves its colour behind
}

TEST(GdiClasses, PointFontHeightFollowsTheResolution)
{
    CFont f;
    ASSERT_TRUE(f.CreatePointFont(90, L"Tahoma"));
    LOGFONTW lf{};
    f.GetLogFont(&lf);
    // The size is in tenths of a point: 90 is 9 points, and 9 * 96 / 72 is 12 pixels at 96 dots
    // per inch. The minus sign marks a character height rather than a cell height.
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
}

TEST(GdiClasses, BuiltInBitmapByIdAndColourKeyedImageList)
{
    CBitmap probe;
    ASSERT_TRUE(probe.LoadBitmap(32004));
    BITMAP bm{};
    probe.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 4);
    CDC src;
    src.CreateCompatibleDC(nullptr);
    CBitmap* old = src.SelectObject(&probe);
    EXPECT_EQ(src.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(src.GetPixel(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(src.GetPixel(5, 1), RGB(255, 0, 255));
    EXPECT_EQ(src.GetPixel(7, 3), RGB(224, 224, 224));
    src.SelectObject(old);

    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(31999));

    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 1));
    // The 8 by 4 strip is cut into two images of 4 by 4, and Add returns the index of the first.
    // Pixels in the given colour become transparent.
    EXPECT_EQ(list.Add(&probe, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    // A background that differs from the colours checked in the strip lets an untouched pixel be
    // told from a drawn one.
    MemDC m(8, 8, RGB(9, 9, 9));
    // Image 0 lands on pixels 2 to 5 both ways, so target (5, 3) is image pixel (3, 1) and target
    // (2, 5) is image pixel (0, 3).
    list.Draw(&m.dc, 0, CPoint(2, 2), ILD_TRANSPARENT);
    EXPECT_EQ(m.dc.GetPixel(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(m.dc.GetPixel(5, 3), RGB(9, 9, 9));  // magenta stays out
    EXPECT_EQ(m.dc.GetPixel(2, 5), RGB(0, 0, 0));
    // Two images have the indexes 0 and 1, so drawing index 2 must fail.
    EXPECT_FALSE(list.Draw(&m.dc, 2, CPoint(0, 0), ILD_NORMAL));
}

TEST(GdiClasses, FolderModuleServesBitmapsById)
{
    // A resource module may also be a folder of <id>.png files.
    const std::string dir = std::string(PELIDOR_TEST_TMP) + "/module";
    std::filesystem::create_directories(dir);
    CBitmap probe;
    ASSERT_TRUE(probe.LoadBitmap(32004));
    EXPECT_EQ(AfxLoadResourceModule(L"/no/such/folder"), nullptr);
    // Write the probe out through its bits as a 24-bit BMP file named by its id.
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<BYTE> bits(32 * 4);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The probe is in no context at this point, as GetDIBits requires.
    ASSERT_EQ(GetDIBits(dc, probe, 0, 4, bits.data(), &bmi, DIB_RGB_COLORS), 4);
    const DWORD size = 14 + 40 + static_cast<DWORD>(bits.size());
    std::vector<BYTE> file = {'B', 'M'};
    // Appends the low n bytes of v, lowest first, as the BMP format stores numbers: put(54, 4)
    // adds 54, 0, 0, 0.
    auto put = [&](DWORD v, int n) { for (int i = 0; i < n; ++i) file.push_back(static_cast<BYTE>(v >> (8 * i))); };
    // The pixels begin at byte 54, after the 14-byte file header and the 40-byte info header.
    put(size, 4); put(0, 4); put(54, 4);
    const BYTE* h = reinterpret_cast<const BYTE*>(&bmi.bmiHeader);
    file.insert(file.end(), h, h + 40);
    file.insert(file.end(), bits.begin(), bits.end());
    FILE* f = fopen((dir + "/7001.bmp").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(file.data(), 1, file.size(), f);
    // Closing flushes the buffered bytes, so the file is complete before the module is asked for
    // it.
    fclose(f);

    const std::wstring wdir(dir.begin(), dir.end());
    HINSTANCE module = AfxLoadResourceModule(wdir.c_str());
    ASSERT_NE(module, nullptr);
    // LoadBitmap looks ids up in the current resource module, so the earlier handle is kept to be
    // put back after the load.
    HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    CBitmap loaded;
    ASSERT_TRUE(loaded.LoadBitmap(7001));
    AfxSetResourceHandle(before);
    CBitmap* old = dc.SelectObject(&loaded);
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(96, 96, 96));
    dc.SelectObject(old);
}

// Bitmap files as sections: a BMP written by Pillow and a PNG by ImageMagick, pixel (x, y)
// of both being rgb(40x + 10, 60y + 20, 77).
TEST(GdiClasses, BitmapFilesLoadAsBottomUpSections)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / "imagefiles";
    std::filesystem::create_directories(dir);
    const auto bmp = dir / "pillow.bmp";
    const auto png = dir / "magick.png";
    // The generator runs row by row, i % 5 being x and i // 5 being y: i = 11 is pixel (1, 2) with
    // the colour (50, 140, 77).
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.new('RGB', (5, 3)); "
                               "im.putdata([(40 * (i % 5) + 10, 60 * (i // 5) + 20, 77) for i in range(15)]); "
                               "im.save(sys.argv[1])\" " + testkit::Quote(bmp)), 0);
    ASSERT_EQ(testkit::RunTool("convert " + testkit::Quote(bmp) + " " + testkit::Quote(png)), 0);
    for (const auto& file : {bmp, png}) {
        SCOPED_TRACE(file.string());
        const std::wstring path = file.wstring();
        CBitmap loaded;
        // A width and height of 0 keep the size of the file. Attach gives the handle to the
        // wrapper, which then frees it.
        ASSERT_TRUE(loaded.Attach(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
        DIBSECTION ds{};
        // The full DIBSECTION size is returned only for a section; the plain bitmap further down
        // answers with the size of a BITMAP.
        ASSERT_EQ(loaded.GetObject(sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
        EXPECT_EQ(ds.dsBm.bmWidth, 5);
        EXPECT_EQ(ds.dsBmih.biHeight, 3) << "bottom-up, as a BMP file lies";
        ASSERT_NE(ds.dsBm.bmBits, nullptr);
        // The first row in memory is the picture's bottom row.
        const auto* first = static_cast<const BYTE*>(ds.dsBm.bmBits);
        // Bytes lie as blue, green, red. The first pixel in memory is (0, 2) of the picture: red
        // 40 * 0 + 10 = 10, green 60 * 2 + 20 = 140, blue 77.
        EXPECT_EQ(first[2], 10);
        EXPECT_EQ(first[1], 140);
        EXPECT_EQ(first[0], 77);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&loaded);
        // GetPixel counts y from the top, so reading through the context has to undo the bottom-up
        // order of the memory.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(dc.GetPixel(x, y), RGB(40 * x + 10, 60 * y + 20, 77)) << x << "," << y;
        dc.SelectObject(old);

        // A size of its own stretches; without the section flag it is a plain bitmap.
        CBitmap stretched;
        ASSERT_TRUE(stretched.Attach(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 10, 6, LR_LOADFROMFILE)));
        BITMAP bm{};
        EXPECT_EQ(stretched.GetObject(sizeof(DIBSECTION), nullptr), static_cast<int>(sizeof(BITMAP)));
        ASSERT_TRUE(stretched.GetBitmap(&bm));
        EXPECT_EQ(bm.bmWidth, 10);
        EXPECT_EQ(bm.bmHeight, 6);
    }

    // Nothing loads from what is no picture, and no other image type is made.
    std::FILE* text = std::fopen((dir / "notes.bmp").c_str(), "wb");
    ASSERT_NE(text, nullptr);
    // The text begins with the BMP signature, so a loader that looked no further than those two
    // letters would be caught.
    std::fputs("BM not a bitmap", text);
    std::fclose(text);
    for (const auto& bad : {dir / "notes.bmp", dir / "missing.bmp", dir})
        EXPECT_EQ(LoadImageW(nullptr, bad.wstring().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr) << bad;
    // The file itself is good here, so the refusal comes from the type argument alone.
    EXPECT_EQ(LoadImageW(nullptr, bmp.wstring().c_str(), 1, 0, 0, LR_LOADFROMFILE), nullptr);
    // Loading from a file needs a path; a resource id packed into the pointer must be refused and
    // not read as text.
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(7001), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace
