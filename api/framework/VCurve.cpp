/*
 * Runs a smooth cubic B-spline through a list of control points and samples it. Edits change
 * m_control and call GenerateCurve under m_lock, which solves for the spline's control values and
 * writes m_sparse, with m_density points for the span between two control points. The
 * MakeSamplePoint methods then walk m_sparse with a given step and fill m_samples, and on request
 * m_sampleIndex, which leads from a control point to its sample. Edits do not refresh the samples,
 * so these have to be made again afterwards.
 */
#include "api/framework/VCurve.h"

#include "api/framework/VPolylineSampler.h"
#include "base/Exception.h"
#include "base/PtrArray.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

using CurvePoint = CVPoint3D<double>;

// The tridiagonal system of the spline's B-spline control points, factorised, with the
// uniform knots u_i = i + 1.
struct SplineSystem {
    std::vector<double> u;
    // An inner row i ties three neighbouring control values to point i: alpha * B_i + beta *
    // B_(i+1) + gamma * B_(i+2) = p_i. Rows 0 and last stay 0, 1, 0 and pass the end conditions
    // through. low and up are the factors; gamma serves unchanged as the upper diagonal.
    std::vector<double> alpha, beta, gamma, low, up;
};

SplineSystem BuildSplineSystem(int spans)
{
    const int last = spans;
    SplineSystem sys;
    sys.u.resize(static_cast<size_t>(last) + 1);
    for (int i = 0; i <= last; ++i)
        sys.u[static_cast<size_t>(i)] = i + 1.0;
    auto d = [&](int i) { return sys.u[static_cast<size_t>(i) + 1] - sys.u[static_cast<size_t>(i)]; };
    sys.alpha.assign(static_cast<size_t>(last) + 1, 0.0);
    sys.beta.assign(static_cast<size_t>(last) + 1, 1.0);
    sys.gamma.assign(static_cast<size_t>(last) + 1, 0.0);
    // Two spans have a single inner row, touched by both ends, and d(2) would read past u. With
    // knots one apart the row is 1/4, 1/2, 1/4.
    if (last == 2) {
        const double s = d(0) + d(1);
        sys.alpha[1] = d(1) * d(1) / (s * s);
        sys.beta[1] = 2.0 * d(0) * d(1) / (s * s);
        sys.gamma[1] = d(0) * d(0) / (s * s);
    } else if (last >= 3) {
        double s = d(0) + d(1);
        sys.alpha[1] = d(1) * d(1) / s / s;
        sys.beta[1] = (d(0) * d(1) / s + d(0) * (d(1) + d(2)) / (s + d(2))) / s;
        sys.gamma[1] = d(0) * d(0) / (s + d(2)) / s;
        // Rows far enough from both ends; with knots one apart they are 1/6, 2/3, 1/6. The rows
        // next to the ends are 1/4, 7/12, 1/6 and its mirror image, since the knots stop there.
        // With three spans this loop does not run.
        for (int i = 2; i <= last - 2; ++i) {
            const double p = d(i - 2), q = d(i - 1), e = d(i), t = d(i + 1);
            s = q + e;
            sys.alpha[static_cast<size_t>(i)] = e * e / (p + s) / s;
            sys.beta[static_cast<size_t>(i)] = (e * (p + q) / (p + s) + q * (e + t) / (s + t)) / s;
            sys.gamma[static_cast<size_t>(i)] = q * q / (s + t) / s;
        }
        const double p = d(last - 3), q = d(last - 2), e = d(last - 1);
        s = q + e;
        const size_t row = static_cast<size_t>(last) - 1;
        sys.alpha[row] = e * e / (p + s) / s;
        sys.beta[row] = (e * (p + q) / (p + s) + q * e / s) / s;
        sys.gamma[row] = q * q / s / s;
    }
    sys.low.assign(static_cast<size_t>(last) + 1, 0.0);
    sys.up.assign(static_cast<size_t>(last) + 1, 0.0);
    sys.up[0] = sys.beta[0];
    // Elimination without pivoting: up cannot reach zero, because beta is at least alpha + gamma
    // in these rows. With four spans, row 1 gives low 1/4 and up 7/12, row 2 gives low 2/7 and up
    // 13/21.
    for (size_t i = 1; i <= static_cast<size_t>(last); ++i) {
        sys.low[i] = sys.alpha[i] / sys.up[i - 1];
        sys.up[i] = sys.beta[i] - sys.low[i] * sys.gamma[i - 1];
    }
    return sys;
}

