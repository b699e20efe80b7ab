// The entry points through which the layout manager puts an image set into a virtual monitor:
// each makes sure of the monitor's layout map, marks the panes busy around CreateData and
// passes its own choice of arguments.
#include "viewer/vmonitor/monitor/VMonitorData.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/StringList.h"
#include "viewer/layout/VLayoutManager.h"
#include "api/host/IVDataManager.h"
#include "viewer/viewmodel/PresentationMap.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/render2d/VWnd.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

#include <cwchar>

#include <vector>

namespace vvirtualmonitorentry {

IVDataManager* Data()
{
    return vmonitorlookups::DataManager();
}

CVPresentationStateManager* States()
{
    return GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
}

// Null also when there is no data manager, so callers test the study before using it.
CVDataStudyInfo* FindStudy(const CString& studyUID)
{
    IVDataManager* data = Data();
    return data != nullptr ? data->FindStudyByUID(studyUID) : nullptr;
}

// Does nothing when the toolbox manager or its subject is missing, so the loading entries can call
// it unconditionally.
void RefreshStudyButton()
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVSubject* subject = toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr)
        subject->Notify(halvex::kToolboxPatientTabMoved);
}

// The first sequence of the series when its modality's default layout uses sequences without
// selecting them all and the series has at least two; else empty.
CString ChosenSequence(CVDataStudyInfo* study, const CString& seriesKey)
{
    // Every failed lookup on the way returns an empty string, which callers read as no sequence
    // chosen.
    CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(seriesKey, 0) : nullptr;
    if (series == nullptr)
        return CString();
    CVLayoutManager* manager = vmonitorlookups::LayoutManager();
    if (manager == nullptr)
        return CString();
    CString useSequence;
    CString selectAll;
    manager->GetDefaultLayoutOption(useSequence, series->GetModality(), 2);
    manager->GetDefaultLayoutOption(selectAll, series->GetModality(), 4);
    // The emptiness tests matter because wcstol reads empty text as 0: an unset second option
    // would otherwise pass as "not all selected". With "1" and "0" and a series of two sequences
    // the first UID is returned; with a single sequence the result is empty.
    if (!useSequence.IsEmpty() && !selectAll.IsEmpty() &&
        static_cast<int>(std::wcstol(useSequence.GetString(), nullptr, 10)) == 1 &&
        static_cast<int>(std::wcstol(selectAll.GetString(), nullptr, 10)) == 0 && series->GetSequenceCount() >= 2)
        return series->GetSequenceUID(0);
    return CString();
}

// The digit of the layout name at the frame's position: how many columns of cells the frame
// holds; 1 when the name is empty, reads as 1, or has no digit there.
int FrameColumns(const CString& layoutName, int frame)
{
    // The whole name is read as a number here, so "1" gives 1 for any frame, while "12" reads as
    // 12 and goes on to its digits. The range checks on frame must stay ahead of the indexing
    // below.
    if (layoutName.IsEmpty() || static_cast<int>(std::wcstol(layoutName.GetString(), nullptr, 10)) == 1 || frame < 0 ||
        frame >= layoutName.GetLength())
        return 1;
    // For the name "23", frame 0 gives 2 and frame 1 gives 3; frame 2 is past the end and has
    // already returned 1.
    const wchar_t digit = layoutName[frame];
    // A character in range that is not a digit gives 0.
    return digit >= L'0' && digit <= L'9' ? digit - L'0' : 0;
}

} // namespace vvirtualmonitorentry

