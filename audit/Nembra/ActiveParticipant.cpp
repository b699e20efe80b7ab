/*
 * Builds the ActiveParticipant element of an audit message. Create has to succeed first: it makes
 * the element held in m_field, and until then the other setters fail with E_POINTER through Write.
 * Each setter then adds to that same element, and GetAuditField hands it out for appending to a
 * parent.
 */
#include "Nembra/ActiveParticipant.h"

#include "Nembra/AuditCodes.h"

namespace nembra {

namespace {

constexpr DispatchName kParticipantNames[] = {
    {L"Create", 1},      {L"GetAuditField", 2},      {L"AddRoleIDCode", 3},   {L"SetAlternativeUserID", 4},
    {L"SetUserName", 5}, {L"SetUserIsRequestor", 6}, {L"SetNetworkPoint", 7},
};

} // namespace

// The 7 is the number of entries in kParticipantNames and has to change with the table.
CActiveParticipant::CActiveParticipant()
    : CAuditElement(DCMAUDITLOGGERLib::CLSID_ActiveParticipant, DCMAUDITLOGGERLib::IID_IActiveParticipant,
                    kParticipantNames, 7)
{
}

HRESULT CActiveParticipant::Create(const IXMLDOMNodePtr& pAuditMessage, BSTR bstrUserID)
{
    // The message only supplies the document here; the new element is not yet attached to it.
    const HRESULT made = MakeField(pAuditMessage, L"ActiveParticipant");
    return FAILED(made) ? made : Write([&] { m_field.setAttribute(L"UserID", Text(bstrUserID)); });
}

HRESULT CActiveParticipant::AddRoleIDCode(DCMAUDITLOGGERLib::auditActiveParticipantRoleIDCode nRoleIDCode)
{
    // Each call appends another child, so a participant can carry several roles.
    return Write([&] {
        IXMLDOMElementPtr child = AddChild(L"RoleIDCode");
        WriteCodedValue(child, RoleIdCode(nRoleIDCode));
    });
}

HRESULT CActiveParticipant::SetAlternativeUserID(BSTR bstrAlternativeUserID)
{
    return Write([&] { m_field.setAttribute(L"AlternativeUserID", Text(bstrAlternativeUserID)); });
}

HRESULT CActiveParticipant::SetUserName(BSTR bstrUserName)
{
    return Write([&] { m_field.setAttribute(L"UserName", Text(bstrUserName)); });
}

HRESULT CActiveParticipant::SetUserIsRequestor(unsigned int nUserIsRequestor)
{
    return Write([&] { m_field.setAttribute(L"UserIsRequestor", nUserIsRequestor != 0 ? L"true" : L"false"); });
}

HRESULT CActiveParticipant::SetNetworkPoint(BSTR bstrNetworkPointID,
                                            DCMAUDITLOGGERLib::networkAccessPointTypeCode nNetworkAccessPointTypeCode)
{
    return Write([&] {
        m_field.setAttribute(L"NetworkAccessPointID", Text(bstrNetworkPointID));
        const int type = static_cast<int>(nNetworkAccessPointTypeCode);
        // A type outside 1 to 3, such as 0, is left out; the ID stays written and the call still
        // succeeds.
        if (type >= 1 && type <= 3)
            m_field.setAttribute(L"NetworkAccessPointTypeCode", Number(type));
    });
}

} // namespace nembra
