#include "units3d/colon/ColonLumenCentre.h"

#include "api/framework/VMatrix4D.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace colonlumen {
namespace {

// Hounsfield units above which a voxel is no longer air.
constexpr int kAirAbove = -400;
constexpr int kRays = 24;
constexpr double kStep = 0.25;  // mm along a ray
constexpr double kReach = 80.0; // mm; a lumen wider than this is not closed by the rays
constexpr int kPasses = 3;
constexpr int kSteps = 8;
constexpr double kRepeat = 2.0;      // mm
constexpr double kTurnedBack = -0.5; // the cosine past which a path turns back

using Vec = std::array<double, 3>;

Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
bool Normalise(Vec& v)
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(n > 1e-9))
        return false;
    v = {v[0] / n, v[1] / n, v[2] / n};
    return true;
}

class Lumen {
public:
    explicit Lumen(CVVolumeData& volume)
        : m_volume(volume), m_toPatient(volume.GetCoordinateConverter()->GetMatrixNVStoPCS()),
          m_toNormal(volume.GetCoordinateConverter()->GetMatrixPCStoNVS()),
          m_toVoxel(volume.GetCoordinateConverter()->GetMatrixPCStoRVS())
    {
    }
    Vec Patient(const CVPoint3D<double>& p) const
    {
        const CVPoint3D<double> q = m_toPatient * p;
        return {q.x, q.y, q.z};
    }
    CVPoint3D<double> Normal(const Vec& p) const { return m_toNormal * CVPoint3D<double>(p[0], p[1], p[2]); }
    // 1 air, 0 not air, -1 outside the volume.
    int Air(const Vec& p) const
    {
        const CVPoint3D<double> v = m_toVoxel * CVPoint3D<double>(p[0], p[1], p[2]);
        const long long x = std::llround(v.x), y = std::llround(v.y), z = std::llround(v.z);
        if (x < 0 || y < 0 || z < 0 || x >= m_volume.GetVolX() || y >= m_volume.GetVolY() || z >= m_volume.GetSliceNum())
            return -1;
        std::int16_t value = 0;
        std::memcpy(&value,
                    m_volume.GetRawSamples() +
                        m_volume.GetIndexTableSum(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)),
                    sizeof value);
        return value > kAirAbove ? 0 : 1;
    }
    // The middle of the wall points met by rays across `along` from p, and the nearest one's
    // distance; false when the point is not in air or a ray leaves the volume or the reach
    // before it meets a wall.
    bool Middle(const Vec& p, const Vec& along, Vec& middle, double& room) const
    {
        if (Air(p) != 1)
            return false;
        Vec u = Cross(along, std::abs(along[0]) < 0.9 ? Vec{1.0, 0.0, 0.0} : Vec{0.0, 1.0, 0.0});
        if (!Normalise(u))
            return false;
        const Vec w = Cross(along, u);
        Vec sum{0.0, 0.0, 0.0};
        room = kReach;
        for (int k = 0; k < kRays; ++k) {
            const double angle = 6.283185307179586 * k / kRays;
            const Vec d{u[0] * std::cos(angle) + w[0] * std::sin(angle), u[1] * std::cos(angle) + w[1] * std::sin(angle),
                        u[2] * std::cos(angle) + w[2] * std::sin(angle)};
            double t = kStep;
            int state = 1;
            for (; t < kReach; t += kStep) {
                state = Air({p[0] + d[0] * t, p[1] + d[1] * t, p[2] + d[2] * t});
                if (state != 1)
                    break;
            }
            if (state != 0)
                return false;
            t -= kStep / 2.0;
            room = std::min(room, t);
            for (int i = 0; i < 3; ++i)
                sum[i] += p[i] + d[i] * t;
        }
        middle = {sum[0] / kRays, sum[1] / kRays, sum[2] / kRays};
        return true;
    }

private:
    CVVolumeData& m_volume;
    CVMatrix4D m_toPatient, m_toNormal, m_toVoxel;
};

