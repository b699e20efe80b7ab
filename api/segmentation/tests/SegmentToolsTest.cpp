// Regions, strokes, fences, the select grow, seed bookkeeping, request copies, the queue and
// bad input: counts of 0 and no write outside the arrays.
#include "api/segmentation/VBasicSegment.h"
#include "api/segmentation/VStack.h"
#include "api/segmentation/tests/SegmentOracle.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

using namespace segtest;

namespace {

// Gives each 2D test an image with its own pixels and an all-zero mask, wrapped in the target
// record that Execute takes. The target holds raw pointers into the two vectors, so these must
// keep their storage as long as the target is used, and a copy of the struct would still point at
// the first one's data. Tests set up mask bits with At, run a request on target, then read the
// outcome back with At and Count.
struct SegImage {
    SegImage(int w, int h, short value = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, value),
                                           mask(static_cast<std::size_t>(w) * h, 0)
    {
        target.pixels = pixels.data();
        target.mask = mask.data();
        target.pixelType = 1;
        target.width = w;
        target.height = h;
    }
    unsigned char& At(int x, int y) { return mask[static_cast<std::size_t>(x + width * y)]; }
    int Count(unsigned char bit) const
    {
        // With several bits in the argument, a pixel counts as soon as one of them is set.
        return static_cast<int>(std::count_if(mask.begin(), mask.end(), [&](unsigned char m) { return m & bit; }));
    }
    int width, height;
    std::vector<short> pixels;
    std::vector<unsigned char> mask;
    _SEG_INFO_BASIC target;
};

// A dumbbell: two discs joined by a neck of five rows (30 .. 34) from x = 15 to 47.
void DrawDumbbell(SegImage& image)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The strict comparison leaves out distance 10 itself, so on row 32 this disc spans x
            // = 6 .. 24 and the right one 39 .. 57. Only the neck fills columns 25 .. 38, which is
            // where the fence test cuts.
            const bool left = (x - 15) * (x - 15) + (y - 32) * (y - 32) < 100;
            const bool right = (x - 48) * (x - 48) + (y - 32) * (y - 32) < 100;
            if (left || right || (y >= 30 && y < 35 && x >= 15 && x < 48))
                image.At(x, y) |= SEG_MASK_OBJECT;
        }
}

} // namespace

// Each fixture line holds a name, width, height, tool code, the file of expected pixels, the file
// of the outline band, and the outline's points. The words are consumed in just that order.
TEST(SegmentTools, RegionsEqualNumpyWithinTheOutlinesPixels)
{
    const std::vector<Line> cases = Family("regions");
    ASSERT_EQ(cases.size(), 5u) << "oracle did not run";
    // The line is taken by value because reading it advances its position, and the list is const.
    for (Line c : cases) {
        const std::string name = c.Word();
        const int w = c.Int(), h = c.Int();
        SegImage image(w, h);
        SEG_INFO_ROI request;
        request.tool = c.Int();
        const std::vector<unsigned char> expected = Array<unsigned char>(c.Word());
        const std::vector<unsigned char> band = Array<unsigned char>(c.Word());
        for (const auto& p : c.Points(2))
            AddPoint(request.outline, p[0], p[1]);
        const int count = CVBasicSegment::Execute(&image.target, &request);
        int wrong = 0, onOutline = 0;
        // A differing pixel is forgiven when it lies on the outline band, where two rasterisers
        // may round differently. Elsewhere it counts as wrong. The forgiven ones are only
        // reported, except for the rectangle, which must have none.
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (((image.mask[i] & SEG_MASK_OBJECT) != 0) != (expected[i] != 0))
                ++(band[i] ? onOutline : wrong);
        EXPECT_EQ(wrong, 0) << name << " (" << onOutline << " differ on the outline)";
        EXPECT_EQ(count, image.Count(SEG_MASK_OBJECT)) << name;
        if (name == "rectangle") {
            EXPECT_EQ(onOutline, 0) << "a rectangle is exact: right and bottom edges excluded";
            // Inside 0 on a rectangle: the box is the region, so nothing is outside it.
            SEG_INFO_ROI outside;
            outside.tool = SEG_TOOL_RECTANGLE;
            outside.inside = 0;
            CVBasicSegment::CopyPoint3D(&outside.outline, &request.outline);
            EXPECT_EQ(CVBasicSegment::Execute(&image.target, &outside), 0);
            // Reverse clears the same pixels, and protected ones are never touched.
            image.At(20, 20) |= SEG_MASK_PROTECTED;
            request.reverse = 1;
            // The rectangle's object pixels are still set from the first run, so reversing would
            // clear count of them. The protected pixel at (20, 20) is skipped, hence count - 1,
            // and it is the one object pixel left.
            EXPECT_EQ(CVBasicSegment::Execute(&image.target, &request), count - 1);
            EXPECT_EQ(image.Count(SEG_MASK_OBJECT), 1);
            EXPECT_TRUE(image.At(20, 20) & SEG_MASK_OBJECT);
        }
        if (name == "ellipse") {
            // Inside 0: only the box's corners outside the ellipse, never the rest of the image.
            SegImage corners(w, h);
            SEG_INFO_ROI outside;
            outside.tool = SEG_TOOL_ELLIPSE;
            outside.inside = 0;
            CVBasicSegment::CopyPoint3D(&outside.outline, &request.outline);
            EXPECT_GT(CVBasicSegment::Execute(&corners.target, &outside), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = static_cast<std::size_t>(x + w * y);
                    if (corners.mask[i] & SEG_MASK_OBJECT) {
                        // The limits are the ellipse's bounding box, with the right and bottom
                        // edges excluded as for the rectangle.
                        ASSERT_TRUE(x >= 8 && x < 50 && y >= 12 && y < 40) << x << "," << y;
                        // A marked pixel must lie outside the expected ellipse, or on its outline
                        // band, where either side is accepted.
                        ASSERT_TRUE(!expected[i] || band[i]) << x << "," << y;
                    }
                }
        }
    }
}