// Replaces the layout map even if one is already set, unlike NewLayoutMapFor, which fills in a
// missing one. A nonzero fresh asks the manager for a new map; zero asks for the one belonging to
// the current study and this monitor's index. Without a presentation-state manager the old map
// stays as it is.
void CVMonitorData::CheckLayoutMap(int fresh)
{
    CVPresentationStateManager* states = vvirtualmonitorentry::States();
    if (states == nullptr)
        return;
    IVDataManager* data = vvirtualmonitorentry::Data();
    // This is the data manager's current study, not the study a caller is about to load; the UID
    // stays empty without a data manager.
    const CString current = data != nullptr ? data->GetCurrentStudyUID() : CString();
    // A map no study's list holds is the monitor's own: it goes with its contents. One that
    // is listed belongs to the manager and is only let go.
    if (m_core.m_pLayoutPS != nullptr && !states->HoldsLayoutPresentation(m_core.m_pLayoutPS))
        m_monitor.DeleteImageSetPS(1);
    AdoptLayoutPS(fresh != 0 ? states->CreatePresentationMap()
                             : states->ClearLayoutPresentation(current, m_core.m_nMonitorIndex));
}

// Leaves an existing map alone, so repeated loads through the entries that use it keep the map
// they started with. An empty study UID creates nothing.
void CVMonitorData::NewLayoutMapFor(const CString& studyUID)
{
    CVPresentationStateManager* states = vvirtualmonitorentry::States();
    if (m_core.m_pLayoutPS == nullptr && !studyUID.IsEmpty() && states != nullptr)
        AdoptLayoutPS(states->ClearLayoutPresentation(studyUID, m_core.m_nMonitorIndex));
}

// Empties the map in both modes and drops the monitor's pointer to it only when deleteMap is
// nonzero. Returns 0 when there was no map, else 1.
int CVMonitorData::DeleteImageSetPS(int deleteMap)
{
    if (m_core.m_pLayoutPS == nullptr)
        return 0;
    ZeltoTraceEx(L"DeleteImageSetPS in CVVirtualMonitor S\n");
    m_core.m_pLayoutPS->Clear();
    if (deleteMap != 0) {
        // Traced before the pointer is reset, since afterwards there would be no address left to
        // log.
        ZeltoTraceEx(L"DeleteImageSetPS delete map(%d, %p) in CVVirtualMonitor\n", m_core.m_nMonitorIndex,
                     m_core.m_pLayoutPS);
        // A registered map is the manager's to free, also one it has dropped since.
        BorrowLayoutPS(nullptr);
    }
    ZeltoTraceEx(L"DeleteImageSetPS in CVVirtualMonitor E\n");
    return 1;
}

// The one entry here that loads directly without asking for a layout map. The study's report is
// opened first, with an empty key if the study is not found, and the load goes ahead in either
// case.
int CVMonitorData::SetDataByStudyKey(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey,
                                     int skip, int dataParam)
{
    CVDataStudyInfo* study = vvirtualmonitorentry::FindStudy(studyUID);
    if (IVDataManager* data = vvirtualmonitorentry::Data())
        data->OpenCurrentStudyReport(study != nullptr ? study->GetStudyKey() : CString(), 0);
    m_monitor.SetPanesBusy(1);
    m_monitor.CreateData(studyUID, seriesKey, dimensionKey, sequenceKey, skip, 0, nullptr, nullptr, dataParam, 0);
    m_monitor.SetPanesBusy(0);
    return 1;
}

void CVMonitorData::SetDataBySequence(CString studyUID, CString seriesKey, CString dimensionKey, int noVolume)
{
    // Copied before the load, so the comparison at the end does not depend on what CreateData does
    // to the member. If the monitor held study A and A is requested again, the toolbox is not
    // notified; a request for B notifies it.
    const CString before = m_core.m_strStudyUID;
    NewLayoutMapFor(studyUID);
    // The caller passes no sequence; this one comes from the modality's default layout options and
    // may be empty.
    const CString sequence = vvirtualmonitorentry::ChosenSequence(vvirtualmonitorentry::FindStudy(studyUID), seriesKey);
    m_monitor.SetPanesBusy(1);
    m_monitor.CreateData(studyUID, seriesKey, dimensionKey, sequence, 0, 0, nullptr, nullptr, -1, noVolume);
    m_monitor.SetPanesBusy(0);
    if (before != studyUID)
        vvirtualmonitorentry::RefreshStudyButton();
}

