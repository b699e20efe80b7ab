#include "Marnoc/XSimpleWorklist.h"

#include "MLSupport/VSWorklistMLSupport.h"
#include "Marnoc/WLGlobalObject.h"
#include "Marnoc/WLMediumFolder.h"
#include "Marnoc/WLTrace.h"
#include "Ylvane/XSelectMonitor.h"
#include "api/host/IXMonitorManager.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "base/CurrentDirectory.h"
#include "base/Library.h"
#include "base/StringList.h"
#include "ui/Wnd.h"
#include "xml/XMLDOMNodeList.h"

namespace simple_worklist {

constexpr UINT kMonitorManager = 1002;
constexpr UINT kMsgWorklistSearch = 1509;
constexpr UINT kMsgSendFiles = 1603;
constexpr UINT kMsgShowReport = 1708;

IXMonitorManager* Monitors() { return static_cast<IXMonitorManager*>(GetWLGlobalObject(kMonitorManager)); }

CString TextAt(const IXMLDOMNodePtr& node, LPCWSTR xpath)
{
    CString text;
    GetNodeTextByXPath(node, xpath, text);
    return text;
}

__attribute__((constructor)) void LibraryLoaded() { WLTrace(L"MARNOC.DLL Initializing!\n"); }
__attribute__((destructor)) void LibraryUnloaded() { WLTrace(L"MARNOC.DLL Terminating!\n"); }

} // namespace simple_worklist

CXSimpleWorklist::CXSimpleWorklist()
{
    wchar_t path[4096] = L"";
    GetModuleFileNameW(nullptr, path, 4096);
    CString folder(path);
    const int slash = folder.ReverseFind(L'/');
    SetCurrentDirectoryW(slash >= 0 ? folder.Left(slash + 1) : folder);
}

CXSimpleWorklist::~CXSimpleWorklist() { Destroy(); }

void* CXSimpleWorklist::GetGlobalObject(UINT id) { return GetWLGlobalObject(id); }

CString CXSimpleWorklist::ReadBurnWorklistFlag()
{
    IXMLDOMDocumentPtr burn = CreateEmptyXMLDocument(FALSE);
    if (!burn || !LoadXMLFile(burn, GetWLMediumFolder() + L"burn.xml"))
        return CString();
    IXMLDOMNodePtr directcd = SelectSingleNode(burn, L"//ulk_directcd");
    IXMLDOMNodePtr property = SelectSingleNode(directcd, L"./property");
    return simple_worklist::TextAt(property, L"worklist");
}

int CXSimpleWorklist::Init(PFN_GLOBAL_OBJECT lookup)
{
    CVSWorklistMLSupport::LoadStringTable();
    SetWLGlobalObjectFunction(lookup);
    int monitor = 0;
    IXMonitorManager* monitors = simple_worklist::Monitors();
    if (monitors != nullptr && monitors->GetMonitorCount() >= 2) {
        CXSelectMonitor choice(nullptr);
        if (choice.DoModal() == IDOK)
            monitor = choice.m_nSelected;
        monitors->SetSelectedMonitor(monitor);
    }
    // The study-list dialog places itself in the chosen monitor's frame once it exists; until
    // then the monitor is readied for it and the manager knows no study-list window.
    if ((monitors = simple_worklist::Monitors()) != nullptr) {
        if (ReadBurnWorklistFlag() != L"0") {
            monitors->ShowViewerWindow();
            monitors->ShowWorklistOnMonitor(0, SW_SHOW, 1);
        }
        monitors->SetWorklistWindow(m_pDlgCDPublisher != nullptr ? m_pDlgCDPublisher->GetSafeHwnd() : nullptr);
    }
    return 1;
}

int CXSimpleWorklist::Send(UINT id, IXCommonModule*, void* data)
{
    switch (id) {
    case simple_worklist::kMsgWorklistSearch: return SearchRelated(data);
    case simple_worklist::kMsgSendFiles: return SendFiles(data);
    case simple_worklist::kMsgShowReport: return ShowReport(data);
    default: return -1;
    }
}

int CXSimpleWorklist::SearchRelated(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    if (record == nullptr || !record->first)
        return 0;
    if (simple_worklist::TextAt(record->first, L"//pelidor_related") != L"1")
        return 0;
    const CString uid = simple_worklist::TextAt(record->first, L"//study_instance_uid");
    WLTrace(L"CXSimpleWorklist::Send related studies of %s\n", uid.GetString());
    // No study row answers before the study list has read the medium.
    record->second = IXMLDOMNodePtr();
    return 1;
}

int CXSimpleWorklist::SendFiles(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    if (record == nullptr || !record->first)
        return 0;
    CStringList files;
    IXMLDOMNodeListPtr instances = SelectNodes(record->first, L"//instance");
    while (instances) {
        IXMLDOMNodePtr instance = instances->nextNode();
        if (!instance)
            break;
        const CString location = simple_worklist::TextAt(instance, L"./file_location");
        if (!location.IsEmpty())
            files.AddTail(location);
    }
    WLTrace(L"CXSimpleWorklist::Send %d files to send\n", static_cast<int>(files.GetCount()));
    files.RemoveAll();
    return 1;
}

int CXSimpleWorklist::ShowReport(void* data)
{
    auto* record = static_cast<ModuleMessageRecord*>(data);
    if (record == nullptr || !record->first)
        return 0;
    // A study that is not listed shows nothing.
    return 1;
}

int CXSimpleWorklist::Destroy()
{
    for (CWnd** dialog : {&m_pDlgCDPublisher, &m_pDlgReport}) {
        if (*dialog == nullptr)
            continue;
        if ((*dialog)->GetSafeHwnd() != nullptr)
            (*dialog)->DestroyWindow();
        delete *dialog;
        *dialog = nullptr;
    }
    CVSWorklistMLSupport::UnloadStringTable();
    return 1;
}
