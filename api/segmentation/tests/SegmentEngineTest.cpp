// The engine against scipy: every grow marks exactly the components of the qualifying array
// that hold a seed (scipy's label with the cross), the labellings give scipy's partition,
// hole filling, morphology, the histogram and the minimum-cost path agree with scipy/numpy.
#include "api/segmentation/ISEGCommon2DCC.h"
#include "api/segmentation/VBasicSegment.h"
#include "api/segmentation/tests/SegmentOracle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace segtest;

// Each case is one oracle line, read token by token: name, size, the pixel, mask and expected
// files, the four tool settings, the value ranges, then the seeds. The reads below must keep that
// order, since each one takes the next token.
TEST(SegmentEngine, GrowsIn2DMarkScipysComponentsOfTheSeeds)
{
    const std::vector<Line> cases = Family("grow2d");
    // The count is asserted first because an empty family would let the loop below run zero times
    // and the test pass without comparing anything.
    ASSERT_EQ(cases.size(), 12u) << "oracle did not run";
    // The case is taken by value: reading tokens moves through the line, and the list itself is
    // const.
    for (Line c : cases) {
        const std::string name = c.Word();
        const int w = c.Int(), h = c.Int();
        std::vector<short> pixels = Array<short>(c.Word());
        std::vector<unsigned char> mask = Array<unsigned char>(c.Word());
        const std::vector<unsigned char> expected = Array<unsigned char>(c.Word());
        SEG_INFO_GROW request;
        request.tool = c.Int();
        request.reverse = c.Int();
        request.useTolerance = c.Int();
        request.tolerance = c.Int();
        for (const SEG_THRESHOLD& r : c.Ranges())
            request.thresholds.Add(new SEG_THRESHOLD(r));
        for (const auto& p : c.Points(2))
            AddPoint(request.seeds, p[0], p[1]);
        _SEG_INFO_BASIC target;
        // The target only points at the test's vectors, so the engine's marks appear directly in
        // mask. Both vectors have to outlive the call.
        target.pixels = pixels.data();
        target.mask = mask.data();
        target.pixelType = 1;
        target.width = w;
        target.height = h;
        // This copy has to be taken before Execute, which overwrites mask in place; the last loop
        // compares the untouched bits with it.
        const std::vector<unsigned char> before = mask;
        const int count = CVBasicSegment::Execute(&target, &request);
        EXPECT_EQ(Mismatches(mask, SEG_MASK_OBJECT, expected), 0) << name;
        // The grow reports its count twice, as the return value and in the request, and both have
        // to agree.
        EXPECT_EQ(request.result, count) << name;
        int marked = 0;
        for (unsigned char e : expected)
            marked += e != 0;
        if (name == "empty") {
            EXPECT_EQ(count, 0);
        } else if (!request.reverse && request.tool == SEG_TOOL_SEED) {
            // The count starts at one for the accepted seed and rises for each marked pixel, the
            // seed's own included. A component of 10 pixels therefore answers 11. Reversed grows
            // and the other tools are left out of this rule.
            EXPECT_EQ(count, marked + 1) << name << ": the accepted seed and every marked pixel";
        }
        // The scratch bit is masked out of both sides, so the grow may leave it set or cleared.
        // Any other bit of a pixel that differs from the copy stops the test at once.
        for (std::size_t i = 0; i < mask.size(); ++i)
            ASSERT_EQ(mask[i] & ~SEG_MASK_OBJECT & ~SEG_MASK_SCRATCH, before[i] & ~SEG_MASK_OBJECT & ~SEG_MASK_SCRATCH)
                << name << ": only the object and scratch bits change";
    }
}