void CVMonitorData::SetDataWithLayoutPS(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey,
                                        int skip, int noVolume)
{
    const CString before = m_core.m_strStudyUID;
    NewLayoutMapFor(studyUID);
    m_monitor.SetPanesBusy(1);
    m_monitor.CreateData(studyUID, seriesKey, dimensionKey, sequenceKey, skip, 0, nullptr, nullptr, -1, noVolume);
    m_monitor.SetPanesBusy(0);
    if (before != studyUID)
        vvirtualmonitorentry::RefreshStudyButton();
}

void CVMonitorData::SetDataWithLayoutPSInCombine(CString studyUID, CString seriesKey, CVDataInstanceInfo* instance)
{
    // Tries the cheap way first: in kept state 1 or 2, an instance that has a parent series may be
    // reached by moving within what is shown. The tests run left to right, so MoveImageInCombine
    // is called only once the others hold. A result of 1 ends the call with no new map, busy
    // marking or toolbox notice; any other result falls through to a full load.
    if (instance != nullptr && instance->GetParentSeries() != nullptr &&
        (m_core.m_nKeptState == 1 || m_core.m_nKeptState == 2) && m_monitor.MoveImageInCombine(instance) == 1)
        return;
    const CString before = m_core.m_strStudyUID;
    NewLayoutMapFor(studyUID);
    m_monitor.SetPanesBusy(1);
    m_monitor.CreateData(studyUID, seriesKey, CString(), CString(), 0, 0, instance, nullptr, -1, 0);
    m_monitor.SetPanesBusy(0);
    if (before != studyUID)
        vvirtualmonitorentry::RefreshStudyButton();
}

// Differs from SetDataWithLayoutPS in replacing the layout map first and in passing 1 for both the
// skip and the following argument of CreateData.
int CVMonitorData::SetDataFromLayoutPS(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey,
                                       int dataParam)
{
    CheckLayoutMap(0);
    m_monitor.SetPanesBusy(1);
    m_monitor.CreateData(studyUID, seriesKey, dimensionKey, sequenceKey, 1, 1, nullptr, nullptr, dataParam, 0);
    m_monitor.SetPanesBusy(0);
    return 1;
}

void CVMonitorData::SetDataByKeys(CString studyUID, CString seriesKey)
{
    CheckLayoutMap(0);
    m_monitor.SetPanesBusy(1);
    m_monitor.CreateData(studyUID, seriesKey, CString(), CString(), 1, 1, nullptr, nullptr, -1, 0);
    m_monitor.SetPanesBusy(0);
}

// Returns 0 when no dimension can be determined and 2 otherwise, even if no data unit could be
// built and the load falls back on a series.
int CVMonitorData::SetDataByDimension(CString studyUID, CString dimensionUID, CString key3, CString key4, int number)
{
    CheckLayoutMap(0);
    m_monitor.SetPanesBusy(1);
    CVDataStudyInfo* study = vvirtualmonitorentry::FindStudy(studyUID);
    // The parameter is a copy, so filling in the study's first dimension does not reach the
    // caller's string.
    if (dimensionUID.IsEmpty() && study != nullptr)
        dimensionUID = study->GetDimensionUID(0);
    if (dimensionUID.IsEmpty()) {
        m_monitor.SetLoadingStatus(CVWnd::kNoImage);
        // The panes were marked busy at the top, so this early exit has to lift the mark itself.
        m_monitor.SetPanesBusy(0);
        return 0;
    }
    IVDataManager* data = vvirtualmonitorentry::Data();
    CVDataUnit* unit =
        data != nullptr ? data->CreateDataUnitForDimension(studyUID, dimensionUID, key3, key4, number) : nullptr;
    // With a data unit the dimension UID doubles as the series key. Without one the study's first
    // series takes its place, or an empty key if there is no study or no series.
    CString seriesKey = dimensionUID;
    if (unit == nullptr) {
        CVDataSeriesInfo* first = study != nullptr ? study->GetSeriesInfo(0) : nullptr;
        seriesKey = first != nullptr ? first->GetSeriesUID(0, -1) : CString();
    }
    m_monitor.CreateData(studyUID, seriesKey, dimensionUID, CString(), 1, 1, nullptr, unit, -1, 0);
    m_monitor.SetPanesBusy(0);
    return 2;
}

