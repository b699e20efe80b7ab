// The scout mode and the current data unit and image that scout lines follow: which monitor
// shows it, the image its 2D view shows, the thumbnails' mark and the views' notifications.
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/workflow/VDlgSimpleView.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/config/VProperties.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VWnd.h"
#include "viewer/layout/VLayoutManager.h"
#include "api/framework/Param2DIds.h"
#include "viewer/module/ViewerPropertyIds.h"
#include "viewer/viewmodel/ScoutNoticeIds.h"

namespace vscoutmanagercurrent {

constexpr unsigned kFirstImageValue = 5526;

CVLayoutManager* LayoutManager()
{
    // The cast is needed for calls such as ApplyDataLayout and FindFUOfData, made here on the
    // concrete class. The result is null when no manager is registered or it is of another class,
    // so callers check it.
    return dynamic_cast<CVLayoutManager*>(GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager));
}

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

int ParamValue(IVParameter* parameters, unsigned id, int index)
{
    // Stays 0 if the lookup writes nothing, so a missing parameter reads as 0 and not as an error.
    int value = 0;
    parameters->GetParam(CVParamIDGen::GenID(L"2D", 0, id, index), &value, nullptr);
    return value;
}

// The monitor one of whose panes shows the unit's window; -1 when none does.
int MonitorOf(CVLayoutManager* layout, CVDataUnit* unit)
{
    IVRelationManager* relations = Relations();
    CVWnd* window = relations != nullptr ? relations->GetWnd(unit, 0) : nullptr;
    // A unit without a window still runs the query, with a null handle; monitor starts at -1 and
    // keeps that unless the query writes to it.
    HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    int monitor = -1;
    layout->GetValue(corbant::kQueryVirtualMonitorOfWindow, &monitor, &handle);
    return monitor;
}

int FirstImageOf(CVFunctionUnit* unit)
{
    int first = 0;
    unit->GetValue(kFirstImageValue, &first, nullptr);
    return first;
}

} // namespace vscoutmanagercurrent

CVDataFrameInfo* CVScoutManager::FindCurrentFrame(CVDataUnit* unit)
{
    using namespace vscoutmanagercurrent;
    IVRelationManager* relations = Relations();
    if (unit == nullptr || relations == nullptr)
        return nullptr;
    for (int k = 0; k < relations->GetParamSetCount(unit); ++k) {
        CVParameter* parameters = relations->GetParamSet(unit, k);
        CVFunctionUnit* owner = parameters != nullptr ? parameters->GetParentFU() : nullptr;
        // Only a parameter set whose owner is a 2D view that is being shown counts; the first such
        // set decides and later ones are not tried.
        if (owner == nullptr || owner->GetFUName() != L"2D" || owner->IsShowFU() == 0)
            continue;
        const int image = ParamValue(parameters, corbant::kView2DFirstImage, -1);
        if (image < 0)
            return nullptr;
        // The frame mode is stored per image. With first image 4 and mode 0 the lookup is
        // GetFrameInfo(4); with a nonzero mode and frame index 7 it is GetFrameInfo(4, 7).
        const int multiFrame = ParamValue(parameters, corbant::kView2DFrameMode, image);
        return multiFrame == 0 ? unit->GetFrameInfo(static_cast<unsigned>(image))
                               : unit->GetFrameInfo(image, ParamValue(parameters, corbant::kImage2DFrameIndex, image));
    }
    return nullptr;
}

// Does nothing, not even store the mode, without a layout manager. Turning the mode on again
// starts over from the active monitor's unit.
void CVScoutManager::SetScoutMode(int mode)
{
    CVLayoutManager* layout = vscoutmanagercurrent::LayoutManager();
    if (layout == nullptr)
        return;
    m_nScoutMode = mode;
    DropCurrentDataUnit();
    if (mode == 0) {
        // An attached navigator still needs the unit followed, so the manager stays active for it.
        if (m_nNavigatorAttached == 0)
            m_nScoutActive = 0;
        ClearScoutInfo();
        // Sent after the unit and the planes are gone, so views that read them on this notice find
        // nothing left to draw.
        Notify(scout_notices::kScoutCurrentUnitChanged);
        CString none;
        layout->ApplyDataLayout(corbant::kDataThumbnailKeyValue, &none, nullptr, nullptr);
        return;
    }
    m_nScoutActive = mode;
    CVDataUnit* unit = nullptr;
    layout->GetValue(corbant::kQueryActiveDataUnitValue, &unit, nullptr);
    // The query that returned the unit holds the active monitor's lock, and this command closes
    // it.
    if (unit != nullptr)
        layout->DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
    // The planes come first because SetSourceUnit announces the unit without rebuilding them. If
    // no unit is active, the call below returns at once, as null is already the current unit after
    // the drop.
    UpdateScoutInfo();
    SetSourceUnit(unit);
}