// The B-spline control values B_0 ... B_{L+2} of one coordinate, with Bessel end conditions.
std::vector<double> SolveSplineCoordinate(const SplineSystem& sys, const std::vector<double>& p)
{
    const int last = static_cast<int>(p.size()) - 1;
    std::vector<double> h(static_cast<size_t>(last) + 3, 0.0);
    // h is the right-hand side, shifted by one: inner point i sits at h[i + 1], the end points at
    // h[0] and h[last + 2]. h[1] and h[last + 1] are left for the end conditions below.
    h[0] = p[0];
    h[static_cast<size_t>(last) + 2] = p[static_cast<size_t>(last)];
    for (int i = 1; i < last; ++i)
        h[static_cast<size_t>(i) + 1] = p[static_cast<size_t>(i)];
    const std::vector<double>& u = sys.u;
    if (last == 1) {
        // One span is a straight line with the inner values at its thirds, so points 0 and 3 give
        // 1 and 2.
        h[1] = (2.0 * h[0] + h[3]) / 3.0;
        h[2] = (h[0] + 2.0 * h[3]) / 3.0;
    } else if (last == 2) {
        // m is the middle Bezier point of the parabola through the three points, whose end slopes
        // the curve takes over. Points 0, 1, 4 give lambda = 1/2, m = 0, h[1] = 0 and h[3] = 8/3.
        const double lambda = (u[2] - u[1]) / (u[2] - u[0]);
        const double mu = 1.0 - lambda;
        const double m = (h[2] - lambda * lambda * h[0] - mu * mu * h[4]) / (2.0 * lambda * mu);
        h[1] = 2.0 * (lambda * h[0] + mu * m) / 3.0 + h[0] / 3.0;
        h[3] = 2.0 * (lambda * m + mu * h[4]) / 3.0 + h[4] / 3.0;
    } else {
        // The start uses the parabola through the first three points, the end the one through the
        // last three. Two spans need the branch above, because there h[3] is a slot still to be
        // filled, not a point.
        double lambda = (u[2] - u[1]) / (u[2] - u[0]);
        double mu = 1.0 - lambda;
        double m = (h[2] - lambda * lambda * h[0] - mu * mu * h[3]) / (2.0 * lambda * mu);
        h[1] = 2.0 * (lambda * h[0] + mu * m) / 3.0 + h[0] / 3.0;
        const size_t l = static_cast<size_t>(last);
        lambda = (u[l] - u[l - 1]) / (u[l] - u[l - 2]);
        mu = 1.0 - lambda;
        m = (h[l] - lambda * lambda * h[l - 1] - mu * mu * h[l + 2]) / (2.0 * lambda * mu);
        h[l + 1] = 2.0 * (lambda * m + mu * h[l + 2]) / 3.0 + h[l + 2] / 3.0;
    }
    std::vector<double> b(static_cast<size_t>(last) + 3, 0.0);
    std::vector<double> w(static_cast<size_t>(last) + 1, 0.0);
    b[0] = h[0];
    b[1] = h[1];
    w[0] = h[1];
    // Forward, then backward substitution. Row 0 just passes h[1] on, so b[1] is set directly and
    // the loop back stops at row 1.
    for (size_t i = 1; i <= static_cast<size_t>(last); ++i)
        w[i] = h[i + 1] - sys.low[i] * w[i - 1];
    b[static_cast<size_t>(last) + 1] = w[static_cast<size_t>(last)] / sys.up[static_cast<size_t>(last)];
    for (int i = last - 1; i >= 1; --i) {
        const size_t k = static_cast<size_t>(i);
        b[k + 1] = (w[k] - sys.gamma[k] * b[k + 2]) / sys.up[k];
    }
    b[static_cast<size_t>(last) + 2] = h[static_cast<size_t>(last) + 2];
    return b;
}

