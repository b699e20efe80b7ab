// The image creator: output sizes, grey mapping with padding and shutter, colour order,
// overlays, flips and right-angle rotations of a small image through an identity table.
#include "Ostrel/XImageCreator.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XWindowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

CSize OutputSize(int w, int h, double zoom, int rotation)
{
    // Only the right and bottom edges are set; left and top keep the defaults of the structure, so
    // w and h act as the size of the region.
    _OUTSIZE_INFO info;
    info.nRight = w;
    info.nBottom = h;
    info.dZoom = zoom;
    info.nRotation = rotation;
    CSize size;
    CXImageCreator::GetOutputSize(info, size);
    return size;
}

TEST(ImageCreator, OutputSizeLowersToMultiplesOfFour)
{
    // 510 is lowered to 508, the next multiple of four, while the height of 300 needs no change.
    EXPECT_EQ(CSize(508, 300), OutputSize(510, 300, 1.0, 0));
    EXPECT_EQ(CSize(508, 300), OutputSize(510, 300, 1.0, 90));
    // At a quarter turn the height becomes the row length of the turned image, so it is lowered as
    // well: 302 gives 300. The size is still reported as width by height before turning.
    EXPECT_EQ(CSize(508, 300), OutputSize(510, 302, 1.0, 270));
    // Without a turn the height is left alone, even when it is odd.
    EXPECT_EQ(CSize(508, 301), OutputSize(510, 301, 1.0, 0));
    // The zoom is applied to both sides: 512 * 2 = 1024, already a multiple of four.
    EXPECT_EQ(CSize(1024, 1024), OutputSize(512, 512, 2.0, 0));
}

// A width x height 8-bit image rendered at zoom 1 through an identity table.
struct Render8 {
    int width;
    int height;
    std::vector<BYTE> source;
    std::vector<BYTE> table = std::vector<BYTE>(256);
    CXWindowing windowing;

    Render8(int w, int h) : width(w), height(h), source(static_cast<size_t>(w * h))
    {
        // Entry i holds i, so a rendered pixel equals its source value and can be traced back to
        // where it came from.
        std::iota(table.begin(), table.end(), 0);
        for (size_t i = 0; i < source.size(); ++i) {
            // The value is the pixel's index. It is unique up to 256 pixels and would wrap beyond
            // that; the images used here have at most 32.
            source[i] = static_cast<BYTE>(i);
        }
        // Only the table length is read from the windowing when a table is handed in.
        CXGSPSInfo record;
        record.m_nBitDepth = 8;
        // The range 0 to 255 gives the windowing the same 256 entries as the table above.
        windowing.PrepareGSPSProcessing2(&record, 0, 255);
    }

    // Display rows top first of the result.
    std::vector<BYTE> Run(int rotation, int flip, int& outW, int& outH, int kind = 0, BYTE* overlay = nullptr,
                          BYTE* mask = nullptr)
    {
        _IMAGE_INFO info;
        info.nBytesPerPixel = 1;
        info.nWidth = width;
        info.nHeight = height;
        info.pSource = source.data();
        // Turning keeps the number of pixels, so one size serves all rotations. The 0xAA fill
        // makes a pixel that was never written stand out from the small source values.
        std::vector<BYTE> out(static_cast<size_t>(width * height), 0xAA);
        info.pOutput = out.data();
        const bool quarter = rotation == 90 || rotation == 270;
        // This is the size before turning. The creator replaces it for quarter turns: an 8 x 4
        // image turned by 90 comes back as 4 x 8.
        info.nOutWidth = width;
        info.nOutHeight = height;
        (void)quarter;
        info.nRight = width;
        info.nBottom = height;
        info.nRotation = rotation;
        info.nHFlip = flip;
        info.pTable = table.data();
        info.nTableMinimum = 0;
        info.pWindowing = &windowing;
        info.nImageKind = kind;
        info.pOverlay = overlay;
        info.pShutterMask = mask;
        // Wider than a byte on purpose; an 8-bit output can keep only the low byte, 0xFF.
        info.nShutterValue = 0x1FF;
        info.dAspect = 1.0;
        info.nBitsStored = 8;
        CXImageCreator creator;
        EXPECT_EQ(0, creator.GetImageWithInfo(info));
        // Read after the call, because the creator may have exchanged width and height.
        outW = info.nOutWidth;
        outH = info.nOutHeight;
        std::vector<BYTE> display(static_cast<size_t>(outW * outH));
        for (int r = 0; r < outH; ++r) {
            // The output is stored bottom row first, so display row r is output row outH - 1 - r:
            // with four rows, display row 0 is taken from row 3.
            std::copy_n(out.begin() + (outH - 1 - r) * outW, outW, display.begin() + r * outW);
        }
        return display;
    }
};

