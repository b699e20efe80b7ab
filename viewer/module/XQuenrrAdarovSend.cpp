// The viewer module's one-way messages.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/host/ObjectIds.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/VProperties.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ViewerMessageIds.h"
#include "api/study/VDataStudyInfo.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXLogManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ModulePayloads.h"
#include "api/host/ViewCommandIds.h"
#include "base/StartedProcess.h"
#include "base/StringArray.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerMLSupport.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/options/VPropertyManager.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/workflow/DlgExportDcm.h"
#include "viewer/workflow/VZeltoDSBroker.h"
#include "viewer/workflow/ZeltoDSMessages.h"
#include "viewer/module/ViewerTextIds.h"
#include "viewer/module/ViewerPropertyIds.h"
#include "viewer/module/StudyListMessageIds.h"

#include <algorithm>
#include <cwchar>

namespace quenrr_adarov_send {

// Many messages return a plain 0 even after doing their work, so callers can read this value as
// handled but cannot read 0 as nothing done.
constexpr int kHandled = 2;

// The cast is unchecked: T must be the interface that the id stands for. A service may be absent,
// so callers here test the pointer before they use it.
template <typename T>
T* Host(UINT id)
{
    return static_cast<T*>(CXQuenrrAdarov::GetGlobalObject(id));
}

CVViewerObjectSet& Objects()
{
    return CVViewerObjectSet::Get();
}

using HotKeyAction = int (CVSysHotKeyActionProcessor::*)(UINT, UINT);

// One row of the hot-key table. Actions with other parameters, such as ActionDictate with its
// window, do not fit HotKeyAction and get their own case in Send.
struct HotKeyEntry {
    UINT id;
    HotKeyAction action;
};

// Messages 1900 to 2002 that run one action of the hot-key action processor.
constexpr HotKeyEntry kHotKeys[] = {
    {1900, &CVSysHotKeyActionProcessor::ActionReport},
    {1901, &CVSysHotKeyActionProcessor::ActionOpenERNote},
    {1902, &CVSysHotKeyActionProcessor::ActionSendStudyKey},
    {1904, &CVSysHotKeyActionProcessor::ActionExternalLink1},
    {1905, &CVSysHotKeyActionProcessor::ActionExternalLink2},
    {1906, &CVSysHotKeyActionProcessor::ActionExternalLink3},
    {1907, &CVSysHotKeyActionProcessor::ActionPrint},
    {1908, &CVSysHotKeyActionProcessor::ActionLine2DArrow},
    {1909, &CVSysHotKeyActionProcessor::ActionLine2DText},
    {1910, &CVSysHotKeyActionProcessor::ActionMarking},
    {1911, &CVSysHotKeyActionProcessor::Action3DCursor},
    {1912, &CVSysHotKeyActionProcessor::ActionSpine},
    {1913, &CVSysHotKeyActionProcessor::ActionCobbAngle},
    {1914, &CVSysHotKeyActionProcessor::ActionMeasure2DLine},
    {1915, &CVSysHotKeyActionProcessor::ActionMeasure2DAngle},
    {1917, &CVSysHotKeyActionProcessor::ActionMeasureEllips},
    {1918, &CVSysHotKeyActionProcessor::ActionMagnification},
    {1919, &CVSysHotKeyActionProcessor::ActionFIT},
    {1920, &CVSysHotKeyActionProcessor::ActionRotateLeft90},
    {1921, &CVSysHotKeyActionProcessor::ActionRotateRight90},
    {1922, &CVSysHotKeyActionProcessor::ActionRotateVertical},
    {1923, &CVSysHotKeyActionProcessor::ActionRotateHorizontal},
    {1924, &CVSysHotKeyActionProcessor::ActionWorklist},
    {1925, &CVSysHotKeyActionProcessor::ActionCloseExam},
    {1926, &CVSysHotKeyActionProcessor::ActionMammoHPSeqNext},
    {1927, &CVSysHotKeyActionProcessor::ActionMammoHPSeqPrev},
    {1929, &CVSysHotKeyActionProcessor::ActionApplyHP1},
    {1930, &CVSysHotKeyActionProcessor::ActionApplyHP2},
    {1931, &CVSysHotKeyActionProcessor::ActionApplyHP3},
    {1932, &CVSysHotKeyActionProcessor::ActionApplyHP4},
    {1933, &CVSysHotKeyActionProcessor::ActionApplyHP5},
    {1934, &CVSysHotKeyActionProcessor::ActionApplyHP6},
    {1935, &CVSysHotKeyActionProcessor::ActionApplyHP7},
    {1936, &CVSysHotKeyActionProcessor::ActionApplyHP8},
    {1937, &CVSysHotKeyActionProcessor::ActionCapture},
    {1938, &CVSysHotKeyActionProcessor::ActionKEYImage},
    {1940, &CVSysHotKeyActionProcessor::ActionToggleCrosslink},
    {1941, &CVSysHotKeyActionProcessor::ActionAutoScroll},
    {1942, &CVSysHotKeyActionProcessor::ActionSelectAll},
    {1943, &CVSysHotKeyActionProcessor::ActionRefreshExamInfo},
    {1944, &CVSysHotKeyActionProcessor::ActionInverse},
    {1945, &CVSysHotKeyActionProcessor::ActionReset},
    {1979, &CVSysHotKeyActionProcessor::ActionAutoLoading},
    {1999, &CVSysHotKeyActionProcessor::ActionAdditionalImage},
    {2002, &CVSysHotKeyActionProcessor::ActionResizeModeDialog},
};

// The study keys are equal, or the key is one of the study's related exams.
bool IsAmongDisplayed(CVDataManager& data, const CString& key)
{
    for (int i = 0; i < data.GetLoadedStudyCount(); ++i) {
        const CVDataStudyInfo* study = data.GetLoadedStudy(i);
        if (study == nullptr)
            continue;
        if (study->GetStudyKey() == key)
            return true;
        // The related exams have no count here; the walk ends at the first null, which also ends
        // the loop when a study has none.
        for (int r = 0; const CVDataStudyInfo* related = study->GetRelatedExam(r); ++r)
            if (related->GetStudyKey() == key)
                return true;
    }
    return false;
}

// Used when exams give way to another study and when the viewer quits. Keep the order: the layout
// closes its exams first, loading is told to stop next, and the layout's data is deleted last,
// after that stop.
void CloseAllExams()
{
    CVViewerObjectSet& objects = Objects();
    objects.LayoutManager().CloseExam(-1);
    objects.DataManager().StopLoading(0);
    objects.LayoutManager().DeleteData();
}

// The file name after the last separator of a stored path.
CString FileNameOf(const CString& path)
{
    // ReverseFind gives -1 when a separator is absent, so a bare name starts at 0 and comes back
    // whole. With both kinds present the later one counts: in "C:\a/b.exe" the slash at 4 wins and
    // "b.exe" is left. A path ending in a separator gives an empty name.
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return path.Mid(slash + 1);
}

} // namespace quenrr_adarov_send

