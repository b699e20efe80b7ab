// Binding a unit named by a pane record to the pane with its data: the data unit of the view
// window or of the monitor, the state saved for the unit, the volume and its loading status,
// and the unit's layout information.
#include "viewer/vmonitor/VWindowPane.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/VDisplay.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/VStateVariables.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataSeriesInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorDataAccess.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorUnits.h"

namespace vwindowpanefu {

// Looks the manager up anew on each call and keeps no copy. ChangeFU and LoadFUPS test the result
// for null and then go on as if no state had been saved.
CVPresentationStateManager* States()
{
    return GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
}

// Null in gives null out, so callers need to test only the volume.
CVVolumeData* VolumeOf(CVDataUnit* data)
{
    return data != nullptr ? data->GetVolumeData() : nullptr;
}

// The series UID of the data unit's volume series followed by the unit's name.
CString StateKey(CVDataUnit* data, CVFunctionUnit* unit)
{
    // Both pointers are used unchecked, so callers must have a data unit and a unit in hand. The
    // parts are joined without a separator: series "1.2" and unit "X" give "1.2X". Without a
    // volume series the key is the unit's name alone.
    CVDataSeriesInfo* series = data->GetVolumeSeriesInfo();
    return (series != nullptr ? series->GetSeriesUID(0, -1) : CString()) + unit->GetFUName();
}

// Compares by address. The null test sits in the loop condition, so a null parameter simply yields
// false and child parameters can be passed in unchecked.
bool IsAddOnOf(CVParameter* parameter, IVParameter* candidate)
{
    for (int i = 0; parameter != nullptr && i < parameter->GetAddOnParamCount(); ++i) {
        if (parameter->GetAddOnParam(i) == candidate)
            return true;
    }
    return false;
}

// Whether the data unit's volume parameter is an add-on of the unit's first parameter or of
// one of its components: then the data is attached to the unit already.
bool SharesVolumeParameter(CVFunctionUnit* unit, CVDataUnit* data)
{
    // Stays null unless the relation call fills it in, and a null volume counts as not shared.
    CVParameter* volume = nullptr;
    data->ProcessRelation(3, &volume);
    auto* first = dynamic_cast<CVParameter*>(unit->GetParameter(0));
    if (volume == nullptr || first == nullptr)
        return false;
    if (IsAddOnOf(first, volume))
        return true;
    // The search goes one level down: components of components are not looked at.
    for (int i = 0; i < first->GetComponentCount(); ++i) {
        if (IsAddOnOf(first->GetChildParam(i), volume))
            return true;
    }
    return false;
}

bool HasLayoutName()
{
    CVLayoutManager* manager = vmonitorlookups::LayoutManager();
    return manager != nullptr && !manager->GetCurrentHPName().IsEmpty();
}

} // namespace vwindowpanefu

int CVWindowPane::GetFUViewID() const
{
    return CVMonitorUnits::GetFUViewID(m_pFU);
}

// A pair takes precedence over the value, so in SetToolInfo(0, pair) the 0 is ignored. Without a
// unit or its state variables the call does nothing.
void CVWindowPane::SetToolInfo(int value, const int* pair)
{
    CVStateVariables* group = m_pFU != nullptr ? m_pFU->GetStateVariable() : nullptr;
    if (group == nullptr)
        return;
    if (pair != nullptr)
        group->SetToolInfoPair(pair[0], pair[1]);
    else
        group->SetToolInfoValue(value);
}

// For a unit that uses the volume there are three cases: requested but not loaded marks the window
// kLoadingFailed, not requested sends a request if the caller allows it, and loaded changes
// nothing. For a unit that does not use it, a kLoadingFailed mark on the window is taken off,
// while other statuses stay as they are.
void CVWindowPane::ShowVolumeStatus(CVDataUnit* data, bool requestMissing)
{
    const int uses = vmonitorlookups::UsesVolume(m_pFU);
    CVVolumeData* volume = vwindowpanefu::VolumeOf(data);
    if (uses != 0 && volume != nullptr) {
        if (volume->IsVolumeRequested() != 0 && volume->IsVolumeLoaded() == 0) {
            if (m_pWnd != nullptr)
                m_pWnd->SetLoadingStatus(CVWnd::kLoadingFailed, 0);
        } else if (requestMissing && volume->IsVolumeRequested() == 0) {
            volume->SendVolumeORD(0, 0, GetFUViewID(), L"SendVolumeORD");
        }
    } else if (uses == 0 && m_pWnd != nullptr && m_pWnd->GetLoadingStatus() == CVWnd::kLoadingFailed) {
        m_pWnd->SetLoadingStatus(-1, 0);
    }
}

