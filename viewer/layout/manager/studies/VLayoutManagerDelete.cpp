// Taking exam data off the screen: every exam, one exam, or one study of a group opened
// together. The virtual monitors, panes and frames stay; the caller lays out what comes next.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/annotation/VVolumeMeasureManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VTICManager.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VKeptPresentationStates.h"
#include "base/FileSystem.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace vlayoutmanagerdelete {

// The request sent to the study list when the last study using a dedicated function goes.
constexpr UINT kRequestFunctionEnd = 1549;

// Looked up on each call and null when no data manager is registered, so every use here checks it
// first.
CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

CVPresentationStateManager* States()
{
    return GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
}

// The object is registered under its interface, while SetActiveData is called on the concrete
// class, hence the cast. The delete paths call this before any monitor drops its data, so that the
// scout manager does not go on pointing at it.
void ClearActiveScoutData()
{
    auto* scouts = dynamic_cast<CVScoutManager*>(GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager));
    if (scouts != nullptr)
        scouts->SetActiveData(nullptr);
}

bool MeasurementManagersPresent()
{
    return GetViewerObject<CVVolumeMeasureManager>(corbant::kViewerVolumeMeasureManager) != nullptr &&
           GetViewerObject<CVTICManager>(corbant::kViewerTICManager) != nullptr;
}

// The measurements and curves of one study; each manager only when it is there.
void DeleteStudyMeasurements(const CString& studyUID)
{
    // The measurement managers file by study key, not by UID, so the study's record is needed for
    // the translation. This has to run before the exam is closed in the data manager, while the
    // record can still be found.
    CVDataManager* data = Data();
    const CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByKey(studyUID) : nullptr;
    const CString key = study != nullptr ? study->GetStudyKey() : CString();
    if (auto* volumes = GetViewerObject<CVVolumeMeasureManager>(corbant::kViewerVolumeMeasureManager))
        volumes->RemoveStudy(key);
    if (auto* curves = GetViewerObject<CVTICManager>(corbant::kViewerTICManager))
        curves->DeleteTICInfoforStudyKey(key);
}

// Does nothing without a toolbox manager or its change subject.
void NotifyExamToolbarButtons()
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVSubject* subject = toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr) {
        subject->Notify(112);
        subject->Notify(188);
    }
}

void DropStudyPresentations(const CString& studyUID)
{
    if (CVPresentationStateManager* states = States()) {
        states->RemovePresentation(studyUID);
        states->ClearStudyPresentations(studyUID);
    }
}

} // namespace vlayoutmanagerdelete

// Every virtual monitor lets go of its data and every thumbnail bar of its thumbnails and
// captures, under the layout lock; the bars' study maps go too when every exam leaves.
void CVLayoutStudies::ReleaseAllMonitorData(bool clearStudyMaps)
{
    ZeltoTraceEx(L"----------------DeleteData lock ---------------\n");
    // Held until the function returns, so the reset of the active monitor and the clearing of the
    // bars are covered as well as the monitors.
    CVLayoutLockGuard guard(m_manager, false);
    for (const auto& monitor : m_core.m_virtualMonitors) {
        ZeltoTraceEx(L"----------------VM DeleteLastData ---------------\n");
        // Each monitor releases its data before deleting it; DeleteStudyData keeps the same order.
        monitor->ReleaseData();
        ZeltoTraceEx(L"----------------VM DeleteData ---------------\n");
        monitor->DeleteData();
    }
    // The first virtual monitor becomes the active one again, as the one active before may have
    // nothing to show now.
    int first = 0;
    if (m_core.m_pParamLayout != nullptr)
        m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, &first, nullptr);
    for (const auto& frame : m_core.m_frames) {
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        // Frames without a thumbnail bar are passed over.
        if (bar == nullptr)
            continue;
        // When a single exam closes the maps are kept, because other studies may still be open.
        if (clearStudyMaps)
            bar->ClearStudyMap();
        ZeltoTraceEx(L"----------------TN DeleteData ---------------\n");
        bar->ClearThumbnails();
        ZeltoTraceEx(L"----------------TN DeleteAllCaptureData ---------------\n");
        bar->ClearCaptureList();
    }
    ZeltoTraceEx(L"----------------DeleteData Unlock ---------------\n");
}

// Without the measurement managers only their clean-up is skipped: the exams still close, as
// leaving them open would keep studies the user closed on screen.
void CVLayoutStudies::DeleteData()
{
    using namespace vlayoutmanagerdelete;
    // Functions are stopped first, while the data they work on is still there; the monitors let go
    // next, and the data manager removes the exams only after that.
    m_manager.StopAllFU(-1);
    m_manager.DeleteDemoFolderFile();
    ClearActiveScoutData();
    ReleaseAllMonitorData(true);
    if (auto* curves = GetViewerObject<CVTICManager>(corbant::kViewerTICManager))
        curves->DeleteAllTICInfo();
    ZeltoTraceEx(L"----------------RemoveAllExam ---------------\n");
    if (CVDataManager* data = Data())
        data->RemoveAllExam(1);
    ZeltoTraceEx(L"----------------DeleteAllPresentation ---------------\n");
    if (CVPresentationStateManager* states = States())
        states->RemoveAllPresentations();
    // DoCommand takes its values by address, so both need variables. This switches the cross link
    // off once no exam is left to link.
    int off = 0;
    int flag = 1;
    m_manager.DoCommand(corbant::kLayoutCrossLink, &off, &flag, nullptr);
    NotifyExamToolbarButtons();
    EndDedicatedFunctions();
}

