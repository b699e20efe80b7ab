/*
 * Plays the colon unit for the demo's views: it answers parameter reads, applies writes to the
 * paths, links, seed and marks it holds, and logs accepted writes. A view calls its own
 * ColonViewParams, which answers what depends on that view's matrix or on the unit index within
 * the id, and passes the rest to the one shared ColonUnit with the id cut down to its parameter
 * number. In both directions 2 means answered or accepted and 0 means refused or unknown. News
 * travels back through Notify, which reaches the attached views, and a view then reads the new
 * state by further GetParam calls.
 */
#include "tool3d_demo/ColonUnit.h"

#include "api/framework/ColonPathIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/VCurve.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "base/PtrArray.h"

#include <algorithm>
#include <cmath>

namespace tool3d {

// The 64-bit id carries a unit index beside the parameter number. For the conversions, value is
// the input and extra receives the result, so a null extra is refused; for the other ids answered
// here, value itself is filled.
int ColonViewParams::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (value == nullptr)
        return m_unit.GetParam(param, value, extra);
    switch (param) {
    case corbant::kViewing3DMatrix:
        *static_cast<CVMatrix4D*>(value) = m_toView;
        return 2;
    case corbant::kMPRPlaneCentre: {
        // Centres are kept per unit index, so one MPR unit's plane doesn't answer for another's.
        // With only index 1 stored, a read for index 3 returns 0 and leaves the caller's buffer as
        // it was.
        const auto it = m_unit.centres.find(CVParamIDGen::FetchFUIndex(id));
        if (it == m_unit.centres.end())
            return 0;
        std::copy(it->second.begin(), it->second.end(), static_cast<double*>(value));
        return 2;
    }
    case corbant::kCameraVolumeToImage:
        if (extra == nullptr)
            return 0;
        *static_cast<CVVect4D*>(extra) = m_toView * *static_cast<const CVVect4D*>(value);
        return 2;
    case corbant::kCameraImageToVolume: {
        if (extra == nullptr)
            return 0;
        // Only x and y of the image point count: depth is set to 0, so the result lies on the
        // view's z = 0 plane. The 1 in w makes the inverse's translation take effect.
        const auto* p = static_cast<const CVVect4D*>(value);
        *static_cast<CVVect4D*>(extra) = m_toView.Inverse() * CVVect4D(p->x, p->y, 0.0, 1.0);
        return 2;
    }
    case corbant::kCameraVisibleVoxel:
        if (extra == nullptr)
            return 0;
        *static_cast<int*>(extra) = seen;
        return 2;
    case corbant::kCameraFirstHit: {
        if (!wallHit || extra == nullptr)
            return 0;
        // Two ints come in and a point goes out: pixel (300, 200) gives (44, -56, 10).
        const auto* pixel = static_cast<const int*>(value);
        *static_cast<CVVect4D*>(extra) = CVVect4D(pixel[0] - 256.0, pixel[1] - 256.0, 10.0, 1.0);
        return 2;
    }
    default:
        return m_unit.GetParam(param, value, extra);
    }
}

int ColonViewParams::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (param == 32013 && value != nullptr) {
        const auto* xyz = static_cast<const double*>(value);
        // The centre has to be stored here, as the unit is handed only the bare parameter number
        // and can't tell which index was meant. It is stored before Notify, so a reader woken by
        // that call finds the new centre.
        m_unit.centres[CVParamIDGen::FetchFUIndex(id)] = {xyz[0], xyz[1], xyz[2]};
        m_unit.SetParam(param, value, extra);
        // The full id goes out, unit index included, and only from this view's parameter object;
        // the other views aren't told.
        Notify(id);
        return 2;
    }
    const int result = m_unit.SetParam(param, value, extra);
    // The marks changed: every view shows them anew, as the unit tells its views.
    if (param == 37014)
        m_unit.Notify(param);
    return result;
}

