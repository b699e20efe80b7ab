// Pictures of documents read back by Pillow: the size of pages laid out in a row, one file per
// page, JPEG sampling and quality from the file's own tables, and a format without encoder.
#include "TolvaskTestKit.h"

#include "gdi/TolvaskJpeg.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_Util.h"

#include "base/StringArray.h"
#include "testkit/PythonEach.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tolvask_test::Scratch;
using tolvask_test::Wide;

// Shared opening of the scripts that PythonEach runs, so the snippets passed to it need no import
// of their own.
constexpr char kPillow[] = "from PIL import Image\n";

// Runs one snippet in a script of its own and returns what it printed. The unnamed stream closes
// at the end of its statement, so the script is complete on disk before Python starts. Trailing
// newlines are cut so that the answer compares with a plain string.
std::string Pillow(const fs::path& dir, const std::string& body)
{
    const fs::path script = dir / "pillow.py";
    std::ofstream(script) << "from PIL import Image\n" << body;
    std::string out;
    testkit::RunPython(testkit::Quote(script), &out);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Adds pages of 297 by 210 mm, numbered from 1, with red and green backgrounds in turn. At 4
// pixels to the millimetre each is 1188 by 840, the base of the sizes expected in the tests.
void AddLandscapePages(Tolvask_Document& document, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* page = new Tolvask_Page(static_cast<unsigned>(i + 1), Gdiplus::UnitMillimeter, 297, 210);
        page->SetBackgroundColor(i % 2 ? 0xFF00FF00 : 0xFFFF0000);
        document.AddPage(page);
    }
}

TEST(Tolvask_Picture, PagesInARowMakeOnePicture)
{
    const fs::path dir = Scratch("picture_row");
    Tolvask_Document document;
    AddLandscapePages(document, 2);
    struct Case {
        int vertical;
        const char* name;
        const char* size;
        TOLVASK_IMAGEFORMAT format;
    };
    // The gap of 20 counts once between two pages: side by side they are 2 * 1188 + 20 = 2396
    // wide, and stacked 2 * 840 + 20 = 1700 high.
    const Case cases[] = {{0, "row.png", "(2396, 840) RGB", TOLVASK_IMAGEFORMAT_PNG},
                          {1, "column.bmp", "(1188, 1700) RGB", TOLVASK_IMAGEFORMAT_BMP},
                          {0, "row.jpg", "(2396, 840) RGB", TOLVASK_IMAGEFORMAT_JPEG}};
    // Pillow reads every picture in one run.
    std::vector<std::string> reads;
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        ASSERT_EQ(document.MakeImage(c.vertical, 20, Wide(file), c.format, 90, nullptr), 1) << c.name;
        // Each snippet prints one line, and the snippets are added in the order of the cases, so
        // answers[i] belongs to cases[i].
        reads.push_back("im = Image.open('" + file.string() + "')\nprint(im.size, im.mode)");
    }
    // The first page red, the gap black (nothing drawn there), the second page green.
    reads.push_back("im = Image.open('" + (dir / "row.png").string() +
                    "')\nprint(im.getpixel((10, 10)), im.getpixel((1198, 10)), im.getpixel((2300, 10)))");
    const std::vector<std::string> answers = testkit::PythonEach(dir / "pillow.py", kPillow, reads);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(answers[i], cases[i].size) << cases[i].name;
    // In the row the first page covers x = 0 to 1187, the gap 1188 to 1207 and the second page
    // 1208 to 2395, so the probes at 10, 1198 and 2300 land in one part each.
    EXPECT_EQ(answers.back(), "(255, 0, 0) (0, 0, 0) (0, 255, 0)");
}

// This form of MakeImage takes an array that receives the names of the files written.
TEST(Tolvask_Picture, OneFilePerPage)
{
    const fs::path dir = Scratch("picture_pages");
    Tolvask_Document document;
    AddLandscapePages(document, 2);
    CStringArray files;
    ASSERT_EQ(document.MakeImage(Wide(dir / "report.png"), files, TOLVASK_IMAGEFORMAT_PNG, 100, nullptr), 1);
    ASSERT_EQ(files.GetSize(), 2);
    // With several pages a three-digit number counted from 0 goes before the extension, and the
    // plain name itself is not written.
    EXPECT_EQ(tolvask_test::Narrow(files[0]), (dir / "report_000.png").string());
    EXPECT_EQ(tolvask_test::Narrow(files[1]), (dir / "report_001.png").string());
    EXPECT_EQ(Pillow(dir, "print(Image.open('" + (dir / "report_001.png").string() + "').size)"), "(1188, 840)");
    EXPECT_FALSE(fs::exists(dir / "report.png"));

    Tolvask_Document single;
    AddLandscapePages(single, 1);
    CStringArray one;
    // A single page keeps the name it was given, without a number.
    ASSERT_EQ(single.MakeImage(Wide(dir / "single.bmp"), one, TOLVASK_IMAGEFORMAT_BMP, 100, nullptr), 1);
    ASSERT_EQ(one.GetSize(), 1);
    EXPECT_TRUE(fs::exists(dir / "single.bmp"));

    Tolvask_Document empty;
    CStringArray none;
    // A document without pages has nothing to write and returns 0.
    EXPECT_EQ(empty.MakeImage(Wide(dir / "none.png"), none, TOLVASK_IMAGEFORMAT_PNG, 100, nullptr), 0);
}