TEST(ImageCreator, RightAnglesAndFlip)
{
    // Values run from 0 at the top left to 31 at the bottom right, with 7 at the top right and 24
    // at the bottom left; the corners are enough to tell the orientations apart.
    Render8 r(8, 4);  // value = row * 8 + column
    int w = 0, h = 0;
    auto plain = r.Run(0, 0, w, h);
    ASSERT_EQ(8, w);
    EXPECT_EQ(r.source, plain);
    auto flipped = r.Run(0, 1, w, h);
    EXPECT_EQ(7, flipped[0]);
    EXPECT_EQ(0, flipped[7]);
    auto r90 = r.Run(90, 0, w, h);
    ASSERT_EQ(4, w);
    ASSERT_EQ(8, h);
    EXPECT_EQ(24, r90[0]);  // clockwise: the bottom-left corner comes to the top left
    EXPECT_EQ(0, r90[3]);
    // Row 7, column 0 of the turned image: the bottom-right corner has moved to the bottom left.
    EXPECT_EQ(31, r90[7 * 4]);
    auto r180 = r.Run(180, 0, w, h);
    EXPECT_EQ(31, r180[0]);
    EXPECT_EQ(0, r180[31]);
    auto r270 = r.Run(270, 0, w, h);
    ASSERT_EQ(4, w);
    // Counter-clockwise by a quarter, so the top-right corner comes to the top left and the
    // bottom-left one to the bottom right.
    EXPECT_EQ(7, r270[0]);
    EXPECT_EQ(24, r270[7 * 4 + 3]);
    // The order matters: turning first and mirroring afterwards would put 0 into this corner
    // instead of 31.
    auto flip90 = r.Run(90, 1, w, h);  // mirrored first, then turned
    EXPECT_EQ(31, flip90[0]);
}

TEST(ImageCreator, OverlayAndShutter)
{
    Render8 r(4, 4);
    std::vector<BYTE> overlay(16, 0);
    overlay[15] = 255;  // intermediate rows are bottom first: top-right display pixel
    std::vector<BYTE> mask(16, 0);
    // Unlike the overlay, the mask runs top row first like the source: 5 = 1 * 4 + 1.
    mask[5] = 1;  // source row 1, column 1
    int w = 0, h = 0;
    auto out = r.Run(0, 0, w, h, 3, overlay.data(), mask.data());
    EXPECT_EQ(255, out[3]);
    EXPECT_EQ(0xFF, out[5]);  // low byte of the shutter value
    // The right-hand neighbour of the masked pixel keeps its own value, so the shutter has not
    // spread.
    EXPECT_EQ(6, out[6]);
}

// A 16-bit grey image four columns wide, shown whole at zoom 1.
_IMAGE_INFO Grey16(std::vector<short>& values, std::vector<BYTE>& out, int rows, CXWindowing& windowing)
{
    // The result holds plain pointers into values, out and windowing. The caller has to keep all
    // three alive and must not resize the vectors before rendering. No table is set, so a test
    // either adds one or lets the creator fetch it.
    _IMAGE_INFO info;
    info.nBytesPerPixel = 2;
    info.nWidth = 4;
    info.nHeight = rows;
    info.pSource = reinterpret_cast<BYTE*>(values.data());
    info.pOutput = out.data();
    info.nOutWidth = 4;
    info.nOutHeight = rows;
    info.nRight = 4;
    info.nBottom = rows;
    info.pWindowing = &windowing;
    info.dAspect = 1.0;
    info.nBitsStored = 16;
    return info;
}

