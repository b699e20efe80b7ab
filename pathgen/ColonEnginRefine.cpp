/*
 * Thins each sparse path by jumping ahead to points in clear view, then gives the points their
 * directions. In RefinePath, ProbeAhead takes the longest ray that FindOpenDirection finds around
 * the current heading and sets a probe along it; the visible sparse point nearest the probe comes
 * next. CastRay decides both what is open and what is visible, so the volume, the labels and the
 * distance map must be ready. Directions are differences of the finished points and are therefore
 * computed last.
 */
#include "pathgen/ColonEngin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

cvVector3d ToVector(const cvPoint3s& p) { return {double(p.x), double(p.y), double(p.z)}; }

cvPoint3s Truncated(const cvVector3d& p)
{
    return {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), static_cast<std::int16_t>(p.z)};
}

float Length(const cvVector3d& d)
{
    const float x = static_cast<float>(d.x), y = static_cast<float>(d.y), z = static_cast<float>(d.z);
    return std::sqrt(x * x + y * y + z * z);
}

cvVector3d Minus(const cvVector3d& a, const cvVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The mean of the sparse points first .. first + 2 that exist, less the position.
cvVector3d Heading(const std::vector<cvPoint3s>& path, std::size_t first, const cvVector3d& position)
{
    cvVector3d sum;
    int n = 0;
    for (std::size_t j = first; j < first + 3 && j < path.size(); ++j, ++n) {
        sum.x += path[j].x;
        sum.y += path[j].y;
        sum.z += path[j].z;
    }
    // Nothing lies ahead of the last sparse point; RefinePath leaves its loop before it would use
    // this zero heading.
    if (n == 0)
        return {};
    return Minus({sum.x / n, sum.y / n, sum.z / n}, position);
}

} // namespace

double cvColonEngin::Interpolate(int xi, int yi, int zi, double fx, double fy, double fz) const
{
    double v = 0;
    for (int c = 0; c < 2; ++c)
        for (int b = 0; b < 2; ++b)
            for (int a = 0; a < 2; ++a) {
                const double w = (a ? fx : 1 - fx) * (b ? fy : 1 - fy) * (c ? fz : 1 - fz);
                v += w * AverageVoxel(xi + a, yi + b, zi + c);
            }
    return v;
}

// Walks in steps of one voxel until the value crosses kIsoLevel, the label ends or the volume
// ends, and returns the length in half-resolution voxels. A start outside the volume gives -2 and
// one outside the labels -1, so a result can be negative.
double cvColonEngin::CastRay(const cvVector3d& p, const cvVector3d& d) const
{
    const float length = Length(d);
    if (length < 0.001f || m_label.empty())
        return 0;
    const cvVector3d u{d.x / length, d.y / length, d.z / length};
    cvVector3d q = p;
    int previous = 0;
    for (int s = 0;; ++s, q = {q.x + u.x, q.y + u.y, q.z + u.z}) {
        // Written as a negation so that NaN leaves here too; converting such a value to int would
        // be undefined.
        if (!(q.x > -1e9 && q.x < 1e9 && q.y > -1e9 && q.y < 1e9 && q.z > -1e9 && q.z < 1e9))
            return s - 2;
        const int xi = static_cast<int>(q.x), yi = static_cast<int>(q.y), zi = static_cast<int>(q.z);
        if (xi < 0 || yi < 0 || zi < 0 || xi >= m_nx - 1 || yi >= m_ny - 1 || zi >= m_nz - 1)
            return s - 2;
        if (m_label[Index(xi, yi, zi)] == 0 || m_label[Index(xi + 1, yi + 1, zi + 1)] == 0)
            return s - 1;
        const auto v = static_cast<std::int16_t>(Interpolate(xi, yi, zi, q.x - xi, q.y - yi, q.z - zi));
        // The crossing is interpolated between the last two samples: 100 at step 3 and 400 at step
        // 4 give 3 + 150 / 300 = 3.5. Equal samples get here only when both are 250, and the test
        // then avoids 0 / 0.
        if (s > 0 && ((previous > kIsoLevel && v <= kIsoLevel) || (previous <= kIsoLevel && v >= kIsoLevel)))
            return (s - 1) + (v == previous ? 0.0 : double(kIsoLevel - previous) / (v - previous));
        previous = v;
    }
}

