/*
 * Checks the bitmap CVDib holds: header, colour table and pixel rows in one object. A blank bitmap
 * gets its sizes from dimensions and bit depth, copies get pixels of their own, and an empty
 * bitmap must answer each call without pixels.
 */
#include "api/framework/VDib.h"
#include "ui/WinDef.h"

#include <gtest/gtest.h>

TEST(Dib, BlankBitmapsHaveTheirSizeStrideAndGreyRamp)
{
    const CVDib empty;
    EXPECT_EQ(empty.GetDimensions(), CSize(0, 0));
    EXPECT_EQ(empty.GetBitCount(), -1);
    EXPECT_EQ(empty.GetImageBitSize(), 0);

    const CVDib grey(CSize(5, 3), 8);
    EXPECT_EQ(grey.GetDimensions(), CSize(5, 3));
    // Rows are padded to a multiple of 4 bytes: 5 become 8, and 3 pixels of 3 bytes, 9, become 12.
    EXPECT_EQ(grey.Bpl(), 8);
    EXPECT_EQ(grey.GetImageBitSize(), 24);
    EXPECT_EQ(grey.GetHeaderBitSize(), 40 + 4 * 256);
    EXPECT_EQ(grey.GetBMPHeader()->biClrUsed, 256u);
    // The table follows the 40 header bytes with 4 bytes per entry.
    const unsigned char* table = reinterpret_cast<const unsigned char*>(grey.GetBMPHeader()) + 40;
    EXPECT_EQ(table[4 * 200], 200);
    EXPECT_EQ(table[4 * 200 + 3], 0);

    const CVDib rgb(CSize(3, 2), 24);
    EXPECT_EQ(rgb.Bpl(), 12);
    EXPECT_EQ(rgb.GetHeaderBitSize(), 40);
    EXPECT_EQ(CVDib(CSize(0, 4), 8).GetDimensions(), CSize(0, 0));
}

TEST(Dib, CopiesAreDeepAndFlipsMirrorEachRow)
{
    CVDib rgb(CSize(3, 2), 24);
    // Each byte holds its own index, so a moved row shows where it came from.
    unsigned char* pixels = rgb.GetBMPImage();
    for (int i = 0; i < rgb.GetImageBitSize(); ++i)
        pixels[i] = static_cast<unsigned char>(i);
    CVDib copy(rgb);
    EXPECT_NE(copy.GetBMPImage(), rgb.GetBMPImage());
    EXPECT_EQ(copy.GetBMPImage()[11], 11);

    EXPECT_EQ(rgb.HorizontalFlipImage(), 2);
    // The two rows of 12 bytes trade places.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(rgb.GetBMPImage()[i], 12 + i) << i;
        EXPECT_EQ(rgb.GetBMPImage()[12 + i], i) << i;
    }
    EXPECT_EQ(copy.GetBMPImage()[0], 0);

    CVDib assigned;
    assigned = rgb;
    EXPECT_EQ(assigned.GetBMPImage()[0], 12);
    assigned = CVDib();
    EXPECT_EQ(assigned.GetBMPImage(), nullptr);
    EXPECT_EQ(assigned.HorizontalFlipImage(), 0);
}
