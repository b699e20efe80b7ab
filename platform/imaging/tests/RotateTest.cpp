// Quarter turns against numpy's rot90 (k = -turns turns clockwise) and the byte-wise OR.
#include "imaging/Rotate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace rotatetest {

// numpy's picture turned clockwise, printed as bytes.
std::vector<int> NumpyTurn(int width, int height, int channels, int turns)
{
    // The byte formula, index * 7 % 251, has to stay the same as the one that fills src in the
    // test below, or the two pictures differ before anything is turned.
    std::ostringstream command;
    command << "/usr/bin/python3 -c \"import numpy as np;"
            << "a=(np.arange(" << width * height * channels << ")*7%251).astype(np.uint8).reshape(" << height << ","
            << width << "," << channels << ");"
            << "print(' '.join(map(str,np.rot90(a,-" << turns << ").reshape(-1))))\"";
    std::vector<int> values;
    FILE* pipe = popen(command.str().c_str(), "r");
    // An empty list stands for a shell that could not be started, and the comparison in the test
    // then fails.
    if (pipe == nullptr)
        return values;
    int value = 0;
    // Reading ends at the first thing that is not a number, so a failed script shows up as a list
    // that is too short.
    while (std::fscanf(pipe, "%d", &value) == 1)
        values.push_back(value);
    pclose(pipe);
    return values;
}

} // namespace rotatetest

TEST(Rotate, QuarterTurnsEqualNumpysClockwiseTurnsWithPaddedSteps)
{
    for (int channels : {1, 3, 4}) {
        for (int turns = 0; turns < 4; ++turns) {
            SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(turns) + " turns");
            const int width = 7;
            const int height = 5;
            // Rows are three bytes longer than their pixels (10 bytes for 7 grey pixels), so code
            // that takes rows as packed reads the 0xEE filler and goes out of line.
            const std::size_t srcStep = static_cast<std::size_t>(width * channels + 3);
            std::vector<std::uint8_t> src(srcStep * height, 0xEE);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width * channels; ++x)
                    src[y * srcStep + x] = static_cast<std::uint8_t>(((y * width * channels) + x) * 7 % 251);
            // An odd number of turns swaps the sides: 7 x 5 becomes 5 x 7.
            const int outWidth = turns % 2 == 0 ? width : height;
            const int outHeight = turns % 2 == 0 ? height : width;
            const std::size_t dstStep = static_cast<std::size_t>(outWidth * channels + 1);
            std::vector<std::uint8_t> dst(dstStep * outHeight, 0);
            ASSERT_TRUE(imaging::RotateQuarter8u(src.data(), width, height, srcStep, dst.data(), dstStep, channels,
                                                 turns));
            // Gathers the pixels without the one padding byte that ends each output row, as
            // numpy's picture is packed.
            std::vector<int> got;
            for (int y = 0; y < outHeight; ++y)
                for (int x = 0; x < outWidth * channels; ++x)
                    got.push_back(dst[y * dstStep + x]);
            EXPECT_EQ(got, rotatetest::NumpyTurn(width, height, channels, turns));
        }
    }
}

TEST(Rotate, RefusesWhatItCannotTurnAndOrsByteWise)
{
    std::vector<std::uint8_t> buffer(64, 0);
    EXPECT_FALSE(imaging::RotateQuarter8u(buffer.data(), 0, 4, 4, buffer.data() + 32, 4, 1, 1));
    EXPECT_FALSE(imaging::RotateQuarter8u(buffer.data(), 4, 4, 4, buffer.data() + 32, 4, 2, 1));
    // Turned once, 4 x 2 becomes 2 wide, which an output step of 1 cannot hold.
    EXPECT_FALSE(imaging::RotateQuarter8u(buffer.data(), 4, 2, 4, buffer.data() + 32, 1, 1, 1)) << "short step";
    const std::uint8_t over[4] = {0x0F, 0xF0, 0x00, 0x81};
    std::uint8_t under[4] = {0x30, 0x03, 0x55, 0x18};
    // The second buffer is both input and result: 0x81 over 0x18 leaves 0x99.
    imaging::Or8u(over, under, 4);
    EXPECT_EQ(std::vector<int>(under, under + 4), (std::vector<int>{0x3F, 0xF3, 0x55, 0x99}));
}
