/*
 * Runs a worklist request and stamps its outcome on the answer. The request's object text is read
 * first, then the directory manager fills the response document, and last WriteStatus marks that
 * response. m_strObject and m_nStatus hold the latest request's values for the getters.
 */
#include "Marnoc/WLVtqDcmDir.h"

#include "Marnoc/WLAnswerXml.h"
#include "Marnoc/WLVtqDirManager.h"

#include "xml/MsXml.h"

namespace wlvtqdcmdir {

const wchar_t* StatusText(int status)
{
    // A number without a name of its own reads FAIL, just as 2 does.
    switch (status) {
    case CWLVtqDcmDir::StatusSuccess:
        return L"SUCCESS";
    case CWLVtqDcmDir::StatusCancel:
        return L"CANCEL";
    default:
        return L"FAIL";
    }
}

// The first response below the worklist element in document order. The answer's own response is
// its first element child: taking it directly spares a descendant search of a large answer.
IXMLDOMNodePtr FirstResponse(const IXMLDOMNodePtr& worklist)
{
    const auto children = worklist->GetchildElements();
    if (!children.empty() && children.front().first == "response")
        return children.front().second;
    return worklist->selectSingleNode(L".//response");
}

} // namespace wlvtqdcmdir

// The manager is built before m_strObject and m_nStatus, so its constructor must not use them
// through this pointer.
CWLVtqDcmDir::CWLVtqDcmDir()
    : m_pDirManager(std::make_unique<CWLVtqDirManager>(this))
{
}

// Defined here because deleting the manager needs its full type, which the header only declares.
CWLVtqDcmDir::~CWLVtqDcmDir() = default;

void CWLVtqDcmDir::ReadObjectText(const IXMLDOMDocumentPtr& request)
{
    IXMLDOMNodePtr element = request ? request->selectSingleNode(L"worklist//request") : IXMLDOMNodePtr();
    m_strObject = wlanswer::AttributeNoCase(element, L"object");
}

HRESULT CWLVtqDcmDir::HandleConnectionRequest(const IXMLDOMDocumentPtr& request, const IXMLDOMDocumentPtr& response)
{
    ReadObjectText(request);
    // Any other object text leaves m_nStatus as it was, and that value is written.
    if (m_strObject == L"CONNECTION")
        m_nStatus = m_pDirManager->HandleConnection(request->selectSingleNode(L"worklist//request"), response);
    WriteStatus(response, m_strObject, m_nStatus);
    return m_nStatus == StatusFail ? E_FAIL : S_OK;
}

HRESULT CWLVtqDcmDir::ProcessRequest(const IXMLDOMDocumentPtr& request, const IXMLDOMDocumentPtr& response)
{
    ReadObjectText(request);
    IXMLDOMNodePtr element = request ? request->selectSingleNode(L"worklist//request") : IXMLDOMNodePtr();
    m_nStatus = m_pDirManager->Dispatch(element, response);
    WriteStatus(response, m_strObject, m_nStatus);
    // A cancel also returns S_OK; the status attribute tells it from a success.
    return m_nStatus == StatusFail ? E_FAIL : S_OK;
}

// The document must not be null. This runs after the manager has answered, so the attributes go
// onto the response already there and its content stays.
void CWLVtqDcmDir::WriteStatus(const IXMLDOMDocumentPtr& document, const CString& object, int status)
{
    IXMLDOMDocumentPtr target = document;
    IXMLDOMNodePtr worklist = target->selectSingleNode(L"worklist");
    if (!worklist)
        worklist = target->appendChild(target->createElement(L"worklist"));
    IXMLDOMElementPtr response = wlvtqdcmdir::FirstResponse(worklist);
    if (!response)
        response = worklist->appendChild(target->createElement(L"response"));
    response->setAttribute(L"component", L"DICOMDIR");
    response->setAttribute(L"status", wlvtqdcmdir::StatusText(status));
}

void CWLVtqDcmDir::WriteBatchStatus(const IXMLDOMDocumentPtr& document)
{
    // Touches only the document: m_nStatus keeps the last request's result.
    WriteStatus(document, CString(), StatusSuccess);
}
