/*
 * Checks curves through control points and the points sampled along them at equal distances. A
 * CVCurve turns its control points into dense points, called sparse points in its methods, and
 * sampling then walks those by arc length; a CVFreehandLine walks straight from one control point
 * to the next. Changing control points renews the dense points, but samples exist only after a
 * sampling call. The curve is compared with values computed by a Python script, and
 * CVPolylineSampler is tested alone at its limit on the number of positions.
 */
#include "api/framework/VCurve.h"
#include "api/framework/VFreehandLine.h"
#include "api/framework/VPolylineSampler.h"
#include "NumpyOracle.h"
#include "base/Exception.h"
#include "base/PtrArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

namespace {

using Pt = CVPoint3D<double>;

// Owns the points a call puts into an untyped pointer array. The array frees only its own storage,
// so the points are deleted here.
struct OwnedPoints {
    CPtrArray array;
    ~OwnedPoints()
    {
        // The cast is needed because deleting a void pointer is undefined. A null entry does no
        // harm, since deleting null does nothing.
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            delete static_cast<Pt*>(array.GetAt(i));
    }
    // Returns a copy and dereferences the entry unchecked, so the index must be in range and the
    // entry not null.
    Pt At(INT_PTR i) const { return *static_cast<const Pt*>(array.GetAt(i)); }
};

// The curve comes back with its dense points made but without samples, so the sampling call has to
// be made on the curve the test keeps.
CVCurve CurveThrough(const std::vector<Pt>& points)
{
    CVCurve curve;
    for (const Pt& p : points)
        curve.AddPoint(p);
    return curve;
}

} // namespace

// The dense points are the clamped cubic spline of scipy, and the samples lie at numpy's
// arc-length multiples of the step, for random curves of 3 to 10 control points.
TEST(CurveTest, DensePointsAndSamplesMatchScipy)
{
    // A fixed seed gives the same curves in each run, so a failure can be repeated.
    std::mt19937 random(64);
    std::uniform_real_distribution<double> coordinate(-200.0, 200.0);
    std::vector<CVCurve> curves;
    std::ostringstream input;
    // 17 significant digits bring a double back unchanged from text, so the script computes with
    // exactly the same coordinates.
    input.precision(17);
    const double step = 3.7;
    for (int count = 3; count <= 10; ++count) {
        std::vector<Pt> points;
        // One input line per curve: the density, the step, then the three coordinates of each
        // control point.
        input << 32 << ' ' << step;
        for (int i = 0; i < count; ++i) {
            points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
            input << ' ' << points.back().x << ' ' << points.back().y << ' ' << points.back().z;
        }
        input << '\n';
        curves.push_back(CurveThrough(points));
    }
    // The script runs once for all curves. Its answer is one flat list holding, for each curve in
    // turn, the dense points, the number of samples and the samples.
    const std::vector<double> expected = RunNumpyOracle("curve_oracle.py", input.str());
    ASSERT_FALSE(expected.empty());
    // The read position in that list. It runs on from curve to curve and is never reset, so both
    // sides must agree on each count.
    size_t at = 0;
    for (size_t c = 0; c < curves.size(); ++c) {
        CVCurve& curve = curves[c];
        const int points = curve.GetNumPoint();
        // Each span between neighbours gives 32 points and the last control point closes the
        // curve: 3 control points make 1 + 2 * 32 = 65.
        ASSERT_EQ(curve.GetSparsePointCount(), 1 + (points - 1) * 32);
        OwnedPoints sparse;
        curve.GetSparsePoint(&sparse.array);
        for (INT_PTR i = 0; i < sparse.array.GetSize(); ++i, at += 3) {
            ASSERT_LT(at + 2, expected.size());
            EXPECT_NEAR(sparse.At(i).x, expected[at], 1e-9) << points << " points, sparse " << i;
            EXPECT_NEAR(sparse.At(i).y, expected[at + 1], 1e-9) << points << " points, sparse " << i;
            EXPECT_NEAR(sparse.At(i).z, expected[at + 2], 1e-9) << points << " points, sparse " << i;
        }
        // The curve passes through its control points: number k is the dense point k * 32.
        for (int k = 0; k < points; ++k) {
            const Pt on = sparse.At(k * 32);
            EXPECT_NEAR(on.x, curve.GetPointAt(k).x, 1e-9);
            EXPECT_NEAR(on.y, curve.GetPointAt(k).y, 1e-9);
        }
        curve.MakeSamplePointWithIndex(step);
        const int count = static_cast<int>(expected[at++]);
        ASSERT_EQ(curve.GetSamplePointCount(), count) << points << " points";
        for (int i = 0; i < count; ++i, at += 3) {
            const Pt s = curve.GetSamplePointAt(i);
            EXPECT_NEAR(s.x, expected[at], 1e-9) << points << " points, sample " << i;
            EXPECT_NEAR(s.y, expected[at + 1], 1e-9);
            EXPECT_NEAR(s.z, expected[at + 2], 1e-9);
        }
        // Each control point's first sample at or after it, and the span a sample lies on.
        // The last control point starts no span: its entry is the last sample.
        EXPECT_EQ(curve.GetSampleIdxOfBasis(0), 0);
        // The sample at the index found for control point k already lies on span k, and the one
        // before it still on span k - 1. The index must be above 0 for that second lookup to be
        // valid.
        for (int k = 1; k < points - 1; ++k) {
            const int index = curve.GetSampleIdxOfBasis(k);
            ASSERT_GT(index, 0);
            EXPECT_EQ(curve.GetPositionOnLine(curve.GetSamplePointAt(index)), k);
            EXPECT_EQ(curve.GetPositionOnLine(curve.GetSamplePointAt(index - 1)), k - 1);
        }
        EXPECT_EQ(curve.GetSampleIdxOfBasis(points - 1), count - 1);
        // A curve of n control points has n - 1 spans numbered from 0, so the last sample lies on
        // span n - 2.
        EXPECT_EQ(curve.GetPositionOnLine(curve.GetSamplePointAt(count - 1)), points - 2);
    }
    // Nothing may be left over, or the script would have made more points than the curves did.
    EXPECT_EQ(at, expected.size());
}