// The left half holds -500 and the right half 300, and only -600 .. -400 passes. The box from (10,
// 10) to (50, 20) covers columns 10 .. 49 and rows 10 .. 19, but just the 22 columns 10 .. 31 are
// in range, so 22 * 10 = 220 pixels are marked.
TEST(SegmentTools, RegionsAndStrokesKeepToTheThresholds)
{
    SegImage image(64, 64);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            image.pixels[static_cast<std::size_t>(x + 64 * y)] = static_cast<short>(x < 32 ? -500 : 300);
    SEG_INFO_ROI request;
    request.tool = SEG_TOOL_RECTANGLE;
    request.thresholds.Add(new SEG_THRESHOLD{-600, -400});
    AddPoint(request.outline, 10, 10);
    AddPoint(request.outline, 50, 20);
    EXPECT_EQ(CVBasicSegment::Execute(&image.target, &request), 22 * 10);
    EXPECT_TRUE(image.At(31, 15) & SEG_MASK_OBJECT);
    EXPECT_FALSE(image.At(32, 15) & SEG_MASK_OBJECT);
}

TEST(SegmentTools, BrushStrokesNeverReachTheLastRowOrColumn)
{
    SegImage image(64, 64);
    SEG_INFO_PAINT paint;
    // A width of 6 reaches three pixels to each side of the path: up from row 30 to row 27, and
    // left from the start at x = 10 to x = 7. Row 34 and column 4 are beyond it.
    paint.penWidth = 6;
    AddPoint(paint.outline, 10, 30);
    AddPoint(paint.outline, 50, 30);
    const int count = CVBasicSegment::Execute(&image.target, &paint);
    EXPECT_EQ(count, image.Count(SEG_MASK_OBJECT));
    EXPECT_TRUE(image.At(30, 30) & SEG_MASK_OBJECT);
    EXPECT_TRUE(image.At(30, 27) & SEG_MASK_OBJECT);
    EXPECT_TRUE(image.At(7, 30) & SEG_MASK_OBJECT) << "the pen's round end";
    EXPECT_FALSE(image.At(30, 34) & SEG_MASK_OBJECT);
    EXPECT_FALSE(image.At(4, 30) & SEG_MASK_OBJECT);
    // Along the last row and column: neither is reached.
    SegImage edge(64, 64);
    SEG_INFO_PAINT border;
    border.penWidth = 8;
    // The stroke runs along the bottom row to the corner and then up the right column. Its centre
    // line lies on the excluded pixels, yet the half of the pen inside the image still paints, as
    // (62, 62) shows.
    AddPoint(border.outline, 40, 63);
    AddPoint(border.outline, 63, 63);
    AddPoint(border.outline, 63, 40);
    EXPECT_GT(CVBasicSegment::Execute(&edge.target, &border), 0);
    for (int i = 0; i < 64; ++i) {
        EXPECT_FALSE(edge.At(i, 63) & SEG_MASK_OBJECT) << i;
        EXPECT_FALSE(edge.At(63, i) & SEG_MASK_OBJECT) << i;
    }
    EXPECT_TRUE(edge.At(62, 62) & SEG_MASK_OBJECT);
    // Reverse clears what was painted; one point paints nothing; another tool code, nothing.
    paint.reverse = 1;
    // The same stroke covers the same pixels, so the number cleared equals the number painted.
    EXPECT_EQ(CVBasicSegment::Execute(&image.target, &paint), count);
    EXPECT_EQ(image.Count(SEG_MASK_OBJECT), 0);
    SEG_INFO_PAINT dot;
    dot.penWidth = 9;
    AddPoint(dot.outline, 20, 20);
    EXPECT_EQ(CVBasicSegment::Execute(&image.target, &dot), 0);
    dot.tool = SEG_TOOL_FENCE;
    // With the second point the outline is long enough for a stroke, so the 0 that follows comes
    // from the tool code alone.
    AddPoint(dot.outline, 30, 20);
    EXPECT_EQ(CVBasicSegment::Execute(&image.target, &dot), 0);
    EXPECT_EQ(image.Count(SEG_MASK_OBJECT), 0);
}

