// The older theme library offscreen: the resource manager and its default theme, image
// elements against a numpy composite of their cells, grips and fonts by table, the skin
// module's lookup, and the multi-slider's values, positions and drags.
#include "Pandrel/OMultiSlider.h"
#include "Pandrel/OMultiSliderTheme.h"
#include "Pandrel/OTabTheme.h"
#include "Pandrel/RFont.h"
#include "Pandrel/RGrip.h"
#include "Pandrel/RImage.h"
#include "Pandrel/RImageMap.h"
#include "Pandrel/ResourceManager.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/ResourceModule.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace pandreltest {

using Pixel = std::function<COLORREF(int x, int y)>;

// A 24-bit bottom-up BMP file of the picture.
std::vector<unsigned char> Bmp(int w, int h, const Pixel& pixel)
{
    // Rows in a BMP file are padded to a multiple of four bytes, so 11 pixels need 33 bytes and
    // take 36.
    const int stride = (w * 3 + 3) & ~3;
    // The pixels follow a 14-byte file header and a 40-byte info header, hence 54 here and at
    // offset 10.
    const int size = 54 + stride * h;
    std::vector<unsigned char> b(static_cast<size_t>(size), 0);
    // Header numbers are stored low byte first, whatever the byte order of the machine.
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(at + i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    // A positive height marks the rows as bottom-up, which the offset of each pixel below has to
    // match.
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixel(x, y);
            // Picture row 0 goes into the last row of the file, and each pixel is stored blue,
            // green, red.
            const size_t at = static_cast<size_t>(54 + (h - 1 - y) * stride + x * 3);
            b[at] = GetBValue(c);
            b[at + 1] = GetGValue(c);
            b[at + 2] = GetRValue(c);
        }
    return b;
}

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBackground = RGB(10, 20, 30);
constexpr UINT kPattern = 500;
constexpr int kPatternW = 12, kPatternH = 9;

// Red depends only on the column and green only on the row, so a pixel copied from the wrong cell
// position shows up. The largest values are 240, 225 and at most 203, so nothing wraps in a byte.
// Red is a multiple of 20, so no pixel equals kBackground, whose red is 10, nor the key colour.
COLORREF PatternPixel(int x, int y)
{
    if ((x == 5 && y == 4) || (x == 0 && y == 0))
        return kMagenta; // keyed pixels in the middle part and a corner
    return RGB(20 * (x + 1), 25 * (y + 1), 7 * (x * y % 30));
}

// The skin module the library's default theme names, made at test time.
struct Skin {
    // The ids and sizes match the cells that the first test expects of the default theme; kPattern
    // is an extra picture for the drawing tests.
    Skin()
    {
        auto solid = [](COLORREF c) { return Pixel([c](int, int) { return c; }); };
        add(129, 12, 12, solid(RGB(200, 200, 200)));
        add(130, 18, 17, solid(RGB(40, 40, 160)));
        add(132, 11, 24, solid(RGB(0, 160, 0)));
        add(133, 11, 24, solid(RGB(160, 0, 0)));
        // The first column is in the key colour, so this grip has a transparent edge.
        add(134, 7, 16, [](int x, int) { return x == 0 ? kMagenta : RGB(250, 200, 0); });
        add(kPattern, kPatternW, kPatternH, PatternPixel);
        // The entries point into the byte vectors of files and copy nothing, so the list is filled
        // after the last add, and files has to stay unchanged afterwards.
        std::vector<ResourceBitmap> list;
        for (const auto& [id, bytes] : files)
            list.push_back({id, bytes.data(), bytes.size()});
        AfxRegisterResourceModule(L"ZeltoSkin.DLL", list.data(), list.size());
    }
    void add(UINT id, int w, int h, const Pixel& p) { files.emplace_back(id, Bmp(w, h, p)); }
    std::vector<std::pair<UINT, std::vector<unsigned char>>> files;
};

// The static local builds and registers the skin once, at the first call, and keeps its bytes
// until the process ends. A test that draws from the skin calls this first.
const Skin& TheSkin()
{
    static const Skin skin;
    return skin;
}