// Routes a message by its id, which alone decides what data points to; the casts are unchecked, so
// sender and receiver must agree on the type. Each case returns by itself, so just the ids without
// a case reach the range check at the end. An id between 1900 and 2002 that has its own case
// therefore never becomes a hot-key action, and an unknown id gives 0.
int CXQuenrrAdarov::Send(UINT id, IXCommonModule* sender, void* data)
{
    using namespace corbant;
    CVViewerObjectSet& objects = quenrr_adarov_send::Objects();
    CVLayoutManager& layout = objects.LayoutManager();
    CVDataManager& dataManager = objects.DataManager();
    switch (id) {
    case kMsgOpenStudy:
    case kMsgOpenWithoutQuestions:
    case kMsgAddToDisplayedStudy:
        // Both marks are made before the request runs; made afterwards they would miss the work of
        // opening. Without a log manager the study still opens.
        if (auto* log = quenrr_adarov_send::Host<IXLogManager>(corbant::kGlobalLogManager)) {
            log->CheckPerformance(L"First image view", TRUE, 0);
            log->CheckPerformance(L"Last image view", TRUE, 0);
        }
        return OpenStudyRequest(id, sender, data);
    // These requests take the same path as the ones above but set no performance marks.
    case kMsgOpenLocalFolder:
    case kMsgOpenLocalFolderB:
    case kMsgOpenParentStudy:
    case kMsgAddToOpenExams:
    case kMsgOpenSeriesType6:
    case kMsgOpenSeriesType5:
    case kMsgAddStudiesOfBatch:
    case kMsgBatchEnd:
    case kMsgBatchStudyAndEnd:
    case kMsgOpenStudyMultiPatient:
    case kMsgOpenParentAndRelated:
    case kMsgOpenStudyByUID:
        return OpenStudyRequest(id, sender, data);
    case CVLoaderNotifier::kModuleMsgLoaderNotify:
    case kMsgLoaderNotification:
        // The data is the address of a document smart pointer, not the document itself. Null is
        // ignored, and the answer is 0 either way.
        if (data != nullptr)
            dataManager.OnLoaderNotification(*static_cast<IXMLDOMDocumentPtr*>(data));
        return 0;
    case kMsgUnused:
        CXMsgBox(L"This message will not be used.", 2, nullptr).DoModal();
        return 0;
    case kMsgCloseUnlessDisplayed:
        return CloseUnlessDisplayed(data);
    case kMsgInitProfile:
        return InitProfile(data);
    case kMsgToggleVMTitlebars:
        layout.DoCommand(kLayoutToggleVMTitlebars, nullptr, nullptr, nullptr);
        return 0;
    case kMsgToggleViewTitlebars:
        layout.DoCommand(kLayoutToggleViewTitlebars, nullptr, nullptr, nullptr);
        return 0;
    case kMsgToggleScoutMode: {
        CVScoutManager& scout = objects.ScoutManager();
        // Any mode other than 0 is switched to 0, so toggling twice does not bring back a mode
        // above 1: 2 becomes 0, then 1.
        scout.SetScoutLineMode(scout.GetScoutLineMode() == 0 ? 1 : 0);
        return 0;
    }
    case kMsgToggleToolPanel:
        layout.ApplyDataLayout(kDataToggleToolPanel, nullptr, nullptr, nullptr);
        return 0;
    case kMsgCloseRequest:
        return OnCloseRequest();
    case kMsgCheckMedium:
        return CheckMedium();
    case kMsgKeyMessage:
        return OnKeyMessage(data);
    case kMsgSetLoadType:
        return SetLoadType(data);
    case kMsgDictate:
        // Here data is the window handle itself, not a pointer to one. The action's own result is
        // not passed on.
        objects.HotKeyActions().ActionDictate(static_cast<HWND>(data));
        return quenrr_adarov_send::kHandled;
    case kMsgCloseAndOpenNext:
        return CloseAndOpenNext(data);
    case kMsgTogglePresetBoxes:
        layout.DoCommand(kLayoutTogglePresetBoxes, nullptr, nullptr, nullptr);
        return 0;
    case kMsgSaveExamIfNeeded: {
        CString text;
        // Saving happens just for a positive status. The text is an output the check asks for and
        // is not used, and the answer is 0 whether or not something was saved.
        if (dataManager.CheckSaveStatus(1, text) > 0)
            dataManager.SaveExam(1);
        return 0;
    }
    case kMsgSetModuleFlag:
        // The flag travels as a number inside the record's pointer field, so originator must not
        // be dereferenced for this message. INT_PTR takes the pointer's full width before the
        // value is cut to int.
        if (auto* record = static_cast<ModuleMessageRecord*>(data))
            dataManager.SetModuleFlag(static_cast<int>(reinterpret_cast<INT_PTR>(record->originator)));
        return 0;
    case kMsgShowHPDialog:
        return ShowHPDialog();
    case kMsgOpenInOutside3D:
        return ExecuteZeltoDS(data);
    case kMsgSetReservedFlag:
        if (auto* info = quenrr_adarov_send::Host<IXSystemInfo>(corbant::kGlobalSystemInfo))
            info->SetReservedFlag(1);
        return 0;
    case kMsgSetDataOwner:
        dataManager.SetOwner(data);
        return 0;
    case kMsgSetStudyStatus:
        return SetStudyStatus(data);
    case kMsgToggleThumbnailPanel:
        layout.ApplyDataLayout(kDataToggleThumbnailPanel, nullptr, nullptr, nullptr);
        return 0;
    case kMsgCreatePreview:
        // The data is the window handle itself, and the caller gets CreateContainer's result
        // instead of a fixed code.
        return objects.SimpleViewManager().CreateContainer(static_cast<HWND>(data));
    case kMsgMovePreview:
        return MovePreview(data);
    case kMsgPreviewRequest:
        if (data != nullptr)
            objects.SimpleViewManager().OpenPreview(*static_cast<IXMLDOMDocumentPtr*>(data));
        return 0;
    case kMsgExportStudyDicom:
        if (data != nullptr) {
            CDlgExportDcm dialog(*static_cast<CString*>(data), nullptr);
            DOMODAL(&dialog);
        }
        return 0;
    case kMsgOpenDemoFolder:
        return OpenDemoFolder(data);
    case kMsgUpdateDemoFolder:
        return UpdateDemoFolder(data);
    case kMsgOpenJobMode:
        return OpenJobMode(data);
    case kMsgOriginalStudyKey:
        return GetOriginalStudyKey(data);
    case kMsgOpenCurrentStudyReport:
        if (data != nullptr)
            dataManager.OpenCurrentStudyReport(CString(), *static_cast<int*>(data));
        return 0;
    default:
        break;
    }
    if (id >= 1900 && id <= 2002)
        return SendHotKeyAction(id);
    return 0;
}

