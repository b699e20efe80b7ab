/*
 * Copies the four planes of a view into the scout manager's set for the view's monitor and then
 * raises an event through the state variables manager. Publish compares the planes with those it
 * sent last and leaves the set alone when nothing differs, so it can follow each drawing cheaply.
 * Update works in the other direction: a matching event marks the planes stale, and the next
 * Publish that gets through its checks sends them again and clears the mark.
 */
#include "units3d/mpr/V3DUnitScoutPlanes.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/ScoutRecords.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "units3d/view/V3DUnitView.h"

#include <algorithm>
#include <memory>

namespace v3dunitscoutplanes {

constexpr int kPlaneCount = 4;
constexpr int kSubjectStateVariables = 13;
constexpr unsigned int kEventSource = 10135;

// Size and mmPerPixel are left out on purpose of the record: it holds only a point and a normal,
// so a zoom about the same centre publishes nothing.
bool Same(const PICTURE_PLANE& a, const PICTURE_PLANE& b)
{
    return a.centre == b.centre && a.right == b.right && a.down == b.down;
}

// Asks the layout manager about the window that holds the view. The fallback comes back when a
// manager or the window is missing, and also when GetValue leaves the preset value untouched.
int LayoutAnswer(CV3DUnitView& view, unsigned int query, int fallback)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    CWnd* window = relations != nullptr ? relations->GetWnd(&view, 0) : nullptr;
    if (layout == nullptr || window == nullptr)
        return fallback;
    HWND handle = window->GetSafeHwnd();
    int value = fallback;
    layout->GetValue(query, &value, &handle);
    return value;
}

// The monitor's set in the manager, made when the manager has none for it.
_SCOUT_INFO_ARR* SetOf(IVScoutManager::ScoutInfoArray& sets, int monitor)
{
    for (const auto& set : sets)
        if (set != nullptr && set->monitorIndex == monitor)
            return set.get();
    // The array owns the new set; the caller gets a plain pointer for use during this call and
    // must not delete it.
    sets.push_back(std::make_unique<_SCOUT_INFO_ARR>());
    sets.back()->monitorIndex = monitor;
    return sets.back().get();
}

} // namespace v3dunitscoutplanes

// The point has w 1 and the normal w 0, so a translation moves only the point. With right (1,0,0)
// and down (0,1,0) the normal is (0,0,1).
void CV3DUnitScoutPlanes::PlaneRecord(const PICTURE_PLANE& plane, CVVect4D& position, CVVect4D& normal)
{
    position = CVVect4D(plane.centre.x, plane.centre.y, plane.centre.z, 1.0);
    const CVVect4D n = plane.right.CrossProduct(plane.down);
    normal = CVVect4D(n.x, n.y, n.z, 0.0);
}

bool CV3DUnitScoutPlanes::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (subject == nullptr || subject->GetSubjectType() != v3dunitscoutplanes::kSubjectStateVariables ||
        CVParamIDGen::FetchID(packedId) != 2)
        return false;
    // The notification only says that parameter 2 changed; its value is read back to learn which
    // event it was.
    auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    unsigned int event = 0;
    if (states == nullptr || states->GetParam(2, &event, nullptr) != 2 ||
        CVParamIDGen::FetchID(event) != v3dunitscoutplanes::kEventSource)
        return false;
    m_stale = true;
    return true;
}

void CV3DUnitScoutPlanes::Publish(CV3DUnitView& view, CVDataUnit* unit)
{
    using namespace v3dunitscoutplanes;
    auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager);
    IVScoutManager::ScoutInfoArray* sets = scouts != nullptr ? scouts->GetScoutGroups() : nullptr;
    CVDataSeriesInfo* series = unit != nullptr ? unit->GetVolumeSeriesInfo() : nullptr;
    if (sets == nullptr || series == nullptr || scouts->GetScoutState() == 0)
        return;
    std::vector<PICTURE_PLANE> planes;
    // One plane that cannot be had ends the call before the set is touched, so a partial group is
    // never published.
    for (int k = 0; k < kPlaneCount; ++k) {
        PICTURE_PLANE plane;
        if (!view.GetPlane(k, plane))
            return;
        planes.push_back(plane);
    }
    // The fallback is -1 because 0 passes as a monitor index.
    const int monitor = LayoutAnswer(view, corbant::kQueryVirtualMonitorOfWindow, -1);
    if (monitor < 0)
        return;
    _SCOUT_INFO_ARR* set = SetOf(*sets, monitor);
    // The manager rebuilds its sets from the monitors' series: a set not marked as this view's
    // planes is published again.
    if (!m_stale && set->viewPlanes != 0 && planes.size() == m_published.size() &&
        std::equal(planes.begin(), planes.end(), m_published.begin(), Same))
        return;
    set->studyUID =
        series->GetParentStudy() != nullptr ? series->GetParentStudy()->GetStudyUID() : series->GetStudyUID();
    set->seriesUID = series->GetSeriesUID(0, -1);
    set->frameOfReferenceUID = series->GetFrameOfReferenceUID();
    set->crosslink = LayoutAnswer(view, corbant::kQueryMonitorValueOfWindow, 0);
    set->combined = 0;
    set->imageValue = -1;
    set->viewPlanes = 1;
    // The set is reused from one publication to the next, so the earlier records must go first.
    set->infos.clear();
    for (const PICTURE_PLANE& plane : planes) {
        _SCOUT_INFO info;
        PlaneRecord(plane, info.position, info.normal);
        info.frameOfReferenceUID = set->frameOfReferenceUID;
        set->infos.push_back(info);
    }
    m_published = planes;
    // Cleared before the event is sent: a notification that marks the planes stale during SetParam
    // then keeps its effect.
    m_stale = false;
    if (auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager)) {
        std::uint64_t id = CVParamIDGen::GenID(L"BASIC", kScoutEventViewPlanes);
        states->SetParam(2, &id, nullptr);
    }
}
