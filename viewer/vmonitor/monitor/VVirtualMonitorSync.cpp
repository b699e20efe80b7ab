// A virtual monitor's share of what follows the user between monitors and over time: the
// scout manager's reference when the monitor becomes active, the click-or-wheel setting, the
// near-line polling tick, and switching a unit between a series and the combined study.
#include "viewer/vmonitor/monitor/VMonitorData.h"
#include "viewer/vmonitor/monitor/VMonitorStates.h"
#include "viewer/vmonitor/monitor/VMonitorUnits.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataStudyInfo.h"
#include "base/FileSystem.h"
#include "base/Library.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/PresentationMap.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "viewer/workflow/VComboineSelectedSeries.h"

#include <cwchar>

namespace vvirtualmonitorsync {

// Passes the monitor's state in m_core on to the scout manager, the data manager and the function
// units. Which of the two scout calls sets the reference data depends on the click-or-wheel
// setting: zero leaves it to activation, any other value to the follow call. A poll tick looks the
// study up in a status file and, once it is ready, starts loading, ends the polling and wakes the
// shown units. ChangeData turns the user's choice of series into one load, combined or single,
// while SetCombinedData saves a unit's outgoing cell layout before it brings in the next.
CVScoutManager* Scouts()
{
    // The cast gives null both when no manager is registered and when the registered one is of
    // another class, so callers test the result before use.
    return dynamic_cast<CVScoutManager*>(GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager));
}

// The Study element whose study_key equals the key, compared in code: the key never becomes
// part of an XPath expression.
IXMLDOMNodePtr FindStudyElement(IXMLDOMNodePtr document, const CString& studyKey)
{
    // A null list ends the loop at once, and a Study without the attribute is passed over. The
    // first match wins if a key occurs twice.
    IXMLDOMNodeListPtr studies = SelectNodes(document, L"HSMStudyList/Study");
    for (long i = 0; studies && i < studies->Getlength(); ++i) {
        IXMLDOMNodePtr study = studies->Getitem(i);
        CString key;
        if (GetAttribute(study, L"study_key", key) && key == studyKey)
            return study;
    }
    return IXMLDOMNodePtr();
}

} // namespace vvirtualmonitorsync

// Zero also stands for "no layout object", so both scout calls then leave the reference data
// alone.
int CVMonitorData::CrossLinkFlag() const
{
    int on = 0;
    // GetParam takes an address, so it gets a local copy and the monitor's own index stays out of
    // its reach.
    int monitor = m_core.m_nMonitorIndex;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kVirtualMonitorValue, &monitor, &on);
    return on;
}

// The reference data depends on two settings, but the active series is reported on every
// activation once a scout manager exists.
void CVMonitorData::ActivateForScouts()
{
    CVScoutManager* scouts = vvirtualmonitorsync::Scouts();
    if (scouts == nullptr)
        return;
    // This is the zero half of the setting. FollowActiveDataForScouts tests for nonzero, so for a
    // given setting only one of the two moves the reference.
    if (CrossLinkFlag() != 0 && m_monitor.ReadClickOrWheelSync() == 0)
        scouts->SetReferenceData(m_core.m_pDataUnit);
    // The preview window is handed over only while the simple view is shown; otherwise the scout
    // manager keeps the one it has.
    auto* views = GetViewerObject<CVSimpleViewManager>(corbant::kViewerSimpleViewManager);
    if (views != nullptr && views->IsShown() != 0)
        scouts->SetPreviewWnd(views->GetPreviewWnd());
    scouts->SetActiveSeries(m_core.m_strStudyUID, m_core.m_strSeriesKey);
}

void CVMonitorData::FollowActiveDataForScouts()
{
    CVScoutManager* scouts = vvirtualmonitorsync::Scouts();
    if (scouts != nullptr && CrossLinkFlag() != 0 && m_monitor.ReadClickOrWheelSync() != 0)
        scouts->SetReferenceData(m_core.m_pDataUnit);
}

// Walks viewer_config, _2D, display and click_or_wheel_sync one level at a time, so a missing
// level ends in empty text instead of a call on a null node. The setting is read anew on each
// call.
int CVMonitorData::ReadClickOrWheelSync()
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    IXMLDOMNodePtr config = settings != nullptr ? settings->GetSettingNode(L"viewer_config") : IXMLDOMNodePtr();
    IXMLDOMNodePtr node = config ? SelectSingleNode(config, L"_2D") : IXMLDOMNodePtr();
    node = node ? SelectSingleNode(node, L"display") : IXMLDOMNodePtr();
    node = node ? SelectSingleNode(node, L"click_or_wheel_sync") : IXMLDOMNodePtr();
    const CString text = node ? GetNodeText(node) : CString();
    // An absent or empty setting returns 0 without touching m_nSyncValue, which keeps the last
    // value read. Text that is not a number parses as 0 and does overwrite it.
    if (text.IsEmpty())
        return 0;
    m_core.m_nSyncValue = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    return m_core.m_nSyncValue;
}

