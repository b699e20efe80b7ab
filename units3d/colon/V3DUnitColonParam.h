// The parameter set of the colon unit: the camera of the fly-through rendering (its base), and
// the unit's centre-line paths, which the colon path components read and edit through it.
#pragma once

#include "units3d/colon/V3DUnitColonPaths.h"
#include "units3d/common/V3DUnitParam.h"

#include <functional>

class CV3DUnitColonParam : public CV3DUnitParam {
public:
    CV3DUnitColonParam() = default;
    ~CV3DUnitColonParam() override = default;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;

    CV3DUnitColonPaths& Paths() { return m_paths; }
    // Traces a path in voxels (for a run under test) through the map the unit's view sets.
    void SetVoxelMap(std::function<CVPoint3D<double>(const CVPoint3D<double>&)> toVoxel) { m_toVoxel = std::move(toVoxel); }
    void TracePath(int id) const;

private:
    std::function<CVPoint3D<double>(const CVPoint3D<double>&)> m_toVoxel;
    CV3DUnitColonPaths m_paths;
};
