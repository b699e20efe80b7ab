// What a virtual monitor does with its function units when the data it shows changes: stop,
// save the old data's states, bind the new data unit, restore or reset, start, and ask for
// the volume.
#include "viewer/vmonitor/monitor/VMonitorUnits.h"
#include "viewer/vmonitor/monitor/VMonitorData.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VDisplay.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/vmonitor/RebindFUInfo.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"

namespace vvirtualmonitorfu {

// Carries function units from one set of data to another. The full rebinds stop a unit, take its
// data away through the relation manager, bind the new data unit from m_core to shown units, and
// then load a stored state or reset. RebindFUs treats all units in one pass, while Rebind2DFUs and
// Rebind3DFUs each take their own kind, the 3D one in several passes because its units can share
// volume parameters. Saved states go to the presentation state manager under a prefix plus the
// unit's name, and their keys are noted in m_arrFUPSKey. RefreshPaneFUs handles a changed pane
// layout and touches only the panes that need it.
CVRelationManager* Relations()
{
    return vmonitorlookups::RelationManager();
}

CVPresentationStateManager* States()
{
    return GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
}

// Asks for nothing when there is no data unit or it has no volume data object.
void RequestVolume(CVDataUnit* data, int viewID)
{
    if (data != nullptr && data->GetVolumeData() != nullptr)
        data->GetVolumeData()->SendVolumeORD(0, 0, viewID, L"SendVolumeORD");
}

} // namespace vvirtualmonitorfu

// Gives -1 for a null unit or one without a first view, so callers can pass either without a test.
int CVMonitorUnits::GetFUViewID(CVFunctionUnit* unit)
{
    CVView* view = unit != nullptr ? unit->GetView(0) : nullptr;
    return view != nullptr ? view->GetRelationID() : -1;
}

// A null data pointer unbinds the unit's view; the rebinds here use that before they bind anything
// new.
void CVMonitorUnits::BindFUData(CVFunctionUnit* unit, CVDataUnit* data)
{
    if (CVRelationManager* relations = vvirtualmonitorfu::Relations())
        relations->SetData(GetFUViewID(unit), data, 0);
}

// Both ways bind first, then start, and only then load or reset. The reset is taken when noLoad is
// set, when there is no state manager, or when nothing can be opened under the key.
void CVMonitorUnits::RestoreFUState(CVFunctionUnit* unit, const CString& key, int noLoad)
{
    CVPresentationStateManager* states = vvirtualmonitorfu::States();
    CVPresentationStateAgent agent;
    if (noLoad == 0 && states != nullptr && states->OpenPresentation(&agent, key) != 0) {
        BindFUData(unit, m_core.m_pDataUnit);
        // Called before the agent is handed to LoadFUPS, just as in Rebind3DFUs; keep the two
        // calls together.
        agent.GetNextTag();
        unit->Start();
        unit->LoadFUPS(&agent);
        return;
    }
    BindFUData(unit, m_core.m_pDataUnit);
    unit->Start();
    unit->ResetFU();
}

void CVMonitorUnits::SaveFUState(CVFunctionUnit* unit, const CString& key)
{
    CVPresentationStateManager* states = vvirtualmonitorfu::States();
    if (states == nullptr)
        return;
    std::unique_ptr<CVPresentationStateAgent> agent = states->NewPresentationStateAgent();
    unit->SaveFUPS(agent.get());
    // The agent's ownership moves to the state manager here, so it cannot be used after this line.
    // The key is noted only once a state was handed over.
    states->AddPresentationState(std::move(agent), key);
    m_core.m_arrFUPSKey.push_back(key);
}

void CVMonitorUnits::StopFUTraced(CVFunctionUnit* unit, LPCWSTR before, LPCWSTR after)
{
    const CString name = unit->GetFUName();
    ZeltoTraceEx(before, name.GetString());
    unit->Stop();
    ZeltoTraceEx(after, name.GetString());
}

// Switches the sequence inside the present data unit instead of replacing that unit, so no states
// are saved or loaded and shown units are simply reset. The result is 2 on every path.
int CVMonitorUnits::ChangeSequence(CString sequence)
{
    ZeltoTraceEx(L"Start ChangeSequence\n");
    const int active = m_monitor.Data().GetActiveMonitorNumber();
    if (m_core.m_pDataUnit != nullptr) {
        m_core.m_pDataUnit->ChangeSequence(sequence);
        // The old volume object and parameters are dropped before any unit is bound again, so that
        // the units start on the new sequence's data.
        m_core.m_pDataUnit->ResetVolumeObject(0);
        m_core.m_pDataUnit->ResetParameters(0);
    }
    m_monitor.ResetDisplayParams();
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr)
            continue;
        StopFUTraced(unit, L"FU Before Stop: %s\n", L"FU After Stop: %s\n");
        // Hidden units are unbound as well and stay without data; only shown ones are bound again
        // below.
        BindFUData(unit, nullptr);
        if (unit->IsShowFU() != 0) {
            BindFUData(unit, m_core.m_pDataUnit);
            unit->Start();
            unit->ResetFU();
        }
    }
    ZeltoTraceEx(L"After Set FU\n");
    UpdateScoutData();
    m_monitor.UpdateSequenceList(sequence);
    if (active == m_core.m_nMonitorIndex)
        m_monitor.SetCurrentTool(1, 0, 0);
    ZeltoTraceEx(L"End ChangeSequence Set FU\n");
    return 2;
}