std::vector<ColonUnit::Path> ColonUnit::TubePaths()
{
    // Up the left side, across the top, down the right side; depth rises along the tube.
    const auto segment = [](int id, int n, CVPoint3D<double> a, CVPoint3D<double> b) {
        Path path;
        path.id = id;
        for (int i = 0; i < n; ++i) {
            // Dividing by n - 1 puts the first point on a and the last at t = 1, so n must be at
            // least 2.
            const double t = static_cast<double>(i) / (n - 1);
            // The sine bends the path slightly in x. It is zero at the start but about -0.0056 at
            // the end, so path 12 runs from x = 0.3 to about 0.6944 rather than 0.7.
            path.points.emplace_back(a.x + (b.x - a.x) * t + 0.02 * std::sin(6.0 * t),
                                     a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        }
        return path;
    };
    return {segment(11, 120, {0.2, 0.85, 0.3}, {0.2, 0.25, 0.45}),
            segment(12, 60, {0.3, 0.15, 0.5}, {0.7, 0.15, 0.55}),
            segment(13, 80, {0.8, 0.25, 0.6}, {0.8, 0.8, 0.75})};
}

// With three paths, arriving = 0 tells 1, arriving = 2 tells 3, a larger value still tells 3, and
// -1 tells them all.
int ColonUnit::Count() const
{
    // While paths arrive one by one the unit holds those that came so far.
    return arriving >= 0 ? std::min(arriving + 1, static_cast<int>(paths.size())) : static_cast<int>(paths.size());
}

// Returns the first path with this id, or null. The pointer goes into the paths vector, so it
// holds only until paths are added or removed.
ColonUnit::Path* ColonUnit::Find(int id)
{
    for (Path& p : paths)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The views are held as plain pointers and there is no way to take one out, so each attached
// object must outlive the last notification.
void ColonUnit::Notify(unsigned int id)
{
    for (ColonViewParams* view : m_views)
        view->Notify(CVParamIDGen::GenID(CString(), id));
}

void ColonUnit::Arrive(int k)
{
    // Set before the views are told, because they answer by asking for the arrived path and the
    // count, and both depend on it. It stays at k afterwards; the caller sets it back to -1 once
    // the last path is in.
    arriving = k;
    Notify(corbant::kColonPathArrived);
}

// Builds a new curve for each read, so a reader that edits its curve doesn't touch the unit's
// points until it writes the path back through SetParam.
void ColonUnit::Fill(const Path& path, _COLON_PATH_INFO& info) const
{
    info.pathId = path.id;
    info.groupId = path.group;
    info.links = path.links;
    info.deleted = path.deleted;
    info.sourceId = path.source;
    auto* curve = new CVCurve();
    for (const CVPoint3D<double>& p : path.points)
        curve->AddPoint(p);
    info.SetCurve(curve);
}

int ColonUnit::GetParam(unsigned int id, void* value, void* extra)
{
    // Every answer below goes through value, so a null one is refused once for all of them.
    if (value == nullptr)
        return 0;
    auto* ints = static_cast<int*>(value);
    switch (id) {
    case corbant::kColonPath: {
        auto* info = static_cast<_COLON_PATH_INFO*>(value);
        // The caller names the path by filling in pathId before the call; the same record then
        // takes the answer.
        const Path* path = Find(info->pathId);
        if (path == nullptr)
            return 0;
        Fill(*path, *info);
        return 2;
    }
    case corbant::kColonPathArrived:
        if (arriving < 0 || arriving >= static_cast<int>(paths.size()))
            return 0;
        Fill(paths[static_cast<std::size_t>(arriving)], *static_cast<_COLON_PATH_INFO*>(value));
        return 2;
    case corbant::kColonPathPointCount: {
        // Without a path id: the points of the fly-through camera's path.
        if (extra == nullptr) {
            *ints = cameraPoints;
            return 2;
        }
        // An unknown id still counts as answered, with 0 points.
        const Path* path = Find(*static_cast<int*>(extra));
        *ints = path != nullptr ? static_cast<int>(path->points.size()) : 0;
        return 2;
    }
    case corbant::kColonPathIndex: *ints = cameraIndex; return 2;
    case corbant::kColonCameraAtIndex: {
        // The block is for the index last written, so a caller sets kColonPathIndex first. The
        // buffer must hold nine doubles.
        auto* block = static_cast<double*>(value);
        const double at[9] = {static_cast<double>(cameraIndex), 0, 0, 0, 1, 0, 0, 0, 1};
        std::copy(at, at + 9, block);
        return 2;
    }
    case corbant::kCameraPosition: {
        auto* xyz = static_cast<double*>(value);
        xyz[0] = cameraIndex, xyz[1] = 0.0, xyz[2] = 0.0;
        return 2;
    }
    case corbant::kCameraDirection: *static_cast<CVVect4D*>(value) = direction; return 2;
    case corbant::kCameraViewUp: *static_cast<CVVect4D*>(value) = up; return 2;
    case corbant::kColonSeed:
        // Until a seed has been written the read fails, which tells "no seed" from a seed at the
        // origin.
        if (!seedSet)
            return 0;
        *static_cast<CVVect4D*>(value) = seed;
        return 2;
    case corbant::kColonMarks: case corbant::kColonMark: case corbant::kColonCurrentMark: case corbant::kColonMarkViewValue:
        return GetMarks(id, value, extra);
    case corbant::kColonPathDisplay: *ints = display; return 2;
    case corbant::kColonPathLastChanged: *ints = lastChanged; return 2;
    case corbant::kColonPathCount: *ints = Count(); return 2;
    case corbant::kColonPathIds:
        // As many ids as the count tells: the caller's buffer holds that many.
        for (int i = 0; i < Count(); ++i)
            ints[i] = paths[static_cast<std::size_t>(i)].id;
        return 2;
    case corbant::kColonPathDelete: {
        // The path id comes in through extra and the flag goes out through value; a missing or
        // unknown id reads as not deleted.
        const Path* path = extra != nullptr ? Find(*static_cast<int*>(extra)) : nullptr;
        *ints = path != nullptr ? path->deleted : 0;
        return 2;
    }
    default:
        return 0;
    }
}

// The write is stored before the callback sees it. The callback gets a reference into the list,
// good only until the next write is recorded.
void ColonUnit::Record(unsigned int id, std::vector<double> numbers)
{
    writes.push_back({id, std::move(numbers)});
    if (onWrite)
        onWrite(writes.back());
}

void ColonUnit::ApplyLink(const COLON_PATH_END& end, const COLON_PATH_END& other)
{
    if (Path* path = Find(end.pathId))
        path->links.Side(end.end) = other;
}

int ColonUnit::SetParam(unsigned int id, void* value, void* extra)
{
    const auto* ints = static_cast<const int*>(value);
    const auto* extras = static_cast<const int*>(extra);
    switch (id) {
    case corbant::kColonPath: {
        auto* info = static_cast<_COLON_PATH_INFO*>(value);
        Path* path = info != nullptr ? Find(info->pathId) : nullptr;
        if (path == nullptr || info->GetCurve() == nullptr)
            return 0;
        // The points are replaced as a whole. Group, links and the deleted flag in the record are
        // ignored here, since they have writes of their own.
        path->points.clear();
        for (int i = 0; i < info->GetCurve()->GetNumPoint(); ++i)
            path->points.push_back(info->GetCurve()->GetPointAt(i));
        path->source = info->sourceId;
        // Must precede Notify, so that a view woken by it can ask which path changed.
        lastChanged = path->id;
        Record(id, {static_cast<double>(path->id), static_cast<double>(path->points.size())});
        Notify(corbant::kColonPath);
        return 2;
    }
    case corbant::kColonPointInserted:
    case corbant::kColonPointMoved: {
        const auto* xyz = static_cast<const double*>(value);
        if (xyz == nullptr || extras == nullptr)
            return 0;
        // Only logged: the held points change when the whole path is written with kColonPath.
        Record(id, {static_cast<double>(extras[0]), static_cast<double>(extras[1]), xyz[0], xyz[1], xyz[2]});
        return 2;
    }
    case corbant::kColonPathLink: {
        const auto* end = static_cast<const COLON_PATH_END*>(value);
        const auto* other = static_cast<const COLON_PATH_END*>(extra);
        if (end == nullptr || other == nullptr)
            return 0;
        // A link is kept on both paths, each naming the other's end. A free other end clears this
        // side alone, so the former partner's side needs its own write.
        ApplyLink(*end, *other);
        if (!other->IsFree())
            ApplyLink(*other, *end);
        Record(id, {static_cast<double>(end->pathId), static_cast<double>(end->end),
                    static_cast<double>(other->pathId), static_cast<double>(other->end)});
        return 2;
    }
    case corbant::kColonPathExtend: {
        const auto* e = static_cast<const COLON_PATH_EXTENSION*>(value);
        if (e == nullptr)
            return 0;
        Record(id, {static_cast<double>(e->pathId), static_cast<double>(e->end), e->x, e->y, e->z});
        return 2;
    }
    case corbant::kColonPathGroup:
        if (ints == nullptr || extras == nullptr)
            return 0;
        // Here value holds the group and extra the path id.
        if (Path* path = Find(extras[0]))
            path->group = ints[0];
        Record(id, {static_cast<double>(ints[0]), static_cast<double>(extras[0])});
        return 2;
    case corbant::kColonPathDelete:
        if (ints == nullptr)
            return 0;
        // The path is only flagged. It keeps its place in the count and the id list, so readers
        // have to ask for the flag.
        if (Path* path = Find(ints[0]))
            path->deleted = 1;
        Record(id, {static_cast<double>(ints[0])});
        return 2;
    case corbant::kColonPathIndex:
        if (ints == nullptr)
            return 0;
        cameraIndex = ints[0];
        Record(id, {static_cast<double>(cameraIndex)});
        return 2;
    case corbant::kCameraAll: {
        if (value == nullptr)
            return 0;
        const auto* block = static_cast<const double*>(value);
        // Takes nine doubles. The copy is kept apart: position reads still follow cameraIndex, and
        // the direction and up vectors don't change.
        camera.assign(block, block + 9);
        Record(id, camera);
        return 2;
    }
    case corbant::kColonSeed: {
        if (value == nullptr)
            return 0;
        seed = *static_cast<const CVVect4D*>(value);
        seedSet = true;
        Record(id, {seed.x, seed.y, seed.z});
        return 2;
    }
    case corbant::kMPRPlaneCentre: {
        const auto* xyz = static_cast<const double*>(value);
        // Logs only; the centre itself is kept by the view's parameter object, which still knows
        // the unit index.
        Record(id, {xyz[0], xyz[1], xyz[2]});
        return 2;
    }
    case corbant::kColonMark: case corbant::kColonDeleteMark: case corbant::kColonDeleteAllMarks:
        return SetMarks(id, value, extra);
    // Unlike a read, a write with an id not listed above is accepted and logged without numbers.
    default:
        Record(id, {});
        return 2;
    }
}

int ColonUnit::GetMarks(unsigned int id, void* value, void* extra)
{
    switch (id) {
    case corbant::kColonMarks:
        // Copies the receiver frees.
        for (const COLON_MARKING_INFO& mark : marks)
            static_cast<CPtrArray*>(value)->Add(new COLON_MARKING_INFO(mark));
        return 2;
    case corbant::kColonMark: {
        // -1 stands for "no id given"; ids handed out here count up from 100, so it matches none
        // of them.
        const int wanted = extra != nullptr ? *static_cast<const int*>(extra) : -1;
        for (const COLON_MARKING_INFO& mark : marks)
            if (mark.markingId == wanted) {
                *static_cast<COLON_MARKING_INFO*>(value) = mark;
                return 2;
            }
        return 0;
    }
    case corbant::kColonCurrentMark: *static_cast<int*>(value) = currentMark; return 2;
    case corbant::kColonMarkViewValue: *static_cast<double*>(value) = 0.25; return 2;
    default: return 0;
    }
}

int ColonUnit::SetMarks(unsigned int id, void* value, void* extra)
{
    switch (id) {
    case corbant::kColonMark: {
        if (value == nullptr || !acceptMarks)
            return 0;
        COLON_MARKING_INFO mark = *static_cast<const COLON_MARKING_INFO*>(value);
        // Passing the same pointer twice asks for a new mark; otherwise extra points to the id of
        // the mark to replace. The first new mark gets 100, the next 101. The id goes into the
        // local copy, not the caller's record, so the caller learns it by reading
        // kColonCurrentMark.
        if (extra == value) {
            mark.markingId = nextMark++;
            marks.push_back(mark);
        } else {
            // The whole entry is overwritten, its id included, so the record must carry the same
            // id for the mark to be found under it later.
            const int wanted = extra != nullptr ? *static_cast<const int*>(extra) : -1;
            auto it = std::find_if(marks.begin(), marks.end(), [wanted](const auto& m) { return m.markingId == wanted; });
            if (it == marks.end())
                return 0;
            *it = mark;
        }
        currentMark = mark.markingId;
        Record(id, {static_cast<double>(mark.markingId), mark.lesionPoint.x, mark.lesionPoint.y, mark.lesionPoint.z});
        return 2;
    }
    case corbant::kColonDeleteMark: {
        const int wanted = value != nullptr ? *static_cast<const int*>(value) : -1;
        auto it = std::find_if(marks.begin(), marks.end(), [wanted](const auto& m) { return m.markingId == wanted; });
        if (!acceptDeletes || it == marks.end())
            return 0;
        marks.erase(it);
        Record(id, {static_cast<double>(wanted)});
        return 2;
    }
    case corbant::kColonDeleteAllMarks:
        if (!acceptDeletes)
            return 0;
        // nextMark runs on, so ids of cleared marks aren't handed out again.
        marks.clear();
        Record(id, {});
        return 2;
    default:
        return 0;
    }
}

} // namespace tool3d
