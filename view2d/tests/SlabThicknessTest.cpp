// Slab thickness and frame mode of a 2D view's parameter set: which slabs a thickness step
// builds, the slices each slab averages as they arrive, and the data unit's rows and the
// images rebuilt when the frame mode changes.
#include "StudyFixture.h"
#include "TestHost.h"

#include "Ostrel/LData.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVLoader.h"
#include "api/host/ObjectIds.h"
#include "api/instance/LImage.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "base/VirtualMemory.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DThicknessParam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace slabthicknesstest {

// The default index of -1 addresses the parameter set itself. Passing an index addresses one
// component, as the slab tests do with ids 10400 and 10412.
std::uint64_t Id(unsigned int param, int index = -1)
{
    return CVParamIDGen::GenID(L"2D", 0, param, index);
}

// The loader's cancels, by kind.
class CancellingLoader : public IVLoader {
public:
    int Request(int, void*, CString&, CString&, void**, int, int, int) override { return 0; }
    int ReleaseRequest(int, void**, CString*, int) override { return 1; }
    int CancelOrders(int kind, void*, void*, void*) override
    {
        cancels.push_back(kind);
        return 1;
    }
    std::vector<int> cancels;
};

// A slab whose averaged pixels the test reads.
class SlabProbe : public CV2DThicknessParam {
public:
    using CV2DThicknessParam::CV2DThicknessParam;
    // Reads the averaged buffer back as ints, one or two bytes each. An empty list means the slab
    // holds no pixels, so a missing buffer fails the comparison in the test instead of being
    // dereferenced. The two-byte case has to be told the sign: stored bits 64535 read as -1001
    // when signed, and 40000 would read as -25536 without the unsigned flag.
    std::vector<int> Samples(bool unsignedSamples = false) const
    {
        std::vector<int> samples;
        for (int i = 0; m_pixels && i < m_width * m_height; ++i) {
            if (m_bytesPerPixel == 1) {
                samples.push_back(m_pixels[static_cast<size_t>(i)]);
            } else {
                std::uint16_t sample = 0;
                std::memcpy(&sample, m_pixels.get() + 2 * i, 2);
                samples.push_back(unsignedSamples ? sample : static_cast<std::int16_t>(sample));
            }
        }
        return samples;
    }
    int BytesPerPixel() const { return m_bytesPerPixel; }
};

