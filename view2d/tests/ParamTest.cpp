/*
 * Tests how one image of a 2D view keeps and answers its display state: zoom, pan, orientation,
 * filters, colour table, subtraction mask and lent pixel buffers. State goes in and out through
 * numeric ids and untyped pointers, so each test must hand over the type its id expects. A test
 * image is made valid and given a size first, and pixels are added where a case needs them.
 * Expected values come from case tables, or from Python scripts that get the same cases as text
 * and answer a flat list of numbers. Some tests put the image in a set, lay it out there, or send
 * it through a memory file and back. The threaded ones rely on a lent buffer staying locked by the
 * thread that took it until that thread gives it back.
 */
#include "TestHost.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/tests/NumpyOracle.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "base/MemFile.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <cstring>
#include <random>
#include <atomic>
#include <cmath>
#include <sstream>
#include <thread>

namespace {

// An image parameter with an image of a given size, as the new-image step leaves it.
class ShownParam : public CV2DParam {
public:
    // Leaves the image valid but without pixels, which is a state of its own in the tests below: a
    // mask or a copy can then be asked for and comes back null.
    explicit ShownParam(int index, int width = 100, int height = 80) : CV2DParam(index)
    {
        SetImageGeometry(width, height, 2);
        int valid = 1;
        // An image that was never given 10400 answers its gets with -1, so without this step the
        // reads in Get would fail.
        SetParam(10400, &valid, nullptr);
        m_displayedArea = RECT{0, 0, width, height};
    }
    void GivePixels()
    {
        // The trailing parentheses zero the buffer. Two bytes are taken for each pixel, and the
        // cast comes first so that the product is computed in size_t rather than int.
        m_pixels = SharedBytes(new unsigned char[static_cast<size_t>(m_width) * m_height * 2]());
    }
    // Replaces the pixel buffer with a copy of the samples. The geometry is left alone, so the
    // number of samples must be width times height from the constructor, such as 12 for 4 x 3.
    void GiveSamples(const std::vector<std::int16_t>& samples, int isSigned)
    {
        m_pixels = SharedBytes(new unsigned char[samples.size() * 2]);
        std::memcpy(m_pixels.get(), samples.data(), samples.size() * 2);
        m_pixelRepresentation = isSigned;
    }
    // Copies the subtraction mask out as 16-bit samples. If the mask has a size but no buffer the
    // result is zeros, and if it has no size the result is empty.
    std::vector<std::int16_t> Mask() const
    {
        std::vector<std::int16_t> mask(static_cast<size_t>(m_mask.width) * m_mask.height);
        if (m_mask.pixels)
            std::memcpy(mask.data(), m_mask.pixels.get(), mask.size() * 2);
        return mask;
    }
    int MaskMean() const { return m_mask.offset; }
    int MaskBuild() const { return m_mask.off; }
    int MaskShiftX() const { return m_mask.shiftX; }
    int MaskFirst() const { return m_mask.firstFrame; }
    int MaskLast() const { return m_mask.lastFrame; }
    void Hide(int flag) { m_hidden = flag; }
    void SetAspect(double x, double y)
    {
        m_aspectX = x;
        m_aspectY = y;
    }
    void SetArea(RECT area) { m_displayedArea = area; }
    const unsigned char* Pixels() const { return m_pixels.get(); }
    double Zoom() { return Get<double>(10101); }
    // The id decides what is written through the pointer, so T must match it: double for 10101,
    // two ints for 10102, CString for 31027. An answer other than 2 fails the test, so a value
    // that is filled with answer 0, such as 32067, has to be read with GetParam directly.
    template <typename T>
    T Get(unsigned int id)
    {
        T value{};
        EXPECT_EQ(GetParam(CVParamIDGen::GenID(L"2D", 0, id, GetComponentID()), &value, nullptr), 2) << id;
        return value;
    }
    // Hands back the answer unchecked, because its meaning varies by id: 2 and 0 can both be a
    // success. The value may be null where the id allows it, as 10422 does.
    int Set(unsigned int id, void* value, void* extra = nullptr)
    {
        return SetParam(CVParamIDGen::GenID(L"2D", 0, id, GetComponentID()), value, extra);
    }
};

TEST(ParamTest, ZoomStepsAreClampedAndKeepThePointUnderTheCursor)
{
    plimsortest::Host host;
    // A step counts in hundredths and is added, not multiplied: 2.0 with -20 gives 1.8. The result
    // is held between 0.1 and 100, so 0.5 with -100 would be -0.5 and ends at 0.1.
    const struct {
        double start;
        int step;
        double expected;
    } cases[] = {{0.5, -100, 0.1}, {1.0, 20, 1.2}, {99.5, 100, 100.0}, {2.0, -20, 1.8}, {0.1, -5, 0.1}};
    for (const auto& c : cases) {
        ShownParam param(0);
        double zoom = c.start;
        // 10106 sets the zoom outright, while setting 10101 adds a step to it. Reading 10101 gives
        // the zoom itself, not the last step.
        param.Set(10106, &zoom);
        int step = c.step;
        EXPECT_EQ(param.Set(10101, &step), 2);
        EXPECT_NEAR(param.Zoom(), c.expected, 1e-12) << c.start << " " << c.step;
    }
    // With smart zoom the image point under the cursor stays where it was.
    CV2DParamSet set(0);
    auto* param = new ShownParam(0, 400, 300);
    // The set takes the image over. The test goes on using the raw pointer but must not delete it.
    set.AppendImage(param);
    RECT view = {0, 0, 800, 600};
    int refit = 0;
    set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10104, -1), &view, &refit);
    double zoom = 2.0;
    param->Set(10106, &zoom);
    const POINT cursor = {520, 180};
    const CPoint before = param->ConvertView2Image(CPoint(cursor.x, cursor.y));
    int step = 50;
    // The cursor travels as the extra argument, and the cast is there only because that argument
    // is not const. The zoom goes from 2.0 to 2.5.
    param->Set(10101, &step, const_cast<POINT*>(&cursor));
    const CPoint after = param->ConvertView2Image(CPoint(cursor.x, cursor.y));
    // Points have whole-number coordinates, so rounding may move the result by one pixel although
    // the image point is kept.
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
}

