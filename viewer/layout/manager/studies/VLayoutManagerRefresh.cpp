// Study information that changed while studies are shown (automatic loading, the user's
// refresh, a removed series): new series and instances go into the records, the virtual monitors
// that show the changed data load it again, and the thumbnail bars of the touched studies are
// rebuilt.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/StringList.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "xml/XMLDOMNodeList.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/protocol/HPValueIds.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace vlayoutmanagerrefresh {

// Status put on a monitor once its data has been taken away. ReloadMonitors sets it just before
// the same keys are loaded again; RemoveSeriesFromDisplay leaves the emptied monitor in it.
constexpr int kLoadingStarted = 2002;
// Text of the question ResetImageSetDataAfterRefresh asks before it reloads monitors; automatic
// loading reloads without asking.
constexpr UINT kAskRefreshText = 1328;

// Looked up again on each call and possibly null, so the callers test the result before they use
// it.
CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// Gives the text alone and no sign of success; a caller that has to tell a missing attribute from
// a value uses HasAttribute.
CString Attribute(IXMLDOMNodePtr node, const wchar_t* name)
{
    CString value;
    GetAttribute(node, name, value);
    return value;
}

// Writes to number only when the attribute could be read, so the caller's preset is the default:
// MergeRefreshedData presets need_update to 1 and is_multiframe to 0.
bool HasAttribute(IXMLDOMNodePtr node, const wchar_t* name, int& number)
{
    CString value;
    if (!GetAttribute(node, name, value))
        return false;
    // Text that does not begin with a number becomes 0 and still counts as present:
    // need_update="no" gives 0, which switches the creation of the series off.
    number = static_cast<int>(std::wcstol(value.GetString(), nullptr, 10));
    return true;
}

// The elements of a selection, in document order.
std::vector<IXMLDOMNodePtr> Elements(IXMLDOMNodeListPtr list)
{
    std::vector<IXMLDOMNodePtr> elements;
    // A null list, as left by a null document, ends the loop at once and gives an empty vector, so
    // callers need no separate null case.
    for (long i = 0; list && i < list->Getlength(); ++i)
        elements.push_back(list->Getitem(i));
    return elements;
}

// Whether an element has the attribute with exactly that value; the values are compared here,
// never put into an XPath, so that a UID cannot change the selection.
bool AnyWith(const std::vector<IXMLDOMNodePtr>& elements, const wchar_t* name, const CString& value)
{
    // Exact and case-sensitive comparison; an empty selection gives false.
    return std::any_of(elements.begin(), elements.end(),
                       [&](const IXMLDOMNodePtr& element) { return Attribute(element, name) == value; });
}

// Keeps the order of first appearance: two new series of one study leave a single entry.
void AddOnce(std::vector<CString>& list, const CString& uid)
{
    if (std::find(list.begin(), list.end(), uid) == list.end())
        list.push_back(uid);
}

// Whether the monitor shows data the document names: its series by an instance, or its whole
// study by a series or else an instance.
bool ShowsNamedData(CVVirtualMonitor& monitor, const std::vector<IXMLDOMNodePtr>& series,
                    const std::vector<IXMLDOMNodePtr>& instances)
{
    CString study;
    CString seriesKey;
    CString sequence;
    CString dimension;
    monitor.GetImageSetKeys(study, seriesKey, sequence, dimension);
    // Two different keys mean that one series is shown, two equal keys the whole study. A monitor
    // with keys 1.2 and 1.2.5 is therefore touched only by an instance of series 1.2.5, not by
    // another new series of study 1.2, while one with 1.2 and 1.2 is touched by both.
    if (study != seriesKey)
        return AnyWith(instances, L"series_instance_uid", seriesKey);
    return AnyWith(series, L"study_instance_uid", study) || AnyWith(instances, L"study_instance_uid", study);
}

} // namespace vlayoutmanagerrefresh