// On a refresh the view is looked up from the unit itself; otherwise from m_nCurrentMonitorIndex,
// which must be set beforehand, with the active 2D view as fallback.
void CVScoutManager::ReadCurrentImage(CVDataUnit* unit, bool refresh)
{
    using namespace vscoutmanagercurrent;
    CVLayoutManager* layout = LayoutManager();
    CVFunctionUnit* view = nullptr;
    if (layout != nullptr && refresh) {
        view = unit != nullptr ? layout->FindFUOfData(unit, L"2D") : nullptr;
    } else if (layout != nullptr) {
        int monitor = m_nCurrentMonitorIndex;
        layout->GetValue(corbant::kQuery2DUnitAt, &monitor, &view);
        if (view == nullptr)
            view = layout->GetActiveFU(L"2D");
    }
    m_currentInstance = _SCOUT_CURRENT_INSTANCE{};
    m_nFirstImageIndex = view != nullptr ? FirstImageOf(view) : -1;
    // A refresh never leaves a negative index here: a missing view gives -1, which becomes 0.
    // Without a refresh the -1 stays.
    if (refresh && m_nFirstImageIndex < 0)
        m_nFirstImageIndex = 0;
    if (view == nullptr && !refresh)
        return;
    const CVDataFrameInfo* frame = FindCurrentFrame(unit);
    // Frame numbers in the selection count from 1, so frame index 0 is stored as 1. With no frame
    // found the selection stays empty.
    if (const CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr)
        m_currentInstance = _SCOUT_CURRENT_INSTANCE{instance->GetSOPInstanceUID(), frame->GetFrameIndex() + 1};
}

void CVScoutManager::MarkThumbnails(CVDataUnit* unit)
{
    CVLayoutManager* layout = vscoutmanagercurrent::LayoutManager();
    if (layout == nullptr)
        return;
    CString text;
    // Fallback for the mark, used only if m_strScoutSeriesUID is still empty below.
    if (m_pCurrentDataUnit != nullptr && m_pCurrentDataUnit->GetVolumeSeriesInfo() != nullptr)
        text = m_pCurrentDataUnit->GetVolumeSeriesInfo()->GetSeriesUID(0, -1);
    if (unit != nullptr) {
        if (CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo()) {
            m_strScoutSeriesUID = series->GetSeriesUID(0, -1);
        } else {
            // A unit without a volume series is marked by the parent series of the first image in
            // its first parameter set, or of image 0 when it has no set. If no series is found,
            // m_strScoutSeriesUID keeps its former value.
            IVRelationManager* relations = vscoutmanagercurrent::Relations();
            CVParameter* parameters = relations != nullptr ? relations->GetParamSet(unit, 0) : nullptr;
            const int image =
                parameters != nullptr ? vscoutmanagercurrent::ParamValue(parameters, corbant::kView2DFirstImage, 0) : 0;
            const CVDataFrameInfo* frame = image >= 0 ? unit->GetFrameInfo(image, 0) : nullptr;
            if (const CVDataSeriesInfo* parent = frame != nullptr ? frame->GetParentSeries() : nullptr)
                m_strScoutSeriesUID = const_cast<CVDataSeriesInfo*>(parent)->GetSeriesUID(0, -1);
        }
    }
    // The layout's mark takes one series: a unit of several series marks the first.
    CString mark = m_strScoutSeriesUID.IsEmpty() ? text : m_strScoutSeriesUID;
    layout->ApplyDataLayout(corbant::kDataThumbnailKeyValue, &mark, nullptr, nullptr);
}

void CVScoutManager::FeedNavigator(CVDataUnit* unit)
{
    if (m_pNavigator == nullptr)
        return;
    // The unit goes in before the index and UID, which refer to an image of that unit.
    m_pNavigator->SetDataUnit(unit);
    FeedNavigatorCurrent();
}

