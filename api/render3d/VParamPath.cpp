/*
 * Keeps a list of curves by id, answers reads and writes addressed by a parameter id, and turns
 * the selected curve into camera frames. GetParam and SetParam check the pointer, take the
 * parameter lock and pass on to GetOwnParam and SetOwnParam, which rely on that lock and cast
 * value and extra according to the id, so a caller must pass the type the id calls for. Paths go
 * in and out as copies made by AssignPathInfo. The selected id links the two halves: writes set
 * it, and the frame code looks it up anew at each request.
 */
#include "api/render3d/VParamPath.h"

#include "api/framework/PathParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VVolumeData.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/VDataUnit.h"

#include <algorithm>
#include <cmath>

namespace vparampath {

class PathLock {
public:
    explicit PathLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~PathLock() { m_param.UnlockParam(); }
    PathLock(const PathLock&) = delete;
    PathLock& operator=(const PathLock&) = delete;

private:
    CVParameter& m_param;
};

struct PathVector {
    double x, y, z;
};

PathVector Cross(const PathVector& a, const PathVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector, as two coinciding samples give, comes back unchanged instead of being divided by
// 0.
PathVector Normalised(const PathVector& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0 ? PathVector{v.x / length, v.y / length, v.z / length} : v;
}

void WriteFrame(double* frame, const PathVector& point, const PathVector& tangent, const PathVector& up)
{
    const double values[9] = {point.x, point.y, point.z, tangent.x, tangent.y, tangent.z, up.x, up.y, up.z};
    std::copy(values, values + 9, frame);
}

} // namespace vparampath

CVParamPath::CVParamPath(CVDataUnit* unit) : m_unit(unit)
{
    Reset(0);
}

CVParamPath::~CVParamPath() = default;

CVVolumeData* CVParamPath::GetVolumeData() const
{
    return m_unit != nullptr ? m_unit->GetVolumeData() : nullptr;
}

// Copies all six fields. A field added to _PATH_INFO must be added here too, or Duplicate and the
// path ids of GetParam and SetParam lose it.
void CVParamPath::AssignPathInfo(const _PATH_INFO& source, _PATH_INFO& target)
{
    const CVCurve curve(source.curve);
    target.curve = curve;
    target.nReserved1 = source.nReserved1;
    target.nReserved2 = source.nReserved2;
    target.nShow = source.nShow;
    target.nMode = source.nMode;
    target.nID = source.nID;
}

int CVParamPath::Reset(int /*flag*/)
{
    const vparampath::PathLock lock(*this);
    m_paths.clear();
    m_selectedId = 0;
    m_planeAngle = 0;
    m_scrollRange = 0;
    m_scrollIndex = -1;
    return 2;
}

// The caller owns the copy. It points to the same data unit but gets its own _PATH_INFO objects,
// so later changes to one list do not show in the other.
IVParameter* CVParamPath::Duplicate()
{
    auto* copy = new CVParamPath(m_unit);
    const vparampath::PathLock lock(*this);
    copy->m_currentId = m_currentId;
    copy->m_removedId = m_removedId;
    copy->m_selectedId = m_selectedId;
    copy->m_scrollIndex = m_scrollIndex;
    copy->m_planeAngle = m_planeAngle;
    copy->m_scrollRange = m_scrollRange;
    for (const auto& path : m_paths) {
        auto duplicate = std::make_unique<_PATH_INFO>();
        AssignPathInfo(*path, *duplicate);
        copy->m_paths.push_back(std::move(duplicate));
    }
    return copy;
}

void CVParamPath::ChangePathModeToNoAddition(int flag)
{
    for (const auto& path : m_paths)
        path->nMode = flag != 0 ? 4 : 3;
}

// The first match wins, as kPathLast can append a path with an id already present. The pointer
// stays good while the list grows, since the vector moves unique_ptrs and not the paths, and ends
// with the path's removal.
_PATH_INFO* CVParamPath::FindPath(int id)
{
    for (const auto& path : m_paths) {
        if (path->nID == id)
            return path.get();
    }
    return nullptr;
}

int CVParamPath::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (value == nullptr)
        return 0;
    const vparampath::PathLock lock(*this);
    return GetOwnParam(CVParamIDGen::FetchID(id), value, extra);
}