void CVMonitorUnits::UpdateScoutData()
{
    auto* scouts = dynamic_cast<CVScoutManager*>(GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager));
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    int number = m_core.m_nMonitorIndex;
    // Stays 0 when there is no layout to ask, and the scout manager then keeps its present source
    // unit.
    int crossLink = 0;
    if (layout != nullptr)
        layout->GetParam(CVParamLayout::kVirtualMonitorValue, &number, &crossLink);
    if (crossLink != 0 && scouts != nullptr)
        scouts->SetSourceUnit(m_core.m_pDataUnit);
    auto* previews = GetViewerObject<CVSimpleViewManager>(corbant::kViewerSimpleViewManager);
    if (scouts != nullptr && previews != nullptr && previews->IsShown() != 0)
        scouts->SetPreviewWnd(previews->GetPreviewWnd());
}

void CVMonitorUnits::StartShowFU()
{
    ZeltoTraceEx(L"StartShowFU FU in CVVirtualMonitor(%d) S\n", static_cast<int>(m_core.m_arrFU.size()));
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr || unit->IsShowFU() == 0)
            continue;
        const CString name = unit->GetFUName();
        ZeltoTraceEx(L"FU Start in CVVirtualMonitor::StartShowFU 1: %s\n", name.GetString());
        unit->Start();
        ZeltoTraceEx(L"FU Start in CVVirtualMonitor::StartShowFU 2: %s\n", name.GetString());
    }
    ZeltoTraceEx(L"StartShowFU FU in CVVirtualMonitor E\n");
}

// Saves shown units of either kind without stopping or unbinding them. A prefix of A_ and a unit
// named X give the key A_X.
void CVMonitorUnits::SaveFUPS(CString keyPrefix)
{
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit != nullptr && unit->IsShowFU() != 0)
            SaveFUState(unit, keyPrefix + unit->GetFUName());
    }
}

// A state is saved only for a shown 2D unit, and only when there was a previous data unit and
// neither bNoLoad nor bNoSave is set. The result is 1 when no unit is shown, otherwise the
// UsesVolume answer of the first shown unit that needs the volume, or 0 when none does.
int CVMonitorUnits::RebindFUs(const _REBIND_FU_INFO& info)
{
    int volume = 1;
    bool decided = false;
    int lastView = -1;
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr)
            continue;
        StopFUTraced(unit, L"FU Before Stop: %s\n", L"FU After Stop: %s\n");
        // Taken for hidden units too, so the volume request below carries the view of the last
        // unit in the list, which need not be the one that uses the volume.
        lastView = GetFUViewID(unit);
        const CString name = unit->GetFUName();
        // Saved while the unit still holds the images of the series it showed: unbinding
        // empties its parameter set.
        if (unit->IsShowFU() != 0 && m_monitor.Is2DFUName(name) && info.bNoLoad == 0 && info.pPrevDataUnit != nullptr &&
            info.bNoSave == 0)
            SaveFUState(unit, info.strPrevPrefix + name);
        BindFUData(unit, nullptr);
        // A hidden unit ends here, stopped and without data.
        if (unit->IsShowFU() == 0)
            continue;
        RestoreFUState(unit, info.strNewPrefix + name, info.bNoLoad);
        // The question is repeated until one unit says yes: with answers 0, 1, 0 from three shown
        // units, the third is never asked and volume stays 1.
        if (!decided) {
            volume = vmonitorlookups::UsesVolume(unit);
            decided = volume != 0;
        }
    }
    // Only a shown unit that uses the volume asks for it: without one, a volume load (and the
    // loader's questions on the way) would start on every opening of a series.
    if (info.bNoVolume == 0 && decided)
        vvirtualmonitorfu::RequestVolume(m_core.m_pDataUnit, lastView);
    return volume;
}