// The broker lives just for this call. The data pointer goes on to it as received, null included.
int CXQuenrrAdarov::ExecuteZeltoDS(void* data)
{
    CVZeltoDSBroker broker;
    return broker.OpenStudies(static_cast<_CX_MSG_EXT_LINK_3D*>(data));
}

// Runs the table's action for the id. What the action returns is dropped, so the sender sees 0 for
// a finished action, for an id without a row and for 1928 alike.
int CXQuenrrAdarov::SendHotKeyAction(UINT id)
{
    CVViewerObjectSet& objects = quenrr_adarov_send::Objects();
    // 1928 has no row because it sets a property of the "Mammo" group instead of running an
    // action. Without that group nothing happens.
    if (id == 1928) {
        if (CVProperties* mammo = objects.PropertyManager().GetProperties(L"Mammo"))
            mammo->SetProperty(viewer_properties::kPropMammoCommand, nullptr, nullptr);
        return 0;
    }
    for (const quenrr_adarov_send::HotKeyEntry& entry : quenrr_adarov_send::kHotKeys) {
        if (entry.id != id)
            continue;
        (objects.HotKeyActions().*entry.action)(0, 0);
        // The trace follows the action, so its line in the log means that the action has returned.
        if (id == 1979)
            ZeltoTraceEx(L"CXQuenrrAdarov::Send( CX_MSG_AUTO_LOADING");
        else if (id == 1999)
            ZeltoTraceEx(L"CXQuenrrAdarov::Send( CX_MSG_ADDITIONAL_IMAGE");
        return 0;
    }
    return 0;
}