TEST(CurveTest, TwoPointsAreAStraightLineAndEditsRegenerate)
{
    CVCurve curve;
    EXPECT_EQ(curve.GetDense(), 32);
    // Adding answers the index of the new point. A single point is no line yet and gives no dense
    // points.
    EXPECT_EQ(curve.AddPoint(0.0, 0.0, 0.0), 0);
    EXPECT_EQ(curve.GetSparsePointCount(), 0);
    EXPECT_EQ(curve.AddPoint(Pt(32.0, 64.0, 0.0)), 1);
    ASSERT_EQ(curve.GetSparsePointCount(), 33);
    // From (0, 0, 0) to (32, 64, 0) in 32 equal steps, point k is (k, 2k, 0).
    for (int k = 0; k < 32; ++k) {
        EXPECT_NEAR(curve.GetSparsePointAt(k).x, k, 1e-9);
        EXPECT_NEAR(curve.GetSparsePointAt(k).y, 2.0 * k, 1e-9);
    }
    // The last sparse point answers (0, 0, 0) by position.
    EXPECT_EQ(curve.GetSparsePointAt(32).x, 0.0);
    EXPECT_EQ(curve.GetSparsePointAt(-1).x, 0.0);

    curve.SetDense(4);
    EXPECT_EQ(curve.GetSparsePointCount(), 33) << "density applies at the next change";
    // The insert is the change that brings the density of 4 into force: 3 control points give 1 +
    // 2 * 4 = 9.
    curve.InsertPoint(1, 16.0, 0.0, 0.0);
    EXPECT_EQ(curve.GetSparsePointCount(), 9);
    curve.InsertPoint(7, 1.0, 1.0, 1.0);
    EXPECT_EQ(curve.GetNumPoint(), 3) << "an insert beyond the count changes nothing";
    // Index 3 is one past the last of three points. A valid index is answered with itself, an
    // invalid one with -1.
    EXPECT_EQ(curve.ModifyPoint(3, 0.0, 0.0, 0.0), -1);
    EXPECT_EQ(curve.ModifyPoint(1, Pt(16.0, 8.0, 0.0)), 1);
    // At density 4 the dense point 4 is control point 1, so the edit shows there at once.
    EXPECT_NEAR(curve.GetSparsePointAt(4).y, 8.0, 1e-9);
    // A move shifts the dense points together with the control points: (16, 8) becomes (17, 10).
    curve.Move(1.0, 2.0, 3.0);
    EXPECT_NEAR(curve.GetSparsePointAt(4).x, 17.0, 1e-9);
    EXPECT_NEAR(curve.GetSparsePointAt(4).y, 10.0, 1e-9);
    EXPECT_EQ(curve.GetPointAt(2).z, 3.0);

    // Copies take the density and the control points, not the samples.
    curve.MakeSamplePoint(1.0);
    const CVCurve copy(curve);
    CVCurve assigned;
    assigned = curve;
    CVCurve copied(curve);
    for (CVCurve* c : {&copied, &assigned}) {
        EXPECT_EQ(c->GetNumPoint(), 3);
        EXPECT_EQ(c->GetDense(), 4);
        EXPECT_EQ(c->GetSparsePointCount(), 9);
        EXPECT_EQ(c->GetSamplePointCount(), 0);
    }
    EXPECT_EQ(copy.GetNumPoint(), 3);
    const CVCurve& self = assigned; // a plain x = x draws a compiler warning
    assigned = self;
    EXPECT_EQ(assigned.GetNumPoint(), 3) << "self-assignment keeps the curve";
}

