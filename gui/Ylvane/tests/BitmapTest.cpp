/*
 * Checks mirroring, turning, JPEG loading and tile copying of the bitmap classes against results
 * worked out elsewhere. Pictures are built as plain pixel arrays, made into bitmaps, changed, and
 * read back as pixels. The expected values come from numpy scripts, from the djpeg tool or from
 * pixels placed by hand, so the tests need Python with numpy and the JPEG tools on the machine.
 * Scratch files carry the pixels between the test and those programs.
 */
#include "TestSupport.h"

#include "Ylvane/XBitmap.h"
#include "Ylvane/XBitmapTile.h"
#include "testkit/TestKit.h"
#include "ui/CustomResource.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

using ylvane_test::Pixels;

namespace {

// Every pixel its own colour, so that each lands where it can be told apart.
Pixels Distinct(int width, int height)
{
    Pixels p{width, height, {}};
    // Red depends on x, green on y and blue on their sum: pixel (1, 0) gets 30, 5 and 11, that is
    // 0x1E050B. The factors 23 and 31 are odd, so neither channel repeats within 256 columns or
    // rows.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgb.push_back(static_cast<std::uint32_t>(((x * 23 + 7) & 0xFF) << 16 | ((y * 31 + 5) & 0xFF) << 8 | ((x + y) * 11 & 0xFF)));
    return p;
}

// Writes four bytes a pixel in the machine's own order, with no header. The numpy side reads them
// as '<u4' and must be told the shape, so this fits a little-endian machine.
void WriteRaw(const std::filesystem::path& path, const Pixels& p)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size() * 4));
}

// Takes a plain function pointer, so the lambdas handed in cannot capture anything. The source
// stays as it was and can serve several changes.
Pixels Transformed(const Pixels& source, void (*change)(CXBitmap&))
{
    CXBitmap bitmap;
    bitmap.Attach(ylvane_test::MakeBitmap(source));
    change(bitmap);
    return ylvane_test::ReadBitmap(bitmap);
}

// Reads the binary forms P5 (one grey byte a pixel) and P6 (three bytes). A header with comment
// lines is not understood; the files read here are written by djpeg.
Pixels ReadPpm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Extraction stops before the single white space that ends the header; left in place, it would
    // be taken for the first sample and shift all the pixels by one byte.
    in.get();
    Pixels p{width, height, {}};
    const bool grey = magic == "P5";
    for (int i = 0; i < width * height; ++i) {
        unsigned char rgb[3] = {};
        in.read(reinterpret_cast<char*>(rgb), grey ? 1 : 3);
        if (grey)
            rgb[1] = rgb[2] = rgb[0];
        p.rgb.push_back(static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]));
    }
    return p;
}

// Compares the three colour bytes only and ignores the top one. Runs over the pixels of a, so b
// must have at least as many; the caller checks the sizes first.
int MaxChannelDifference(const Pixels& a, const Pixels& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a.rgb[i] >> shift) & 0xFF) -
                                             static_cast<int>((b.rgb[i] >> shift) & 0xFF)));
    return worst;
}

// Picture resources of the test's own module, current while the object lives.
class PictureModule {
public:
    PictureModule() : m_previous(AfxGetResourceHandle())
    {
        m_module = AfxRegisterResourceModule(L"YlvaneTestPictures.dll", nullptr, 0);
        AfxSetResourceHandle(m_module);
    }
    ~PictureModule()
    {
        // The registration goes first, while the bytes it points to still exist: m_bytes is
        // destroyed only after this body has run.
        AfxUnregisterCustomResources(m_module);
        AfxSetResourceHandle(m_previous);
    }
    void Add(UINT id, const std::vector<unsigned char>& bytes, LPCWSTR type = L"JPG")
    {
        // The module keeps its own copy, because the caller's vector may be a temporary. When
        // m_bytes grows, the inner vectors are moved and their buffers stay put, so pointers
        // registered earlier remain good.
        m_bytes.push_back(bytes);
        const ResourceData item{id, m_bytes.back().data(), m_bytes.back().size()};
        AfxRegisterCustomResources(m_module, type, &item, 1);
    }

private:
    HINSTANCE m_previous;
    HINSTANCE m_module;
    std::vector<std::vector<unsigned char>> m_bytes;
};

} // namespace

