/*
 * Writes a SyslogInfo element in one call: Create makes it and fills in severity, facility, time
 * and host name.
 */
#include "Nembra/SyslogObject.h"

#include "Nembra/AuditEvent.h"

namespace nembra {

namespace {

constexpr DispatchName kSyslogNames[] = {{L"Create", 1}, {L"GetAuditField", 2}};

} // namespace

CSyslogObject::CSyslogObject()
    : CAuditElement(DCMAUDITLOGGERLib::CLSID_SyslogObject, DCMAUDITLOGGERLib::IID_ISyslogObject, kSyslogNames, 2)
{
}

HRESULT CSyslogObject::Create(const IXMLDOMNodePtr& pAuditMessage, DCMAUDITLOGGERLib::sysSeverity nSeverity,
                              DCMAUDITLOGGERLib::sysFacility nFacility, BSTR bstrHostName)
{
    const HRESULT made = MakeField(pAuditMessage, L"SyslogInfo");
    if (FAILED(made))
        return made;
    return Write([&] {
        m_field.setAttribute(L"Severity", Number(nSeverity));
        m_field.setAttribute(L"Facility", Number(nFacility));
        // The stamp is the moment Create runs, not that of the audited event, and its format
        // carries no time zone: "2012-05-29 04:32:48".
        m_field.setAttribute(L"TimeStamp", LocalTimeText("%Y-%m-%d %H:%M:%S"));
        m_field.setAttribute(L"Hostname", Text(bstrHostName));
    });
}

} // namespace nembra
