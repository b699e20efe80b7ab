// The one routine that puts an image set into a virtual monitor: keep the data unit or build
// a new one, store and restore saved states, switch the function units, poll near-line
// studies, and refresh toolbars, scout lines and the current tool.
#include "viewer/vmonitor/monitor/VMonitorData.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/monitor/VMonitorUnits.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VDisplay.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeData.h"
#include "api/video/VCineTimer.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/layout/VLayoutManager.h"
#include "api/host/IVDataManager.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/vmonitor/RebindFUInfo.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ViewCommandIds.h"

#include <cwchar>

namespace vvirtualmonitordata {

IVDataManager* Data()
{
    return vmonitorlookups::DataManager();
}

CVPresentationStateManager* States()
{
    return GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
}

// StoreDataUnitState and AdoptDataUnit must build the same key or a stored state isn't found
// again. Monitor 2 with series "1.2" gives "2_1.2_DataUnit", so two monitors showing one series
// keep separate states.
CString DataUnitKey(int monitor, const CString& seriesKey)
{
    CString key;
    key.Format(L"%d_%s_%s", monitor, seriesKey.GetString(), L"DataUnit");
    return key;
}

CString VolumeSeriesUID(CVDataUnit* unit)
{
    CVDataSeriesInfo* series = unit != nullptr ? unit->GetVolumeSeriesInfo() : nullptr;
    return series != nullptr ? series->GetSeriesUID(0, -1) : CString();
}

} // namespace vvirtualmonitordata

// Stays -1 when there is no layout object, which callers compare with their own index to learn
// whether this monitor is the active one.
int CVMonitorData::GetActiveMonitorNumber() const
{
    int active = -1;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kActiveVirtualMonitor, &active, nullptr);
    return active;
}

// True means the study was dealt with here and CreateData must stop. An unknown study answers
// false, so CreateData goes on with a null study, which the later steps have to bear.
bool CVMonitorData::ShowStudyWithoutImages(CVDataStudyInfo* study)
{
    if (study == nullptr || study->GetNumOfSeries() != 0)
        return false;
    m_core.m_strStudyUID = study->GetStudyUID();
    m_core.m_strSeriesKey.Empty();
    m_core.m_strSequenceKey.Empty();
    // The dimension key stays as it was; the study has nothing to show in the panes.
    m_monitor.SetLoadingStatus(CVWnd::kNoMatchingSeries);
    CVDataSeriesInfo* reports = study->GetSRSeriesInfoByIndex(0);
    auto* module = dynamic_cast<CXQuenrrAdarov*>(GetGlobalObject<IXCommonModule>(corbant::kGlobalViewerModule));
    if (reports != nullptr && module != nullptr) {
        const int count = study->GetNumOfSRSeries();
        CString path;
        if (count != 0)
            module->SetMultiSRParse(study, count, path);
        // Several reports are meant to be shown through one path; when there is none, the first
        // instance of the first report series is opened instead.
        if (count == 0 || path.IsEmpty()) {
            if (CVDataInstanceInfo* instance = reports->GetInstanceInfo(0))
                module->ViewSRFile(instance, CString());
        } else {
            module->ViewSRFile(nullptr, path);
        }
    }
    ZeltoTraceEx(L"End CreateData(No image)\n");
    return true;
}

// Needs a pane, because the timer's window is made as a child of the first pane's window. An
// existing timer is started again with the new period instead of being made twice.
void CVMonitorData::StartPollingIfNearLine(CVDataStudyInfo* study, UINT period)
{
    if (study == nullptr || study->ViewState().GetHSMStatus() != 1 || m_core.m_arrPane.empty())
        return;
    if (m_core.m_pPollTimer == nullptr)
        CreatePollTimer();
    if (m_core.m_pPollTimer != nullptr)
        m_core.m_pPollTimer->StartTimer(CVMonitorCore::kPollTimerId, period);
}