// Hands the 2D unit its starting cell grid: one row and as many columns as fit. Without that unit,
// the series or the layout manager nothing is sent and the load that follows still runs.
void CVMonitorData::SendDefaultCellLayout(const CString& studyUID, const CString& seriesKey)
{
    CVFunctionUnit* unit = m_monitor.FindFUByName(L"2D");
    CVDataStudyInfo* study = vvirtualmonitorentry::FindStudy(studyUID);
    CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(seriesKey, 0) : nullptr;
    if (unit == nullptr || series == nullptr)
        return;
    CVLayoutManager* manager = vmonitorlookups::LayoutManager();
    if (manager == nullptr)
        return;
    const int rows = 1;
    // The monitor's first pane ID picks the digit of the current layout name. With the name "23"
    // and ID 1, three columns are requested, and FitCellColumns has the last word on the number.
    const int columns = m_monitor.FitCellColumns(
        rows, vvirtualmonitorentry::FrameColumns(manager->GetCurrentHPName(), m_monitor.GetInfo().GetPaneID(0)));
    CString layout;
    manager->GetDefaultLayoutOption(layout, series->GetModality(), 1);
    CString text;
    // With three columns the text becomes "0|1,3": a constant 0, then rows and columns.
    text.Format(L"%d|%d,%d", 0, rows, columns);
    // Both strings are locals, so the pointers are valid only during this call.
    unit->SetValue(corbant::kUnitLayoutInfo, &layout, &text);
}

void CVMonitorData::SetDataWithCellLayout(CString studyUID, CString seriesKey, CString dimensionKey,
                                          CVDataInstanceInfo* instance)
{
    // Asks for a fresh map, then sends the cell grid before CreateData loads the images.
    CheckLayoutMap(1);
    SendDefaultCellLayout(studyUID, seriesKey);
    const CString sequence = vvirtualmonitorentry::ChosenSequence(vvirtualmonitorentry::FindStudy(studyUID), seriesKey);
    m_monitor.SetPanesBusy(1);
    // A chosen sequence takes the place of the dimension key here and the sequence argument stays
    // empty; SetDataWithCellLayoutEx replaces the sequence key instead.
    m_monitor.CreateData(studyUID, seriesKey, sequence.IsEmpty() ? dimensionKey : sequence, CString(), 0, 0, instance,
                         nullptr, -1, 0);
    m_monitor.SetPanesBusy(0);
}

int CVMonitorData::SetDataWithCellLayoutEx(CString studyUID, CString seriesKey, CString dimensionKey,
                                           CString sequenceKey)
{
    CheckLayoutMap(1);
    SendDefaultCellLayout(studyUID, seriesKey);
    const CString sequence = vvirtualmonitorentry::ChosenSequence(vvirtualmonitorentry::FindStudy(studyUID), seriesKey);
    m_monitor.SetPanesBusy(1);
    m_monitor.CreateData(studyUID, seriesKey, dimensionKey, sequence.IsEmpty() ? sequenceKey : sequence, 0, 0, nullptr,
                         nullptr, -1, 0);
    m_monitor.SetPanesBusy(0);
    return 1;
}

