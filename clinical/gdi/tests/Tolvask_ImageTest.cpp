// The image wrapper and the image object: pictures made by PIL loaded, edited and compared with
// PIL's own edits, saved files read by identify, the attributes' rules, refused files and
// pictures, and the object's placements by pixel probes.
#include "TolvaskTestKit.h"

#include "gdi/TolvaskOBJ_Image.h"
#include "gdi/Tolvask_Document.h"
#include "gdi/Tolvask_Image.h"
#include "gdi/Tolvask_Page.h"
#include "gdi/Tolvask_Util.h"

#include "common/VyxLog.h"

#include "testkit/PythonEach.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/Gdi.h"
#include "ui/GdiConst.h"
#include "ui/Rect.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using tolvask_test::Narrow;
using tolvask_test::Probe;
using tolvask_test::Scratch;
using tolvask_test::Wide;

// Gives back what the script printed, without its trailing line ends, so a caller can compare it
// with plain text. The script file is left next to the pictures it works on.
std::string RunPython(const fs::path& script, const std::string& text)
{
    tolvask_test::WriteAll(script, text);
    std::string out;
    testkit::RunPython(testkit::Quote(script), &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// A 64 x 48 picture of flat 8 x 8 blocks, no two alike, so that every edit shows where each
// block went; PNG, as PIL writes it.
fs::path MakeBlocks(const fs::path& dir)
{
    const fs::path png = dir / "blocks.png";
    // Red depends on the column alone (10 to 234) and green on the row alone (20 to 220), so each
    // pair of them occurs once. The top left block is 10, 20, 0, which the colour mask test uses.
    RunPython(dir / "blocks.py", "from PIL import Image\n"
                                 "im = Image.new('RGB', (64, 48))\n"
                                 "for by in range(6):\n"
                                 "    for bx in range(8):\n"
                                 "        c = (bx * 32 + 10, by * 40 + 20, (bx * 7 + by * 13) % 8 * 30)\n"
                                 "        im.paste(c, (bx * 8, by * 8, bx * 8 + 8, by * 8 + 8))\n"
                                 "im.save('" + png.string() + "')\nprint('ok')\n");
    return png;
}

// The largest difference between the picture and PIL's edit of the source, as numpy sees it.
std::string AgainstPilProbe(const fs::path& source, const std::string& edit)
{
    // Answers with PIL's width and height and the largest channel difference, so "64x48 0" means
    // an exact match. Sizes are compared first and give -1 if they differ, since the arrays could
    // not be subtracted. The int64 conversion keeps negative differences from wrapping.
    return "(lambda I: (lambda e: '%dx%d %d' % (e.shape[1], e.shape[0], int(np.abs(a[:, :, :3] - e).max()) "
           "if e.shape[:2] == a.shape[:2] else -1))(np.asarray((lambda im: " + edit + ")(I.open('" +
           source.string() + "').convert('RGB')), dtype=np.int64)))(__import__('PIL.Image').Image)";
}

// The image must hold a picture: GetBitmap is null after a failed load, and it is dereferenced
// here.
std::string AgainstPil(const Tolvask_Image& image, const fs::path& stem, const fs::path& source,
                       const std::string& edit)
{
    return Probe(*image.GetBitmap(), stem, AgainstPilProbe(source, edit));
}

// Handed to loads and saves, after which GetLogData().nCode tells which code was logged, if any.
class LastEntry : public VyxLog {
public:
    LastEntry() : VyxLog(nullptr, 1, L"test") {}
};

// Makes OnDraw callable from the tests, so the object can be drawn straight into a given rectangle
// without a page or document.
struct DrawnImage : TolvaskOBJ_Image {
    using TolvaskOBJ_Image::OnDraw;
};

}  // namespace

TEST(Tolvask_Image, FilesLoadWholeAndBadOnesAreRefused)
{
    const fs::path dir = Scratch("image_load");
    const fs::path png = MakeBlocks(dir);
    Tolvask_Image image;
    EXPECT_EQ(image.FromFile(Wide(dir / "missing.png"), 0), 0);
    EXPECT_EQ(image.IsValid(), 0);
    EXPECT_EQ(image.GetImageWidth(), 0u);

    // The file is deleted after loading and the pixels are still read and drawn, so the image must
    // hold the whole picture and not depend on its file.
    const fs::path copy = dir / "gone.png";
    fs::copy_file(png, copy);
    ASSERT_EQ(image.FromFile(Wide(copy), 0), 1);
    fs::remove(copy);
    EXPECT_EQ(image.GetImageWidth(), 64u);
    EXPECT_EQ(image.GetImageHeight(), 48u);
    EXPECT_EQ(AgainstPil(image, dir / "loaded", png, "im"), "64x48 0");
    tolvask_test::Canvas canvas(64, 48);
    // Source and target have the same size, so drawing must reproduce the pixels exactly, without
    // any resampling.
    EXPECT_EQ(image.DrawImageEx2(&canvas.graphics, 0, 0, 64, 48, 0, 0, 64, 48), 1);
    EXPECT_EQ(Probe(canvas.bitmap, dir / "drawn", "int(np.abs(a[:, :, :3] - np.asarray(__import__('PIL.Image')"
                                                 ".Image.open('" + png.string() + "').convert('RGB'))).max())"),
              "0");

    struct Bad {
        const char* name;
        std::string script; // writes the file `path`
        bool logged;
    };
    const Bad bad[] = {
        {"text named png", "open(path, 'w').write('no picture here')\n", true},
        {"cut png", "d = open('" + png.string() + "', 'rb').read()\nopen(path, 'wb').write(d[:60])\n", true},
        {"empty file", "open(path, 'wb').close()\n", true},
        {"picture of 9000 x 9000", "from PIL import Image\nImage.new('1', (9000, 9000)).save(path)\n", true},
    };
    // One run of Python writes every bad file, each under its own name.
    std::vector<std::string> writers;
    // The index goes into the file name here and again in the loop below, which is how each bad
    // file is matched with its description.
    for (size_t i = 0; i < std::size(bad); ++i)
        writers.push_back("path = '" + (dir / ("bad" + std::to_string(i) + ".png")).string() + "'\n" + bad[i].script +
                          "print('ok')\n");
    // Each script must report ok. Otherwise a file that was never written would be refused for
    // being missing, and the test would pass for the wrong reason.
    for (const std::string& written : testkit::PythonEach(dir / "bad.py", "", writers))
        ASSERT_EQ(written, "ok");
    for (size_t i = 0; i < std::size(bad); ++i) {
        const Bad& b = bad[i];
        SCOPED_TRACE(b.name);
        const fs::path path = dir / ("bad" + std::to_string(i) + ".png");
        LastEntry log;
        // A good picture is loaded first, so the checks below show that a failed load drops the
        // old picture instead of leaving it in place.
        ASSERT_EQ(image.FromFile(Wide(dir / "blocks.png"), 0), 1);
        EXPECT_EQ(image.FromFile(Wide(path), 0, &log), 0);
        EXPECT_EQ(image.IsValid(), 0);
        EXPECT_EQ(image.GetBitmap(), nullptr);
        EXPECT_EQ(log.GetLogData().nCode, b.logged ? -901 : 0);
    }
}

TEST(Tolvask_Image, EditsMatchPil)
{
    const fs::path dir = Scratch("image_edits");
    const fs::path png = MakeBlocks(dir);
    struct Edit {
        const char* name;
        std::function<int(Tolvask_Image&)> run;
        const char* pil; // the same edit of `im`, a PIL image
        const char* expected;
    };
    const Gdiplus::Color white(255, 255, 255);
    // A negative size in Resize mirrors that axis. PIL turns counterclockwise for positive angles,
    // so a clockwise 90 is its -90. Truncate takes a position and a size while PIL takes two
    // corners, so 8, 16, 24, 16 becomes 8, 16, 32, 32. The crop past the edge keeps 16 x 8 real
    // pixels of 32 x 16, and the rest must be the given background.
    const Edit edits[] = {
        {"half size, mirrored", [](Tolvask_Image& i) { return i.Resize(-32, 24); },
         "im.resize((32, 24), I.BOX).transpose(I.FLIP_LEFT_RIGHT)", "32x24 0"},
        {"upside down", [](Tolvask_Image& i) { return i.Resize(64, -48); }, "im.transpose(I.FLIP_TOP_BOTTOM)",
         "64x48 0"},
        {"quarter turn", [](Tolvask_Image& i) { return i.Rotate(90, Gdiplus::Color(0, 0, 0)); },
         "im.rotate(-90, expand=True)", "48x64 0"},
        {"three quarters back", [](Tolvask_Image& i) { return i.Rotate(-270, Gdiplus::Color(0, 0, 0)); },
         "im.rotate(-90, expand=True)", "48x64 0"},
        {"full turn", [](Tolvask_Image& i) { return i.Rotate(360, Gdiplus::Color(0, 0, 0)); }, "im", "64x48 0"},
        {"flip about x", [](Tolvask_Image& i) { return i.RotateFlip(Gdiplus::RotateNoneFlipY); },
         "im.transpose(I.FLIP_TOP_BOTTOM)", "64x48 0"},
        {"crop", [white](Tolvask_Image& i) { return i.Truncate(8, 16, 24, 16, white); }, "im.crop((8, 16, 32, 32))",
         "24x16 0"},
        {"crop past the edge",
         [white](Tolvask_Image& i) { return i.Truncate(48, 40, 32, 16, white); },
         "(lambda c: (c.paste((255, 255, 255), (16, 0, 32, 16)), c.paste((255, 255, 255), (0, 8, 32, 16)), c)[2])"
         "(im.crop((48, 40, 80, 56)))",
         "32x16 0"},
    };
    // Each edited picture is kept for one numpy run over them all.
    tolvask_test::Probes probes;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        Tolvask_Image image;
        ASSERT_EQ(image.FromFile(Wide(png), 0), 1);
        EXPECT_EQ(e.run(image), 1);
        probes.Add(*image.GetBitmap(), dir / "edit", AgainstPilProbe(png, e.pil));
    }
    const std::vector<std::string> answers = probes.Run();
    // The answers come back in the order in which the pictures were added, so one index serves
    // both lists.
    for (size_t i = 0; i < std::size(edits); ++i)
        EXPECT_EQ(answers[i], edits[i].expected) << edits[i].name;

    Tolvask_Image square;
    ASSERT_EQ(square.Create(100, 100, Gdiplus::PixelFormat24bppRGB), 1);
    ASSERT_EQ(square.Rotate(45, white), 1);
    // The diagonal of a 100 x 100 square is 141.4, rounded up to 142 so that no corner is cut off.
    // The corners of the new picture lie outside the turned square and show the background.
    EXPECT_EQ(square.GetImageWidth(), 142u);
    EXPECT_EQ(square.GetImageHeight(), 142u);
    for (const auto& [x, y] : {std::pair{0, 0}, {141, 0}, {0, 141}, {141, 141}})
        EXPECT_EQ(square.GetPixel(x, y).GetValue(), 0xFFFFFFFFu) << x << "," << y;
    EXPECT_EQ(square.GetPixel(71, 71).GetValue(), 0xFF000000u);
    // A position outside the picture reads as opaque black instead of failing.
    EXPECT_EQ(square.GetPixel(500, 5).GetValue(), 0xFF000000u);

    // A 16 x 16 red square merged into a 32 x 16 strip, fitted: centred, the sides untouched.
    Tolvask_Image strip, red;
    ASSERT_EQ(strip.Create(32, 16, Gdiplus::PixelFormat24bppRGB), 1);
    ASSERT_EQ(red.Create(16, 16, Gdiplus::PixelFormat24bppRGB), 1);
    // A crop wholly outside the picture is the background alone.
    ASSERT_EQ(red.Truncate(100, 100, 16, 16, Gdiplus::Color(255, 0, 0)), 1);
    // The 16 x 16 square already has the height of the strip, so it keeps its size and is centred
    // at (32 - 16) / 2 = 8, filling columns 8 to 24.
    ASSERT_EQ(strip.MergeEx(red, CRect(0, 0, 32, 16), 0), 1);
    EXPECT_EQ(Probe(*strip.GetBitmap(), dir / "merge", "box(a[:, :, 0] > 128)"), "8 0 24 16");
    // Here the square is stretched over the whole strip instead, so red reaches from 0 to 32.
    ASSERT_EQ(strip.Merge(red, 1), 1);
    EXPECT_EQ(Probe(*strip.GetBitmap(), dir / "merge2", "box(a[:, :, 0] > 128)"), "0 0 32 16");
    Tolvask_Image empty;
    // An image without a picture can be neither merged nor resized, and both calls answer 0.
    EXPECT_EQ(strip.Merge(empty, 1), 0);
    EXPECT_EQ(empty.Resize(10, 10), 0);
}

