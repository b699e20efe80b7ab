// "EventIdentification": when, with what outcome, and which event of which type.
#pragma once

#include "Nembra/AuditElement.h"

namespace nembra {

class CAuditEvent : public CAuditElement<DCMAUDITLOGGERLib::IAuditEvent> {
public:
    CAuditEvent();
    HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, DCMAUDITLOGGERLib::auditEventOutcome nOutcome) override;
    HRESULT AddEventID(DCMAUDITLOGGERLib::auditEventID nEventID) override;
    HRESULT AddEventTypeCode(DCMAUDITLOGGERLib::auditEventTypeCode nEventTypeCode) override;
    HRESULT SetEventActionCode(DCMAUDITLOGGERLib::auditEventActionCode nActionCode) override;
};

// The current local time in a strftime form.
CString LocalTimeText(const char* format);

} // namespace nembra