TEST(ParamTest, FlipsAndRotationsComposeAsTheScreenShowsThem)
{
    std::ostringstream input;
    // The 16 cases are stored and written to the oracle in the same order, since its answers are
    // matched by position: two numbers for each case, the rotation and then the mirror.
    std::vector<std::array<int, 3>> cases;
    for (int rotation : {0, 90, 180, 270})
        for (int mirror : {0, 1})
            for (int horizontal : {0, 1}) {
                cases.push_back({rotation, mirror, horizontal});
                input << rotation << ' ' << mirror << ' ' << horizontal << '\n';
            }
    const std::vector<double> expected = RunNumpyOracle("orientation.py", input.str());
    ASSERT_EQ(expected.size(), cases.size() * 2);
    for (size_t i = 0; i < cases.size(); ++i) {
        ShownParam param(0);
        // 10421 adds a turn to the present rotation. On a fresh image, which starts at 0, the turn
        // is the rotation itself.
        int turn = cases[i][0];
        param.Set(10421, &turn);
        if (cases[i][1] != 0) {
            // The mirrored starting state is reached by a flip, which also turns an image lying on
            // its side by 180 degrees.
            int horizontal = 1;
            param.Set(10420, &horizontal);
            // A horizontal flip of an upright image changes only the mirror.
            ASSERT_EQ(param.Get<int>(10421), (cases[i][0] == 90 || cases[i][0] == 270) ? (cases[i][0] + 180) % 360
                                                                                           : cases[i][0]);
            int back = param.Get<int>(10421);
            // Takes that extra turn back so that the case starts at its own rotation: from 90 the
            // flip leads to 270, undo is (90 - 270 + 360) % 360 = 180, and 270 + 180 comes round
            // to 90.
            int undo = (cases[i][0] - back + 360) % 360;
            param.Set(10421, &undo);
        }
        int horizontal = cases[i][2];
        // This is the flip under test; what came before only built the starting orientation.
        param.Set(10420, &horizontal);
        EXPECT_EQ(param.Get<int>(10421), static_cast<int>(expected[2 * i])) << i;
        EXPECT_EQ(param.Get<int>(10420), static_cast<int>(expected[2 * i + 1])) << i;
    }
    ShownParam param(0);
    // Turns add up and wrap at a full circle: 270 and 90 give 0, not 360.
    int turn = 270;
    param.Set(10421, &turn);
    turn = 90;
    param.Set(10421, &turn);
    EXPECT_EQ(param.Get<int>(10421), 0);
}