// The common door for the open messages. The id goes along because PreopenProcessing gets requests
// of different kinds through this one call.
int CXQuenrrAdarov::OpenStudyRequest(UINT id, IXCommonModule* sender, void* data)
{
    return PreopenProcessing(id, sender, data);
}

// Expects two strings: a study key and a decimal number to hold against the layout's automatic
// close count. Null data gives -1; a wrong array size, an empty key or a number below the limit
// gives 0 and closes nothing. With a limit of 3, the number 2 leaves the exams open and 3 goes on
// to the check of what is displayed.
int CXQuenrrAdarov::CloseUnlessDisplayed(void* data)
{
    auto* strings = static_cast<CStringArray*>(data);
    if (strings == nullptr)
        return -1;
    if (strings->GetSize() != 2)
        return 0;
    const CString key = strings->GetAt(0);
    if (key.IsEmpty())
        return 0;
    // Text that is no number reads as 0, which lies below any positive limit and so closes
    // nothing.
    const long number = std::wcstol(strings->GetAt(1), nullptr, 10);
    CVViewerObjectSet& objects = quenrr_adarov_send::Objects();
    const int limit = objects.LayoutManager().GetAutoCloseCount();
    // This test must come before the comparison below: with a limit of 0 every number from 0 up
    // would pass it and close the exams.
    if (limit <= 0)
        return quenrr_adarov_send::kHandled;
    if (number < limit)
        return 0;
    // A displayed study spares the exams just when the related-exam setting is 1; with another
    // setting they close even if the key is on screen. The key may also belong to a related exam
    // of a loaded study.
    if (objects.LayoutManager().GetOpenRelatedExam() == 1 &&
        quenrr_adarov_send::IsAmongDisplayed(objects.DataManager(), key))
        return quenrr_adarov_send::kHandled;
    quenrr_adarov_send::CloseAllExams();
    return quenrr_adarov_send::kHandled;
}

