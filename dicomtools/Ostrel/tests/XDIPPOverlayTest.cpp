// Overlay planes burnt into display buffers and palette-colour conversion, on files made by
// dump2dcm: clipping by origin, embedded planes, plane colours, short overlay data and
// palettes of the wrong length.
#include "Ostrel/XDIPP.h"

#include "DcmFileObject.h"
#include "PixelToolsTestUtil.h"

#include "Ostrel/LData.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <cstring>
#include <cstdio>

namespace {

using namespace ostrel_test;

// One overlay group to be written into a test file. Tests fill it by position in braces, so the
// order of the fields matters. One bit allocated at bit position 0 gives a separate plane with its
// own data; other values make the plane embedded.
struct OverlaySpec {
    int rows;
    int columns;
    std::string origin;  // "row\\column"
    int bitsAllocated = 1;
    int bitPosition = 0;
    std::vector<std::uint8_t> data;
    // Goes in right before the data line of the group, so it must be empty or end in a newline.
    std::string colourLines;
};

class OverlayPalette : public ::testing::Test {
protected:
    // The scratch directory takes the running test's name, which keeps one test's raw and DICOM
    // files apart from another's.
    void SetUp() override
    {
        ASSERT_TRUE(m_toolkit.Started());
        m_dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // An image of rows x columns (samples 1 or 3, bits 8 or 16) with the given extra lines.
    bool Load(int rows, int columns, int samples, int bits, const std::string& photometric, const std::string& lines,
              int pixelRepresentation = 0)
    {
        // The pixels are all zero, as these tests look at overlays and hand over pixel values
        // themselves where they need some. DICOM values have an even length, hence the spare byte:
        // a 3 x 3 image of 8 bits would give 9 + 1 = 10 bytes.
        size_t bytes = static_cast<size_t>(rows) * static_cast<size_t>(columns) * static_cast<size_t>(samples) * static_cast<size_t>(bits / 8);
        WriteBytes(m_dir + "/pixels.raw", std::vector<std::uint8_t>(bytes + (bytes & 1), 0));
        const std::string file = MakeDicom(
            m_dir, "overlay.dump",
            {{"@SAMPLES@", std::to_string(samples)}, {"@PHOTOMETRIC@", photometric}, {"@ROWS@", std::to_string(rows)},
             {"@COLUMNS@", std::to_string(columns)}, {"@BITS@", std::to_string(bits)},
             {"@HIGH@", std::to_string(bits - 1)}, {"@PIXREP@", std::to_string(pixelRepresentation)},
             {"@EXTRALINES@", lines}},
            "image.dcm");
        return m_object.Load(file);
    }

    // Besides returning the dump lines, this writes the plane's bits to the raw file that the last
    // line refers to, so it has to run before MakeDicom reads the dump. The group is part of the
    // file name (ov6000.raw, ov6002.raw), so two planes of one image do not overwrite each other.
    std::string OverlayLines(const OverlaySpec& sample, int group = 0x6000)
    {
        char g[8];
        std::snprintf(g, sizeof g, "%04x", group);
        const std::string name = "ov" + std::string(g) + ".raw";
        std::vector<std::uint8_t> data = sample.data;
        if (data.size() & 1) {
            data.push_back(0);
        }
        // The elements go in ascending tag order; the 12xx colour elements fit between 0102 and
        // 3000. The first g is wrapped in a std::string because two character pointers cannot be
        // added; from there on each + yields a string.
        std::string lines = "(" + std::string(g) + ",0010) US " + std::to_string(sample.rows) + "\n(" + g + ",0011) US "
                            + std::to_string(sample.columns) + "\n(" + g + ",0050) SS " + sample.origin + "\n(" + g
                            + ",0100) US " + std::to_string(sample.bitsAllocated) + "\n(" + g + ",0102) US "
                            + std::to_string(sample.bitPosition) + "\n" + sample.colourLines;
        if (!data.empty()) {
            WriteBytes(m_dir + "/" + name, data);
            lines += "(" + std::string(g) + ",3000) OW =" + name + "\n";
        }
        return lines;
    }

    // Pixels (row, column) set to non-zero in a one-byte image.
    static std::set<std::pair<int, int>> Painted(const std::vector<std::uint8_t>& image, int columns)
    {
        // Pairs sort by row, then by column, so begin() is the first painted pixel in reading
        // order and rbegin() the last. For an RGB buffer the entries are bytes rather than pixels,
        // and just their number is of use.
        std::set<std::pair<int, int>> set;
        for (size_t i = 0; i < image.size(); ++i) {
            if (image[i] != 0) {
                set.insert({static_cast<int>(i) / columns, static_cast<int>(i) % columns});
            }
        }
        return set;
    }

    std::vector<std::uint8_t> Burn(int rows, int columns, int bytesPerPixel, CLData* frame = nullptr)
    {
        // A grey display buffer has one byte per pixel even for a 16-bit source, so 2 bytes per
        // pixel still gives rows x columns bytes. The buffer starts black on each call: what is
        // non-zero afterwards was painted by the overlay code.
        std::vector<std::uint8_t> image(static_cast<size_t>(rows * columns * (bytesPerPixel > 2 ? bytesPerPixel : 1)), 0);
        unsigned long length = 0;
        unsigned short unused = 0;
        EXPECT_EQ(DTM_SUCCESS, CXDIPP::MakeOverlayImage2(&m_object, frame, image.data(), length, unused, 0, 0, 0, 0, 0, 0));
        // The length counts pixels, not bytes: an RGB buffer of 8 x 8 x 3 = 192 bytes reports 64.
        EXPECT_EQ(static_cast<unsigned long>(rows * columns), length);
        return image;
    }

    // Declared before m_object, so the toolkit session starts before the object is built and ends
    // after it is destroyed.
    ToolkitSession m_toolkit;
    DcmFileObject m_object;
    std::string m_dir;
};

// Bits 0, 9 and 63 of an 8 x 8 plane: pixels (0,0), (1,1) and (7,7).
std::vector<std::uint8_t> DiagonalBits()
{
    std::vector<std::uint8_t> bits(8, 0);
    bits[0] = 0x01;
    // Within a byte the lowest bit comes first: bit 9 is byte 9 / 8 = 1, bit 9 % 8 = 1, hence
    // 0x02.
    bits[1] = 0x02;
    bits[7] = 0x80;
    return bits;
}

TEST_F(OverlayPalette, OriginPlacesAndClipsThePlane)
{
    // Origins count from 1, so a plane pixel (r, c) lands at (r + row - 1, c + column - 1). With
    // 3\2, (1,1) goes to (3,2) and (7,7) to (9,8), outside the image. With 0\0, (0,0) goes to
    // (-1,-1) and is dropped.
    struct Case {
        std::string origin;
        std::set<std::pair<int, int>> expected;
    } cases[] = {
        {"1\\1", {{0, 0}, {1, 1}, {7, 7}}},
        {"0\\0", {{0, 0}, {6, 6}}},    // shifted up-left, first row and column dropped
        {"3\\2", {{2, 1}, {3, 2}}},    // (7,7) falls outside the 8 x 8 image
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(8, 8, 1, 8, "MONOCHROME2", OverlayLines({8, 8, c.origin, 1, 0, DiagonalBits(), ""})));
        EXPECT_EQ(c.expected, Painted(Burn(8, 8, 1), 8)) << c.origin;
    }
}

TEST_F(OverlayPalette, SmallPlaneFarInsideTheImage)
{
    // 10 rows x 20 columns, every bit set, at row 5, column 100.
    ASSERT_TRUE(Load(512, 512, 1, 8, "MONOCHROME2",
                     OverlayLines({10, 20, "5\\100", 1, 0, std::vector<std::uint8_t>(26, 0xFF), ""})));
    // 200 bits need 25 bytes; the 26th keeps the length even, and its set bits must not be
    // painted.
    const auto painted = Painted(Burn(512, 512, 1), 512);
    ASSERT_EQ(200U, painted.size());
    // The first pixel is (5 - 1, 100 - 1); the last lies 9 rows and 19 columns further.
    EXPECT_EQ(std::make_pair(4, 99), *painted.begin());
    EXPECT_EQ(std::make_pair(13, 118), *painted.rbegin());
}

TEST_F(OverlayPalette, PlaneAtTheCornerPaintsOnlyWhatFits)
{
    // 100 x 100 bits are 1250 bytes. From origin 500 the plane starts at index 499, which leaves
    // rows and columns 499 to 511, 13 of each.
    ASSERT_TRUE(Load(512, 512, 1, 8, "MONOCHROME2",
                     OverlayLines({100, 100, "500\\500", 1, 0, std::vector<std::uint8_t>(1250, 0xFF), ""})));
    EXPECT_EQ(13U * 13U, Painted(Burn(512, 512, 1), 512).size());
}

TEST_F(OverlayPalette, ShortOverlayDataPaintsOnlyItsOwnBits)
{
    // 16 x 16 plane declared, 4 bytes of data: 32 bits, two rows.
    ASSERT_TRUE(Load(16, 16, 1, 8, "MONOCHROME2",
                     OverlayLines({16, 16, "1\\1", 1, 0, std::vector<std::uint8_t>(4, 0xFF), ""})));
    EXPECT_EQ(32U, Painted(Burn(16, 16, 1), 16).size());
    ASSERT_TRUE(Load(8, 8, 3, 8, "RGB", OverlayLines({64, 64, "1\\1", 1, 0, std::vector<std::uint8_t>(2, 0xFF), ""})));
    const auto rgb = Burn(8, 8, 3);
    EXPECT_EQ(8U * 3U, Painted(rgb, 8).size());  // the first 16 bits hold 8 visible columns
}

TEST_F(OverlayPalette, PlaneColourInRgbWhiteInGrey)
{
    // Pure red, so each channel can be told apart. Pixel (1,1) is pixel 9 of the image and starts
    // at byte 27. In a grey image the same plane is painted 255, whatever its colour.
    const std::string colour = "(6000,1201) US 255\n(6000,1202) US 0\n(6000,1203) US 0\n";
    ASSERT_TRUE(Load(8, 8, 3, 8, "RGB", OverlayLines({8, 8, "1\\1", 1, 0, DiagonalBits(), colour})));
    const auto rgb = Burn(8, 8, 3);
    EXPECT_EQ(255, rgb[0]);
    EXPECT_EQ(0, rgb[1]);
    EXPECT_EQ(0, rgb[2]);
    EXPECT_EQ(255, rgb[(9 * 3)]);
    EXPECT_EQ(0, rgb[3]);
    ASSERT_TRUE(Load(8, 8, 1, 8, "MONOCHROME2", OverlayLines({8, 8, "1\\1", 1, 0, DiagonalBits(), colour})));
    EXPECT_EQ(255, Burn(8, 8, 1)[0]);
}

TEST_F(OverlayPalette, EmbeddedPlaneTakesTheFrameBitmap)
{
    // Bit position 3 makes the plane embedded even with one bit allocated.
    ASSERT_TRUE(Load(8, 8, 1, 16, "MONOCHROME2", OverlayLines({8, 8, "1\\1", 1, 3, {}, ""})));
    // The frame holds a bare pointer to these bytes, so the vector must live, and keep its size,
    // until the last Burn with that frame.
    std::vector<std::uint8_t> bits = DiagonalBits();
    CLData frame;
    frame.m_pOverlayBits = bits.data();
    frame.m_nOverlayBitsLength = static_cast<DWORD>(bits.size());
    EXPECT_EQ((std::set<std::pair<int, int>>{{0, 0}, {1, 1}, {7, 7}}), Painted(Burn(8, 8, 2, &frame), 8));
    // A bitmap shorter than the plane: only its own bits count.
    frame.m_nOverlayBitsLength = 2;
    // Two bytes hold bits 0 to 15: bits 0 and 9 stay, bit 63 is gone.
    EXPECT_EQ((std::set<std::pair<int, int>>{{0, 0}, {1, 1}}), Painted(Burn(8, 8, 2, &frame), 8));
    // No frame: nothing painted, no failure.
    EXPECT_TRUE(Painted(Burn(8, 8, 2), 8).empty());
}

TEST_F(OverlayPalette, OlderFormTakesTheFirstSeparatePlane)
{
    // Group 6000 has 16 bits allocated and so counts as embedded; the search has to pass over it
    // and take the three pixels of group 6002.
    const std::string lines = OverlayLines({8, 8, "1\\1", 16, 0, {}, ""}, 0x6000)
                              + OverlayLines({8, 8, "1\\1", 1, 0, DiagonalBits(), ""}, 0x6002);
    ASSERT_TRUE(Load(8, 8, 1, 8, "MONOCHROME2", lines));
    std::vector<std::uint8_t> image(64, 0);
    unsigned long length = 0;
    unsigned short unused = 0;
    EXPECT_EQ(DTM_SUCCESS, CXDIPP::MakeOverlayImage(&m_object, nullptr, image.data(), length, unused, 0));
    EXPECT_EQ(64UL, length);
    EXPECT_EQ(3U, Painted(image, 8).size());
}

TEST_F(OverlayPalette, MissingAttributesSkipTheGroup)
{
    // All bits are set, so a group painted despite its missing columns, origin and bit attributes
    // would show at once.
    WriteBytes(m_dir + "/ov.raw", std::vector<std::uint8_t>(8, 0xFF));
    ASSERT_TRUE(Load(8, 8, 1, 8, "MONOCHROME2", "(6000,0010) US 8\n(6000,3000) OW =ov.raw"));
    EXPECT_TRUE(Painted(Burn(8, 8, 1), 8).empty());
}

TEST(OverlayBits, MaskHelpersAndMerge)
{
    // The mask helpers count from the highest bit of a byte, unlike overlay planes: index 0 is
    // 0x80 of byte 0, index 9 is 0x40 of byte 1.
    std::uint8_t bits[2] = {0, 0};
    CXDIPP::SetMask(bits, 0);
    CXDIPP::SetMask(bits, 9);
    EXPECT_EQ(0x80, bits[0]);
    EXPECT_EQ(0x40, bits[1]);
    EXPECT_EQ(1, CXDIPP::GetMask(bits, 9));
    CXDIPP::ClearMask(bits, 9);
    EXPECT_EQ(0, CXDIPP::GetMask(bits, 9));

    std::uint8_t accumulated[8] = {};
    // The 0x01 in the second byte is there to be left out: with a byte count of 1 it must not
    // reach the accumulated plane.
    std::uint8_t plane[8] = {0xFF, 0x01};
    CXDIPP::MergeOverlay(accumulated, plane, 8, 8, 8, 8, 1, 0);  // byte count bounds the copy
    EXPECT_EQ(0xFF, accumulated[0]);
    EXPECT_EQ(0, accumulated[1]);
    std::uint8_t small[2] = {0x03, 0x00};
    std::uint8_t acc2[8] = {};
    CXDIPP::MergeOverlay(acc2, small, 8, 8, 4, 4, 2, 0);
    EXPECT_EQ(0x03, acc2[0]);
    CXDIPP::MergeOverlay(acc2, plane, 2, 2, 8, 8, 8, 0);  // plane larger than the image: nothing
    EXPECT_EQ(0x03, acc2[0]);
}

// The same entry count goes into all three descriptors, whatever the real length of the vectors,
// which lets a test declare a table longer than its data. The raw files must exist before Load
// runs.
std::string PaletteLines(const std::string& dir, int entries, int bits, const std::vector<std::uint16_t>& red,
                         const std::vector<std::uint16_t>& green, const std::vector<std::uint16_t>& blue)
{
    WriteBytes(dir + "/r.raw", Words(red));
    WriteBytes(dir + "/g.raw", Words(green));
    WriteBytes(dir + "/b.raw", Words(blue));
    std::string d = std::to_string(entries) + "\\0\\" + std::to_string(bits);
    return "(0028,1101) US " + d + "\n(0028,1102) US " + d + "\n(0028,1103) US " + d
           + "\n(0028,1201) OW =r.raw\n(0028,1202) OW =g.raw\n(0028,1203) OW =b.raw\n";
}

TEST_F(OverlayPalette, PaletteColourImage)
{
    // i * 257 is i * 256 + i, so its high byte is i again and red comes out equal to the pixel
    // value. It spans the full range, as 255 * 257 = 65535.
    std::vector<std::uint16_t> ramp(256), zero(256, 0), full(256, 65535);
    for (int i = 0; i < 256; ++i) {
        ramp[static_cast<size_t>(i)] = static_cast<std::uint16_t>(i * 257);
    }
    ASSERT_TRUE(Load(2, 10, 1, 8, "PALETTE COLOR", PaletteLines(m_dir, 256, 16, ramp, zero, full)));
    std::vector<std::uint8_t> pixels(20);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint8_t>(i * 13);
    }
    unsigned char* rgb = nullptr;
    unsigned long length = 0;
    unsigned short padded = 0;
    ASSERT_EQ(DTM_SUCCESS, CXDIPP::MakePaletteColorImage(&m_object, pixels.data(), rgb, length, padded));
    // The conversion allocates the buffer and the caller frees it with delete[]. Ownership is
    // taken after the ASSERT, when there is a buffer to own.
    std::unique_ptr<unsigned char[]> owned(rgb);
    // The reported width is the 10 columns rounded up to a multiple of 4, yet the data is not
    // padded: 20 pixels x 3 = 60 bytes.
    EXPECT_EQ(12, padded);
    EXPECT_EQ(60UL, length);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(pixels[i], rgb[i * 3]) << i;  // the high byte of i * 257
        EXPECT_EQ(0, rgb[i * 3 + 1]);
        EXPECT_EQ(255, rgb[i * 3 + 2]);
    }
}