void CVMonitorData::TimerProc(UINT id)
{
    m_monitor.OnPollTimer(id);
}

// Returns 0 when there is no study, study key or status file to check, and 2 once the file has
// been tried, whether or not the study is ready. Only the ready case stops the timer, so after
// every other outcome the next tick tries again.
int CVMonitorData::OnPollTimer(UINT id)
{
    (void)id;
    ZeltoTraceEx(L"OnPollTimer in CVVirtualMonitor\n");
    auto* data = dynamic_cast<CVDataManager*>(vmonitorlookups::DataManager());
    CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByUID(m_core.m_strStudyUID) : nullptr;
    if (study == nullptr || study->GetStudyKey().IsEmpty())
        return 0;
    const CString path = CString(base::ProgramFolder().c_str()) + L"/HSMStudyList.xml";
    if (PathFileExists(path) == FALSE)
        return 0;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || LoadXMLFile(document, path) == FALSE)
        return 2;
    IXMLDOMNodePtr element = vvirtualmonitorsync::FindStudyElement(document, study->GetStudyKey());
    CString status;
    // The status must be exactly a capital Y. A missing study, a missing attribute or any other
    // text means keep waiting.
    if (!element || GetAttribute(element, L"study_status", status) == FALSE || status != L"Y")
        return 2;
    study->ViewState().SetHSMStatus(2);
    data->StartLoading(1);
    // Without this stop, the next tick would find the same Y, start loading again and reset every
    // shown unit once more.
    m_monitor.StopPollingTimer();
    WakeUnitsAfterNearLine();
    return 2;
}

void CVMonitorData::WakeUnitsAfterNearLine()
{
    // Hidden units are skipped: they are neither reset nor reloaded here.
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr || unit->IsShowFU() == 0)
            continue;
        // A 3D unit needs the volume as well as the images. The request is checked again for each
        // unit, so a volume already asked for is not asked for twice.
        if (m_monitor.Is3DFUName(unit->GetFUName())) {
            CVVolumeData* volume = m_core.m_pDataUnit != nullptr ? m_core.m_pDataUnit->GetVolumeData() : nullptr;
            if (volume != nullptr && volume->IsVolumeRequested() == 0)
                volume->SendVolumeORD(0, 0, m_monitor.Units().GetFUViewID(unit), L"SendVolumeORD");
        }
        // Reset comes before reload, for 2D and 3D units alike, so that the reload starts from a
        // cleared unit.
        unit->ResetFU();
        unit->ReloadFU();
    }
}

// Gives the protocol's cell layout name for the unit's pane, but only if the protocol was made for
// newKey. With an empty selector and the modality item "CT", newKey "CT" leads to the lookup by
// pane ID, while "COMBINE" returns an empty name and leaves the choice to the caller.
CString CVMonitorData::CellLayoutNameOf(const CString& unitName, const CString& newKey)
{
    CVWindowPane* pane = m_monitor.FindPaneByFUName(unitName);
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    if (pane == nullptr || protocols == nullptr)
        return CString();
    CString key;
    // The selector takes precedence; the modality is asked for only when the selector is empty.
    protocols->GetHP(m_core.m_nMonitorIndex, corbant::kHPSelector0, &key, nullptr);
    if (key.IsEmpty())
        protocols->GetHP(m_core.m_nMonitorIndex, corbant::kHPItemModality, &key, nullptr);
    CString name;
    if (key == newKey) {
        int paneKey = pane->GetPaneID();
        protocols->GetHP(m_core.m_nMonitorIndex, corbant::kHPDisplaySetFUProperty, &paneKey, &name);
    }
    return name;
}

void CVMonitorData::SendCellLayout(CVFunctionUnit* unit, const CString& name, int restored, int rows, int columns)
{
    CString text;
    // The text is restored flag, bar, rows, comma, columns. A restored 2 by 3 layout whose columns
    // need no fitting becomes "1|2,3". The columns sent are the fitted ones, which may differ from
    // those asked for.
    text.Format(L"%d|%d,%d", restored, rows, m_monitor.FitCellColumns(rows, columns));
    CString layoutName = name;
    unit->SetValue(corbant::kUnitLayoutInfo, &layoutName, &text);
}