// Checks sampling factors and quality in the written files themselves, through the component
// layout and quantization table that Pillow reads from them.
TEST(Tolvask_Picture, JpegSamplingAndQualityFromTheFile)
{
    const fs::path dir = Scratch("picture_jpeg");
    struct Case {
        int h, v, quality;
        const char* sampling;  // Pillow's layer: (id, h, v, table) per component
        const char* table;     // the first luminance entries
    };
    // Qualities out of range are pulled to the nearest end: 150 gives the same table entries of 1
    // as 100 does, and -5 gives 255, the largest 8-bit entry. The factors 2 and 1 go to all three
    // components alike, so the colour parts are not reduced against the brightness.
    const Case cases[] = {
        {1, 1, 150, "[(1, 1, 1, 0), (2, 1, 1, 1), (3, 1, 1, 1)]", "1 1 1"},
        {1, 1, -5, "[(1, 1, 1, 0), (2, 1, 1, 1), (3, 1, 1, 1)]", "255 255 255"},
        {2, 1, 100, "[(1, 2, 1, 0), (2, 2, 1, 1), (3, 2, 1, 1)]", "1 1 1"},
    };
    Gdiplus::Bitmap bitmap(64, 32, Gdiplus::PixelFormat24bppRGB);
    // A reddish line with y = x / 2 on a black ground; the point (20, 10) probed later lies on it.
    for (int x = 0; x < 64; ++x)
        bitmap.SetPixel(x, x / 2, Gdiplus::Color(255, 200, 30, 60));
    // Each case's file is kept under its own name for one run of Pillow over them all.
    std::vector<std::string> reads;
    // Declared outside the loop because the colour check afterwards reads the file of the last
    // case.
    fs::path file;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        file = dir / ("sampled" + std::to_string(i) + ".jpg");
        ASSERT_EQ(TolvaskJpeg::SaveJPEG2(Wide(file), bitmap, c.h, c.v, c.quality), 1);
        reads.push_back("im = Image.open('" + file.string() + "')\nprint(im.layer)");
        reads.push_back("im = Image.open('" + file.string() +
                        "')\nprint(' '.join(str(x) for x in list(im.quantization[0])[:3]))");
    }
    // Red stays red: the rows go out in red, green, blue order.
    reads.push_back("im = Image.open('" + file.string() +
                    "').convert('RGB')\nr, g, b = im.getpixel((20, 10))\nprint(r > 150 and g < 90 and b < 110)");
    const std::vector<std::string> answers = testkit::PythonEach(dir / "pillow.py", kPillow, reads);
    // Each case added two reads, so its sampling is at 2 * i and its table at 2 * i + 1; the
    // colour check comes last.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answers[2 * i], cases[i].sampling) << cases[i].quality;
        EXPECT_EQ(answers[2 * i + 1], cases[i].table) << cases[i].quality;
    }
    // With red and blue swapped the pixel would be near (60, 30, 200) and fail the test for r >
    // 150.
    EXPECT_EQ(answers.back(), "True");
    // A missing folder makes the save return 0, and the folder is not created on the way.
    EXPECT_EQ(TolvaskJpeg::SaveJPEG2(Wide(dir / "no" / "folder.jpg"), bitmap, 1, 1, 90), 0);
    EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST(Tolvask_Picture, BadTargetsAreLoggedAndWriteNothing)
{
    const fs::path dir = Scratch("picture_bad");
    Tolvask_Document document;
    AddLandscapePages(document, 1);
    struct Case {
        fs::path path;
        // Kept as a plain int and cast at the call, so that a value without an encoder can be
        // passed in.
        int format;
        int code;
    };
    // Format 3 has no encoder and logs -907; the question mark is not allowed in a Windows file
    // name and logs -101. The whole-document and the single-page call must both report these codes
    // and leave no file behind.
    const Case cases[] = {{dir / "three.png", 3, -907}, {dir / "a?b.png", TOLVASK_IMAGEFORMAT_PNG, -101}};
    for (const Case& c : cases) {
        EXPECT_EQ(document.MakeImage(0, 0, Wide(c.path), static_cast<TOLVASK_IMAGEFORMAT>(c.format), 100, nullptr), 0);
        EXPECT_EQ(document.GetLogData().nCode, c.code);
        EXPECT_FALSE(fs::exists(c.path));
        EXPECT_EQ(document.MakeImagePage(0, Wide(c.path), static_cast<TOLVASK_IMAGEFORMAT>(c.format), 100, nullptr),
                  0);
        EXPECT_EQ(document.GetLogData().nCode, c.code);
        EXPECT_FALSE(fs::exists(c.path));
    }
    // The target is fine here, but the document has only page 0, so page 5 is refused.
    EXPECT_EQ(document.MakeImagePage(5, Wide(dir / "p.png"), TOLVASK_IMAGEFORMAT_PNG, 100, nullptr), 0);
}

}  // namespace