// Brings the answer into the study records and returns the UIDs of the studies it touched, for
// ReopenThumbnailsOf. The series go first because an instance is accepted only when its series
// record is found, and that record may have been created by the first loop. Elements of studies
// without a record are skipped.
std::vector<CString> CVLayoutStudies::MergeRefreshedData(const std::vector<IXMLDOMNodePtr>& series,
                                                         const std::vector<IXMLDOMNodePtr>& instances)
{
    using namespace vlayoutmanagerrefresh;
    CVDataManager* data = Data();
    std::vector<CString> touched;
    for (const IXMLDOMNodePtr& element : series) {
        const CString studyUID = Attribute(element, L"study_instance_uid");
        // Without a data manager, or with an empty UID, study stays null and the element is
        // skipped; an empty UID therefore never gets into the touched list.
        CVDataStudyInfo* study = data != nullptr && !studyUID.IsEmpty() ? data->GetStudyInfoByKey(studyUID) : nullptr;
        if (study == nullptr || Attribute(element, L"series_instance_uid").IsEmpty())
            continue;
        // A series without need_update is created, as is one with 1. Another value creates
        // nothing, but the study still counts as touched below and its thumbnail bar is rebuilt.
        int needUpdate = 1;
        if (!HasAttribute(element, L"need_update", needUpdate) || needUpdate == 1) {
            int multiframe = 0;
            if (HasAttribute(element, L"is_multiframe", multiframe) && multiframe != 0) {
                study->CreateMultiframeSplitSeries(element, study->GetOpenType());
            } else {
                CString modality;
                GetNodeTextByXPath(element, L"modality", modality);
                // The modality is the text of a child element, not an attribute, and KO may stand
                // anywhere in it. Find returns -1 when it is absent, so position 0 has to count as
                // found. Key objects pass the flags 1 and 0 to CreateSeries, other series 0 and 1.
                const bool keyObject = modality.Find(L"KO") >= 0;
                study->CreateSeries(element, study->GetOpenType(), keyObject ? 1 : 0, keyObject ? 0 : 1, 0);
            }
        }
        AddOnce(touched, studyUID);
    }
    for (const IXMLDOMNodePtr& element : instances) {
        const CString studyUID = Attribute(element, L"study_instance_uid");
        const CString seriesUID = Attribute(element, L"series_instance_uid");
        CVDataStudyInfo* study = data != nullptr && !studyUID.IsEmpty() ? data->GetStudyInfoByKey(studyUID) : nullptr;
        CVDataSeriesInfo* owner =
            study != nullptr && !seriesUID.IsEmpty() ? study->GetSeriesInfo(seriesUID, 0) : nullptr;
        // Covers an unknown study, an empty series UID and a series without a record; none of them
        // marks the study as touched.
        if (owner == nullptr)
            continue;
        // The series reads the instance elements of the node it is given.
        owner->CreateInstance(GetParentNode(element), 0);
        AddOnce(touched, studyUID);
    }
    return touched;
}

// Each monitor that still shows data is emptied and loads the same keys again: 2 when one did.
int CVLayoutStudies::ReloadMonitors(const std::vector<CVVirtualMonitor*>& monitors)
{
    int result = 0;
    for (CVVirtualMonitor* monitor : monitors) {
        // Monitors still loading are left to finish, and those without a data unit have nothing to
        // load again; neither changes the result.
        if (monitor->IsLoadingFinished() == 0 || monitor->GetDataUnit() == nullptr)
            continue;
        // The units are stopped while the data they work on is still in place; the monitor is
        // emptied a few steps below.
        monitor->StopFUs(-1);
        CString keys[4];
        // The keys have to be read before the monitor is emptied, since they are what it loads
        // again afterwards.
        monitor->GetImageSetKeys(keys[0], keys[1], keys[2], keys[3]);
        monitor->SetCurrentTool(0, 1, 0);
        // Empty keys take the data away, so that the load below starts from an empty monitor and
        // picks up the merged records.
        monitor->SetDataByStudyKey(CString(), CString(), CString(), CString(), 0, -1);
        monitor->SetLoadingStatus(vlayoutmanagerrefresh::kLoadingStarted);
        monitor->SetDataFromLayoutPS(keys[0], keys[1], keys[2], keys[3], -1);
        result = 2;
    }
    return result;
}

// Rebuilds only the bars whose current study is in the list. A bar without a study is passed over,
// because MergeRefreshedData never lists an empty UID.
void CVLayoutStudies::ReopenThumbnailsOf(const std::vector<CString>& studies)
{
    for (const auto& frame : m_core.m_frames) {
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        if (bar == nullptr)
            continue;
        // Copied before the bar is cleared, because the same study is opened in it again below, in
        // the mode the bar reports.
        const CString shown = bar->GetCurrentStudyUID();
        if (std::find(studies.begin(), studies.end(), shown) == studies.end())
            continue;
        bar->ClearThumbnails();
        bar->OpenThumbnail(shown, bar->GetThumbnailMode(), 0, nullptr);
    }
}

