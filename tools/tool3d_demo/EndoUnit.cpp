/*
 * Answers the viewing matrix or its inverse, and keeps a written camera direction and passes it to
 * the callback, returning 2 for a handled request and 0 otherwise.
 */
#include "tool3d_demo/EndoUnit.h"

#include "api/framework/VParamIDGen.h"
#include "api/render3d/Viewing3DParamIds.h"

namespace tool3d {

int EndoUnit::GetParam(std::uint64_t id, void* value, void*)
{
    const unsigned int which = CVParamIDGen::FetchID(id);
    if (value == nullptr || (which != corbant::kViewing3DMatrix && which != corbant::kViewing3DInverse))
        return 0;
    *static_cast<CVMatrix4D*>(value) = which == corbant::kViewing3DMatrix ? m_toView : m_toView.Inverse();
    return 2;
}

int EndoUnit::SetParam(std::uint64_t id, void* value, void*)
{
    if (CVParamIDGen::FetchID(id) != corbant::kCameraDirection || value == nullptr)
        return 0;
    // Stored before the callback runs, so code called from there already reads the new value.
    direction = *static_cast<const CVVect4D*>(value);
    if (onDirection)
        onDirection(direction);
    return 2;
}

} // namespace tool3d