// The 2D part of RebindFUs, with no volume request. Units that are not 2D are neither stopped nor
// unbound.
void CVMonitorUnits::Rebind2DFUs(const _REBIND_FU_INFO& info)
{
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr || !m_monitor.Is2DFUName(unit->GetFUName()))
            continue;
        StopFUTraced(unit, L"FU Before Stop: %s\n", L"FU After Stop: %s\n");
        const CString name = unit->GetFUName();
        // As in RebindFUs: saved before the unbinding empties the parameter set.
        if (unit->IsShowFU() != 0 && info.bNoLoad == 0 && info.pPrevDataUnit != nullptr && info.bNoSave == 0)
            SaveFUState(unit, info.strPrevPrefix + name);
        BindFUData(unit, nullptr);
        if (unit->IsShowFU() == 0)
            continue;
        RestoreFUState(unit, info.strNewPrefix + name, info.bNoLoad);
    }
}

// Marks the units whose states Rebind3DFUs will save: the shown 3D ones, and then those that own
// parameters added on to theirs. The marks are kept by name in the monitor, not in the units.
void CVMonitorUnits::MarkVolumeSharingFUs()
{
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit != nullptr && unit->IsShowFU() != 0 && m_monitor.Is3DFUName(unit->GetFUName()))
            m_monitor.SetParamID(unit->GetFUName());
    }
    std::vector<CString> sharing;
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr || m_monitor.IsParamID(unit->GetFUName()) == 0)
            continue;
        // The way to a sharing unit runs from the first parameter to its first component, then
        // over each added parameter to its root and the root's owner. A missing link anywhere just
        // yields no name.
        auto* first = dynamic_cast<CVParameter*>(unit->GetParameter(0));
        auto* component = first != nullptr ? dynamic_cast<CVParameter*>(first->GetComponent(0)) : nullptr;
        for (int i = 0; component != nullptr && i < component->GetAddOnParamCount(); ++i) {
            auto* addOn = dynamic_cast<CVParameter*>(component->GetAddOnParam(i));
            auto* root = addOn != nullptr ? dynamic_cast<CVParameter*>(addOn->GetRoot()) : nullptr;
            CVFunctionUnit* owner = root != nullptr ? root->GetParentFU() : nullptr;
            if (owner != nullptr)
                sharing.push_back(owner->GetFUName());
        }
    }
    // Marked only after the walk has ended. Marking inside the loop could make it visit units
    // found on the way, and the sharing would then spread further than one step.
    for (const CString& name : sharing)
        m_monitor.SetParamID(name);
}

// Runs in passes over the 3D units: stop and unbind, bind the new data, restore the volume
// parameters, start and load states, refresh. Each pass finishes for all units before the next
// begins, since the units can depend on one another's parameters. Without a relation or state
// manager it returns 0 before touching any unit.
int CVMonitorUnits::Rebind3DFUs(const _REBIND_FU_INFO& info)
{
    CVRelationManager* relations = vvirtualmonitorfu::Relations();
    CVPresentationStateManager* states = vvirtualmonitorfu::States();
    if (relations == nullptr || states == nullptr)
        return 0;
    const bool keep = info.bNoLoad == 0 && info.pPrevDataUnit != nullptr;
    if (keep)
        MarkVolumeSharingFUs();
    bool volumeSaved = false;
    int lastView = -1;
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr || !m_monitor.Is3DFUName(unit->GetFUName()))
            continue;
        StopFUTraced(unit, L"3D FUs Before Stop: %s\n", L"3D FUs After Stop: %s\n");
        lastView = GetFUViewID(unit);
        BindFUData(unit, nullptr);
        const CString name = unit->GetFUName();
        if (!keep || m_monitor.IsParamID(name) == 0)
            continue;
        // The volume parameters belong to the data unit, not to one function unit, so they are
        // saved once, for the first marked unit that needs them.
        if (!volumeSaved && unit->IsNeedBookmarkForVolumeData() != 0) {
            volumeSaved = true;
            std::unique_ptr<CVPresentationStateAgent> agent = states->NewPresentationStateAgent();
            info.pPrevDataUnit->SaveParam(agent.get());
            CString key;
            // For monitor 2 and the previous prefix ABC the key reads 2_ABC_VolumeData. The
            // monitor number keeps two monitors that show the same data from sharing an entry.
            key.Format(L"%d_%s_%s", m_core.m_nMonitorIndex, info.strPrevPrefix.GetString(), L"VolumeData");
            states->AddPresentationState(std::move(agent), key);
            m_core.m_arrFUPSKey.push_back(key);
        }
        SaveFUState(unit, info.strPrevPrefix + name);
    }
    int volume = 1;
    bool decided = false;
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr || unit->IsShowFU() == 0 || !m_monitor.Is3DFUName(unit->GetFUName()))
            continue;
        BindFUData(unit, m_core.m_pDataUnit);
        // A unit with a stored state is not reset, because that state is loaded into it in a later
        // pass.
        if (info.bNoLoad != 0 || states->HasPresentation(info.strNewPrefix + unit->GetFUName()) == 0)
            unit->ResetFU();
        if (!decided) {
            volume = vmonitorlookups::UsesVolume(unit);
            decided = volume != 0;
        }
    }
    if (volume != 0) {
        // When no 3D unit is shown, volume keeps its starting value of 1 while decided stays
        // false, so this test prevents a request nobody needs.
        if (decided)
            vvirtualmonitorfu::RequestVolume(m_core.m_pDataUnit, lastView);
        m_monitor.ResetParamID();
    }
    if (volume != 0 && m_core.m_pDataUnit != nullptr && info.bNoLoad == 0) {
        CString key;
        key.Format(L"%d_%s_%s", m_core.m_nMonitorIndex, m_core.m_strSeriesKey.GetString(), L"VolumeData");
        CVPresentationStateAgent agent;
        // Comes before the pass that starts the units, so that they start with the restored volume
        // parameters already in the data unit.
        if (states->OpenPresentation(&agent, key) != 0)
            m_core.m_pDataUnit->LoadParam(&agent);
    }
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr || !m_monitor.Is3DFUName(unit->GetFUName()))
            continue;
        if (unit->IsShowFU() != 0)
            unit->Start();
        CVPresentationStateAgent agent;
        // Not limited to shown units: a hidden one with a stored state loads it without having
        // been started.
        if (info.bNoLoad == 0 && states->OpenPresentation(&agent, info.strNewPrefix + unit->GetFUName()) != 0) {
            agent.GetNextTag();
            unit->LoadFUPS(&agent);
        }
    }
    // Left for last, so that each shown unit is refreshed after all states have been loaded.
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit != nullptr && unit->IsShowFU() != 0 && m_monitor.Is3DFUName(unit->GetFUName()))
            unit->RefreshFU();
    }
    return volume;
}