TEST(CurveTest, DeletingKeepsOrLeavesSparsePointsAsTheRulesSay)
{
    CVCurve curve = CurveThrough({Pt(0, 0, 0), Pt(10, 5, 0), Pt(20, 0, 0), Pt(30, 5, 0), Pt(40, 0, 0)});
    ASSERT_EQ(curve.GetSparsePointCount(), 129);
    // The result 2 also stands for a range with nothing in it, so only the count shows whether
    // points went.
    EXPECT_EQ(curve.DeletePoints(3, 1), 2) << "last below first removes nothing";
    EXPECT_EQ(curve.GetNumPoint(), 5);
    // Both bounds must be valid indexes. The last of five points is 4, so 5 is refused with 0 and
    // no part of the range is deleted.
    EXPECT_EQ(curve.DeletePoints(1, 5), 0);
    EXPECT_EQ(curve.DeletePoints(-1, 2), 0);
    EXPECT_EQ(curve.GetNumPoint(), 5);
    // The range includes both ends: 1 to 3 removes three of the five points and leaves 1 + 32 = 33
    // dense ones.
    EXPECT_EQ(curve.DeletePoints(1, 3), 2);
    EXPECT_EQ(curve.GetNumPoint(), 2);
    EXPECT_EQ(curve.GetSparsePointCount(), 33);
    EXPECT_EQ(curve.DeletePoint(2), -1);
    // With one point left there is no line to compute, so the count of dense points no longer
    // matches the control points until Reset or an edit that leaves at least two.
    EXPECT_EQ(curve.DeletePoint(1), 1);
    EXPECT_EQ(curve.GetSparsePointCount(), 33) << "one point left keeps the last sparse points";
    curve.Reset();
    EXPECT_EQ(curve.GetSparsePointCount(), 0);
    EXPECT_EQ(curve.GetNumPoint(), 0);
    EXPECT_THROW(curve.GetPointAt(0), CInvalidArgException);
    EXPECT_THROW(curve.GetSamplePointAt(0), CInvalidArgException);
    EXPECT_THROW(curve.GetSampleIdxOfBasis(0), CInvalidArgException);
}