// One decoded frame of 4 x 1 samples of one or two bytes (the loader's blocks).
// 16-bit samples are signed unless told otherwise.
std::unique_ptr<CLImage> Slice(const std::vector<int>& samples, int bytes, int columns = 4, int representation = 1)
{
    auto image = std::make_unique<CLImage>();
    auto data = std::make_unique<CLData>();
    const size_t length = samples.size() * static_cast<size_t>(bytes);
    data->m_pPixels = static_cast<BYTE*>(VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    for (size_t i = 0; i < samples.size(); ++i) {
        if (bytes == 1) {
            data->m_pPixels[i] = static_cast<BYTE>(samples[i]);
        } else {
            // Going through uint16_t keeps the low 16 bits, so one path writes both kinds of
            // sample: -1000 is stored as 64536 and 40000 as itself. Only the pixel representation
            // set below tells them apart.
            const auto sample = static_cast<std::uint16_t>(samples[i]);
            std::memcpy(data->m_pPixels + 2 * i, &sample, 2);
        }
    }
    data->m_nPixelLength = static_cast<DWORD>(length);
    data->m_nColumns = columns;
    // The row count follows from the columns: four samples at 4 columns and eight samples at 8
    // columns both give one row, so the two images differ in width only. The sample count must be
    // a multiple of the columns.
    data->m_nRows = static_cast<int>(samples.size()) / columns;
    data->m_nSamplesPerPixel = 1;
    data->m_nBitsAllocated = static_cast<WORD>(8 * bytes);
    data->m_nBitsStored = static_cast<WORD>(8 * bytes);
    // One-byte samples are marked unsigned whatever the caller passes; the representation argument
    // matters for two bytes only.
    data->m_nPixelRepresentation = static_cast<WORD>(bytes == 2 ? representation : 0);
    data->m_nState = 6;
    image->AddFrameData(std::move(data), 0);
    return image;
}

// Members are destroyed in reverse order of declaration: the set first, then the unit, then the
// study the unit refers to, and the host and lookups last. Keep that order when adding members.
class SlabThickness : public ::testing::Test {
protected:
    // Builds a fresh study, unit and image list, and may be called repeatedly within one test. The
    // set is reset last, once the relations already name the new unit, so its images come from the
    // new study and not the previous one.
    void Show(int images, int frames = 1)
    {
        unit.reset(); // the unit refers to the study it replaces
        study = plimsortest::MakeStudy(images, L"CT", nullptr, L"1|4|3|1|16|12|2|0|1|1\\1", frames);
        // The study list marks a series of multi-frame instances.
        study->GetSeriesInfo(0)->SetMultiFrameFlag(frames > 1 ? 1 : 0);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        host.objects[corbant::kViewerLoader] = &loader;
        host.relations.SetParamSet(1, &set, 0);
        host.relations.data = unit.get();
        set.Reset(-1);
    }
    // Runs while the unit and study still exist, so the set drops its images before the data
    // behind them goes. The host outlives both the unit and the set, so its pointers are cleared
    // to keep it from holding destroyed objects.
    void TearDown() override
    {
        set.RemoveAllComponent();
        host.relations.parameter = nullptr;
        host.relations.data = nullptr;
    }
    int Step(int step) { return set.SetParam(Id(corbant::kView2DThickness), &step, nullptr); }
    int Thickness()
    {
        // Starting from 0 exposes a read that writes nothing, since a valid thickness is at least
        // 1.
        int thickness = 0;
        set.GetParam(Id(corbant::kView2DThickness, 0), &thickness, nullptr);
        return thickness;
    }
    // The flag travels as the value and the reload switch as the extra argument. Flag 1 folds the
    // frames of an instance into one row, 0 gives each frame its own; without reload the flag is
    // only stored.
    int FrameMode(int flag, int reload)
    {
        return set.SetParam(Id(corbant::kView2DFrameMode), &flag, &reload);
    }

    ScopedLookups lookups;
    plimsortest::Host host;
    CancellingLoader loader;
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> unit;
    CV2DParamSet set{0};
};

} // namespace slabthicknesstest

using slabthicknesstest::SlabThickness;
using slabthicknesstest::SlabProbe;
using slabthicknesstest::Id;

TEST_F(SlabThickness, StepsBuildWholeSlabsAndThinningBackRestoresTheImages)
{
    Show(20);
    const CV2DParam* firstImage = set.GetImage(0);
    // The rows are cumulative: each step starts from the thickness the row before left. One step
    // adds or removes two images, so a step of 2 goes from 1 straight to 5, and a step of -2
    // returns to 1.
    const struct {
        int step;
        int thickness;
        int children;
    } steps[] = {
        {0, 1, 20},  // no change
        {-1, 1, 20}, // never below one image
        {1, 3, 9},   // (20 - 1) / 2 slabs
        {1, 5, 4},   // (20 - 2) / 4, cut from the images set aside, not from the slabs
        {-1, 3, 9},
        {-1, 1, 20},
        {2, 5, 4},
        {-2, 1, 20},
    };
    for (const auto& s : steps) {
        // The answer is 2 even when the step changes nothing, so callers cannot tell from it
        // whether the thickness moved.
        EXPECT_EQ(Step(s.step), 2);
        EXPECT_EQ(set.GetThickness(), s.thickness) << s.step;
        EXPECT_EQ(Thickness(), s.thickness) << s.step;
        EXPECT_EQ(set.GetImageCount(), s.children) << s.step;
        // While slabs are shown, all 20 single images stay set aside; back at thickness 1 the
        // saved list is empty again.
        EXPECT_EQ(set.GetSavedImageCount(), s.thickness > 1 ? 20 : 0) << s.step;
    }
    // The images come back themselves, in order.
    EXPECT_EQ(set.GetImage(0), firstImage);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(set.GetImage(i)->GetComponentID(), i);
}