TEST(ParamTest, TheRefitShowsTheRegionInTheView)
{
    // The cases cover turned images, pixels that are not square and a region smaller than the
    // image. In the first one a scale of 4 shows 100 x 80 as 400 x 320, which fills the width of
    // the 400 x 400 view and fits its height.
    const struct {
        int width, height;
        double ax, ay;
        int viewW, viewH, rotation;
        RECT area;
    } cases[] = {
        {100, 80, 1, 1, 400, 400, 0, {0, 0, 100, 80}},   {100, 80, 1, 1, 400, 400, 90, {0, 0, 100, 80}},
        {100, 80, 1, 1, 300, 500, 180, {0, 0, 100, 80}}, {100, 80, 1, 1, 300, 500, 270, {0, 0, 100, 80}},
        {512, 256, 1, 2, 600, 400, 0, {0, 0, 512, 256}}, {512, 256, 2, 1, 600, 400, 90, {0, 0, 512, 256}},
        {200, 200, 1, 1, 500, 300, 0, {50, 20, 150, 120}},
    };
    std::ostringstream input;
    for (const auto& c : cases)
        input << c.width << ' ' << c.height << ' ' << c.ax << ' ' << c.ay << ' ' << c.viewW << ' ' << c.viewH << ' '
              << c.rotation << ' ' << c.area.left << ' ' << c.area.top << ' ' << c.area.right << ' ' << c.area.bottom
              << '\n';
    const std::vector<double> expected = RunNumpyOracle("refit.py", input.str());
    // The oracle answers three numbers for each case: the zoom, then the width and height at which
    // the region is shown. The checks below index them as 3 * i, 3 * i + 1 and 3 * i + 2.
    ASSERT_EQ(expected.size(), std::size(cases) * 3);
    plimsortest::Host host;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        ShownParam param(0, c.width, c.height);
        param.SetAspect(c.ax, c.ay);
        int turn = c.rotation;
        param.Set(10421, &turn);
        param.SetArea(c.area);
        RECT view = {0, 0, c.viewW, c.viewH};
        EXPECT_EQ(param.SetPosition(&view, 0), 0);
        EXPECT_NEAR(param.Zoom(), expected[3 * i], 1e-9) << i;
        // The region fills the view along one side and fits along the other.
        EXPECT_TRUE(std::fabs(expected[3 * i + 1] - c.viewW) < 1e-6 || std::fabs(expected[3 * i + 2] - c.viewH) < 1e-6);
        EXPECT_LE(expected[3 * i + 1], c.viewW + 1e-6);
        EXPECT_LE(expected[3 * i + 2], c.viewH + 1e-6);
    }
    ShownParam empty(0, 0, 0);
    RECT view = {0, 0, 100, 100};
    EXPECT_EQ(empty.SetPosition(&view, 0), 0);
    EXPECT_EQ(empty.Zoom(), 0.0); // nothing to fit: nothing changes
}

