// Closing exams at the end of a reading: the exam, all exams or the patient, after the
// exam-close dialog or the toolbox's close settings, then the study list, the next exam or,
// with nothing left open, the viewer itself.
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/WinApp.h"
#include "ui/WinUserConst.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/workflow/VDlgExamClose.h"

namespace sys_hotkey_close {

constexpr UINT kAskText = 1476;
constexpr UINT kReportClose = 10074;
constexpr UINT kMayCloseViewer = 10072;
constexpr UINT kViewerStays = 10038;
constexpr UINT kShowStudyList = 1716;
constexpr UINT kNextExam = 1731;

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

IXSystemInfo* SystemInfo()
{
    return GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
}

// Null when there is no toolbox manager or it has no container; callers have to test for it.
CVTBContainerData* Container()
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    return toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
}

// Keys from the viewer's modal boxes are paused for the whole close.
void LockHotKeys(int locked)
{
    if (IXMonitorManager* monitors = Monitors())
        monitors->EnableViewerKeys(locked != 0 ? 0 : 1);
}

// A missing data manager counts as no open exam, so ActionCloseExam then returns at once.
int OpenedExams()
{
    CVDataManager* data = Data();
    return data != nullptr ? data->GetOpenedStudyCount() : 0;
}

void NotifyContainer(int option)
{
    CVTBContainerData* container = Container();
    if (container == nullptr)
        return;
    ZeltoTraceEx(L"TB_DATA_EXAMINFO Notify\n");
    container->Notify(100);
    container->Notify(173);
    if (option != 2)
        return;
    // With option 2 the container also hears about the hanging protocol key: a key of 7 sends 101,
    // and -1, no key, sends 114.
    container->Notify(container->GetHPKey() != -1 ? 101 : 114);
    container->Notify(171);
    container->Notify(109);
}

// Clears the monitors once the last exam is gone, by giving each viewer frame an empty study.
// While one exam is still open, nothing is touched.
void ShowNoStudy()
{
    CVLayoutManager* layout = Layout();
    if (layout == nullptr || OpenedExams() != 0)
        return;
    for (int i = 0; i < layout->GetViewerFrameCount(); ++i)
        layout->DisplayStudyInMonitor(i, CString());
}

// Loading again, the function units shown again after a single close, the preview updated.
void RestartAfterClose(int showUnits)
{
    ZeltoTraceEx(L"StartLoading\n");
    if (CVDataManager* data = Data())
        data->StartLoading(0);
    CVLayoutManager* layout = Layout();
    if (layout == nullptr)
        return;
    if (showUnits != 0)
        layout->StartShowFUInAllMonitors();
    // The active study is read again here, after the close, so the preview follows what is active
    // now and not the exam that was just closed.
    if (auto* preview = GetViewerObject<CVSimpleViewManager>(corbant::kViewerSimpleViewManager))
        preview->UpdateSimpleView(layout->GetActiveStudyInfo(), 0, 0);
}

// Gives the study key of what the active monitor shows, or an empty string when there is no active
// monitor, no manager or no matching study. Callers take the empty string as nothing to close.
CString StudyOnActiveMonitor()
{
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    const int monitor = CVLayoutManipulator().GetActiveMonitorIndex();
    if (layout == nullptr || data == nullptr || monitor < 0)
        return CString();
    const CString key = layout->GetMonitorStudyKey(monitor);
    // The text from the layout is tried as a study UID first and then as a study key, so either
    // form leads to the same study.
    CVDataStudyInfo* study = data->FindStudyByUID(key);
    if (study == nullptr)
        study = data->GetStudyInfoByKey(key);
    return study != nullptr ? study->GetStudyKey() : CString();
}

