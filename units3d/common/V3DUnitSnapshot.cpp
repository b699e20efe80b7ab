// The camera a pass of the ray caster renders from: a copy of the unit's camera that also
// answers the box the volume is cropped to, so that the rays start and end within it, and the
// volume of interest as it stood, so that they keep to its slab.
#include "units3d/common/V3DUnitParam.h"

#include "api/framework/CropParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPlane.h"

#include <algorithm>
#include <memory>

namespace v3dunitsnapshot {

constexpr unsigned int kVolumeBox = 30002;

struct VOI {
    int on = 0;
    int mode = corbant::kCropModeSlab;
    CVPlane planes[2];
};

class Snapshot : public CV3DPerspectiveViewingParam {
public:
    Snapshot(const CV3DPerspectiveViewingParam& camera, const double box[6], const VOI& voi)
        : CV3DPerspectiveViewingParam(camera), m_voi(voi)
    {
        std::copy_n(box, 6, m_box);
    }

    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int which = CVParamIDGen::FetchID(id);
        if (which != kVolumeBox && which != corbant::kCropEnable && which != corbant::kCropMode &&
            which != corbant::kCropPlanes)
            return CV3DPerspectiveViewingParam::GetParam(id, value, extra);
        if (value == nullptr)
            return 0;
        if (which == corbant::kCropEnable) {
            *static_cast<int*>(value) = m_voi.on;
        } else if (which == corbant::kCropMode) {
            *static_cast<int*>(value) = m_voi.mode;
        } else if (which == corbant::kCropPlanes) {
            static_cast<CVPlane*>(value)[0] = m_voi.planes[0];
            static_cast<CVPlane*>(value)[1] = m_voi.planes[1];
        } else {
            std::copy_n(m_box, 6, static_cast<double*>(value));
        }
        return 2;
    }

    IVParameter* Duplicate() override { return new Snapshot(*this, m_box, m_voi); }

private:
    double m_box[6];
    VOI m_voi;
};

} // namespace v3dunitsnapshot

IVParameter* CV3DUnitParam::Duplicate()
{
    // The base's copy leaves the first-hit maps behind, which a pass does not read.
    std::unique_ptr<IVParameter> camera(CV3DPerspectiveViewingParam::Duplicate());
    auto* perspective = dynamic_cast<CV3DPerspectiveViewingParam*>(camera.get());
    if (perspective == nullptr)
        return camera.release();
    v3dunitsnapshot::VOI voi;
    if (CVParameter* crop = m_cropSource ? m_cropSource() : nullptr) {
        crop->GetParam(corbant::kCropEnable, &voi.on, nullptr);
        crop->GetParam(corbant::kCropMode, &voi.mode, nullptr);
        if (crop->GetParam(corbant::kCropPlanes, voi.planes, nullptr) != 2)
            voi.on = 0;
    }
    return new v3dunitsnapshot::Snapshot(*perspective, m_volumeBox, voi);
}