cvVector3d cvColonEngin::FindOpenDirection(const cvVector3d& p, const cvVector3d& d) const
{
    const float length = Length(d);
    // A heading of no length looks along z rather than into undefined angles.
    const cvVector3d n = length > 0 ? cvVector3d{float(d.x) / length, float(d.y) / length, float(d.z) / length}
                                    : cvVector3d{0, 0, 1};
    constexpr double pi = std::numbers::pi;
    // Rounding can push n.z just past 1, where acos would return NaN.
    const double theta0 = std::acos(std::clamp(n.z, -1.0, 1.0));
    double phi0 = 0;
    // atan spans only half a turn, so the quadrant is restored by hand: x = 1, y = -1 gives -45 +
    // 360 = 315 degrees.
    if (n.x > 0)
        phi0 = std::atan(n.y / n.x) + (n.y < 0 ? 2 * pi : 0);
    else if (n.x < 0)
        phi0 = std::atan(n.y / n.x) + pi;
    else if (n.y > 0)
        phi0 = pi / 2;
    else if (n.y < 0)
        phi0 = 3 * pi / 2;
    int bestA = 0, bestB = 0;
    double best = 0;
    // 46 x 46 = 2116 rays at odd offsets of up to 45 degrees. Ties keep the first ray; when none
    // is longer than 0 the offsets stay 0 and the heading itself is returned.
    for (int a = -45; a <= 45; a += 2)
        for (int b = -45; b <= 45; b += 2) {
            const double theta = theta0 + b * pi / 180, phi = phi0 + a * pi / 180;
            const double ray =
                CastRay(p, {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)});
            if (ray > best) {
                best = ray;
                bestA = a;
                bestB = b;
            }
        }
    const double theta = theta0 + bestB * pi / 180, phi = phi0 + bestA * pi / 180;
    return {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
}

cvVector3d cvColonEngin::ProbeAhead(const cvVector3d& p, const cvVector3d& d) const
{
    const cvVector3d u = FindOpenDirection(p, d);
    const double ray = CastRay(p, u);
    if (ray < 0.001)
        return {-1, -1, -1};
    auto along = [&](double f) { return cvVector3d{p.x + f * ray * u.x, p.y + f * ray * u.y, p.z + f * ray * u.z}; };
    cvVector3d q = along(0.3);
    // The probe slides from 0.30 to at most 0.69 of the ray, so from 30 to 69 voxels on a ray of
    // 100, and halts before the first spot whose distance value is 3 or less.
    for (int s = 1; s <= 39; ++s) {
        const cvVector3d t = along(0.3 + 0.01 * s);
        const cvPoint3s at = Truncated(t);
        if (at.x < 0 || at.y < 0 || at.z < 0 || at.x >= m_nx || at.y >= m_ny || at.z >= m_nz || Distance(at) <= 3)
            break;
        q = t;
    }
    return q;
}

