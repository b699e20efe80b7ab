// The camera parameter's hand-over of the volume of interest to the crop parameter of the data
// unit shown, which the component of the view and the projection both read.
#include "units3d/common/V3DUnitParam.h"

#include "api/framework/CropParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"

bool CV3DUnitParam::ForwardsToCrop(std::uint64_t id) const
{
    const unsigned int which = CVParamIDGen::FetchID(id);
    // The unpacked box is the unit's own crop box, which the rays keep to.
    if (!m_cropSource || which < corbant::kCropPlanes || which > corbant::kCropMoveByIntervalText)
        return false;
    return !(which == corbant::kCropApex && id == which);
}

int CV3DUnitParam::CropParam(bool set, std::uint64_t id, void* value, void* extra)
{
    CVParameter* crop = m_cropSource();
    if (crop == nullptr)
        return 0;
    if (!set)
        return crop->GetParam(id, value, extra);
    const int result = crop->SetParam(id, value, extra);
    ZeltoTraceEx(L"units3d voi write %u %d\n", CVParamIDGen::FetchID(id), result);
    if (result == 2)
        Notify(id);
    return result;
}
