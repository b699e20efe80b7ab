// What a virtual monitor gives up: its layout presentation map, its stored states, everything it
// shows; and how its panes follow changed pane records while it keeps its data.
#include "viewer/vmonitor/monitor/VMonitorData.h"
#include "viewer/vmonitor/monitor/VMonitorPanes.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <vector>

namespace vvirtualmonitorrelease {

CVPresentationStateManager* StateManager()
{
    return GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
}

// A missing manager counts as not holding the map, so callers then take their DeleteImageSetPS
// branch. The map is matched by monitor index and pointer, and any non-zero answer means it is
// registered.
bool ManagerHoldsMap(CVPresentationStateManager* states, int monitor, const CVPresentationMap* map)
{
    return states != nullptr && states->FindLayoutPresentation(CString(), monitor, map) != 0;
}

// An empty name matches nothing, even if a record has an empty FUName; a removed pane without a
// unit therefore can't switch AdaptPanesToLayout to keeping relation ids.
bool RecordNamesUnit(const CArrayWindowPane& records, const CString& name)
{
    if (name.IsEmpty())
        return false;
    for (int k = 0; k < records.GetSize(); ++k)
        if (records.GetAt(k).FUName == name)
            return true;
    return false;
}

bool UnitIsEnabled(const CString& name)
{
    CVFUManager* manager = vmonitorlookups::FUManager();
    return manager != nullptr && !name.IsEmpty() && manager->GetFUEntity(name).secondNumber != 0;
}

} // namespace vvirtualmonitorrelease

// A registered map is taken out of the manager, and the pointer is cleared only when that removal
// answers 2. An unregistered map goes through DeleteImageSetPS instead.
void CVMonitorData::DeleteLayoutPS()
{
    using namespace vvirtualmonitorrelease;
    if (m_core.m_pLayoutPS != nullptr) {
        CVPresentationStateManager* states = StateManager();
        if (ManagerHoldsMap(states, m_core.m_nMonitorIndex, m_core.m_pLayoutPS)) {
            if (states->RemoveLayoutPresentation(m_core.m_strStudyUID, m_core.m_nMonitorIndex, m_core.m_pLayoutPS) == 2)
                m_core.m_pLayoutPS = nullptr;
        } else {
            m_monitor.DeleteImageSetPS(1);
        }
    }
    // The rest goes as it goes when the monitor is destroyed; a map still registered elsewhere
    // stays the manager's.
    m_monitor.Destroy();
}

// Unlike DeleteLayoutPS, this leaves a registered map in the manager and only forgets the pointer.
// The presentation files listed in m_arrFUPSKey are removed from the manager by key.
void CVMonitorData::DeleteData()
{
    using namespace vvirtualmonitorrelease;
    ZeltoTraceEx(L"----------------DeleteData S ---------------\n");
    CVPresentationStateManager* states = StateManager();
    if (m_core.m_pLayoutPS != nullptr) {
        if (ManagerHoldsMap(states, m_core.m_nMonitorIndex, m_core.m_pLayoutPS))
            m_core.m_pLayoutPS = nullptr;
        else
            m_monitor.DeleteImageSetPS(0);
    }
    if (states != nullptr)
        for (const CString& key : m_core.m_arrFUPSKey)
            if (!key.IsEmpty())
                states->RemovePresentationFile(key);
    m_core.m_arrFUPSKey.clear();
    m_core.m_nSeriesIndex = -1;
    m_monitor.ClearSyncInfo();
    ZeltoTraceEx(L"----------------DeleteData E ---------------\n");
}

