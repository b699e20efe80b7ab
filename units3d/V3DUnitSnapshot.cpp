// The camera a pass of the ray caster renders from: a copy of the unit's camera that also
// answers the box the volume is cropped to, so that the rays start and end within it.
#include "units3d/V3DUnitParam.h"

#include "api/framework/VParamIDGen.h"

#include <algorithm>
#include <memory>

namespace v3dunitsnapshot {

constexpr unsigned int kVolumeBox = 30002;

class Snapshot : public CV3DPerspectiveViewingParam {
public:
    Snapshot(const CV3DPerspectiveViewingParam& camera, const double box[6]) : CV3DPerspectiveViewingParam(camera)
    {
        std::copy_n(box, 6, m_box);
    }

    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) != kVolumeBox)
            return CV3DPerspectiveViewingParam::GetParam(id, value, extra);
        if (value == nullptr)
            return 0;
        std::copy_n(m_box, 6, static_cast<double*>(value));
        return 2;
    }

    IVParameter* Duplicate() override { return new Snapshot(*this, m_box); }

private:
    double m_box[6];
};

} // namespace v3dunitsnapshot

IVParameter* CV3DUnitParam::Duplicate()
{
    // The base's copy leaves the first-hit maps behind, which a pass does not read.
    std::unique_ptr<IVParameter> camera(CV3DPerspectiveViewingParam::Duplicate());
    auto* perspective = dynamic_cast<CV3DPerspectiveViewingParam*>(camera.get());
    if (perspective == nullptr)
        return camera.release();
    return new v3dunitsnapshot::Snapshot(*perspective, m_volumeBox);
}