TEST(SegmentEngine, GrowsIn3DKeepToRequiredBitsAndTheVolumeOfInterest)
{
    const std::vector<Line> cases = Family("grow3d");
    ASSERT_EQ(cases.size(), 8u) << "oracle did not run";
    for (Line c : cases) {
        const std::string name = c.Word();
        const int w = c.Int(), h = c.Int(), d = c.Int();
        std::vector<short> volume = Array<short>(c.Word());
        std::vector<unsigned char> mask = Array<unsigned char>(c.Word());
        const std::vector<unsigned char> expected = Array<unsigned char>(c.Word());
        _SEG_INFO_GROW_3D request;
        request.tool = c.Int();
        request.reverse = c.Int();
        request.useTolerance = c.Int();
        request.tolerance = c.Int();
        // The slice pointers lead into the flat volume and mask vectors, which is why mask can be
        // compared after the run without copying anything back.
        std::vector<void*> slices = SlicesOf(volume, w, h, d);
        std::vector<unsigned char*> masks = MaskSlicesOf(mask, w, h, d);
        _SEG_INFO_BASIC_3D target;
        target.slices = slices.data();
        target.maskSlices = masks.data();
        target.pixelType = 1;
        target.width = w;
        target.height = h;
        target.depth = d;
        target.targetBit = static_cast<unsigned char>(c.Int());
        target.protectedBit = static_cast<unsigned char>(c.Int());
        target.requiredBit = static_cast<unsigned char>(c.Int());
        target.scratchBit = 0x40;
        const std::string voiFile = c.Word();
        // Declared outside the branch because the target keeps a bare pointer into it, which must
        // still be valid when Execute3D runs. A dash in the oracle line means no volume of
        // interest, and the target then keeps its defaults.
        std::vector<unsigned char> voi;
        if (voiFile != "-") {
            voi = Array<unsigned char>(voiFile);
            target.useVOI = 1;
            target.voiBits = voi.data();
        }
        for (const SEG_THRESHOLD& r : c.Ranges())
            request.thresholds.Add(new SEG_THRESHOLD(r));
        for (const auto& p : c.Points(3))
            AddPoint(request.seeds, p[0], p[1], p[2]);
        const std::vector<unsigned char> before = mask;
        const int count = CVBasicSegment::Execute3D(&target, &request);
        EXPECT_EQ(Mismatches(mask, target.targetBit, expected), 0) << name;
        EXPECT_GT(count, 0) << name;
        // A grow without tolerance uses up its seed list and leaves it empty, while a grow with
        // tolerance leaves seeds in it. The comparison demands exactly one of the two outcomes for
        // each case.
        EXPECT_TRUE(request.seeds.IsEmpty() == !request.useTolerance) << name;
        // The target bit differs from case to case, so the ignored bits are put together from the
        // target itself; 0x40 is the scratch bit set above.
        for (std::size_t i = 0; i < mask.size(); ++i)
            ASSERT_EQ(mask[i] & ~(target.targetBit | target.scratchBit), before[i] & ~(target.targetBit | 0x40))
                << name << ": only the target and scratch bits change";
    }
}

TEST(SegmentEngine, BothLabellingsGiveScipysPartitionByFirstAppearance)
{
    const std::vector<Line> cases = Family("labelling");
    ASSERT_EQ(cases.size(), 5u) << "oracle did not run";
    for (Line c : cases) {
        const std::string name = c.Word();
        const int w = c.Int(), h = c.Int();
        std::vector<unsigned char> mask = Array<unsigned char>(c.Word());
        const std::vector<std::uint16_t> expected = Array<std::uint16_t>(c.Word());
        const int components = c.Int();
        // The output starts at 0xEE rather than zero, so a background pixel that the labelling
        // fails to write shows up as a wrong label.
        std::vector<unsigned char> bytes(mask.size(), 0xEE);
        // The answer is the number of components plus one: three components give 4, and a mask
        // without any gives 1.
        EXPECT_EQ(CVBasicSegment::connectedcomponent(mask.data(), bytes.data(), SEG_MASK_OBJECT, w, h), components + 1)
            << name;
        int wrong = 0;
        // The oracle's labels have 16 bits and this output has 8. Label 255 must arrive unchanged,
        // while 256 and above must read 0 instead of wrapping round to a small label that belongs
        // to another component.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            wrong += bytes[i] != (expected[i] < 256 ? expected[i] : 0) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << name << ": labels above 255 become 0";
        // The common labelling of the pixels of one value.
        std::vector<unsigned char> image(mask.size());
        // The values 7 and 9 differ from each other and from the background 0, so the labelled
        // value, its replacement and untouched pixels can be told apart afterwards.
        for (std::size_t i = 0; i < mask.size(); ++i)
            image[i] = mask[i] ? 7 : 0;
        std::vector<std::uint16_t> labels(mask.size(), 0);
        // The rectangle's right and bottom are inclusive here: w - 1 and h - 1 cover the whole
        // image, and the labels are compared up to the last row and column.
        EXPECT_EQ(CISEGCommon2DCC::GetConnectedComponent(image.data(), 7, labels.data(), w, h, CRect(0, 0, w - 1, h - 1),
                                                         1, 9),
                  components + 1)
            << name;
        EXPECT_EQ(labels, expected) << name;
        for (std::size_t i = 0; i < mask.size(); ++i)
            ASSERT_EQ(image[i], mask[i] ? 9 : 0) << name << ": the overwrite flag writes the new value";
    }
    // An area without the value: 1, labels untouched.
    std::vector<unsigned char> image(16, 0);
    // The labels start at 5, a value that a cleared array would not hold, so the comparison can
    // tell untouched from zeroed.
    std::vector<std::uint16_t> labels(16, 5);
    EXPECT_EQ(CISEGCommon2DCC::GetConnectedComponent(image.data(), 1, labels.data(), 4, 4, CRect(0, 0, 3, 3), 0, 0), 1);
    EXPECT_EQ(labels, std::vector<std::uint16_t>(16, 5));
}