TEST(Tolvask_Image, AttributesAndSaving)
{
    const fs::path dir = Scratch("image_save");
    const fs::path png = MakeBlocks(dir);
    Tolvask_Image image;
    ASSERT_EQ(image.FromFile(Wide(png), 0), 1);
    // This cell is not open to change: the call has no effect and the value stays 0. Cells that
    // can be set are limited to 1, as the next call with 2.0 shows.
    image.SetColorMatrix(3, 0, 0.5f);
    EXPECT_EQ(image.GetColorMatrix().m[3][0], 0.0f);
    image.SetColorMatrix(0, 0, 2.0f);
    EXPECT_EQ(image.GetColorMatrix().m[0][0], 1.0f);
    image.SetColorMatrix(1, 1, 0.0f);  // no green
    image.SetTransparency(1.5f);
    // The value ends up in the matrix cell that scales alpha, so 1 is fully opaque and 0
    // invisible; 1.5 is limited to 1.
    EXPECT_EQ(image.GetColorMatrix().m[3][3], 1.0f);
    tolvask_test::Canvas canvas(64, 48);
    ASSERT_EQ(image.DrawImage(&canvas.graphics, 0, 0), 1);
    EXPECT_EQ(Probe(canvas.bitmap, dir / "matrix", "int(a[:, :, 1].max())"), "0");
    // The matrix still removes green, which would spoil the drawing that follows, so it is reset
    // before the mask is tried.
    image.ResetColorMatrix();
    image.EnableColorMask(1, RGB(10, 20, 0));  // the top-left block
    tolvask_test::Canvas masked(64, 48);
    ASSERT_EQ(image.DrawImage(&masked.graphics, 0, 0), 1);
    // The masked block lets the white canvas show through. No block of the picture is white
    // itself, so the white box is exactly that block, 0 to 8 both ways.
    EXPECT_EQ(Probe(masked.bitmap, dir / "mask", "box((a[:, :, :3] == 255).all(axis=2))"), "0 0 8 8");

    // Here the value is an integer percentage, so 1 gives 0.01, and 150 is limited to 1.0.
    for (const auto& [percent, alpha] : {std::pair{150, 1.0f}, {0, 0.0f}, {40, 0.4f}, {1, 0.01f}}) {
        Tolvask_ImageAttributes attributes;
        attributes.SetTransparency(percent);
        EXPECT_FLOAT_EQ(attributes.GetColorMatrix().m[3][3], alpha) << percent;
    }

    Gdiplus::Matrix shift(1, 0, 0, 1, 10, 5);
    EXPECT_EQ(image.SetMatrix(nullptr), 0);
    EXPECT_EQ(image.SetMatrix(&shift), 1);
    image.EnableColorMask(0, 0);
    tolvask_test::Canvas moved(80, 60);
    ASSERT_EQ(image.DrawImage(&moved.graphics, 0, 0), 1);
    // The matrix moves the drawing by 10 and 5, so the 64 x 48 picture ends at 74 and 53; the
    // canvas of 80 x 60 leaves room to see that.
    EXPECT_EQ(Probe(moved.bitmap, dir / "moved", "box((a[:, :, :3] != 255).any(axis=2))"), "10 5 74 53");

    const int before = image.GetLastSaveStatus();
    // A format the image does not write is refused before anything is saved, so the status of the
    // last save stays as it was.
    EXPECT_EQ(image.ToFile(Wide(dir / "x.tif"), static_cast<TOLVASK_IMAGEFORMAT>(3), 90, nullptr), 0);
    EXPECT_EQ(image.GetLastSaveStatus(), before);
    struct Saved {
        TOLVASK_IMAGEFORMAT format;
        const char* file;
        const char* identify;
    };
    // The folders new and folder do not exist yet, so the first save has to create them. The
    // quality of 75 is read back from the JPEG alone.
    for (const Saved& s : {Saved{TOLVASK_IMAGEFORMAT_BMP, "new/folder/a.bmp", "BMP3 64 48"},
                           Saved{TOLVASK_IMAGEFORMAT_JPEG, "a.jpg", "JPEG 64 48 75"},
                           Saved{TOLVASK_IMAGEFORMAT_PNG, "a.png", "PNG 64 48"}}) {
        SCOPED_TRACE(s.file);
        EXPECT_EQ(image.ToFile(Wide(dir / s.file), s.format, 75, nullptr), 1);
        EXPECT_EQ(image.GetLastSaveStatus(), 0);
        std::string out;
        testkit::RunTool("identify -format '%m %w %h" + std::string(s.format == TOLVASK_IMAGEFORMAT_JPEG ? " %Q" : "") +
                             "' " + testkit::Quote(dir / s.file),
                         &out);
        EXPECT_EQ(out, s.identify);
    }
    LastEntry log;
    // An empty path fails with save status 1 and logs -101, unlike the unknown format above, which
    // leaves the status alone.
    EXPECT_EQ(image.ToBMP(L"", &log), 0);
    EXPECT_EQ(image.GetLastSaveStatus(), 1);
    EXPECT_EQ(log.GetLogData().nCode, -101);
    EXPECT_EQ(image.ToJPGEx(Wide(dir / "b.jpg"), 1, 1, 60, &log), 1);

    Tolvask_Image copy(image);
    EXPECT_EQ(copy.GetImageWidth(), 64u);
    // The copy carries the drawing matrix along with the pixels, so both images draw in the same
    // place.
    EXPECT_NE(copy.GetMatrix(), nullptr);
    EXPECT_EQ(copy.GetPixel(3, 3).GetValue(), image.GetPixel(3, 3).GetValue());
}

