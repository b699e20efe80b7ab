// The camera parameter keeps the view's batch switch and the progress of the batch being made,
// which the VOI reads and the unit writes.
#include "units3d/V3DUnitParam.h"

#include "api/framework/VParamIDGen.h"

namespace v3dunitparambatch {
constexpr unsigned int kBatchSwitch = 45009;
constexpr unsigned int kBatchProgress = 10419;
} // namespace v3dunitparambatch

bool CV3DUnitParam::BatchParam(bool set, std::uint64_t id, void* value, void* extra, int& result)
{
    const unsigned int which = CVParamIDGen::FetchID(id);
    if (which != v3dunitparambatch::kBatchSwitch && which != v3dunitparambatch::kBatchProgress)
        return false;
    result = 0;
    auto* ints = static_cast<int*>(value);
    if (ints == nullptr)
        return true;
    if (which == v3dunitparambatch::kBatchProgress) {
        if (set)
            m_batchProgress = *ints;
        else
            *ints = m_batchProgress;
        result = 2;
        return true;
    }
    auto* view = static_cast<int*>(extra);
    if (!set) {
        *ints = m_batchSwitch[0];
        if (view != nullptr)
            *view = m_batchSwitch[1];
        result = 2;
        return true;
    }
    m_batchSwitch[0] = *ints;
    if (view != nullptr)
        m_batchSwitch[1] = *view;
    result = 2;
    Notify(id);
    return true;
}
