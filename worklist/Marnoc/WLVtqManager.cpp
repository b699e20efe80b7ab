/*
 * Carries one component from its XML element to a connected state and back. The constructor picks
 * the kind from the element's id, Connect sends a copy of the worklist request with the user
 * added, and Disconnect sends a request it builds itself. Both hand the component a request and an
 * empty response document and judge the outcome by the status found in that response. A kind
 * without a component leaves the response empty, which reads as a failure.
 */
#include "Marnoc/WLVtqManager.h"

#include "Marnoc/WLTrace.h"
#include "Marnoc/WLVtqDcmDir.h"
#include "Marnoc/WLXmlReaders.h"

#include "api/host/XmlHelpers.h"
#include "xml/MsXml.h"

const wchar_t* const kWLDicomDirComponentId = L"VtqDcmDirectoryAL.VtqDcmDirectory.1";
const wchar_t* const kWLQueryComponentId = L"VtqDcmQueryAL.VtqDcmQuery.1";

CWLVtqManager::CWLVtqManager(const IXMLDOMNodePtr& component)
    : m_element(component)
{
    Initialize();
}

CWLVtqManager::~CWLVtqManager()
{
    // KindDicomDir is the one kind that ever creates a component, and that component is destroyed
    // before the XML element is released.
    if (m_nKind == KindDicomDir)
        m_pComponent.reset();
    m_element.Release();
}

// The result is 0 on every path, so what was recognised shows in the kind. An id matching neither
// constant leaves KindNone, and a later Connect then fails for want of an answer.
int CWLVtqManager::Initialize()
{
    const IXMLDOMNodePtr& element = m_element;
    if (!element)
        return 0;
    try {
        IXMLDOMNodePtr idNode = element->selectSingleNode(L"id");
        const CString id = idNode ? idNode->Gettext() : CString();
        if (IXMLDOMNodePtr name = element->selectSingleNode(L"worklist/request/name"))
            m_strName = name->Gettext();
        if (id == kWLDicomDirComponentId) {
            m_pComponent = std::make_unique<CWLVtqDcmDir>();
            m_nKind = KindDicomDir;
        } else if (id == kWLQueryComponentId) {
            m_nKind = KindQuery;
        }
    } catch (const _com_error&) {
    }
    return 0;
}

int CWLVtqManager::Connect(const CString& userId)
{
    if (m_nKind == KindDicomDir && !m_pComponent)
        return 0;
    try {
        const IXMLDOMNodePtr& element = m_element;
        IXMLDOMNodePtr worklist = element ? element->selectSingleNode(L"worklist") : IXMLDOMNodePtr();
        if (!worklist)
            return 0;
        IXMLDOMDocumentPtr request = CreateEmptyXMLDocument(FALSE);
        IXMLDOMDocumentPtr response = CreateEmptyXMLDocument(FALSE);
        // Parsing the worklist's XML text gives a separate document, so the user_id appended below
        // never reaches m_element and a second Connect starts from the unchanged request.
        if (!request || !response || !request->loadXML(worklist->Getxml()))
            return 0;
        if (IXMLDOMNodePtr requestElement = request->selectSingleNode(L"//request")) {
            IXMLDOMElementPtr user = request->createElement(L"user_id");
            // An empty user id still adds the user_id element, only without text.
            if (!userId.IsEmpty())
                user->Puttext(userId);
            requestElement->appendChild(user);
        }
        if (m_nKind == KindDicomDir && m_pComponent)
            m_pComponent->HandleConnectionRequest(request, response);
        // Read whatever the status is, so a successful connection clears an earlier refusal; the
        // early returns above leave the old text in place.
        const IXMLDOMNodePtr reason = response->selectSingleNode(L"//response/reason");
        m_strRefusal = reason ? CString(static_cast<const wchar_t*>(reason->Gettext())) : CString();
        switch (GetResponseStatus(response, L"worklist")) {
        case 0:
            m_bConnected = true;
            return 1;
        case 1:
            WLTrace(L"Connection canceled\n");
            return 0;
        default:
            WLTrace(L"Cannot read the DICOMDIR file\n");
            return 0;
        }
    } catch (const _com_error&) {
        return 0;
    }
}

int CWLVtqManager::Disconnect()
{
    if (m_nKind == KindDicomDir && !m_pComponent)
        return 0;
    try {
        IXMLDOMNodePtr worklist = CreateXMLDocument(L"worklist", TRUE);
        if (!worklist || !AppendChildElement(worklist, L"request", CString(), 4, L"object", L"CONNECTION", L"action",
                                             L"DISCONNECTION"))
            return 0;
        IXMLDOMDocumentPtr request = GetOwnerDocument(worklist);
        IXMLDOMDocumentPtr response = CreateEmptyXMLDocument(FALSE);
        if (!response)
            return 0;
        if (m_nKind == KindDicomDir && m_pComponent)
            m_pComponent->HandleConnectionRequest(request, response);
        // A query source has nothing to fill the response, so it ends here with 0; the connected
        // flag falls only on an answered "SUCCESS".
        if (GetResponseStatus(response, L"worklist") != 0)
            return 0;
        m_bConnected = false;
        return 1;
    } catch (const _com_error&) {
        return 0;
    }
}