TEST(XBitmap, MirrorsAndQuarterTurnAgreeWithNumpy)
{
    // Width and height differ, so that swapped dimensions after the quarter turn show up.
    const Pixels source = Distinct(9, 6);
    const std::filesystem::path dir = ylvane_test::ScratchDir("bitmap-numpy");
    WriteRaw(dir / "source", source);
    // With a second argument of 0 the first one chooses the mirror: 0 swaps top and bottom, 1 left
    // and right. A second argument of 1 mirrors both ways whatever the first is, hence the two
    // files compared with np.flip.
    WriteRaw(dir / "vertical", Transformed(source, [](CXBitmap& b) { b.Invert(0, 0); }));
    WriteRaw(dir / "horizontal", Transformed(source, [](CXBitmap& b) { b.Invert(1, 0); }));
    WriteRaw(dir / "both", Transformed(source, [](CXBitmap& b) { b.Invert(0, 1); }));
    WriteRaw(dir / "both-horizontal", Transformed(source, [](CXBitmap& b) { b.Invert(1, 1); }));
    const Pixels turned = Transformed(source, [](CXBitmap& b) { b.Rotate(std::numbers::pi_v<float> / 2); });
    WriteRaw(dir / "turned", turned);
    ylvane_test::WritePpm(dir / "turned.ppm", turned);

    // The mirrors must match exactly. The turned picture may differ by a pixel in size, so only
    // the area common to both is compared, without its outermost rows and columns: at 6 x 9 that
    // is columns 1 to 4 and rows 1 to 7.
    std::ostringstream script;
    script << "import numpy as np\n"
           << "d = '" << dir.string() << "/'\n"
           << "load = lambda n, h, w: np.fromfile(d + n, dtype='<u4').reshape(h, w)\n"
           << "a = load('source', 6, 9)\n"
           << "print(np.array_equal(load('vertical', 6, 9), np.flipud(a)),"
           << " np.array_equal(load('horizontal', 6, 9), np.fliplr(a)),"
           << " np.array_equal(load('both', 6, 9), np.flip(a)),"
           << " np.array_equal(load('both-horizontal', 6, 9), np.flip(a)))\n"
           << "t = load('turned', " << turned.height << ", " << turned.width << ")\n"
           << "r = np.rot90(a)\n"
           << "h, w = min(t.shape[0], r.shape[0]), min(t.shape[1], r.shape[1])\n"
           << "print(np.array_equal(t[1:h-1, 1:w-1], r[1:h-1, 1:w-1]))\n";
    int status = 0;
    const std::string output = ylvane_test::RunPython("bitmap-flips", script.str(), &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output, "True True True True\nTrue\n");
    // A 9 x 6 bitmap turned by a quarter is about 6 x 9.
    EXPECT_NEAR(turned.width, 6, 1);
    EXPECT_NEAR(turned.height, 9, 1);
}

TEST(XBitmap, TurnedBitmapTakesTheBoundingBoxOfItsTurnedCorners)
{
    const float angles[] = {0.0f, std::numbers::pi_v<float> / 6, std::numbers::pi_v<float>,
                            -std::numbers::pi_v<float> / 4, 2.0f};
    std::ostringstream script;
    script << "import numpy as np\n";
    for (const float angle : angles) {
        // The angle goes over as a hexadecimal float, which loses no bits, and numpy computes in
        // 32-bit floats too, so that truncation by int() falls on the same side. For pi/6 the
        // corners' x values are 0, 12, 47 and 34, which gives a width of 47.
        script << "a = np.float32(float.fromhex('" << std::hexfloat << angle << std::defaultfloat << "'))\n"
               << "c, s, w, h = np.cos(a), np.sin(a), np.float32(40), np.float32(25)\n"
               << "xs = [0, int(h*s), int(w*c + h*s), int(w*c)]\n"
               << "ys = [0, int(h*c), int(h*c - w*s), int(-w*s)]\n"
               << "print(max(xs) - min(xs), max(ys) - min(ys))\n";
    }
    int status = 0;
    std::istringstream lines(ylvane_test::RunPython("bitmap-boxes", script.str(), &status));
    ASSERT_EQ(status, 0);
    // The script printed one line for each angle, so the same order is needed here to pair them.
    for (const float angle : angles) {
        int width = 0, height = 0;
        lines >> width >> height;
        CXBitmap bitmap;
        bitmap.Attach(ylvane_test::MakeBitmap(Distinct(40, 25)));
        EXPECT_EQ(bitmap.Rotate(angle), 1);
        BITMAP bm{};
        bitmap.GetBitmap(&bm);
        EXPECT_EQ(bm.bmWidth, width) << angle;
        EXPECT_EQ(bm.bmHeight, height) << angle;
    }
    // By 0 the pixels stay where they were.
    const Pixels source = Distinct(40, 25);
    const Pixels same = Transformed(source, [](CXBitmap& b) { b.Rotate(0.0f); });
    EXPECT_EQ(same.rgb, source.rgb);
}

TEST(XBitmap, RedTopRowAndLeftColumnMoveAsDocumented)
{
    Pixels source{4, 3, std::vector<std::uint32_t>(12, 0x0000FF)};
    for (int x = 0; x < 4; ++x)
        source.rgb[x] = 0xFF0000;
    const Pixels down = Transformed(source, [](CXBitmap& b) { b.Invert(0, 0); });
    // The red row was y = 0 of three rows, so it must now be y = 2, with blue in its old place.
    EXPECT_EQ(down.At(2, 2), 0xFF0000u);
    EXPECT_EQ(down.At(2, 0), 0x0000FFu);

    Pixels left{4, 3, std::vector<std::uint32_t>(12, 0x0000FF)};
    for (int y = 0; y < 3; ++y)
        left.rgb[static_cast<size_t>(y) * 4] = 0x00FF00;
    const Pixels right = Transformed(left, [](CXBitmap& b) { b.Invert(1, 0); });
    EXPECT_EQ(right.At(3, 1), 0x00FF00u);
    EXPECT_EQ(right.At(0, 1), 0x0000FFu);
}

