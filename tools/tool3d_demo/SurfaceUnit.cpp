/*
 * Takes ownership of the given volume object in place of the inherited one.
 */
#include "tool3d_demo/SurfaceUnit.h"

#include "api/render3d/VVolumeObject.h"

namespace tool3d {

void SurfaceUnit::UseVolumeObject(std::unique_ptr<CVVolumeObject> object) { m_pVolumeObject = std::move(object); }

} // namespace tool3d
