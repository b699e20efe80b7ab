// The simple and fusion views' parameters on frames made with numpy through dump2dcm: the
// pictures against dcmj2pnm (and numpy's blend), fit, zoom and window steps, the error state,
// resets and the set's own values.
#include "SimpleViewFrames.h"

#include "Ostrel/XDIPP.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/V2DUIDisplayImage.h"
#include "testkit/TestKit.h"
#include "viewer/viewmodel/SimpleViewIds.h"
#include "viewer/viewmodel/SimpleViewPixels.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/viewmodel/VSimpleParam.h"
#include "viewer/viewmodel/VSimpleParam2.h"
#include "viewer/viewmodel/VSimpleParamSet.h"
#include "viewer/viewmodel/VSimpleParamSet2.h"
#include "viewer/viewmodel/VSimpleView.h"
#include "viewer/viewmodel/VSimpleView2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace simpleviewparamtest {

using simpleviewframes::Folder;
using simpleviewframes::StoredFrame;

// The index picks the component and is 0 when left out. Values of the set as a whole, such as the
// start index, are sent with -1.
std::uint64_t Id(unsigned int id, int index = 0)
{
    return CVParamIDGen::GenID(CString(L"2D"), id, index);
}

// The rows of a bitmap, unpadded.
std::vector<unsigned char> Rows(const CVDib& dib, int bytesPerPixel)
{
    const CSize size = dib.GetDimensions();
    // A bitmap's height may be negative to mark its row order; only the number of rows counts
    // here.
    const int height = std::abs(static_cast<int>(size.cy));
    // The bytes that carry pixels, which can be fewer than the bitmap's own row length: 511 grey
    // pixels take 511 bytes in a row of 512. Copying row by row leaves the padding out.
    const size_t row = static_cast<size_t>(size.cx) * static_cast<size_t>(bytesPerPixel);
    std::vector<unsigned char> out(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + y * row, dib.GetBMPImage() + static_cast<size_t>(y) * dib.Bpl(), row);
    return out;
}

// A bitmap's rows top first (bitmaps hold the bottom row first).
std::vector<unsigned char> TopDown(const CVDib& dib)
{
    // Reads one byte per pixel, so this serves grey bitmaps only.
    std::vector<unsigned char> rows = Rows(dib, 1);
    const size_t width = static_cast<size_t>(dib.GetDimensions().cx);
    std::vector<unsigned char> out(rows.size());
    // An empty bitmap has width 0 and would otherwise divide by zero.
    const size_t height = width > 0 ? rows.size() / width : 0;
    for (size_t y = 0; y < height; ++y)
        std::memcpy(out.data() + y * width, rows.data() + (height - 1 - y) * width, width);
    return out;
}

// dcmj2pnm's picture brought to the pipeline's width (it lowers widths to a multiple of four)
// by linear steps between pixel centres.
std::vector<unsigned char> ToWidth(const std::vector<unsigned char>& picture, int width, int to)
{
    // An empty picture, the sign of a failed rendering, is passed on empty so that the comparison
    // fails on it.
    if (picture.empty() || width == to)
        return picture;
    const int height = static_cast<int>(picture.size()) / width;
    std::vector<unsigned char> out(static_cast<size_t>(to) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < to; ++x) {
            // Maps the centre of a target pixel to the source. From 511 to 508, x = 0 lands at 0.5
            // * 511 / 508 - 0.5 = 0.003 and x = 507 at 509.997. The limits keep positions inside
            // the row when a picture is widened.
            const double source = std::clamp((x + 0.5) * width / to - 0.5, 0.0, width - 1.0);
            const int left = static_cast<int>(source);
            // On the last column both neighbours are the same pixel, so the read stays within its
            // row.
            const int right = std::min(left + 1, width - 1);
            const double f = source - left;
            out[static_cast<size_t>(y) * to + x] = static_cast<unsigned char>(
                picture[static_cast<size_t>(y) * width + left] * (1 - f) + picture[static_cast<size_t>(y) * width + right] * f);
        }
    return out;
}

// Bytes differ by 255 at most, so the 256 returned for unequal sizes or empty input fails any
// tolerance. A missing picture therefore never passes as a match.
int LargestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size() || a.empty())
        return 256;
    int largest = 0;
    for (size_t n = 0; n < a.size(); ++n)
        largest = std::max(largest, std::abs(static_cast<int>(a[n]) - static_cast<int>(b[n])));
    return largest;
}

