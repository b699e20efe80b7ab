/*
 * Runs the study-list dialog for the host program. Init stores the host's object lookup, then
 * creates and places the dialog; Send routes numbered messages to the dialog, the protocol
 * service, or a send or report dialog; Destroy takes the windows down. A message's record carries
 * the request in its first node, and a related-study search puts its answer in the second. Init
 * has to come first, because the monitor and profile objects are fetched through the lookup it
 * stores. Handlers that need the study list test its pointer, so without it they find no study.
 */
#include "Marnoc/XSimpleWorklist.h"

#include "api/host/ObjectIds.h"
#include "MLSupport/VSWorklistMLSupport.h"
#include "Marnoc/ResultStudyItem.h"
#include "Marnoc/WLDlgCDPublisher.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLHPService.h"
#include "Marnoc/WLMediumFolder.h"
#include "Marnoc/WLSendDlg.h"
#include "Marnoc/WLSimpleReportDlg.h"
#include "Marnoc/WLTrace.h"
#include "Ylvane/XSelectMonitor.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "base/CurrentDirectory.h"
#include "base/Library.h"
#include "base/StringList.h"
#include "ui/Wnd.h"
#include "xml/XMLDOMNodeList.h"

#include <iterator>

namespace simple_worklist {

constexpr UINT kMsgWorklistSearch = 1509;
constexpr UINT kMsgSendFiles = 1603;
constexpr UINT kMsgShowReport = 1708;
constexpr UINT kMsgProtocolCreate = 1512;
constexpr UINT kMsgProtocolDelete = 1515;
constexpr UINT kMsgProtocolGet = 1523;
constexpr UINT kMsgProtocolSet = 1524;
constexpr UINT kMsgProtocolSearch = 1530;

// The service is built anew for each message, so it works with the folders and user id of that
// moment. Without a profile object the user id is -1.
CWLHPService Protocols()
{
    auto* profile = static_cast<IXInfoFromServer*>(GetWLGlobalObject(corbant::kGlobalInfoFromServer));
    const CString own = GetWLProtocolStoreFolder();
    return CWLHPService(GetWLMediumFolder() + L"HangingProtocol/", own, profile != nullptr ? profile->GetUserID() : -1);
}

IXMonitorManager* Monitors()
{
    return static_cast<IXMonitorManager*>(GetWLGlobalObject(corbant::kGlobalMonitorManager));
}

CString TextAt(const IXMLDOMNodePtr& node, LPCWSTR xpath)
{
    CString text;
    GetNodeTextByXPath(node, xpath, text);
    return text;
}

// The loader runs this function when the library is loaded, and its counterpart below when it is
// unloaded.
__attribute__((constructor)) void LibraryLoaded()
{
    WLTrace(L"MARNOC.DLL Initializing!\n");
}
__attribute__((destructor)) void LibraryUnloaded()
{
    WLTrace(L"MARNOC.DLL Terminating!\n");
}

} // namespace simple_worklist

CXSimpleWorklist::CXSimpleWorklist()
{
    wchar_t path[4096] = L"";
    // A null module means the running program, not this library, so relative paths of the whole
    // process now start at the program's folder. For "/opt/app/viewer" that is "/opt/app/"; a path
    // without a slash is used whole.
    GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    CString folder(path);
    const int slash = folder.ReverseFind(L'/');
    SetCurrentDirectoryW(slash >= 0 ? folder.Left(slash + 1) : folder);
}

CXSimpleWorklist::~CXSimpleWorklist()
{
    // The host may have called Destroy already; its null tests then skip the dialogs that are
    // gone.
    Destroy();
}

void* CXSimpleWorklist::GetGlobalObject(UINT id)
{
    return GetWLGlobalObject(id);
}

CString CXSimpleWorklist::ReadBurnWorklistFlag()
{
    IXMLDOMDocumentPtr burn = m_pDlgCDPublisher != nullptr ? m_pDlgCDPublisher->GetBurnXml() : IXMLDOMDocumentPtr();
    IXMLDOMNodePtr directcd = SelectSingleNode(burn, L"//ulk_directcd");
    IXMLDOMNodePtr property = SelectSingleNode(directcd, L"./property");
    return simple_worklist::TextAt(property, L"worklist");
}

int CXSimpleWorklist::Init(PFN_GLOBAL_OBJECT lookup)
{
    CVSWorklistMLSupport::LoadStringTable();
    // Must precede the first Monitors() call, which goes through this lookup.
    SetWLGlobalObjectFunction(lookup);
    int monitor = 0;
    IXMonitorManager* monitors = simple_worklist::Monitors();
    // The choice is offered only with two or more monitors. Cancelling keeps monitor 0, and the
    // manager is told the number either way.
    if (monitors != nullptr && monitors->GetMonitorCount() >= 2) {
        CXSelectMonitor choice(nullptr);
        if (choice.DoModal() == IDOK)
            monitor = choice.m_nSelected;
        monitors->SetSelectedMonitor(monitor);
    }
    m_pDlgCDPublisher = std::make_unique<CWLDlgCDPublisher>(nullptr);
    // Without a monitor manager Init still answers 1, but the dialog object then exists without a
    // window, which is why Destroy tests the window handle.
    if ((monitors = simple_worklist::Monitors()) == nullptr)
        return 1;
    IXMonitor* chosen = monitors->GetEnabledMonitor(monitor);
    CWnd* frame = chosen != nullptr ? chosen->GetFrame() : nullptr;
    m_pDlgCDPublisher->Create(CWLDlgCDPublisher::IDD, frame);
    // Only the exact text "0" hides the list and opens all studies at once. A missing burn
    // document or property gives other text, so the list is shown.
    if (ReadBurnWorklistFlag() != L"0") {
        m_pDlgCDPublisher->ShowWindow(SW_SHOWMAXIMIZED);
        monitors->ShowViewerWindow();
        monitors->ShowWorklistOnMonitor(0, SW_SHOW, 1);
    } else {
        m_pDlgCDPublisher->ShowWindow(SW_HIDE);
        m_pDlgCDPublisher->OpenAllStudies();
    }
    // Done for the hidden list too, so the manager holds its window handle in both cases.
    monitors->SetWorklistWindow(m_pDlgCDPublisher->GetSafeHwnd());
    return 1;
}