// A step that is not positive is refused: no samples, no endless walk; before any sampling
// no position is found.
TEST(CurveTest, StepsThatAreNotPositiveGiveNoSamples)
{
    // All points lie on the x axis, so the length is 20 and a sample's x is its distance along the
    // curve.
    CVCurve curve = CurveThrough({Pt(0, 0, 0), Pt(10, 0, 0), Pt(20, 0, 0)});
    EXPECT_EQ(curve.GetPositionOnLine(Pt(0, 0, 0)), -1) << "nothing sampled yet";
    curve.MakeSamplePoint(2.0);
    EXPECT_EQ(curve.GetPositionOnLine(Pt(0, 0, 0)), 0);
    // Only sampled places are found: with a step of 2 there is no sample at 0.5.
    EXPECT_EQ(curve.GetPositionOnLine(Pt(0.5, 0, 0)), -1);
    // 1e-300 is positive, but 20 / 1e-300 positions are far past the sampler's limit, so it is
    // refused as well. The first refusal also shows that the samples made with step 2 are dropped
    // and not kept.
    for (const double step : {0.0, -1.0, std::nan(""), 1e-300}) {
        curve.MakeSamplePoint(step);
        EXPECT_EQ(curve.GetSamplePointCount(), 0) << step;
        EXPECT_EQ(curve.GetPositionOnLine(Pt(0, 0, 0)), -1) << step;
        curve.MakeSamplePointWithIndex(step);
        EXPECT_EQ(curve.GetSamplePointCount(), 0) << step;
    }
    // A length that is a whole multiple of the step ends on the last point.
    curve.MakeSamplePoint(2.5);
    // 20 / 2.5 = 8 steps make 9 samples with the start. With a step of 3 only 6 whole steps fit,
    // so the last sample lies at 18 and the end point is not sampled.
    ASSERT_EQ(curve.GetSamplePointCount(), 9);
    EXPECT_NEAR(curve.GetSamplePointAt(8).x, 20.0, 1e-12);
    curve.MakeSamplePoint(3.0);
    ASSERT_EQ(curve.GetSamplePointCount(), 7);
    EXPECT_NEAR(curve.GetSamplePointAt(6).x, 18.0, 1e-9);
}

// A walk of more positions than the limit is refused, one of the limit or fewer is made, as the
// segments' lengths summed in order say: near the limit, in lengths of one or many segments
// (odd and even counts), and for lengths that are not finite. Each accepted walk stops at its
// first position.
TEST(PolylineSamplerTest, WalksPastTheLimitAreRefusedAsTheLengthInOrderSays)
{
    const double limit = CVPolylineSampler::kMaxSamples;
    struct Case {
        double length;
        int segments;
        double step;
    };
    // The rows with steps of 1 and 0.25 stay exact in binary, so they hit the limit or pass it
    // without rounding.
    std::vector<Case> cases = {{10.0, 1, 1.0}, {limit, 1, 1.0}, {limit + 1.0, 1, 1.0}, {limit * 0.25, 1, 0.25},
                               {limit * 0.25 + 0.5, 1, 0.25}, {0.5 * limit, 7, 1.0}, {0.5 * limit + 1.0, 8, 1.0},
                               {std::numeric_limits<double>::infinity(), 3, 1.0}, {std::nan(""), 2, 1.0},
                               {1e308, 4, 1e-10}};
    // 0.1 has no exact binary form, so here rounding decides. Adding 1e-16 to 1.0 gives 1.0 again,
    // while subtracting it gives the next smaller double; 2e-15 is a few such steps away.
    for (const int segments : {999, 1000, 1001})
        for (const double ulps : {-2e-15, -1e-16, 0.0, 1e-16, 2e-15})
            cases.push_back({limit * 0.1 * (1.0 + ulps), segments, 0.1});
    struct Walk {
        std::vector<double> xs;
        double step;
    };
    std::vector<Walk> walks;
    for (const Case& c : cases) {
        // Equal segments along x. For an infinite length the first x is infinity times 0, which is
        // not a number, so the sum is not finite either and the walk must be refused.
        walks.push_back({{}, c.step});
        for (int k = 0; k <= c.segments; ++k)
            walks.back().xs.push_back(c.length / c.segments * k);
    }
    // Lengths whose sum in order lies on the other side of the limit than a sum taken in
    // another order.
    walks.push_back({{0.0, 4652264.696856032, 5818736.611559691, 10373827.602394119, 11744051.200000001}, 0.7});
    // Both hand-picked lengths, 11744051.2 by 0.7 and 1677721.6 by 0.1, come to 16777216 steps
    // before rounding, so the last bits of the sum decide.
    walks.push_back({{0.0, 270642.8031183328, 554031.8009784429, 857483.1141452903, 1038032.1567042567,
                      1093747.5322909928, 1172953.014751093, 1241735.5726308038, 1421742.447642482,
                      1661243.8961535324, 1677721.6000000003},
                     0.1});
    for (const Walk& c : walks) {
        std::vector<Pt> points;
        for (const double x : c.xs)
            points.push_back(Pt(x, 0.0, 0.0));
        // Adding doubles in another order can change the last bits, so the expectation adds the
        // segments from first to last.
        double inOrder = 0.0;
        // The square and the root are kept although the points lie on one axis: the square of a
        // segment from the 1e308 row overflows to infinity, and that row must be refused.
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
            inOrder += std::sqrt((points[k + 1].x - points[k].x) * (points[k + 1].x - points[k].x));
        const bool accepted = std::isfinite(inOrder) && inOrder / c.step <= limit;
        int visits = 0;
        // Answering false ends the walk at once, so an accepted walk of millions of positions
        // costs a single call. A refused walk must not call at all.
        const int answer = CVPolylineSampler::Walk(points, c.step, [&visits](int, const Pt&) {
            ++visits;
            return false;
        });
        EXPECT_EQ(answer, accepted ? 1 : 0) << c.xs.back() << " in " << c.xs.size() - 1 << " by " << c.step;
        EXPECT_EQ(visits, accepted ? 1 : 0) << c.xs.back() << " in " << c.xs.size() - 1;
    }
}