// Repeatable bytes that differ by seed. The n / 13 part keeps rows apart: n * 7 alone repeats
// after 256 bytes, and rows of 256 or 512 would all look alike, hiding a row copied to the wrong
// place.
simpleview::ResultImage Pattern(int width, int height, int bytes, int seed)
{
    simpleview::ResultImage image;
    image.width = width;
    image.height = height;
    image.bytesPerPixel = bytes;
    const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) *
                         static_cast<size_t>(std::max(bytes, 0));
    // Holds at least one byte even for an empty size, so a test with width 0 sees the size refused
    // and not a missing buffer.
    image.pixels = std::make_unique<unsigned char[]>(std::max<size_t>(count, 1));
    for (size_t n = 0; n < count; ++n)
        image.pixels[n] = static_cast<unsigned char>((n * 7 + static_cast<size_t>(seed) * 31 + n / 13) % 256);
    return image;
}

// Writes bare pixels without a header, so the script has to be told the sizes. The stream closes
// on return, and the tool run next finds the whole file.
void WriteRaw(const std::filesystem::path& path, const simpleview::ResultImage& image)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.pixels.get()),
              static_cast<std::streamsize>(static_cast<size_t>(image.width) * image.height * image.bytesPerPixel));
}

// A set and its view in one relation of a real relation manager, as a container ties them.
template <typename Set, typename View>
class Related : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A session that did not start ends the setup, and the test body is then skipped.
        ASSERT_TRUE(session.Started());
        session.Lookups().SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        // Made before the reset and the position below, so that both already act on a set and view
        // that are tied together.
        relations.CreateRelation(nullptr, &view, nullptr, &set, nullptr, nullptr);
        set.Reset(-1);
        RECT whole = {0, 0, 512, 512};
        view.SetPosition(&whole);
    }
    // Runs while the set and the view still exist. Both are declared after the relation manager
    // and would otherwise be gone before the relation is.
    void TearDown() override { relations.DeleteRelation(set.GetRelationID()); }
    // Reads the picture from the view, not from the parameter, so a check on it also proves that
    // the picture got there. Null means that the view shows nothing.
    CVDib* Shown() { return view.GetDisplayImage()->GetDib(); }
    DcmTestSession session{L"SIMPLE_VIEW_TEST"};
    CVRelationManager relations;
    Set set;
    View view{0};
};

using SimpleParam = Related<CVSimpleParamSet, CVSimpleView>;
using FusionParam = Related<CVSimpleParamSet2, CVSimpleView2>;

// The cast is unchecked: it relies on component 0 being the set's own kind of parameter. The
// reference is good only as long as the set keeps that component.
CVSimpleParam& First(CVSimpleParamSet& set)
{
    return *static_cast<CVSimpleParam*>(set.GetChildParam(0));
}

CVSimpleParam2& First(CVSimpleParamSet2& set)
{
    return *static_cast<CVSimpleParam2*>(set.GetChildParam(0));
}

int Extra[2] = {0, 0};

} // namespace simpleviewparamtest

using namespace simpleviewparamtest;

TEST(SimpleViewPixels, BitmapRowsKeepTheirPixelsAtEveryWidth)
{
    // The row lengths cover padding of none (512), one byte (511, 7 and 301 * 3 = 903) and two
    // bytes (3 * 2 = 6), each of which would slant the picture if the padding were miscounted.
    struct Case {
        int width, height, bytes;
        bool flip;
    } cases[] = {{511, 7, 1, false}, {301, 5, 3, false}, {512, 4, 1, false}, {3, 6, 2, false}, {301, 5, 3, true},
                 {7, 9, 1, true}};
    for (const Case& c : cases) {
        const simpleview::ResultImage result = Pattern(c.width, c.height, c.bytes, c.width);
        std::unique_ptr<CVDib> dib = simpleview::MakeResultBitmap(result, c.flip);
        ASSERT_NE(dib, nullptr) << c.width;
        const std::vector<unsigned char> rows = Rows(*dib, c.bytes);
        const size_t row = static_cast<size_t>(c.width) * c.bytes;
        for (int y = 0; y < c.height; ++y) {
            // When flipped, bitmap row 0 comes from the last source row: with 9 rows, row 0 is
            // source row 8.
            const int source = c.flip ? c.height - 1 - y : y;
            EXPECT_EQ(0, std::memcmp(rows.data() + y * row, result.pixels.get() + source * row, row))
                << c.width << " x " << c.bytes << " row " << y;
        }
    }
}

