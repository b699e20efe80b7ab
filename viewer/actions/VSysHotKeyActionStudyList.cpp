// The actions that ask the study-list module to act for the study being read: the report, the
// note, the comment, the critical result and the numbered requests with the study's key. The
// answers are not read. Dictation belongs to a privilege this system does not grant.
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "viewer/actions/VSaveJobXml.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace sys_hotkey_studylist {

constexpr UINT kReportRequest = 1708;
constexpr UINT kNoteRequest = 1721;
constexpr UINT kStudyComment = 1772;
constexpr UINT kCriticalResult = 1951;
constexpr UINT kRequest1764 = 1764;
constexpr UINT kRequest1769 = 1769;
constexpr UINT kNotMainDatabaseText = 1331;
constexpr UINT kTempVolumeRequest = 1561;
// The study-list module's external links, and its study requests: with the study's folder, with
// its key, and the second request with its key.
constexpr UINT kExternalLink1 = 1717;
constexpr UINT kExternalLink2 = 1718;
constexpr UINT kExternalLink3 = 1719;
constexpr UINT kExternalLinkPontrel = 1785;
constexpr UINT kStudyFolderRequest = 1758;
constexpr UINT kStudyKeyRequest = 1763;
constexpr UINT kStudyKeyRequest2 = 1767;

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

IXCommonModule* StudyList()
{
    return GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
}

// The monitor number recorded for the layout's active monitor.
int ActiveMonitorNumber()
{
    CVLayoutManager* layout = Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    if (parameters == nullptr)
        return 0;
    int active = -1;
    parameters->GetParam(CVParamLayout::kActiveVirtualMonitor, &active, nullptr);
    int number = 0;
    parameters->GetParam(CVParamLayout::kFrameOfImageSet, &active, &number);
    return number;
}

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The middle half of the monitor frame under the cursor (the first frame when the cursor is on
// none); empty without one. The frame's window goes to `frameWindow` when asked.
RECT RequestRect(HWND* frameWindow = nullptr)
{
    RECT rect{0, 0, 0, 0};
    if (frameWindow != nullptr)
        *frameWindow = nullptr;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(cursor.x, cursor.y) : nullptr;
    CWnd* frame = monitor != nullptr ? monitor->GetFrame() : nullptr;
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return rect;
    frame->GetWindowRect(&rect);
    if (frameWindow != nullptr)
        *frameWindow = frame->GetSafeHwnd();
    const LONG width = (rect.right - rect.left) / 4;
    const LONG height = (rect.bottom - rect.top) / 4;
    return RECT{rect.left + width, rect.top + height, rect.right - width, rect.bottom - height};
}

void SendDocument(UINT message, CVDataStudyInfo* study, IXMLDOMNodePtr request, bool withAnswer)
{
    IXCommonModule* studyList = StudyList();
    if (studyList == nullptr)
        return;
    ModuleMessageRecord record;
    record.originator = study->GetWDataObject();
    record.first = request;
    if (withAnswer)
        record.second = CreateXMLDocument(L"answer", TRUE);
    studyList->Send(message, nullptr, &record);
    ReleaseOwnerDocument(request);
    if (withAnswer)
        ReleaseOwnerDocument(record.second);
}

// The request of an external link: the frame, the study and the rectangle the outside program
// is to take.
IXMLDOMNodePtr ExternalLinkRequest(HWND frame, const CString& studyKey, const RECT& area)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    CString handle;
    handle.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frame)));
    AppendChildElement(root, L"parent_hwnd", handle, 0);
    AppendChildElement(root, L"study_key", studyKey, 0);
    IXMLDOMNodePtr position = AppendChildElement(root, L"position", CString(), 0);
    AppendChildElement(position, L"left", Decimal(area.left), 0);
    AppendChildElement(position, L"top", Decimal(area.top), 0);
    AppendChildElement(position, L"width", Decimal(area.right - area.left), 0);
    AppendChildElement(position, L"height", Decimal(area.bottom - area.top), 0);
    IXMLDOMNodePtr study = AppendChildElement(root, L"study", CString(), 0);
    AppendChildElement(study, L"STUDYKEY", studyKey, 0);
    return root;
}

} // namespace sys_hotkey_studylist