// A memory picture filled with the background colour.
struct Canvas {
    Canvas(int w, int h) : width(w), height(h)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(w, h, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, kBackground);
    }
    // Members are destroyed in reverse order, so the bitmap goes before the context. The old
    // bitmap has to be selected back first, because GDI does not delete a bitmap that is still
    // selected.
    ~Canvas() { dc.SelectObject(old); }
    // Gives the width and height, then red, green and blue of each pixel, row by row from the top,
    // as the numpy script reads them.
    std::string Rows() const
    {
        std::ostringstream out;
        out << width << ' ' << height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                out << ' ' << int(GetRValue(c)) << ' ' << int(GetGValue(c)) << ' ' << int(GetBValue(c));
            }
        return out.str();
    }
    int width, height;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

// Hands the script the pattern, the background, the description of the drawings and the canvas as
// one line of numbers and words. The script's printed number is the result, 0 for a full match; a
// failed run gives -1000, which no test can take for a match.
int NumpyMismatches(const std::string& drawings, const Canvas& canvas)
{
    std::ostringstream in;
    in << kPatternW << ' ' << kPatternH;
    for (int y = 0; y < kPatternH; ++y)
        for (int x = 0; x < kPatternW; ++x) {
            const COLORREF c = PatternPixel(x, y);
            in << ' ' << int(GetRValue(c)) << ' ' << int(GetGValue(c)) << ' ' << int(GetBValue(c));
        }
    in << ' ' << int(GetRValue(kBackground)) << ' ' << int(GetGValue(kBackground)) << ' '
       << int(GetBValue(kBackground)) << ' ' << drawings << ' ' << canvas.Rows() << '\n';
    const std::filesystem::path input = std::filesystem::path(PELIDOR_TEST_TMP) / "nine_part.in";
    std::filesystem::create_directories(input.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script opens it.
    std::ofstream(input) << in.str();
    std::string output;
    const int rc = testkit::RunTool("/usr/bin/python3 " +
                                        testkit::Quote(std::filesystem::path(PELIDOR_TEST_DATA) / "nine_part.py") +
                                        " < " + testkit::Quote(input) + " 2>&1",
                                    &output);
    return rc == 0 ? std::stoi(output) : -1000;
}

// Makes two CRFont members public so that the font table can check the geometry without drawing.
class FontProbe : public pandrel::CRFont {
public:
    using CRFont::CalculateDrawStartPos;
    using CRFont::MakeRightAngle;
};

} // namespace pandreltest

// Checks only what the manager and its elements answer about themselves; nothing is drawn, so the
// skin need not be registered.
TEST(PandrelResources, TheDefaultThemeAndRegistration)
{
    using namespace pandrel;
    CResourceManager manager;
    ASSERT_EQ(manager.GetThemeCount(), 1);
    // The cast also proves the concrete type, since GetTheme is checked here through the slider
    // theme's own fields.
    auto* theme = dynamic_cast<COMultiSlider_Theme*>(manager.GetTheme(CResourceManager::kDefaultSliderTheme));
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->m_nMargin, 10);
    EXPECT_EQ(theme->m_nTopMargin, 10);
    EXPECT_EQ(theme->m_nGap, 0);
    EXPECT_EQ(theme->m_nChannelHeight, 10);
    struct Element {
        IImage* image;
        UINT id;
        CSize cell;
    };
    for (const Element& e : {Element{theme->m_pBackground, 129, CSize(12, 12)},
                             Element{theme->m_pChannel, 130, CSize(18, 17)},
                             Element{theme->m_pStartGrip, 132, CSize(11, 24)},
                             Element{theme->m_pEndGrip, 133, CSize(11, 24)},
                             Element{theme->m_pSelGrip, 134, CSize(7, 16)}}) {
        ASSERT_NE(e.image, nullptr) << e.id;
        EXPECT_EQ(e.image->GetResourceID(), e.id);
        EXPECT_EQ(e.image->GetSize(), e.cell) << e.id;
        // The key colour reads the same in either byte order, as its red and blue are equal.
        EXPECT_EQ(e.image->GetMaskColor(), 0xFF00FFu);
        EXPECT_EQ(e.image->GetModuleName(), CString(L"ZeltoSkin.DLL"));
    }
    // The start grip is held near its right edge and the end grip at its left edge, so the two
    // 11-pixel cells lie on opposite sides of their positions.
    EXPECT_EQ(theme->m_pStartGrip->GetHitspot(), CPoint(10, 14));
    EXPECT_EQ(theme->m_pEndGrip->GetHitspot(), CPoint(0, 14));
    EXPECT_EQ(theme->m_pSelGrip->GetHitspot(), CPoint(3, 8));

    // An accepted theme is left to the manager and not deleted here. A refused one stays with the
    // caller, so second is deleted by hand.
    auto* tab = new COTab_Theme;
    EXPECT_EQ(manager.RegTheme(7, tab), 1);
    auto* second = new COTab_Theme;
    EXPECT_EQ(manager.RegTheme(7, second), 0) << "the first theme is kept";
    delete second;
    EXPECT_EQ(manager.RegTheme(8, nullptr), 0);
    EXPECT_EQ(manager.GetTheme(7), tab);
    // The default theme holds index 0, so the first added one gets index 1, whether it is looked
    // up by id or by pointer.
    EXPECT_EQ(manager.GetThemeIndex(7), 1);
    EXPECT_EQ(manager.GetThemeIndex(tab), 1);
    EXPECT_EQ(manager.GetThemeIndex(static_cast<const ITheme*>(nullptr)), -1);
    EXPECT_EQ(manager.GetTheme(9), nullptr);
    // The count falls from 2 to 1, so tab is no longer registered and is not used after this line.
    manager.Init();
    EXPECT_EQ(manager.GetThemeCount(), 1) << "Init empties and rebuilds the default theme";

    // An element naming the common module follows a later change of it.
    CRImage image;
    // The origin is the cell's column and row times its size: column 1 and row 2 of 4 by 4 cells
    // start at (4, 8).
    image.SetResource(L"ZeltoSkin.DLL", 129, CSize(4, 4), 1, 2, 0);
    EXPECT_EQ(image.GetSourceOrigin(), CPoint(4, 8));
    CResourceManager::SetCommonModuleName(L"Other.DLL");
    EXPECT_EQ(image.GetModuleName(), CString(L"Other.DLL"));
    // The common name is static and outlives this manager, so it is put back for the tests that
    // follow.
    CResourceManager::SetCommonModuleName(L"ZeltoSkin.DLL");
    image.SetAlign(0x11);
    EXPECT_EQ(image.GetAlign(), 0x11u);
}

