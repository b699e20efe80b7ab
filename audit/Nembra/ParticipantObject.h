// "ParticipantObjectIdentification": a patient, study, SOP class or other object of the event.
#pragma once

#include "Nembra/AuditElement.h"

namespace nembra {

// An instance stands for one element but starts without it: the constructor only hands the class
// ID, interface ID and name table to the base, and Create makes the XML.
class CParticipantObject : public CAuditElement<DCMAUDITLOGGERLib::IParticipantObject> {
public:
    CParticipantObject();
    HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, BSTR bstrParticipantObejctID) override;
    HRESULT SetParticipantObjectTypeCode(DCMAUDITLOGGERLib::participantObjectTypeCode nParticipantObjectTypeCode) override;
    HRESULT SetParticipantObjectTypeCodeRole(
        DCMAUDITLOGGERLib::participantObjectTypeCodeRole nParticipantObjectTypeCodeRole) override;
    HRESULT SetParticipantObjectDataLifeCycle(
        DCMAUDITLOGGERLib::participantObjectDataLifeCycle nParticipantObjectDataLifeCycle) override;
    HRESULT SetParticipantObjectSensitivity(BSTR bstrParticipantObjectSensitivity) override;
    HRESULT AddParticipantObjectIDTypeCode(DCMAUDITLOGGERLib::participantObjectIDTypeCode nTypeCode) override;
    HRESULT AddParticipantObjectDetail(BSTR bstrType, BSTR bstrValue) override;
    HRESULT AddParticipantObjectName(BSTR bstrParticipantObjectName) override;
    HRESULT AddParticipantObjectQuery(BSTR bstrParticipantObjectQuery) override;
    // Hands out a new description tied to this object's element; the caller releases it.
    HRESULT CreateParticipantObjectDescription(DCMAUDITLOGGERLib::IParticipantObjectDescription** pDescription) override;
    // Takes a description only; an object of another kind gives S_FALSE and leaves the element as
    // it was.
    HRESULT Append(IDispatch* pAuditObject) override;
};

} // namespace nembra
