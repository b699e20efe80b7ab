// Restarting a virtual monitor's function units from a saved layout: the units' states and
// the volume parameters stored by key, the layout state per modality, and the demo folder's
// per-pane elements.
#include "viewer/vmonitor/monitor/VMonitorStates.h"

#include "api/framework/VDisplay.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VDataUnit.h"
#include "base/MemFile.h"
#include "viewer/viewmodel/PresentationMap.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/host/XmlHelpers.h"

namespace vvirtualmonitorrestore {

// The returned pointer is borrowed: the map keeps ownership of the file, so it must not be deleted
// or used after its entry is erased. A missing key gives null.
CMemFile* Find(const CVVirtualMonitor::CVStoredStates& map, const CString& key)
{
    const auto it = map.find(key);
    return it != map.end() ? it->second.get() : nullptr;
}

} // namespace vvirtualmonitorrestore

// The relation is made under the view id of the pane's unit. Callers stop the unit first, and
// those that start it again do so only after this call.
void CVMonitorStates::AttachPaneData(CVWindowPane* pane)
{
    if (CVRelationManager* relations = vmonitorlookups::RelationManager())
        relations->AttachDataUnit(pane->GetFUViewID(), m_core.m_pDataUnit, 0);
}

// Callers begin with a view id of -1 and overwrite it when they meet a unit that uses a volume, so
// -1 here means that none was found and nothing is requested.
void CVMonitorStates::RequestVolumeFor(int viewID)
{
    if (viewID != -1 && m_core.m_pDataUnit != nullptr && m_core.m_pDataUnit->GetVolumeData() != nullptr)
        m_core.m_pDataUnit->GetVolumeData()->SendVolumeORD(0, 0, viewID, L"SendVolumeORD");
}

// Needs both a layout map and a layout key. A unit with no file under that key is left unchanged,
// because LoadFramedLayoutInfo accepts a null file and returns.
void CVMonitorStates::RestoreLayoutInfo(CVFunctionUnit* unit, const CString& name)
{
    if (m_core.m_pLayoutPS == nullptr)
        return;
    const CString layoutKey = GetLayoutKey();
    if (!layoutKey.IsEmpty())
        LoadFramedLayoutInfo(unit, m_core.m_pLayoutPS->Find(name, layoutKey));
}

void CVMonitorStates::RestoreUnitState(CVFunctionUnit* unit, const CString& name, const CVStoredStates& map)
{
    CString key;
    // The format must match UnitStateKey, under which SaveIS stores the file: monitor 2 and a unit
    // named Axial give 2_Axial.
    key.Format(L"%d_%s", m_core.m_nMonitorIndex, name.GetString());
    CMemFile* file = vvirtualmonitorrestore::Find(map, key);
    if (file == nullptr)
        return;
    CVPresentationStateAgent agent;
    agent.SetTarget(file);
    // The first tag is consumed here, so LoadFUPS begins reading behind it.
    agent.GetNextTag();
    unit->LoadFUPS(&agent);
}

// Either the study UID or the series key is enough to go on; only when both are empty is nothing
// restarted and 0 returned. With 3D bookmarks enabled the 2D units restart before the 3D ones,
// otherwise one pass takes them all.
int CVMonitorStates::LoadFU(const CVStoredStates& map)
{
    if (m_core.m_strStudyUID.IsEmpty() && m_core.m_strSeriesKey.IsEmpty())
        return 0;
    if (CVDisplay::IsEnableBookMark3DFU() != 0) {
        m_monitor.LoadFU2D(map);
        m_monitor.LoadFU3D(map);
    } else {
        m_monitor.LoadFUOrg(map);
    }
    return 1;
}

// Each unit goes through stop, attach, start and restore before the next pane's turn. Panes
// without a unit are passed over, and with only2D set so are units whose names are not 2D.
void CVMonitorStates::RestartUnits(const CVStoredStates& map, bool only2D, LPCWSTR start, LPCWSTR end)
{
    ZeltoTraceEx(start);
    int volumeView = -1;
    for (const auto& pane : m_core.m_arrPane) {
        CVFunctionUnit* unit = PaneUnit(pane.get());
        if (unit == nullptr)
            continue;
        const CString name = unit->GetFUName();
        if (only2D && !m_monitor.Is2DFUName(name))
            continue;
        unit->Stop();
        // If several units use a volume, the last one in pane order supplies the view id, and a
        // single request follows after the loop.
        if (!only2D && vmonitorlookups::UsesVolume(unit) != 0)
            volumeView = pane->GetFUViewID();
        AttachPaneData(pane.get());
        unit->Start();
        RestoreLayoutInfo(unit, name);
        RestoreUnitState(unit, name, map);
    }
    if (!only2D)
        RequestVolumeFor(volumeView);
    ZeltoTraceEx(end);
}

void CVMonitorStates::LoadFU2D(const CVStoredStates& map)
{
    RestartUnits(map, true, L"LoadFU2D in CVVirtualMonitor S\n", L"LoadFU2D in CVVirtualMonitor E\n");
}

void CVMonitorStates::LoadFUOrg(const CVStoredStates& map)
{
    RestartUnits(map, false, L"LoadFUOrg in CVVirtualMonitor S\n", L"LoadFUOrg in CVVirtualMonitor E\n");
}

