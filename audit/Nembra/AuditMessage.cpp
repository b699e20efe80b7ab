/*
 * Owns the XML document of one audit message and builds it up from parts. The constructor makes
 * the document and a root element but leaves the two apart; the factory methods give each part the
 * root as its parent node, and Append puts a finished part under it. The root joins the document
 * only when the XML is asked for or saved. Saving first reserves a file name that nobody else has,
 * then writes over that reserved file.
 */
#include "Nembra/AuditMessage.h"

#include "Nembra/AppendElement.h"
#include "Nembra/AuditEvent.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace nembra {

namespace {

// The constructor passes the length of this table as a literal 8, so a new entry needs that number
// changed too. The lower-case save still matches Save, since lookup ignores case.
constexpr DispatchName kMessageNames[] = {
    {L"CreateAuditEvent", 1}, {L"CreateActiveParticipant", 2}, {L"CreateAuditSource", 3},
    {L"CreateParticipantObject", 4}, {L"Append", 5}, {L"GetAuditMessageXML", 6}, {L"save", 7},
    {L"AddSyslogInfo", 8},
};

constexpr const wchar_t* kSchemaInstance = L"http://www.w3.org/2001/XMLSchema-instance";
constexpr const wchar_t* kSchemaPath = L"/xml/schema/7f0d86bd/healthcare-security-audit.xsd";

// Encodes the path as UTF-8 for the narrow file calls. A value below 0x80 stays one byte, one
// below 0x800 takes two and the rest take three: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
std::string NarrowPath(const CString& path)
{
    std::string out;
    for (int i = 0; i < path.GetLength(); ++i) {
        const auto c = static_cast<unsigned long>(path[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Takes the file's name for this message: a name that exists already goes to the next
// number, so that no earlier message is ever overwritten.
bool ReserveFile(const CString& folder, const CString& time, unsigned int sequence, CString& path)
{
    // With sequence 7 and a file for 7 already there under the same time, the next name tried ends
    // in _8. The search gives up after 10000 names.
    for (unsigned int n = sequence; n < sequence + 10000; ++n) {
        path.Format(L"%s/%s_%d.xml", folder.GetString(), time.GetString(), static_cast<int>(n));
        // The x mode makes fopen fail if the file exists, so checking and creating are one step
        // and two writers cannot both take a name. The empty file stays behind to hold it.
        if (std::FILE* file = std::fopen(NarrowPath(path).c_str(), "wx")) {
            std::fclose(file);
            return true;
        }
        // Only a taken name is worth another number; a missing folder or a denied write would fail
        // for each of them.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

// Read anew for each message, so a changed environment variable applies to the next CAuditMessage
// constructed. A variable that is set but empty counts as unset.
CString AuditSchemaHost()
{
    const char* host = std::getenv("PELIDOR_AUDIT_SCHEMA_HOST");
    const std::string text = host != nullptr && *host != 0 ? host : "localhost";
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

CAuditMessage::CAuditMessage()
    : CAuditObject(DCMAUDITLOGGERLib::CLSID_AuditMessage, DCMAUDITLOGGERLib::IID_IAuditMessage, kMessageNames, 8)
{
    m_document = IXMLDOMDocumentPtr::Create();
    // Goes in before the root is ever attached, because the XML declaration must come first in the
    // document.
    m_document.appendChild(m_document.createProcessingInstruction(L"xml", L"version='1.0' encoding='utf-8'"));
    m_root = m_document.createElement(L"AuditMessage");
    m_root.setAttribute(L"xmlns:xsi", kSchemaInstance);
    m_root.setAttribute(L"xsi:noNamespaceSchemaLocation", L"http://" + AuditSchemaHost() + kSchemaPath);
}

// Shared body of the four factories. The out pointer is written only on success, and the single
// reference from NembraCreateInstance then passes to the caller. With reportCreate false, a failed
// Create is not passed on: the caller gets the part and S_OK.
template <class Part, typename CreatePart>
HRESULT CAuditMessage::MakePart(const CLSID& clsid, const IID& iid, const wchar_t* creationFailed, bool reportCreate,
                                Part** out, CreatePart create)
{
    if (out == nullptr)
        return E_POINTER;
    Part* part = nullptr;
    if (FAILED(NembraCreateInstance(clsid, iid, reinterpret_cast<void**>(&part))) || part == nullptr)
        return FailWith(creationFailed);
    const HRESULT created = create(part);
    if (reportCreate && FAILED(created)) {
        // The part is not handed out on this path, so its only reference has to be dropped here.
        part->Release();
        return FailWith(LastXmlError());
    }
    *out = part;
    return S_OK;
}

HRESULT CAuditMessage::CreateAuditEvent(DCMAUDITLOGGERLib::auditEventOutcome nOutcomeIndicator,
                                        DCMAUDITLOGGERLib::IAuditEvent** pAuditEvent)
{
    return MakePart(DCMAUDITLOGGERLib::CLSID_AuditEvent, DCMAUDITLOGGERLib::IID_IAuditEvent,
                    L"AuditEvent Creation Failed", true, pAuditEvent,
                    [&](DCMAUDITLOGGERLib::IAuditEvent* p) { return p->Create(m_root, nOutcomeIndicator); });
}

// These three report their object's Create failure through the object's own error only.
HRESULT CAuditMessage::CreateActiveParticipant(BSTR bstrUserID, DCMAUDITLOGGERLib::IActiveParticipant** pActiveParticipant)
{
    return MakePart(DCMAUDITLOGGERLib::CLSID_ActiveParticipant, DCMAUDITLOGGERLib::IID_IActiveParticipant,
                    L"Event Creation Failed", false, pActiveParticipant,
                    [&](DCMAUDITLOGGERLib::IActiveParticipant* p) { return p->Create(m_root, bstrUserID); });
}

HRESULT CAuditMessage::CreateAuditSource(BSTR bstrAuditSourceID, DCMAUDITLOGGERLib::IAuditSource** pAuditSource)
{
    return MakePart(DCMAUDITLOGGERLib::CLSID_AuditSource, DCMAUDITLOGGERLib::IID_IAuditSource,
                    L"AuditSource Creation Failed", false, pAuditSource,
                    [&](DCMAUDITLOGGERLib::IAuditSource* p) { return p->Create(m_root, bstrAuditSourceID); });
}

HRESULT CAuditMessage::CreateParticipantObject(BSTR bstrParticipantObjectID,
                                               DCMAUDITLOGGERLib::IParticipantObject** pParticipantObject)
{
    return MakePart(DCMAUDITLOGGERLib::CLSID_ParticipantObject, DCMAUDITLOGGERLib::IID_IParticipantObject,
                    L"ParticipantObject Creation Failed", false, pParticipantObject,
                    [&](DCMAUDITLOGGERLib::IParticipantObject* p) { return p->Create(m_root, bstrParticipantObjectID); });
}

HRESULT CAuditMessage::Append(IDispatch* pAuditObject)
{
    // S_FALSE means that the object is not of the kind asked for, so the next interface is tried;
    // success or a real failure ends the chain. If none matches, S_FALSE goes back to the caller
    // unchanged.
    HRESULT appended = AppendElementOf<DCMAUDITLOGGERLib::IAuditEvent>(pAuditObject, DCMAUDITLOGGERLib::IID_IAuditEvent, m_root);
    if (appended == S_FALSE)
        appended = AppendElementOf<DCMAUDITLOGGERLib::IAuditSource>(pAuditObject, DCMAUDITLOGGERLib::IID_IAuditSource, m_root);
    if (appended == S_FALSE)
        appended = AppendElementOf<DCMAUDITLOGGERLib::IActiveParticipant>(pAuditObject,
                                                                         DCMAUDITLOGGERLib::IID_IActiveParticipant, m_root);
    if (appended == S_FALSE)
        appended = AppendElementOf<DCMAUDITLOGGERLib::IParticipantObject>(
            pAuditObject, DCMAUDITLOGGERLib::IID_IParticipantObject, m_root);
    if (FAILED(appended))
        return FailWith(LastXmlError());
    return appended;
}

// May run more than once, for example Save after GetAuditMessageXML. In the DOM, appending a node
// that is already a child moves it, so no second root appears.
void CAuditMessage::Attach() { m_document.appendChild(m_root); }

HRESULT CAuditMessage::GetAuditMessageXML(IXMLDOMDocumentPtr* pAuditLog)
{
    if (pAuditLog == nullptr)
        return E_POINTER;
    // Without this, a message not yet attached would come back without its root and parts.
    Attach();
    *pAuditLog = m_document;
    return S_OK;
}

HRESULT CAuditMessage::Save(BSTR bstrFilePath, unsigned int nSequence)
{
    const CString folder(bstrFilePath != nullptr ? bstrFilePath : L"");
    std::error_code ignored;
    // The error can be ignored because an unusable folder makes ReserveFile fail just below.
    std::filesystem::create_directories(NarrowPath(folder), ignored);
    CString path;
    // Fail uses the code only for the error text; the caller receives E_FAIL.
    if (!ReserveFile(folder, LocalTimeText("%Y%m%d%H%M%S"), nSequence, path))
        return Fail(E_ACCESSDENIED);
    try {
        Attach();
        m_document.save(path);
    } catch (const _com_error& error) {
        // Removes the reserved file, so that a failed save leaves no empty or partial message and
        // frees the name.
        std::remove(NarrowPath(path).c_str());
        return Fail(error.Error());
    }
    return S_OK;
}

// The element goes straight under the root, with no Append needed, and each further call adds
// another one.
HRESULT CAuditMessage::AddSyslogInfo(DCMAUDITLOGGERLib::sysSeverity nSeverity, DCMAUDITLOGGERLib::sysFacility nFacility,
                                     BSTR bstrHostName, int nPort)
{
    try {
        IXMLDOMElementPtr info = m_document.createElement(L"SyslogInfo");
        CString number;
        number.Format(L"%d", static_cast<int>(nSeverity));
        info.setAttribute(L"Severity", number);
        number.Format(L"%d", static_cast<int>(nFacility));
        info.setAttribute(L"Facility", number);
        info.setAttribute(L"TimeStamp", LocalTimeText("%Y-%m-%d %H:%M:%S"));
        // A null host name is replaced by a literal, so setAttribute does not receive a null
        // pointer.
        info.setAttribute(L"Hostname", bstrHostName != nullptr ? bstrHostName : L"");
        number.Format(L"%d", nPort);
        info.setAttribute(L"Port", number);
        m_root.appendChild(info);
    } catch (const _com_error& error) {
        return Fail(error.Error());
    }
    return S_OK;
}

} // namespace nembra
