// "AuditSourceIdentification": the system that reports the event.
#pragma once

#include "Nembra/AuditElement.h"

namespace nembra {

// Made by CAuditMessage::CreateAuditSource, which also calls Create on it. The site identifier is
// an attribute of the element, while type codes are child elements.
class CAuditSource : public CAuditElement<DCMAUDITLOGGERLib::IAuditSource> {
public:
    CAuditSource();
    HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, BSTR bstrAuditSourceID) override;
    HRESULT AddAuditSourceTypeCode(DCMAUDITLOGGERLib::auditSourceTypeCode nSourceTypeCode) override;
    HRESULT SetAuditEnterpriseSiteID(BSTR bstrAuditEnterpriseSiteID) override;
};

} // namespace nembra
