// Edge cases of thumbnails as one table: window drags and their steps, the narrowest window,
// inversion, a negative rescale slope, mammography labels, and bad input (oversized, short,
// empty and too deep LUTs, no rows, missing frame data, a palette without data), each on a
// test-time image; a copy's colour layer; then the scaled bitmaps of the renderer and their turns, and palettes of the
// presentation information.
#include "viewer/thumbnail/tests/ThumbnailTestHost.h"

#include "api/framework/VDib.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VThumbnailGSPSInfo.h"
#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

using thumbnailhost::Host;

namespace thumbnailedgetest {

// Packs a parameter number into the 64-bit id that SetParam and GetParam of the thumbnail take.
// The numbers in the table below, such as 10701 and 10702, pass through here, so a test never
// builds an id by hand.
std::uint64_t Id(unsigned int id, int index = 0)
{
    return CVParamIDGen::GenID(L"2D", 0, id, index);
}

// The window buffer against numpy at the thumbnail's present window.
int AgainstNumpy(Host& host, const std::string& name, int invert, double slope = 1.0, double intercept = 0.0)
{
    // The centre, width and range come from the thumbnail itself, so this comparison proves only
    // how pixels are mapped through that window. Whether the window is the right one is checked
    // apart, by the cases that read GetWidth or GetCentre.
    CVThumbnailParamWindowing* w = host.Thumb(0)->GetWindowing();
    const SIZE full = host.unit->GetInstanceInfo(0u)->GetImageSize();
    // The step between the pixels numpy takes is the image's width over 64 in whole numbers, at
    // least 1. A width of 512 gives 8, a width of 1000 gives 15, and one below 128 gives 1, so
    // small images are compared pixel by pixel.
    return thumbnailhost::Largest(host.Window(0), thumbnailhost::NumpyWindow(name, std::max<int>(full.cx / 64, 1), w->GetCentre(),
                                                               w->GetWidth(), w->GetRangeMinimum(),
                                                               w->GetRangeMaximum(), invert, slope, intercept));
}

// One row of the table. The loop in TableOfCases shows the fixture on a host of its own and then
// calls check, so a row may change the thumbnail as it likes.
struct Case {
    const char* what;
    const char* fixture;
    bool missingPixels;
    // The frame's stored values still want the modality rescale (the loader's mark).
    bool rescaleAfter;
    // Gets the fixture's name as well as the host, because the numpy reference is computed from
    // the same file.
    std::function<void(Host&, const std::string&)> check;
};

} // namespace thumbnailedgetest

using namespace thumbnailedgetest;

