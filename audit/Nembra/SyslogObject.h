// "SyslogInfo" as an object of its own; messages write theirs through AddSyslogInfo.
#pragma once

#include "Nembra/AuditElement.h"

namespace nembra {

class CSyslogObject : public CAuditElement<DCMAUDITLOGGERLib::ISyslogObject> {
public:
    CSyslogObject();
    HRESULT Create(const IXMLDOMNodePtr& pAuditMessage, DCMAUDITLOGGERLib::sysSeverity nSeverity,
                   DCMAUDITLOGGERLib::sysFacility nFacility, BSTR bstrHostName) override;
};

} // namespace nembra
