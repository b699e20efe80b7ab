/*
 * Passes a parameter read or write down a fixed chain of takers, starting with the cell hook; the
 * first that claims the id ends it, and what none claims reaches the perspective camera in the
 * base class. Pictures and the crop box are stored here, and storing one ends by running the wake.
 * CopyPicture hands out the latest picture under the lock it was stored with.
 */
#include "units3d/common/V3DUnitParam.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/framework/VDib.h"
#include "api/render3d/VolumeNoticeIds.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <algorithm>

namespace v3dunitparam {
constexpr unsigned int kPicture = 10410;
constexpr unsigned int kVolumeBox = 30002;

// The view's overlays ask by the unpacked ids: the matrix to the view's pixels and the box.
bool AnswersOverlay(std::uint64_t id, void* value, const std::function<bool(CVMatrix4D&)>& matrix, const double box[6])
{
    // A packed id differs from its FetchID part, so it is turned down here and goes on down
    // GetParam's chain.
    if (value == nullptr || id != CVParamIDGen::FetchID(id))
        return false;
    if (id == kVolumeBox) {
        std::copy_n(box, 6, static_cast<double*>(value));
        return true;
    }
    if ((id != corbant::kViewing3DMatrix && id != corbant::kViewing3DInverse) || !matrix)
        return false;
    CVMatrix4D toView;
    if (!matrix(toView))
        return false;
    *static_cast<CVMatrix4D*>(value) = id == corbant::kViewing3DMatrix ? toView : toView.Inverse();
    return true;
}
bool IsViewingChange(unsigned int which)
{
    return which == corbant::kViewing3DZoom || which == corbant::kViewing3DPan || which == corbant::kViewing3DRotateAxis ||
           which == corbant::kViewing3DZoomAbsolute || which == corbant::kViewing3DOrientationPreset;
}
} // namespace v3dunitparam

CV3DUnitParam::CV3DUnitParam() = default;
CV3DUnitParam::~CV3DUnitParam() = default;

int CV3DUnitParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (int taken = 0; CellHookTakes(false, id, value, extra, taken))
        return taken;
    if (v3dunitparam::AnswersOverlay(id, value, m_overlayMatrix, m_volumeBox))
        return 2;
    if (ForwardsToCrop(id))
        return CropParam(false, id, value, extra);
    if (int batch = 0; BatchParam(false, id, value, extra, batch))
        return batch;
    // Only an answer of 2 ends the read; with another result the id still goes on to the takers
    // below.
    if (m_answers && m_answers(id, value) == 2)
        return 2;
    if (CVParamIDGen::FetchID(id) == corbant::kViewing3DZoom && m_viewingHook)
        return m_viewingHook(false, corbant::kViewing3DZoom, value, extra);
    if (CVParamIDGen::FetchID(id) == corbant::kVolumeNoticeWanted) {
        if (value != nullptr)
            *static_cast<int*>(value) = 1;
        return 2;
    }
    return CV3DPerspectiveViewingParam::GetParam(id, value, extra);
}

int CV3DUnitParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    if (int taken = 0; CellHookTakes(true, id, value, extra, taken))
        return taken;
    const unsigned int which = CVParamIDGen::FetchID(id);
    if (which == v3dunitparam::kPicture) {
        const auto* dib = static_cast<const CVDib*>(value);
        if (dib == nullptr)
            return 0;
        {
            // The lock ends with this block, before CallWake, so a wake that calls CopyPicture at
            // once does not block on it.
            const std::lock_guard<std::mutex> lock(m_pictureLock);
            m_picture = std::make_unique<CVDib>(*dib);
            m_refined = extra != nullptr ? *static_cast<int*>(extra) : 0;
        }
        // The picture count rises inside this trace's arguments, so GetPictureCount depends on the
        // line staying. It comes after the picture is stored: whoever sees the new count finds
        // that picture or a later one.
        ZeltoTraceEx(L"units3d picture %lld %d\n", static_cast<long long>(++m_pictures), m_refined);
        CallWake();
        return 2;
    }
    // Only the unpacked id writes the unit's own box; a packed one goes on to the crop check
    // below.
    if (which == v3dunitparam::kVolumeBox && id == which) {
        if (value == nullptr)
            return 0;
        std::copy_n(static_cast<const double*>(value), 6, m_volumeBox);
        CallWake();
        return 2;
    }
    if (ForwardsToCrop(id))
        return CropParam(true, id, value, extra);
    if (int batch = 0; BatchParam(true, id, value, extra, batch))
        return batch;
    if (v3dunitparam::IsViewingChange(which) && m_viewingHook)
        return m_viewingHook(true, which, value, extra);
    // The base handles the notice first, then the flag is set, then the wake runs, so a woken view
    // finds both done. The wake does not depend on the base's result.
    const int result = CV3DPerspectiveViewingParam::SetParam(id, value, extra);
    if (which == corbant::kVolumeNoticeNew || which == corbant::kVolumeNoticeReset) {
        m_volumeNotice = true;
        CallWake();
    }
    return result;
}

void CV3DUnitParam::SetWake(std::function<void()> wake)
{
    const std::lock_guard<std::mutex> lock(m_wakeLock);
    m_wake = std::move(wake);
}

void CV3DUnitParam::CallWake()
{
    // Held while the wake runs, which is how SetWake can wait for the old one to end. The wake
    // must therefore not call SetWake or write a picture itself: the mutex is not recursive.
    const std::lock_guard<std::mutex> lock(m_wakeLock);
    if (m_wake)
        m_wake();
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