TEST(SegmentEngine, HoleFillingPerSliceEqualsBinaryFillHoles)
{
    const std::vector<Line> cases = Family("fillholes");
    ASSERT_EQ(cases.size(), 1u) << "oracle did not run";
    Line c = cases[0];
    c.Word();
    const int w = c.Int(), h = c.Int(), d = c.Int();
    std::vector<unsigned char> mask = Array<unsigned char>(c.Word());
    const std::vector<unsigned char> expected = Array<unsigned char>(c.Word());
    // The volume run works on a copy because the unfilled mask is needed again for the 2D run on
    // the first slice.
    std::vector<unsigned char> stack = mask;
    std::vector<unsigned char*> masks = MaskSlicesOf(stack, w, h, d);
    _SEG_INFO_BASIC_3D target;
    target.maskSlices = masks.data();
    target.width = w;
    target.height = h;
    target.depth = d;
    target.targetBit = SEG_MASK_OBJECT;
    target.protectedBit = SEG_MASK_PROTECTED;
    target.scratchBit = 0x40;
    _SEG_INFO_TOOL_3D fill;
    fill.tool = SEG_TOOL_FILL_HOLES;
    EXPECT_GT(CVBasicSegment::Execute3D(&target, &fill), 0);
    EXPECT_EQ(Mismatches(stack, SEG_MASK_OBJECT, expected), 0);
    // The 2D entry on the first slice alone gives the same.
    std::vector<unsigned char> one(mask.begin(), mask.begin() + w * h);
    // No pixel buffer is set: filling holes works on the mask alone. The 2D record is given no
    // bits either, and its result is read from the object bit.
    _SEG_INFO_BASIC plane;
    plane.mask = one.data();
    plane.width = w;
    plane.height = h;
    SEG_INFO_TOOL tool;
    tool.tool = SEG_TOOL_FILL_HOLES;
    CVBasicSegment::Execute(&plane, &tool);
    // The expected volume holds its slices one after another, so its first w * h bytes are the
    // first slice.
    EXPECT_EQ(Mismatches(one, SEG_MASK_OBJECT, std::vector<unsigned char>(expected.begin(), expected.begin() + w * h)), 0);
}

