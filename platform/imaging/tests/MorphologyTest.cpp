#include "imaging/Morphology.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A 6 x 5 picture eroded over its interior: each pixel takes the least of its 3 x 3 block as it
// was before the pass; the border is read, never written.
TEST(Morphology, Erode3x3ReadsThePassBeforeAndKeepsTheBorder)
{
    const int w = 6, h = 5;
    std::vector<std::uint8_t> image = {
        9, 9, 9, 9, 9, 9,
        9, 9, 9, 9, 9, 9,
        9, 9, 1, 9, 9, 9,
        9, 9, 9, 9, 9, 4,
        9, 9, 9, 9, 9, 9,
    };
    const std::vector<std::uint8_t> expected = {
        9, 9, 9, 9, 9, 9,
        9, 1, 1, 1, 9, 9,
        9, 1, 1, 1, 4, 9,
        9, 1, 1, 1, 4, 4,
        9, 9, 9, 9, 9, 9,
    };
    ASSERT_TRUE(imaging::Erode3x3_8u_C1IR(&image[w + 1], w, w - 2, h - 2));
    EXPECT_EQ(image, expected);
    EXPECT_FALSE(imaging::Erode3x3_8u_C1IR(&image[w + 1], w - 3, w - 2, h - 2));
    EXPECT_FALSE(imaging::Erode3x3_8u_C1IR(nullptr, w, 1, 1));
}

// The maximum spreads a bright pixel over its 3 x 3 block, inner area only.
TEST(Morphology, Dilate3x3SpreadsTheMaximumOverTheInterior)
{
    const int w = 5, h = 5;
    std::vector<std::uint8_t> image(w * h, 0);
    image[2 * w + 2] = 7;
    image[0] = 9; // a border pixel is read but not spread beyond the interior
    ASSERT_TRUE(imaging::Dilate3x3_8u_C1IR(&image[w + 1], w, w - 2, h - 2));
    const std::vector<std::uint8_t> expected = {
        9, 0, 0, 0, 0,
        0, 9, 7, 7, 0,
        0, 7, 7, 7, 0,
        0, 7, 7, 7, 0,
        0, 0, 0, 0, 0,
    };
    EXPECT_EQ(image, expected);
    EXPECT_FALSE(imaging::Dilate3x3_8u_C1IR(nullptr, w, 1, 1));
}