// The container's closing flag is up for exactly the patient's close, however it ends.
class ClosingFlag {
public:
    explicit ClosingFlag(CVTBContainerData* container) : m_container(container)
    {
        if (m_container != nullptr)
            m_container->SetClosing(1);
    }
    ~ClosingFlag()
    {
        if (m_container != nullptr)
            m_container->SetClosing(0);
    }
    // A copy would lower the flag in its own destructor while the first object still needs it
    // raised.
    ClosingFlag(const ClosingFlag&) = delete;
    ClosingFlag& operator=(const ClosingFlag&) = delete;

private:
    // Not owned; it has to outlive this object, because the destructor uses it again.
    CVTBContainerData* m_container;
};

void ClosePatient(const CString& studyKey)
{
    // The object needs a name. An unnamed temporary would be destroyed at the end of its own
    // statement, and the flag would be down before the close begins.
    const ClosingFlag closing(Container());
    CVLayoutManipulator().ActionCloseCurrentPatient(studyKey);
}

} // namespace sys_hotkey_close

// 0 when the user keeps the exams open because images arrived meanwhile; loading is running
// again then.
int CVSysHotKeyActionProcessor::AskAdditionalImages(const CString& studyKey)
{
    CVLayoutManager* layout = sys_hotkey_close::Layout();
    // The order of the tests matters: the request to the study list is sent only when the layout's
    // setting asks for the check. No layout, setting off or no change all mean the close goes on
    // without a question.
    if (layout == nullptr || layout->IsChkAddImgBeforeClosing() == 0 || ChkAdditionalImage(studyKey) == 0)
        return 1;
    // ChkAdditionalImage raised the flag again on its way out, so it is lowered once more for as
    // long as the box is open.
    SetAdditionalImageEnable(0);
    CXMsgBox box(CVViewerMLSupport::GetString(sys_hotkey_close::kAskText), 1, nullptr);
    const INT_PTR answer = DOMODAL(&box);
    SetAdditionalImageEnable(1);
    // Only the answer 2 keeps the exams; any other way of leaving the box lets the close go on.
    if (answer != 2)
        return 1;
    // Both closing actions stop loading before they get here, so keeping the exams has to start it
    // again.
    if (CVDataManager* data = sys_hotkey_close::Data())
        data->StartLoading(0);
    return 0;
}

// What one close option closes; false when the user kept the exams at the question.
bool CVSysHotKeyActionProcessor::CloseByOption(int option, const CString& activeKey, const CString& currentKey)
{
    using namespace sys_hotkey_close;
    CVLayoutManipulator manipulator;
    switch (option) {
    case 0: {
        // The active study wins over the current one: with active "A" and current "B", "A" is
        // closed. "B" is used only when no study is active.
        const CString key = !activeKey.IsEmpty() ? activeKey : currentKey;
        // In each option the question comes before anything is removed, so a false result leaves
        // the exams and their recorded times as they were.
        if (AskAdditionalImages(key) == 0)
            return false;
        RemoveStudyKey(key);
        manipulator.ActionCloseCurrentExam(key);
        return true;
    }
    case 1:
        if (AskAdditionalImages(CString()) == 0)
            return false;
        m_knownModified.clear();
        ZeltoTraceEx(L"AllExam\n");
        // Runs from the last exam to the first, because removing one moves up those behind it.
        // With three exams the indexes are 2, 1, 0; counting upwards would skip some.
        for (int i = OpenedExams() - 1; i >= 0; --i)
            if (CVDataManager* data = Data())
                data->RemoveExam(data->GetStudyKeyAt(i), 1);
        if (CVLayoutManager* layout = Layout())
            layout->DeleteData();
        return true;
    case 2: {
        // Without a study on the active monitor there is neither a question nor a patient to
        // close, but the result is still true and the caller's remaining steps run.
        const CString shown = StudyOnActiveMonitor();
        if (!shown.IsEmpty() && AskAdditionalImages(activeKey) == 0)
            return false;
        RemoveStudyKey(activeKey);
        if (!shown.IsEmpty())
            ClosePatient(shown);
        return true;
    }
    // An unknown option closes nothing and still counts as done.
    default:
        return true;
    }
}