TEST(Tolvask_ImageObject, PlacesThePictureAndItsCaption)
{
    const fs::path dir = Scratch("image_object");
    const fs::path png = dir / "wide.png";
    // The left half is blue and the right half red, so the two boxes show how far the picture was
    // scaled and which part of it is visible.
    RunPython(dir / "wide.py", "from PIL import Image\nim = Image.new('RGB', (200, 100), (0, 0, 255))\n"
                               "im.paste((255, 0, 0), (100, 0, 200, 100))\nim.save('" + png.string() + "')\n");
    struct Placement {
        const char* name;
        int center;
        int stretch;
        const char* blue;  // the box of the blue half as drawn into a 100 x 100 rectangle
        const char* red;
    };
    // Fitted, 200 x 100 shrinks to 100 x 50 and is centred at 25 to 75. Centred at its own size,
    // columns 50 to 150 remain, half of each colour. Stretched, it is squeezed into the square. At
    // its own size from the top left, the red half falls outside and its box is "none".
    const Placement placements[] = {Placement{"fitted", 1, 1, "0 25 50 75", "50 25 100 75"},
                                    Placement{"own size, centred", 1, 0, "0 0 50 100", "50 0 100 100"},
                                    Placement{"stretched", 0, 1, "0 0 50 100", "50 0 100 100"},
                                    Placement{"own size", 0, 0, "0 0 100 100", "none"}};
    // Every drawing is read by one numpy run after the last.
    tolvask_test::Probes probes;
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        DrawnImage object;
        ASSERT_EQ(object.FromFile(Wide(png), 0), 1);
        object.CenterImage(p.center);
        object.StretchImage(p.stretch);
        tolvask_test::Canvas canvas(100, 100);
        object.OnDraw(&canvas.graphics, Gdiplus::RectF(0, 0, 100, 100), Gdiplus::RectF(0, 0, 100, 100), 100, 4);
        probes.Add(canvas.bitmap, dir / "placed", "box((a[:, :, 2] > 200) & (a[:, :, 0] < 60))");
        probes.Add(canvas.bitmap, dir / "placed", "box((a[:, :, 0] > 200) & (a[:, :, 2] < 60))");
    }
    const std::vector<std::string> boxes = probes.Run();
    for (size_t i = 0; i < std::size(placements); ++i) {
        // Each drawing was probed twice, blue first and then red, so its answers are at 2 * i and
        // 2 * i + 1.
        EXPECT_EQ(boxes[2 * i], placements[i].blue) << placements[i].name;
        EXPECT_EQ(boxes[2 * i + 1], placements[i].red) << placements[i].name;
    }

    TolvaskOBJ_Image object;
    EXPECT_EQ(Narrow(object.GetClassNameW()), "TolvaskOBJ_Image");
    // Without a picture there are no proportions to fit, and the size comes back as 0.
    EXPECT_EQ(object.SetDesignSize_Fit(Gdiplus::UnitPixel, 50, 50).Width, 0.0f);
    ASSERT_EQ(object.FromFile(Wide(png), 0), 1);
    // The width is the tighter limit: 200 x 100 goes into 50 x 50 at a quarter of its size, 50 x
    // 25.
    const Gdiplus::SizeF fit = object.SetDesignSize_Fit(Gdiplus::UnitPixel, 50, 50);
    EXPECT_EQ(fit.Width, 50.0f);
    EXPECT_EQ(fit.Height, 25.0f);
    const Gdiplus::RectF right = object.FitToRect(0, 0, 100, 100, TOLVASK_ALIGN_FAR, TOLVASK_ALIGN_NEAR);
    // Fitted into a square, the picture takes the full width, so there is no free space and FAR
    // still gives 0.
    EXPECT_EQ(right.X, 0.0f);
    const Gdiplus::RectF far = object.FitToRect(0, 0, 400, 100, TOLVASK_ALIGN_FAR, TOLVASK_ALIGN_CENTER);
    // Here the height is the limit: the picture stays 200 x 100, and FAR puts it at 400 - 200 =
    // 200.
    EXPECT_EQ(far.X, 200.0f);
    EXPECT_EQ(far.Width, 200.0f);
    const Gdiplus::RectF placed =
        object.SetDesignRect_Fit(Gdiplus::UnitPixel, 0, 0, 100, 100, TOLVASK_ALIGN_FAR, TOLVASK_ALIGN_FAR);
    EXPECT_EQ(placed.Y, 25.0f);
    EXPECT_EQ(object.SetDesignSize_FitToImage().Width, 200.0f);

    // Neither the picture nor the caption goes into the document: the envelope alone does.
    Tolvask_Document document;
    auto* page = new Tolvask_Page(1, &document);
    auto* stored = new TolvaskOBJ_Image(Gdiplus::UnitPixel);
    ASSERT_EQ(stored->FromFile(Wide(png), 0), 1);
    stored->SetText2(L"Chest film");
    page->AddObject(stored);
    document.AddPage(page);
    const fs::path file = dir / "image.xml";
    ASSERT_EQ(document.SaveAs(Wide(file)), 1);
    // node() counts children of every kind but no attributes, so 0 means that the element is
    // completely empty.
    EXPECT_EQ(tolvask_test::XPath(file, "count(/TESSARIN_VYX_GDI_DOCUMENT/Page/Object[1]/TolvaskOBJ_Image/node())"),
              "0");
    Tolvask_Document back;
    ASSERT_EQ(back.Open(Wide(file)), 1);
    auto* read = DYNAMIC_DOWNCAST(TolvaskOBJ_Image, back.GetPage(0)->GetObjectAt(0));
    // The class survives the round trip through the file although its picture and caption do not.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->IsValid(), 0);
    EXPECT_EQ(Narrow(read->GetText()), "");
}