// Every path returns 0, so the result does not tell whether a layout was sent. The panes are
// marked busy on entry, and each way out must clear that mark.
int CVMonitorData::SetCombinedData(CString unitName, CString newKey, int rows, int columns)
{
    m_monitor.SetPanesBusy(1);
    CVFunctionUnit* unit = m_monitor.FindFUByName(unitName);
    if (unit == nullptr) {
        m_monitor.SetPanesBusy(0);
        return 0;
    }
    auto* data = dynamic_cast<CVDataManager*>(vmonitorlookups::DataManager());
    CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByUID(m_core.m_strStudyUID) : nullptr;
    // Without a study or a layout store the current key stays empty, and then nothing is saved.
    const CString currentKey =
        study != nullptr && m_core.m_pLayoutPS != nullptr ? m_monitor.States().GetLayoutKey() : CString();
    // Saving must come before the load below; in the other order the new key's layout would be
    // stored under the old key.
    if (!currentKey.IsEmpty())
        m_monitor.States().SaveFramedLayoutInfo(unit, m_core.m_pLayoutPS->NewFile(unitName, currentKey));
    const int restored = m_core.m_pLayoutPS != nullptr && m_monitor.States().LoadFramedLayoutInfo(
                                                              unit, m_core.m_pLayoutPS->Find(unitName, newKey))
                             ? 1
                             : 0;
    CString name = CellLayoutNameOf(unitName, newKey);
    CVLayoutManager* manager = vmonitorlookups::LayoutManager();
    // With no study the busy mark is cleared before the layout is sent; with one it stays until
    // after the send.
    if (study == nullptr)
        m_monitor.SetPanesBusy(0);
    // When the study does not know the current series, no layout is sent, unless the unit is
    // leaving the combined study, which has no single series to look up.
    const bool known =
        study == nullptr || study->GetSeriesInfo(m_core.m_strSeriesKey, 0) != nullptr || currentKey == L"COMBINE";
    // The default layout is a fallback for a real change of key. Going from "CT" to "COMBINE" with
    // no protocol name asks for the default of "COMBINE"; staying on "CT" leaves the name empty
    // and sends nothing.
    if (known && name.IsEmpty() && currentKey != newKey && (study != nullptr || !newKey.IsEmpty()) &&
        manager != nullptr)
        name = manager->GetDefaultCellLayout(newKey, rows, columns, 0);
    if (known && !name.IsEmpty())
        SendCellLayout(unit, name, restored, rows, columns);
    if (study != nullptr)
        m_monitor.SetPanesBusy(0);
    return 0;
}

// The user's choice among the study's image series, the kept keys checked; 1 after OK, with
// keys replaced by the chosen ones.
int CVMonitorData::ChooseCombinedSeries(CStringList& keys)
{
    CVComboineSelectedSeries dialog(m_core.m_strStudyUID, keys, nullptr);
    // Any answer but OK returns before the list is emptied, so the caller's keys survive a cancel.
    if (DOMODAL(&dialog) != IDOK)
        return 0;
    keys.RemoveAll();
    for (int i = 0; i < dialog.GetSelectedCount(); ++i)
        keys.AddTail(dialog.GetSelectedSeries(i));
    return 1;
}

// Returns 0 when nothing is loaded, 2 after loading a single series, and the result of
// SetDataByKeyList for several.
int CVMonitorData::ChangeData()
{
    if (m_core.m_strStudyUID.IsEmpty())
        return 0;
    // With nothing kept yet, the current series is put in so that the dialog opens with it
    // checked. It stays in the kept list even if the user cancels.
    if (m_core.m_arrKeptKey.IsEmpty() && m_monitor.IsDataKept() == 0)
        m_core.m_arrKeptKey.AddTail(m_core.m_strSeriesKey);
    // The dialog works on a copy, and the kept list is replaced only after OK.
    CStringList chosen;
    for (POSITION p = m_core.m_arrKeptKey.GetHeadPosition(); p != nullptr;)
        chosen.AddTail(m_core.m_arrKeptKey.GetNext(p));
    if (m_monitor.ChooseCombinedSeries(chosen) != 1)
        return 0;
    m_core.m_arrKeptKey.RemoveAll();
    for (POSITION p = chosen.GetHeadPosition(); p != nullptr;) {
        const CString key = chosen.GetNext(p);
        // Empty keys are dropped before counting, so one real key and one empty one take the
        // single-series path.
        if (!key.IsEmpty())
            m_core.m_arrKeptKey.AddTail(key);
    }
    if (m_core.m_arrKeptKey.GetCount() > 1)
        return m_monitor.SetDataByKeyList(m_core.m_strStudyUID, &m_core.m_arrKeptKey, 0);
    if (m_core.m_arrKeptKey.GetCount() != 1)
        return 0;
    const CString key = m_core.m_arrKeptKey.GetHead();
    // The series on show was chosen again and no kept state is set, so a reload would change
    // nothing.
    if (key == m_core.m_strSeriesKey && m_core.m_nKeptState == 0)
        return 0;
    // Panes set up for kept data are reset before the single series is loaded into them.
    if (m_monitor.IsDataKept() != 0)
        m_monitor.ResetPanes();
    m_monitor.SetCurrentTool(0, 1, 0);
    m_monitor.SetDataBySequence(m_core.m_strStudyUID, key, CString(), 0);
    return 2;
}