// Works in phases across all 3D units rather than unit by unit: stop and attach, request the
// volume, load the volume parameters, start and restore, then reload. Unlike RestartUnits, it
// requests the volume before any of its units starts.
void CVMonitorStates::LoadFU3D(const CVStoredStates& map)
{
    ZeltoTraceEx(L"LoadFU3D in CVVirtualMonitor S\n");
    int volumeView = -1;
    std::vector<std::pair<CVWindowPane*, CVFunctionUnit*>> units;
    for (const auto& pane : m_core.m_arrPane)
        if (CVFunctionUnit* unit = PaneUnit(pane.get()); unit != nullptr && m_monitor.Is3DFUName(unit->GetFUName()))
            units.emplace_back(pane.get(), unit);
    for (const auto& [pane, unit] : units) {
        unit->Stop();
        if (vmonitorlookups::UsesVolume(unit) != 0)
            volumeView = pane->GetFUViewID();
        AttachPaneData(pane);
    }
    RequestVolumeFor(volumeView);
    m_monitor.ResetParamID();
    if (m_core.m_pDataUnit != nullptr && volumeView != -1) {
        CString key;
        // Must match VolumeKey, used by SaveIS: monitor 1 and series key S give 1_S_VolumeData.
        // The parameters are loaded only if one of the units uses a volume.
        key.Format(L"%d_%s_%s", m_core.m_nMonitorIndex, m_core.m_strSeriesKey.GetString(), L"VolumeData");
        if (CMemFile* file = vvirtualmonitorrestore::Find(map, key)) {
            CVPresentationStateAgent agent;
            agent.SetTarget(file);
            m_core.m_pDataUnit->LoadParam(&agent);
        }
    }
    for (const auto& [pane, unit] : units) {
        unit->Stop();
        unit->Start();
        RestoreUnitState(unit, unit->GetFUName(), map);
    }
    // Reloading waits until every 3D unit has been started and has its stored state back.
    for (const auto& entry : units)
        entry.second->ReloadFU();
    ZeltoTraceEx(L"LoadFU3D in CVVirtualMonitor E\n");
}

// Elements and panes are paired by position, so the result never exceeds the pane count: 6
// elements and 4 panes give 4. A null node gives an empty result.
std::vector<IXMLDOMNodePtr> CVMonitorStates::DemoFolderElements(IXMLDOMNodePtr node) const
{
    std::vector<IXMLDOMNodePtr> elements;
    IXMLDOMNodeListPtr list = node ? SelectNodes(node, L"FU") : IXMLDOMNodeListPtr();
    // An element beyond the last pane has no pane to pair with and is passed over.
    for (long i = 0; list && i < list->Getlength() && i < static_cast<long>(m_core.m_arrPane.size()); ++i)
        elements.push_back(list->Getitem(i));
    return elements;
}

void CVMonitorStates::LoadFUWithDemoFolder(IXMLDOMNodePtr node)
{
    if (!node || (m_core.m_strStudyUID.IsEmpty() && m_core.m_strSeriesKey.IsEmpty()))
        return;
    std::vector<IXMLDOMNodePtr> elements = DemoFolderElements(node);
    // With 3D units present and enabled, units are only stopped and bound to the data, 2D before
    // 3D; just the number of elements matters in this branch.
    if (CVDisplay::IsEnableDemoFolder3DFU() != 0 && m_monitor.Has3DFU() != 0) {
        BindUnitsForDemoFolder(elements.size(), true);
        BindUnitsForDemoFolder(elements.size(), false);
        return;
    }
    int volumeView = -1;
    for (size_t k = 0; k < elements.size(); ++k) {
        // The index is valid because DemoFolderElements capped the list at the number of panes.
        CVWindowPane* pane = m_core.m_arrPane[k].get();
        CVFunctionUnit* unit = PaneUnit(pane);
        if (unit == nullptr)
            continue;
        unit->Stop();
        if (vmonitorlookups::UsesVolume(unit) != 0)
            volumeView = pane->GetFUViewID();
        AttachPaneData(pane);
        unit->Start();
        // Units that are not 2D are started as well, but they read no element.
        if (m_monitor.Is2DFUName(unit->GetFUName()))
            unit->LoadFUToDemoFolder(&elements[k]);
    }
    RequestVolumeFor(volumeView);
}

// Handles one kind of unit per call, chosen by twoD, and leaves the matching units stopped. Only
// the 3D call can request a volume.
void CVMonitorStates::BindUnitsForDemoFolder(size_t count, bool twoD)
{
    int volumeView = -1;
    for (size_t k = 0; k < count && k < m_core.m_arrPane.size(); ++k) {
        CVWindowPane* pane = m_core.m_arrPane[k].get();
        CVFunctionUnit* unit = PaneUnit(pane);
        if (unit == nullptr ||
            (twoD ? !m_monitor.Is2DFUName(unit->GetFUName()) : !m_monitor.Is3DFUName(unit->GetFUName())))
            continue;
        unit->Stop();
        if (!twoD && vmonitorlookups::UsesVolume(unit) != 0)
            volumeView = pane->GetFUViewID();
        AttachPaneData(pane);
    }
    if (!twoD)
        RequestVolumeFor(volumeView);
}
