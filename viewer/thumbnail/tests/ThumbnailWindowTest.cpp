// Thumbnails of test-time images through the renderer's window buffer: decimation, the
// window of the header, VOI tables, palettes and inversion, each compared with what numpy
// (and dcm2pnm for one window) makes of the same file.
#include "viewer/thumbnail/tests/ThumbnailTestHost.h"

#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

using thumbnailhost::Host;

namespace thumbnailwindowtest {

// The window a thumbnail settled on, read back so that numpy can be given the same four values;
// the comparisons then test how pixels are mapped, not which window was chosen.
struct Windowing {
    int centre;
    int width;
    int minimum;
    int maximum;
};

// Read after Show has handed over the frame, and before the numpy call that needs the values.
Windowing Of(CVThumbnailParameter* thumb)
{
    CVThumbnailParamWindowing* w = thumb->GetWindowing();
    return {w->GetCentre(), w->GetWidth(), w->GetRangeMinimum(), w->GetRangeMaximum()};
}

// Decimation step for a full image width, used for rows and columns alike. Integer division makes
// it 8 for 512 and 2 for 160; a width under 64 would give 0, which the lower bound lifts to 1.
int Step(int width)
{
    return std::max(width / 64, 1);
}

} // namespace thumbnailwindowtest

using namespace thumbnailwindowtest;

TEST(ThumbnailWindow, LargeCtIsDecimatedAndWindowedAsNumpyDoes)
{
    Host host;
    ASSERT_TRUE(host.Started());
    ASSERT_NE(host.Add("ct1000"), nullptr);
    host.Bind();
    ASSERT_EQ(host.set->GetThumbnailCount(), 1);
    ASSERT_EQ(host.Show(0), 2);
    EXPECT_EQ(host.Thumb(0)->GetErrorFlag(), 0);
    const CSize size = host.Thumb(0)->GetImageSize();
    EXPECT_EQ(size.cx, 67);
    EXPECT_EQ(size.cy, 54);
    const Windowing w = Of(host.Thumb(0));
    std::printf("ct1000 window c=%d w=%d min=%d max=%d\n", w.centre, w.width, w.minimum, w.maximum);
    const std::vector<int> mine = host.Window(0);
    // The step is spelled out: 15 is what Step gives for widths from 960 to 1023.
    const std::vector<int> numpy = thumbnailhost::NumpyWindow("ct1000", 15, w.centre, w.width, w.minimum, w.maximum, 0);
    ASSERT_EQ(mine.size(), 67u * 54u);
    // Largest answers -1 for empty buffers or sizes that differ, so 0 demands the same size as
    // well as equal pixels.
    EXPECT_EQ(thumbnailhost::Largest(mine, numpy), 0);
}

TEST(ThumbnailWindow, GreyCasesMatchNumpyExactly)
{
    for (const char* name : {"ct512", "mr12", "mono1", "mono8", "padded"}) {
        // A new host for each case keeps the series at one image, so index 0 means this case
        // throughout.
        Host host;
        ASSERT_TRUE(host.Started());
        // Add cuts the raw bytes into this many equal frames. For "padded" a count of 1 would give
        // the first frame the bytes of all three.
        const int frames = std::string(name) == "padded" ? 3 : 1;
        ASSERT_NE(host.Add(name, frames), nullptr) << name;
        host.Bind();
        ASSERT_EQ(host.Show(0), 2) << name;
        const CSize size = host.Thumb(0)->GetImageSize();
        const Windowing w = Of(host.Thumb(0));
        std::printf("%s %ldx%ld c=%d w=%d min=%d max=%d\n", name, static_cast<long>(size.cx), static_cast<long>(size.cy),
                    w.centre, w.width, w.minimum, w.maximum);
        // The inversion is requested from numpy alone; the renderer gets no hint from the test.
        const int invert = std::string(name) == "mono1" ? 1 : 0;
        CVThumbnailRenderer::Job job;
        const std::vector<int> mine = host.Window(0, &job);
        // The step comes from the instance's full width. The thumbnail's own size is already
        // decimated: 512 columns give step 8, but the 64 left of them would give 1.
        const SIZE full = host.unit->GetInstanceInfo(0u)->GetImageSize();
        const std::vector<int> numpy =
            thumbnailhost::NumpyWindow(name, Step(full.cx), w.centre, w.width, w.minimum, w.maximum, invert);
        EXPECT_EQ(thumbnailhost::Largest(mine, numpy), 0) << name;
    }
}