// The casts are unchecked: for each id handled here, data has to point to a ModuleMessageRecord.
// The handlers of this class answer 0 for a null record or one without a request node.
int CXSimpleWorklist::Send(UINT id, IXCommonModule*, void* data)
{
    switch (id) {
    case simple_worklist::kMsgWorklistSearch:
        return SearchRelated(data);
    case simple_worklist::kMsgSendFiles:
        return SendFiles(data);
    case simple_worklist::kMsgShowReport:
        return ShowReport(data);
    case simple_worklist::kMsgProtocolSearch:
        return simple_worklist::Protocols().Search(static_cast<ModuleMessageRecord*>(data));
    case simple_worklist::kMsgProtocolGet:
        return simple_worklist::Protocols().Get(static_cast<ModuleMessageRecord*>(data));
    case simple_worklist::kMsgProtocolCreate:
        return simple_worklist::Protocols().Create(static_cast<ModuleMessageRecord*>(data));
    case simple_worklist::kMsgProtocolSet:
        return simple_worklist::Protocols().Set(static_cast<ModuleMessageRecord*>(data));
    case simple_worklist::kMsgProtocolDelete:
        return simple_worklist::Protocols().Delete(static_cast<ModuleMessageRecord*>(data));
    default:
        return -1;
    }
}

int CXSimpleWorklist::SearchRelated(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    if (record == nullptr || !record->first)
        return 0;
    // Searches not marked as related are declined with 0, and the record's second node stays as it
    // was.
    if (simple_worklist::TextAt(record->first, L"//pelidor_related") != L"1")
        return 0;
    const CString uid = simple_worklist::TextAt(record->first, L"//study_instance_uid");
    WLTrace(L"CXSimpleWorklist::Send related studies of %s\n", uid.GetString());
    // Without the study-list dialog the answer is a null node and the result is still 1, so the
    // caller has to look at the node itself.
    record->second =
        m_pDlgCDPublisher != nullptr ? IXMLDOMNodePtr(m_pDlgCDPublisher->BuildStudyResponse(uid)) : IXMLDOMNodePtr();
    return 1;
}

int CXSimpleWorklist::SendFiles(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    if (record == nullptr || !record->first)
        return 0;
    CStringList files;
    IXMLDOMNodeListPtr instances = SelectNodes(record->first, L"//instance");
    // A null list skips the loop, and the first null node ends it. Instances without a file
    // location are left out of the files to send.
    while (instances) {
        IXMLDOMNodePtr instance = instances->nextNode();
        if (!instance)
            break;
        const CString location = simple_worklist::TextAt(instance, L"./file_location");
        if (!location.IsEmpty())
            files.AddTail(location);
    }
    WLTrace(L"CXSimpleWorklist::Send %d files to send\n", static_cast<int>(files.GetCount()));
    // The dialog works on a pointer to the local list, which holds because DoModal returns only
    // after the dialog is closed. The result is 1 whatever the user chose there.
    CWLSendDlg dialog(&files);
    dialog.DoModal();
    return 1;
}

int CXSimpleWorklist::ShowReport(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    if (record == nullptr || !record->first)
        return 0;
    const CString uid = simple_worklist::TextAt(record->first, L"//study_instance_uid");
    const CResultStudyItem* study = m_pDlgCDPublisher != nullptr ? m_pDlgCDPublisher->FindStudyByUid(uid) : nullptr;
    if (study == nullptr)
        return 1; // a study that is not listed shows nothing
    // A study never opened has no report node yet.
    if (!study->studyNode)
        return 0;
    // The dialog is made once and reused for later reports. If its window cannot be created the
    // object is dropped, so the next request tries again instead of meeting a dialog without a
    // window.
    if (m_pDlgReport == nullptr) {
        m_pDlgReport = std::make_unique<marnoc::CWLSimpleReportDlg>();
        if (!m_pDlgReport->Create(nullptr)) {
            m_pDlgReport.reset();
            return 0;
        }
    }
    // The report is filled in before the window appears, and the outcome of the filling is what
    // the sender gets back.
    const int shown = m_pDlgReport->ShowReport(study->studyNode);
    m_pDlgReport->ShowWindow(SW_SHOW);
    return shown;
}

int CXSimpleWorklist::Destroy()
{
    if (m_pDlgCDPublisher != nullptr) {
        // The catalogue is released while the dialog and its window still exist; the window then
        // goes before the object that owns it.
        m_pDlgCDPublisher->ReleaseCatalogue();
        if (m_pDlgCDPublisher->GetSafeHwnd() != nullptr)
            m_pDlgCDPublisher->DestroyWindow();
        m_pDlgCDPublisher.reset();
    }
    if (m_pDlgReport != nullptr) {
        if (m_pDlgReport->GetSafeHwnd() != nullptr)
            m_pDlgReport->DestroyWindow();
        m_pDlgReport.reset();
    }
    CVSWorklistMLSupport::UnloadStringTable();
    return 1;
}