// Goes to all virtual monitors, not just the reloaded ones. The callers send it last, when
// records, monitors and bars have taken their new state.
void CVLayoutStudies::SendRefreshedToMonitors()
{
    for (const auto& monitor : m_core.m_virtualMonitors)
        monitor->SetValue(corbant::kLayoutStudyDataChanged, nullptr, nullptr);
}

// Takes the answer of automatic loading: finds the monitors that show named data, merges the
// records, reloads those monitors, rearranges the image sets, then rebuilds the bars and informs
// the monitors. Returns 2 when a monitor was reloaded, otherwise 0, even if new records were
// added.
int CVLayoutStudies::ResetImageSetDataAfterAutoLoading(IXMLDOMNodePtr answer)
{
    using namespace vlayoutmanagerrefresh;
    ZeltoTraceEx(L"ResetImageSetDataAfterAutoLoading start\n");
    IXMLDOMNodeListPtr seriesList = answer ? SelectNodes(answer, L"//series") : IXMLDOMNodeListPtr();
    IXMLDOMNodeListPtr instanceList = answer ? SelectNodes(answer, L"//instance") : IXMLDOMNodeListPtr();
    const std::vector<IXMLDOMNodePtr> series = Elements(seriesList);
    const std::vector<IXMLDOMNodePtr> instances = Elements(instanceList);

    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    // Plain pointers to monitors that m_core.m_virtualMonitors goes on owning, so they hold only
    // while that list is unchanged.
    std::vector<CVVirtualMonitor*> affected;
    for (const auto& monitor : m_core.m_virtualMonitors) {
        if (monitor->IsLoadingFinished() == 0)
            continue;
        // Stays 0 when there is no protocol manager; then only m_nAddImageCheck can let a monitor
        // in.
        int automatic = 0;
        if (protocols != nullptr)
            protocols->GetHP(monitor->GetFirstMonitor(), corbant::kHPAutomaticLoading, &automatic, nullptr);
        if ((automatic != 0 || m_core.m_nAddImageCheck != 0) && ShowsNamedData(*monitor, series, instances))
            affected.push_back(monitor.get());
    }
    // Elements that no monitor shows are no reason to stop: they still go into the records and the
    // bars. With no elements at all, affected is empty as well, since ShowsNamedData then finds no
    // match.
    if ((!seriesList && !instanceList) || (affected.empty() && series.empty() && instances.empty())) {
        ZeltoTraceEx(L"ResetImageSetDataAfterAutoLoading: nothing to do\n");
        return 0;
    }
    // Has to come before the reload, which would otherwise load the keys from records that lack
    // the new series and instances.
    const std::vector<CString> touched = MergeRefreshedData(series, instances);
    ZeltoTraceEx(L"ResetImageSetDataAfterAutoLoading: %d virtual monitors affected\n",
                 static_cast<int>(affected.size()));
    const int result = ReloadMonitors(affected);
    ZeltoTraceEx(L"ResetImageSetDataAfterAutoLoading: %d virtual monitors affected\n",
                 static_cast<int>(affected.size()));
    // Asked after the reload, which has just put monitors into the loading state. Monitors still
    // loading and a single-monitor value of 0 lead to a recount followed by packing; in the other
    // cases the image sets move up by the number of answered series.
    if (m_manager.Protocols().IsAnyMonitorStillLoading() != 0 && m_manager.Protocols().GetSingleMonitorHPValue() == 0) {
        m_manager.Protocols().RecountLoadingMonitors();
        PackImageSetsAfterAutoLoading(answer);
    } else {
        ShiftImageSetsAfterAutoLoading(answer);
    }
    ReopenThumbnailsOf(touched);
    ZeltoTraceEx(L"ResetImageSetDataAfterAutoLoading: %d virtual monitors\n", m_manager.GetVirtualMonitorCount());
    SendRefreshedToMonitors();
    ZeltoTraceEx(L"ResetImageSetDataAfterAutoLoading end\n");
    return result;
}