TEST(SegmentEngine, MorphologyEqualsScipyOnTheInnerAreaAndTheCrossInVolumes)
{
    const std::vector<Line> cases = Family("morphology");
    ASSERT_EQ(cases.size(), 14u) << "oracle did not run";
    for (Line c : cases) {
        const std::string name = c.Word();
        const int w = c.Int(), h = c.Int(), d = c.Int();
        const std::string op = c.Word();
        const int iterations = c.Int();
        std::vector<unsigned char> mask = Array<unsigned char>(c.Word());
        const std::vector<unsigned char> expected = Array<unsigned char>(c.Word());
        // Cases of depth 1 go through the 2D tool and end at the continue; deeper ones call the
        // volume functions directly.
        if (d == 1) {
            std::vector<short> pixels(mask.size(), 0);
            _SEG_INFO_BASIC target;
            target.pixels = pixels.data();
            target.mask = mask.data();
            target.pixelType = 1;
            target.width = w;
            target.height = h;
            SEG_INFO_TOOL tool;
            tool.tool = op == "dilate" ? SEG_TOOL_DILATE : SEG_TOOL_ERODE;
            // The iteration count reaches the 2D tool only. The volume calls below take none, so
            // the count is read for those cases just to keep the tokens in step.
            tool.iterations = iterations;
            CVBasicSegment::Execute(&target, &tool);
            EXPECT_EQ(Mismatches(mask, SEG_MASK_OBJECT, expected), 0) << name;
            continue;
        }
        std::vector<unsigned char*> masks = MaskSlicesOf(mask, w, h, d);
        // 0x04 is the object bit being grown or shrunk, and the comparison below looks at that bit
        // alone. The dilation is given no voxel slices and no volume of interest.
        const int count = op == "dilate"
                              ? CVBasicSegment::Dilate3D(nullptr, 1, masks.data(), w, h, d, nullptr, 0x04, 0x40, 0x08, 0)
                              : CVBasicSegment::Erode3D(masks.data(), w, h, d, 0x04, 0x40, 0x08, 0);
        EXPECT_GT(count, 0) << name;
        EXPECT_EQ(Mismatches(mask, 0x04, expected), 0) << name;
    }
}

TEST(SegmentEngine, HistogramEqualsNumpyOverTheMaskedVoxels)
{
    const std::vector<Line> cases = Family("histogram");
    ASSERT_EQ(cases.size(), 1u) << "oracle did not run";
    Line c = cases[0];
    c.Word();
    const int w = c.Int(), h = c.Int(), d = c.Int();
    std::vector<short> volume = Array<short>(c.Word());
    std::vector<unsigned char> mask = Array<unsigned char>(c.Word());
    const unsigned char bits = static_cast<unsigned char>(c.Int());
    _SEG_INFO_HISTOGRAM record;
    record.low = c.Int();
    record.high = c.Int();
    const std::vector<std::int32_t> expectedBins = Array<std::int32_t>(c.Word());
    const int counted = c.Int();
    const double mean = c.Double(), deviation = c.Double();
    const int minimum = c.Int(), maximum = c.Int();
    // Both ends of the range are counted, hence the plus one: a range from -100 to 100 needs 201
    // bins. The filler 99 shows whether the histogram clears the bins before counting.
    std::vector<std::int32_t> bins(static_cast<std::size_t>(record.high - record.low + 1), 99);
    record.bins = bins.data();
    // A value other than zero, so that the check for 0 below proves the call wrote the field.
    record.reserved = 77;
    std::vector<void*> slices = SlicesOf(volume, w, h, d);
    std::vector<unsigned char*> masks = MaskSlicesOf(mask, w, h, d);
    EXPECT_EQ(CVBasicSegment::Histogram(slices.data(), 1, masks.data(), w, h, d, &record, bits), counted);
    EXPECT_EQ(bins, expectedBins);
    EXPECT_EQ(record.counted, counted);
    EXPECT_NEAR(record.mean, mean, 1e-9 * std::abs(mean) + 1e-9);
    EXPECT_NEAR(record.deviation, deviation, 1e-6);
    EXPECT_EQ(record.minimum, minimum);
    EXPECT_EQ(record.maximum, maximum);
    EXPECT_LT(record.minimum, 0) << "negative CT values are reported signed";
    EXPECT_EQ(record.reserved, 0u);
    // First bin, last bin and peak are worked out from the oracle's bins. For bins 0, 3, 0, 5, 0
    // they are 1, 3 and 5, as indices from the low end of the range, not as voxel values.
    int first = -1, last = -1, peak = 0;
    for (std::size_t i = 0; i < expectedBins.size(); ++i)
        if (expectedBins[i] != 0) {
            first = first < 0 ? static_cast<int>(i) : first;
            last = static_cast<int>(i);
            peak = std::max(peak, expectedBins[i]);
        }
    EXPECT_EQ(record.firstBin, first);
    EXPECT_EQ(static_cast<int>(record.lastBin), last);
    EXPECT_EQ(record.peak, peak);
    // An empty object: 0, last bin 4096, the range as minimum and maximum.
    EXPECT_EQ(CVBasicSegment::Histogram(slices.data(), 1, masks.data(), w, h, d, &record, 0x80), 0);
    EXPECT_EQ(record.lastBin, 4096u);
    EXPECT_EQ(record.minimum, record.low);
    EXPECT_EQ(record.maximum, record.high);
    EXPECT_EQ(record.counted, 0);
    EXPECT_EQ(std::count(bins.begin(), bins.end(), 0), static_cast<long>(bins.size()));
}