TEST(SegmentTools, FenceAcrossTheNeckKeepsTheKeepHalf)
{
    // The fence is given once as a line with two ends and once as a single point, for which the
    // engine has to find the chord itself. Both must give the same split.
    for (const int points : {2, 1}) {
        SegImage image(64, 64);
        DrawDumbbell(image);
        // Another object without a keep point stays as it is.
        for (int x = 2; x < 8; ++x)
            image.At(x, 2) |= SEG_MASK_OBJECT;
        // This total includes the six pixels of the separate strip on row 2, which is why 6 is
        // subtracted in the checks below.
        const int before = image.Count(SEG_MASK_OBJECT);
        SEG_INFO_FENCE fence;
        if (points == 2) {
            AddPoint(fence.fencePoints, 31, 22);
            AddPoint(fence.fencePoints, 31, 44);
        } else {
            AddPoint(fence.fencePoints, 31, 32); // the shortest chord through it crosses the neck
        }
        // The keep point is the centre of the left disc, so the part connected to it stays an
        // object and the right part is cut off.
        AddPoint(fence.keepPoints, 15, 32);
        EXPECT_EQ(CVBasicSegment::Execute(&image.target, &fence), 1) << points;
        // The keep disc stays whole, the far disc leaves the object and keeps only the scratch
        // bit; the cut runs through the neck (x 28 .. 36), so nothing beyond it remains.
        int kept = 0, scratchOnly = 0;
        // Starting at row 6 leaves the strip on row 2 out of both counts, while the discs begin
        // only at row 23.
        for (int y = 6; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const unsigned char m = image.At(x, y);
                const bool leftDisc = (x - 15) * (x - 15) + (y - 32) * (y - 32) < 100;
                if (leftDisc) {
                    ASSERT_TRUE(m & SEG_MASK_OBJECT) << points << ": " << x << "," << y;
                }
                if (x > 36) {
                    ASSERT_FALSE(m & SEG_MASK_OBJECT) << points << ": " << x << "," << y;
                }
                kept += (m & SEG_MASK_OBJECT) ? 1 : 0;
                // Testing both bits together and comparing with the scratch bit alone counts
                // pixels that carry scratch but are no longer object.
                scratchOnly += (m & (SEG_MASK_OBJECT | SEG_MASK_SCRATCH)) == SEG_MASK_SCRATCH ? 1 : 0;
            }
        EXPECT_TRUE(image.At(48, 32) & SEG_MASK_SCRATCH) << "the cut-off half keeps only the scratch bit";
        // A disc of squared radius below 100 has 305 pixels, so more than 300 means that the far
        // disc went over as a whole.
        EXPECT_GT(scratchOnly, 300) << points;
        // Taking the strip, the kept pixels and the scratch-only pixels from the total leaves
        // those that lost both bits. That is the cut itself: at least one pixel, and no more than
        // nine.
        EXPECT_LE(before - 6 - kept - scratchOnly, 9) << points << ": only the cut's pixels leave both";
        EXPECT_GT(before - 6 - kept - scratchOnly, 0) << points;
        for (int x = 2; x < 8; ++x)
            EXPECT_TRUE(image.At(x, 2) & SEG_MASK_OBJECT);
    }
    // Off every object a single point's chord is three pixels of one ray, ending at the point;
    // the fence then changes nothing.
    SegImage empty(64, 64);
    int count = 0;
    const CPoint at(5, 5);
    // The returned array belongs to the caller and is released with delete[], hence the unique_ptr
    // to an array. The number of points comes back through count.
    std::unique_ptr<CPoint[]> cut(CVBasicSegment::findshortcut(empty.mask.data(), 64, 64, &at, 1, &count));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(cut[2], at);
    SEG_INFO_FENCE fence;
    AddPoint(fence.fencePoints, 5, 5);
    // The answer 1 says that the fence was run, not that pixels changed. Without fence points the
    // request further down answers 0.
    EXPECT_EQ(CVBasicSegment::Execute(&empty.target, &fence), 1);
    EXPECT_EQ(empty.Count(SEG_MASK_OBJECT), 0);
    SEG_INFO_FENCE none;
    EXPECT_EQ(CVBasicSegment::Execute(&empty.target, &none), 0);
}