TEST(CurveTest, ArraysAreFilledWithTheCallersCopies)
{
    CVCurve curve;
    OwnedPoints in;
    in.array.Add(new Pt(1, 2, 3));
    in.array.Add(nullptr);
    in.array.Add(new Pt(4, 5, 6));
    curve.AddPoint(0, 0, 0);
    // The answer is the number of points before the call, which is the index of the first one
    // added: 1 here, then 3 for a null array. The null entry is skipped, so 1 + 2 = 3 points
    // result.
    EXPECT_EQ(curve.AddPtrArray(&in.array), 1);
    EXPECT_EQ(curve.AddPtrArray(nullptr), 3);
    EXPECT_EQ(curve.GetNumPoint(), 3);
    // This array deletes whatever it is given, so the curve has to hand out copies; with its own
    // points the later calls would read freed memory.
    OwnedPoints out;
    out.array.Add(new Pt(9, 9, 9));
    EXPECT_EQ(curve.GetBasisPoint(&out.array), 3);
    EXPECT_EQ(out.At(2).z, 6.0);
    // The old entries are replaced, not added to: three control points give 1 + 2 * 32 = 65.
    EXPECT_EQ(curve.GetSparsePoint(&out.array), 65);
    curve.MakeSamplePoint(1.0);
    EXPECT_EQ(curve.GetSamplePoint(&out.array), curve.GetSamplePointCount());
}