std::vector<cvPoint3s> cvColonEngin::RefinePath(const std::vector<cvPoint3s>& P) const
{
    const int n = static_cast<int>(P.size());
    if (n <= 1)
        return P; // a one-point path stays one point
    // Sized to the path: every step moves at least one sparse point on.
    std::vector<cvPoint3s> R(static_cast<std::size_t>(n) + 1);
    std::vector<int> index(static_cast<std::size_t>(n) + 1);
    R[0] = P[0];
    index[0] = 0;
    int m = 1;
    cvVector3d position = ToVector(P[0]);
    cvVector3d direction = Heading(P, 1, position);
    for (int i = 0;;) {
        const cvVector3d probe = ProbeAhead(position, direction);
        // The next sparse point is the fallback when no candidate qualifies, so the walk always
        // advances.
        int M = i + 1;
        R[m] = P[M];
        float best = 1000;
        for (int N = i + 1; N <= i + 20 && N < n; ++N) {
            const cvVector3d candidate = ToVector(P[N]);
            const float d1 = Length(Minus(probe, candidate));
            const float d2 = Length(Minus(position, candidate));
            const double ray = CastRay(position, Minus(candidate, position));
            // The ray has to run past the candidate, which shows that nothing ends it on the
            // straight way there.
            if (d2 < ray && d1 < best && Distance(P[N]) > 3) {
                best = d1;
                M = N;
                R[m] = P[N];
            }
        }
        index[m++] = M;
        position = ToVector(P[M]);
        direction = Heading(P, static_cast<std::size_t>(M) + 1, position);
        // From the last point there would be no P[i + 1] to fall back on. The refined path may
        // thus end on the last sparse point but one.
        if (M >= n - 2)
            break;
        i = M;
    }
    // Trim the narrow ends, never more than about 20 sparse points at either end.
    int J = 0;
    while (Distance(R[J]) <= 25) {
        ++J;
        if (index[J] > 19 || J >= m - 1)
            break;
    }
    // One narrow point is kept ahead of the first wide one: values 9, 16, 30 make the path start
    // at the 16.
    if (J > 0)
        --J;
    int e = m - 1;
    while (Distance(R[e]) <= 25) {
        const bool stop = index[m - 1] - index[e - 1] > 19 || e == 1;
        --e;
        if (stop)
            break;
    }
    if (e < m - 1)
        ++e;
    // On a path that is narrow throughout the ends cross: five points within 19 sparse steps leave
    // J = 3 and e = 1, and the path is returned untrimmed.
    if (J >= e)
        return {R.begin(), R.begin() + m};
    return {R.begin() + J, R.begin() + e + 1};
}

int cvColonEngin::RefineSegments()
{
    m_refined.assign(static_cast<std::size_t>(m_segmentCount), {});
    for (int i = 0; i < m_segmentCount && i < static_cast<int>(m_sparse.size()); ++i) {
        std::vector<cvPoint3s> refined = RefinePath(m_sparse[i]);
        if (refined.size() > static_cast<std::size_t>(kMaxRefined))
            refined.resize(kMaxRefined);
        m_refined[i] = std::move(refined);
    }
    return ComputeDirections();
}

// The end that has no neighbour repeats the direction beside it: (0, 0, 0), (2, 0, 0), (2, 3, 0)
// give forward (2, 0, 0), (0, 3, 0), (0, 3, 0) and backward (-2, 0, 0), (-2, 0, 0), (0, -3, 0).
void cvColonEngin::Directions(const std::vector<cvPoint3s>& R, std::vector<cvDirection>& forward,
                              std::vector<cvDirection>& backward)
{
    const std::size_t m = R.size();
    auto step = [&](std::size_t from, std::size_t to) {
        return cvDirection{float(R[to].x - R[from].x), float(R[to].y - R[from].y), float(R[to].z - R[from].z)};
    };
    forward.assign(m, {});
    backward.assign(m, {});
    if (m < 2)
        return; // a single point has no direction
    for (std::size_t j = 0; j + 1 < m; ++j)
        forward[j] = step(j, j + 1);
    forward[m - 1] = forward[m - 2];
    for (std::size_t j = 1; j < m; ++j)
        backward[j] = step(j, j - 1);
    backward[0] = backward[1];
}

int cvColonEngin::ComputeDirections()
{
    m_forward.assign(m_refined.size(), {});
    m_backward.assign(m_refined.size(), {});
    for (std::size_t i = 0; i < m_refined.size(); ++i)
        Directions(m_refined[i], m_forward[i], m_backward[i]);
    return 1;
}
