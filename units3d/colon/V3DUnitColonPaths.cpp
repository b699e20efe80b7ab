/*
 * Turns a seed in the lumen into centre-line paths, keeps them in normalised volume coordinates,
 * and serves reads and edits of them by parameter id. Compute fills the store and leaves it
 * untouched when it fails. One path is flown: Resample turns it into evenly spaced samples,
 * m_flyIndex is an index into those samples and not into the path's points, and each change of
 * that path's points must be followed by Resample. Get and Set answer 2 when done, 0 when refused
 * and -1 for an id that is not theirs, which lets the caller ask elsewhere.
 */
#include "units3d/colon/V3DUnitColonPaths.h"

#include "units3d/colon/ColonLumenCentre.h"

#include "api/framework/ColonPathIds.h"
#include "api/framework/VCurve.h"
#include "api/framework/VMatrix4D.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "pathgen/ColonPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstring>

namespace v3dunitcolonpaths {

constexpr unsigned int kFlyIndex = corbant::kColonPathIndex;
constexpr unsigned int kSeed = corbant::kColonSeed;
// Hounsfield units above which a voxel is no longer air.
constexpr int kAirAbove = -400;
// The fly-through's step in pixels of the gantry space.
constexpr double kFlyStep = 2.0;

// The library's tables: for every half-resolution index the byte offsets of full-resolution
// 2i and 2i + 1, the last voxel repeated past the edge. False when an offset does not fit.
bool PairTable(const long long* offsets, int count, std::vector<int>& table)
{
    table.clear();
    // A count of 5 gives i = 0 to 2 and the voxels 0 1 2 3 4 4; a count of 6 gives eight entries,
    // 0 to 5 and then 5 twice more.
    for (int i = 0; i < count / 2 + 1; ++i)
        for (int k : {2 * i, 2 * i + 1}) {
            const long long offset = offsets[std::min(k, count - 1)];
            // The volume's offsets are 64-bit and the library takes int tables, so a larger offset
            // would be cut short and address the wrong sample.
            if (offset < 0 || offset > std::numeric_limits<int>::max())
                return false;
            table.push_back(static_cast<int>(offset));
        }
    return true;
}

// In column spacings: rows and slices each scaled by their own spacing.
double Distance2(const CVPoint3D<double>& a, const CVPoint3D<double>& b, double yScale, double zScale)
{
    const double dx = a.x - b.x, dy = (a.y - b.y) * yScale, dz = (a.z - b.z) * zScale;
    return dx * dx + dy * dy + dz * dz;
}

// From p to the segment from a to b, in the same measure. The library's points may lie many
// slices apart along a straight run: the path passes by a seed between two of them.
double SegmentDistance2(const CVPoint3D<double>& a, const CVPoint3D<double>& b, const CVPoint3D<double>& p,
                        double yScale, double zScale)
{
    const double ux = b.x - a.x, uy = (b.y - a.y) * yScale, uz = (b.z - a.z) * zScale;
    const double vx = p.x - a.x, vy = (p.y - a.y) * yScale, vz = (p.z - a.z) * zScale;
    const double length2 = ux * ux + uy * uy + uz * uz;
    // t is the foot of the perpendicular, held to the segment's ends; two equal points give t = 0,
    // the distance to a. With a (0,0,0), b (0,0,10), p (3,0,5) and zScale 2, uz is 20 and vz 10,
    // so t = 200/400 = 0.5 and the result is 9.
    const double t = length2 > 0.0 ? std::clamp((ux * vx + uy * vy + uz * vz) / length2, 0.0, 1.0) : 0.0;
    const double dx = vx - ux * t, dy = vy - uy * t, dz = vz - uz * t;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace v3dunitcolonpaths

// Runs the path library on the volume, picks the path nearest the seed for the fly-through and
// stores the result. All work is done on locals up to the last check, so any outcome but Made
// leaves the earlier paths in place.
CV3DUnitColonPaths::Outcome CV3DUnitColonPaths::Compute(CVVolumeData* volume, const CVVect4D& seed)
{
    using namespace v3dunitcolonpaths;
    if (volume == nullptr || volume->IsVolumeLoaded() == 0 || volume->GetRawSamples() == nullptr ||
        volume->GetBytePerVoxel() != 2 || volume->GetCoordinateConverter() == nullptr)
        return Outcome::NoVolume;
    const int nx = volume->GetVolX(), ny = volume->GetVolY(), nz = volume->GetSliceNum();
    if (nx < 6 || ny < 6 || nz < 6 || volume->GetXIndexTable64() == nullptr || volume->GetYIndexTable64() == nullptr ||
        volume->GetZIndexTable64() == nullptr)
        return Outcome::NoVolume;
    std::vector<int> xt, yt, zt;
    if (!PairTable(volume->GetXIndexTable64(), nx, xt) || !PairTable(volume->GetYIndexTable64(), ny, yt) ||
        !PairTable(volume->GetZIndexTable64(), nz, zt))
        return Outcome::TooLarge;
    const CVMatrix4D toVoxel = volume->GetCoordinateConverter()->GetMatrixNVStoRVS();
    const CVMatrix4D toNormal = volume->GetCoordinateConverter()->GetMatrixRVStoNVS();
    const CVVect4D s = toVoxel * CVVect4D(seed.x, seed.y, seed.z, 1.0);
    // Finite values are checked first because NaN passes every comparison below. The upper limit
    // is the last voxel's index, so the rounded seed still lies inside the volume when its sample
    // is read.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z) || s.x < 0 || s.y < 0 || s.z < 0 ||
        s.x > nx - 1 || s.y > ny - 1 || s.z > nz - 1)
        return Outcome::NotInLumen;
    const double pixel = volume->GetPixelSpace();
    // Slice spacing in column spacings: an interval of 1.0 over a pixel of 0.5 gives 2. Without
    // two positive spacings the voxels are taken as cubes.
    const double factor = pixel > 0.0 && volume->GetSliceInterval() > 0.0 ? volume->GetSliceInterval() / pixel : 1.0;

    // The library reads the samples and never writes them.
    cvColonPath generator;
    auto* base = const_cast<unsigned char*>(volume->GetRawSamples());
    generator.Initialize(nullptr, nullptr, base, static_cast<float>(factor), 0, xt.data(), yt.data(), zt.data(), nx, ny,
                         nz, 0, 0);
    // An eighth of a byte per voxel of the grid cut to even sizes, plus one spare byte: 512 x 512
    // x 101 gives 512 * 512 * 100 / 8 + 1 = 3276801. The cast comes first so that the whole
    // product is formed in size_t and not in int.
    const std::size_t bytes = static_cast<std::size_t>(nx / 2 * 2) * (ny / 2 * 2) * (2 * ((nz - 1) / 2)) / 8 + 1;
    std::vector<unsigned char> region(bytes, 0), body(bytes, 0);
    if (generator.RunColonPath(region.data(), body.data()) == 0)
        return Outcome::NoBody;
    const int sx = static_cast<int>(std::lround(s.x)), sy = static_cast<int>(std::lround(s.y)),
              sz = static_cast<int>(std::lround(s.z));
    // The seed must lie in air: a path is never made from a point in the wall or beside it.
    std::int16_t seedValue = 0;
    // The samples are addressed in bytes, so the 16-bit value is copied out instead of being read
    // through a cast pointer.
    std::memcpy(&seedValue, base + volume->GetIndexTableSum(sx, sy, sz), sizeof seedValue);
    // A value of exactly -400 still counts as air, -399 does not.
    if (seedValue > kAirAbove)
        return Outcome::NotInLumen;
    // Air the run left out (a short piece, or open to an end slice) becomes a path of its own.
    const bool added = generator.AddColonPath(region.data(), body.data(), sx, sy, sz) != 0;

    std::vector<Path> paths;
    int through = -1;
    double nearest = std::numeric_limits<double>::max();
    const CVPoint3D<double> at(s.x, s.y, s.z);
    for (int k = 0; k < generator.GetSegmentNumber(); ++k) {
        Path path;
        // Ids start at 1, which leaves -1 free to mean that no path was found.
        path.id = k + 1;
        const int n = generator.GetPathNumber(k);
        const int *x = generator.GetPathX(k), *y = generator.GetPathY(k), *z = generator.GetPathZ(k);
        for (int i = 0; i < n; ++i) {
            const CVPoint3D<double> voxel(x[i], y[i], z[i]);
            // Measured on the library's own points, before CentreInLumen moves them. The first
            // point has no segment behind it, so it is measured alone; each later one closes the
            // segment from the point before.
            const double d = i == 0 ? Distance2(voxel, at, volume->GetRatioY(), factor)
                                    : SegmentDistance2(CVPoint3D<double>(x[i - 1], y[i - 1], z[i - 1]), voxel, at,
                                                       volume->GetRatioY(), factor);
            // Strictly less, so on a tie the earlier segment stays chosen.
            if (d < nearest)
                nearest = d, through = path.id;
            const CVVect4D p = toNormal * CVVect4D(voxel.x, voxel.y, voxel.z, 1.0);
            path.points.emplace_back(p.x, p.y, p.z);
        }
        // A segment of a single point makes no path but still uses up its id, so ids can skip and
        // must be looked up with Find, not taken as positions in m_paths.
        if (n > 1) {
            colonlumen::CentreInLumen(*volume, path.points);
            paths.push_back(std::move(path));
        }
    }
    // When the library added a path for the seed, the last path kept is flown, whatever the
    // distances say.
    if (added && !paths.empty())
        through = paths.back().id;
    if (paths.empty() || through < 0)
        return Outcome::NotInLumen;
    // A seed in no segment's air names none: the nearest path must pass within the lumen's reach
    // (along its segments, not only at its points).
    if (!added && nearest > 30.0 * 30.0)
        return Outcome::NotInLumen;
    // From here on nothing can be refused. The matrix, the flown path and its index must be set
    // before Resample, which reads all three.
    m_paths = std::move(paths);
    m_toGantry = volume->GetCoordinateConverter()->GetMatrixNVStoGCS();
    m_flyPath = through;
    m_flyIndex = 0;
    Resample();
    m_lastChanged = -1;
    m_start = COLON_PATH_END{through, 0};
    // The menu's point belonged to the paths just replaced; -1 makes Cut refuse until a new one is
    // sent.
    m_menu[0] = m_menu[1] = -1;
    return Outcome::Made;
}

// The pointer leads into m_paths, so it must not be kept across a Compute, which replaces the
// vector.
const CV3DUnitColonPaths::Path* CV3DUnitColonPaths::Find(int id) const
{
    for (const Path& p : m_paths)
        if (p.id == id)
            return &p;
    return nullptr;
}

CV3DUnitColonPaths::Path* CV3DUnitColonPaths::Find(int id)
{
    // The cast only takes back the const added here for the call; the object itself is not const.
    return const_cast<Path*>(static_cast<const CV3DUnitColonPaths*>(this)->Find(id));
}

// A step past either end is refused, not shortened: with 10 samples and index 9, a delta of 1
// returns false and the index stays 9. With no samples every step is refused.
bool CV3DUnitColonPaths::Step(int delta)
{
    const int next = m_flyIndex + delta;
    if (next < 0 || next >= static_cast<int>(m_fly.size()))
        return false;
    m_flyIndex = next;
    return true;
}

// Rebuilds the fly-through's samples from the flown path. Distances are measured in gantry space,
// where the step is defined, and the samples are stored in normalised coordinates like the path's
// points.
void CV3DUnitColonPaths::Resample()
{
    using namespace v3dunitcolonpaths;
    m_fly.clear();
    const Path* path = FlyPath();
    if (path == nullptr || path->points.empty()) {
        m_flyIndex = 0;
        return;
    }
    const CVMatrix4D toNormal = m_toGantry.Inverse();
    const auto gantry = [this](const CVPoint3D<double>& p) { return m_toGantry * p; };
    m_fly.push_back(path->points.front());
    double carried = 0.0; // how far along the current piece the next sample lies
    for (std::size_t i = 1; i < path->points.size(); ++i) {
        const CVPoint3D<double> a = gantry(path->points[i - 1]), b = gantry(path->points[i]);
        const double length = std::sqrt(Distance2(a, b, 1.0, 1.0));
        // carried is the length walked since the last sample. Pieces of 5 and 4 give samples at 2
        // and 4 on the first, carrying 1, then at 1 and 3 on the second, carrying 1 again: 2, 4, 6
        // and 8 along the path.
        double t = kFlyStep - carried;
        for (; t < length; t += kFlyStep) {
            // No division by zero: a piece of no length has no t below it, so the loop is not
            // entered.
            const double f = t / length;
            m_fly.push_back(toNormal * CVPoint3D<double>(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f));
        }
        carried = length - (t - kFlyStep);
    }
    // The path's end is added when the steps did not land on it, so the last gap may be shorter
    // than a step. A path of one point gets that point twice.
    if (carried > 1e-9 || m_fly.size() == 1)
        m_fly.push_back(path->points.back());
    // The index keeps its number across an edit and is pulled back only when the samples became
    // fewer.
    m_flyIndex = std::clamp(m_flyIndex, 0, static_cast<int>(m_fly.size()) - 1);
}

void CV3DUnitColonPaths::Tell(unsigned int id) const
{
    if (m_notice)
        m_notice(id);
}

void CV3DUnitColonPaths::Fill(const Path& path, _COLON_PATH_INFO& info) const
{
    info.pathId = path.id;
    info.groupId = path.group;
    info.links = path.links;
    info.deleted = path.deleted;
    info.sourceId = path.source;
    // Each call makes a new curve, and this class keeps no pointer to it once info has it.
    auto* curve = new CVCurve();
    for (const CVPoint3D<double>& p : path.points)
        curve->AddPoint(p);
    info.SetCurve(curve);
}

// Writes one direction only; a caller that wants both ends to know each other calls it twice with
// the arguments swapped. An unknown path id is ignored.
void CV3DUnitColonPaths::ApplyLink(const COLON_PATH_END& end, const COLON_PATH_END& other)
{
    if (Path* path = Find(end.pathId))
        path->links.Side(end.end) = other;
}

// Cuts the path at the point last sent as kColonPointMenu, which stays as the new end. Of 10
// points cut at 4, side 0 leaves points 4 to 9 and any other side points 0 to 4.
bool CV3DUnitColonPaths::Cut(int side)
{
    Path* path = Find(m_menu[0]);
    const int i = m_menu[1];
    // The first and last points are refused, since a cut there would either remove nothing or
    // leave a single point. Inside them at least two points remain.
    if (path == nullptr || i <= 0 || i >= static_cast<int>(path->points.size()) - 1)
        return false;
    auto& points = path->points;
    if (side == 0)
        points.erase(points.begin(), points.begin() + i);
    else
        points.erase(points.begin() + i + 1, points.end());
    if (path->id == m_flyPath)
        Resample();
    // Recorded before the notice, so that a receiver asking for kColonPathCut during it reads this
    // cut. The index is the one before the cut: after side 0 that point stands at 0.
    m_cut[0] = side;
    m_cut[1] = path->id;
    m_cut[2] = i;
    m_lastChanged = path->id;
    Tell(corbant::kColonPathCut);
    return true;
}

// value and extra change their type with the id, so each case checks the pointers it needs before
// it writes. A 0 means the id is known but there is nothing to give.
int CV3DUnitColonPaths::Get(unsigned int id, void* value, void* extra)
{
    using namespace v3dunitcolonpaths;
    auto* ints = static_cast<int*>(value);
    switch (id) {
    case corbant::kColonPath: {
        auto* info = static_cast<_COLON_PATH_INFO*>(value);
        const Path* path = info != nullptr ? Find(info->pathId) : nullptr;
        if (path == nullptr)
            return 0;
        Fill(*path, *info);
        return 2;
    }
    case corbant::kColonPathArrived:
        return 0;
    case corbant::kColonPathPointCount: {
        if (ints == nullptr)
            return 0;
        // Without a path id: the samples of the fly-through's path.
        if (extra == nullptr) {
            *ints = static_cast<int>(m_fly.size());
            return 2;
        }
        // An unknown path counts as having no points and is still answered with 2.
        const Path* path = Find(*static_cast<int*>(extra));
        *ints = path != nullptr ? static_cast<int>(path->points.size()) : 0;
        return 2;
    }
    case corbant::kColonPathDisplay:
        if (ints == nullptr)
            return 0;
        *ints = 1;
        return 2;
    case corbant::kColonPathLastChanged:
        if (ints == nullptr)
            return 0;
        *ints = m_lastChanged;
        return 2;
    case corbant::kColonPathCount:
        if (ints == nullptr)
            return 0;
        *ints = static_cast<int>(m_paths.size());
        return 2;
    case corbant::kColonPathIds:
        // As many ids as the count tells: the caller's buffer holds that many.
        if (ints == nullptr)
            return 0;
        // In the order of m_paths, which is also the order in which Set takes the links and
        // groups.
        for (std::size_t i = 0; i < m_paths.size(); ++i)
            ints[i] = m_paths[i].id;
        return 2;
    case corbant::kColonPathDelete: {
        const Path* path = extra != nullptr ? Find(*static_cast<int*>(extra)) : nullptr;
        if (ints == nullptr)
            return 0;
        *ints = path != nullptr ? path->deleted : 0;
        return 2;
    }
    case corbant::kColonPathCut:
        // A negative path id in m_cut means there is no cut to report. extra must have room for
        // two ints, the path id and the point index.
        if (ints == nullptr || extra == nullptr || m_cut[1] < 0)
            return 0;
        *ints = m_cut[0];
        static_cast<int*>(extra)[0] = m_cut[1];
        static_cast<int*>(extra)[1] = m_cut[2];
        return 2;
    case corbant::kColonPathStart:
        if (value == nullptr)
            return 0;
        *static_cast<COLON_PATH_END*>(value) = m_start;
        return 2;
    case kFlyIndex:
        if (ints == nullptr)
            return 0;
        *ints = m_flyIndex;
        return 2;
    case kSeed:
        // Refused until a seed has been set, so the caller can tell no seed from one at the
        // origin.
        if (value == nullptr || !m_seedSet)
            return 0;
        *static_cast<CVVect4D*>(value) = m_seed;
        return 2;
    default:
        return -1;
    }
}

// where holds the path id and the point index, xyz a position in the path's own coordinates. The
// point is offered to m_snap, when one is set, before it is stored.
int CV3DUnitColonPaths::SetPoint(unsigned int id, const double* xyz, const int* where)
{
    if (xyz == nullptr || where == nullptr || !std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
        return 0;
    Path* path = Find(where[0]);
    if (path == nullptr)
        return 0;
    const int i = where[1];
    const int n = static_cast<int>(path->points.size());
    CVPoint3D<double> p(xyz[0], xyz[1], xyz[2]);
    const bool snapped = m_snap && m_snap(p);
    if (id == corbant::kColonPointInserted) {
        // An insertion may also go behind the last point, a move may not: with 5 points, 0 to 5
        // can be inserted at and 0 to 4 moved.
        if (i < 0 || i > n)
            return 0;
        path->points.insert(path->points.begin() + i, p);
    } else {
        if (i < 0 || i >= n)
            return 0;
        path->points[static_cast<std::size_t>(i)] = p;
    }
    m_lastChanged = path->id;
    if (path->id == m_flyPath)
        Resample();
    // The stored point may differ from the one sent, so the refresh notice goes out. It comes
    // after Resample, so a receiver that reads back finds points and samples in step.
    if (snapped)
        Tell(corbant::kColonPathRefresh);
    return 2;
}

int CV3DUnitColonPaths::Set(unsigned int id, void* value, void* extra)
{
    using namespace v3dunitcolonpaths;
    const auto* ints = static_cast<const int*>(value);
    const auto* extras = static_cast<const int*>(extra);
    switch (id) {
    case corbant::kColonPath: {
        auto* info = static_cast<_COLON_PATH_INFO*>(value);
        Path* path = info != nullptr ? Find(info->pathId) : nullptr;
        // Fewer than two points make no path, as in Compute.
        if (path == nullptr || info->GetCurve() == nullptr || info->GetCurve()->GetNumPoint() < 2)
            return 0;
        // Gathered aside first: one value that is not finite refuses the whole curve and leaves
        // the old points as they were.
        std::vector<CVPoint3D<double>> points;
        for (int i = 0; i < info->GetCurve()->GetNumPoint(); ++i) {
            const CVPoint3D<double> p = info->GetCurve()->GetPointAt(i);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return 0;
            points.push_back(p);
        }
        path->points = std::move(points);
        path->source = info->sourceId;
        m_lastChanged = path->id;
        if (path->id == m_flyPath)
            Resample();
        Tell(corbant::kColonPath);
        return 2;
    }
    case corbant::kColonPointInserted:
    case corbant::kColonPointMoved:
        return SetPoint(id, static_cast<const double*>(value), extras);
    case corbant::kColonPointEditSent:
        return 2;
    case corbant::kColonPathSynced:
        // The set sent its links, groups and start: it reads every path again.
        Tell(id);
        return 2;
    case corbant::kColonPointMenu:
        if (ints == nullptr)
            return 0;
        // Stored unchecked; Cut looks up the path and tests the index when it uses them.
        m_menu[0] = ints[0];
        m_menu[1] = ints[1];
        return 2;
    case corbant::kColonPathLink: {
        const auto* end = static_cast<const COLON_PATH_END*>(value);
        const auto* other = static_cast<const COLON_PATH_END*>(extra);
        if (end == nullptr || other == nullptr)
            return 0;
        ApplyLink(*end, *other);
        // A free end names no partner, so there is no second side to write.
        if (!other->IsFree())
            ApplyLink(*other, *end);
        return 2;
    }
    case corbant::kColonPathLinks:
    case corbant::kColonPathGroups: {
        const int count = extra != nullptr ? *static_cast<const int*>(extra) : 0;
        if (value == nullptr)
            return 0;
        // Entries are matched by position in m_paths, not by id. Surplus entries are ignored,
        // paths beyond the count keep what they had, and a missing count is taken as 0.
        for (int i = 0; i < count && i < static_cast<int>(m_paths.size()); ++i) {
            if (id == corbant::kColonPathLinks)
                m_paths[static_cast<std::size_t>(i)].links = static_cast<const COLON_PATH_LINK_INFO*>(value)[i];
            else
                m_paths[static_cast<std::size_t>(i)].group = ints[i];
        }
        return 2;
    }
    case corbant::kColonPathStart:
        if (value == nullptr)
            return 0;
        m_start = *static_cast<const COLON_PATH_END*>(value);
        // The start is stored even when its path is unknown, but the fly-through changes only to a
        // path that exists. A new start on the path already flown keeps the current position.
        if (Find(m_start.pathId) != nullptr && m_start.pathId != m_flyPath) {
            m_flyPath = m_start.pathId;
            // Set before Resample, which would otherwise carry the old path's position over to the
            // new one.
            m_flyIndex = 0;
            Resample();
        }
        return 2;
    case corbant::kColonPathExtend: {
        const auto* e = static_cast<const COLON_PATH_EXTENSION*>(value);
        Path* path = e != nullptr ? Find(e->pathId) : nullptr;
        if (path == nullptr || !std::isfinite(e->x) || !std::isfinite(e->y) || !std::isfinite(e->z))
            return 0;
        const CVPoint3D<double> p(e->x, e->y, e->z);
        // End 0 is the front of the path, any other value its back. Unlike SetPoint, the point is
        // stored as sent, without m_snap.
        if (e->end == 0)
            path->points.insert(path->points.begin(), p);
        else
            path->points.push_back(p);
        m_lastChanged = path->id;
        if (path->id == m_flyPath)
            Resample();
        Tell(corbant::kColonPathRefresh);
        return 2;
    }
    case corbant::kColonPathGroup:
        if (ints == nullptr || extras == nullptr)
            return 0;
        if (Path* path = Find(extras[0]))
            path->group = ints[0];
        return 2;
    case corbant::kColonPathDelete:
        if (ints == nullptr)
            return 0;
        // The path is only marked: it keeps its points and still counts among the ids.
        if (Path* path = Find(ints[0]))
            path->deleted = 1;
        return 2;
    case kFlyIndex: {
        // The same range that Step keeps, so m_flyIndex names an existing sample; with no samples
        // each index is refused.
        if (ints == nullptr || ints[0] < 0 || ints[0] >= static_cast<int>(m_fly.size()))
            return 0;
        m_flyIndex = ints[0];
        return 2;
    }
    case kSeed: {
        const auto* seed = static_cast<const CVVect4D*>(value);
        if (seed == nullptr || !std::isfinite(seed->x) || !std::isfinite(seed->y) || !std::isfinite(seed->z))
            return 0;
        // The seed is only kept for Get; no path is computed here. w is set to 1 whatever was
        // sent, so the seed is a point and matrix translations apply to it.
        m_seed = CVVect4D(seed->x, seed->y, seed->z, 1.0);
        m_seedSet = true;
        return 2;
    }
    default:
        return -1;
    }
}