// The link's key is taken only when the study list took the link: this system's study list
// carries no outside program out, and the key (F for the first link) then goes on to the unit.
int CVSysHotKeyActionProcessor::ActionExternalLink(UINT linkId, UINT, UINT)
{
    using namespace sys_hotkey_studylist;
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetActiveStudyInfo() : nullptr;
    IXCommonModule* studyList = StudyList();
    if (study == nullptr || studyList == nullptr)
        return 0;
    ZeltoTraceEx(L"ActionExternalLink Start\n");
    HWND frame = nullptr;
    const RECT area = RequestRect(&frame);
    if (area.right <= area.left || area.bottom <= area.top)
        return 0;
    IXMLDOMNodePtr request = ExternalLinkRequest(frame, study->GetStudyKey(), area);
    ModuleMessageRecord record;
    record.originator = study->GetWDataObject();
    record.first = request;
    const int taken = studyList->Send(linkId, nullptr, &record);
    ReleaseOwnerDocument(request);
    ZeltoTraceEx(L"ActionExternalLink End\n");
    return taken > 0 ? 2 : 0;
}

int CVSysHotKeyActionProcessor::ActionExternalLink1(UINT key, UINT info)
{
    return ActionExternalLink(sys_hotkey_studylist::kExternalLink1, key, info);
}

int CVSysHotKeyActionProcessor::ActionExternalLink2(UINT key, UINT info)
{
    return ActionExternalLink(sys_hotkey_studylist::kExternalLink2, key, info);
}

int CVSysHotKeyActionProcessor::ActionExternalLink3(UINT key, UINT info)
{
    return ActionExternalLink(sys_hotkey_studylist::kExternalLink3, key, info);
}

int CVSysHotKeyActionProcessor::ActionExternalLinkPontrel(UINT key, UINT info)
{
    return ActionExternalLink(sys_hotkey_studylist::kExternalLinkPontrel, key, info);
}

int CVSysHotKeyActionProcessor::ActionTempVolume(UINT, UINT)
{
    using namespace sys_hotkey_studylist;
    ZeltoTraceEx(L"ActionTempVolume Start\n");
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetActiveStudyInfo() : nullptr;
    if (study == nullptr)
        return 0;
    CVSaveJobXml record;
    record.m_pServerDataObject = study->GetWDataObject();
    record.m_strStudyKey = study->GetStudyKey();
    // The request goes without a document.
    record.m_pDocument = nullptr;
    IXCommonModule* studyList = StudyList();
    if (studyList == nullptr)
        return 0;
    studyList->Send(kTempVolumeRequest, nullptr, &record);
    ZeltoTraceEx(L"ActionTempVolume End\n");
    return 2;
}

// Saving the layout on the server needs privilege 602, sending a host command privilege 401;
// no user of this system holds either.
int CVSysHotKeyActionProcessor::ActionSaveJobToServer(UINT, UINT)
{
    if (CheckPrivilege(602) == 0)
        return 0;
    return 0;
}

int CVSysHotKeyActionProcessor::ActionSendHostCommand(UINT, UINT)
{
    if (CheckPrivilege(401) == 0)
        return 0;
    return 0;
}