TEST(ImageCreator, SignedValuesPaddingAndTableEnds)
{
    // Table of 2048 entries from -1024: entry k = k / 8.
    CXWindowing windowing;
    // Padding limits are passed as raw 16-bit patterns: -2000 goes in as 63536 and is read as
    // signed because of the pixel representation set below.
    windowing.SetPixelPaddingInfo(1, static_cast<unsigned short>(-2000), static_cast<unsigned short>(-2000));
    CXGSPSInfo record;
    record.m_nBitDepth = 16;
    record.m_nPixelRepresentation = 1;
    windowing.PrepareGSPSProcessing2(&record, -1024, 1023);
    int length = 0, minimum = 0;
    windowing.GetValue(XWK_TABLE_LENGTH, &length, &minimum);
    std::vector<BYTE> table(static_cast<size_t>(length));
    for (size_t k = 0; k < table.size(); ++k) {
        // The + 1 keeps the first entry at 1, so that black (0) can only mean padding. The cap is
        // needed at the top, where 2047 / 8 + 1 = 256 no longer fits a byte.
        table[k] = static_cast<BYTE>(std::min<size_t>(k / 8 + 1, 255));
    }
    // The first four values cover the table's start, the padding value, a value below the table
    // and one above it; the rest just fill the second row.
    std::vector<short> values = {-1024, -2000, -3000, 5000, 0, 1, 2, 3};
    std::vector<BYTE> out(8, 0xAA);
    _IMAGE_INFO info = Grey16(values, out, 2, windowing);
    info.pTable = table.data();
    // With a table handed in, its first value has to be given too: the entry for v is v -
    // nTableMinimum, so -1024 reads entry 0.
    info.nTableMinimum = -1024;
    CXImageCreator creator;
    ASSERT_EQ(0, creator.GetImageWithInfo(info));
    // Row 0 of the source is the last output row.
    EXPECT_EQ(table[0], out[4]);  // -1024 -> entry 0
    // -2000 also lies below the table, where clamping would give table[0] = 1. The 0 shows that
    // padding is tested before clamping.
    EXPECT_EQ(0, out[5]);  // padding
    EXPECT_EQ(table[0], out[6]);  // below the table
    EXPECT_EQ(table.back(), out[7]);  // above the table
}