// The number of points is the larger of the two coordinate distances: (2, 2) to (8, 5) is 6 across
// and 3 down, so 6 points. Start and end on the same pixel still give one point, not zero.
TEST(SegmentTools, LinesExcludeTheirEnd)
{
    struct Case {
        CPoint a, b;
        int count;
    };
    for (const Case& c : {Case{CPoint(0, 0), CPoint(5, 0), 5}, Case{CPoint(0, 0), CPoint(0, -4), 4},
                          Case{CPoint(2, 2), CPoint(8, 5), 6}, Case{CPoint(3, 3), CPoint(1, 9), 6},
                          Case{CPoint(4, 4), CPoint(4, 4), 1}}) {
        int n = 0;
        std::unique_ptr<CPoint[]> line(CVBasicSegment::interpolate(c.a, c.b, &n));
        ASSERT_EQ(n, c.count);
        EXPECT_EQ(line[0], c.a);
        // Neighbouring points may differ by at most one in x and in y, so the line has no gaps,
        // though it may step diagonally.
        for (int i = 0; i + 1 < n; ++i) {
            EXPECT_LE(std::abs(line[static_cast<std::size_t>(i) + 1].x - line[static_cast<std::size_t>(i)].x), 1);
            EXPECT_LE(std::abs(line[static_cast<std::size_t>(i) + 1].y - line[static_cast<std::size_t>(i)].y), 1);
        }
        // When both ends coincide, the single point is the start and the end at once, so the check
        // for an excluded end can't apply.
        if (!(c.a == c.b)) {
            EXPECT_FALSE(line[static_cast<std::size_t>(n) - 1] == c.b);
        }
    }
}

// All pixels hold 50, which passes 40 .. 60, so what decides here is the mask. A seed on an
// existing object selects that object's component by setting the scratch bit, and paints nothing
// new.
TEST(SegmentTools, SeedOnAnObjectSelectsItsComponent)
{
    SegImage image(32, 32, 50);
    for (int x = 4; x < 12; ++x)
        image.At(x, 6) |= SEG_MASK_OBJECT;
    for (int x = 20; x < 25; ++x)
        image.At(x, 20) |= SEG_MASK_OBJECT;
    SEG_INFO_GROW grow;
    grow.tool = SEG_TOOL_SEED;
    grow.thresholds.Add(new SEG_THRESHOLD{40, 60});
    AddPoint(grow.seeds, 6, 6);
    AddPoint(grow.trackedSeeds, 8, 6);   // in the selected component: kept
    AddPoint(grow.trackedSeeds, 21, 20); // in the other: removed
    // -1 marks a selection, as opposed to the positive answer of a grow. It is also stored in the
    // request's result.
    EXPECT_EQ(CVBasicSegment::Execute(&image.target, &grow), -1);
    EXPECT_EQ(grow.result, -1);
    // The selected run covers x = 4 .. 11 on row 6, which is 8 pixels. The five on row 20 belong
    // to another component and stay unmarked.
    EXPECT_EQ(image.Count(SEG_MASK_SCRATCH), 8);
    EXPECT_TRUE(image.At(4, 6) & SEG_MASK_SCRATCH);
    ASSERT_EQ(grow.trackedSeeds.GetSize(), 1);
    EXPECT_EQ(static_cast<CVPoint3D<double>*>(grow.trackedSeeds.GetAt(0))->x, 8.0);
    // After a selection the seed is used up, so the list is ready for the next click's point.
    EXPECT_TRUE(grow.seeds.IsEmpty());
    // Off the object, outside every range, or protected: 0.
    for (const CPoint p : {CPoint(0, 0), CPoint(-3, 4), CPoint(40, 4)}) {
        // 500 lies outside 40 .. 60, so the seed at (0, 0) fails on its value. The other two
        // points lie outside the 32 x 32 image.
        image.pixels[0] = 500;
        AddPoint(grow.seeds, p.x, p.y);
        EXPECT_EQ(CVBasicSegment::Execute(&image.target, &grow), 0) << p.x;
    }
}