// Used when series and sequence stay the same. With a dimension key, the unit switches dimension
// and the panes are notified, and nothing more happens: units aren't restarted and firstInstance
// isn't used. Without one, the unit goes back to its initial volume and parameters and the shown
// units start afresh.
void CVMonitorData::KeepDataUnit(const CString& dimension, CVDataInstanceInfo* firstInstance)
{
    m_core.m_strDimensionKey = dimension;
    if (!dimension.IsEmpty()) {
        m_core.m_pDataUnit->ChangeDimension(dimension);
        for (const auto& pane : m_core.m_arrPane) {
            if (pane != nullptr)
                pane->SetValue(corbant::kLayoutPaneNothing, nullptr, nullptr);
        }
        return;
    }
    m_core.m_pDataUnit->ResetVolumeObject(0);
    m_core.m_pDataUnit->ResetParameters(0);
    if (firstInstance != nullptr)
        m_monitor.SetFirstImageIndex(FirstImageIndexOf(firstInstance));
    m_monitor.ResetDisplayParams();
    CVFunctionUnit* firstShown = nullptr;
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr)
            continue;
        // Hidden units are stopped too, but just the shown ones start again.
        unit->Stop();
        if (unit->IsShowFU() == 0)
            continue;
        unit->Start();
        unit->ResetFU();
        if (firstShown == nullptr)
            firstShown = unit;
    }
    // Without a shown unit nothing shows the volume: it is not asked for.
    int uses = 1;
    if (firstShown != nullptr)
        firstShown->GetValue(corbant::kUnitUsesVolume, &uses, nullptr);
    if (firstShown != nullptr && uses != 0 && m_core.m_pDataUnit->GetVolumeData() != nullptr)
        m_core.m_pDataUnit->GetVolumeData()->SendVolumeORD(0, 0, m_monitor.Units().GetFUViewID(firstShown),
                                                           L"SendVolumeORD");
}

// The first shown unit that answers 1 or more decides; without such an answer the mode is 1. It
// reads m_nKeptState, so CreateData must have set that for the new data already.
int CVMonitorData::AskDataUnitMode(CVDataStudyInfo* study)
{
    int mode = -1;
    for (const auto& owned : m_core.m_arrFU) {
        CVFunctionUnit* unit = owned.get();
        if (unit == nullptr || unit->IsShowFU() == 0)
            continue;
        int answer = -1;
        unit->GetValue(corbant::kUnitSortOption, &answer, nullptr);
        if (answer >= 1) {
            mode = answer;
            break;
        }
    }
    if (mode == -1)
        mode = 1;
    // For combined data the mode becomes 11 when at most one series starts at ordinal 0 and at
    // most one at ordinal 1. First ordinals 0, 1, 2, 2 give counts of 1 and 1, hence 11; 0, 0, 1
    // give 2 and 1, and the mode stays.
    if ((mode == 9 || (mode == 10 && m_monitor.IsDataKept() != 0)) && study != nullptr && m_core.m_nKeptState != 0) {
        int zero = 0;
        int one = 0;
        for (int s = 0; s < study->GetNumOfSeries(); ++s) {
            CVDataSeriesInfo* series = study->GetSeriesInfo(s);
            if (series == nullptr)
                continue;
            zero += series->GetMinOrdinal() == 0 ? 1 : 0;
            one += series->GetMinOrdinal() == 1 ? 1 : 0;
        }
        if (zero <= 1 && one <= 1)
            mode = 11;
    }
    return mode;
}

// Reads m_strSeriesKey, so it has to run after ReplaceData has set the new keys and before the
// data unit is built from the series. An option that is empty or reads as 0 folds the series (mode
// 1); "1" gives mode 0.
void CVMonitorData::ApplyMultiFrameFolding(CVDataStudyInfo* study)
{
    CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(m_core.m_strSeriesKey, 0) : nullptr;
    if (series == nullptr || series->IsMultiFrameSeries() == 0)
        return;
    CString unfold;
    if (CVLayoutManager* manager = vmonitorlookups::LayoutManager())
        manager->GetDefaultLayoutOption(unfold, series->GetModality(), 5);
    series->SetSeriesFoldMode(
        unfold.IsEmpty() || static_cast<int>(std::wcstol(unfold.GetString(), nullptr, 10)) == 0 ? 1 : 0);
}

