// "SOPClass": how many instances of one SOP class an object description covers.
#pragma once

#include "Nembra/AuditElement.h"

namespace nembra {

class CSOPClass : public CAuditElement<DCMAUDITLOGGERLib::ISOPClass> {
public:
    CSOPClass();
    HRESULT Create(const IXMLDOMNodePtr& pParticipantObjectDescription, unsigned int nNumberOfInstances) override;
    HRESULT AddInstance(BSTR bstrUID) override;
};

} // namespace nembra