// de Boor's algorithm of degree 3 over one span I, for any number of positions: the knots'
// differences and the span's control values are taken once. A difference that is a power of
// two is multiplied by its reciprocal, which rounds exactly as the division does.
class SplineSpan {
public:
    SplineSpan(const std::array<std::vector<double>, 3>& b, const std::vector<double>& t, int span)
    {
        for (size_t axis = 0; axis < 3; ++axis)
            for (int j = 0; j < 4; ++j)
                m_control[axis][j] = b[axis][static_cast<size_t>(span - 2 + j)];
        int n = 0;
        for (int k = 1; k <= 3; ++k) {
            // Six entries, 3 + 2 + 1 for the three levels, in the order in which At and Triangle
            // use them; the three must change together.
            for (int j = span + 1; j >= span - 2 + k; --j, ++n) {
                const double right = t[static_cast<size_t>(j + 3 - k)];
                // Not zero for a span with from < to, since the interval covers that span. Away
                // from the ends, knots one apart give the widths 3, 3, 3, 2, 2, 1.
                const double width = right - t[static_cast<size_t>(j - 1)];
                int exponent = 0;
                m_right[n] = right;
                m_width[n] = width;
                // frexp gives a mantissa of exactly 0.5 for a positive power of two, so widths 1
                // and 2 multiply and width 3 divides.
                m_exact[n] = std::frexp(width, &exponent) == 0.5;
                m_scale[n] = 1.0 / width;
            }
        }
    }

    CurvePoint At(double u) const
    {
        double tau[6];
        for (int n = 0; n < 6; ++n)
            tau[n] = m_exact[n] ? (m_right[n] - u) * m_scale[n] : (m_right[n] - u) / m_width[n];
        double c[3][4];
        std::memcpy(c, m_control, sizeof c);
        for (auto& axis : c) {
            // Levels 1 to 3 of the triangle, the higher index first as each overwrites its own.
            axis[3] = tau[0] * axis[2] + (1.0 - tau[0]) * axis[3];
            axis[2] = tau[1] * axis[1] + (1.0 - tau[1]) * axis[2];
            axis[1] = tau[2] * axis[0] + (1.0 - tau[2]) * axis[1];
            axis[3] = tau[3] * axis[2] + (1.0 - tau[3]) * axis[3];
            axis[2] = tau[4] * axis[1] + (1.0 - tau[4]) * axis[2];
            axis[3] = tau[5] * axis[2] + (1.0 - tau[5]) * axis[3];
        }
        return CurvePoint(c[0][3], c[1][3], c[2][3]);
    }

    // Two doubles in one register; each lane rounds as the scalar operation does.
    typedef double Pair __attribute__((vector_size(16)));

    // The weights of the spans before, two positions a time: a span whose knot widths and
    // distances to the positions are the same bits (the inner spans of uniform knots) takes
    // them instead of dividing again, with the same result; likewise the positions' offsets
    // from the span's start for a span as long.
    struct Weights {
        struct Row {
            Pair offset;
            Pair distance[6];
            Pair tau[6];
            Pair keep[6];
        };
        std::vector<Row> rows;
        double width[6] = {};
        double length = 0.0;
    };