// Every monitor is emptied, whichever study it shows, but measurements, presentations and the
// dedicated function go for this study alone. The UID is a copy, so it stays valid even if the
// caller took it from the record that closing removes.
void CVLayoutStudies::DeleteExamData(CString studyUID)
{
    using namespace vlayoutmanagerdelete;
    m_manager.StopAllFU(-1);
    ClearActiveScoutData();
    ReleaseAllMonitorData(false);
    // Before the close below, as it looks the study up in the data manager.
    DeleteStudyMeasurements(studyUID);
    ZeltoTraceEx(L"----------------Remove exam ---------------\n");
    if (CVDataManager* data = Data())
        data->SendExamClose(studyUID);
    ZeltoTraceEx(L"----------------DeletePresentation ---------------\n");
    DropStudyPresentations(studyUID);
    int off = 0;
    int flag = 1;
    m_manager.DoCommand(corbant::kLayoutCrossLink, &off, &flag, nullptr);
    NotifyExamToolbarButtons();
    ForgetDedicatedFunctionOf(studyUID);
    ZeltoTraceEx(L"----------------DeleteData End ---------------\n");
}

// Only the monitors that show the study let go of their data, under the layout lock: another
// study's monitors keep theirs.
void CVLayoutStudies::DeleteStudyData(CString studyUID)
{
    using namespace vlayoutmanagerdelete;
    ZeltoTraceEx(L"----------------DeleteData S ---------------\n");
    ClearActiveScoutData();
    // The bars drop this study only; they are not cleared as in ReleaseAllMonitorData.
    for (const auto& frame : m_core.m_frames)
        if (CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr)
            bar->CloseStudy(studyUID);
    // Remembers whether some monitor showed the study, which decides below how the exam is closed.
    bool shown = false;
    {
        // The inner block ends the lock before the measurements are deleted and the exam is
        // closed.
        CVLayoutLockGuard guard(m_manager, false);
        for (const auto& monitor : m_core.m_virtualMonitors) {
            CString study;
            CString series;
            CString sequence;
            CString dimension;
            monitor->GetImageSetKeys(study, series, sequence, dimension);
            // A monitor matches by its image set's study or by the study its core holds, in either
            // letter case. The test for an empty UID is needed because two empty strings compare
            // equal: without it, closing with no UID would empty the monitors that have no study.
            const bool showsIt = !studyUID.IsEmpty() && (study.CompareNoCase(studyUID) == 0 ||
                                                         monitor->Core().GetStudyUID().CompareNoCase(studyUID) == 0);
            if (!showsIt)
                continue;
            shown = true;
            monitor->ReleaseData();
            monitor->DeleteData();
        }
    }
    DeleteStudyMeasurements(studyUID);
    if (CVDataManager* data = Data()) {
        // A study on screen closes together with the exams of its group; one that no monitor
        // showed closes alone.
        if (shown)
            data->CloseExamsOfGroup(studyUID, 1);
        else
            data->SendExamClose(studyUID);
    }
    DropStudyPresentations(studyUID);
    ForgetDedicatedFunctionOf(studyUID);
    ZeltoTraceEx(L"----------------DeleteData E ---------------\n");
}

// Drops the study's entry and tells the study list when its function has no other user. A study
// without an entry is left at once.
void CVLayoutStudies::ForgetDedicatedFunctionOf(const CString& studyUID)
{
    const auto entry = m_core.m_dedicatedFunctions.find(studyUID);
    if (entry == m_core.m_dedicatedFunctions.end())
        return;
    // A copy, so the name does not depend on the map entry while the request is made.
    const CString name = entry->second;
    // Counted while this study's entry is still in the map, so 1 means it is the last. With two
    // studies on one function the first close finds 2 and only erases; the second finds 1 and
    // sends the request. Erasing first would break this count.
    if (m_manager.Protocols().CountDedicated(name) == 1)
        m_manager.Protocols().AskStudyList(vlayoutmanagerdelete::kRequestFunctionEnd, name);
    // Erased by key rather than through the iterator, which stays correct even if the request
    // above has changed the map.
    m_core.m_dedicatedFunctions.erase(studyUID);
}

// The argument is not used: the answer is 1 as soon as any opened study, or any study on a monitor
// in use, has a dedicated function.
int CVLayoutStudies::IsAnyStudyGrouped(CString)
{
    if (CVDataManager* data = vlayoutmanagerdelete::Data())
        for (int i = 0; i < data->GetOpenedStudyCount(); ++i)
            if (m_core.m_dedicatedFunctions.count(data->GetStudyKeyAt(i)) != 0)
                return 1;
    // The monitors are asked as well, so the check still works without a data manager.
    for (int m = 0; m < m_core.GetMonitorsInUse(); ++m)
        if (m_core.m_dedicatedFunctions.count(m_manager.GetMonitorStudyKey(m)) != 0)
            return 1;
    return 0;
}