TEST(ThumbnailEdges, TableOfCases)
{
    CVViewerMLSupport::LoadStringTable();
    const std::vector<Case> cases = {
        {"width drag of 12-bit steps by 10", "mr12", false, false,
         [](Host& host, const std::string& name) {
             // Each unit of the drag is worth 10 here and a positive one narrows the window: 2600
             // - 3 x 10 = 2570.
             int delta = 3;
             EXPECT_EQ(host.Thumb(0)->SetParam(Id(10701), &delta, nullptr), 2);
             EXPECT_EQ(host.Thumb(0)->GetWindowing()->GetWidth(), 2600 - 30);
             EXPECT_EQ(AgainstNumpy(host, name, 0), 0);
         }},
        {"centre drag of 16-bit steps by 20", "ct512", false, false,
         [](Host& host, const std::string& name) {
             // The centre moves against the sign of the drag, 20 for each unit: 40 - (-2 x 20) =
             // 80.
             int delta = -2;
             EXPECT_EQ(host.Thumb(0)->SetParam(Id(10702), &delta, nullptr), 2);
             EXPECT_EQ(host.Thumb(0)->GetWindowing()->GetCentre(), 40 + 40);
             EXPECT_EQ(AgainstNumpy(host, name, 0), 0);
         }},
        {"width never below 2", "mr12", false, false,
         [](Host& host, const std::string& name) {
             // Unclamped, this drag would give 2600 - 1000 x 10 = -7400, so the result shows the
             // lower limit at work.
             int delta = 1000;
             EXPECT_EQ(host.Thumb(0)->SetParam(Id(10701), &delta, nullptr), 2);
             EXPECT_EQ(host.Thumb(0)->GetWindowing()->GetWidth(), 2);
             // At the limit the same drag changes nothing, and the answer is 0 instead of the 2 of
             // a change that took effect.
             EXPECT_EQ(host.Thumb(0)->SetParam(Id(10701), &delta, nullptr), 0);
             EXPECT_EQ(AgainstNumpy(host, name, 0), 0);
         }},
        {"inversion toggles", "mr12", false, false,
         [](Host& host, const std::string& name) {
             // No value is passed: the thumbnail holds the state and turns it round on each call,
             // so the second call below must bring back the first picture exactly.
             EXPECT_EQ(host.Thumb(0)->SetParam(Id(10422), nullptr, nullptr), 2);
             EXPECT_EQ(AgainstNumpy(host, name, 1), 0);
             EXPECT_EQ(host.Thumb(0)->SetParam(Id(10422), nullptr, nullptr), 2);
             EXPECT_EQ(AgainstNumpy(host, name, 0), 0);
         }},
        {"monochrome 1 starts inverted", "mono1", false, false,
         [](Host& host, const std::string& name) { EXPECT_EQ(AgainstNumpy(host, name, 1), 0); }},
        {"negative slope inverts and rescales", "negslope", false, true,
         [](Host& host, const std::string& name) {
             // The slope is negative, yet the window's width must come out positive.
             EXPECT_EQ(host.Thumb(0)->GetWindowing()->GetWidth(), 3000);
             // Inversion is 0 because the slope of -1 with intercept 4095 already turns the values
             // round: stored 0 becomes 4095 and stored 4095 becomes 0. Passing 1 as well would
             // turn the reference back.
             EXPECT_EQ(AgainstNumpy(host, name, 0, -1.0, 4095.0), 0);
         }},
        {"left medio-lateral oblique magnified", "mammo", false, false,
         [](Host& host, const std::string&) { EXPECT_EQ(host.Thumb(0)->GetViewLabel(), CString(L"Left MMLO")); }},
        {"right cranio-caudal, lower-case code, cleavage", "mammor", false, false,
         [](Host& host, const std::string&) { EXPECT_EQ(host.Thumb(0)->GetViewLabel(), CString(L"Right CCCV")); }},
        {"LUT data over the buffer: only the declared entries are read", "badlut", false, false,
         [](Host& host, const std::string& name) {
             // Data that is too long is no reason to refuse the LUT: it stays in use and raises no
             // error.
             EXPECT_EQ(host.Thumb(0)->GetWindowing()->IsVOIEnabled(), 1);
             EXPECT_EQ(host.Thumb(0)->GetErrorFlag(), 0);
             CVThumbnailParamWindowing* w = host.Thumb(0)->GetWindowing();
             EXPECT_EQ(w->GetWidth(), 4095);
             // The reference applies the LUT too (--voi) and takes each pixel, step 1. One grey
             // level of difference is allowed here, while the linear windows of the other rows
             // must match exactly.
             EXPECT_LE(thumbnailhost::Largest(host.Window(0),
                                              thumbnailhost::NumpyWindow(name, 1, w->GetCentre(), w->GetWidth(),
                                                                         w->GetRangeMinimum(), w->GetRangeMaximum(), 0,
                                                                         1.0, 0.0, "--voi")),
                       1);
         }},
        {"LUT data shorter than its entries: no VOI", "shortlut", false, false,
         [](Host& host, const std::string& name) {
             // A refused LUT must leave the plain linear window behind, which is why the next
             // check compares without --voi.
             EXPECT_EQ(host.Thumb(0)->GetWindowing()->IsVOIEnabled(), 0);
             EXPECT_EQ(AgainstNumpy(host, name, 0), 0);
         }},
        {"0 entries (65536) with short data: no VOI", "zerolut", false, false,
         [](Host& host, const std::string& name) {
             // The entry count of a LUT descriptor has 16 bits, so 65536 is written as 0. Read as
             // a plain 0, the count would make the short data look long enough.
             EXPECT_EQ(host.Thumb(0)->GetWindowing()->IsVOIEnabled(), 0);
             EXPECT_EQ(AgainstNumpy(host, name, 0), 0);
         }},
        {"32 bits an entry: no VOI", "deeplut", false, false,
         [](Host& host, const std::string& name) {
             EXPECT_EQ(host.Thumb(0)->GetWindowing()->IsVOIEnabled(), 0);
             EXPECT_EQ(AgainstNumpy(host, name, 0), 0);
         }},
        {"no rows: error image, no pixels", "zerorows", false, false,
         [](Host& host, const std::string&) {
             EXPECT_EQ(host.Thumb(0)->GetErrorFlag(), 1);
             // Starts at 0 so that a GetParam that writes nothing fails the check below.
             int error = 0;
             host.Thumb(0)->GetParam(Id(10424), &error, nullptr);
             EXPECT_NE(error, 0);
             EXPECT_TRUE(host.Window(0).empty());
         }},
        {"missing frame data: a zero-filled thumbnail", "mr12", true, false,
         [](Host& host, const std::string&) {
             EXPECT_EQ(host.Thumb(0)->GetErrorFlag(), 0);
             const std::vector<int> window = host.Window(0);
             // An ASSERT in a check leaves only this lambda, so window[0] below is not reached on
             // an empty buffer and the loop still goes on to the next row.
             ASSERT_FALSE(window.empty());
             // Zero-filled pixels all map to one grey. Which grey depends on the window, so only
             // the sameness is checked.
             EXPECT_TRUE(std::all_of(window.begin(), window.end(), [&](int v) { return v == window[0]; }));
         }},
        {"palette without data: error image", "nopalette", false, false,
         [](Host& host, const std::string&) {
             EXPECT_EQ(host.Thumb(0)->GetErrorFlag(), 1);
             int error = 0;
             host.Thumb(0)->GetParam(Id(10424), &error, nullptr);
             EXPECT_NE(error, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host for each row keeps a dragged window, an inversion or an error flag from
        // reaching the next one.
        Host host;
        ASSERT_TRUE(host.Started());
        ASSERT_NE(host.Add(c.fixture, 1, c.missingPixels), nullptr);
        host.Bind();
        // The mark needs the unit's instance, so it comes after Bind, and it must be set before
        // Show has the thumbnail build its window from the stored values.
        if (c.rescaleAfter)
            host.unit->GetInstanceInfo(0u)->SetPostProcessMLUTImage(1);
        host.Show(0);
        c.check(host, c.fixture);
    }
    CVViewerMLSupport::UnloadStringTable();
}

TEST(ThumbnailEdges, AnImageThatFailsKeepsTheOldOne)
{
    Host host;
    ASSERT_TRUE(host.Started());
    ASSERT_NE(host.Add("mr12"), nullptr);
    host.Bind();
    ASSERT_EQ(host.Show(0), 2);
    // Kept as values, to be compared after the failed image and the good one that follows.
    const std::vector<int> before = host.Window(0);
    ASSERT_FALSE(before.empty());
    // A palette colour store without palette data handed to the same thumbnail.
    thumbnailhost::Image* broken = host.Add("nopalette");
    ASSERT_NE(broken, nullptr);
    int extra[2] = {0, 0};
    // The broken image was added after Bind, so its store is handed straight to the thumbnail
    // rather than through Show.
    host.Thumb(0)->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParameter::kNewImage, 0), &broken->store,
                            extra);
    EXPECT_EQ(host.Thumb(0)->GetErrorFlag(), 1);
    // The flag reports the failure, but the size is still that of the first image: the failed one
    // must not have replaced any of its state.
    EXPECT_EQ(host.Thumb(0)->GetImageSize(), CSize(80, 67));
    // A good frame clears the error again.
    EXPECT_EQ(host.Show(0), 2);
    EXPECT_EQ(host.Thumb(0)->GetErrorFlag(), 0);
    EXPECT_EQ(host.Window(0), before);
}

// A copy points at the buffers of its thumbnail: a new frame for the thumbnail replaces its
// colour layer, and the copy must still read the one it was made with.
TEST(ThumbnailEdges, ACopyKeepsTheColourLayerOfItsTime)
{
    Host host;
    ASSERT_TRUE(host.Started());
    ASSERT_NE(host.Add("spc"), nullptr);
    host.Bind();
    ASSERT_EQ(host.Show(0), 2);
    BYTE* layer = nullptr;
    host.Thumb(0)->GetParam(Id(CVThumbnailParameter::kSupplementalPalette), &layer, nullptr);
    ASSERT_NE(layer, nullptr);
    // The layer has three bytes for each of 64 x 64 pixels, 12288 in all. The pointer carries no
    // length, so this number has to agree with the fixture.
    const size_t bytes = 64 * 64 * 3;
    const std::vector<BYTE> before(layer, layer + bytes);
    // A layer of zeros would make the last comparison pass without proving anything.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](BYTE b) { return b != 0; }));
    // The copy has to be taken before the second Show, while the thumbnail still holds the first
    // layer. The caller owns what Duplicate returns.
    const std::unique_ptr<IVParameter> copy(host.Thumb(0)->Duplicate());
    ASSERT_EQ(host.Show(0), 2);
    BYTE* replaced = nullptr;
    host.Thumb(0)->GetParam(Id(CVThumbnailParameter::kSupplementalPalette), &replaced, nullptr);
    EXPECT_NE(replaced, nullptr);
    BYTE* kept = nullptr;
    copy->GetParam(Id(CVThumbnailParameter::kSupplementalPalette), &kept, nullptr);
    // The address is checked first and the bytes after it: the same address alone would not reveal
    // a buffer that had been written over in place.
    ASSERT_EQ(kept, layer);
    EXPECT_EQ(std::vector<BYTE>(kept, kept + bytes), before);
}

TEST(ThumbnailEdges, ScaledAndTurnedBitmapsKeepTheMeanGrey)
{
    Host host;
    ASSERT_TRUE(host.Started());
    ASSERT_NE(host.Add("ct1000"), nullptr);
    host.Bind();
    ASSERT_EQ(host.Show(0), 2);
    // Sizes for the 67 x 54 window at zoom 1.5, which is 100.5 x 81. Upright, 101 columns are
    // filled up to 104; turned by 180, they are cut to 100; turned by 90 or 270, the 81 rows
    // become columns and are cut to 80.
    struct Turn {
        int rotation;
        int width;
        int height;
    };
    // Upright, the bitmap keeps all 101 columns of the picture, black past them to a multiple of
    // 4; turned, its width is cut to one.
    for (const Turn turn : {Turn{0, 104, 81}, Turn{90, 80, 100}, Turn{180, 100, 81}, Turn{270, 80, 100}}) {
        SCOPED_TRACE(turn.rotation);
        CVThumbnailRenderer::Job job;
        ASSERT_FALSE(host.Window(0, &job).empty());
        ASSERT_EQ(job.width, 67);
        ASSERT_EQ(job.height, 54);
        job.zoom = 1.5;
        job.rotation = turn.rotation;
        double windowMean = 0;
        for (unsigned char v : job.window)
            windowMean += v;
        windowMean /= static_cast<double>(job.window.size());
        int shownWidth = 0;
        int shownHeight = 0;
        std::unique_ptr<CVDib> dib = host.renderer.MakeBitmap(job, shownWidth, shownHeight);
        ASSERT_NE(dib, nullptr);
        const CSize size = dib->GetDimensions();
        EXPECT_EQ(size.cx, turn.width);
        EXPECT_EQ(size.cy, turn.height);
        // Rows are stepped by the bitmap's own bytes per line, since they may be longer than width
        // times channels.
        const int stride = dib->Bpl();
        const BYTE* bits = dib->GetBMPImage();
        ASSERT_NE(bits, nullptr);
        const int channels = dib->GetBitCount() / 8;
        // Upright, the three black columns of 104 are left out. Counted in, they would pull the
        // mean down by about 3 percent and hide whether the scaling kept the grey.
        const int pictureWidth = turn.rotation == 0 ? 101 : size.cx;
        double mean = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < pictureWidth; ++x)
                mean += bits[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x * channels)];
        mean /= static_cast<double>(pictureWidth) * size.cy;
        // The condition on the rotation makes this loop run for the upright bitmap only, over
        // columns 101 to 103.
        for (int y = 0; turn.rotation == 0 && y < size.cy; ++y)
            for (int x = pictureWidth; x < size.cx; ++x)
                EXPECT_EQ(bits[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x * channels)], 0);
        EXPECT_NEAR(mean, windowMean, 1.0);
    }
}