    // The positions from + (to - from) k / density, k = 1 ... density, appended to out (whose
    // room the caller reserved). The same steps as At, two positions at a time in one vector
    // register each, so the whole triangle stays in registers.
    void AppendRun(double from, double to, int density, std::vector<CurvePoint>& out, Weights& kept) const
    {
        const size_t pairs = static_cast<size_t>(density + 1) / 2;
        // Densities 5 and 6 both need three rows and would look the same here, so a Weights object
        // must serve one density; GenerateCurve makes a new one for each rebuild.
        const bool sameRows = kept.rows.size() == pairs;
        const bool sameWidths = sameRows && std::memcmp(kept.width, m_width, sizeof m_width) == 0;
        const double length = to - from;
        const bool sameLength = sameRows && std::memcmp(&kept.length, &length, sizeof length) == 0;
        if (!sameRows)
            kept.rows.resize(pairs);
        std::memcpy(kept.width, m_width, sizeof m_width);
        kept.length = length;
        if (!sameLength) {
            Pair index = {1.0, 2.0};
            for (Weights::Row& row : kept.rows) {
                // Multiplying before dividing makes the last offset of a span of length 1 exactly
                // 1, so the run ends on the knot itself. Density 4 gives 0.25, 0.5, 0.75, 1.
                row.offset = Splat(length) * index / Splat(density);
                index += Splat(2.0);
            }
        }
        Pair right[6];
        for (int n = 0; n < 6; ++n)
            right[n] = Splat(m_right[n]);
        const Pair start = Splat(from);
        for (int first = 1; first <= density; first += 2) {
            Weights::Row& row = kept.rows[static_cast<size_t>(first / 2)];
            const Pair u = start + row.offset;
            // The distances and, in the same pass, whether they are the bits the row was made of.
            Pair distance[6];
            // start + offset can round differently as start grows, so equal widths do not prove
            // equal distances. A single differing bit in either lane has the row's weights
            // computed again.
            Bits differ = {0, 0};
#pragma GCC unroll 6
            for (int n = 0; n < 6; ++n) {
                distance[n] = right[n] - u;
                differ |= reinterpret_cast<Bits>(distance[n]) ^ reinterpret_cast<Bits>(row.distance[n]);
            }
            if (!sameWidths || (differ[0] | differ[1]) != 0) {
#pragma GCC unroll 6
                for (int n = 0; n < 6; ++n) {
                    row.distance[n] = distance[n];
                    row.tau[n] = m_exact[n] ? distance[n] * Splat(m_scale[n]) : distance[n] / Splat(m_width[n]);
                    row.keep[n] = Splat(1.0) - row.tau[n];
                }
            }
            const Pair x = Triangle(row, m_control[0]);
            const Pair y = Triangle(row, m_control[1]);
            const Pair z = Triangle(row, m_control[2]);
            out.emplace_back(x[0], y[0], z[0]);
            // An odd density leaves the second lane of the last row over: with density 5 that is
            // position 6, beyond the span, and it is dropped.
            if (first < density)
                out.emplace_back(x[1], y[1], z[1]);
        }
    }

private:
    // Levels 1 to 3 of the triangle for one coordinate, the higher index first as each
    // overwrites its own.
    template <class Row>
    static Pair Triangle(const Row& row, const double (&control)[4])
    {
        const Pair* tau = row.tau;
        const Pair* keep = row.keep;
        Pair c0 = Splat(control[0]), c1 = Splat(control[1]), c2 = Splat(control[2]), c3 = Splat(control[3]);
        c3 = tau[0] * c2 + keep[0] * c3;
        c2 = tau[1] * c1 + keep[1] * c2;
        c1 = tau[2] * c0 + keep[2] * c1;
        c3 = tau[3] * c2 + keep[3] * c3;
        c2 = tau[4] * c1 + keep[4] * c2;
        return tau[5] * c2 + keep[5] * c3;
    }

    typedef long long Bits __attribute__((vector_size(16)));

    static Pair Splat(double v) { return Pair{v, v}; }

    double m_control[3][4];
    double m_right[6];
    double m_width[6];
    double m_scale[6];
    bool m_exact[6];
};

CVPoint3D<double> CurvePointAtOrThrow(const std::vector<CurvePoint>& points, int index)
{
    if (index < 0 || index >= static_cast<int>(points.size()))
        throw CInvalidArgException();
    return points[static_cast<size_t>(index)];
}

} // namespace

CVCurve::CVCurve() = default;

// Takes over the control points and density and rebuilds the curve from them. Samples are not
// copied, so the new curve has none until they are made.
CVCurve::CVCurve(const CVCurve& other)
{
    CopyControlPoints(other);
}

CVCurve::~CVCurve() = default;

void CVCurve::CopyControlPoints(const CVCurve& other)
{
    std::vector<CurvePoint> control;
    int density = 0;
    {
        // The other curve's lock is released before this one's is taken, so two threads copying
        // two curves into each other cannot wait for one another.
        CSingleLock theirs(&other.m_lock, TRUE);
        control = other.m_control;
        density = other.m_density;
    }
    CSingleLock lock(&m_lock, TRUE);
    m_density = density;
    m_control = std::move(control);
    GenerateCurve();
}

CVCurve CVCurve::operator=(const CVCurve& other)
{
    if (this != &other) {
        // GenerateCurve returns early below two points, so without Reset a copy of an empty curve
        // would keep the old m_sparse.
        Reset();
        CopyControlPoints(other);
    }
    return *this;
}

void CVCurve::SetDense(int density)
{
    CSingleLock lock(&m_lock, TRUE);
    // A density below 1 is ignored, as the value is a divisor later. It shapes the curve from the
    // next rebuild on, so it belongs before the points are added.
    if (density >= 1)
        m_density = density;
}

int CVCurve::AddPoint(double x, double y, double z)
{
    return AddPoint(CurvePoint(x, y, z));
}