TEST(SimpleViewPixels, TheBlendEqualsNumpysOnTheLargerCanvas)
{
    // The percent is the second image's share. The last case has neither image larger both ways:
    // 301 x 11 and 300 x 12 need a canvas of 301 x 12, with an odd pixel left over when centring.
    struct Case {
        int wa, ha, wb, hb, bytes, percent;
    } cases[] = {
        {512, 512, 256, 256, 1, 50}, {256, 256, 512, 512, 1, 73}, {64, 48, 31, 21, 3, 33},
        {40, 40, 40, 40, 1, 150},  // limited to 100: the second image alone
        {40, 40, 40, 40, 1, -20},  // limited to 0: the first alone
        {301, 11, 300, 12, 1, 99},
    };
    for (const Case& c : cases) {
        const simpleview::ResultImage a = Pattern(c.wa, c.ha, c.bytes, 1);
        const simpleview::ResultImage b = Pattern(c.wb, c.hb, c.bytes, 2);
        std::unique_ptr<CVDib> fused = simpleview::BlendResults(a, b, c.percent);
        ASSERT_NE(fused, nullptr);
        EXPECT_EQ(fused->GetDimensions().cx, std::max(c.wa, c.wb));
        WriteRaw(Folder() / "a.raw", a);
        WriteRaw(Folder() / "b.raw", b);
        const std::filesystem::path out = Folder() / "fused.raw";
        // Each pass writes to the same files, so a failed run must stop the test, or the result of
        // the pass before would be read as this one's.
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " +
                                   testkit::Quote(std::filesystem::path(PELIDOR_TEST_DATA) / "blend_oracle.py") + " " +
                                   testkit::Quote(Folder() / "a.raw") + " " + std::to_string(c.wa) + " " +
                                   std::to_string(c.ha) + " " + testkit::Quote(Folder() / "b.raw") + " " +
                                   std::to_string(c.wb) + " " + std::to_string(c.hb) + " " + std::to_string(c.percent) +
                                   " " + std::to_string(c.bytes) + " " + testkit::Quote(out)),
                  0);
        // Compared without tolerance: the rounding has to match the script's as well.
        EXPECT_EQ(Rows(*fused, c.bytes), simpleviewframes::ReadBytes(out)) << c.wa << " " << c.percent;
    }
    // 512 and 256 at 50: the second image lies on rows and columns 128 to 383.
    const simpleview::ResultImage a = Pattern(512, 512, 1, 3);
    // Centred, the smaller image starts at (512 - 256) / 2 = 128 and ends at 128 + 255 = 383.
    const simpleview::ResultImage b = Pattern(256, 256, 1, 4);
    std::unique_ptr<CVDib> fused = simpleview::BlendResults(a, b, 50);
    const std::vector<unsigned char> rows = Rows(*fused, 1);
    // The cast comes after the sum, so the halves are not cut one by one: 3 and 5 give 1.5 + 2.5 =
    // 4, not 1 + 2 = 3.
    EXPECT_EQ(rows[128 * 512 + 128], static_cast<unsigned char>(a.pixels[128 * 512 + 128] * 0.5 + b.pixels[0] * 0.5));
    // One pixel outside the second image the first still counts only half, as if it were blended
    // with black.
    EXPECT_EQ(rows[127 * 512 + 127], static_cast<unsigned char>(a.pixels[127 * 512 + 127] * 0.5));
    EXPECT_EQ(rows[383 * 512 + 383], static_cast<unsigned char>(a.pixels[383 * 512 + 383] * 0.5 + b.pixels[255 * 256 + 255] * 0.5));
}

// Each refusal is a null result: an empty width or height, four bytes per pixel, an image without
// pixels, two images of different depth, or one empty image in a blend.
TEST(SimpleViewPixels, ResultsThatCannotBeShownGiveNoBitmap)
{
    const simpleview::ResultImage grey = Pattern(8, 8, 1, 1);
    const simpleview::ResultImage colour = Pattern(8, 8, 3, 1);
    EXPECT_EQ(simpleview::MakeResultBitmap(Pattern(0, 8, 1, 1), false), nullptr);
    EXPECT_EQ(simpleview::MakeResultBitmap(Pattern(8, 0, 1, 1), false), nullptr);
    EXPECT_EQ(simpleview::MakeResultBitmap(Pattern(8, 8, 4, 1), false), nullptr);
    EXPECT_EQ(simpleview::MakeResultBitmap(simpleview::ResultImage(), false), nullptr);
    EXPECT_EQ(simpleview::BlendResults(grey, colour, 50), nullptr);
    EXPECT_EQ(simpleview::BlendResults(Pattern(0, 8, 1, 1), grey, 50), nullptr);
}

