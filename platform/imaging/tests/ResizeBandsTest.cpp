// Large resizes, which run in bands of rows on the cores, against numpy's float32 evaluation
// of the same sampling (half-pixel centres, edge clamp, rows blended then columns, +0.5 and a
// truncating clamp): every byte must match whatever the band boundaries.
#include "imaging/Resize.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Rows are packed without padding in these tests, so a step is width times channels.
struct Case {
    int srcWidth, srcHeight, dstWidth, dstHeight, channels;
};

// A picture with edges and ramps in every direction, so that a row blended from the wrong
// source rows shows.
std::vector<std::uint8_t> Picture(const Case& c)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.srcWidth) * c.srcHeight * c.channels);
    // The sum is cut to its low byte. At x = 4, y = 8, k = 1 it is 148 + 728 + 50 = 926, XOR 32 >>
    // 4 = 2 gives 924, stored as 156. The x * y term keeps the pattern from being a plain repeat
    // along rows and columns.
    for (int y = 0; y < c.srcHeight; ++y)
        for (int x = 0; x < c.srcWidth; ++x)
            for (int k = 0; k < c.channels; ++k)
                pixels[(static_cast<std::size_t>(y) * c.srcWidth + x) * c.channels + k] =
                    static_cast<std::uint8_t>((x * 37 + y * 91 + k * 50) ^ (x * y >> 4));
    return pixels;
}

// Takes the source path, the output path and five sizes. Positions are clipped to zero or more
// before astype, so its truncation acts as floor, and the second index is capped so that the last
// pixel blends with itself. Weights are worked out in double and then narrowed to float32. The
// blend runs across columns first and then between rows; that order matters, because float32
// rounding can change a byte.
const char* const kNumpyResize = R"(import numpy as np, sys
def taps(n_src, n_dst):
    s = np.clip((np.arange(n_dst) + 0.5) * (n_src / n_dst) - 0.5, 0.0, n_src - 1)
    first = s.astype(np.int64)
    return first, np.minimum(first + 1, n_src - 1), (s - first).astype(np.float32)
sw, sh, dw, dh, c = map(int, sys.argv[3:8])
src = np.fromfile(sys.argv[1], np.uint8).reshape(sh, sw, c).astype(np.float32)
cf, cs, cw = taps(sw, dw)
rf, rs, rw = taps(sh, dh)
a, b = src[:, cf, :], src[:, cs, :]
rows = a + (b - a) * cw[None, :, None]
top, bottom = rows[rf], rows[rs]
v = top + (bottom - top) * rw[:, None, None] + np.float32(0.5)
np.clip(v, 0, 255).astype(np.uint8).tofile(sys.argv[2])
)";

TEST(ResizeBands, LargeResizesMatchNumpy)
{
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pelidor_resize_bands_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before Python reads it.
    std::ofstream(dir / "resize.py") << kNumpyResize;
    // Up by a fraction, grey (many bands); down by about three, colour.
    const Case cases[] = {{900, 700, 1500, 1100, 1}, {2000, 1500, 640, 480, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.srcWidth) + "x" + std::to_string(c.srcHeight) + " to " +
                     std::to_string(c.dstWidth) + "x" + std::to_string(c.dstHeight));
        const std::vector<std::uint8_t> src = Picture(c);
        std::vector<std::uint8_t> ours(static_cast<std::size_t>(c.dstWidth) * c.dstHeight * c.channels);
        ASSERT_TRUE(imaging::ResizeLinear8u(src.data(), c.srcWidth, c.srcHeight, c.srcWidth * c.channels, ours.data(),
                                            c.dstWidth, c.dstHeight, c.dstWidth * c.channels, c.channels));
        // Again a temporary stream, closed before the tool starts. Binary mode and the explicit
        // size write the bytes just as they lie in memory.
        std::ofstream(dir / "src.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(src.data()), static_cast<std::streamsize>(src.size()));
        std::string output;
        // The argument order must match sys.argv in the script: two paths, then source width and
        // height, output width and height, channels. A non-zero result stops the test and prints
        // what the tool wrote.
        ASSERT_EQ(0, testkit::RunTool("/usr/bin/python3 " + testkit::Quote(dir / "resize.py") + " " +
                                          testkit::Quote(dir / "src.raw") + " " + testkit::Quote(dir / "numpy.raw") +
                                          " " + std::to_string(c.srcWidth) + " " + std::to_string(c.srcHeight) + " " +
                                          std::to_string(c.dstWidth) + " " + std::to_string(c.dstHeight) + " " +
                                          std::to_string(c.channels),
                                      &output))
            << output;
        const auto expected = testkit::ReadFileBytes<std::vector<std::uint8_t>>(dir / "numpy.raw");
        // The sizes must agree before the loop and std::mismatch below, since both walk expected
        // by the length of ours.
        ASSERT_EQ(expected.size(), ours.size());
        // Counting differences keeps a failure message to one number and the first offset, instead
        // of a dump of two vectors with over 900000 bytes each.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            differing += ours[i] != expected[i];
        EXPECT_EQ(0u, differing) << "first at " << (std::mismatch(ours.begin(), ours.end(), expected.begin()).first - ours.begin());
    }
    // Reached only if no ASSERT has failed, as those return from the test at once; a failed EXPECT
    // still gets here.
    std::filesystem::remove_all(dir);
}

