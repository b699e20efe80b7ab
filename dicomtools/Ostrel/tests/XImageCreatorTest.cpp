// The image creator: output sizes, grey mapping with padding and shutter, colour order,
// overlays, flips and right-angle rotations of a small image through an identity table.
#include "Ostrel/XImageCreator.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/XWindowing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

CSize OutputSize(int w, int h, double zoom, int rotation)
{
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
    EXPECT_EQ(CSize(508, 300), OutputSize(510, 300, 1.0, 0));
    EXPECT_EQ(CSize(508, 300), OutputSize(510, 300, 1.0, 90));
    EXPECT_EQ(CSize(508, 300), OutputSize(510, 302, 1.0, 270));
    EXPECT_EQ(CSize(508, 301), OutputSize(510, 301, 1.0, 0));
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
        std::iota(table.begin(), table.end(), 0);
        for (size_t i = 0; i < source.size(); ++i) {
            source[i] = static_cast<BYTE>(i);
        }
        // Only the table length is read from the windowing when a table is handed in.
        CXGSPSInfo record;
        record.m_nBitDepth = 8;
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
        std::vector<BYTE> out(static_cast<size_t>(width * height), 0xAA);
        info.pOutput = out.data();
        const bool quarter = rotation == 90 || rotation == 270;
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
        info.nShutterValue = 0x1FF;
        info.dAspect = 1.0;
        info.nBitsStored = 8;
        CXImageCreator creator;
        EXPECT_EQ(0, creator.GetImageWithInfo(info));
        outW = info.nOutWidth;
        outH = info.nOutHeight;
        std::vector<BYTE> display(static_cast<size_t>(outW * outH));
        for (int r = 0; r < outH; ++r) {
            std::copy_n(out.begin() + (outH - 1 - r) * outW, outW, display.begin() + r * outW);
        }
        return display;
    }
};

TEST(ImageCreator, RightAnglesAndFlip)
{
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
    EXPECT_EQ(31, r90[7 * 4]);
    auto r180 = r.Run(180, 0, w, h);
    EXPECT_EQ(31, r180[0]);
    EXPECT_EQ(0, r180[31]);
    auto r270 = r.Run(270, 0, w, h);
    ASSERT_EQ(4, w);
    EXPECT_EQ(7, r270[0]);
    EXPECT_EQ(24, r270[7 * 4 + 3]);
    auto flip90 = r.Run(90, 1, w, h);  // mirrored first, then turned
    EXPECT_EQ(31, flip90[0]);
}

TEST(ImageCreator, OverlayAndShutter)
{
    Render8 r(4, 4);
    std::vector<BYTE> overlay(16, 0);
    overlay[15] = 255;  // intermediate rows are bottom first: top-right display pixel
    std::vector<BYTE> mask(16, 0);
    mask[5] = 1;  // source row 1, column 1
    int w = 0, h = 0;
    auto out = r.Run(0, 0, w, h, 3, overlay.data(), mask.data());
    EXPECT_EQ(255, out[3]);
    EXPECT_EQ(0xFF, out[5]);  // low byte of the shutter value
    EXPECT_EQ(6, out[6]);
}

TEST(ImageCreator, SignedValuesPaddingAndTableEnds)
{
    // Table of 2048 entries from -1024: entry k = k / 8.
    CXWindowing windowing;
    windowing.SetPixelPaddingInfo(1, static_cast<unsigned short>(-2000), static_cast<unsigned short>(-2000));
    CXGSPSInfo record;
    record.m_nBitDepth = 16;
    record.m_nPixelRepresentation = 1;
    windowing.PrepareGSPSProcessing2(&record, -1024, 1023);
    int length = 0, minimum = 0;
    windowing.GetValue(XWK_TABLE_LENGTH, &length, &minimum);
    std::vector<BYTE> table(static_cast<size_t>(length));
    for (size_t k = 0; k < table.size(); ++k) {
        table[k] = static_cast<BYTE>(std::min<size_t>(k / 8 + 1, 255));
    }
    std::vector<short> values = {-1024, -2000, -3000, 5000, 0, 1, 2, 3};
    std::vector<BYTE> out(8, 0xAA);
    _IMAGE_INFO info;
    info.nBytesPerPixel = 2;
    info.nWidth = 4;
    info.nHeight = 2;
    info.pSource = reinterpret_cast<BYTE*>(values.data());
    info.pOutput = out.data();
    info.nOutWidth = 4;
    info.nOutHeight = 2;
    info.nRight = 4;
    info.nBottom = 2;
    info.pTable = table.data();
    info.nTableMinimum = -1024;
    info.pWindowing = &windowing;
    info.dAspect = 1.0;
    info.nBitsStored = 16;
    CXImageCreator creator;
    ASSERT_EQ(0, creator.GetImageWithInfo(info));
    // Row 0 of the source is the last output row.
    EXPECT_EQ(table[0], out[4]);  // -1024 -> entry 0
    EXPECT_EQ(0, out[5]);  // padding
    EXPECT_EQ(table[0], out[6]);  // below the table
    EXPECT_EQ(table.back(), out[7]);  // above the table
}

TEST(ImageCreator, ColourOrderAndFailures)
{
    std::vector<BYTE> table(256);
    std::iota(table.begin(), table.end(), 0);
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
    EXPECT_EQ(30, out[0]);
    EXPECT_EQ(20, out[1]);
    EXPECT_EQ(10, out[2]);

    info.pTable = nullptr;
    EXPECT_EQ(CXImageCreator::XIC_NO_COLOUR_TABLE, creator.GetImageWithInfo(info));
    info.nOutWidth = 6;
    EXPECT_EQ(CXImageCreator::XIC_BAD_SIZE, creator.GetImageWithInfo(info));
    info.nBytesPerPixel = 1;
    info.nOutWidth = 4;
    EXPECT_EQ(CXImageCreator::XIC_NO_TABLE, creator.GetImageWithInfo(info));
}

TEST(ImageCreator, PanOffsets)
{
    const CPoint p(3, 5);
    EXPECT_EQ(CPoint(5, -3), CXImageCreator::CalcImagePanOffset(90, 0, p));
    EXPECT_EQ(CPoint(-3, -5), CXImageCreator::CalcImagePanOffset(180, 0, p));
    EXPECT_EQ(CPoint(3, -5), CXImageCreator::CalcImagePanOffset(0, 1, p));
    EXPECT_EQ(CPoint(-5, -3), CXImageCreator::CalcImagePanOffset(270, 1, p));
}

}  // namespace