int CVCurve::AddPoint(CVPoint3D<double> point)
{
    CSingleLock lock(&m_lock, TRUE);
    m_control.push_back(point);
    GenerateCurve();
    return static_cast<int>(m_control.size()) - 1;
}

int CVCurve::AddPtrArray(CPtrArray* points)
{
    CSingleLock lock(&m_lock, TRUE);
    const int before = static_cast<int>(m_control.size());
    const std::vector<CurvePoint> added = CVPolylineSampler::ReadPointArray(points);
    m_control.insert(m_control.end(), added.begin(), added.end());
    GenerateCurve();
    return before;
}

void CVCurve::InsertPoint(int index, double x, double y, double z)
{
    InsertPoint(index, CurvePoint(x, y, z));
}

void CVCurve::InsertPoint(int index, CVPoint3D<double> point)
{
    CSingleLock lock(&m_lock, TRUE);
    if (index < 0 || index > static_cast<int>(m_control.size()))
        return;
    m_control.insert(m_control.begin() + index, point);
    GenerateCurve();
}

int CVCurve::DeletePoint(int index)
{
    CSingleLock lock(&m_lock, TRUE);
    if (index < 0 || index >= static_cast<int>(m_control.size()))
        return -1;
    m_control.erase(m_control.begin() + index);
    GenerateCurve();
    return index;
}

int CVCurve::DeletePoints(int first, int last)
{
    CSingleLock lock(&m_lock, TRUE);
    const int count = static_cast<int>(m_control.size());
    if (first < 0 || first >= count || last < 0 || last >= count)
        return 0;
    // Both ends are included: 1 to 3 of five points leaves points 0 and 4. If last is less than
    // first, nothing goes and the answer is still 2.
    if (last >= first)
        m_control.erase(m_control.begin() + first, m_control.begin() + last + 1);
    GenerateCurve();
    return 2;
}

int CVCurve::ModifyPoint(int index, double x, double y, double z)
{
    return ModifyPoint(index, CurvePoint(x, y, z));
}

int CVCurve::ModifyPoint(int index, CVPoint3D<double> point)
{
    CSingleLock lock(&m_lock, TRUE);
    if (index < 0 || index >= static_cast<int>(m_control.size()))
        return -1;
    m_control[static_cast<size_t>(index)] = point;
    GenerateCurve();
    return index;
}

void CVCurve::Move(double dx, double dy, double dz)
{
    CSingleLock lock(&m_lock, TRUE);
    for (CurvePoint& point : m_control) {
        point.x += dx;
        point.y += dy;
        point.z += dz;
    }
    GenerateCurve();
}

void CVCurve::Reset()
{
    CSingleLock lock(&m_lock, TRUE);
    m_control.clear();
    m_sparse.clear();
    m_samples.clear();
    m_sampleIndex.clear();
}

CVPoint3D<double> CVCurve::GetPointAt(int index) const
{
    return CurvePointAtOrThrow(m_control, index);
}

int CVCurve::GetBasisPoint(CPtrArray* out)
{
    CSingleLock lock(&m_lock, TRUE);
    return CVPolylineSampler::CopyToPointArray(m_control, out);
}

int CVCurve::GetSparsePoint(CPtrArray* out)
{
    CSingleLock lock(&m_lock, TRUE);
    return CVPolylineSampler::CopyToPointArray(m_sparse, out);
}

int CVCurve::GetSamplePoint(CPtrArray* out)
{
    CSingleLock lock(&m_lock, TRUE);
    return CVPolylineSampler::CopyToPointArray(m_samples, out);
}

CVPoint3D<double> CVCurve::GetSparsePointAt(int index)
{
    CSingleLock lock(&m_lock, TRUE);
    // With five sparse points, indexes 0 to 3 are answered; the last point and anything out of
    // range give 0, 0, 0. z comes back as 0 in either case.
    if (index < 0 || index > static_cast<int>(m_sparse.size()) - 2)
        return CurvePoint(0.0, 0.0, 0.0);
    const CurvePoint& point = m_sparse[static_cast<size_t>(index)];
    return CurvePoint(point.x, point.y, 0.0);
}

int CVCurve::GetSparsePointCount()
{
    CSingleLock lock(&m_lock, TRUE);
    return static_cast<int>(m_sparse.size());
}

