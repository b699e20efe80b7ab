// "ActiveParticipant": a user or system taking part in the event, with its roles.
#pragma once

#include "Nembra/AuditElement.h"

namespace nembra {

class CActiveParticipant : public CAuditElement<DCMAUDITLOGGERLib::IActiveParticipant> {
public:
    CActiveParticipant();
    HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, BSTR bstrUserID) override;
    HRESULT AddRoleIDCode(DCMAUDITLOGGERLib::auditActiveParticipantRoleIDCode nRoleIDCode) override;
    HRESULT SetAlternativeUserID(BSTR bstrAlternativeUserID) override;
    HRESULT SetUserName(BSTR bstrUserName) override;
    HRESULT SetUserIsRequestor(unsigned int nUserIsRequestor) override;
    HRESULT SetNetworkPoint(BSTR bstrNetworkPointID,
                            DCMAUDITLOGGERLib::networkAccessPointTypeCode nNetworkAccessPointTypeCode) override;
};

} // namespace nembra