// Needs m_pFU set and an agent that OpenPresentation has opened. The volume request goes out
// whether or not one was sent before, unlike in ShowVolumeStatus.
void CVWindowPane::StartWithState(CVDataUnit* data, CVPresentationStateAgent& agent)
{
    const int view = GetFUViewID();
    if (CVRelationManager* relations = vmonitorlookups::RelationManager())
        relations->AttachDataUnit(view, data, 0);
    if (vmonitorlookups::UsesVolume(m_pFU) != 0) {
        if (CVVolumeData* volume = vwindowpanefu::VolumeOf(data))
            volume->SendVolumeORD(0, 0, view, L"SendVolumeORD");
    } else if (m_pWnd != nullptr && m_pWnd->GetLoadingStatus() == CVWnd::kLoadingFailed) {
        m_pWnd->SetLoadingStatus(-1, 0);
    }
    // The agent is moved on one tag before the unit reads from it, as in the 3D branch of
    // ChangeFU. The unit is started first and takes its saved state afterwards.
    agent.GetNextTag();
    m_pFU->Start();
    m_pFU->LoadFUPS(&agent);
}

// Works on m_pFU, so the caller must have stored the new unit there already. The unit is left
// stopped; starting it is up to the caller.
void CVWindowPane::BindUnitToPane(const _WINDOWPANE_INFO& record, int applyLayout, CVDataUnit*& data)
{
    if (m_pWnd != nullptr) {
        m_pWnd->SetUnitState(CVWnd::kUnitBound);
        // The pane can hold a window object whose window does not exist yet, and enabling needs a
        // real handle.
        if (m_pWnd->GetSafeHwnd() != nullptr)
            m_pWnd->EnableWindow(TRUE);
    }
    m_pFU->Stop();
    CVRelationManager* relations = vmonitorlookups::RelationManager();
    // Null when there is no relation manager or view window, or when what is related to the window
    // is not a CVDataUnit. ChangeFU then turns to the monitor's data.
    data = relations != nullptr && m_pWnd != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(m_pWnd.get(), 0))
                                                     : nullptr;
    AttachToolWindow(true);
    if (applyLayout != 0) {
        int pair[2] = {1, 1};
        GetCellLayoutPair(record, pair);
        // The pair is sent on its own only while a layout name is set; the display property below
        // goes out with the pair either way.
        if (vwindowpanefu::HasLayoutName())
            m_pFU->SetValue(corbant::kUnitMonitors, pair, nullptr);
        // The record is const, so a local copy supplies the string to point at. Both pointers
        // refer to locals and are valid only during the call.
        CString property = record.FUProperty;
        m_pFU->SetValue(corbant::kUnitDisplayProperty, &property, pair);
    }
    SetToolInfo(1, nullptr);
    UpdatePositionInfo(0);
}

// The unit the record names becomes the pane's and is bound to it; null when there is none
// (the pane then shows that it has no unit) or it is the pane's already.
CVFunctionUnit* CVWindowPane::SwitchToFU(const _WINDOWPANE_INFO& record, int applyLayout, CVDataUnit*& data)
{
    // The steps below use a copy, so a change to the caller's record during the binding cannot
    // reach them.
    const _WINDOWPANE_INFO copy = record;
    CVFunctionUnit* unit = m_pOwner != nullptr ? m_pOwner->FindFUByName(copy.FUName) : nullptr;
    // m_pFU is not touched here: the pane shows the no-unit state but still holds its former unit.
    if (unit == nullptr) {
        SetPaneState(CVWnd::kNoUnit);
        RedrawAll();
        return nullptr;
    }
    if (unit == m_pFU)
        return nullptr;
    // Must come before BindUnitToPane, which stops and sets up whatever m_pFU points to.
    m_pFU = unit;
    BindUnitToPane(copy, applyLayout, data);
    return unit;
}

// A saved state is loaded through StartWithState, except for a 3D unit with 3D bookmarks enabled.
// Otherwise, data already attached leads to a refresh, and data not yet attached is set and the
// unit reset. Returns 0 when no switch took place or the monitor's data is not held.
int CVWindowPane::ChangeFU(const _WINDOWPANE_INFO& record, int applyLayout)
{
    // Read before SwitchToFU replaces m_pFU; the comparison at the end needs the kind of the
    // former unit.
    const bool showedVolume = m_pFU != nullptr && CVVirtualMonitor::Is3DFUName(m_pFU->GetFUName());
    CVDataUnit* data = nullptr;
    CVFunctionUnit* unit = SwitchToFU(record, applyLayout, data);
    if (unit == nullptr)
        return 0;
    if (data == nullptr) {
        CVMonitorDataAccess access(m_pOwner);
        if (!access.IsHeld())
            return 0;
        data = access.Get();
    }
    const CString name = unit->GetFUName();
    // With 3D bookmarks disabled this is false even for a 3D unit, which then takes the ordinary
    // saved-state path.
    const bool is3D = CVDisplay::IsEnableBookMark3DFU() != 0 && CVVirtualMonitor::Is3DFUName(name);
    CVPresentationStateManager* states = vwindowpanefu::States();
    CVPresentationStateAgent agent;
    const bool found = states != nullptr && states->OpenPresentation(&agent, vwindowpanefu::StateKey(data, unit)) != 0;
    if (found && !is3D) {
        StartWithState(data, agent);
    } else {
        // Asked once, before any SetData, because the answer decides both whether to set the data
        // and whether the unit is refreshed or reset after its start.
        const bool attached = vwindowpanefu::SharesVolumeParameter(unit, data);
        if (!attached)
            if (CVRelationManager* relations = vmonitorlookups::RelationManager())
                relations->SetData(GetFUViewID(), data, 0);
        ShowVolumeStatus(data, true);
        unit->Start();
        if (attached) {
            // A 3D unit gets its saved state only here, with its data already attached. With data
            // newly set, the found state is not loaded and the unit is reset.
            if (is3D && found) {
                agent.GetNextTag();
                unit->LoadFUPS(&agent);
            }
            unit->RefreshFU();
        } else {
            unit->ResetFU();
        }
    }
    Redraw();
    const int pair[2] = {1, 0};
    SetToolInfo(0, pair);
    // The toolbox's groups of volume tools follow the kind of unit the pane shows.
    if (showedVolume != CVVirtualMonitor::Is3DFUName(name))
        if (auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager))
            toolbox->TellActivePaneChanged();
    return 1;
}

