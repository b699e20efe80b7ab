/*
 * Checks linear resizing, mirroring, the red/blue swap and 4:2:2 colour conversion on small
 * pictures whose results can be worked out by hand.
 */
#include "imaging/ColorConvert.h"
#include "imaging/Mirror.h"
#include "imaging/Resize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace imaging;

TEST(Resize, IdentityKeepsEveryPixel)
{
    std::vector<std::uint8_t> src(7 * 5 * 3);
    // 37 is odd and there are 105 bytes, so no two bytes are equal and a shifted pixel or swapped
    // channel shows.
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint8_t>(i * 37);
    std::vector<std::uint8_t> dst(src.size());
    ASSERT_TRUE(ResizeLinear8u(src.data(), 7, 5, 21, dst.data(), 7, 5, 21, 3));
    EXPECT_EQ(src, dst);
}

TEST(Resize, UpscaleInterpolatesBetweenNeighbours)
{
    const std::uint16_t src[2] = {1000, 3000};
    std::uint16_t dst[4] = {};
    // Steps are bytes, not samples: 2 samples take 4 bytes and 4 samples take 8.
    ASSERT_TRUE(ResizeLinear16u(src, 2, 1, 4, dst, 4, 1, 8, 1));
    // Centres of the output pixels fall at -0.25, 0.25, 0.75, 1.25 source pixels.
    EXPECT_EQ(dst[0], 1000);
    // 1000 + 0.25 x 2000; the outer two pixels fall beyond the source centres and clamp to the end
    // values.
    EXPECT_EQ(dst[1], 1500);
    EXPECT_EQ(dst[2], 2500);
    EXPECT_EQ(dst[3], 3000);
}

TEST(Resize, DownscaleAveragesAndKeepsConstants)
{
    // On a constant picture any weights that sum to 1 must give 77 again, so this catches lost
    // weight or rounding drift.
    std::vector<std::uint8_t> src(64 * 32, 77);
    std::vector<std::uint8_t> dst(16 * 8 * 1, 0);
    ASSERT_TRUE(ResizeLinear8u(src.data(), 64, 32, 64, dst.data(), 16, 8, 16, 1));
    for (auto v : dst)
        EXPECT_EQ(v, 77);
}

TEST(Resize, RejectsBadArguments)
{
    std::uint8_t buf[16] = {};
    EXPECT_FALSE(ResizeLinear8u(buf, 0, 1, 4, buf, 1, 1, 4, 1));
    EXPECT_FALSE(ResizeLinear8u(buf, 2, 2, 1, buf, 1, 1, 4, 1));  // step shorter than a row
    EXPECT_FALSE(ResizeLinear8u(buf, 2, 2, 4, buf, 1, 1, 4, 2));  // two channels
}

TEST(Mirror, RowsAndColumns)
{
    std::uint8_t rows[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(MirrorRows(rows, 3, 2, 2));
    EXPECT_EQ(std::vector<std::uint8_t>(rows, rows + 6), (std::vector<std::uint8_t>{5, 6, 3, 4, 1, 2}));

    std::uint8_t rgb[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Pixels swap places while the three bytes within each keep their order.
    ASSERT_TRUE(MirrorColumns8u(rgb, 3, 1, 9, 3));
    EXPECT_EQ(std::vector<std::uint8_t>(rgb, rgb + 9),
              (std::vector<std::uint8_t>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
    // The first pixel is 7, 8, 9 after the mirroring, so the swap makes it 9, 8, 7.
    SwapRedBlue8u(rgb, 3);
    EXPECT_EQ(rgb[0], 9);
    EXPECT_EQ(rgb[2], 7);
}

TEST(ColorConvert, PartialRange422)
{
    // Black, white and a saturated red in BT.601 studio range.
    const std::uint8_t src[8] = {16, 235, 128, 128, 81, 81, 90, 240};
    std::uint8_t dst[12] = {};
    // Each four source bytes hold two luma values, then the chroma pair both pixels share.
    ASSERT_TRUE(YCbCr422ToRGB8u(src, 8, dst, 12, 4, 1));
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[3], 255);
    EXPECT_EQ(dst[4], 255);
    // Red comes from rounded studio-range values, hence the tolerance of one.
    EXPECT_NEAR(dst[6], 255, 1);
    EXPECT_NEAR(dst[7], 0, 1);
    EXPECT_NEAR(dst[8], 0, 1);
}