// Loads a set made of several keys, using the first non-empty one as the series key. A null list,
// or one with only empty keys, returns 0 before the monitor is changed; otherwise the result is 2.
int CVMonitorData::SetDataByKeyList(CString studyUID, CStringList* keys, int restoreUnitStates)
{
    if (keys == nullptr || keys->IsEmpty())
        return 0;
    std::vector<CString> listed;
    for (POSITION position = keys->GetHeadPosition(); position != nullptr;) {
        // GetNext returns the current key and advances the position, which becomes null after the
        // last one and ends the loop.
        const CString key = keys->GetNext(position);
        if (!key.IsEmpty())
            listed.push_back(key);
    }
    if (listed.empty())
        return 0;
    // The caller may pass the kept list itself. Clearing it then would empty the very list that
    // CreateDataUnitForKeys reads below. For another list holding "A", "" and "B", the kept list
    // becomes "A", "B".
    if (keys != &m_core.m_arrKeptKey) {
        m_core.m_arrKeptKey.RemoveAll();
        for (const CString& key : listed)
            m_core.m_arrKeptKey.AddTail(key);
    }
    m_monitor.SetPanesBusy(1);
    NewLayoutMapFor(m_core.m_strStudyUID);
    m_core.m_strStudyUID = studyUID;
    IVDataManager* data = vvirtualmonitorentry::Data();
    CVDataUnit* unit = data != nullptr ? data->CreateDataUnitForKeys(studyUID, keys) : nullptr;
    // The skip argument is the reverse of restoreUnitStates: a request to restore passes 0, a
    // plain load passes 1.
    m_monitor.CreateData(studyUID, listed.front(), CString(), CString(), restoreUnitStates != 0 ? 0 : 1, 1, nullptr,
                         unit, -1, 0);
    CVPresentationStateManager* states = vvirtualmonitorentry::States();
    for (const auto& fu : m_core.m_arrFU) {
        if (restoreUnitStates == 0 || states == nullptr || fu == nullptr || fu->IsShowFU() == 0)
            continue;
        CVPresentationStateAgent agent;
        // Saved states are looked up under the first key joined to the unit's name, so key "A" and
        // unit "2D" give "A2D". A unit with no saved presentation is not started here.
        if (states->OpenPresentation(&agent, listed.front() + fu->GetFUName()) != 0) {
            agent.GetNextTag();
            fu->Start();
            fu->LoadFUPS(&agent);
        }
    }
    vvirtualmonitorentry::RefreshStudyButton();
    // Lifted only after the units have been restored, so the panes stay marked busy through that
    // work too.
    m_monitor.SetPanesBusy(0);
    return 2;
}

// The study must not be null; SetMammoData tests it before calling. Passing the study's own UID as
// the series key searches all its series, any other key just that one.
bool CVMonitorData::HasImageOfLaterality(CVDataStudyInfo* study, const CString& seriesKey, int laterality)
{
    const auto matches = [laterality](CVDataSeriesInfo* series) {
        // A null series skips the loop and counts as no match, so both callers below may pass a
        // lookup result unchecked.
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            // Images without laterality text are passed over rather than converted, so they cannot
            // count as a match for either side.
            if (instance != nullptr && !instance->GetImageLaterality().IsEmpty() &&
                CVMonitorCore::LateralityFromText(instance->GetImageLaterality()) == laterality)
                return true;
        }
        return false;
    };
    if (seriesKey != study->GetStudyUID())
        return matches(study->GetSeriesInfo(seriesKey, 0));
    for (int s = 0; s < study->GetNumOfSeries(); ++s) {
        if (matches(study->GetSeriesInfo(s)))
            return true;
    }
    return false;
}

// Laterality 0 or 1 demands at least one matching image before loading; any other value, such as
// 2, loads without a search. An unknown study or a side without images ends in the no-image state.
void CVMonitorData::SetMammoData(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey,
                                 int laterality)
{
    CVDataStudyInfo* study = vvirtualmonitorentry::FindStudy(studyUID);
    if (study != nullptr &&
        ((laterality != 0 && laterality != 1) || HasImageOfLaterality(study, seriesKey, laterality))) {
        // The laterality travels on in the position where SetDataFromLayoutPS takes its dataParam.
        m_monitor.SetDataFromLayoutPS(studyUID, seriesKey, dimensionKey, sequenceKey, laterality);
        return;
    }
    // The monitor is still given the requested study and series keys, with dimension and sequence
    // left empty, although nothing is loaded.
    m_monitor.SetImageSetKeys(studyUID, seriesKey, CString(), CString());
    m_monitor.SetLoadingStatus(CVWnd::kNoImage);
}