// Compares each pane's unit name with the one it had before the layout changed. Going from one
// pane named A to two, pane 0 still has A and only takes part in the volume question, while pane 1
// had no name and gets its unit bound, started and reset. A changed name is left to the pane's own
// LoadFUPS.
void CVMonitorUnits::RefreshPaneFUs(const std::vector<CString>& previousNames, int previousCount)
{
    CArrayWindowPane records;
    int number = m_core.m_nMonitorIndex;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kPanes, &records, &number);
    CVFUManager* units = vmonitorlookups::FUManager();
    const int count = static_cast<int>(m_core.m_arrPane.size());
    const bool growing = count > previousCount;
    int volumeView = -1;
    bool chosen = false;
    // Stops at the shorter of the two lists, since panes and records may differ in number.
    for (int i = 0; i < count && i < records.GetSize(); ++i) {
        const _WINDOWPANE_INFO& record = records.GetAt(i);
        const CString& name = record.FUName;
        // A pane beyond the old list gets an empty previous name, which marks it as new when the
        // count has grown.
        const CString previous = i < static_cast<int>(previousNames.size()) ? previousNames[i] : CString();
        if (units == nullptr || units->GetFUEntity(name).name.IsEmpty())
            continue;
        CVWindowPane* pane = m_core.m_arrPane[i].get();
        CVFunctionUnit* unit = m_monitor.FindFUByName(name);
        if (growing && previous.IsEmpty()) {
            if (unit != nullptr) {
                BindFUData(unit, m_core.m_pDataUnit);
                unit->Start();
                unit->ResetFU();
            }
        } else if (previous != name) {
            pane->LoadFUPS(record, m_core.m_pDataUnit);
        } else if (!growing) {
            // Same name and no added panes: nothing has changed for this pane, so its running unit
            // is left alone.
            continue;
        }
        // A pane whose unit is not found counts as using the volume only while panes are being
        // added.
        const bool uses = unit == nullptr ? growing : vmonitorlookups::UsesVolume(unit) != 0;
        if (!chosen && uses) {
            volumeView = pane->GetWnd() != nullptr ? pane->GetWnd()->GetRelationID() : -1;
            // Set only with a data unit and a valid view, so a pane without a window leaves the
            // choice to a later one. It also lets the test after the loop use the data unit
            // without checking it for null.
            chosen = m_core.m_pDataUnit != nullptr && volumeView >= 0;
        }
    }
    // A volume that was already requested is not asked for again.
    if (chosen && m_core.m_pDataUnit->GetVolumeData() != nullptr &&
        m_core.m_pDataUnit->GetVolumeData()->IsVolumeRequested() == 0)
        vvirtualmonitorfu::RequestVolume(m_core.m_pDataUnit, volumeView);
}
