// Resizes that place the source in the output (a picture starting between two screen pixels at
// its exact zoom) against scipy and numpy: linear sampling against scipy.ndimage's
// map_coordinates of order 1 at the placed pixel centres (edges clamped), area averaging against
// numpy's exact integral of the source over each placed output pixel; both within one grey
// level (our sums run in float32). Bad placements are refused.
#include "imaging/Resize.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace resizeplacedtest {

struct PlacedCase {
    bool super;
    int srcWidth, srcHeight, dstWidth, dstHeight, channels;
    imaging::Placement placement;
};

std::vector<std::uint8_t> PlacedPicture(const PlacedCase& c)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.srcWidth) * c.srcHeight * c.channels);
    for (int y = 0; y < c.srcHeight; ++y)
        for (int x = 0; x < c.srcWidth; ++x)
            for (int k = 0; k < c.channels; ++k)
                pixels[(static_cast<std::size_t>(y) * c.srcWidth + x) * c.channels + k] =
                    static_cast<std::uint8_t>(((x / 3 + y / 2) % 2) * 180 + x * 7 % 50 + y * 3 % 20 + k * 9);
    return pixels;
}

const char* const kOracle = R"(import numpy as np, sys
from scipy import ndimage
kind = sys.argv[3]
sw, sh, dw, dh, c = map(int, sys.argv[4:9])
sx, ox, sy, oy = map(float, sys.argv[9:13])
src = np.fromfile(sys.argv[1], np.uint8).reshape(sh, sw, c).astype(np.float64)
out = np.zeros((dh, dw, c))
if kind == 'linear':
    ys, xs = np.mgrid[0:dh, 0:dw].astype(np.float64)
    u = np.clip((xs + 0.5 - ox) / sx - 0.5, 0, sw - 1)
    v = np.clip((ys + 0.5 - oy) / sy - 0.5, 0, sh - 1)
    for k in range(c):
        out[:, :, k] = ndimage.map_coordinates(src[:, :, k], [v, u], order=1, mode='nearest')
else:
    def weights(n_src, n_dst, scale, offset):
        w = np.zeros((n_dst, n_src))
        for d in range(n_dst):
            b = min(max((d - offset) / scale, 0), n_src); e = min(max((d + 1 - offset) / scale, 0), n_src)
            if e <= b:
                w[d, min(int(np.floor(b)), n_src - 1)] = 1
                continue
            for s in range(n_src):
                w[d, s] = max(0.0, min(e, s + 1) - max(b, s))
            w[d] /= w[d].sum()
        return w
    wx, wy = weights(sw, dw, sx, ox), weights(sh, dh, sy, oy)
    for k in range(c):
        out[:, :, k] = wy @ src[:, :, k] @ wx.T
np.clip(np.floor(out + 0.5), 0, 255).astype(np.uint8).tofile(sys.argv[2])
)";

} // namespace resizeplacedtest

TEST(ResizePlaced, PlacedPicturesMatchScipyAndNumpyWithinAGreyLevel)
{
    using namespace resizeplacedtest;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pelidor_resize_placed_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "oracle.py") << kOracle;
    // Zoomed 1.6 times from 0.4 and 0.8 of a pixel in (a cut picture at 160%); rows taller than
    // columns are wide (pixels that are not square); a shrink by area from a third of a pixel;
    // a picture that starts a pixel before the output and one that ends inside it.
    const PlacedCase cases[] = {
        {false, 60, 40, 96, 64, 1, {1.6, 0.4, 1.6, 0.8}},
        {false, 50, 30, 80, 36, 3, {1.6, -1.2, 1.2, 0.25}},
        {false, 40, 40, 90, 90, 1, {2.0, 5.5, 2.0, 3.0}},
        {true, 90, 70, 60, 50, 1, {0.6667, 0.3, 0.5, 0.1}},
        {true, 120, 80, 40, 30, 3, {0.3, -0.7, 0.3, 2.5}},
    };
    for (const PlacedCase& c : cases) {
        const imaging::Placement& p = c.placement;
        SCOPED_TRACE(std::string(c.super ? "super " : "linear ") + std::to_string(p.scaleX) + " from " +
                     std::to_string(p.offsetX) + ", " + std::to_string(p.offsetY));
        const std::vector<std::uint8_t> src = PlacedPicture(c);
        std::vector<std::uint8_t> ours(static_cast<std::size_t>(c.dstWidth) * c.dstHeight * c.channels);
        const int srcStep = c.srcWidth * c.channels, dstStep = c.dstWidth * c.channels;
        ASSERT_TRUE(c.super ? imaging::ResizeSuperPlaced8u(src.data(), c.srcWidth, c.srcHeight, srcStep, ours.data(),
                                                           c.dstWidth, c.dstHeight, dstStep, c.channels, p)
                            : imaging::ResizeLinearPlaced8u(src.data(), c.srcWidth, c.srcHeight, srcStep, ours.data(),
                                                            c.dstWidth, c.dstHeight, dstStep, c.channels, p));
        std::ofstream(dir / "src.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(src.data()), static_cast<std::streamsize>(src.size()));
        std::string output;
        const std::string args = std::string(c.super ? " super " : " linear ") + std::to_string(c.srcWidth) + " " +
                                 std::to_string(c.srcHeight) + " " + std::to_string(c.dstWidth) + " " +
                                 std::to_string(c.dstHeight) + " " + std::to_string(c.channels) + " " +
                                 std::to_string(p.scaleX) + " " + std::to_string(p.offsetX) + " " +
                                 std::to_string(p.scaleY) + " " + std::to_string(p.offsetY);
        // std::to_string keeps six decimals, all these placements have.
        ASSERT_EQ(0, testkit::RunTool("/usr/bin/python3 " + testkit::Quote(dir / "oracle.py") + " " +
                                          testkit::Quote(dir / "src.raw") + " " + testkit::Quote(dir / "theirs.raw") +
                                          args + " 2>&1",
                                      &output))
            << output;
        const auto theirs = testkit::ReadFileBytes<std::vector<std::uint8_t>>(dir / "theirs.raw");
        ASSERT_EQ(theirs.size(), ours.size());
        int worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(ours[i] - theirs[i]));
        EXPECT_LE(worst, 1);
    }
    std::filesystem::remove_all(dir);

    // A scale that is not positive or a placement that is not finite places nothing.
    const std::vector<std::uint8_t> src(16, 9);
    std::vector<std::uint8_t> dst(16, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const imaging::Placement& bad : {imaging::Placement{0.0, 0.0, 1.0, 0.0}, imaging::Placement{1.0, nan, 1.0, 0.0},
                                          imaging::Placement{1.0, 0.0, -2.0, 0.0}}) {
        EXPECT_FALSE(imaging::ResizeLinearPlaced8u(src.data(), 4, 4, 4, dst.data(), 4, 4, 4, 1, bad));
        EXPECT_FALSE(imaging::ResizeSuperPlaced8u(src.data(), 4, 4, 4, dst.data(), 4, 4, 4, 1, bad));
    }
    EXPECT_EQ(dst, std::vector<std::uint8_t>(16, 0));
}
