#include "Marnoc/WLCatalogueRequests.h"

#include "Marnoc/WLTrace.h"
#include "Marnoc/WLVtqDcmDir.h"
#include "Marnoc/WLVtqManager.h"

#include "api/host/XmlHelpers.h"
#include "base/Library.h"
#include "xml/MsXml.h"

namespace wlcataloguerequests {

CString ProgramFolder()
{
    wchar_t path[260] = L"";
    GetModuleFileNameW(nullptr, path, 260);
    CString folder(path);
    const int slash = folder.ReverseFind(L'/');
    return slash >= 0 ? folder.Left(slash) : folder;
}

} // namespace wlcataloguerequests

CWLCatalogueRequests::CWLCatalogueRequests(const CString& mediumFolder) : m_strMediumFolder(mediumFolder) {}

CWLCatalogueRequests::~CWLCatalogueRequests()
{
    FreeManagers();
}

void CWLCatalogueRequests::BuildFolderRequest()
{
    m_componentRoot = CreateXMLDocument(L"component", TRUE);
    if (!m_componentRoot)
        return;
    WLTrace(L"ProgramRootPath = %s\n", wlcataloguerequests::ProgramFolder().GetString());
    CString name;
    name.Format(L"DICOM DIR(%s)", m_strMediumFolder.GetString());
    WLTrace(L"drivename = %s\n", name.GetString());
    IXMLDOMNodePtr folder = AppendChildElement(m_componentRoot, L"folder", CString(), 6, L"type", L"SEARCH_FILTER",
                                               L"property", L"SYSTEM", L"name", name.GetString());
    IXMLDOMNodePtr request = AppendChildElement(folder, L"request", CString(), 6, L"step", L"0", L"object",
                                                L"PATIENT", L"action", L"SEARCH");
    if (!AppendChildElement(request, L"condition", CString(), 2, L"type", L"AND"))
        m_componentRoot.Release();
}

IXMLDOMNodePtr CWLCatalogueRequests::BuildConnectionDocument(const IXMLDOMNodePtr& componentRoot) const
{
    IXMLDOMNodePtr category = CreateXMLDocument(L"category", TRUE);
    IXMLDOMNodeListPtr folders = SelectNodes(componentRoot, L"//folder");
    if (!category || !folders)
        return category;
    for (IXMLDOMNodePtr folder = folders->nextNode(); folder; folder = folders->nextNode()) {
        CString name;
        GetAttribute(folder, L"name", name);
        // "DICOM DIR(" and ")" around the folder.
        const CString drive = name.GetLength() > 11 ? name.Mid(10, name.GetLength() - 11) : CString();
        IXMLDOMNodePtr component = AppendChildElement(category, L"component", CString(), 0);
        AppendChildElement(component, L"id", kWLDicomDirComponentId, 0);
        IXMLDOMNodePtr worklist = AppendChildElement(component, L"worklist", CString(), 0);
        IXMLDOMNodePtr request = AppendChildElement(worklist, L"request", CString(), 4, L"object", L"CONNECTION",
                                                    L"action", L"CONNECTION");
        AppendChildElement(request, L"name", name, 0);
        AppendChildElement(request, L"drive", drive, 0);
        AppendChildElement(request, L"desc", CString(), 0);
    }
    return category;
}

void CWLCatalogueRequests::CreateManagers()
{
    if (!m_connectionRoot)
        return;
    m_managers = std::make_unique<std::vector<std::unique_ptr<CWLVtqManager>>>();
    m_managers->reserve(10);
    IXMLDOMNodeListPtr components = SelectNodes(m_connectionRoot, L"//component");
    if (!components)
        return;
    for (IXMLDOMNodePtr component = components->nextNode(); component; component = components->nextNode())
        m_managers->push_back(std::make_unique<CWLVtqManager>(component));
}

IXMLDOMDocumentPtr CWLCatalogueRequests::BuildPatientSearch() const
{
    IXMLDOMNodePtr worklist = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr source = SelectSingleNode(SelectSingleNode(m_componentRoot, L"folder"), L"./request");
    CString step, object, action;
    if (!worklist || !GetAttribute(source, L"step", step) || !GetAttribute(source, L"object", object) ||
        !GetAttribute(source, L"action", action))
        return IXMLDOMDocumentPtr();
    IXMLDOMNodePtr request = AppendChildElement(worklist, L"request", CString(), 6, L"step", step.GetString(),
                                                L"object", object.GetString(), L"action", action.GetString());
    if (!AppendChildElement(request, L"condition", CString(), 2, L"type", L"AND"))
        return IXMLDOMDocumentPtr();
    for (const wchar_t* name : {L"sort", L"order", L"step", L"patient_id", L"patient_name", L"patient_birth_dttm",
                                L"patient_sex"})
        if (!AppendChildElement(request, name, CString(), 0))
            return IXMLDOMDocumentPtr();
    return GetOwnerDocument(worklist);
}

CWLVtqManager* CWLCatalogueRequests::GetManager(int index) const
{
    if (!m_managers || index < 0 || index >= static_cast<int>(m_managers->size()))
        return nullptr;
    return (*m_managers)[static_cast<size_t>(index)].get();
}

int CWLCatalogueRequests::ConnectFirstManager()
{
    CWLVtqManager* manager = GetManager(0);
    if (manager == nullptr)
        return -1;
    m_nCurrent = 0;
    if (manager->IsConnected())
        return 0;
    return manager->Connect(CString()) == 1 ? 0 : -1;
}

void CWLCatalogueRequests::DispatchRequest(const IXMLDOMDocumentPtr& request, const IXMLDOMDocumentPtr& response)
{
    CWLVtqManager* manager = GetManager(m_nCurrent);
    if (manager != nullptr && manager->GetComponentObject() != nullptr)
        manager->GetComponentObject()->ProcessRequest(request, response);
}

int CWLCatalogueRequests::RunRequest(const IXMLDOMDocumentPtr& request, IXMLDOMDocumentPtr response)
{
    if (ConnectFirstManager() == -1) {
        // The medium's refusal, where its component gave one, is the answer's reason.
        const CWLVtqManager* manager = GetManager(0);
        if (response && manager != nullptr && !manager->GetRefusal().IsEmpty()) {
            IXMLDOMElementPtr worklist = response->createElement(L"worklist");
            IXMLDOMElementPtr answer = response->createElement(L"response");
            IXMLDOMElementPtr reason = response->createElement(L"reason");
            reason->Puttext(manager->GetRefusal());
            answer->appendChild(reason);
            worklist->appendChild(answer);
            response->appendChild(worklist);
        }
        return -1;
    }
    if (!response)
        response = CreateEmptyXMLDocument(TRUE);
    DispatchRequest(request, response);
    return 0;
}

void CWLCatalogueRequests::FreeManagers()
{
    if (!m_managers)
        return;
    for (const std::unique_ptr<CWLVtqManager>& manager : *m_managers)
        if (manager->IsConnected())
            manager->Disconnect();
    m_managers.reset();
    m_nCurrent = -1;
}

int CWLCatalogueRequests::GetManagerCount() const
{
    return m_managers ? static_cast<int>(m_managers->size()) : 0;
}