int CVParamPath::GetOwnParam(unsigned int id, void* value, void* extra)
{
    auto* number = static_cast<int*>(value);
    switch (id) {
    case corbant::kPathById: {
        // The caller's structure is input and output: its nID names the path, then the whole
        // structure is overwritten.
        auto* path = static_cast<_PATH_INFO*>(value);
        const _PATH_INFO* found = FindPath(path->nID);
        if (found == nullptr)
            return 0;
        AssignPathInfo(*found, *path);
        return 2;
    }
    case corbant::kPathLast:
        if (m_paths.empty())
            return 0;
        AssignPathInfo(*m_paths.back(), *static_cast<_PATH_INFO*>(value));
        return 2;
    case corbant::kPathCurrentId: *number = m_currentId; return 2;
    case corbant::kPathScrollIndex:
    case corbant::kPathScrollIndexToo: *number = m_scrollIndex; return 2;
    case corbant::kPathRemove: *number = m_removedId; return 2;
    case corbant::kPathSelectedId: *number = m_selectedId; return 2;
    case corbant::kPathSelected: {
        const _PATH_INFO* found = m_selectedId >= 0 ? FindPath(m_selectedId) : nullptr;
        if (found == nullptr)
            return 0;
        AssignPathInfo(*found, *static_cast<_PATH_INFO*>(value));
        return 2;
    }
    case corbant::kPathShowFlag: {
        // value holds the path id here and the flag goes to extra; an unknown id counts as shown.
        const _PATH_INFO* found = FindPath(*number);
        if (extra != nullptr)
            *static_cast<int*>(extra) = found != nullptr ? found->nShow : 1;
        return 2;
    }
    case corbant::kPathSampleFrames: {
        double* frames = nullptr;
        const int count = GetSampleTangentViewUpPoint(&frames);
        if (extra != nullptr)
            *static_cast<int*>(extra) = count;
        // Without frames *value stays untouched, so the count in extra has to be looked at before
        // the pointer. With frames the caller must delete[] the array.
        if (count >= 1)
            *static_cast<double**>(value) = frames;
        return 2;
    }
    case corbant::kPathNextFreeId: *number = m_paths.empty() ? 0 : m_paths.back()->nID + 1; return 2;
    case corbant::kPathSelectedIsCurved: {
        const _PATH_INFO* found = FindPath(m_selectedId);
        *number = found != nullptr && found->nMode >= 2 && found->nMode <= 4 ? 1 : 0;
        return 2;
    }
    case corbant::kPathPlaneAngle: *number = m_planeAngle; return 2;
    case corbant::kPathScrollRange: *number = m_scrollRange; return 2;
    default: return 0;
    }
}

int CVParamPath::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    const bool needsValue = param != corbant::kPathClear && param != corbant::kPathSignalA &&
                            param != corbant::kPathSignalB && param != corbant::kPathSignalC;
    if (needsValue && value == nullptr)
        return 0;
    const vparampath::PathLock lock(*this);
    return SetOwnParam(param, value, extra);
}