// Pixels that are not square keep their shape on a thumbnail: its bitmap's height over its
// width is the image's in millimetres (rows x row spacing over columns x column spacing), turned
// or not, and so is the shown size the renderer reports.
TEST(ThumbnailEdges, PixelsThatAreNotSquareKeepTheImagesShape)
{
    // In millimetres ctwide is 320 x 0.6 = 192 high and 256 x 0.8 = 204.8 wide, a ratio of 0.9375.
    // For cttall it is 230.4 over 192, or 1.2. One lies below 1 and the other above, so swapped
    // spacings show up.
    struct Shape {
        const char* fixture;
        double rows, columns, rowSpacing, columnSpacing;
    };
    for (const Shape shape : {Shape{"ctwide", 320, 256, 0.6, 0.8}, Shape{"cttall", 256, 320, 0.9, 0.6}}) {
        SCOPED_TRACE(shape.fixture);
        Host host;
        ASSERT_TRUE(host.Started());
        ASSERT_NE(host.Add(shape.fixture), nullptr);
        host.Bind();
        ASSERT_EQ(host.Show(0), 2);
        double aspect[2] = {0, 0};
        host.Thumb(0)->GetParam(Id(CVThumbnailParameter::kAspect), aspect, nullptr);
        // The second value is the pixel's own height over its width, 0.75 for ctwide and 1.5 for
        // cttall, without the image's size in it.
        EXPECT_DOUBLE_EQ(aspect[1], shape.rowSpacing / shape.columnSpacing);
        CVThumbnailRenderer::Job job;
        ASSERT_FALSE(host.Window(0, &job).empty());
        for (const int rotation : {0, 90}) {
            job.rotation = rotation;
            int shownWidth = 0;
            int shownHeight = 0;
            std::unique_ptr<CVDib> dib = host.renderer.MakeBitmap(job, shownWidth, shownHeight);
            ASSERT_NE(dib, nullptr);
            const CSize size = dib->GetDimensions();
            const double image = (shape.rows * shape.rowSpacing) / (shape.columns * shape.columnSpacing);
            // After a quarter turn the sides have changed places, so the ratio is taken the other
            // way round. The height is used without its sign, which a top-down bitmap may carry as
            // negative.
            const double drawn = rotation == 0 ? static_cast<double>(std::abs(size.cy)) / size.cx
                                               : static_cast<double>(size.cx) / std::abs(size.cy);
            // The bitmap's width is cut to a multiple of 4 columns: 2% holds on these sizes.
            EXPECT_NEAR(drawn / image, 1.0, 0.02) << "turned " << rotation;
            const double shown = rotation == 0 ? static_cast<double>(shownHeight) / shownWidth
                                               : static_cast<double>(shownWidth) / shownHeight;
            EXPECT_NEAR(shown / image, 1.0, 0.02) << "turned " << rotation;
        }
    }
}