TEST(FreehandLineTest, SamplesCarryTheRemainderAcrossCorners)
{
    CVFreehandLine line;
    line.AddPoint(0, 0, 0);
    line.MakeSamplePoint(1.0);
    OwnedPoints samples;
    EXPECT_EQ(line.GetSamplePoint(&samples.array), 0) << "one point has no samples";
    EXPECT_EQ(line.GetPositionOnLine(Pt(0, 0, 0)), -1);
    line.AddPoint(Pt(4, 0, 0));
    line.AddPoint(Pt(4, 6, 0));
    struct Case {
        double step;
        std::vector<Pt> expected;
    };
    // The line is 4 long to the corner and 6 after it. With a step of 2.5 the third sample lies at
    // distance 5, one past the corner, so at (4, 1); restarting at the corner would give (4, 0).
    // The total of 10 is four whole steps, so the end is sampled; with a step of 3 the last sample
    // lies at distance 9.
    const Case cases[] = {
        {2.5, {Pt(0, 0, 0), Pt(2.5, 0, 0), Pt(4, 1, 0), Pt(4, 3.5, 0), Pt(4, 6, 0)}},
        {3.0, {Pt(0, 0, 0), Pt(3, 0, 0), Pt(4, 2, 0), Pt(4, 5, 0)}},
        {0.0, {}},
        {-2.0, {}},
    };
    for (const Case& c : cases) {
        line.MakeSamplePoint(c.step);
        ASSERT_EQ(line.GetSamplePoint(&samples.array), static_cast<int>(c.expected.size())) << c.step;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(samples.At(static_cast<INT_PTR>(i)).x, c.expected[i].x, 1e-12) << c.step;
            EXPECT_NEAR(samples.At(static_cast<INT_PTR>(i)).y, c.expected[i].y, 1e-12) << c.step;
        }
    }
    // The last case left no samples to return, yet positions are still found. Segments count from
    // 1 here, while a curve answers 0 for its first span.
    EXPECT_EQ(line.GetPositionOnLine(Pt(0, 0, 0)), 1);
    EXPECT_EQ(line.GetPositionOnLine(Pt(4, 2, 0)), 2);
    EXPECT_EQ(line.GetPositionOnLine(Pt(4, 6, 0)), 2);
    EXPECT_EQ(line.GetPositionOnLine(Pt(4, 2.5, 0)), -1);
}

TEST(FreehandLineTest, EditsAnswerAsTheLineDoes)
{
    CVFreehandLine line;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(line.AddPoint(i, 0, 0), i);
    // The codes differ from those of the curve: a reversed range answers 1 and not 2, an invalid
    // one -1 and not 0.
    EXPECT_EQ(line.DeletePoints(3, 1), 1);
    EXPECT_EQ(line.DeletePoints(0, 5), -1);
    EXPECT_EQ(line.GetNumPoint(), 5);
    // Removes the points at x = 1 and 2, so the point at x = 3 moves up to index 1.
    EXPECT_EQ(line.DeletePoints(1, 2), 1);
    EXPECT_EQ(line.GetNumPoint(), 3);
    EXPECT_EQ(line.GetPointAt(1).x, 3.0);
    EXPECT_EQ(line.DeletePoint(3), -1);
    EXPECT_EQ(line.DeletePoint(0), 0);
    EXPECT_EQ(line.ModifyPoint(2, 0, 0, 0), -1);
    EXPECT_EQ(line.ModifyPoint(0, Pt(7, 7, 7)), 0);
    // The line now holds x = 1, 7, 4. The second insert lies beyond the count and is ignored, and
    // the move then makes it 2, 8, 5.
    line.InsertPoint(0, 1, 1, 1);
    line.InsertPoint(9, 1, 1, 1);
    EXPECT_EQ(line.GetNumPoint(), 3);
    line.Move(1, 0, 0);
    EXPECT_EQ(line.GetPointAt(1).x, 8.0);
    EXPECT_THROW(line.GetPointAt(3), CInvalidArgException);

    // GetPoints empties the caller's array without freeing: the caller still owns those.
    Pt kept(0, 0, 0);
    CPtrArray out;
    out.Add(&kept);
    EXPECT_EQ(line.GetPoints(&out), 3);
    EXPECT_EQ(static_cast<Pt*>(out.GetAt(0))->x, 2.0);
    // A plain array has no owner for its points, so the copies are freed by hand.
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        delete static_cast<Pt*>(out.GetAt(i));
    out.RemoveAll();

    line.MakeSamplePoint(1.0);
    CVFreehandLine copy(line);
    CVFreehandLine assigned;
    // The target starts with a point of its own; three points after the assignment show that it
    // was replaced and not appended to.
    assigned.AddPoint(5, 5, 5);
    assigned = line;
    OwnedPoints samples;
    for (CVFreehandLine* l : {&copy, &assigned}) {
        EXPECT_EQ(l->GetNumPoint(), 3);
        EXPECT_EQ(l->GetSamplePoint(&samples.array), 0) << "samples are not copied";
    }
    EXPECT_EQ(line.GetSamplePoint(&samples.array) > 0, true);
    line.Reset();
    EXPECT_EQ(line.GetNumPoint(), 0);
    EXPECT_EQ(line.GetSamplePoint(&samples.array), 0);
}