// The area average of a large picture shrunk for its pane, in bands on the cores, gives the
// bytes it gives on one core: a detector's 2500 x 3000 image into a pane, grey, and a colour
// one placed off the pane's corner.
TEST(ResizeBands, AreaShrinksInBandsMatchOneCore)
{
    // Saves the calling thread's allowed cores, both to choose one from them and to restore the
    // set after each pinned run.
    cpu_set_t all;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof all, &all));
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "one core: no bands to compare";
    cpu_set_t one;
    CPU_ZERO(&one);
    // Picks the first core that is allowed rather than core 0, which a container or a CPU set may
    // exclude; pinning to an excluded core alone would fail.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    // Neither shrink has a whole-number factor, so output cells split source cells at their edges
    // and the weights are fractional.
    const Case cases[] = {{2500, 3000, 700, 840, 1}, {1999, 1501, 641, 479, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.srcWidth) + "x" + std::to_string(c.srcHeight));
        const std::vector<std::uint8_t> src = Picture(c);
        const std::size_t size = static_cast<std::size_t>(c.dstWidth) * c.dstHeight * c.channels;
        imaging::Placement placement;
        // At 0.3 the first picture spans 750 x 900 and is cropped by its 700 x 840 output, while
        // the second spans 599.7 x 450.3 and leaves outputs beyond its right and lower edges.
        // Offset 3.25 puts output columns 0 to 2 wholly left of the source, and -1.5 makes output
        // row 0 start at source row 5. Cropped, partly covered and edge-filled cells are thus all
        // exercised.
        placement.scaleX = placement.scaleY = 0.3;
        placement.offsetX = 3.25;
        placement.offsetY = -1.5;
        auto resize = [&](std::vector<std::uint8_t>& out, bool placed) {
            return placed ? imaging::ResizeSuperPlaced8u(src.data(), c.srcWidth, c.srcHeight, c.srcWidth * c.channels,
                                                         out.data(), c.dstWidth, c.dstHeight, c.dstWidth * c.channels,
                                                         c.channels, placement)
                          : imaging::ResizeSuper8u(src.data(), c.srcWidth, c.srcHeight, c.srcWidth * c.channels,
                                                   out.data(), c.dstWidth, c.dstHeight, c.dstWidth * c.channels,
                                                   c.channels);
        };
        for (const bool placed : {false, true}) {
            std::vector<std::uint8_t> banded(size), single(size);
            // The run on all allowed cores has to come before the pinning.
            ASSERT_TRUE(resize(banded, placed));
            // The mask applies to this thread and is inherited by threads it starts from now on.
            ASSERT_EQ(0, sched_setaffinity(0, sizeof one, &one));
            // The result is kept and asserted only after the mask is restored; an ASSERT here
            // would return with the thread still pinned, and later tests would run on one core.
            const bool resized = resize(single, placed);
            ASSERT_EQ(0, sched_setaffinity(0, sizeof all, &all));
            ASSERT_TRUE(resized);
            // Compares every byte, so a band that wrote a wrong row or summed the wrong source
            // rows shows.
            EXPECT_EQ(banded, single) << (placed ? "placed" : "whole");
        }
    }
}

}  // namespace
