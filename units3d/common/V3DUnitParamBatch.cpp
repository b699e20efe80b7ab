// The camera parameter keeps the view's batch switch and the progress of the batch being made,
// which the VOI reads and the unit writes, and the compass scout of each image of a rotating
// batch, which the VOI frees right after writing it.
#include "units3d/common/V3DUnitParam.h"

#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"

namespace v3dunitparambatch {
constexpr unsigned int kBatchSwitch = 45009;
constexpr unsigned int kBatchProgress = 10419;
constexpr unsigned int kBatchScout = 45001;
// Far more than the batch bar lets a series have (360 images of a degree).
constexpr int kMostScouts = 1000;
} // namespace v3dunitparambatch

CVDib* CV3DUnitParam::BatchScout(int index)
{
    const auto found = m_batchScouts.find(index);
    return found != m_batchScouts.end() ? found->second.get() : nullptr;
}

bool CV3DUnitParam::ScoutParam(bool set, std::uint64_t id, void* value, int& result)
{
    // Only the VOI's scouts: the MPR tools file theirs under other unit names.
    if (CVParamIDGen::FetchID(id) != v3dunitparambatch::kBatchScout ||
        CVParamIDGen::FetchFUName(id) != CVParamIDGen::FetchFUName(CVParamIDGen::GenID(CString(L"VR"), 0)))
        return false;
    result = 0;
    const int index = CVParamIDGen::FetchParamIndex(id);
    auto* picture = static_cast<CVDib*>(value);
    if (picture == nullptr || index < 0 || index >= v3dunitparambatch::kMostScouts)
        return true;
    if (set) {
        m_batchScouts[index] = std::make_unique<CVDib>(*picture);
        result = 2;
    } else if (const CVDib* kept = BatchScout(index)) {
        *picture = *kept;
        result = 2;
    }
    return true;
}

bool CV3DUnitParam::BatchParam(bool set, std::uint64_t id, void* value, void* extra, int& result)
{
    if (ScoutParam(set, id, value, result))
        return true;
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
