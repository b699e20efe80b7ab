// What a virtual monitor writes into a saved screen and how it rebuilds itself from one: the
// monitor record (its four keys and its data unit's elements), its units' states and volume
// parameters by key, and the layout state of each unit per modality.
#include "viewer/vmonitor/monitor/VMonitorStates.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/monitor/VMonitorData.h"
#include "viewer/vmonitor/monitor/VMonitorPanes.h"
#include "viewer/vmonitor/monitor/VMonitorUnits.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/render2d/VWnd.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/MemFile.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/viewmodel/PresentationMap.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "viewer/module/ViewerTextIds.h"

#include <iterator>
#include <set>

namespace vvirtualmonitorstates {

// The memory file of a stored state grows by a kilobyte at a time.
constexpr UINT kFileGrowBytes = 1024;

// kTagRecord both opens and closes a monitor record, and it frames a unit's layout info too. The
// four key tags are written in ascending order by SavePS, and LoadIS expects them in that same
// order.
constexpr unsigned short kTagRecord = 250;
constexpr unsigned short kTagStudy = 251;
constexpr unsigned short kTagSeries = 252;
constexpr unsigned short kTagDimension = 253;
constexpr unsigned short kTagSequence = 254;

CVPresentationStateManager* States()
{
    return GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
}

// Gives null when there is no data manager, so callers treat that case like an unknown study.
CVDataStudyInfo* FindStudy(const CString& studyUID)
{
    IVDataManager* data = vmonitorlookups::DataManager();
    return data != nullptr ? data->FindStudyByUID(studyUID) : nullptr;
}

// Reads the text element when the next tag is the expected one and reports the tag it read,
// so that a record without that element goes on with the next one.
int ReadKey(CVPresentationStateAgent& agent, int tag, unsigned short expected, CString& key)
{
    // A tag that doesn't match is handed back unread. If 252 is expected but 253 was read, the
    // series key keeps its value and the next call, which expects 253, takes the element.
    if (tag != expected)
        return tag;
    CString text;
    // If the text can't be loaded, the key keeps its old value, but reading still moves on to the
    // next tag.
    if (agent.LoadText(text) != FALSE)
        key = text;
    return agent.GetNextTag();
}

// RestoreUnitState builds the same key with its own format string, so a change here has to be made
// there too, or stored states are no longer found.
CString UnitStateKey(int monitor, const CString& name)
{
    CString key;
    key.Format(L"%d_%s", monitor, name.GetString());
    return key;
}

// LoadFU3D repeats this format when it looks up the volume parameters; the two have to stay
// identical.
CString VolumeKey(int monitor, const CString& seriesKey)
{
    CString key;
    key.Format(L"%d_%s_%s", monitor, seriesKey.GetString(), L"VolumeData");
    return key;
}

} // namespace vvirtualmonitorstates

// Layout states are stored per modality. A series key equal to the study UID gives COMBINE,
// otherwise the series' modality is used. An unknown study or series gives an empty key, on which
// callers skip the layout state.
CString CVMonitorStates::GetLayoutKey() const
{
    CVDataStudyInfo* study = vvirtualmonitorstates::FindStudy(m_core.m_strStudyUID);
    if (study == nullptr)
        return CString();
    if (m_core.m_strStudyUID == m_core.m_strSeriesKey)
        return L"COMBINE";
    CVDataSeriesInfo* series = study->GetSeriesInfo(m_core.m_strSeriesKey, 0);
    return series != nullptr ? series->GetModality() : CString();
}

// The unit's data is enclosed by two kTagRecord elements; LoadFramedLayoutInfo checks the first
// and reads past the second.
void CVMonitorStates::SaveFramedLayoutInfo(CVFunctionUnit* unit, CMemFile* file)
{
    CVPresentationStateAgent agent;
    agent.SetTarget(file);
    agent.SaveElement(vvirtualmonitorstates::kTagRecord, 0, nullptr);
    unit->SaveLayoutInfo(&agent);
    agent.SaveElement(vvirtualmonitorstates::kTagRecord, 0, nullptr);
}

// Returns false without touching the unit if there is no file or if it doesn't begin with
// kTagRecord.
bool CVMonitorStates::LoadFramedLayoutInfo(CVFunctionUnit* unit, CMemFile* file)
{
    if (file == nullptr)
        return false;
    CVPresentationStateAgent agent;
    agent.SetTarget(file);
    if (agent.GetNextTag() != vvirtualmonitorstates::kTagRecord)
        return false;
    unit->LoadLayoutInfo(&agent);
    agent.GetNextTag();
    return true;
}

// The unit is looked up by the pane's unit name among the monitor's units, so a pane whose name
// matches none gives null, and callers skip it.
CVFunctionUnit* CVMonitorStates::PaneUnit(CVWindowPane* pane)
{
    return pane != nullptr ? m_monitor.FindFUByName(pane->GetFUName()) : nullptr;
}