TEST_F(SimpleParam, AFitAtFullSizeShowsWhatDcmj2pnmShows)
{
    for (const char* name : {"ct512", "ct511"}) {
        StoredFrame frame(name);
        ASSERT_TRUE(frame.ready) << name;
        const int size = std::string(name) == "ct512" ? 512 : 511;
        EXPECT_EQ(set.SetParam(Id(simpleview::kNewImage), &frame.store, Extra), 2);
        // As large as the image itself, so the fit comes out at a zoom of exactly 1 and the pixels
        // can be compared without scaling.
        RECT rect = {0, 0, size, size};
        set.SetParam(Id(simpleview::kFit), &rect, nullptr);
        EXPECT_DOUBLE_EQ(First(set).GetZoom(), 1.0);
        ASSERT_NE(Shown(), nullptr);
        // Clears the two lowest bits, which lowers 511 to 508 and leaves 512 as it is.
        EXPECT_EQ(Shown()->GetDimensions().cx, size & ~3);
        EXPECT_LE(LargestDifference(TopDown(*Shown()), ToWidth(simpleviewframes::Rendered(name, 40, 400), size, size & ~3)), 2)
            << name;
        // A window step changes the picture as the new window predicts.
        int step = 30;
        set.SetParam(Id(simpleview::kWindowWidth), &step, nullptr);
        int width = 0, level = 0;
        // The window after the step is read back and given to dcmj2pnm, so the test does not
        // depend on how far a step of 30 goes. The check below makes sure that it went somewhere.
        First(set).GetPipeline()->GetWindowingFactor(width, level);
        EXPECT_NE(width, 400);
        EXPECT_LE(LargestDifference(TopDown(*Shown()), ToWidth(simpleviewframes::Rendered(name, level, width), size, size & ~3)),
                  2)
            << name;
        // A new image keeps the zoom and window of the one before, so without this reset the next
        // frame would start with the stepped window instead of 40 and 400. It also runs while this
        // pass's frame still exists.
        set.Reset(-1);
    }
}

TEST_F(SimpleParam, FitZoomAndANewImageKeepTheView)
{
    StoredFrame first("ct512");
    StoredFrame second("ct511");
    set.SetParam(Id(simpleview::kNewImage), &first.store, Extra);
    // The tighter side decides: 400 / 512 is 0.78 and 300 / 512 is 0.59, so the height sets the
    // zoom.
    RECT rect = {0, 0, 400, 300};
    set.SetParam(Id(simpleview::kFit), &rect, nullptr);
    EXPECT_DOUBLE_EQ(First(set).GetZoom(), 300.0 / 512.0);
    EXPECT_EQ(First(set).GetPan(), CPoint(0, 0));
    int zoomStep = 5;
    set.SetParam(Id(simpleview::kZoom), &zoomStep, nullptr);
    int delta[2] = {6, -4};
    set.SetParam(Id(simpleview::kPan), delta, nullptr);
    EXPECT_EQ(First(set).GetPan(), CPoint(6, -4));
    int windowStep = -12;
    set.SetParam(Id(simpleview::kWindowLevel), &windowStep, nullptr);
    // Taken after the steps and before the second image, so what is compared is the user's changed
    // view and not the values the fit gave.
    const double zoom = First(set).GetPipeline()->GetZoomFactor();
    int width = 0, level = 0;
    First(set).GetPipeline()->GetWindowingFactor(width, level);
    set.SetParam(Id(simpleview::kNewImage), &second.store, Extra);
    int newWidth = 0, newLevel = 0;
    First(set).GetPipeline()->GetWindowingFactor(newWidth, newLevel);
    EXPECT_DOUBLE_EQ(First(set).GetPipeline()->GetZoomFactor(), zoom);
    EXPECT_EQ(newWidth, width);
    EXPECT_EQ(newLevel, level);
    // The image's own geometry answers; an unknown id leaves its output alone.
    int size[2] = {0, 0};
    EXPECT_EQ(set.GetParam(Id(simpleview::kImageSize), size, nullptr), 2);
    // Already the second image's width: the view is kept over the change, the geometry is not.
    EXPECT_EQ(size[0], 511);
    // Any value the call would not write by itself. The return is 2 for an unknown id too, so only
    // the unchanged 77 shows that nothing was answered.
    int untouched = 77;
    EXPECT_EQ(First(set).GetParam(Id(31999), &untouched, nullptr), 2);
    EXPECT_EQ(untouched, 77);
}