// Asks the user first, and just when a study is open. Any answer but OK returns 0 before anything
// has changed; otherwise the exams are closed and the companion program ends.
int CXQuenrrAdarov::OnCloseRequest()
{
    CVViewerObjectSet& objects = quenrr_adarov_send::Objects();
    if (objects.DataManager().GetOpenedStudyCount() > 0) {
        if (CXMsgBox(CVViewerMLSupport::GetString(viewer_texts::kTextQuitViewer), 0, nullptr).DoModal() != IDOK)
            return 0;
        // Auto loading is turned off before the exams close; the other way round it would still be
        // on while they do.
        if (auto* info = quenrr_adarov_send::Host<IXSystemInfo>(corbant::kGlobalSystemInfo)) {
            int off = 0;
            info->SetInfo(corbant::kSystemInfoAutoLoading, &off, nullptr);
        }
        if (CVProperties* twoD = objects.PropertyManager().GetProperties(L"2D")) {
            // The value starts at 0, so the 2D properties are not written if the property leaves
            // it unset.
            int save = 0;
            twoD->GetProperty(viewer_properties::kProp2DSyncAllChanged, &save, nullptr);
            if (save != 0)
                twoD->UpdatePropertyXML();
        }
        quenrr_adarov_send::CloseAllExams();
    }
    // This runs without open studies too, and after a refused close it is not reached.
    EndCompanion();
    return quenrr_adarov_send::kHandled;
}

// Only the companion this program started ends, by the ids recorded at its start: another
// program that happens to have the same name keeps running.
void CXQuenrrAdarov::EndCompanion()
{
    auto* server = quenrr_adarov_send::Host<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    auto* info = quenrr_adarov_send::Host<IXSystemInfo>(corbant::kGlobalSystemInfo);
    if (server == nullptr || info == nullptr || server->IsCompanionStarted() == 0)
        return;
    CString path;
    info->GetInfo(corbant::kSystemInfoCompanionProgram, &path, nullptr);
    const CString name = quenrr_adarov_send::FileNameOf(path);
    // An empty name comes from a missing path or one that ends in a separator and must not be
    // searched for. The running check keeps the log free of an ending that has nothing to end.
    if (name.IsEmpty() || IsRunningProcess(name) == 0)
        return;
    ZeltoTraceEx(L"CXQuenrrAdarov: ending %s\n", static_cast<LPCWSTR>(name));
    ProcessKill(name);
}

// Tells whether a recorded process was started from a file of this name. An empty path means no
// record for the id and gives 0. The conditional covers the whole && expression, so both parts
// must hold for 1.
int CXQuenrrAdarov::GetProcessModule(DWORD processId, CString moduleName)
{
    const CString path = GetRecordedProcessPath(processId);
    return !path.IsEmpty() && quenrr_adarov_send::FileNameOf(path) == moduleName ? 1 : 0;
}

// The search by name yields candidates, and the recorded path of each must confirm the name before
// it counts.
int CXQuenrrAdarov::IsRunningProcess(CString name)
{
    for (const DWORD process : FindRecordedProcessesNamed(name))
        if (GetProcessModule(process, name) != 0)
            return 1;
    return 0;
}

// Searches again instead of relying on an earlier IsRunningProcess, and confirms each id just
// before ending it. The result is 1 even when no process matched, so it does not tell whether one
// ended.
int CXQuenrrAdarov::ProcessKill(CString name)
{
    for (const DWORD process : FindRecordedProcessesNamed(name))
        if (GetProcessModule(process, name) != 0)
            EndRecordedProcess(process);
    return 1;
}