TEST(Tolvask_Image, HandlesAndDeviceIndependentBitmaps)
{
    // Blue, green, red, white in rows top first (bytes blue, green, red, unused).
    const unsigned char bits[16] = {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0};
    // The alpha expected is FF although the fourth byte of each pixel is 0, so that byte must not
    // be taken as transparency.
    const Gdiplus::ARGB expected[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    // A negative height marks a bitmap whose first row is the top one. With a positive height the
    // same bytes would describe a picture upside down.
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Tolvask_Image image;
    EXPECT_EQ(image.FromBITMAPINFO(&info, const_cast<unsigned char*>(bits)), 0);  // no image size
    // 2 x 2 pixels of 4 bytes make 16. The same header was refused just before with this field at
    // 0, so callers have to fill it in.
    info.bmiHeader.biSizeImage = sizeof(bits);
    ASSERT_EQ(image.FromBITMAPINFO(&info, const_cast<unsigned char*>(bits)), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image.GetPixel(i % 2, i / 2).GetValue(), expected[i]) << i;

    const HBITMAP handle = ::CreateBitmap(2, 2, 1, 32, bits);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(image.FromHBITMAP(handle, nullptr), 1);
    ::DeleteObject(handle);
    // The handle was deleted before this loop, so the pixels must come from the image's own copy.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image.GetPixel(i % 2, i / 2).GetValue(), expected[i]) << i;
    EXPECT_EQ(image.FromHBITMAP(nullptr, nullptr), 0);
    EXPECT_EQ(image.FromHICON(nullptr), 0);
    // The image held the bitmap's pixels until now; a refused handle leaves it empty.
    EXPECT_EQ(image.IsValid(), 0);
}

TEST(Tolvask_Util, PictureFilesConvertAndResize)
{
    const fs::path dir = Scratch("image_convert");
    const fs::path png = MakeBlocks(dir);
    struct Case {
        const char* name;
        std::function<int(const CString&)> run;
        const char* identify;
    };
    const CString source = Wide(png);
    // Heights follow the proportions of 64 x 48: width 32 gives 24 and width 100 gives 75. A width
    // of 10 leaves the size alone and still succeeds. The argument after the width, when 1,
    // forbids enlarging, so 100 then keeps 64 x 48.
    const Case cases[] = {
        {"to BMP", [&](const CString& t) { return Tolvask_Util::ConvertImage(source, t, TOLVASK_IMAGEFORMAT_BMP, 0); },
         "BMP3 64 48"},
        {"to JPEG", [&](const CString& t) { return Tolvask_Util::ConvertImage(source, t, TOLVASK_IMAGEFORMAT_JPEG, 90); },
         "JPEG 64 48"},
        {"half width",
         [&](const CString& t) { return Tolvask_Util::ResizeImage(source, t, 32, 0, TOLVASK_IMAGEFORMAT_PNG, 0); },
         "PNG 32 24"},
        {"width 10 unscaled",
         [&](const CString& t) { return Tolvask_Util::ResizeImage(source, t, 10, 0, TOLVASK_IMAGEFORMAT_PNG, 0); },
         "PNG 64 48"},
        {"wider, shrink only",
         [&](const CString& t) { return Tolvask_Util::ResizeImage(source, t, 100, 1, TOLVASK_IMAGEFORMAT_PNG, 0); },
         "PNG 64 48"},
        {"wider", [&](const CString& t) { return Tolvask_Util::ResizeImage(source, t, 100, 0, TOLVASK_IMAGEFORMAT_PNG, 0); },
         "PNG 100 75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension names no picture type, so the result depends on the format argument and
        // not on the file name.
        const fs::path target = dir / "out.img";
        // The cases share one target, so it is removed first; otherwise a call that wrote nothing
        // could pass on the previous result.
        fs::remove(target);
        EXPECT_EQ(c.run(Wide(target)), 1);
        std::string out;
        testkit::RunTool("identify -format '%m %w %h' " + testkit::Quote(target), &out);
        EXPECT_EQ(out, c.identify);
    }
    EXPECT_EQ(Tolvask_Util::ConvertImage(Wide(dir / "missing.png"), Wide(dir / "x.bmp"), TOLVASK_IMAGEFORMAT_BMP, 0), 0);
    // A failed conversion must not leave an empty or partial target behind.
    EXPECT_FALSE(fs::exists(dir / "x.bmp"));
}