TEST(SegmentTools, OverlapSeedsKeepOnePerComponentAndPropagationCarriesTheNeighbour)
{
    SegImage image(32, 32, 10);
    for (int x = 2; x < 20; ++x)
        image.At(x, 5) |= SEG_MASK_OBJECT;
    // The first three seeds share one run of object pixels, x = 2 .. 19 on row 5. The later one
    // wins: 3 and 9 are removed in favour of 15, and the seed off the object goes too, which makes
    // the 3 in the answer.
    CPtrArray seeds;
    AddPoint(seeds, 3, 5);
    AddPoint(seeds, 9, 5);
    AddPoint(seeds, 15, 5);
    AddPoint(seeds, 25, 25); // off the object
    EXPECT_EQ(CVBasicSegment::RemoveOverlapSeed(image.mask.data(), 32, 32, &seeds, SEG_MASK_OBJECT, SEG_MASK_SCRATCH,
                                                SEG_MASK_PROTECTED),
              3);
    ASSERT_EQ(seeds.GetSize(), 1);
    EXPECT_EQ(static_cast<CVPoint3D<double>*>(seeds.GetAt(0))->x, 15.0);
    // The array holds bare pointers and does not delete what they point to, so a list not owned by
    // a request is freed by hand.
    SegFreePoints(seeds);

    // Propagation: the neighbouring image's object (a square) is carried over where the values
    // pass; the request's own seed grows too, even with an empty neighbour.
    SegImage next(32, 32, 10);
    for (int y = 20; y < 30; ++y)
        for (int x = 0; x < 32; ++x)
            next.pixels[static_cast<std::size_t>(x + 32 * y)] = 90;
    std::vector<unsigned char> neighbour(32 * 32, 0);
    for (int y = 10; y < 16; ++y)
        for (int x = 10; x < 16; ++x)
            neighbour[static_cast<std::size_t>(x + 32 * y)] = SEG_MASK_OBJECT;
    next.target.sourceMask = neighbour.data();
    SEG_INFO_GROW grow;
    grow.tool = SEG_TOOL_SEED;
    grow.thresholds.Add(new SEG_THRESHOLD{80, 100});
    AddPoint(grow.seeds, 5, 25);
    AddPoint(grow.trackedSeeds, 1, 1);
    // The neighbour's square lies on values of 10 and adds nothing, so only the seed's band of 32
    // * 10 pixels is marked. The answer is one more than the number of marked pixels, here 321 for
    // 320.
    EXPECT_EQ(CVBasicSegment::PropagateSeed(&next.target, &grow), 32 * 10 + 1);
    EXPECT_EQ(next.Count(SEG_MASK_OBJECT), 320);
    // Propagation keeps the request's own seed but drops the tracked one at (1, 1), which lies on
    // no object.
    EXPECT_EQ(grow.seeds.GetSize(), 1);
    EXPECT_TRUE(grow.trackedSeeds.IsEmpty());
    // Now the neighbour's square lies on values that pass: it is carried over as well.
    for (int y = 10; y < 16; ++y)
        for (int x = 10; x < 16; ++x)
            next.pixels[static_cast<std::size_t>(x + 32 * y)] = 85;
    SEG_INFO_TEMPLATE list;
    auto* item = new SEG_INFO_GROW;
    item->tool = SEG_TOOL_SEED;
    item->thresholds.Add(new SEG_THRESHOLD{80, 100});
    AddPoint(item->seeds, 12, 12);
    list.requests.Add(item);
    // A null entry in a list must be passed over without ending the run or changing the sum.
    list.requests.Add(nullptr);
    // The square is 6 * 6 = 36 pixels, and the answer is again one higher. It lies apart from the
    // band on rows 20 .. 29, so the 320 pixels already marked are not counted anew.
    EXPECT_EQ(CVBasicSegment::Execute(&next.target, &list), 37);
    EXPECT_EQ(item->result, 37);
    EXPECT_EQ(next.Count(SEG_MASK_OBJECT), 320 + 36);
}