// The layout map is registered even when agent is null; such a call does only that and returns 1.
int CVMonitorStates::SavePS(CVPresentationStateAgent* agent)
{
    using namespace vvirtualmonitorstates;
    if (m_core.m_pLayoutPS != nullptr)
        if (CVPresentationStateManager* states = States()) {
            // Registered, the map passes to the manager.
            states->AddLayoutPresentation(m_core.m_nMonitorIndex, m_core.m_pLayoutPS);
            // release() gives up ownership without deleting, so m_pLayoutPS still points to the
            // map the manager now holds. Resetting the owner instead would free a registered map.
            static_cast<void>(m_core.m_pOwnLayoutPS.release());
        }
    if (agent == nullptr)
        return 1;
    agent->SaveElement(kTagRecord, 0, nullptr);
    agent->SaveText(kTagStudy, m_core.m_strStudyUID);
    agent->SaveText(kTagSeries, m_core.m_strSeriesKey);
    agent->SaveText(kTagDimension, m_core.m_strDimensionKey);
    agent->SaveText(kTagSequence, m_core.m_strSequenceKey);
    // The data unit's elements come after the four keys and inside the record, which is where
    // LoadIS hands the agent to CreateDataUnitFromPS.
    if (m_core.m_pDataUnit != nullptr)
        m_core.m_pDataUnit->SavePS(agent);
    agent->SaveElement(kTagRecord, 0, nullptr);
    return 1;
}

// 3D units are saved only with 3D bookmarks enabled, the same switch that makes LoadFU restore
// them through LoadFU3D.
bool CVMonitorStates::SavesUnitOf(const CString& name)
{
    return CVMonitorUnits::Is2DFUName(name) ||
           (CVDisplay::IsEnableBookMark3DFU() != 0 && CVMonitorUnits::Is3DFUName(name));
}

// Runs over the panes twice: first to store one set of volume parameters for the monitor, then to
// store each unit's own state. With both the study UID and series key empty nothing is written and
// 0 is returned.
int CVMonitorStates::SaveIS(CVStoredStates& map)
{
    using namespace vvirtualmonitorstates;
    if (m_core.m_strStudyUID.IsEmpty() && m_core.m_strSeriesKey.IsEmpty())
        return 0;
    m_monitor.ResetParamID();
    for (const auto& pane : m_core.m_arrPane) {
        CVFunctionUnit* unit = PaneUnit(pane.get());
        if (unit == nullptr || !SavesUnitOf(unit->GetFUName()) || unit->IsShowFU() == 0 ||
            unit->IsNeedBookmarkForVolumeData() == 0 || m_core.m_pDataUnit == nullptr)
            continue;
        auto file = std::make_unique<CMemFile>(vvirtualmonitorstates::kFileGrowBytes);
        CVPresentationStateAgent agent;
        agent.SetTarget(file.get());
        m_core.m_pDataUnit->SaveParam(&agent);
        map[VolumeKey(m_core.m_nMonitorIndex, m_core.m_strSeriesKey)] = std::move(file);
        // The key holds only the monitor and series, not the unit, so the first shown unit that
        // needs the volume data writes the file and the search ends.
        break;
    }
    // Worked out once for all units. It stays empty when there is no layout map, so the check on
    // it in the loop also guards the use of m_pLayoutPS.
    const CString layoutKey = m_core.m_pLayoutPS != nullptr ? GetLayoutKey() : CString();
    for (const auto& pane : m_core.m_arrPane) {
        CVFunctionUnit* unit = PaneUnit(pane.get());
        if (unit == nullptr || !SavesUnitOf(unit->GetFUName()))
            continue;
        const CString name = unit->GetFUName();
        auto file = std::make_unique<CMemFile>(vvirtualmonitorstates::kFileGrowBytes);
        CVPresentationStateAgent agent;
        agent.SetTarget(file.get());
        unit->SaveFUPS(&agent);
        // An entry already stored under this key is replaced and its old file freed. The agent
        // keeps a plain pointer to the new file, which stays valid because moving the owner
        // doesn't move the file.
        map[UnitStateKey(m_core.m_nMonitorIndex, name)] = std::move(file);
        if (!layoutKey.IsEmpty())
            SaveFramedLayoutInfo(unit, m_core.m_pLayoutPS->NewFile(name, layoutKey));
    }
    return 1;
}

