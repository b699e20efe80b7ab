/*
 * Builds the element that identifies the audit source. Create must come first, since the other
 * methods write to the element it makes.
 */
#include "Nembra/AuditSource.h"

namespace nembra {

namespace {

// The constructor passes the entry count 4 separately; keep the two in step.
constexpr DispatchName kSourceNames[] = {
    {L"Create", 1}, {L"GetAuditField", 2}, {L"AddAuditSourceTypeCode", 3}, {L"SetAuditEnterpriseSiteID", 4},
};

} // namespace

CAuditSource::CAuditSource()
    : CAuditElement(DCMAUDITLOGGERLib::CLSID_AuditSource, DCMAUDITLOGGERLib::IID_IAuditSource, kSourceNames, 4)
{
}

HRESULT CAuditSource::Create(const IXMLDOMNodePtr& pAuditMessage, BSTR bstrAuditSourceID)
{
    const HRESULT made = MakeField(pAuditMessage, L"AuditSourceIdentification");
    // The identifier is written only once the element exists; a failure of MakeField goes back as
    // it is.
    return FAILED(made) ? made : Write([&] { m_field.setAttribute(L"AuditSourceID", Text(bstrAuditSourceID)); });
}

HRESULT CAuditSource::AddAuditSourceTypeCode(DCMAUDITLOGGERLib::auditSourceTypeCode nSourceTypeCode)
{
    // Stores the enumeration's number itself as the code attribute, and each call adds another
    // child element.
    return Write([&] { AddChild(L"AuditSourceTypeCode").setAttribute(L"code", Number(nSourceTypeCode)); });
}

HRESULT CAuditSource::SetAuditEnterpriseSiteID(BSTR bstrAuditEnterpriseSiteID)
{
    // The audit schema's own spelling of the attribute.
    return Write([&] { m_field.setAttribute(L"AuditEnterpriseSiteID", Text(bstrAuditEnterpriseSiteID)); });
}

} // namespace nembra