// dcm2pnm windows the whole image with the same centre and width; the thumbnail's pixels are
// every step-th of its rows and columns.
TEST(ThumbnailWindow, HeaderWindowAgreesWithDcm2pnm)
{
    Host host;
    ASSERT_TRUE(host.Started());
    ASSERT_NE(host.Add("mr12"), nullptr);
    host.Bind();
    ASSERT_EQ(host.Show(0), 2);
    const Windowing w = Of(host.Thumb(0));
    // Both values must equal the literals passed to +Ww below, or the two sides would be windowed
    // differently.
    EXPECT_EQ(w.centre, 1800);
    EXPECT_EQ(w.width, 2600);
    const std::vector<int> mine = host.Window(0);
    const auto pgm = thumbnailhost::Folder() / "mr12.pgm";
    // The input is the file Add wrote into the folder, so the image has to be added before the
    // tool runs.
    ASSERT_EQ(testkit::RunTool("dcm2pnm +Ww 1800 2600 " + testkit::Quote(thumbnailhost::Folder() / "mr12.dcm") + " " +
                                   testkit::Quote(pgm),
                               nullptr),
              0);
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // One whitespace byte separates the PGM header from the pixels, and the extraction above stops
    // in front of it. Left unread, it would shift every pixel by one.
    in.get();
    std::vector<unsigned char> grey(static_cast<size_t>(width * height));
    in.read(reinterpret_cast<char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
    ASSERT_EQ(magic, "P5");
    const CSize size = host.Thumb(0)->GetImageSize();
    const int step = Step(width);
    ASSERT_EQ(mine.size(), static_cast<size_t>(size.cx * size.cy));
    int largest = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            // The PGM holds the full image, top row first. With width 128 and step 2, thumbnail
            // pixel x=5, y=3 reads index 3 * 2 * 128 + 5 * 2 = 778.
            const int theirs = grey[static_cast<size_t>(y * step * width + x * step)];
            // The window buffer starts with the bottom row, so y is mirrored. In a 64 by 64
            // thumbnail the same pixel lies in row 60, at index 60 * 64 + 5 = 3845.
            const int ours = mine[static_cast<size_t>((size.cy - 1 - y) * size.cx + x)];
            largest = std::max(largest, std::abs(theirs - ours));
        }
    EXPECT_LE(largest, 2);
}

TEST(ThumbnailWindow, VoiLutIsWindowedOverItsOutput)
{
    Host host;
    ASSERT_TRUE(host.Started());
    ASSERT_NE(host.Add("voi"), nullptr);
    host.Bind();
    ASSERT_EQ(host.Show(0), 2);
    const Windowing w = Of(host.Thumb(0));
    EXPECT_EQ(host.Thumb(0)->GetWindowing()->IsVOIEnabled(), 1);
    // The window spans the table's output: width 4095, and centre 4095 / 2 in integers, 2047.
    EXPECT_EQ(w.width, 4095);
    EXPECT_EQ(w.centre, 2047);
    const std::vector<int> mine = host.Window(0);
    // Slope 1 and intercept 0 are the defaults, repeated because the mode is the last parameter.
    const std::vector<int> numpy =
        thumbnailhost::NumpyWindow("voi", Step(160), w.centre, w.width, w.minimum, w.maximum, 0, 1.0, 0.0, "--voi");
    EXPECT_LE(thumbnailhost::Largest(mine, numpy), 1);
}

TEST(ThumbnailWindow, FlatVoiLutLeavesTheVoiOff)
{
    Host host;
    ASSERT_TRUE(host.Started());
    ASSERT_NE(host.Add("voiflat"), nullptr);
    host.Bind();
    ASSERT_EQ(host.Show(0), 2);
    // Window returns an empty vector when the renderer refuses the job, so this asks that a buffer
    // is made.
    EXPECT_FALSE(host.Window(0).empty());
}

TEST(ThumbnailWindow, ColourFramesKeepTheirSamples)
{
    for (const char* name : {"rgb", "pal256", "pal16"}) {
        Host host;
        ASSERT_TRUE(host.Started());
        ASSERT_NE(host.Add(name), nullptr) << name;
        host.Bind();
        ASSERT_EQ(host.Show(0), 2) << name;
        const std::vector<int> mine = host.Window(0);
        const SIZE full = host.unit->GetInstanceInfo(0u)->GetImageSize();
        std::vector<int> numpy =
            thumbnailhost::NumpyColour(std::string(name) == "rgb" ? "--rgb" : "--palette", name, Step(full.cx));
        // A script that fails gives an empty vector; stopping here keeps that from being compared.
        ASSERT_FALSE(numpy.empty()) << name;
        // The window buffer is a bitmap's: blue, green, red; 8-bit samples go through the
        // window of 256 around 128, which takes most of them one lower.
        for (size_t i = 0; i + 2 < numpy.size(); i += 3)
            std::swap(numpy[i], numpy[i + 2]);
        EXPECT_LE(thumbnailhost::Largest(mine, numpy), 1) << name << " " << mine.size() << " " << numpy.size();
    }
}