int CVMonitorStates::SaveFUWithException(CVStoredStates& map)
{
    // What this call adds is dropped after a failure; what the map held before stays.
    std::set<CString> before;
    for (const auto& entry : map)
        before.insert(entry.first);
    try {
        return m_monitor.SaveIS(map);
    } catch (...) {
    }
    for (auto it = map.begin(); it != map.end();)
        it = before.count(it->first) == 0 ? map.erase(it) : std::next(it);
    ZeltoTraceEx(L"SaveFUWithException in CVVirtualMonitor E\n");
    return 0;
}

// Runs in LoadIS before the keys are read, so it asks for the data manager's current study rather
// than m_strStudyUID.
void CVMonitorStates::TakeRegisteredLayoutPS()
{
    CVPresentationStateManager* states = vvirtualmonitorstates::States();
    IVDataManager* data = vmonitorlookups::DataManager();
    const CString current = data != nullptr ? data->GetCurrentStudyUID() : CString();
    // The monitor's map is deleted only if the manager has none for this study and monitor and
    // doesn't hold this one either. A missing manager counts as holding nothing.
    if (m_core.m_pLayoutPS != nullptr &&
        (states == nullptr || (states->LoadLayoutPresentation(current, m_core.m_nMonitorIndex) == nullptr &&
                               !states->HoldsLayoutPresentation(m_core.m_pLayoutPS))))
        m_monitor.DeleteImageSetPSWithException(1);
    // Whatever is registered replaces the monitor's map; with nothing registered, or no manager,
    // null is passed on.
    m_monitor.Data().BorrowLayoutPS(states != nullptr ? states->LoadLayoutPresentation(current, m_core.m_nMonitorIndex)
                                                      : nullptr);
}

// Panes are destroyed and made anew from the layout records, while existing units are hidden and
// cut off from their data first, then bound to the new panes by name.
void CVMonitorStates::RebuildPanesFromRecords()
{
    m_monitor.ResetDisplayParams();
    m_monitor.GetInfo();
    int monitor = m_core.m_nMonitorIndex;
    CArrayWindowPane records;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kPanes, &records, &monitor);
    CVRelationManager* relations = vmonitorlookups::RelationManager();
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        // The view id is fetched before the unit is hidden, and SetData then clears the data
        // related to it.
        const int id = m_monitor.Units().GetFUViewID(unit);
        unit->HideFU();
        if (relations != nullptr)
            relations->SetData(id, nullptr, 0);
    }
    // The polling timer is a child of the first pane's view window, which goes now.
    m_core.DestroyPollingTimer();
    m_monitor.Panes().DestroyPanes();
    m_monitor.Units().CreateFUs(m_core.m_arrFU.empty());
    // Here both keys must be empty for the panes to be marked kNoImage; LoadIS later sets a
    // loading status if just one is.
    const bool empty = m_core.m_strStudyUID.IsEmpty() && m_core.m_strSeriesKey.IsEmpty();
    for (int k = 0; k < records.GetSize(); ++k) {
        const _WINDOWPANE_INFO record = records.GetAt(k);
        CVFunctionUnit* unit = m_monitor.FindFUByName(record.FUName);
        // A record naming a unit the monitor lacks gets one added, whereas a record with an empty
        // name yields a pane without a unit.
        if (unit == nullptr && !record.FUName.IsEmpty())
            unit = m_monitor.Units().AddFU(record.FUName);
        std::unique_ptr<CVWindowPane> pane = m_monitor.Panes().NewPane(record.Index, nullptr, record.ViewerFrmIndex);
        if (unit != nullptr)
            pane->SetFU(unit);
        if (empty)
            pane->SetPaneState(CVWnd::kNoImage);
        m_core.m_arrPane.push_back(std::move(pane));
    }
}

void CVMonitorStates::RebuildToolbarsForKeys()
{
    m_monitor.BuildPaneLayout(nullptr);
    m_monitor.CreateToolbars(nullptr);
    for (const auto& toolbar : m_core.m_arrToolBar) {
        const bool window = toolbar->GetSafeHwnd() != nullptr;
        // WM_SETREDRAW stops the toolbar from painting while its items change. It has to be
        // switched on again afterwards, and both messages need an existing window.
        if (window)
            toolbar->SendMessage(WM_SETREDRAW, FALSE, 0);
        toolbar->UpdateStudyItem(7, CString(), CString());
        if (window)
            toolbar->SendMessage(WM_SETREDRAW, TRUE, 0);
    }
    m_monitor.UpdateSequenceList(m_core.m_strSequenceKey);
    // The previous data unit goes here, before LoadIS creates one from the saved record, and the
    // pointer is cleared even when there is no data manager.
    if (m_core.m_pDataUnit != nullptr) {
        if (IVDataManager* data = vmonitorlookups::DataManager())
            data->RemoveDataUnit(m_core.m_pDataUnit);
        m_core.m_pDataUnit = nullptr;
    }
}