void CVScoutManager::FeedNavigatorCurrent()
{
    if (m_nNavigatorAttached != 0 && m_pNavigator != nullptr)
        m_pNavigator->SetDataUnitEx(m_nFirstImageIndex, m_currentInstance.sopInstanceUID);
}

// The order depends on refresh. Without it the monitor is found first, because ReadCurrentImage
// looks the view up by monitor; with it the view comes from the unit and the monitor is found
// last.
void CVScoutManager::FollowUnit(CVDataUnit* unit, bool refresh)
{
    CVLayoutManager* layout = vscoutmanagercurrent::LayoutManager();
    m_pCurrentDataUnit = unit;
    BuildOPTScoutInfo(unit);
    m_nCurrentMonitorIndex = -1;
    if (!refresh && unit != nullptr && layout != nullptr)
        m_nCurrentMonitorIndex = vscoutmanagercurrent::MonitorOf(layout, unit);
    ReadCurrentImage(unit, refresh);
    // For a null unit ReadCurrentImage has just raised the index from -1 to 0; this puts it back
    // to -1, meaning no image.
    if (refresh && unit == nullptr) {
        m_nFirstImageIndex = -1;
        m_currentInstance = _SCOUT_CURRENT_INSTANCE{};
    }
    if (refresh && unit != nullptr && layout != nullptr)
        m_nCurrentMonitorIndex = vscoutmanagercurrent::MonitorOf(layout, unit);
}

int CVScoutManager::SetSourceUnit(CVDataUnit* unit)
{
    // Callers that want the same unit announced again call DropCurrentDataUnit first.
    if (m_nScoutActive == 0 || unit == m_pCurrentDataUnit)
        return 2;
    FollowUnit(unit, false);
    return Announce(unit, false);
}

// In scout mode the views and the thumbnails hear of the unit (the planes first on a refresh);
// 0 when the state-variable or the layout manager is missing.
int CVScoutManager::Announce(CVDataUnit* unit, bool rebuild)
{
    if (m_nScoutMode != 0) {
        if (GetViewerObject<void>(corbant::kViewerStateVariablesManager) == nullptr)
            return 0;
        // The planes are rebuilt before the notice, so that views answering it read the new ones.
        if (rebuild)
            UpdateScoutInfo();
        Notify(scout_notices::kScoutCurrentUnitChanged);
        if (vscoutmanagercurrent::LayoutManager() == nullptr)
            return 0;
        MarkThumbnails(unit);
    }
    // Outside the scout mode check, so a navigator is fed even with the mode off; a return of 0
    // above skips it.
    if (m_nNavigatorAttached != 0 && m_pNavigator != nullptr)
        FeedNavigator(unit);
    return 2;
}

// Unlike SetSourceUnit, this does not skip a unit already followed: its image is read again and,
// in scout mode, the planes are rebuilt.
int CVScoutManager::SetSourceUnitForCrosslink(CVDataUnit* unit)
{
    if (m_nScoutActive == 0)
        return 2;
    FollowUnit(unit, true);
    if (Announce(unit, true) == 0)
        return 0;
    int keepSync = 0;
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    if (CVProperties* twoD = properties != nullptr ? properties->GetProperties(L"2D") : nullptr)
        twoD->GetProperty(viewer_properties::kPropLockSyncOtherExam, &keepSync, nullptr);
    // Following a crosslink ends the sync between different exams unless the 2D property locks it.
    // keepSync stays 0 when the properties are missing, so the sync then ends too. The member is
    // cleared before the layout is told.
    if (m_nScoutSync != 0 && keepSync == 0) {
        m_nScoutSync = 0;
        if (CVLayoutManager* layout = vscoutmanagercurrent::LayoutManager())
            layout->DoCommand(corbant::kLayoutScoutSyncOff, nullptr, nullptr, nullptr);
    }
    return 2;
}

void CVScoutManager::UpdateScoutSeries(CVDataUnit* unit)
{
    // Everything needed is checked up front, so the planes are not rebuilt for a unit that could
    // then not be announced.
    if (GetViewerObject<void>(corbant::kViewerStateVariablesManager) == nullptr ||
        vscoutmanagercurrent::Relations() == nullptr || unit == nullptr ||
        vscoutmanagercurrent::LayoutManager() == nullptr)
        return;
    // The given unit does not become the current one, and the notice goes out whatever the scout
    // mode is.
    BuildOPTScoutInfo(unit);
    Notify(scout_notices::kScoutCurrentUnitChanged);
    MarkThumbnails(unit);
}