TEST(SegmentEngine, MinimumPathIsEightConnectedAndNeverCheaperThanDijkstra)
{
    const std::vector<Line> cases = Family("minpath");
    ASSERT_EQ(cases.size(), 3u) << "oracle did not run";
    for (Line c : cases) {
        const std::string name = c.Word();
        const int w = c.Int(), h = c.Int();
        const std::vector<unsigned char> image = Array<unsigned char>(c.Word());
        CPoint start, end;
        start.x = c.Int();
        start.y = c.Int();
        end.x = c.Int();
        end.y = c.Int();
        const int limit = c.Int();
        const double best = c.Double();
        int count = 0;
        // The path comes back as a new array that the caller owns, and the array form of
        // unique_ptr frees it with delete[].
        std::unique_ptr<CPoint[]> path(CVBasicSegment::findminpath(image.data(), w, h, start, end, &count, limit));
        ASSERT_TRUE(path) << name;
        ASSERT_GT(count, 0);
        EXPECT_EQ(path[0], start) << name;
        double cost = 0.0;
        // The path holds the start but not the end, so the end is supplied as the last step's
        // target. A path of count points thus has count steps.
        for (int i = 0; i < count; ++i) {
            const CPoint a = path[static_cast<std::size_t>(i)];
            const CPoint b = i + 1 < count ? path[static_cast<std::size_t>(i) + 1] : end;
            // The larger of the two coordinate differences may be at most 1, which allows the
            // eight neighbours; the next check rules out standing still.
            ASSERT_LE(std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)), 1) << name << " step " << i;
            ASSERT_FALSE(a == b) << name;
            EXPECT_FALSE(a == end) << name << ": the end is not part of the path";
            // A step costs the value of the pixel it enters, times 1.414 on a diagonal. Entering a
            // pixel of value 10 costs 10 straight and 14.14 diagonally; the start's own value is
            // not paid.
            cost += image[static_cast<std::size_t>(b.x + w * b.y)] * (a.x != b.x && a.y != b.y ? 1.414 : 1.0);
        }
        // Just a lower bound: the path may cost more than the optimum, but a cheaper one would
        // mean the cost or the steps are wrong. The slack is a thousandth, so a best of 200 allows
        // 199.8.
        EXPECT_GE(cost, best - 1e-3 * best) << name;
        if (name == "valley") {
            EXPECT_NEAR(cost, best, 1e-3) << "along a straight valley the path is the cheapest";
        }
    }
    // The end on the last column of a whole-image search: no path; identical points, none.
    std::vector<unsigned char> flat(64 * 64, 5);
    // Starts at 7 so that the check for 0 proves a failed search resets the count as well as
    // returning null.
    int count = 7;
    EXPECT_EQ(CVBasicSegment::findminpath(flat.data(), 64, 64, CPoint(3, 3), CPoint(63, 20), &count, 0), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(CVBasicSegment::findminpath(flat.data(), 64, 64, CPoint(3, 3), CPoint(3, 3), &count, 0), nullptr);
    EXPECT_EQ(CVBasicSegment::findminpath(nullptr, 64, 64, CPoint(3, 3), CPoint(9, 3), &count, 0), nullptr);
}