// The user's refresh: the same merge and reload as after automatic loading, but without its
// protocol condition, with a question first, and with the image sets left in their places.
int CVLayoutStudies::ResetImageSetDataAfterRefresh(IXMLDOMNodePtr document)
{
    using namespace vlayoutmanagerrefresh;
    ZeltoTraceEx(L"CVLayoutManager::ResetImageSetDataAfterRefresh S\n");
    IXMLDOMNodeListPtr seriesList = document ? SelectNodes(document, L"//series") : IXMLDOMNodeListPtr();
    IXMLDOMNodeListPtr instanceList = document ? SelectNodes(document, L"//instance") : IXMLDOMNodeListPtr();
    const std::vector<IXMLDOMNodePtr> series = Elements(seriesList);
    const std::vector<IXMLDOMNodePtr> instances = Elements(instanceList);
    std::vector<CVVirtualMonitor*> affected;
    for (const auto& monitor : m_core.m_virtualMonitors)
        if (monitor->IsLoadingFinished() != 0 && ShowsNamedData(*monitor, series, instances))
            affected.push_back(monitor.get());
    // Asked only when a monitor would be reloaded, and before the merge, so that cancelling leaves
    // records, monitors and bars as they were.
    if (!affected.empty() && CXMsgBox(CVViewerMLSupport::GetString(kAskRefreshText), 0, nullptr).DoModal() == IDCANCEL)
        return 0;
    // With no elements named no monitor can be affected, so the user has not been asked anything
    // when this return is taken.
    if (series.empty() && instances.empty())
        return 0;
    const std::vector<CString> touched = MergeRefreshedData(series, instances);
    ZeltoTraceEx(L"CVLayoutManager::ResetImageSetDataAfterRefresh 2 (%d)\n", static_cast<int>(affected.size()));
    // Gives 0 when no monitor was reloaded, although records and bars may have changed.
    const int result = ReloadMonitors(affected);
    ZeltoTraceEx(L"CVLayoutManager::ResetImageSetDataAfterRefresh 3 (%d)\n", static_cast<int>(affected.size()));
    ReopenThumbnailsOf(touched);
    ZeltoTraceEx(L"CVLayoutManager::ResetImageSetDataAfterRefresh 4 (%d)\n", m_manager.GetVirtualMonitorCount());
    SendRefreshedToMonitors();
    ZeltoTraceEx(L"CVLayoutManager::ResetImageSetDataAfterRefresh E\n");
    return result;
}

// Empties the monitors that show the series, alone or within its whole study, deletes its records
// and opens the bars again. Returns 2 once there is a data manager, even if no monitor showed the
// series.
int CVLayoutStudies::RemoveSeriesFromDisplay(CString studyUID, CString seriesUID)
{
    CVDataManager* data = vlayoutmanagerrefresh::Data();
    if (data == nullptr)
        return 0;
    std::vector<CVVirtualMonitor*> showing;
    for (const auto& monitor : m_core.m_virtualMonitors) {
        CString keys[4];
        monitor->GetImageSetKeys(keys[0], keys[1], keys[2], keys[3]);
        CVDataStudyInfo* study = data->FindStudyByUID(keys[0]);
        if (monitor->IsLoadingFinished() == 0 || study == nullptr)
            continue;
        // The key is resolved to a series record and that record's UID is compared, not the key
        // itself. For a whole study there is no single series, so shown stays null and the second
        // half of the test decides.
        CVDataSeriesInfo* shown = keys[0] != keys[1] ? study->GetSeriesInfo(keys[1], 0) : nullptr;
        if ((shown != nullptr && shown->GetSeriesUID(1, -1) == seriesUID) ||
            (keys[0] == keys[1] && keys[0] == studyUID))
            showing.push_back(monitor.get());
    }
    // Loading rests from here until StartLoading below, while monitors let go of the data and
    // records are deleted. A return added in between would leave it stopped.
    data->StopLoading(0);
    for (CVVirtualMonitor* monitor : showing) {
        if (monitor->GetDataUnit() == nullptr)
            continue;
        monitor->StopFUs(-1);
        monitor->SetCurrentTool(0, 1, 0);
        // Emptied as in ReloadMonitors, but no load follows, not even for a monitor that showed
        // the whole study.
        monitor->SetDataByStudyKey(CString(), CString(), CString(), CString(), 0, -1);
        monitor->SetLoadingStatus(vlayoutmanagerrefresh::kLoadingStarted);
    }
    // The bars of the study are cleared now and opened again once the series is gone.
    std::vector<std::pair<CVThumbnailContainer*, bool>> bars;
    for (const auto& frame : m_core.m_frames)
        if (CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr) {
            // Noted before the bar is cleared, because the decision to reopen it is taken after
            // the deletion.
            const bool ofStudy = bar->GetCurrentStudyUID() == studyUID;
            if (ofStudy)
                bar->ClearThumbnails();
            bars.emplace_back(bar, ofStudy);
        }
    // A study can be loaded itself or hang as a related exam on another loaded study, so each
    // loaded study is searched and the series deleted from each record found.
    for (int i = 0; i < data->GetLoadedStudyCount(); ++i) {
        CVDataStudyInfo* study = data->GetLoadedStudy(i);
        CVDataStudyInfo* holder = study == nullptr                   ? nullptr
                                  : study->GetStudyUID() == studyUID ? study
                                                                     : study->GetRelatedExam(studyUID);
        if (holder != nullptr)
            holder->DeleteSeries(seriesUID);
    }
    data->StartLoading(0);
    // Asked after the deletion. A bar that showed the study is opened again in either case; a bar
    // without a study takes it only if it is still known; a bar of another study is left alone.
    const bool known = data->FindStudyByUID(studyUID) != nullptr;
    for (const auto& [bar, ofStudy] : bars)
        if (ofStudy || (bar->GetCurrentStudyUID().IsEmpty() && known))
            bar->OpenThumbnail(studyUID, bar->GetThumbnailMode(), 0, nullptr);
    SendRefreshedToMonitors();
    return 2;
}