// Stores the load type in the settings and makes the loader take it up. Null data stores an empty
// type; a missing setting manager or setting node gives -1 and changes nothing.
int CXQuenrrAdarov::SetLoadType(void* data)
{
    auto* settings = quenrr_adarov_send::Host<IXSettingManager>(corbant::kGlobalSettingManager);
    if (settings == nullptr)
        return -1;
    CString xpath;
    // Gives "//viewer_config/General/Load_Setting".
    xpath.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"Load_Setting");
    IXMLDOMNodePtr loadSetting = settings->GetSettingNode(xpath);
    if (!loadSetting)
        return -1;
    SetAttribute(loadSetting, L"Type", data != nullptr ? *static_cast<CString*>(data) : CString());
    settings->SetSettingNode(L"General", L"Load_Setting", loadSetting);
    settings->SaveSetting();
    // The loader must read last: before the node is put back and saved it could still find the old
    // type.
    quenrr_adarov_send::Objects().Loader().ReadLoadSetting();
    return quenrr_adarov_send::kHandled;
}

// Closes the exam as the record asks, then shows the worklist or requests the next exam. The
// result is that of the close; how the opening went is seen in the trace at most.
int CXQuenrrAdarov::CloseAndOpenNext(void* data)
{
    auto* record = static_cast<OPEN_OPTION_RECORD*>(data);
    if (record == nullptr)
        return 0;
    CVViewerObjectSet& objects = quenrr_adarov_send::Objects();
    const int result = objects.HotKeyActions().ActionCloseExamAfterReading(record->nCloseOption, record->strStudyKey);
    auto* monitors = quenrr_adarov_send::Host<IXMonitorManager>(corbant::kGlobalMonitorManager);
    auto* studyList = quenrr_adarov_send::Host<IXCommonModule>(corbant::kGlobalStudyListModule);
    auto* settings = quenrr_adarov_send::Host<IXSettingManager>(corbant::kGlobalSettingManager);
    // The exam has been closed by now, so a missing service skips just the second half.
    if (monitors == nullptr || studyList == nullptr || settings == nullptr)
        return result;
    CVLayoutManager& layout = objects.LayoutManager();
    CString name = L"None";
    switch (record->nOpenOption) {
    case 1:
        name = L"Open Worklist";
        // Merged monitors are split again before the worklist is shown; in the next-exam case this
        // waits until the study list has been asked.
        layout.RollbackMergedMonitor();
        monitors->ShowWorklist(0);
        studyList->Send(corbant::kMsgShowWorklist, nullptr, nullptr);
        break;
    case 2:
    case 3: {
        name = record->nOpenOption == 2 ? CString(L"Open Next Exam") : CString(L"Open Next Exam by Orvane Reporting");
        if (record->nOpenOption == 3)
            ZeltoTraceEx(L"%s\n", static_cast<LPCWSTR>(name));
        // Option 3 asks for the next exam in any case. Option 2 does so if the close option is 0
        // or the close left no study open: with close option 1 and one study still open nothing is
        // requested. The count must be read after the close above.
        if (record->nOpenOption == 3 || record->nCloseOption == 0 || objects.DataManager().GetOpenedStudyCount() == 0) {
            // The next-exam record: a value of the setting manager, the study key, two flags.
            struct {
                // The record crosses to the study list as an untyped pointer, so the order and
                // types of these members are a contract with the receiver. It lives on the stack
                // and is gone once this block ends.
                int value;
                CString key;
                int first;
                int second;
            } next{0, record->nOpenOption == 3 ? record->strNextStudyKey : record->strStudyKey, 1, 1};
            BEGINWAITCURSOR();
            studyList->Send(corbant::kMsgOpenNextExam, nullptr, &next);
            ENDWAITCURSOR();
        }
        layout.RollbackMergedMonitor();
        break;
    }
    default:
        layout.RollbackMergedMonitor();
        break;
    }
    // Counted anew, because the request above may have opened a study in the meantime.
    if (objects.DataManager().GetOpenedStudyCount() == 0)
        monitors->NoOperation();
    ZeltoTraceEx(L"Request Open Option : [%s] => [%s]", static_cast<LPCWSTR>(record->strStudyKey),
                 static_cast<LPCWSTR>(name));
    return result;
}