// A palette in the presentation information: every entry of a palette of 16 or 100 entries
// is reached from the 256 window levels, and one whose data is short draws as plain grey.
TEST(ThumbnailEdges, PalettesOfFewerThan256EntriesReachEveryEntry)
{
    // The third row declares 16 entries but brings 8 words, so it must fall back to grey: 255
    // distinct values with 254 as the highest, that is each value from 0 to 254.
    struct Row {
        int entries;
        int words;
        size_t distinct;
    };
    for (const Row row : {Row{16, 16, 16}, Row{100, 100, 100}, Row{16, 8, 255}}) {
        SCOPED_TRACE(row.entries);
        CVThumbnailParamWindowing windowing;
        CVThumbnailGSPSInfo info;
        info.m_nBitDepth = 8;
        info.m_nWindowCenter = 128;
        info.m_nWindowWidth = 256;
        info.m_nPresentationShape = 0;
        info.m_palette.entries = row.entries;
        info.m_palette.bits = 16;
        // Entry k holds k in its high byte, so a byte of the finished table names the palette
        // entry it came from; entry 15 is 0x0F00 and shows as 15.
        for (int k = 0; k < row.words; ++k)
            info.m_palette.data.push_back(static_cast<WORD>(k << 8));
        ASSERT_EQ(windowing.PrepareGrayProcessing(&info, 1, nullptr, 0, 0, 0, 255, 0), 2);
        const std::vector<BYTE> table = windowing.GetTable();
        ASSERT_EQ(table.size(), 256u);
        const std::set<BYTE> values(table.begin(), table.end());
        // With 256 levels over 100 entries each entry gets two or three levels. An index that ran
        // straight up and stopped at the last entry would still reach them all, but one that
        // skipped entries would not.
        EXPECT_EQ(values.size(), row.distinct);
        EXPECT_EQ(*values.rbegin(), row.words == row.entries ? row.entries - 1 : 254);
    }
}
