// "AuditMessage": the document of one audit message, the factories of its parts, and its file.
#pragma once

#include "Nembra/AuditObject.h"

#include "xml/XMLDOMDocument.h"

namespace nembra {

class CAuditMessage : public CAuditObject<DCMAUDITLOGGERLib::IAuditMessage> {
public:
    CAuditMessage();
    HRESULT CreateAuditEvent(DCMAUDITLOGGERLib::auditEventOutcome nOutcomeIndicator,
                             DCMAUDITLOGGERLib::IAuditEvent** pAuditEvent) override;
    HRESULT CreateActiveParticipant(BSTR bstrUserID, DCMAUDITLOGGERLib::IActiveParticipant** pActiveParticipant) override;
    HRESULT CreateAuditSource(BSTR bstrAuditSourceID, DCMAUDITLOGGERLib::IAuditSource** pAuditSource) override;
    HRESULT CreateParticipantObject(BSTR bstrParticipantObjectID,
                                    DCMAUDITLOGGERLib::IParticipantObject** pParticipantObject) override;
    HRESULT Append(IDispatch* pAuditObject) override;
    HRESULT GetAuditMessageXML(IXMLDOMDocumentPtr* pAuditLog) override;
    HRESULT Save(BSTR bstrFilePath, unsigned int nSequence) override;
    HRESULT AddSyslogInfo(DCMAUDITLOGGERLib::sysSeverity nSeverity, DCMAUDITLOGGERLib::sysFacility nFacility,
                          BSTR bstrHostName, int nPort) override;

private:
    // Makes a part through its class object and calls its Create; the part's own Create
    // failure is the event's alone to report.
    template <class Part, typename CreatePart>
    HRESULT MakePart(const CLSID& clsid, const IID& iid, const wchar_t* creationFailed, bool reportCreate,
                     Part** out, CreatePart create);
    void Attach();

    IXMLDOMDocumentPtr m_document;
    IXMLDOMElementPtr m_root;
};

// The host of the audit schema's location (PELIDOR_AUDIT_SCHEMA_HOST, "localhost" when unset).
CString AuditSchemaHost();

} // namespace nembra
