/*
 * Extends the camera parameter with the finished picture and the volume notices. A picture set
 * here is copied under a lock and the wake callback is called, after which CopyPicture hands out a
 * copy of its own. Other ids go on to the base class, and two of the volume notices also raise a
 * flag and wake the listener.
 */
#include "units3d/V3DUnitParam.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render2d/VDib.h"
#include "api/render3d/VolumeNoticeIds.h"

namespace v3dunitparam {
constexpr unsigned int kPicture = 10410;
} // namespace v3dunitparam

CV3DUnitParam::CV3DUnitParam() = default;
CV3DUnitParam::~CV3DUnitParam() = default;

int CV3DUnitParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    // The installed callback is asked first, so it can override both the notice below and the
    // base's values.
    if (m_answers && m_answers(id, value) == 2)
        return 2;
    if (CVParamIDGen::FetchID(id) == corbant::kVolumeNoticeWanted) {
        if (value != nullptr)
            *static_cast<int*>(value) = 1;
        return 2;
    }
    return CV3DPerspectiveViewingParam::GetParam(id, value, extra);
}

int CV3DUnitParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int which = CVParamIDGen::FetchID(id);
    if (which == v3dunitparam::kPicture) {
        const auto* dib = static_cast<const CVDib*>(value);
        // A null picture is refused and the last one stays.
        if (dib == nullptr)
            return 0;
        {
            // The lock keeps the picture and its refined mark a matching pair. The block ends
            // before m_wake is called, so a callback that goes straight to CopyPicture does not
            // deadlock.
            const std::lock_guard<std::mutex> lock(m_pictureLock);
            m_picture = std::make_unique<CVDib>(*dib);
            m_refined = extra != nullptr ? *static_cast<int*>(extra) : 0;
        }
        ZeltoTraceEx(L"units3d picture %lld %d\n", static_cast<long long>(++m_pictures), m_refined);
        if (m_wake)
            m_wake();
        return 2;
    }
    // The base handles the notice before the wake, so the woken side finds its state already
    // updated.
    const int result = CV3DPerspectiveViewingParam::SetParam(id, value, extra);
    if (which == corbant::kVolumeNoticeNew || which == corbant::kVolumeNoticeReset) {
        m_volumeNotice = true;
        if (m_wake)
            m_wake();
    }
    return result;
}

bool CV3DUnitParam::CopyPicture(CVDib& out, int& refined)
{
    const std::lock_guard<std::mutex> lock(m_pictureLock);
    if (m_picture == nullptr)
        return false;
    out = *m_picture;
    refined = m_refined;
    return true;
}