int CVParamPath::SetOwnParam(unsigned int id, void* value, void* extra)
{
    // A lambda delays the read: value may be null for kPathClear and the signal ids, so it must
    // not be dereferenced before the switch.
    const auto number = [value] { return *static_cast<const int*>(value); };
    switch (id) {
    case corbant::kPathById: {
        const auto& source = *static_cast<const _PATH_INFO*>(value);
        _PATH_INFO* target = FindPath(source.nID);
        if (target == nullptr) {
            m_paths.push_back(std::make_unique<_PATH_INFO>());
            target = m_paths.back().get();
        }
        AssignPathInfo(source, *target);
        m_currentId = m_selectedId = source.nID;
        // The path is stored either way; an extra that points to 0 just changes the result to 0.
        return extra != nullptr && *static_cast<const int*>(extra) == 0 ? 0 : 2;
    }
    case corbant::kPathLast: {
        const auto& source = *static_cast<const _PATH_INFO*>(value);
        auto path = std::make_unique<_PATH_INFO>();
        AssignPathInfo(source, *path);
        path->nShow = 1;
        m_paths.push_back(std::move(path));
        m_selectedId = source.nID;
        return 2;
    }
    case corbant::kPathScrollIndex:
    case corbant::kPathScrollIndexToo: m_scrollIndex = number(); return 2;
    case corbant::kPathRemove: {
        // Cleared first, so that after a failed removal kPathRemove reads back -1 and not an older
        // id.
        m_removedId = -1;
        const int wanted = number();
        const auto it = std::find_if(m_paths.begin(), m_paths.end(), [wanted](const auto& p) { return p->nID == wanted; });
        if (it == m_paths.end())
            return 0;
        m_paths.erase(it);
        m_removedId = wanted;
        return 2;
    }
    case corbant::kPathSelectedId: {
        const int old = m_selectedId;
        m_selectedId = number();
        return old != m_selectedId ? 2 : 0;
    }
    case corbant::kPathShowFlag: {
        // The id becomes current even when no such path exists or extra is null.
        m_currentId = number();
        _PATH_INFO* found = FindPath(m_currentId);
        if (found != nullptr && extra != nullptr)
            found->nShow = *static_cast<const int*>(extra);
        return 2;
    }
    case corbant::kPathNoAddition: ChangePathModeToNoAddition(number()); return 2;
    case corbant::kPathClear: m_paths.clear(); return 2;
    case corbant::kPathPlaneAngle: m_planeAngle = number(); return 2;
    case corbant::kPathSignalA:
    case corbant::kPathSignalB:
    case corbant::kPathSignalC: return 2;
    case corbant::kPathScrollRange: m_scrollRange = number(); return 2;
    default: return 0;
    }
}

// Carries one view-up vector along the curve from segment to segment, turning it just as far as
// the new direction demands. The curve must have at least two points and yield more than two
// samples, else the result is 0.
int CVParamPath::GetSampleTangentViewUpPoint(double** out)
{
    using vparampath::PathVector;
    CVVolumeData* volume = GetVolumeData();
    const _PATH_INFO* selected = FindPath(m_selectedId);
    if (volume == nullptr || selected == nullptr || selected->curve.GetNumPoint() < 2)
        return 0;
    const CVCoordinateConverter* converter = volume->GetCoordinateConverter();
    CVCurve gantry;
    // Points are converted before sampling so that the spacing of 2.0 is measured in gantry
    // coordinates and not in normalised ones.
    for (int i = 0; i < selected->curve.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = selected->curve.GetPointAt(i);
        const CVVect4D g = converter->ConvertNVStoGCS(CVVect4D(p.x, p.y, p.z));
        gantry.AddPoint(g.x, g.y, g.z);
    }
    gantry.MakeSamplePoint(2.0);
    const int m = gantry.GetSamplePointCount();
    if (m <= 2)
        return 0;
    auto sample = [&gantry](int k) {
        const CVPoint3D<double> s = gantry.GetSamplePointAt(k);
        return PathVector{s.x, s.y, s.z};
    };
    auto* frames = new double[static_cast<size_t>(m) * 9];
    PathVector up{0.0, 1.0, 0.0};
    PathVector prev = sample(0);
    PathVector tangent{0.0, 0.0, 0.0};
    PathVector recorded = up;
    for (int k = 0; k + 1 < m; ++k) {
        const PathVector cur = sample(k + 1);
        tangent = vparampath::Normalised({cur.x - prev.x, cur.y - prev.y, cur.z - prev.z});
        const double magnitude = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y + tangent.z * tangent.z);
        // A first direction close to y would make the cross product with a y view-up nearly
        // vanish, so an x vector is taken as the start instead.
        if (k == 0 && tangent.y / std::sqrt(magnitude) > 0.9)
            up = {1.01, 0.0, 0.0};
        recorded = up;
        // Makes view-up perpendicular to the new tangent: up (0,1,0) and tangent (0,0,1) give side
        // (1,0,0) and up (0,1,0) again. The frame records view-up as it was before this step.
        const PathVector side = vparampath::Normalised(vparampath::Cross(up, tangent));
        up = vparampath::Normalised(vparampath::Cross(tangent, side));
        vparampath::WriteFrame(frames + 9 * k, prev, tangent, recorded);
        prev = cur;
    }
    // The last sample has no segment after it and repeats the last tangent and view-up: for m = 5
    // the loop fills frames 0 to 3 and this fills frame 4.
    vparampath::WriteFrame(frames + 9 * (m - 1), prev, tangent, recorded);
    *out = frames;
    return m;
}
