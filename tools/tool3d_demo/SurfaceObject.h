// A volume object whose surface query the 3D-tool demo scripts: under view points left of a
// limit the first surface point lies at a fixed depth of the volume; elsewhere there is none.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/render3d/VVolumeObject.h"

namespace tool3d {

class SurfaceObject : public CVVolumeObject {
public:
    // toView takes the volume (NVS) to view pixels, as the view's matrix does.
    SurfaceObject(CVDataUnit* unit, const CVMatrix4D& toView, double limit, double depth);
    int GetParam(std::uint64_t id, void* value, void* extra) override;

private:
    CVMatrix4D m_toVolume;
    double m_limit;
    double m_depth;
};

} // namespace tool3d