TEST_F(SimpleParam, NoImageShowsNothingUntilTheNextImage)
{
    StoredFrame frame("ct512");
    set.SetParam(Id(simpleview::kNewImage), &frame.store, Extra);
    ASSERT_NE(Shown(), nullptr);
    set.SetParam(Id(simpleview::kNoImage), nullptr, nullptr);
    EXPECT_EQ(Shown(), nullptr);
    // Stays without a bitmap while the no-image state lasts, even when an update is asked for
    // directly.
    EXPECT_EQ(First(set).UpdateDIB(), 0);
    set.SetParam(Id(simpleview::kNewImage), &frame.store, Extra);
    EXPECT_NE(Shown(), nullptr);
    // The next image, even the same one as before, clears the state without a reset.
    EXPECT_EQ(First(set).GetErrorFlag(), 0);
    // A null image and steps without a pipeline do nothing.
    set.Reset(-1);
    EXPECT_EQ(First(set).ProcessNewImg(nullptr, 0), -1);
    int step = 3;
    // The steps return 2 although there is no pipeline to act on, so callers can't tell from the
    // result that nothing happened.
    EXPECT_EQ(set.SetParam(Id(simpleview::kZoom), &step, nullptr), 2);
    EXPECT_EQ(set.SetParam(Id(simpleview::kWindowWidth), &step, nullptr), 2);
}

TEST_F(SimpleParam, TheStartIndexStaysAmongTheComponents)
{
    // Component 0 is already there; three more make the valid indexes 0 to 3. A start of 7 is then
    // limited to 3 and one of -5 to 0.
    for (int k = 1; k < 4; ++k)
        set.AddComponent(new CVSimpleParam(k));
    struct Case {
        int value, expected;
    } cases[] = {{7, 3}, {-5, 0}, {2, 2}, {3, 3}};
    for (const Case& c : cases) {
        int value = c.value;
        set.SetParam(Id(simpleview::kStartIndex, -1), &value, nullptr);
        int start = -1;
        set.GetParam(Id(simpleview::kStartIndex, -1), &start, nullptr);
        EXPECT_EQ(start, c.expected) << c.value;
    }
    int mark = 1;
    set.SetParam(Id(simpleview::kMarkAll, -1), &mark, nullptr);
    // Takes no value: the mark just set to 1 on all components turns to 0.
    set.SetParam(Id(simpleview::kMarkInvert, -1), nullptr, nullptr);
    int read = -1;
    EXPECT_EQ(set.GetParam(Id(simpleview::kMark, 2), &read, nullptr), 2);
    EXPECT_EQ(read, 0);
    // No component has index 9, which is reported as -1, unlike an unknown id on an existing
    // component.
    EXPECT_EQ(set.GetParam(Id(simpleview::kMark, 9), &read, nullptr), -1);
}

TEST_F(FusionParam, WindowingReachesTheSecondImageOnlyAtAHundred)
{
    StoredFrame base("ct512");
    StoredFrame over("ct511");
    // A new image goes to the current slot, which is 0 at first. The slot has to be switched
    // before the second image is sent, or that one would replace the first.
    set.SetParam(Id(simpleview::kNewImage), &base.store, Extra);
    int one = 1;
    set.SetParam(Id(simpleview::kCurrentImage), &one, nullptr);
    set.SetParam(Id(simpleview::kNewImage), &over.store, Extra);
    // The step goes to one image only: the second at a blend of 100, the first at anything less,
    // even at 99.
    struct Case {
        int blend;
        int changed;
    } cases[] = {{100, 1}, {50, 0}, {99, 0}, {0, 0}};
    for (const Case& c : cases) {
        int blend = c.blend;
        set.SetParam(Id(simpleview::kBlendPercent), &blend, nullptr);
        // Read anew in each case, because the steps add up from case to case.
        int before[2][2] = {};
        for (int k = 0; k < 2; ++k)
            First(set).GetPipeline(k)->GetWindowingFactor(before[k][0], before[k][1]);
        int step = 20;
        set.SetParam(Id(simpleview::kWindowWidth), &step, nullptr);
        for (int k = 0; k < 2; ++k) {
            int width = 0, level = 0;
            First(set).GetPipeline(k)->GetWindowingFactor(width, level);
            // Checks both sides at once: the chosen image's width must change and the other's must
            // not.
            EXPECT_EQ(width != before[k][0], k == c.changed) << "blend " << c.blend << " image " << k;
        }
    }
}

