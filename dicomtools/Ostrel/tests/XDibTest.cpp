/*
 * Builds CXDib bitmaps at 1, 4, 8 and 24 bits per pixel and checks header, palette, padded image
 * size and the state after Reset.
 */
#include "Ostrel/XDib.h"

#include <gtest/gtest.h>

TEST(XDib, HeaderPaletteAndSize)
{
    CXDib grey(10, 10, 8);
    EXPECT_EQ(grey.m_nColors, 256);
    EXPECT_EQ(grey.m_dwImageSize, 120u);  // rows of 10 bytes padded to 12
    ASSERT_NE(grey.m_pBitmapInfo, nullptr);
    const BITMAPINFOHEADER& h = grey.m_pBitmapInfo->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 10);
    EXPECT_EQ(h.biHeight, 10);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biClrUsed, 256u);
    EXPECT_EQ(h.biClrImportant, 256u);
    EXPECT_EQ(h.biSizeImage, 0u);
    // The palette starts right after the 40-byte header in the same block.
    ASSERT_EQ(reinterpret_cast<BYTE*>(grey.m_pPalette), reinterpret_cast<BYTE*>(grey.m_pBitmapInfo) + 40);
    EXPECT_EQ(grey.m_pPalette[200].rgbRed, 200);
    EXPECT_EQ(grey.m_pPalette[200].rgbGreen, 200);
    EXPECT_EQ(grey.m_pPalette[200].rgbBlue, 200);
    EXPECT_EQ(grey.m_pPalette[200].rgbReserved, 0);
    ASSERT_NE(grey.m_pBits, nullptr);
    // Touches the last of the 120 bytes, so a shorter buffer shows up under a memory checker.
    grey.m_pBits[119] = 1;

    CXDib colour(10, 10, 24);
    EXPECT_EQ(colour.m_nColors, 0);
    // A row takes 30 bytes, padded to 32; ten rows give 320.
    EXPECT_EQ(colour.m_dwImageSize, 320u);
    EXPECT_EQ(CXDib(3, 2, 1).m_nColors, 2);
    EXPECT_EQ(CXDib(3, 2, 4).m_nColors, 16);
    EXPECT_EQ(CXDib(3, 2, 1).m_dwImageSize, 8u);

    int w = -1, h2 = -1;
    colour.GetSize(w, h2);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h2, 10);
    colour.Reset();
    colour.GetSize(w, h2);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h2, 0);
    EXPECT_EQ(colour.m_pBits, nullptr);
    EXPECT_EQ(colour.m_dwImageSize, 0u);
}