TEST(ImageCreator, ColourOrderAndFailures)
{
    std::vector<BYTE> table(256);
    std::iota(table.begin(), table.end(), 0);
    // One row of four pixels with three bytes each. The first has three clearly different
    // channels, so their order can be read from the output.
    std::vector<BYTE> rgb = {10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<BYTE> out(12, 0);
    _IMAGE_INFO info;
    info.nBytesPerPixel = 3;
    info.nWidth = 4;
    info.nHeight = 1;
    info.pSource = rgb.data();
    info.pOutput = out.data();
    info.nOutWidth = 4;
    info.nOutHeight = 1;
    info.nRight = 4;
    info.nBottom = 1;
    info.pTable = table.data();
    info.dAspect = 1.0;
    CXImageCreator creator;
    ASSERT_EQ(0, creator.GetImageWithInfo(info));
    // Red, green, blue 10, 20, 30 leaves as 30, 20, 10: the output is in blue, green, red order.
    EXPECT_EQ(30, out[0]);
    EXPECT_EQ(20, out[1]);
    EXPECT_EQ(10, out[2]);

    // The same structure is reused from here on, and each step changes just enough to reach
    // another error code.
    info.pTable = nullptr;
    EXPECT_EQ(CXImageCreator::XIC_NO_COLOUR_TABLE, creator.GetImageWithInfo(info));
    // 6 is not a multiple of four. The table is still missing, so getting the size error shows
    // that the size is checked first.
    info.nOutWidth = 6;
    EXPECT_EQ(CXImageCreator::XIC_BAD_SIZE, creator.GetImageWithInfo(info));
    info.nBytesPerPixel = 1;
    // Back to a valid width, so the call gets past the size check. A grey image with neither a
    // table nor a windowing to fetch one from then has its own error code.
    info.nOutWidth = 4;
    EXPECT_EQ(CXImageCreator::XIC_NO_TABLE, creator.GetImageWithInfo(info));
}

// Display rows top first of a bottom-up buffer of the given channels.
std::vector<BYTE> TopDown(const std::vector<BYTE>& buffer, int width, int height, int channels)
{
    std::vector<BYTE> display(buffer.size());
    // Rows are packed without gaps: four pixels with three channels take 12 bytes.
    const size_t row = static_cast<size_t>(width * channels);
    for (int r = 0; r < height; ++r) {
        std::copy_n(buffer.begin() + static_cast<long>((height - 1 - r) * row), row, display.begin() + static_cast<long>(r * row));
    }
    return display;
}

TEST(ImageCreator, SupplementalPaletteShowsTheColourComposite)
{
    Render8 r(4, 2);  // value = row * 4 + column
    // Three bytes per source pixel, all zero. A pixel whose palette colour stays black is shown in
    // its grey value instead.
    std::vector<BYTE> palette(4 * 2 * 3, 0);
    palette[(1 * 4 + 2) * 3 + 0] = 200;  // row 1, column 2: red 200, blue 9
    palette[(1 * 4 + 2) * 3 + 2] = 9;
    for (const bool withPalette : {true, false}) {
        for (const int rotation : {0, 90}) {
            SCOPED_TRACE(testing::Message() << "palette " << withPalette << " rotation " << rotation);
            _IMAGE_INFO info;
            info.nBytesPerPixel = 1;
            info.nWidth = 4;
            info.nHeight = 2;
            info.pSource = r.source.data();
            info.nOutWidth = 4;
            // The 4 x 2 image is stretched to four rows by the aspect of 2, so the turned output
            // is 4 x 4.
            info.nOutHeight = rotation == 0 ? 2 : 4;
            info.nRight = 4;
            info.nBottom = 2;
            info.nRotation = rotation;
            info.pTable = r.table.data();
            info.pWindowing = &r.windowing;
            info.nImageKind = 2;
            info.pSuppPalette = withPalette ? palette.data() : nullptr;
            info.dAspect = rotation == 0 ? 1.0 : 2.0;
            // Three channels are needed for this image kind even when no palette is given. The
            // count is asked for first because the output buffer is sized from it.
            ASSERT_EQ(3, CXImageCreator::GetOutputChannels(info));
            std::vector<BYTE> out(static_cast<size_t>(3 * info.nOutWidth * info.nOutHeight), 0xAA);
            info.pOutput = out.data();
            CXImageCreator creator;
            ASSERT_EQ(0, creator.GetImageWithInfo(info));
            const std::vector<BYTE> display = TopDown(out, info.nOutWidth, info.nOutHeight, 3);
            // Unrotated: the pixel at row 1, column 2; turned clockwise it lands at row 2,
            // column 0 of the 4 x 4 output (aspect 2 doubles the rows before turning).
            const size_t coloured = rotation == 0 ? (1 * 4 + 2) * 3 : (2 * 4 + 0) * 3;
            // The palette's red 200 and blue 9 come out in blue, green, red order. Without a
            // palette the grey value 6 of that pixel is repeated in the three channels.
            const std::vector<BYTE> expected = withPalette ? std::vector<BYTE>{9, 0, 200}
                                                           : std::vector<BYTE>(3, r.source[6]);
            EXPECT_EQ(expected, std::vector<BYTE>(display.begin() + static_cast<long>(coloured),
                                                  display.begin() + static_cast<long>(coloured) + 3));
            if (rotation == 0) {
                // Row 0, column 1 has a black palette entry, so its grey value 1 shows in all
                // channels with and without the palette.
                EXPECT_EQ(std::vector<BYTE>(3, 1), std::vector<BYTE>(display.begin() + 3, display.begin() + 6));
            }
        }
    }
    _IMAGE_INFO grey;
    grey.nBytesPerPixel = 2;
    EXPECT_EQ(1, CXImageCreator::GetOutputChannels(grey));
}

// Every value a 16-bit sample can hold through tables that start below, at and above zero,
// with padding at either end of the range: each pixel is its table entry, an end of the table
// for values outside it, or black when padded.
TEST(ImageCreator, EverySixteenBitValueThroughTheTable)
{
    struct Case {
        int low, high;        // the table's first and last value (signed when low < 0)
        int padLow, padHigh;  // the padding range
    };
    // The first three tables are signed, the last three unsigned. Padding lies below the table,
    // above it, at a single far value, and in the fourth case on the table's own last value 4095,
    // where it has to win over the entry.
    const Case cases[] = {{-1024, 1023, -2000, -1500}, {-30000, -29000, 32000, 32767}, {-5, 5, -32768, -32768},
                          {0, 4095, 4095, 4095},       {100, 149, 60000, 65535},      {40000, 65535, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
        CXWindowing windowing;
        windowing.SetPixelPaddingInfo(1, static_cast<unsigned short>(c.padLow), static_cast<unsigned short>(c.padHigh));
        CXGSPSInfo record;
        record.m_nBitDepth = 16;
        record.m_nPixelRepresentation = c.low < 0 ? 1 : 0;
        windowing.PrepareGSPSProcessing2(&record, c.low, c.high);
        int length = 0, minimum = 0;
        windowing.GetValue(XWK_TABLE_LENGTH, &length, &minimum);
        // Needed before the clamp further down, whose upper bound length - 1 must not fall below
        // 0.
        ASSERT_GT(length, 0);
        std::vector<BYTE> table(static_cast<size_t>(length));
        for (size_t k = 0; k < table.size(); ++k) {
            // 7 and 251 share no factor, so any 251 consecutive entries differ and an index that
            // is off by one shows up.
            table[k] = static_cast<BYTE>(k * 7 % 251 + 1);  // never 0, so that padding shows
        }
        std::vector<short> values(0x10000);
        for (size_t raw = 0; raw < values.size(); ++raw) {
            values[raw] = static_cast<short>(static_cast<WORD>(raw));
        }
        // Four pixels per row, the width Grey16 sets, give 16384 rows for the 65536 values.
        const int rows = 0x10000 / 4;
        std::vector<BYTE> out(values.size(), 0xAA);
        _IMAGE_INFO info = Grey16(values, out, rows, windowing);
        info.pTable = table.data();
        info.nTableMinimum = c.low;
        CXImageCreator creator;
        ASSERT_EQ(0, creator.GetImageWithInfo(info));
        size_t wrong = 0;
        for (size_t raw = 0; raw < values.size(); ++raw) {
            // The same bits are read by the sign of the case: raw 64512 is -1024 for a signed
            // table and 64512 for an unsigned one.
            const int v = c.low < 0 ? values[raw] : static_cast<int>(raw);
            // Padding comes first, then the clamp. For the table 0 to 4095 with padding 4095, the
            // value 4095 gives 0 while 5000 gives the last entry.
            const BYTE expected = v >= c.padLow && v <= c.padHigh ? 0 : table[static_cast<size_t>(std::clamp(v - c.low, 0, length - 1))];
            // Row 0 of the source is the last output row.
            const BYTE got = out[(static_cast<size_t>(rows) - 1 - raw / 4) * 4 + raw % 4];
            // Counts all mismatches but prints only the first, so one mistake does not flood the
            // log with thousands of lines.
            if (got != expected && wrong++ == 0) {
                ADD_FAILURE() << "raw " << raw << ": " << int(got) << " where " << int(expected);
            }
        }
        EXPECT_EQ(0u, wrong);
    }
}

TEST(ImageCreator, FetchedTableStartsAtTheWindowingMinimum)
{
    CXWindowing windowing;
    CXGSPSInfo record;
    record.m_nBitDepth = 16;
    record.m_nPixelRepresentation = 1;
    windowing.PrepareGSPSProcessing2(&record, -1024, 1023);
    int length = 0;
    windowing.GetValue(XWK_TABLE_LENGTH, &length, nullptr);
    // The length has to be asked for first, because the table is then copied into a buffer of that
    // size.
    std::vector<BYTE> table(static_cast<size_t>(length));
    windowing.GetValue(XWK_OUTPUT_TABLE, table.data(), nullptr);
    std::vector<short> values = {-1024, 1023, -5000, 0};
    std::vector<BYTE> out(4, 0xAA);
    _IMAGE_INFO info = Grey16(values, out, 1, windowing);
    // pTable was left unset, so the creator has to take the table from the windowing, which makes
    // this the counterpart of the XIC_NO_TABLE case.
    CXImageCreator creator;
    ASSERT_EQ(0, creator.GetImageWithInfo(info));
    // The creator writes the minimum of the fetched table back into the structure.
    EXPECT_EQ(-1024, info.nTableMinimum);
    // -1024 and 1023 hit the two ends, -5000 is clamped to the first entry, and 0 reads entry 0 -
    // (-1024) = 1024.
    EXPECT_EQ((std::vector<BYTE>{table.front(), table.back(), table.front(), table[1024]}), out);
}

TEST(ImageCreator, PanOffsets)
{
    // Unequal components, so an exchange of x and y can be told from a change of sign.
    const CPoint p(3, 5);
    // A quarter turn exchanges the components and negates the old x: (3, 5) becomes (5, -3).
    EXPECT_EQ(CPoint(5, -3), CXImageCreator::CalcImagePanOffset(90, 0, p));
    EXPECT_EQ(CPoint(-3, -5), CXImageCreator::CalcImagePanOffset(180, 0, p));
    // The flip alone changes the sign of the second component and leaves the first as it is.
    EXPECT_EQ(CPoint(3, -5), CXImageCreator::CalcImagePanOffset(0, 1, p));
    EXPECT_EQ(CPoint(-5, -3), CXImageCreator::CalcImagePanOffset(270, 1, p));
}

}  // namespace