// A state kept while another series is shown and loaded back onto its pane: the pane lays the
// image out in the cell it was kept for, and an image zoomed and panned past its edge stays as it
// was. A cell of another size refits as before.
TEST(ParamTest, AStateLoadedBackIntoItsOwnCellKeepsZoomAndPan)
{
    plimsortest::Host host;
    // The cell does not begin at the origin; it measures 536 x 460.
    RECT cell = {2, 2, 538, 462};
    const auto viewRect = [](CV2DParamSet& set, RECT& rect, int refit) {
        set.SetParam(CVParamIDGen::GenID(CString(), 0, 10115, -1), &rect, &refit);
    };
    CV2DParamSet kept(0);
    auto* shown = new ShownParam(0, 512, 512);
    kept.AppendImage(shown);
    viewRect(kept, cell, 1);
    // Fitting 512 rows into 460 would give 0.8984375. The kept zoom is 0.1 above that, so an
    // unwanted refit shows up as a different number.
    double zoom = 0.9984375;
    shown->Set(10106, &zoom);
    int pan[2] = {36, 24};
    shown->Set(10107, pan);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(shown->SaveParam(&agent), 2);

    // Builds a new image in the given set from the saved state. The view rectangle is set before
    // the state is loaded, and the set owns the image whose pointer is returned.
    const auto loaded = [&file](CV2DParamSet& set, RECT& rect) {
        auto* image = new ShownParam(0, 512, 512);
        set.AppendImage(image);
        int off = 0;
        set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10104, -1), &rect, &off);
        // Saving leaves the file position at the end, and so does an earlier load. This helper
        // runs twice on the same file, so it has to rewind each time.
        file.SeekToBegin();
        CVPresentationStateAgent read;
        read.SetTarget(&file);
        image->LoadParam(&read);
        return image;
    };
    CV2DParamSet back(0);
    ShownParam* image = loaded(back, cell);
    // The first refit after loading must not disturb the kept values, nor may a later layout with
    // or without one. The zoom is compared exactly because it should be the stored number and not
    // one computed again.
    for (int refit : {1, 0, 1}) {
        viewRect(back, cell, refit);
        EXPECT_EQ(image->Zoom(), zoom) << refit;
        const auto now = image->Get<std::array<int, 2>>(10102);
        EXPECT_EQ(now[0], 36) << refit;
        EXPECT_EQ(now[1], 24) << refit;
    }
    // A wider cell: the refit of the displayed area, as a direct refit gives it.
    RECT wider = {2, 2, 638, 462};
    viewRect(back, wider, 1);
    CV2DParamSet direct(0);
    ShownParam* plain = loaded(direct, wider);
    // The direct refit gets only the size of the cell, 636 x 460 starting at zero, while the set
    // was given the rectangle with its offset.
    RECT size = {0, 0, wider.right - wider.left, wider.bottom - wider.top};
    plain->SetPosition(&size, 1);
    EXPECT_EQ(image->Zoom(), plain->Zoom());
    EXPECT_EQ((image->Get<std::array<int, 2>>(10102)), (plain->Get<std::array<int, 2>>(10102)));
}

TEST(ParamTest, AnInvalidParameterAnswersEveryGetWithMinusOne)
{
    // A plain image is used on purpose: ShownParam would make it valid in its constructor. The ids
    // differ in the type they fill, and the answer must be -1 whichever one is asked.
    CV2DParam param(3);
    for (unsigned int id : {10101u, 10102u, 10400u, 10401u, 10421u, 10701u, 31025u, 31027u, 32067u, 65535u}) {
        std::array<double, 8> out{};
        EXPECT_EQ(param.GetParam(CVParamIDGen::GenID(L"2D", 0, id, 3), out.data(), nullptr), -1) << id;
    }
}

TEST(ParamTest, FilterStepsWrapAndTheTextFollows)
{
    ShownParam param(0);
    // The strength runs from 0 to 3 and wraps both ways: 3 + 1 gives 0 and 0 - 1 gives 3. The text
    // names it LOW, MID or HIGH and is empty at 0, and a type without a name reads as Unknown.
    const struct {
        int type, start, step, strength;
        const wchar_t* text;
    } cases[] = {{5, 3, 1, 0, L""},
                 {5, 0, -1, 3, L"F : Sharpen(HIGH)"},
                 {1, 1, 1, 2, L"F : Averaging(MID)"},
                 {7, 0, 1, 1, L"F : Unknown(LOW)"}};
    for (const auto& c : cases) {
        int type = c.type;
        int start = c.start;
        // 31028 and 31029 put type and strength in place directly. Choosing the type through 31025
        // would set the strength back to 0, as the end of this test shows.
        param.Set(31028, &type);
        param.Set(31029, &start);
        int step = c.step;
        EXPECT_EQ(param.Set(31026, &step), 2);
        EXPECT_EQ(param.Get<int>(31026), c.strength);
        EXPECT_EQ(param.Get<CString>(31027), c.text);
    }
    int type = 1;
    param.Set(31025, &type); // a new type starts without strength
    EXPECT_EQ(param.Get<int>(31026), 0);
}

TEST(ParamTest, PlainValuesFlagsAndFrames)
{
    ShownParam param(0);
    float rate = 24.5F;
    EXPECT_EQ(param.Set(32067, &rate), 0);
    float read = 0;
    // The bare number is accepted here as well as an id built by GenID. The answer 0 does not mean
    // failure, so the value read is what counts.
    EXPECT_EQ(param.GetParam(32067, &read, nullptr), 0); // filled, and still 0
    EXPECT_FLOAT_EQ(read, 24.5F);
    int flag = 1;
    // The answer tells a change from a repeat: 2 when the flag changes, 0 when it already had that
    // value.
    EXPECT_EQ(param.Set(10401, &flag), 2);
    EXPECT_EQ(param.Set(10401, &flag), 0); // unchanged
    EXPECT_EQ(param.Get<int>(31031), 2);
    int zero = 0;
    EXPECT_EQ(param.Set(31100, &zero), 0); // zoom and pan reset, nobody told
    EXPECT_EQ(param.Zoom(), 0.0);
    int invert = 1;
    // The inversion is set through 10422 but read back through 10497.
    param.Set(10422, &invert);
    EXPECT_EQ(param.Get<int>(10497), 1);
    param.Set(10422, nullptr); // toggles
    EXPECT_EQ(param.Get<int>(10497), 0);
}