// Lets the user choose a hanging protocol and applies it after OK. The answer is 0 after OK,
// cancel and an exception alike; the catch keeps exceptions from reaching the sender and leaves a
// trace.
int CXQuenrrAdarov::ShowHPDialog()
{
    CVViewerObjectSet& objects = quenrr_adarov_send::Objects();
    try {
        CVHPDlg dialog;
        RECT rect{0, 0, 0, 0};
        auto* monitors = quenrr_adarov_send::Host<IXMonitorManager>(corbant::kGlobalMonitorManager);
        // The editor covers the main frame's monitor (the first in use), not the whole desktop.
        IXMonitor* main = monitors != nullptr ? monitors->GetEnabledMonitor(0) : nullptr;
        // The choice falls back in steps: first enabled monitor, then monitor 0, then the common
        // rectangle. Without a monitor manager the rectangle stays all zero.
        if (main == nullptr && monitors != nullptr)
            main = monitors->GetMonitor(0);
        if (main != nullptr)
            main->GetMonitorRect(&rect);
        else if (monitors != nullptr)
            rect = monitors->GetMonitorsRect(0);
        dialog.CalcDialogRect(rect);
        if (dialog.DoModal() == IDOK) {
            CVLayoutManager& layout = objects.LayoutManager();
            // Display mode 0 applies the protocol through the layout as a whole, the other modes
            // to one monitor. For a rectangle of 0, 0, 1920, 1080 the point asked about is 960,
            // 540. Without a monitor manager those modes apply nothing.
            if (layout.GetDisplayMode() == 0)
                layout.ApplyHP(0, 0);
            else if (monitors != nullptr)
                // The monitor under the dialog's centre takes the chosen protocol.
                layout.ApplyHPInMonitor(
                    1, monitors->GetMonitorIndexAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 0));
            // Comes after the protocol is applied, since the new arrangement decides whether any
            // monitor loads automatically.
            layout.SetAutoLoadingTimer(layout.IsAutoLoadingInAnyMonitor());
        }
        dialog.DestroyWindow();
    } catch (...) {
        ZeltoTraceEx(L"CX_MSG_HP exception occured.\r\n");
    }
    return 0;
}

// Updates the status of a study that is already loaded; for an unknown key or an empty status
// nothing changes and the toolbars are not refreshed.
int CXQuenrrAdarov::SetStudyStatus(void* data)
{
    auto* record = static_cast<STUDY_STATUS_RECORD*>(data);
    if (record == nullptr)
        return 0;
    CVViewerObjectSet& objects = quenrr_adarov_send::Objects();
    CVDataStudyInfo* study = objects.LayoutManager().GetCurrentStudy();
    // The current study is tried first, ignoring case, and the data manager is searched just when
    // it does not match. The null test must stay in front of the key comparison.
    if (study == nullptr || study->GetStudyKey().CompareNoCase(record->strStudyKey) != 0)
        study = objects.DataManager().FindStudyByKey(record->strStudyKey);
    if (study == nullptr || record->strStatus.IsEmpty())
        return 0;
    // The record keeps the status as text and as a number through two overloads. Set both, or the
    // two would disagree.
    study->Record().SetStudyStatus(record->strStatus);
    study->Record().SetStudyStatus(record->nNumber);
    int one = 1;
    // Refreshed last, so the toolbars are drawn from the new status.
    objects.LayoutManager().DoCommand(corbant::kDataRefreshToolbars, &one, nullptr, nullptr);
    return 0;
}

int CXQuenrrAdarov::MovePreview(void* data)
{
    if (data == nullptr)
        return 0;
    IXMLDOMNodePtr document = *static_cast<IXMLDOMDocumentPtr*>(data);
    // A missing or non-numeric element leaves 0, because the text starts empty and wcstol gives 0
    // for it. The search covers the whole document, so the first match at any depth counts.
    auto number = [&](LPCWSTR xpath) {
        CString text;
        GetNodeTextByXPath(document, xpath, text);
        return static_cast<int>(std::wcstol(text, nullptr, 10));
    };
    // The values must follow the member order of RECT: left, top, right, bottom. Right and bottom
    // are passed on as edges, not as width and height.
    const RECT rect{number(L"//left"), number(L"//top"), number(L"//right"), number(L"//bottom")};
    quenrr_adarov_send::Objects().SimpleViewManager().MoveContainer(number(L"//preview_id"), rect.left, rect.top,
                                                                    rect.right, rect.bottom);
    return 0;
}