TEST_F(FusionParam, TheFusedPictureIsNumpysBlendOfTheTwoResults)
{
    StoredFrame base("ct512");
    StoredFrame over("grey256");
    set.SetParam(Id(simpleview::kNewImage), &base.store, Extra);
    int one = 1;
    set.SetParam(Id(simpleview::kCurrentImage), &one, nullptr);
    set.SetParam(Id(simpleview::kNewImage), &over.store, Extra);
    int percent = 40;
    set.SetParam(Id(simpleview::kBlendPercent), &percent, nullptr);
    RECT rect = {0, 0, 512, 512};
    // The fit follows the images and the percent, so both results and the fused bitmap checked
    // below belong to the same final state.
    set.SetParam(Id(simpleview::kFit), &rect, &percent);
    ASSERT_NE(First(set).GetFusedBitmap(), nullptr);
    // The script is given the very results the blend starts from, so the comparison tests the
    // blending alone and not the scaling or windowing before it.
    const simpleview::ResultImage a = simpleview::TakeResult(*First(set).GetPipeline(0));
    const simpleview::ResultImage b = simpleview::TakeResult(*First(set).GetPipeline(1));
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    WriteRaw(Folder() / "fa.raw", a);
    WriteRaw(Folder() / "fb.raw", b);
    const std::filesystem::path out = Folder() / "ffused.raw";
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " +
                               testkit::Quote(std::filesystem::path(PELIDOR_TEST_DATA) / "blend_oracle.py") + " " +
                               testkit::Quote(Folder() / "fa.raw") + " " + std::to_string(a.width) + " " +
                               std::to_string(a.height) + " " + testkit::Quote(Folder() / "fb.raw") + " " +
                               std::to_string(b.width) + " " + std::to_string(b.height) + " 40 1 " +
                               testkit::Quote(out)),
              0);
    EXPECT_EQ(Rows(*First(set).GetFusedBitmap(), 1), simpleviewframes::ReadBytes(out));
    ASSERT_NE(Shown(), nullptr);
    // The parameter's own bitmap and the one in the view are checked apart, since the first could
    // be right without having been passed on.
    EXPECT_EQ(Rows(*Shown(), 1), simpleviewframes::ReadBytes(out));
    // The caller supplies the bitmap and the call fills it.
    CVDib copy;
    set.GetParam(Id(simpleview::kFusedBitmap), &copy, nullptr);
    EXPECT_EQ(copy.GetDimensions(), First(set).GetFusedBitmap()->GetDimensions());
    // A colour image cannot lie over a grey one: refused, and the blend shows nothing new.
    StoredFrame colour("rgb301");
    EXPECT_EQ(set.SetParam(Id(simpleview::kNewImage), &colour.store, Extra), 0);
    // The refused image leaves the second slot empty: the grey image that was there is gone, while
    // the first slot keeps its own.
    EXPECT_EQ(First(set).GetPipeline(1), nullptr);
    EXPECT_NE(First(set).GetPipeline(0), nullptr);
}

TEST_F(FusionParam, AResetWhileTheSecondImageLoadsKeepsTheFirst)
{
    StoredFrame base("ct512");
    StoredFrame over("ct511");
    set.SetParam(Id(simpleview::kNewImage), &base.store, Extra);
    int one = 1;
    set.SetParam(Id(simpleview::kCurrentImage), &one, nullptr);
    set.SetParam(Id(simpleview::kNewImage), &over.store, Extra);
    // Clears only the current slot, which is 1 here. With the slot back at 0, the same call below
    // takes the first image away, so the argument 0 does not name the slot.
    set.Reset(0);
    EXPECT_NE(First(set).GetPipeline(0), nullptr);
    EXPECT_EQ(First(set).GetPipeline(1), nullptr);
    int zero = 0;
    set.SetParam(Id(simpleview::kCurrentImage), &zero, nullptr);
    set.Reset(0);
    EXPECT_EQ(First(set).GetPipeline(0), nullptr);
}