TEST(XBitmap, JpegPictureResourceDecodesToDjpegsPixels)
{
    const std::filesystem::path dir = ylvane_test::ScratchDir("bitmap-jpeg");
    Pixels picture{37, 21, {}};
    // The factors keep the channels within a byte: at the last pixel (36, 20) they are 216, 220
    // and 108. The smooth ramps suit JPEG, which stores gradual changes with little loss.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.rgb.push_back(static_cast<std::uint32_t>((x * 6) << 16 | (y * 11) << 8 | (200 - x * 2 - y)));
    ylvane_test::WritePpm(dir / "picture.ppm", picture);
    const std::string colour = testkit::Quote(dir / "colour.jpg");
    const std::string grey = testkit::Quote(dir / "grey.jpg");
    ASSERT_EQ(testkit::RunTool("cjpeg -quality 90 -outfile " + colour + " " + testkit::Quote(dir / "picture.ppm")), 0);
    ASSERT_EQ(testkit::RunTool("cjpeg -grayscale -outfile " + grey + " " + testkit::Quote(dir / "picture.ppm")), 0);
    ASSERT_EQ(testkit::RunTool("djpeg -ppm -outfile " + testkit::Quote(dir / "colour.ppm") + " " + colour), 0);
    ASSERT_EQ(testkit::RunTool("djpeg -ppm -outfile " + testkit::Quote(dir / "grey.ppm") + " " + grey), 0);

    PictureModule module;
    module.Add(501, ylvane_test::ReadFileBytes(dir / "colour.jpg"));
    module.Add(502, ylvane_test::ReadFileBytes(dir / "grey.jpg"));
    // A third of a real file still begins like a JPEG but ends early, unlike resource 504, which
    // is no JPEG from its first byte.
    std::vector<unsigned char> broken = ylvane_test::ReadFileBytes(dir / "colour.jpg");
    broken.resize(broken.size() / 3);
    module.Add(503, broken);
    module.Add(504, {'n', 'o', 't', ' ', 'J', 'P', 'E', 'G'});

    for (const auto& [id, expected] : {std::pair{501u, "colour.ppm"}, std::pair{502u, "grey.ppm"}}) {
        CXBitmap bitmap;
        ASSERT_EQ(bitmap.LoadBitmapW(id, L"JPG"), 1) << id;
        const Pixels decoded = ylvane_test::ReadBitmap(bitmap);
        const Pixels reference = ReadPpm(dir / expected);
        // Stops at a size mismatch, since the pixel comparison below relies on equal counts.
        ASSERT_EQ(decoded.width, reference.width);
        ASSERT_EQ(decoded.height, reference.height);
        // One step of difference a channel is allowed for rounding between the two decoders.
        EXPECT_LE(MaxChannelDifference(decoded, reference), 1) << expected;
    }

    // A wrong type, a type in the wrong case, a missing, cut or foreign resource: no bitmap.
    const struct {
        UINT id;
        LPCWSTR type;
    } failures[] = {{501, L"jpg"}, {501, L"PNG"}, {501, MAKEINTRESOURCEW(10)}, {599, L"JPG"},
                    {503, L"JPG"}, {504, L"JPG"}, {599, RT_BITMAP}};
    for (const auto& f : failures) {
        CXBitmap bitmap;
        // The object starts with a bitmap, so the null handle below shows that a failed load also
        // drops what was held before.
        bitmap.Attach(ylvane_test::MakeBitmap(Distinct(2, 2)));
        EXPECT_EQ(bitmap.LoadBitmapW(f.id, f.type), 0) << f.id;
        EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    }
}

TEST(XBitmapTile, CopiesOneTileIntoTheTargetCorner)
{
    const Pixels strip = Distinct(12, 8);
    CXBitmapTile tiles(4, 4);
    tiles.Attach(ylvane_test::MakeBitmap(strip));
    CBitmap target;
    target.Attach(ylvane_test::MakeBitmap(Pixels{6, 6, std::vector<std::uint32_t>(36, 0x123456)}));
    // Column 2, row 1 of 4 x 4 tiles begins at (8, 4) in the strip, the last tile of its 12 x 8
    // pixels.
    EXPECT_EQ(tiles.GetBitmapTile(target, 2, 1), 1);
    const Pixels out = ylvane_test::ReadBitmap(target);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out.At(x, y), strip.At(8 + x, 4 + y));
    // Outside the 4 x 4 corner the target keeps its own colour.
    EXPECT_EQ(out.At(4, 4), 0x123456u);
    EXPECT_EQ(out.At(0, 5), 0x123456u);
}
