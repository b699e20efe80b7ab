// "ParticipantObjectDescription": the MPPS, accession numbers and SOP classes of an object.
#pragma once

#include "Nembra/AuditElement.h"

namespace nembra {

class CParticipantObjectDescription : public CAuditElement<DCMAUDITLOGGERLib::IParticipantObjectDescription> {
public:
    CParticipantObjectDescription();
    HRESULT Create(const IXMLDOMNodePtr& pParticipantObject) override;
    HRESULT AddMPPS(BSTR bstrUID) override;
    HRESULT AddAccession(BSTR bstrNumber) override;
    HRESULT CreateSOPClass(unsigned int nNumberOfInstances, DCMAUDITLOGGERLib::ISOPClass** pSOPClass) override;
    HRESULT Append(IDispatch* pAuditObject) override;
};

} // namespace nembra