double Length(const std::vector<Vec>& at)
{
    double sum = 0.0;
    for (std::size_t i = 1; i < at.size(); ++i) {
        const Vec d = Sub(at[i], at[i - 1]);
        sum += std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    return sum;
}

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Points that stand where the last one stands add only a zig-zag; the last point stays.
void DropRepeats(std::vector<Vec>& at)
{
    std::vector<Vec> kept;
    for (std::size_t i = 0; i < at.size(); ++i) {
        const bool last = i + 1 == at.size();
        if (!kept.empty() && kept.size() > 1 && last) {
            const Vec d = Sub(at[i], kept.back());
            if (Dot(d, d) < kRepeat * kRepeat)
                kept.pop_back();
        } else if (!kept.empty() && !last) {
            const Vec d = Sub(at[i], kept.back());
            if (Dot(d, d) < kRepeat * kRepeat)
                continue;
        }
        kept.push_back(at[i]);
    }
    at = std::move(kept);
}

// The library's path may begin partway along the lumen, run to one end, then jump back and go
// on to the other: a hook where the path turns back on itself. The part before (or after) the
// turn is reversed when that makes the path shorter.
void Unhook(std::vector<Vec>& at)
{
    for (std::size_t round = 0; round < at.size(); ++round) {
        std::size_t k = 1;
        for (; k + 1 < at.size(); ++k) {
            Vec in = Sub(at[k], at[k - 1]), out = Sub(at[k + 1], at[k]);
            if (Normalise(in) && Normalise(out) && Dot(in, out) < kTurnedBack)
                break;
        }
        if (k + 1 >= at.size())
            return;
        std::vector<Vec> head = at, tail = at;
        std::reverse(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        std::reverse(tail.begin() + static_cast<std::ptrdiff_t>(k), tail.end());
        const double now = Length(at), first = Length(head), second = Length(tail);
        if (std::min(first, second) >= now - 1e-9)
            return;
        at = first <= second ? std::move(head) : std::move(tail);
    }
}

// What still turns back after that is the flood's zig-zag in a wide part or at a closed end:
// the points that would take the path back the way it came are left out.
void DropTurnsBack(std::vector<Vec>& at)
{
    if (at.size() < 3)
        return;
    std::vector<Vec> kept{at[0], at[1]};
    for (std::size_t i = 2; i < at.size(); ++i) {
        Vec in = Sub(kept.back(), kept[kept.size() - 2]), out = Sub(at[i], kept.back());
        if (Normalise(in) && Normalise(out) && Dot(in, out) < kTurnedBack)
            continue;
        kept.push_back(at[i]);
    }
    at = std::move(kept);
}

} // namespace

void CentreInLumen(CVVolumeData& volume, std::vector<CVPoint3D<double>>& points)
{
    if (points.size() < 2 || volume.GetRawSamples() == nullptr || volume.GetBytePerVoxel() != 2 ||
        volume.GetCoordinateConverter() == nullptr)
        return;
    const Lumen lumen(volume);
    std::vector<Vec> at;
    for (const CVPoint3D<double>& p : points)
        at.push_back(lumen.Patient(p));
    const std::size_t n = at.size();
    // The rays' middle lies on the centre's side of an off-centre point: a few steps reach the
    // centre, each taken only towards more room across the lumen.
    const auto move = [&](std::size_t i, Vec along) {
        Vec middle, next;
        double room = 0.0, nextRoom = 0.0;
        if (!Normalise(along) || !lumen.Middle(at[i], along, middle, room))
            return;
        for (int step = 0; step < kSteps; ++step) {
            if (!lumen.Middle(middle, along, next, nextRoom) || nextRoom <= room)
                return;
            at[i] = middle;
            room = nextRoom;
            middle = next;
        }
    };
    for (int pass = 0; pass < kPasses; ++pass) {
        // The inner points across their neighbours' chord, then the ends across the lumen as
        // their inner neighbours now run: an end's own last step may be the drift itself.
        for (std::size_t i = 1; i + 1 < n; ++i)
            move(i, Sub(at[i + 1], at[i - 1]));
        move(0, n > 2 ? Sub(at[2], at[1]) : Sub(at[1], at[0]));
        move(n - 1, n > 2 ? Sub(at[n - 2], at[n - 3]) : Sub(at[n - 1], at[n - 2]));
    }
    DropRepeats(at);
    Unhook(at);
    DropTurnsBack(at);
    points.clear();
    for (const Vec& p : at)
        points.push_back(lumen.Normal(p));
}

bool InAir(CVVolumeData& volume, const CVPoint3D<double>& gantry)
{
    if (volume.GetRawSamples() == nullptr || volume.GetBytePerVoxel() != 2 || volume.GetCoordinateConverter() == nullptr)
        return false;
    const CVPoint3D<double> p = volume.GetCoordinateConverter()->GetMatrixGCStoPCS() * gantry;
    return Lumen(volume).Air({p.x, p.y, p.z}) == 1;
}

bool InClosedAir(CVVolumeData& volume, const CVPoint3D<double>& gantry)
{
    if (!InAir(volume, gantry))
        return false;
    const CVPoint3D<double> p = volume.GetCoordinateConverter()->GetMatrixGCStoPCS() * gantry;
    const Lumen lumen(volume);
    const double reach = 2.0 * (volume.GetVolX() + volume.GetVolY() + volume.GetSliceNum()) * 4.0;
    for (int axis = 0; axis < 3; ++axis)
        for (const double way : {-1.0, 1.0}) {
            Vec at{p.x, p.y, p.z};
            int state = 1;
            for (double t = 0.0; state == 1 && t < reach; t += 0.5) {
                at[static_cast<std::size_t>(axis)] += way * 0.5;
                state = lumen.Air(at);
            }
            if (state != 0)
                return false; // out of the volume through air: the air round the body
        }
    return true;
}

} // namespace colonlumen