int CVCurve::GetSamplePointCount()
{
    CSingleLock lock(&m_lock, TRUE);
    return static_cast<int>(m_samples.size());
}

CVPoint3D<double> CVCurve::GetSamplePointAt(int index) const
{
    return CurvePointAtOrThrow(m_samples, index);
}

int CVCurve::GetSampleIdxOfBasis(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_sampleIndex.size()))
        throw CInvalidArgException();
    return m_sampleIndex[static_cast<size_t>(index)];
}

void CVCurve::TakeSamplePoints(std::vector<CVPoint3D<double>>& points)
{
    CSingleLock lock(&m_lock, TRUE);
    points.clear();
    points.swap(m_samples);
}

void CVCurve::MakeSamplePoint(double step)
{
    SamplePoints(step, false);
}

void CVCurve::MakeSamplePointWithIndex(double step)
{
    SamplePoints(step, true);
}

void CVCurve::SamplePoints(double step, bool withIndex)
{
    CSingleLock lock(&m_lock, TRUE);
    m_step = step;
    m_samples.clear();
    if (!withIndex) {
        CVPolylineSampler::AppendPositions(m_sparse, step, m_samples);
        return;
    }
    m_sampleIndex.clear();
    const CVPolylineSampler::SegmentStart segmentStart = [this](int k) {
        // Control point j sits at sparse point j * m_density, so with density 4 segments 0, 4 and
        // 8 start at control points 0, 1 and 2.
        if (k % m_density == 0)
            m_sampleIndex.push_back(static_cast<int>(m_samples.size()));
    };
    CVPolylineSampler::Walk(m_sparse, step, [this](int, const CurvePoint& point) {
        m_samples.push_back(point);
        return true;
    }, segmentStart);
    // The last control point starts no segment, so its entry is filled in here with the last
    // sample's index, or -1 when there are no samples.
    m_sampleIndex.resize(m_control.size(), static_cast<int>(m_samples.size()) - 1);
}

int CVCurve::GetPositionOnLine(CVPoint3D<double> point)
{
    CSingleLock lock(&m_lock, TRUE);
    const int segment = CVPolylineSampler::FindSegment(m_sparse, m_step, point);
    // With density 4, segment 6 lies between control points 1 and 2 and gives 1. A miss is tested
    // first because -1 / 4 would be 0, a valid answer.
    return segment < 0 ? -1 : segment / m_density;
}

// The caller holds m_lock; nothing is locked here.
void CVCurve::GenerateCurve()
{
    const int count = static_cast<int>(m_control.size());
    if (count < 2)
        return;
    const int spans = count - 1;
    // The system depends on the number of spans alone, so one factorisation serves x, y and z.
    const SplineSystem sys = BuildSplineSystem(spans);
    std::array<std::vector<double>, 3> b;
    std::vector<double> coordinate(static_cast<size_t>(count));
    for (size_t axis = 0; axis < 3; ++axis) {
        for (size_t i = 0; i < coordinate.size(); ++i)
            coordinate[i] = axis == 0 ? m_control[i].x : axis == 1 ? m_control[i].y : m_control[i].z;
        b[axis] = SolveSplineCoordinate(sys, coordinate);
    }
    std::vector<double> t(static_cast<size_t>(spans) + 5);
    // The clamp repeats the end knots so that three equal ones stand at either end, which the
    // triangle reads for the outer spans. Two spans give 1, 1, 1, 2, 3, 3, 3.
    for (int i = 0; i < static_cast<int>(t.size()); ++i)
        t[static_cast<size_t>(i)] = sys.u[static_cast<size_t>(std::clamp(i - 2, 0, spans))];
    m_sparse.clear();
    m_sparse.reserve(static_cast<size_t>(spans) * static_cast<size_t>(m_density) + 1);
    // A run leaves out its own first position, so the curve's start is added once here. All the
    // triangle's weights are 1 there, which gives the first control point exactly.
    m_sparse.push_back(SplineSpan(b, t, 2).At(t[2]));
    SplineSpan::Weights weights;
    for (int span = 2; span <= spans + 1; ++span) {
        const double from = t[static_cast<size_t>(span)];
        const double to = t[static_cast<size_t>(span) + 1];
        if (!(from < to))
            continue;
        SplineSpan(b, t, span).AppendRun(from, to, m_density, m_sparse, weights);
    }
}