TEST(ParamTest, APresentationStateNumberOutsideTheLinkedOnesIsRefused)
{
    ShownParam param(0);
    // This image has no linked presentation states, so even 1 is out of range. Only 0, which
    // stands for none, is accepted by number.
    for (int number : {1, 3, -2}) {
        int selectByNumber = 1;
        EXPECT_EQ(param.Set(31002, &number, &selectByNumber), 0) << number;
    }
    int none = 0;
    int selectByNumber = 1;
    EXPECT_EQ(param.Set(31002, &none, &selectByNumber), 2);
    int searched = 2;
    int byUid = 0;
    EXPECT_EQ(param.Set(31002, &searched, &byUid), 2); // no match: as for none
    EXPECT_EQ(param.Get<int>(31001), 0);
}

TEST(ParamTest, TheColourTableReadsAsZerosUntilSetAndGoesWithDuplicatesAndTheStoredForm)
{
    using Table = std::array<unsigned char, 256 * 4>;
    ShownParam param(0);
    // Reading before a table was set still answers 2 and fills the full 1024 bytes with zeros;
    // whether a table is in use is told by 10451.
    EXPECT_EQ(param.Get<Table>(10450), Table{});
    EXPECT_EQ(param.Get<int>(10451), 0);
    Table table{};
    // The values wrap at 256 (index 36 gives 255, index 37 gives 6), and neighbouring bytes
    // differ, so a shifted or shortened copy would not compare equal.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<unsigned char>(i * 7 + 3);
    // Setting the table also switches it on, which the read of 10451 below relies on.
    EXPECT_EQ(param.Set(10450, table.data()), 2);
    EXPECT_EQ(param.Get<Table>(10450), table);
    EXPECT_EQ(param.Get<int>(10451), 1);

    // The caller owns a duplicate, so the smart pointer deletes it.
    std::unique_ptr<IVParameter> duplicate(param.Duplicate());
    Table copied{};
    EXPECT_EQ(static_cast<CV2DParam*>(duplicate.get())->GetParam(CVParamIDGen::GenID(L"2D", 0, 10450, 0), copied.data(), nullptr), 2);
    EXPECT_EQ(copied, table);

    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    ASSERT_EQ(param.SaveParam(&agent), 2);
    // The same file is read back from its start, since saving moved the position to the end.
    file.SeekToBegin();
    CVPresentationStateAgent read;
    read.SetTarget(&file);
    ShownParam back(0);
    back.LoadParam(&read);
    EXPECT_EQ(back.Get<Table>(10450), table);
    EXPECT_EQ(back.Get<int>(10451), 1);

    // Switched off, the table is kept for when it is switched on again.
    int off = 0;
    EXPECT_EQ(param.Set(10451, &off), 2);
    EXPECT_EQ(param.Get<Table>(10450), table);
    EXPECT_EQ(param.Get<int>(10451), 0);
}

TEST(ParamTest, DuplicatesAndAssignedCopiesGoInAnyOrder)
{
    // Three objects can be deleted in 3! = 6 orders, one for each pass. The test has no
    // expectations of its own: a buffer freed twice or too early would show as a crash or in a
    // memory checker.
    for (int order = 0; order < 6; ++order) {
        auto* original = new ShownParam(0);
        original->GivePixels();
        IVParameter* dup = original->Duplicate();
        // The assignment below goes through the base class on purpose, so that the operator taking
        // a CVParameter is the one used.
        auto* assigned = new CV2DParam(0);
        *assigned = *static_cast<CVParameter*>(dup);
        auto* fromOriginal = new CV2DParam(0);
        *fromOriginal = *static_cast<CVParameter*>(original);
        std::array<IVParameter*, 3> all = {original, dup, assigned};
        std::array<int, 3> sequence = {0, 1, 2};
        // Steps to the permutation with this number: order 0 keeps 0, 1, 2 and order 5 arrives at
        // 2, 1, 0.
        for (int i = 0; i < order; ++i)
            std::next_permutation(sequence.begin(), sequence.end());
        for (int index : sequence)
            delete all[static_cast<size_t>(index)];
        // The copy taken straight from the original outlives the other three, so it must not
        // depend on any of them still being there.
        delete fromOriginal;
    }
}