// Empties the monitor without removing its panes. The order matters: units stop and hide first,
// panes then drop their pointers to them, relations and the data unit go next, and the units
// themselves are deleted near the end.
int CVMonitorData::ReleaseData()
{
    using namespace vvirtualmonitorrelease;
    if (m_core.m_pLayoutPS != nullptr) {
        if (ManagerHoldsMap(StateManager(), m_core.m_nMonitorIndex, m_core.m_pLayoutPS))
            m_core.m_pLayoutPS = nullptr;
        else
            m_monitor.DeleteImageSetPS(1);
    }
    m_monitor.SetCurrentTool(0, 1, 0);
    for (const auto& unit : m_core.m_arrFU) {
        unit->Stop();
        unit->HideFU();
    }
    m_monitor.ResetDisplayParams();
    for (const auto& pane : m_core.m_arrPane) {
        pane->Reset();
        // The units go below; a pane without windows keeps no pointer to them.
        pane->ForgetFU();
        int off = 0;
        pane->SetValue(corbant::kLayoutResetPane, nullptr, &off);
    }
    // The relation ids are read from view 0 of each unit, so this has to run while m_arrFU still
    // holds the units, before DeleteFUs. A unit without that view is skipped.
    if (CVRelationManager* relations = vmonitorlookups::RelationManager())
        for (const auto& unit : m_core.m_arrFU)
            if (CVView* view = unit->GetView(0))
                relations->DeleteRelation(view->GetRelationID());
    for (const auto& toolbar : m_core.m_arrToolBar) {
        toolbar->ClearTitle();
        // RDW_UPDATENOW paints before the call returns, so the cleared title shows at once instead
        // of waiting for the next paint message.
        if (toolbar->GetSafeHwnd() != nullptr)
            toolbar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    if (m_core.m_pDataUnit != nullptr) {
        if (IVDataManager* data = vmonitorlookups::DataManager())
            data->RemoveDataUnit(m_core.m_pDataUnit);
        m_core.m_pDataUnit = nullptr;
    }
    for (const auto& pane : m_core.m_arrPane)
        pane->RedrawAll();
    m_monitor.DeleteFUs();
    // The qualified call bypasses virtual dispatch: the base class's Destroy runs here, not the
    // monitor's own Destroy that DeleteLayoutPS uses.
    m_monitor.CVDisplay::Destroy();
    m_core.m_nSeriesIndex = -1;
    return 1;
}

// Matches the number of panes to the records, then adapts them one by one. Going from 4 panes to 2
// records drops the last two; going from 2 to 4 appends two, and k = 2 and 3 are passed on as
// fresh.
void CVMonitorData::AdaptPanesToLayout()
{
    using namespace vvirtualmonitorrelease;
    int monitor = m_core.m_nMonitorIndex;
    CArrayWindowPane records;
    // Without a layout object the records stay empty, so wanted is 0 and the loop below removes
    // every pane.
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kPanes, &records, &monitor);
    const int previousCount = m_monitor.GetPaneCount();
    const int wanted = records.GetSize();
    std::vector<CString> previousNames;
    // The unit names are collected before any pane is added, removed or rebound, because
    // RefreshPaneFUs needs the earlier assignment at the end.
    for (const auto& pane : m_core.m_arrPane) {
        pane->Move(RECT{0, 0, 0, 0}, 0);
        CString name;
        pane->GetValue(corbant::kQueryUnitNameOfWindow, &name, nullptr);
        previousNames.push_back(name);
    }
    for (int k = previousCount; k < wanted; ++k)
        m_core.m_arrPane.push_back(std::make_unique<CVWindowPane>(&m_monitor));
    bool keepRelations = false;
    while (m_monitor.GetPaneCount() > wanted) {
        // The local pointer keeps the pane alive to the end of the iteration, although the array
        // no longer lists it while its windows are destroyed.
        const std::unique_ptr<CVWindowPane> pane = std::move(m_core.m_arrPane.back());
        m_core.m_arrPane.pop_back();
        // Once one removed pane's unit is still named, every later one keeps its relation id.
        keepRelations = keepRelations || RecordNamesUnit(records, pane->GetFUName());
        // Panes leave from the back. If C, B and A go in that order and only B's unit is still
        // named, C gets Destroy, while B and A get DestroyWindows.
        if (keepRelations)
            pane->DestroyWindows();
        else
            pane->Destroy();
    }
    // Keeps entry k in step with pane k: names of removed panes fall off the end, and added panes
    // get an empty name.
    previousNames.resize(m_core.m_arrPane.size());
    for (int k = 0; k < wanted; ++k)
        AdaptPaneToRecord(k, records.GetAt(k), k >= previousCount);
    m_monitor.RedrawToolbars();
    m_monitor.RefreshPaneFUs(previousNames, previousCount);
}

void CVMonitorData::AdaptPaneToRecord(int index, const _WINDOWPANE_INFO& record, bool fresh)
{
    CVWindowPane* pane = m_core.m_arrPane[static_cast<size_t>(index)].get();
    pane->SetPaneID(record.Index);
    // A pane appended by AdaptPanesToLayout has no window until this point; one that already has a
    // window keeps it.
    if (pane->GetWnd() == nullptr)
        pane->Create(m_monitor.Panes().FrameOf(nullptr, record.ViewerFrmIndex));
    const RECT place = m_monitor.GetInfo().MapRatio(m_monitor.GetInfo().FindPaneIndex(record), record);
    if (!vvirtualmonitorrelease::UnitIsEnabled(record.FUName)) {
        pane->SetPaneState(CVWnd::kNoUnit);
        pane->Move(place, 1);
        return;
    }
    pane->SetPaneState(CVWnd::kUnitBound);
    // A pane that already shows the wanted unit is only moved, so its attachment and data stay as
    // they are.
    if (pane->GetFUName() == record.FUName) {
        pane->Move(place, 1);
        return;
    }
    pane->DetachFU();
    // The unit may still sit in another pane and must leave it before being attached here. If
    // panes 0 and 1 swap units A and B, pane 0 drops A, pane 1 drops B, pane 0 takes B, and pane 1
    // takes A in its own turn.
    if (CVWindowPane* holder = m_monitor.FindPaneByFUName(record.FUName))
        holder->DetachFU();
    pane->AttachFUWithData(record, fresh ? nullptr : m_core.m_pDataUnit);
    // SetParam works on local copies, which leaves the caller's record untouched. The key is the
    // record's Index, not the pane's position in the array.
    _WINDOWPANE_INFO copy = record;
    int key = record.Index;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->SetParam(CVParamLayout::kPaneRecord, &copy, &key);
}