// A unit built without folding takes its series' records in their order, and the series' own
// order (mode 10) is image-number order too: for both modes the records are put in that order
// first (a stable sort, so equal numbers keep theirs).
void CVMonitorData::SortSeriesForMode(CVDataStudyInfo* study, int mode)
{
    CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(m_core.m_strSeriesKey, 0) : nullptr;
    if (series != nullptr && (mode == 1 || mode == 10))
        series->Instances().SortInstanceByImageNo();
}

// Ownership of the state passes to the manager. The key is noted in m_arrFUPSKey on every call, so
// storing one series twice lists its key twice.
void CVMonitorData::StoreDataUnitState(CVDataUnit* unit, const CString& seriesKey)
{
    CVPresentationStateManager* states = vvirtualmonitordata::States();
    if (states == nullptr || unit == nullptr)
        return;
    std::unique_ptr<CVPresentationStateAgent> agent = states->NewPresentationStateAgent();
    unit->SavePS(agent.get());
    const CString key = vvirtualmonitordata::DataUnitKey(m_core.m_nMonitorIndex, seriesKey);
    states->AddPresentationState(std::move(agent), key);
    m_core.m_arrFUPSKey.push_back(key);
}

// Expects the new series and sequence keys in place, since the stored state is looked up by them.
// A null unit is taken over as well and leaves the monitor without data.
void CVMonitorData::AdoptDataUnit(CVDataUnit* unit, CVDataInstanceInfo* firstInstance)
{
    m_core.m_pDataUnit = unit;
    if (unit == nullptr)
        return;
    // The reset comes before LoadPS; the other way round it would wipe the state just restored.
    unit->ResetVolumeObject(0);
    unit->ResetParameters(0);
    CVPresentationStateAgent agent;
    CVPresentationStateManager* states = vvirtualmonitordata::States();
    // The state belongs to the whole series, so it isn't loaded when a single sequence is opened.
    // ReplaceData follows the same rule when it stores.
    if (states != nullptr &&
        states->OpenPresentation(
            &agent, vvirtualmonitordata::DataUnitKey(m_core.m_nMonitorIndex, m_core.m_strSeriesKey)) != 0 &&
        m_core.m_strSequenceKey.IsEmpty())
        unit->LoadPS(&agent);
    if (firstInstance != nullptr)
        m_monitor.SetFirstImageIndex(FirstImageIndexOf(firstInstance));
}

// Decides between keeping the held unit and replacing it, after handling studies without images
// and working out the kept state. The strings are taken by value for a reason: callers such as
// ReopenForKey pass the monitor's own key members, which ReplaceData overwrites while it still
// needs the arguments.
void CVMonitorData::CreateData(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey,
                               int skipUnitStates, int refreshTool, CVDataInstanceInfo* firstInstance,
                               CVDataUnit* dataUnit, int dataParam, int noVolumeRequest)
{
    ZeltoTraceEx(L"Start CreateData\n");
    m_core.m_nDataParam = dataParam;
    if (m_core.m_bKeepSyncInfo == 0)
        m_monitor.ClearSyncInfo();
    const int active = GetActiveMonitorNumber();
    IVDataManager* data = vvirtualmonitordata::Data();
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(studyUID) : nullptr;
    if (ShowStudyWithoutImages(study))
        return;
    for (const auto& pane : m_core.m_arrPane) {
        if (pane == nullptr)
            continue;
        if (CVWnd* view = pane->GetWnd())
            view->SetBusy(0);
        pane->SetPaneState(CVWnd::kDataShown);
    }
    StartPollingIfNearLine(study, CVMonitorCore::kNearLinePollMs);
    // The study UID as series key asks for the combined study. With a single series there is
    // nothing to combine, so the key becomes that series' own UID and the kept state below comes
    // out as 0 instead of 1.
    if (study != nullptr && seriesKey.CompareNoCase(studyUID) == 0 && study->GetNumOfSeries() == 1)
        seriesKey = study->GetSeriesInfo(0)->GetSeriesUID(0, -1);

    // The previous state is needed below, after the member has been overwritten: 0 is a plain
    // series, 1 the combined study and 2 a handed-in unit of selected series.
    const int oldKeptState = m_core.m_nKeptState;
    m_core.m_nKeptState = 0;
    if (seriesKey == studyUID)
        m_core.m_nKeptState = 1;
    else if (dataUnit != nullptr && dataUnit->IsCombinedSelectedSeries() != 0)
        m_core.m_nKeptState = 2;
    if (m_core.m_nKeptState != 2)
        m_core.m_arrKeptKey.RemoveAll();

    // The unit stays only while one is held: keys kept after a release name nothing shown.
    if (m_core.m_pDataUnit != nullptr && seriesKey == m_core.m_strSeriesKey && sequenceKey == m_core.m_strSequenceKey &&
        m_core.m_nKeptState != 2 && oldKeptState != 2) {
        KeepDataUnit(dimensionKey, firstInstance);
    } else {
        ReplaceData(study, studyUID, seriesKey, dimensionKey, sequenceKey, skipUnitStates, refreshTool, firstInstance,
                    dataUnit, noVolumeRequest, active);
    }
    if (active == m_core.m_nMonitorIndex)
        m_monitor.SetCurrentTool(1, 0, 0);
    ZeltoTraceEx(L"End CreateData Set FU\n");
}