// The keys must be read before the panes, polling and toolbars are rebuilt, since all of these
// depend on them. With a null agent the present keys are kept and the rebuild still runs, but no
// data unit is created.
int CVMonitorStates::LoadIS(CVPresentationStateAgent* agent)
{
    using namespace vvirtualmonitorstates;
    ZeltoTraceEx(L"LoadIS in CVVirtualMonitor S\n");
    TakeRegisteredLayoutPS();
    int tag = agent != nullptr ? agent->GetNextTag() : -1;
    // The opening tag is optional: if the caller has already consumed it, the first tag read is
    // taken as that of a key.
    if (tag == kTagRecord)
        tag = agent->GetNextTag();
    if (agent != nullptr) {
        tag = ReadKey(*agent, tag, kTagStudy, m_core.m_strStudyUID);
        tag = ReadKey(*agent, tag, kTagSeries, m_core.m_strSeriesKey);
        tag = ReadKey(*agent, tag, kTagDimension, m_core.m_strDimensionKey);
        tag = ReadKey(*agent, tag, kTagSequence, m_core.m_strSequenceKey);
    }
    RebuildPanesFromRecords();
    m_monitor.Data().StartPollingIfNearLine(FindStudy(m_core.m_strStudyUID), CVMonitorCore::kRestoredNearLinePollMs);
    RebuildToolbarsForKeys();
    // One missing key is enough to stop here with 0. The monitor then shows the layout picker if
    // its preset name equals the language text, and no image otherwise.
    if (m_core.m_strStudyUID.IsEmpty() || m_core.m_strSeriesKey.IsEmpty()) {
        CString preset;
        if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
            preset = layout->GetISLayoutName(m_monitor.GetFirstMonitor());
        // No preset name is no automatic layout, even while the language text is missing.
        m_monitor.SetLoadingStatus(!preset.IsEmpty() &&
                                           preset == CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice)
                                       ? CVWnd::kAutoLayoutPicker
                                       : CVWnd::kNoImage);
        return 0;
    }
    // The tag left over from the last ReadKey is passed along, because it may already belong to
    // the data unit's elements.
    if (m_core.m_bToolbarHidden == 0 && agent != nullptr)
        m_core.m_pDataUnit = CreateDataUnitFromPS(agent, tag);
    ZeltoTraceEx(L"LoadIS in CVVirtualMonitor E\n");
    return 1;
}

CVDataUnit* CVMonitorStates::CreateDataUnitFromPS(CVPresentationStateAgent* agent, int tag)
{
    // CreateDataUnitFromPS is called on the concrete class, so a missing manager or another
    // implementation of the interface gives a null unit.
    auto* data = dynamic_cast<CVDataManager*>(vmonitorlookups::DataManager());
    // The tag after the keys is the first of the data unit's elements: the agent steps back
    // over it for the unit to read it again.
    if (tag >= 0 && agent->GetTarget() != nullptr)
        agent->GetTarget()->Seek(-2, CMemFile::current);
    CVDataUnit* unit =
        data != nullptr ? data->CreateDataUnitFromPS(m_core.m_strStudyUID, m_core.m_strSeriesKey, agent) : nullptr;
    if (unit != nullptr) {
        unit->ResetVolumeObject(0);
        unit->ResetParameters(0);
    }
    // One more tag is consumed whether or not a unit was created.
    agent->GetNextTag();
    return unit;
}

// Returns 0 both when LoadIS stops for a missing key and when it throws, but only an exception
// clears all four keys.
int CVMonitorStates::LoadISWithException(CVPresentationStateAgent* agent)
{
    ZeltoTraceEx(L"LoadISWidthException in CVVirtualMonitor S\n");
    try {
        return m_monitor.LoadIS(agent);
    } catch (...) {
    }
    ZeltoTraceEx(L"LoadISWidthException exception in CVVirtualMonito\n");
    // A half-rebuilt monitor shows nothing rather than keys without their data.
    m_core.m_strStudyUID.Empty();
    m_core.m_strSeriesKey.Empty();
    m_core.m_strDimensionKey.Empty();
    m_core.m_strSequenceKey.Empty();
    m_monitor.SetLoadingStatus(CVWnd::kNoImage);
    return 0;
}

// An exception becomes a plain 0. TakeRegisteredLayoutPS ignores the result and goes on to borrow
// the registered map, so a failed deletion doesn't stop the restore.
int CVMonitorStates::DeleteImageSetPSWithException(int deleteMap)
{
    ZeltoTraceEx(L"DeleteImageSetPSWithException in CVVirtualMonitor S\n");
    try {
        return m_monitor.DeleteImageSetPS(deleteMap);
    } catch (...) {
    }
    ZeltoTraceEx(L"DeleteImageSetPSWithException exception in CVVirtualMonitor\n");
    return 0;
}