void CVSysHotKeyActionProcessor::ReportClose(int option, const CString& accession)
{
    IXSystemInfo* info = sys_hotkey_close::SystemInfo();
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    int report = 0;
    if (info == nullptr || server == nullptr || info->GetInfo(sys_hotkey_close::kReportClose, &report, nullptr) == 0 ||
        report != 1)
        return;
    // Options 0 and 1 are both written as "StudyClose", so closing all exams gives one event, with
    // the accession number the caller passes in, and not one for each exam.
    const CString type = option == 0 || option == 1 ? CString(L"StudyClose")
                         : option == 2              ? CString(L"PatientClose")
                                                    : CString();
    CString user;
    user.Format(L"%d", server->GetUserID());
    info->WriteEpicEvent(type, user, accession);
}

void CVSysHotKeyActionProcessor::RunNextOperation(int next, const CString& currentKey)
{
    using namespace sys_hotkey_close;
    CVLayoutManager* layout = Layout();
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    if (next == 1) {
        if (layout != nullptr)
            layout->RollbackMergedMonitor();
        if (IXMonitorManager* monitors = Monitors())
            monitors->ShowWorklist(0);
        if (studyList != nullptr)
            studyList->Send(kShowStudyList, nullptr, nullptr);
        return;
    }
    if (next == 2) {
        // The next exam is requested only when the close has left none open.
        if (OpenedExams() != 0)
            return;
        // currentKey was read before the close, since after it there is no current study left to
        // ask. It tells the study list which exam was just finished.
        if (!currentKey.IsEmpty() && studyList != nullptr) {
            NextExamRecord record;
            record.key = currentKey;
            BEGINWAITCURSOR();
            studyList->Send(kNextExam, nullptr, &record);
            ENDWAITCURSOR();
        }
    }
    if (layout != nullptr)
        layout->RollbackMergedMonitor();
}

