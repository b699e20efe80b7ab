#include "imaging/Resize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(ResizeSuper, AveragesTheAreaEachOutputPixelCovers)
{
    // 4 x 2 to 2 x 1: each output pixel is the mean of a 2 x 2 block.
    const std::vector<std::uint8_t> src = {0, 10, 100, 200, 20, 30, 50, 50};
    std::vector<std::uint8_t> dst(2, 0);
    ASSERT_TRUE(imaging::ResizeSuper8u(src.data(), 4, 2, 4, dst.data(), 2, 1, 2, 1));
    EXPECT_EQ(dst, (std::vector<std::uint8_t>{15, 100}));

    // 3 to 2 columns: the middle source pixel is split between both outputs.
    const std::vector<std::uint8_t> row = {0, 90, 180};
    std::vector<std::uint8_t> two(2, 0);
    ASSERT_TRUE(imaging::ResizeSuper8u(row.data(), 3, 1, 3, two.data(), 2, 1, 2, 1));
    EXPECT_EQ(two[0], 30);   // (0 * 1 + 90 * 0.5) / 1.5
    EXPECT_EQ(two[1], 150);  // (90 * 0.5 + 180) / 1.5

    const std::vector<std::uint8_t> rgb(4 * 4 * 3, 77);
    std::vector<std::uint8_t> small(3, 0);
    ASSERT_TRUE(imaging::ResizeSuper8u(rgb.data(), 4, 4, 12, small.data(), 1, 1, 3, 3));
    EXPECT_EQ(small, (std::vector<std::uint8_t>{77, 77, 77}));
    EXPECT_FALSE(imaging::ResizeSuper8u(rgb.data(), 4, 4, 11, small.data(), 1, 1, 3, 3));
    EXPECT_FALSE(imaging::ResizeSuper8u(rgb.data(), 4, 4, 12, small.data(), 0, 1, 3, 3));
}