TEST(SegmentTools, SubtractFlipsInRangeAndCopiesAreDeep)
{
    SegImage image(8, 8);
    image.At(1, 1) = SEG_MASK_OBJECT;
    image.At(2, 2) = SEG_MASK_PROTECTED;
    SEG_INFO_TOOL subtract;
    subtract.tool = SEG_TOOL_SUBTRACT;
    // Of 64 pixels the protected one is skipped and 63 flip: 62 become object and the one at (1,
    // 1) stops being object. The answer counts changes in both directions, so it differs from the
    // object count.
    EXPECT_EQ(CVBasicSegment::Execute(&image.target, &subtract), 63);
    EXPECT_EQ(image.Count(SEG_MASK_OBJECT), 62);
    EXPECT_FALSE(image.At(1, 1) & SEG_MASK_OBJECT);
    EXPECT_FALSE(image.At(2, 2) & SEG_MASK_OBJECT);
    // Erosion keeps object pixels on the image border.
    SEG_INFO_TOOL erode;
    erode.tool = SEG_TOOL_ERODE;
    CVBasicSegment::Execute(&image.target, &erode);
    // (0, 0) stays although its diagonal neighbour (1, 1) is no longer object.
    EXPECT_TRUE(image.At(0, 0) & SEG_MASK_OBJECT);
    EXPECT_TRUE(image.At(7, 3) & SEG_MASK_OBJECT);

    SEG_INFO_TEMPLATE source;
    auto* roi = new SEG_INFO_ROI;
    roi->tool = SEG_TOOL_ELLIPSE;
    // A value other than 0 is needed here, or the check that the copy's result is 0 would prove
    // nothing.
    roi->result = 9;
    roi->thresholds.Add(new SEG_THRESHOLD{1, 2});
    AddPoint(roi->outline, 1, 2, 3);
    source.requests.Add(roi);
    source.requests.Add(nullptr);
    // The pointer starts at a request of another kind, so the copy can't just fill the existing
    // record. The call takes the pointer's address and leaves it at an object of the source's
    // kind.
    SEG_INFO_CMD* copy = new SEG_INFO_GROW;
    CVBasicSegment::CopyTemplate(&copy, &source);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->kind, SEG_KIND_TEMPLATE);
    auto* list = static_cast<SEG_INFO_TEMPLATE*>(copy);
    ASSERT_EQ(list->requests.GetSize(), 2);
    // A null entry is copied as null, so the positions in the copy match those in the source.
    EXPECT_EQ(list->requests.GetAt(1), nullptr);
    auto* roiCopy = static_cast<SEG_INFO_ROI*>(list->requests.GetAt(0));
    ASSERT_NE(roiCopy, roi);
    EXPECT_EQ(roiCopy->tool, SEG_TOOL_ELLIPSE);
    EXPECT_EQ(roiCopy->result, 0) << "the result is not copied";
    ASSERT_EQ(roiCopy->outline.GetSize(), 1);
    // Different addresses show that the points themselves were duplicated. With shared points,
    // freeing one request would leave the other with dangling pointers.
    EXPECT_NE(roiCopy->outline.GetAt(0), roi->outline.GetAt(0));
    EXPECT_EQ(static_cast<CVPoint3D<double>*>(roiCopy->outline.GetAt(0))->z, 3.0);
    SEG_INFO_TOOL tool;
    // The pointer still holds the list copied above, so the null afterwards shows that a refused
    // copy also resets the caller's pointer.
    CVBasicSegment::CopyTemplate(&copy, &tool);
    EXPECT_EQ(copy, nullptr) << "tool requests are not copied";
    CVBasicSegment::RemoveTemplate(nullptr);
}