TEST_F(SlabThickness, AFirstImagePastTheSlabsMovesToTheLastSlab)
{
    Show(20);
    // Image 15 exists among 20 images, but thickness 3 leaves nine slabs, so the start is pulled
    // back to index 8. Thinning again does not bring 15 back.
    int start = 15;
    set.SetParam(Id(corbant::kView2DFirstImage), &start, nullptr);
    Step(1);
    EXPECT_EQ(set.GetStartIndex(), 8);
    Step(-1);
    EXPECT_EQ(set.GetStartIndex(), 8);
}

TEST_F(SlabThickness, TooFewImagesForOneWholeSlabKeepTheThickness)
{
    // With half = thickness / 2, the slab count is (images - half) / (2 * half) in whole numbers,
    // and a count of 0 rejects the step. For thickness 5, five images give 3 / 4 = 0 and stay at
    // 1, while six give 4 / 4 = 1.
    const struct {
        int images;
        int step;
        int thickness;
    } cases[] = {{2, 1, 1}, {3, 1, 3}, {4, 2, 1}, {5, 2, 1}, {6, 2, 5}};
    for (const auto& c : cases) {
        Show(c.images);
        Step(c.step);
        EXPECT_EQ(set.GetThickness(), c.thickness) << c.images << " images";
        // Undoes the step where it took effect; where it was refused, the thickness is already 1
        // and cannot go lower. Either way the single images must all be there.
        Step(-c.step);
        EXPECT_EQ(set.GetImageCount(), c.images);
    }
}

TEST_F(SlabThickness, SlabsShareTheirBorderSliceAndTheLastIsCut)
{
    Show(1);
    // Slab k starts at 2 * half * k, has its centre half further on and ends 2 * half after its
    // start. For thickness 5 and slab 3 that is 12, 14 and 16. With 8 slices, slab 1 would run
    // from 4 to 8 and is cut to 7, but its centre stays at 6.
    const struct {
        int thickness, slices, slab, centre, first, last;
    } cases[] = {
        {3, 20, 0, 1, 0, 2}, {3, 20, 1, 3, 2, 4}, {5, 20, 3, 14, 12, 16},
        {4, 20, 1, 6, 4, 8}, // half 2: 4k .. 4k + 4
        {5, 8, 1, 6, 4, 7},  // cut at the last slice
    };
    for (const auto& c : cases) {
        SlabProbe slab(c.thickness, c.slices, c.slab);
        int valid = 1;
        slab.SetParam(Id(10400, c.slab), &valid, nullptr);
        int centre = -1;
        int range[2] = {-1, -1};
        EXPECT_EQ(slab.GetParam(Id(corbant::kImage2DSliceIndex, c.slab), &centre, nullptr), 2);
        EXPECT_EQ(slab.GetParam(Id(corbant::kView2DSlabRange, c.slab), range, nullptr), 2);
        EXPECT_EQ(centre, c.centre) << c.thickness << "/" << c.slab;
        EXPECT_EQ(range[0], c.first) << c.thickness << "/" << c.slab;
        EXPECT_EQ(range[1], c.last) << c.thickness << "/" << c.slab;
        EXPECT_EQ(slab.GetComponentID(), c.slab);
    }
}

