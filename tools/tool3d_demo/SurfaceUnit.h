// The demo's data unit: a data unit whose volume object can be swapped for a scripted one.
#pragma once

#include "api/render3d/VDataUnit.h"

#include <memory>

class CVVolumeObject;

namespace tool3d {

class SurfaceUnit : public CVDataUnit {
public:
    using CVDataUnit::CVDataUnit;
    void UseVolumeObject(std::unique_ptr<CVVolumeObject> object);
};

} // namespace tool3d
