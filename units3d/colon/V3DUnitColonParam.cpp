/*
 * Answers each parameter request from the centre-line path store first and passes what the store
 * does not know to the fly-through camera of the base class. The store is asked by the bare index
 * from FetchID, the base by the full id. Accepted point edits are also traced in voxels.
 */
#include "units3d/colon/V3DUnitColonParam.h"

#include "api/framework/ColonPathIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render3d/Viewing3DParamIds.h"

int CV3DUnitColonParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int which = CVParamIDGen::FetchID(id);
    // The path components ask for the overlay matrix under their own component index as well.
    if ((which == corbant::kViewing3DMatrix || which == corbant::kViewing3DInverse) && id != which &&
        CVParamIDGen::FetchFUName(id).IsEmpty())
        return CV3DUnitParam::GetParam(which, value, extra);
    // Below 0 means the store does not know the index; a 0 is its refusal and goes back as it is,
    // without asking the base.
    const int answer = m_paths.Get(which, value, extra);
    return answer >= 0 ? answer : CV3DUnitParam::GetParam(id, value, extra);
}

void CV3DUnitColonParam::TracePath(int id) const
{
    const CV3DUnitColonPaths::Path* path = m_paths.Find(id);
    if (path == nullptr || !m_toVoxel)
        return;
    CString line;
    line.Format(L"units3d colon path %d %d", path->id, static_cast<int>(path->points.size()));
    for (const CVPoint3D<double>& p : path->points) {
        const CVPoint3D<double> v = m_toVoxel(p);
        CString xyz;
        xyz.Format(L" %.3f %.3f %.3f", v.x, v.y, v.z);
        line += xyz;
    }
    ZeltoTraceEx(L"%s\n", line.GetString());
}

int CV3DUnitColonParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int which = CVParamIDGen::FetchID(id);
    const int answer = m_paths.Set(which, value, extra);
    // The edits the unit took or refused, for a run under test.
    if (answer >= 0)
        ZeltoTraceEx(L"units3d colon write %u %d\n", which, answer);
    // An answer of 2 means SetPoint has read extra, so its first int, the path id, is there.
    if (answer == 2 && (which == corbant::kColonPointMoved || which == corbant::kColonPointInserted))
        TracePath(static_cast<const int*>(extra)[0]);
    return answer >= 0 ? answer : CV3DUnitParam::SetParam(id, value, extra);
}