// Draws with both helpers on one canvas and lets the script build the same picture independently,
// then checks small targets, refused calls and stretching pixel by pixel.
TEST(PandrelImages, TiledAndNinePartDrawingsEqualANumpyComposite)
{
    using namespace pandreltest;
    TheSkin();
    pandrel::CRImageMap map;
    map.SetResource(CString(), kPattern, CSize(kPatternW, kPatternH), 0, 0, kMagenta);
    Canvas canvas(60, 40);
    // Edges and middle tiled a whole number of times: 4 + 2 x 4 + 4 across, 3 + 3 x 3 + 3 down.
    ASSERT_EQ(map.Draw(&canvas.dc, CRect(2, 1, 18, 16), 0, 0), 1);
    // The whole cell tiled three by two times.
    CBitmap bitmap;
    ASSERT_TRUE(map.LoadBitmapW(L"ZeltoSkin.DLL", kPattern, &bitmap));
    ASSERT_EQ(pandrel::CDrawHelper::DrawUnitImageToArea(&canvas.dc, CRect(20, 20, 56, 38), &bitmap,
                                                        CRect(0, 0, kPatternW, kPatternH), kMagenta),
              1);
    // The string repeats the two calls above for the script: the target rectangles, column widths
    // 4 4 4, row heights 3 3 3 and the 12 by 9 source cell. A change to either call has to be made
    // here too.
    EXPECT_EQ(NumpyMismatches("nine 2 1 18 16 4 4 4 3 3 3 0 0 tile 20 20 56 38 0 0 12 9", canvas), 0);

    Canvas small(20, 20);
    // The corners need 8 by 6 pixels and the target has 6 by 4. The upper left part is still
    // drawn, and pixel (10, 10), outside the target, stays untouched.
    EXPECT_EQ(map.Draw(&small.dc, CRect(0, 0, 6, 4), 0, 0), 1) << "smaller than its corners";
    EXPECT_EQ(small.dc.GetPixel(1, 1), PatternPixel(1, 1));
    EXPECT_EQ(small.dc.GetPixel(0, 0), kBackground) << "keyed";
    EXPECT_EQ(small.dc.GetPixel(10, 10), kBackground);
    struct Refused {
        const char* name;
        int answer;
    };
    // The calls run while the table is being built, and a refusal answers 0. A target of zero
    // width is no refusal but a success with nothing to draw, so its 1 is reduced by 1 to fit the
    // same check.
    const Refused refused[] = {
        {"no device context", map.Draw(nullptr, CRect(0, 0, 5, 5), 0, 0)},
        {"negative column", map.Draw(&small.dc, CRect(0, 0, 5, 5), -1, 0)},
        {"empty target draws nothing", map.Draw(&small.dc, CRect(5, 5, 5, 9), 0, 0) - 1},
        {"tiling without a bitmap", pandrel::CDrawHelper::DrawUnitImageToArea(&small.dc, CRect(0, 0, 4, 4), nullptr,
                                                                               CRect(0, 0, 2, 2), 0)},
        {"nine parts without a context", pandrel::CDrawHelper::DrawImageToArea(nullptr, CRect(0, 0, 4, 4), &bitmap, 1,
                                                                                1, 1, 1, 1, 1, 0, CPoint())},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(r.answer, 0) << r.name;

    // A stretched cell fills the whole target.
    pandrel::CRImage stretched;
    // Column 1 and row 1 of 3 by 3 cells start at pattern pixel (3, 3). The 6 by 6 target doubles
    // each pixel, so its first and last pixels show (3, 3) and (5, 5).
    stretched.SetResource(CString(), kPattern, CSize(3, 3), 1, 1, kMagenta);
    ASSERT_EQ(stretched.Draw(&small.dc, CRect(10, 10, 16, 16), 0, 0), 1);
    EXPECT_EQ(small.dc.GetPixel(10, 10), PatternPixel(3, 3));
    EXPECT_EQ(small.dc.GetPixel(15, 15), PatternPixel(5, 5));
}

// Puts a valid picture where a lookup relative to the current folder would find it, then expects
// every draw to answer 0 and leave the canvas as it was.
TEST(PandrelImages, AMissingOrCurrentFolderSkinModuleDrawsNothing)
{
    using namespace pandreltest;
    TheSkin();
    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "cwd-skin";
    std::filesystem::create_directories(folder / "CwdSkin");
    // The file has 102 bytes: the 54 of the headers and four rows of 12. The vector from Bmp lives
    // until the end of the statement, long enough to be copied into the string.
    std::ofstream(folder / "CwdSkin" / "129.bmp", std::ios::binary)
        << std::string(reinterpret_cast<const char*>(Bmp(4, 4, [](int, int) { return RGB(1, 2, 3); }).data()), 102);
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process. The loop uses EXPECT, which does not leave
    // the test on a failure, so the folder is restored below in that case too.
    std::filesystem::current_path(folder);
    Canvas canvas(8, 8);
    for (const wchar_t* name : {L"CwdSkin.DLL", L"NoSuchSkin.DLL", L"CwdSkin"}) {
        pandrel::CRImage image;
        image.SetResource(name, 129, CSize(4, 4), 0, 0, kMagenta);
        EXPECT_EQ(image.Draw(&canvas.dc, CRect(0, 0, 4, 4), 0, 0), 0) << CStringA(name).GetString();
        EXPECT_EQ(image.Draw(&canvas.dc, CRect(0, 0, 4, 4), 0, 0), 0) << "tried again, still missing";
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(canvas.dc.GetPixel(1, 1), kBackground);
    pandrel::CRImage unknownId;
    // No picture with this id is in the skin's list, so here it is the id that fails to resolve.
    unknownId.SetResource(CString(), 4242, CSize(4, 4), 0, 0, kMagenta);
    EXPECT_EQ(unknownId.Draw(&canvas.dc, CRect(0, 0, 4, 4), 0, 0), 0);
}

TEST(PandrelElements, GripsAndFontsByTable)
{
    using namespace pandreltest;
    pandrel::CRGrip grip;
    grip.SetResource(CString(), 132, CSize(11, 24), 0, 0, kMagenta);
    // 11 / 2 and 24 / 2 in whole numbers give (5, 12), the hitspot until one is set.
    EXPECT_EQ(grip.GetHitspot(), CPoint(5, 12)) << "the middle of the cell";
    struct Hit {
        int x, y, answer;
        CPoint kept;
    };
    // The rows run in order on one grip, and a refused row has to keep the spot of the last
    // accepted one. The limits are inclusive: (11, 24) is accepted for an 11 by 24 cell, while 12
    // across or 25 down is refused.
    for (const Hit& h : {Hit{10, 14, 1, {10, 14}}, Hit{12, 3, 0, {10, 14}}, Hit{-1, 3, 0, {10, 14}},
                         Hit{11, 24, 1, {11, 24}}, Hit{3, 25, 0, {11, 24}}, Hit{0, 0, 1, {0, 0}}}) {
        EXPECT_EQ(grip.SetHitspot(h.x, h.y), h.answer) << h.x << "," << h.y;
        EXPECT_EQ(grip.GetHitspot(), h.kept);
    }
    grip.SetHitspot(10, 14);
    EXPECT_EQ(grip.SetPosition(100, 20), 1);
    EXPECT_EQ(grip.SetPosition(-1, 5), 0);
    EXPECT_EQ(grip.GetPosition(), CPoint(100, 20));
    // The rectangle starts at the position less the hitspot, (100 - 10, 20 - 14), and has the size
    // of the cell. Its right edge, 101, is already outside.
    EXPECT_EQ(grip.GetGripRect(), CRect(90, 6, 101, 30));
    EXPECT_TRUE(grip.PtInGrip(CPoint(90, 6)));
    EXPECT_FALSE(grip.PtInGrip(CPoint(101, 20)));

    struct Angle {
        int in, out;
    };
    // Angles are in tenths of a degree and go to the nearest quarter turn, with halves going up:
    // 449 gives 0 and 450 gives 900. From 3150 on the result wraps round to 0.
    for (const Angle& a : {Angle{1349, 900}, Angle{1350, 1800}, Angle{3600, 0}, Angle{0, 0}, Angle{449, 0},
                           Angle{450, 900}, Angle{2700, 2700}, Angle{3150, 0}})
        EXPECT_EQ(FontProbe::MakeRightAngle(a.in), a.out) << a.in;
    struct Start {
        UINT align;
        int angle;
        CPoint at;
    };
    const CRect rect(0, 0, 100, 20);
    const CSize text(40, 14);
    // The start point is where the turned text begins. Centred and unturned, it is ((100 - 40) /
    // 2, (20 - 14) / 2) = (30, 3). At 900 the text runs upwards, so its height counts across and
    // its length down: ((100 - 14) / 2, (20 + 40) / 2) = (43, 30). At 2700 it runs downwards and
    // starts at (20 - 40) / 2 = -10, above the rectangle, because it is longer than the rectangle
    // is high.
    const Start starts[] = {
        {0x22, 0, {30, 3}},   {0x11, 0, {0, 0}},     {0x44, 0, {60, 6}},     {0x11, 900, {0, 20}},
        {0x22, 900, {43, 30}}, {0x44, 900, {86, 40}}, {0x11, 1800, {100, 20}}, {0x44, 1800, {40, 14}},
        {0x11, 2700, {100, 0}}, {0x22, 2700, {57, -10}},
    };
    for (const Start& s : starts) {
        FontProbe font;
        font.SetAlign(s.align);
        EXPECT_EQ(font.CalculateDrawStartPos(rect, text, s.angle), s.at) << s.align << " at " << s.angle;
    }
    FontProbe font;
    font.SetStyle(0x300);
    EXPECT_EQ(font.GetStyle(), 0x300u);
    EXPECT_EQ(font.GetAlign(), 0x11u) << "the style leaves the alignment";
    // An attribute counts only when all its bits are set: 0x300 contains 0x200, but 0x600 also
    // needs 0x400.
    EXPECT_EQ(font.HaveAttribute(0x200), 1);
    EXPECT_EQ(font.HaveAttribute(0x600), 0);
    // A negative size is ignored and the size of 12 stays.
    font.SetSize(-3);
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(font.Draw(nullptr, rect, L"x", 0), 0);
    Canvas canvas(100, 20);
    // Empty text is a success with nothing to draw, unlike the missing context above.
    EXPECT_EQ(font.Draw(&canvas.dc, rect, CString(), 0), 1);
    font.SetTextColor(RGB(255, 255, 255));
    font.SetAlign(0x22);
    font.SetSize(16);
    EXPECT_EQ(font.Draw(&canvas.dc, rect, L"WWW", 0), 1);
    // Counting changed pixels, not comparing shapes, keeps the check independent of the font that
    // is installed.
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            lit += canvas.dc.GetPixel(x, y) != kBackground ? 1 : 0;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), kBackground) << "centred: the corners stay";
}