TEST(ParamTest, AWorkerReadsWhileTheUserInterfaceSets)
{
    ShownParam param(0);
    std::atomic<bool> stop{false};
    // The reader checks no values; it is there to make reads and writes overlap, so that a missing
    // lock can show as a crash or under a thread checker.
    std::thread reader([&] {
        while (!stop) {
            double zoom = 0;
            int pan[2] = {};
            param.GetParam(10101, &zoom, nullptr);
            param.GetParam(10102, pan, nullptr);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // The zoom cycles through 1 to 7 and is never 0, which is what the last check rests on: i
        // = 1999 leaves 5.
        double zoom = 1.0 + i % 7;
        param.Set(10106, &zoom);
        int pan[2] = {i % 5, -i % 3};
        param.Set(10107, pan);
    }
    // The flag must be set before the join, or the reader would loop for ever.
    stop = true;
    reader.join();
    EXPECT_GT(param.Zoom(), 0.0);
}

// The image fills this record through an untyped pointer for 10411 and 10441, so the order and
// types of the members must stay as they are.
struct PixelFormat {
    std::int32_t bytesPerPixel;
    void* pixels;
    std::int32_t width;
    std::int32_t height;
};

TEST(PixelTest, ACopyOfThePixelsEqualsThemAndTheBufferIsLentUnderItsLock)
{
    ShownParam param(0, 4, 3);
    std::vector<std::int16_t> samples(12);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i * 1000 - 3000);
    param.GiveSamples(samples, 1);
    {
        // Without image records no copy is handed out (the copy itself: DataSteps).
        PixelFormat copy{};
        EXPECT_EQ(param.GetParam(10411, &copy, nullptr), 2);
        EXPECT_EQ(copy.pixels, nullptr);
    }
    PixelFormat lent{};
    // 10441 lends the buffer itself, not a copy, and this thread keeps the image's lock until it
    // sends 10442.
    EXPECT_EQ(param.GetParam(10441, &lent, nullptr), 2);
    EXPECT_EQ(std::memcmp(lent.pixels, samples.data(), 24), 0);
    // Another thread cannot give back what this one holds, and waits for it.
    std::atomic<bool> refused{false};
    std::atomic<bool> copied{false};
    std::thread other([&] {
        // The answer is 0 for a refused release and for a real one alike, so it proves nothing
        // alone. That the copy below still has to wait is what shows the refusal.
        EXPECT_EQ(param.SetParam(10442, nullptr, nullptr), 0);
        refused = true;
        PixelFormat copy{};
        // Blocks here until the main thread gives the buffer back.
        param.GetParam(10411, &copy, nullptr);
        // A copy belongs to the caller. It is null here for want of image records, and deleting
        // null does nothing.
        delete[] static_cast<unsigned char*>(copy.pixels);
        copied = true;
    });
    // The other thread has come to the copy; the short pause lets a lock that does not hold show it.
    EXPECT_TRUE(testkit::WaitUntil([&] { return refused.load(); }));
    // A pause that is too short can only miss a fault; it cannot make a correct lock fail the
    // test.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(copied.load());
    // This release, from the thread that holds the lock, lets the other thread go on. It must come
    // before the join, or both would wait.
    EXPECT_EQ(param.SetParam(10442, nullptr, nullptr), 0);
    other.join();
    EXPECT_TRUE(copied.load());
    EXPECT_EQ(param.SetParam(10442, nullptr, nullptr), 0); // one release too many does nothing
}

TEST(PixelTest, TheByteMaskIsMadeWithThePixelsAndLentUnderItsLock)
{
    ShownParam bare(0, 4, 3);
    // Starts as a pointer that is not null, so the null found afterwards must have been written by
    // the call.
    unsigned char* mask = reinterpret_cast<unsigned char*>(1);
    int size[2] = {};
    EXPECT_EQ(bare.GetParam(10470, &mask, size), 2);
    EXPECT_EQ(mask, nullptr);
    // A lock left behind by the null answer might go unnoticed on the thread that owns it, so a
    // second thread asks. If it were still held, the join would not return.
    std::thread other([&] {
        unsigned char* again = nullptr;
        bare.GetParam(10470, &again, nullptr); // the lock is free again
        EXPECT_EQ(again, nullptr);
    });
    other.join();

    ShownParam param(0, 4, 3);
    param.GivePixels();
    // With pixels present the mask is made on demand. It stays locked for this thread until 10471,
    // so each successful get in this test has its own release.
    EXPECT_EQ(param.GetParam(10470, &mask, size), 2);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(size[0], 4);
    EXPECT_EQ(size[1], 3);
    mask[5] = 7;
    EXPECT_EQ(param.SetParam(10471, nullptr, nullptr), 0);
    IVParameter* duplicate = param.Duplicate();
    unsigned char* shared = nullptr;
    static_cast<CV2DParam*>(duplicate)->GetParam(10470, &shared, nullptr);
    EXPECT_EQ(shared, mask); // a duplicate shares the mask
    static_cast<CV2DParam*>(duplicate)->SetParam(10471, nullptr, nullptr);
    delete duplicate;
}

// The running average of the mask frames against numpy.
TEST(PixelTest, TheSubtractionMaskAveragesTheFramesItIsGiven)
{
    // The fixed seed repeats the same samples on each run with the same standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> values(-2000, 2000);
    std::vector<std::vector<std::int16_t>> frames(3, std::vector<std::int16_t>(20));
    std::ostringstream input;
    for (auto& frame : frames) {
        for (auto& sample : frame) {
            sample = static_cast<std::int16_t>(values(random));
            input << sample << ' ';
        }
        input << '\n';
    }
    const std::vector<double> expected = RunNumpyOracle("running_mask.py", input.str());
    // Each of the three frames has 21 numbers: the 20 mask samples after that frame, then their
    // mean at index 20.
    ASSERT_EQ(expected.size(), 3u * 21u);
    ShownParam param(0, 5, 4);
    for (int k = 0; k < 3; ++k) {
        param.GiveSamples(frames[static_cast<size_t>(k)], 1);
        int on = 1;
        // The extra argument k counts the frames given before this one, from 0. The image must
        // therefore get the frames in the order the oracle read them.
        EXPECT_EQ(param.SetParam(31107, &on, &k), 0);
        const std::vector<std::int16_t> mask = param.Mask();
        for (size_t i = 0; i < mask.size(); ++i)
            EXPECT_EQ(mask[i], expected[static_cast<size_t>(k) * 21 + i]) << k << " " << i;
        EXPECT_EQ(param.MaskMean(), expected[static_cast<size_t>(k) * 21 + 20]) << k;
    }
    int dsa = 0;
    EXPECT_EQ(param.GetParam(31107, &dsa, nullptr), 2);
    EXPECT_EQ(dsa, 1);
    // Off clears the mask, its shift and reverse flag, and keeps the build flag and the range.
    int build = 1;
    param.SetParam(31108, &build, nullptr);
    int shift[2] = {2, -1};
    int reverse = 1;
    param.SetParam(31109, shift, &reverse);
    // The range is given counting from 1 and kept counting from 0, so 2 to 5 is read back as 1 to
    // 4.
    int first = 2;
    int last = 5;
    param.SetParam(31120, &first, &last);
    int off = 0;
    param.SetParam(31107, &off, nullptr);
    param.GetParam(31107, &dsa, nullptr);
    EXPECT_EQ(dsa, 0);
    EXPECT_EQ(param.MaskShiftX(), 0);
    EXPECT_EQ(param.MaskBuild(), 1);
    EXPECT_EQ(param.MaskFirst(), 1);
    EXPECT_EQ(param.MaskLast(), 4);
    // A null range clears both ends to -1, which marks that no range is set.
    param.SetParam(31120, nullptr, nullptr);
    EXPECT_EQ(param.MaskFirst(), -1);
    EXPECT_EQ(param.MaskLast(), -1);

    // This image has a size but was never given samples, so switching the subtraction on must
    // leave it off.
    ShownParam empty(0, 5, 4);
    int on = 1;
    EXPECT_EQ(empty.SetParam(31107, &on, nullptr), 0); // no pixels: nothing happens
    empty.GetParam(31107, &dsa, nullptr);
    EXPECT_EQ(dsa, 0);
}

} // namespace