TEST_F(OverlayPalette, PaletteOfWrongLengthFails)
{
    // Green gets 17 entries where its descriptor says 256. One bad table fails the whole
    // conversion, and rgb stays null, so there is nothing to free.
    std::vector<std::uint16_t> table(256, 100), shortTable(17, 100);
    ASSERT_TRUE(Load(2, 2, 1, 8, "PALETTE COLOR", PaletteLines(m_dir, 256, 16, table, shortTable, table)));
    std::vector<std::uint8_t> pixels(4, 1);
    unsigned char* rgb = nullptr;
    unsigned long length = 0;
    unsigned short padded = 0;
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, CXDIPP::MakePaletteColorImage(&m_object, pixels.data(), rgb, length, padded));
    EXPECT_EQ(nullptr, rgb);
    ASSERT_TRUE(Load(2, 2, 1, 8, "MONOCHROME2", ""));
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, CXDIPP::MakePaletteColorImage(&m_object, pixels.data(), rgb, length, padded));
    EXPECT_EQ(DTM_ERROR_NO_IMAGE_MEMORY, CXDIPP::MakeSPCOverlay(&m_object, pixels.data(), rgb, length));
}

TEST_F(OverlayPalette, SupplementalPaletteLeavesUnmappedValuesBlack)
{
    // Tables of 16 entries from first mapped 100: values 100..115 are coloured.
    std::vector<std::uint16_t> table(16, 65535);
    WriteBytes(m_dir + "/t.raw", Words(table));
    const std::string lines =
        "(0028,1101) US 16\\100\\16\n(0028,1102) US 16\\100\\16\n(0028,1103) US 16\\100\\16\n"
        "(0028,1201) OW =t.raw\n(0028,1202) OW =t.raw\n(0028,1203) OW =t.raw\n";
    ASSERT_TRUE(Load(1, 4, 1, 16, "MONOCHROME2", lines));
    // Values on both sides of each end of the mapped range: 99 and 116 stay black, 100 and 115
    // turn white.
    std::vector<std::uint8_t> pixels = Words({99, 100, 115, 116});
    unsigned char* rgb = nullptr;
    unsigned long length = 0;
    ASSERT_EQ(DTM_SUCCESS, CXDIPP::MakeSPCOverlay(&m_object, pixels.data(), rgb, length));
    std::unique_ptr<unsigned char[]> owned(rgb);
    EXPECT_EQ(12UL, length);
    const std::uint8_t expected[12] = {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, rgb, 12));
    unsigned char* mpr = nullptr;
    // This form takes the size from its arguments, here 2 x 2, not from the 1 x 4 image; the same
    // four values must give the same 12 bytes.
    ASSERT_EQ(DTM_SUCCESS, CXDIPP::MakeSPCOverlayForMPR(&m_object, pixels.data(), 2, 2, mpr, length));
    std::unique_ptr<unsigned char[]> ownedMpr(mpr);
    EXPECT_EQ(0, std::memcmp(expected, mpr, 12));
}

}  // namespace