// The order matters throughout: old values are copied, the keys change, the old unit's state is
// stored, the new unit is built and adopted, the function units are rebound, and the old unit is
// removed last.
void CVMonitorData::ReplaceData(CVDataStudyInfo* study, const CString& studyUID, const CString& seriesKey,
                                const CString& dimensionKey, const CString& sequenceKey, int skipUnitStates,
                                int refreshTool, CVDataInstanceInfo* firstInstance, CVDataUnit* dataUnit,
                                int noVolumeRequest, int active)
{
    const CString oldStudyUID = m_core.m_strStudyUID;
    const CString oldSeriesKey = m_core.m_strSeriesKey;
    const CString oldSequenceKey = m_core.m_strSequenceKey;
    CVDataUnit* const oldUnit = m_core.m_pDataUnit;
    CVPresentationStateManager* states = vvirtualmonitordata::States();
    CString oldVolumeSeries;
    // The volume series UID is read here while the old unit is still whole; it becomes the prefix
    // for the 3D units' states further down. When unit states are skipped it stays empty.
    if (skipUnitStates == 0 && oldUnit != nullptr) {
        if (oldUnit->GetVolumeData() != nullptr)
            oldUnit->GetVolumeData()->StopVolumeProcessing();
        oldVolumeSeries = vvirtualmonitordata::VolumeSeriesUID(oldUnit);
    }
    CVLayoutManager* manager = vmonitorlookups::LayoutManager();
    if (!oldSeriesKey.IsEmpty() && states != nullptr && manager != nullptr)
        states->SetSeriesMemo(manager->GetMonitorStudyKey(m_monitor.GetInfo().GetPaneID(0)), oldStudyUID, oldSeriesKey);
    m_core.m_strStudyUID = studyUID;
    m_core.m_strSeriesKey = seriesKey;
    m_core.m_strSequenceKey = sequenceKey;
    m_core.m_strDimensionKey = dimensionKey;
    // The toolbars get the old keys as arguments, while the monitor's members already hold the new
    // ones.
    for (const auto& toolbar : m_core.m_arrToolBar)
        toolbar->UpdateStudyItem(7, oldStudyUID, oldSeriesKey);
    // Going from a whole series to one of its sequences stores the state here under the series
    // key. Going back stores nothing, as the old sequence key isn't empty, and AdoptDataUnit then
    // finds the state of the whole series again.
    if (oldUnit != nullptr && oldSequenceKey.IsEmpty())
        StoreDataUnitState(oldUnit, oldSeriesKey);
    if (refreshTool != 0 && active == m_core.m_nMonitorIndex)
        m_monitor.SetCurrentTool(0, 0, 1);
    // Mode, folding and sorting must be settled before CreateDataUnit, which is given the mode and
    // builds from the series as these steps leave it.
    const int mode = AskDataUnitMode(study);
    ApplyMultiFrameFolding(study);
    SortSeriesForMode(study, mode);
    ZeltoTraceEx(L"Before CreateDataUnit\n");
    IVDataManager* data = vvirtualmonitordata::Data();
    // A unit handed in by the caller takes precedence over building one; with neither that nor a
    // data manager, null is adopted.
    CVDataUnit* unit = dataUnit;
    if (unit == nullptr && data != nullptr)
        unit = data->CreateDataUnit(studyUID, seriesKey, sequenceKey, mode, m_core.m_nDataParam);
    AdoptDataUnit(unit, firstInstance);
    ZeltoTraceEx(L"After CreateDataUnit\n");
    m_monitor.ResetDisplayParams();

    _REBIND_FU_INFO info;
    info.pPrevDataUnit = oldUnit;
    info.strNewPrefix = seriesKey;
    info.strPrevPrefix = oldSeriesKey;
    info.bNoLoad = skipUnitStates;
    // Unit states of a single sequence aren't saved, since the prefix names just the series and
    // they would replace those of the whole series.
    info.bNoSave = oldSequenceKey.IsEmpty() ? 0 : 1;
    info.bNoVolume = noVolumeRequest;
    int switched = 0;
    if (CVDisplay::IsEnableBookMark3DFU() != 0) {
        m_monitor.Rebind2DFUs(info);
        // The same record serves both calls, so the prefix may change only after the 2D units are
        // done: they save under the old series key, the 3D units under the series of the old
        // volume.
        info.strPrevPrefix = oldVolumeSeries;
        switched = m_monitor.Rebind3DFUs(info);
    } else {
        switched = m_monitor.RebindFUs(info);
    }
    // The function units refer to the old unit until the rebinding above is over, so it can't be
    // removed earlier. If the same unit was handed in again, it is still in use and stays.
    if (oldUnit != nullptr && oldUnit != m_core.m_pDataUnit) {
        if (data != nullptr)
            data->RemoveDataUnit(oldUnit);
        if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager);
            scouts != nullptr && scouts->GetScoutLineMode() != 0)
            scouts->UpdateScoutInfo();
    }
    ZeltoTraceEx(L"After Set FU\n");
    m_monitor.Units().UpdateScoutData();
    m_monitor.UpdateSequenceList(sequenceKey);
    // Zero means that a unit is shown but none uses the volume, so no loading progress needs
    // waiting for. Otherwise the toolbars are left to LoadingProgress.
    if (switched == 0)
        m_monitor.EnableToolbars(1);
}

// The member is set after the window was created, so a failure leaves it null and the next
// StartPollingIfNearLine tries again.
void CVMonitorData::CreatePollTimer()
{
    CVWnd* parent =
        m_core.m_arrPane.empty() || m_core.m_arrPane.front() == nullptr ? nullptr : m_core.m_arrPane.front()->GetWnd();
    auto timer = std::make_unique<CVCineTimer>(&m_monitor);
    if (parent == nullptr ||
        timer->Create(L"HSM_TIMER", WS_CHILD, RECT{0, 0, 0, 0}, parent, CVMonitorCore::kPollTimerId) == FALSE)
        return;
    m_core.m_pPollTimer = std::move(timer);
}

// Compares instance pointers in the unit now held, so AdoptDataUnit must have set it first. An
// instance that isn't found gives 0, the same answer as for the first image.
int CVMonitorData::FirstImageIndexOf(CVDataInstanceInfo* instance) const
{
    for (int i = 0; m_core.m_pDataUnit != nullptr && i < m_core.m_pDataUnit->GetNumOfInstance(); ++i) {
        if (m_core.m_pDataUnit->GetInstanceInfo(static_cast<unsigned int>(i)) == instance)
            return i;
    }
    return 0;
}