int CVSysHotKeyActionProcessor::ActionReport(UINT, UINT)
{
    using namespace sys_hotkey_studylist;
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetCurrentViewObject() : nullptr;
    if (study == nullptr)
        return 2;
    ZeltoTraceEx(L"ActionReport Start\n");
    if (study->GetWDataObject() != nullptr) {
        IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
        IXMLDOMNodePtr report =
            AppendChildElement(root, L"report", CString(), 6, L"new", L"T", L"refresh", L"F", L"mode", L"self");
        AppendChildElement(report, L"study_key", study->GetStudyKey(), 0);
        AppendChildElement(report, L"patient_id", study->GetPatientID(), 0);
        AppendChildElement(report, L"study_instance_uid", study->GetStudyUID(), 0);
        AppendChildElement(report, L"active_monitor", Decimal(ActiveMonitorNumber()), 0);
        SendDocument(kReportRequest, study, root, false);
    }
    ZeltoTraceEx(L"ActionReport End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionOpenERNote(UINT, UINT)
{
    using namespace sys_hotkey_studylist;
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetActiveStudyInfo() : nullptr;
    const int openType = study != nullptr ? study->GetOpenType() : 0;
    if (study == nullptr || openType == 2 || openType == 3 || openType == 4 || StudyList() == nullptr)
        return 2;
    ZeltoTraceEx(L"ActionOpenERNote Start\n");
    const RECT area = RequestRect();
    if (area.right <= area.left || area.bottom <= area.top)
        return 0;
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    AppendChildElement(root, L"study_key", study->GetStudyKey(), 0);
    AppendChildElement(root, L"active_monitor", Decimal(ActiveMonitorNumber()), 0);
    SendDocument(kNoteRequest, study, root, false);
    ZeltoTraceEx(L"ActionOpenERNote End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionStudyComment(UINT, UINT)
{
    using namespace sys_hotkey_studylist;
    ZeltoTraceEx(L"ActionStudyComment Start\n");
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetActiveStudyInfo() : nullptr;
    IXCommonModule* studyList = StudyList();
    if (study == nullptr || studyList == nullptr)
        return 0;
    CString key = study->GetStudyKey();
    studyList->Send(kStudyComment, nullptr, &key);
    ZeltoTraceEx(L"ActionStudyComment End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionCriticalResult(UINT, UINT)
{
    using namespace sys_hotkey_studylist;
    ZeltoTraceEx(L"ActionCriticalResult Start\n");
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetActiveStudyInfo() : nullptr;
    if (study == nullptr)
        return 2;
    if (IXCommonModule* studyList = StudyList()) {
        if (study->IsFromMainDB() == 0)
            return 0;
        CString key = study->GetStudyKey();
        studyList->Send(kCriticalResult, nullptr, &key);
    }
    ZeltoTraceEx(L"ActionCriticalResult End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionStudyListRequest1764(UINT, UINT)
{
    using namespace sys_hotkey_studylist;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->GetCurrentStudyInfo() : nullptr;
    if (study != nullptr && study->IsFromMainDB() == 0) {
        ShowTimedMessage(CVViewerMLSupport::GetString(kNotMainDatabaseText));
        return 0;
    }
    if (IXCommonModule* studyList = StudyList())
        studyList->Send(kRequest1764, nullptr, nullptr);
    return 2;
}

int CVSysHotKeyActionProcessor::ActionStudyListRequest1769(UINT, UINT)
{
    using namespace sys_hotkey_studylist;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (data == nullptr)
        return -1;
    IXCommonModule* studyList = StudyList();
    if (data->GetCurrentStudyInfo() != nullptr && studyList != nullptr)
        studyList->Send(kRequest1769, nullptr, nullptr);
    return 2;
}

int CVSysHotKeyActionProcessor::SendStudyRequest(UINT message, bool withFolder, bool mainOnly)
{
    using namespace sys_hotkey_studylist;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (data == nullptr)
        return -1;
    CVDataStudyInfo* study = data->GetCurrentStudyInfo();
    if (mainOnly && study != nullptr && study->IsFromMainDB() == 0) {
        ShowTimedMessage(CVViewerMLSupport::GetString(kNotMainDatabaseText));
        return 0;
    }
    if (study == nullptr || StudyList() == nullptr)
        return 2;
    IXMLDOMNodePtr root = CreateXMLDocument(L"study", TRUE);
    SetAttribute(root, L"study_key", study->GetStudyKey());
    if (withFolder)
        SetAttribute(root, L"folder_name", study->Record().GetFolderName());
    SendDocument(message, study, root, true);
    return 2;
}

int CVSysHotKeyActionProcessor::ActionSendStudyFolder(UINT, UINT)
{
    return SendStudyRequest(sys_hotkey_studylist::kStudyFolderRequest, true, false);
}

int CVSysHotKeyActionProcessor::ActionSendStudyKey(UINT, UINT)
{
    return SendStudyRequest(sys_hotkey_studylist::kStudyKeyRequest, false, false);
}

int CVSysHotKeyActionProcessor::ActionSendStudyKey2(UINT, UINT)
{
    return SendStudyRequest(sys_hotkey_studylist::kStudyKeyRequest2, false, true);
}

// Dictation needs privileges 103 and 107, which no user of this system holds.
int CVSysHotKeyActionProcessor::ActionDictate(UINT, UINT)
{
    return 0;
}

int CVSysHotKeyActionProcessor::ActionDictate(HWND)
{
    return 0;
}

int CVSysHotKeyActionProcessor::ActionPlayDictatedData(UINT, UINT)
{
    return 0;
}

int CVSysHotKeyActionProcessor::ActionDictate2(UINT, UINT)
{
    return 0;
}

int CVSysHotKeyActionProcessor::ActionTapeDictated(UINT, UINT)
{
    return 0;
}