TEST_F(SlabThickness, ASlabAveragesItsSlicesAsTheyArrive)
{
    Show(6);
    const auto a8 = slabthicknesstest::Slice({0, 10, 200, 255}, 1);
    const auto b8 = slabthicknesstest::Slice({3, 20, 100, 255}, 1);
    const auto c8 = slabthicknesstest::Slice({3, 31, 1, 254}, 1);
    const auto a16 = slabthicknesstest::Slice({-1000, 0, 3000, 32767}, 2);
    const auto b16 = slabthicknesstest::Slice({-1003, 1, 3001, 32767}, 2);
    const auto odd = slabthicknesstest::Slice({7, 7, 7, 7, 7, 7, 7, 7}, 1, 8);
    const auto u16 = slabthicknesstest::Slice({40000, 0, 65535, 1000}, 2, 4, 0);
    const auto v16 = slabthicknesstest::Slice({50000, 2, 65535, 3000}, 2, 4, 0);
    // The results column holds the answer to each delivery: -1 while the slab waits, 2 for the
    // slice that completes it. The sum is divided by 3 and rounded: 10 + 20 + 31 = 61 gives 20,
    // and 200 + 200 + 100 = 500 gives 167. The slice of another size adds nothing but still counts
    // in the divisor, so 255 + 0 + 255 gives 170.
    const struct {
        const char* what;
        std::vector<const CLImage*> slices;
        std::vector<int> results;
        int bytes;
        std::vector<int> samples;
        // Slice index of each delivery. It needs at least as many entries as there are slices,
        // because the loop below indexes both lists together.
        std::vector<int> order = {0, 1, 2, 0};
        bool unsignedSamples = false;
    } cases[] = {
        {"three 8-bit slices, rounded to the nearest", {a8.get(), b8.get(), c8.get()}, {-1, -1, 2}, 1, {2, 20, 100, 255}},
        {"16-bit signed samples", {a16.get(), b16.get(), a16.get()}, {-1, -1, 2}, 2, {-1001, 0, 3000, 32767}},
        {"a slice delivered twice counts twice", {a8.get(), a8.get(), b8.get()}, {-1, -1, 2}, 1, {1, 13, 167, 255}},
        // A slice of another size than the first cannot be summed: it counts as zero samples.
        {"a slice of another size", {b8.get(), odd.get(), b8.get()}, {-1, -1, 2}, 1, {2, 13, 67, 170}},
        {"16-bit unsigned samples", {u16.get(), v16.get(), u16.get()}, {-1, -1, 2}, 2, {43333, 1, 65535, 1667},
         {0, 1, 2}, true},
        // The same slice told again is summed once: the slab waits for its third slice.
        {"one slice delivered twice", {a8.get(), a8.get(), b8.get(), c8.get()}, {-1, -1, -1, 2}, 1, {2, 20, 100, 255},
         {0, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        // Each case needs its own slab, since a completed one sums nothing more.
        SlabProbe slab(3, 6, 0);
        for (size_t i = 0; i < c.slices.size(); ++i)
            EXPECT_EQ(slab.AccumulateSlice(const_cast<CLImage*>(c.slices[i]), c.order[i], 0), c.results[i]) << c.what;
        EXPECT_EQ(slab.BytesPerPixel(), c.bytes) << c.what;
        EXPECT_EQ(slab.Samples(c.unsignedSamples), c.samples) << c.what;
        // Complete: the centre slice still answers 2, any other is not summed.
        EXPECT_EQ(slab.AccumulateSlice(const_cast<CLImage*>(c.slices[0]), 1, 0), 2) << c.what;
        EXPECT_EQ(slab.AccumulateSlice(const_cast<CLImage*>(c.slices[0]), 0, 0), -1) << c.what;
        // The late deliveries must leave the finished average untouched.
        EXPECT_EQ(slab.Samples(c.unsignedSamples), c.samples) << c.what;
    }
}

TEST_F(SlabThickness, TheLoadersSlicesReachTheSlabThroughTheSetAndAResetEmptiesIt)
{
    Show(7);
    Step(1);
    ASSERT_EQ(set.GetImageCount(), 3);
    auto* slab = dynamic_cast<CV2DThicknessParam*>(set.GetImage(2));
    ASSERT_NE(slab, nullptr);
    int valid = 1;
    slab->SetParam(Id(10400, 2), &valid, nullptr);
    const auto slice = slabthicknesstest::Slice({4, 8, 12, 16}, 1);
    // Slab 2 covers slices 4 to 6; the data unit names the slice by instance and frame.
    for (int s = 4; s <= 6; ++s) {
        // The pair is instance index, then frame. The set passes the call on to slab 2 by the
        // index in the id.
        int where[2] = {s, 0};
        const int result = set.SetParam(Id(10412, 2), slice.get(), where);
        if (s < 6)
            EXPECT_EQ(slab->GetSummedCount(), s - 3);
        else
            EXPECT_EQ(result, 2);
    }
    // Completing the slab sets the count back to zero, so zero can mean either complete or empty;
    // the answer to the next delivery tells which.
    EXPECT_EQ(slab->GetSummedCount(), 0);
    // Slice 5 is the centre of 4 to 6, so the completed slab answers 2 without summing it.
    int where[2] = {5, 0};
    EXPECT_EQ(set.SetParam(Id(10412, 2), slice.get(), where), 2);
    // A reset empties the slab; the slices are summed again when they come back.
    slab->Reset(6, 1);
    // The very delivery that just answered 2 is now summed as the first of three.
    EXPECT_EQ(slab->SetParam(Id(10412, 2), slice.get(), where), -1);
    EXPECT_EQ(slab->GetSummedCount(), 1);
    // Without the pair the delivery is refused.
    EXPECT_EQ(slab->SetParam(Id(10412, 2), slice.get(), nullptr), -1);
    EXPECT_EQ(slab->GetSummedCount(), 1);
}

TEST_F(SlabThickness, FrameModeFoldsTheUnitsRowsAndRebuildsTheImages)
{
    Show(4, 3);
    ASSERT_NE(unit->IsDataMultiFrame(), 0);
    ASSERT_NE(unit->IsFolded(), 0);
    ASSERT_EQ(set.GetImageCount(), 4);
    Step(1);
    ASSERT_EQ(set.GetThickness(), 3);
    // The rows run in sequence on one set, and the cancels add up. Four instances of three frames
    // unfold to 12 images. The first row still shows 1 image because thickness 3 makes (4 - 1) / 2
    // = 1 slab. Repeating a mode with reload cancels again even though nothing changes.
    const struct {
        int flag, reload, folded, images, cancels;
    } cases[] = {
        {0, 0, 1, 1, 0},  // the flag alone: rows and (slab) images stay
        {0, 1, 0, 12, 1}, // each frame a row and an image; the slabs are gone
        {0, 1, 0, 12, 2},
        {1, 1, 1, 4, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameMode(c.flag, c.reload), 2);
        int flag = -1;
        set.GetParam(Id(corbant::kView2DFrameMode), &flag, nullptr);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(unit->IsFolded(), c.folded);
        EXPECT_EQ(set.GetImageCount(), c.images) << c.flag << c.reload;
        EXPECT_EQ(loader.cancels.size(), static_cast<size_t>(c.cancels));
        // A reload drops the slabs together with the images set aside for them, so no later
        // thinning can restore images of the old rows.
        if (c.reload != 0) {
            EXPECT_EQ(set.GetThickness(), 1);
            EXPECT_EQ(set.GetSavedImageCount(), 0);
            EXPECT_EQ(set.GetStartIndex(), 0);
        }
    }
    for (int kind : loader.cancels)
        EXPECT_EQ(kind, 12);
}

TEST_F(SlabThickness, FrameModeOfSingleFrameImagesKeepsTheRows)
{
    Show(5);
    // With one frame per instance, folded and unfolded rows are the same, so the reload must still
    // end with five.
    EXPECT_EQ(FrameMode(0, 1), 2);
    EXPECT_EQ(set.GetImageCount(), 5);
    EXPECT_EQ(unit->GetNumOfInstance(), 5);
}