// Each unit shown on a monitor of the changed data writes its state back to the presentation
// states, so that saving the exam sends it.
int CVLayoutStudies::UpdateLayoutFromDataToPS(CStringList* studies, CStringList* series)
{
    ZeltoTraceEx(L"CVLayoutManager::UpdateLayoutFromDataToPS S\n");
    std::vector<CVVirtualMonitor*> collected;
    for (const auto& monitor : m_core.m_virtualMonitors) {
        if (monitor->IsLoadingFinished() == 0)
            continue;
        CString keys[4];
        monitor->GetImageSetKeys(keys[0], keys[1], keys[2], keys[3]);
        // One series shown: its key among the series; a whole study: its key among the studies.
        CStringList* list = keys[0] != keys[1] ? series : studies;
        // The same test as for the list above, so that a series key is never looked for among the
        // studies or the other way round.
        const CString& key = keys[0] != keys[1] ? keys[1] : keys[0];
        // A null list gives no start position and collects nothing. GetNext moves the position
        // itself, hence the loop has no step.
        for (POSITION at = list != nullptr ? list->GetHeadPosition() : nullptr; at != nullptr;)
            if (list->GetNext(at) == key)
                collected.push_back(monitor.get());
    }
    ZeltoTraceEx(L"CVLayoutManager::UpdateLayoutFromDataToPS 2(%d)\n", static_cast<int>(collected.size()));
    for (CVVirtualMonitor* monitor : collected) {
        CVDataUnit* unit = monitor->IsLoadingFinished() != 0 ? monitor->GetDataUnit() : nullptr;
        CVDataStudyInfo* base = unit != nullptr ? unit->GetBaseStudy() : nullptr;
        for (const wchar_t* name : {L"2D", L"FMX", L"Mammo", L"VR", L"MIP"}) {
            // A unit is looked up only when there is a base study, and that exists only with a
            // data unit, so unit and base can be used below without another test. Units that are
            // not shown are skipped.
            CVFunctionUnit* shown = base != nullptr ? monitor->FindFUByName(name) : nullptr;
            if (shown == nullptr || shown->IsShowFU() == 0)
                continue;
            shown->Stop();
            shown->Start();
            ZeltoTraceEx(L"CVLayoutManager::UpdateLayoutFromDataToPS 3(%s)\n", name);
            shown->UpdateFUFromDataToPS();
            ZeltoTraceEx(L"CVLayoutManager::UpdateLayoutFromDataToPS 4(%s)\n", name);
            // With a volume series only that series is flagged, with 1; otherwise all series of
            // the base study are, with 0.
            if (CVDataSeriesInfo* volume = unit->GetVolumeSeriesInfo())
                volume->SetPSUpdatedFlag(1);
            else
                for (int s = 0; s < base->GetNumOfSeries(); ++s)
                    base->GetSeriesInfo(s)->SetPSUpdatedFlag(0);
        }
    }
    ZeltoTraceEx(L"CVLayoutManager::UpdateLayoutFromDataToPS E\n");
    // The same value whether or not a monitor was collected.
    return 2;
}