// Differs from ChangeFU in that it neither starts the unit nor loads a state, does not fall back
// on the monitor's data and sends no volume request. The data may be null, which ShowVolumeStatus
// copes with.
int CVWindowPane::ChangeFUKeepData(const _WINDOWPANE_INFO& record, int applyLayout)
{
    CVDataUnit* data = nullptr;
    if (SwitchToFU(record, applyLayout, data) == nullptr)
        return 0;
    ShowVolumeStatus(data, false);
    UpdatePositionInfo(0);
    Redraw();
    return 1;
}

// Returns 2 when the unit was taken over, 0 when the name is unknown or the unit is already the
// pane's. The unit is left stopped; LoadFUPS starts it.
int CVWindowPane::AttachFUWithData(const _WINDOWPANE_INFO& record, CVDataUnit* dataUnit)
{
    CVFunctionUnit* unit = m_pOwner != nullptr ? m_pOwner->FindFUByName(record.FUName) : nullptr;
    if (unit == nullptr || unit == m_pFU)
        return 0;
    m_pFU = unit;
    // The pane takes its layout key from the record along with the unit.
    m_nPaneID = record.Index;
    unit->Stop();
    CVDataUnit* data = dataUnit;
    CVRelationManager* relations = vmonitorlookups::RelationManager();
    if (data == nullptr && relations != nullptr && m_pWnd != nullptr)
        data = dynamic_cast<CVDataUnit*>(relations->GetData(m_pWnd.get(), 0));
    if (data == nullptr) {
        // The monitor's unit serves as it does for a changed unit; a pane without any still
        // gets its tool window, relation and place.
        CVMonitorDataAccess access(m_pOwner);
        data = access.Get();
    }
    (void)data;
    AttachToolWindow(true);
    SetToolInfo(1, nullptr);
    PlaceFromRecord(record);
    return 2;
}

// The record's entry in the monitor's layout info yields the rectangle to move to. A pane without
// an owner stays where it is.
void CVWindowPane::PlaceFromRecord(const _WINDOWPANE_INFO& record)
{
    if (m_pOwner == nullptr)
        return;
    const CVVirtualMonitorInfo& info = m_pOwner->GetInfo();
    const int entry = info.FindPaneIndex(record);
    Move(info.MapRatio(entry, record), 0);
}

// Restores the saved state if there is one, with no exception for 3D units. Otherwise it refreshes
// a unit that already shares the data, or sets the data and resets the unit.
int CVWindowPane::LoadFUPS(const _WINDOWPANE_INFO& record, CVDataUnit* dataUnit)
{
    const _WINDOWPANE_INFO copy = record;
    if (m_pFU == nullptr || dataUnit == nullptr)
        return 0;
    CVPresentationStateManager* states = vwindowpanefu::States();
    CVPresentationStateAgent agent;
    if (states != nullptr && states->OpenPresentation(&agent, vwindowpanefu::StateKey(dataUnit, m_pFU)) != 0) {
        // A record with Show 0 goes to the last branch even when the data is already attached.
        StartWithState(dataUnit, agent);
    } else if (copy.Show != 0 && vwindowpanefu::SharesVolumeParameter(m_pFU, dataUnit)) {
        ShowVolumeStatus(dataUnit, false);
        m_pFU->Start();
        m_pFU->RefreshFU();
    } else {
        if (CVRelationManager* relations = vmonitorlookups::RelationManager())
            relations->SetData(GetFUViewID(), dataUnit, 0);
        ShowVolumeStatus(dataUnit, false);
        m_pFU->Start();
        m_pFU->ResetFU();
    }
    Redraw();
    const int pair[2] = {1, 0};
    SetToolInfo(0, pair);
    return 1;
}

void CVWindowPane::ApplyLayoutInfo()
{
    if (m_pFU == nullptr)
        return;
    _WINDOWPANE_INFO record;
    // For a key the layout does not know, a default record carrying just the pane's id is used, so
    // the unit is still told its property and pair.
    if (!ReadRecord(record))
        record.Index = m_nPaneID;
    int pair[2] = {1, 1};
    GetCellLayoutPair(record, pair);
    CString property = record.FUProperty;
    m_pFU->SetValue(corbant::kUnitDisplayProperty, &property, pair);
}