void CVSysHotKeyActionProcessor::EndViewerWhenEmpty()
{
    using namespace sys_hotkey_close;
    if (OpenedExams() != 0)
        return;
    IXSystemInfo* info = SystemInfo();
    int mayClose = 0;
    if (info == nullptr || info->GetInfo(kMayCloseViewer, &mayClose, nullptr) == 0 || mayClose != 1)
        return;
    // Starts at 1, so the viewer stays open unless GetInfo puts a 0 here.
    int stays = 1;
    info->GetInfo(kViewerStays, &stays, nullptr);
    if (stays != 0)
        return;
    ZeltoTraceEx(L"SC_CLOSE in CVSysHotKeyActionProcessor::ActionCloseExam\n");
    // The message is posted, not sent, so this action returns before the main window handles the
    // close.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

int CVSysHotKeyActionProcessor::ActionCloseExam(UINT, UINT)
{
    using namespace sys_hotkey_close;
    if (OpenedExams() == 0)
        return 2;
    ZeltoTraceEx(L"ActionCloseExam Start\n");
    LockHotKeys(1);
    CVLayoutManager* layout = Layout();
    CVTBContainerData* container = Container();
    // Without a container the close takes option 0, the single exam, followed by operation 1, the
    // study list.
    int option = container != nullptr ? container->GetExamCloseMode() : 0;
    int next = container != nullptr ? container->GetExamCloseNextOP() : 1;
    bool proceed = true;
    if (layout != nullptr && layout->GetConfirmBeforeClose() != 0) {
        CVDlgExamClose dialog;
        // A confirmed dialog replaces both settings. A cancelled one leaves proceed false, which
        // skips the close but not the unlocking of the keys below.
        proceed = DOMODAL(&dialog) == 1;
        if (proceed) {
            option = dialog.GetCloseOption();
            next = dialog.GetNextOperation();
        }
    }
    // The layout test has to come before the call, because CloseWithOptions uses the layout
    // without checking it. kept is true only when the user chose to keep the exams at the
    // question; a cancelled dialog leaves it false, so the action returns 2 and not 0.
    const bool kept = proceed && layout != nullptr && !CloseWithOptions(option, next);
    LockHotKeys(0);
    EndViewerWhenEmpty();
    ZeltoTraceEx(L"ActionCloseExam End\n");
    return kept ? 0 : 2;
}

// Steps 4 to 11 of a confirmed close.
bool CVSysHotKeyActionProcessor::CloseWithOptions(int option, int next)
{
    using namespace sys_hotkey_close;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    layout->ToggleCineInAllFrames();
    layout->SetPaneState(-1);
    layout->NotifyHostLayoutChanged(0);
    if (data != nullptr)
        data->StopLoading(0);
    // The keys and the accession number are copied out before CloseByOption, so no later step
    // relies on the study objects of exams that are already closed.
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    const CString currentKey = current != nullptr ? current->GetStudyKey() : CString();
    CVDataStudyInfo* active = layout->GetActiveStudyInfo();
    const CString activeKey = active != nullptr ? active->GetStudyKey() : CString();
    const CString accession = active != nullptr ? active->Record().GetAccessionNo() : CString();
    if (!CloseByOption(option, activeKey, currentKey))
        return false;
    ReportClose(option, accession);
    ShowNoStudy();
    NotifyContainer(option);
    RestartAfterClose(option == 0 ? 1 : 0);
    RunNextOperation(next, currentKey);
    return true;
}

// Closes without the exam-close dialog, by a number from 1 to 4: the given or active exam, all
// exams, the patient, or a list of exams. No next operation follows and the viewer is not ended
// from here.
int CVSysHotKeyActionProcessor::ActionCloseExamAfterReading(int closeOption, CString studyKey)
{
    using namespace sys_hotkey_close;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    if (closeOption < 1 || closeOption > 4 || OpenedExams() == 0 || layout == nullptr || data == nullptr)
        return 2;
    ZeltoTraceEx(L"ActionCloseExamAfterReading Start(%d)\n", closeOption);
    LockHotKeys(1);
    layout->SetPaneState(-1);
    data->StopLoading(0);
    bool closed = true;
    CVLayoutManipulator manipulator;
    switch (closeOption) {
    case 1:
        if (studyKey.IsEmpty()) {
            CVDataStudyInfo* active = layout->GetActiveStudyInfo();
            if (active == nullptr) {
                ZeltoTraceEx(L"try to close current. studyinfo is null.\n");
                // This return comes after loading was stopped and the keys were locked, so both
                // have to be undone first.
                data->StartLoading(0);
                LockHotKeys(0);
                return 0;
            }
            studyKey = active->GetStudyKey();
        }
        // The numbers here are one higher than those of CloseByOption: 1 becomes option 0 and 2
        // becomes option 1. The same key goes in twice, so there is no falling back to another
        // study.
        closed = CloseByOption(0, studyKey, studyKey);
        break;
    case 2:
        closed = CloseByOption(1, CString(), CString());
        break;
    case 3: {
        const CString shown = StudyOnActiveMonitor();
        if (!shown.IsEmpty() && AskAdditionalImages(studyKey) == 0) {
            closed = false;
            break;
        }
        RemoveStudyKey(studyKey);
        if (!shown.IsEmpty())
            ClosePatient(shown);
        break;
    }
    default:
        // studyKey holds several keys joined by "|" and cannot be asked about as one study, so the
        // empty key checks all loaded studies instead.
        if (AskAdditionalImages(CString()) == 0) {
            closed = false;
            break;
        }
        manipulator.CloseExamList(studyKey, L"|");
        break;
    }
    // AskAdditionalImages has already started loading again, so only the keys are left to unlock.
    if (!closed) {
        LockHotKeys(0);
        return 0;
    }
    ShowNoStudy();
    NotifyContainer(closeOption == 3 ? 2 : closeOption);
    RestartAfterClose(closeOption == 1 ? 1 : 0);
    LockHotKeys(0);
    ZeltoTraceEx(L"ActionCloseExamAfterReading End\n");
    return 2;
}