TEST(SegmentTools, QueueGrowsWhenFullAndHalvesWhenMemoryIsShort)
{
    // Despite its name the container is first in, first out, as the order of the pops shows. A
    // capacity of 2 makes the third push grow it.
    CVStack<CPoint> queue(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(queue.Push(CPoint(i, 0)));
    // Taking one out before pushing on means that the later growth happens with the front no
    // longer at the start. The values 1 .. 99 must still come out in order.
    EXPECT_EQ(queue.Pop().x, 0);
    for (int i = 3; i < 100; ++i)
        ASSERT_TRUE(queue.Push(CPoint(i, 0)));
    for (int i = 1; i < 100; ++i)
        ASSERT_EQ(queue.Pop().x, i);
    EXPECT_TRUE(queue.IsEmpty());
    // Each failed allocation halves the request: 1024 fails, 512 fails, 256 succeeds.
    virtualmemory::FailNextAllocations(2);
    CVStack<CPoint> halved(1024);
    EXPECT_TRUE(halved.IsUsable());
    EXPECT_EQ(halved.GetCapacity(), 256u);
    // No storage at all: the grow answers 0 and marks nothing.
    SegImage image(16, 16, 5);
    // So many failures outlast the halving, so the grow gets no queue at all. Seed, value and
    // range are valid here, which leaves the memory as the sole reason for the 0.
    virtualmemory::FailNextAllocations(100);
    const CPoint seed(3, 3);
    Thresholds all({{0, 10}});
    EXPECT_EQ(CVBasicSegment::SegmentGrow(image.pixels.data(), 1, image.mask.data(), 16, 16, &seed, 1, &all.list,
                                          SEG_MASK_OBJECT, SEG_MASK_PROTECTED),
              0);
    // The leftover failures must be cancelled, or they would hit allocations made afterwards.
    virtualmemory::FailNextAllocations(0);
    EXPECT_EQ(image.Count(SEG_MASK_OBJECT), 0);
}

TEST(SegmentTools, BadInputAnswersZero)
{
    // The range covers every value of a signed 16-bit pixel, so no 0 below is due to a pixel's
    // value.
    Thresholds all({{-32768, 32767}});
    const CPoint seed(0, 0);
    std::vector<short> one(1, 0);
    std::vector<unsigned char> oneMask(1, 0);
    // 1 x 1: a grow marks the pixel; 0 x 0 and null pointers: 0.
    EXPECT_EQ(CVBasicSegment::SegmentGrow(one.data(), 1, oneMask.data(), 1, 1, &seed, 1, &all.list, 2, 8), 2);
    EXPECT_EQ(CVBasicSegment::SegmentGrow(one.data(), 1, oneMask.data(), 0, 0, &seed, 1, &all.list, 2, 8), 0);
    EXPECT_EQ(CVBasicSegment::SegmentGrow(nullptr, 1, oneMask.data(), 1, 1, &seed, 1, &all.list, 2, 8), 0);
    EXPECT_EQ(CVBasicSegment::SegmentGrow(one.data(), 1, nullptr, 1, 1, &seed, 1, &all.list, 2, 8), 0);
    EXPECT_EQ(CVBasicSegment::SegmentGrowTolerance(one.data(), 1, oneMask.data(), 1, 1, CPoint(1, 0), 5, 2, 8), 0);
    EXPECT_EQ(CVBasicSegment::Execute(nullptr, nullptr), 0);
    EXPECT_EQ(CVBasicSegment::Execute3D(nullptr, nullptr), 0);
    for (const int kind : {SEG_KIND_GROW, SEG_KIND_ROI, SEG_KIND_FENCE, SEG_KIND_PAINT, SEG_KIND_TOOL, 999}) {
        _SEG_INFO_BASIC empty;
        SEG_INFO_GROW request;
        // Only the kind is overwritten; the object stays a grow request. The target has neither
        // pixels nor mask, so each kind has to answer 0 before it touches any data.
        request.kind = kind;
        request.tool = SEG_TOOL_FILL_HOLES;
        EXPECT_EQ(CVBasicSegment::Execute(&empty, &request), 0) << kind;
    }
    // A record of another type than its kind says: not run.
    SegImage holes(8, 8);
    holes.At(3, 3) = SEG_MASK_OBJECT;
    _SEG_INFO_TOOL_3D volumeTool;
    volumeTool.tool = SEG_TOOL_SUBTRACT;
    // Had the subtraction run, all 64 pixels would have flipped and 63 would be object. The count
    // of 1 shows that nothing was touched.
    EXPECT_EQ(CVBasicSegment::Execute(&holes.target, &volumeTool), 0);
    EXPECT_EQ(holes.Count(SEG_MASK_OBJECT), 1);
    // A single pixel has no neighbours, so each of these tools would read outside the mask if it
    // didn't check the borders.
    SegImage tiny(1, 1);
    for (const int tool : {SEG_TOOL_FILL_HOLES, SEG_TOOL_DILATE, SEG_TOOL_ERODE}) {
        SEG_INFO_TOOL request;
        request.tool = tool;
        CVBasicSegment::Execute(&tiny.target, &request);
    }
    EXPECT_EQ(tiny.mask[0] & SEG_MASK_OBJECT, 0);
    // 3D: null slices, a null mask slice, seeds outside the volume.
    std::vector<short> volume(4 * 4 * 3, 7);
    std::vector<unsigned char> masks(volume.size(), 0);
    std::vector<void*> slices = SlicesOf(volume, 4, 4, 3);
    std::vector<unsigned char*> maskSlices = MaskSlicesOf(masks, 4, 4, 3);
    // x = 5 is beyond the width of 4. The second point is valid, so the zeros it gets below come
    // from the missing slices.
    const CVPoint3D<short> outside(5, 0, 0), inside(1, 1, 1);
    EXPECT_EQ(CVBasicSegment::SegmentGrow3D(slices.data(), 1, maskSlices.data(), 4, 4, 3, &outside, 1, &all.list, 1,
                                            0x10, 0),
              0);
    // One missing mask slice is enough for the whole call to answer 0, even though the seed lies
    // in slice 1, which is present.
    maskSlices[2] = nullptr;
    EXPECT_EQ(CVBasicSegment::SegmentGrow3D(slices.data(), 1, maskSlices.data(), 4, 4, 3, &inside, 1, &all.list, 1,
                                            0x10, 0),
              0);
    EXPECT_EQ(CVBasicSegment::Erode3D(maskSlices.data(), 4, 4, 3, 1, 0x40, 0x10, 0), 0);
    EXPECT_EQ(CVBasicSegment::SegmentGrow3D(nullptr, 1, maskSlices.data(), 4, 4, 3, &inside, 1, &all.list, 1, 0x10, 0),
              0);
    _SEG_INFO_BASIC_3D target;
    _SEG_INFO_GROW_3D grow;
    EXPECT_EQ(CVBasicSegment::Execute3D(&target, &grow), 0);
    EXPECT_EQ(CVBasicSegment::connectedcomponent(nullptr, oneMask.data(), 2, 1, 1), 0);
    EXPECT_EQ(CVBasicSegment::Histogram(nullptr, 1, nullptr, 1, 1, 1, nullptr, 1), 0);
    // There is no return value to check; the call passes by coming back.
    CVBasicSegment::gradient(nullptr, nullptr, 1, 1, 0);
    EXPECT_EQ(CVBasicSegment::checkThreshold(nullptr, 3), 0);
    EXPECT_EQ(CVBasicSegment::getRawValue(nullptr, 1, 0), 0);
    EXPECT_EQ(CVBasicSegment::getRawValue(one.data(), 7, 0), 0);
    // Coordinates no image has, a pen of any width, iterations without end: no overflow, no hang.
    SegImage image(16, 16);
    SEG_INFO_GROW far;
    far.tool = SEG_TOOL_SEED;
    far.thresholds.Add(new SEG_THRESHOLD{-5, 5});
    // Converting a double to an integer type that can't hold it is undefined in C++, so such a
    // coordinate has to be tested while it is still a double.
    AddPoint(far.seeds, 1e300, -1e300);
    EXPECT_EQ(CVBasicSegment::Execute(&image.target, &far), 0);
    SEG_INFO_PAINT wide;
    wide.penWidth = 0x7fffffff;
    AddPoint(wide.outline, 3, 3);
    AddPoint(wide.outline, std::numeric_limits<double>::quiet_NaN(), 4);
    // The pen covers the whole image, but strokes leave out the last row and column, so 15 * 15 =
    // 225 of the 256 pixels are painted.
    EXPECT_EQ(CVBasicSegment::Execute(&image.target, &wide), 15 * 15);
    SEG_INFO_TOOL dilate;
    dilate.tool = SEG_TOOL_DILATE;
    // With this many rounds the loop can only finish in reasonable time by stopping once a round
    // changes nothing.
    dilate.iterations = 0x7fffffff;
    // Assigning the same size keeps the vector's storage, so the pointer in target stays valid.
    image.mask.assign(image.mask.size(), 0);
    image.At(5, 5) = SEG_MASK_OBJECT;
    // Dilation leaves the border pixels alone, so the object fills the inner 14 x 14. The starting
    // pixel was set already and isn't counted, which gives 195.
    EXPECT_EQ(CVBasicSegment::Execute(&image.target, &dilate), 14 * 14 - 1);
    _SEG_INFO_BASIC_3D volumeTarget;
    std::vector<void*> oneSlice{one.data()};
    std::vector<unsigned char*> oneMaskSlice{oneMask.data()};
    volumeTarget.slices = oneSlice.data();
    volumeTarget.maskSlices = oneMaskSlice.data();
    volumeTarget.width = volumeTarget.height = volumeTarget.depth = 1;
    volumeTarget.targetBit = 1;
    _SEG_INFO_GROW_3D farVoxel;
    farVoxel.tool = SEG_TOOL_SEED;
    farVoxel.thresholds.Add(new SEG_THRESHOLD{-5, 5});
    // 1e9 fits an int but not the short coordinates that SegmentGrow3D takes, so the range has to
    // be checked before narrowing.
    AddPoint(farVoxel.seeds, 1e9, 0, -1e9);
    // The first grow in this test left its bit in this shared mask, so it is cleared for the 3D
    // run.
    oneMask[0] = 0;
    EXPECT_EQ(CVBasicSegment::Execute3D(&volumeTarget, &farVoxel), 0);
    // Starting from 5 shows that the call really writes 0 when it returns no path.
    int count = 5;
    // The distance between these two points overflows an int, so the ends must be checked against
    // the image before any subtraction.
    EXPECT_EQ(CVBasicSegment::findminpath(oneMask.data(), 1, 1, CPoint(INT_MIN, 0), CPoint(0, INT_MAX), &count, 1),
              nullptr);
    EXPECT_EQ(count, 0);
}

// The gradient image: inner pixels offset to a mean of 127, inverted on request, border unwritten.
TEST(SegmentTools, GradientCentresOnTheMiddleGrey)
{
    const int w = 16, h = 12;
    // The output starts at 1 rather than 0, so a border pixel that was never written can be told
    // from one set to 0.
    std::vector<unsigned char> source(static_cast<std::size_t>(w) * h), out(source.size(), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source[static_cast<std::size_t>(x + w * y)] = static_cast<unsigned char>(x * 10);
    CVBasicSegment::gradient(source.data(), out.data(), w, h, 0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[static_cast<std::size_t>(5 + w * 5)], 127) << "a constant slope is its own mean";
    CVBasicSegment::gradient(source.data(), out.data(), w, h, 1);
    // Inverting takes the value from 255: 255 - 127 = 128.
    EXPECT_EQ(out[static_cast<std::size_t>(5 + w * 5)], 128);
}
