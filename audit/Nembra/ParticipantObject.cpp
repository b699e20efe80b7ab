/*
 * Builds one ParticipantObjectIdentification element of an audit message. Create makes the
 * element, held in m_field; the setters then write attributes on it and the Add methods give it
 * children, each inside Write, which runs the lambda and turns an XML error into a failed HRESULT.
 * Create has to come first, since the other writes work on m_field. A nested description is made
 * here, filled by the caller and then handed back to Append.
 */
#include "Nembra/ParticipantObject.h"

#include "Nembra/AppendElement.h"
#include "Nembra/AuditCodes.h"

#include "xml/TypedValue.h"

namespace nembra {

namespace {

// Names and dispatch IDs for late-bound callers. The constructor passes the row count, 12, as a
// separate number, so a new row needs that number raised too.
constexpr DispatchName kObjectNames[] = {
    {L"Create", 1},
    {L"GetAuditField", 2},
    {L"SetParticipantObjectTypeCode", 3},
    {L"SetParticipantObjectTypeCodeRole", 4},
    {L"SetParticipantObjectDataLifeCycle", 5},
    {L"SetParticipantObjectSensitivity", 6},
    {L"AddParticipantObjectIDTypeCode", 7},
    {L"AddParticipantObjectDetail", 8},
    {L"AddParticipantObjectName", 9},
    {L"AddParticipantObjectQuery", 10},
    {L"CreateParticipantObjectDescription", 11},
    {L"Append", 12},
};

} // namespace

CParticipantObject::CParticipantObject()
    : CAuditElement(DCMAUDITLOGGERLib::CLSID_ParticipantObject, DCMAUDITLOGGERLib::IID_IParticipantObject, kObjectNames,
                    12)
{
}

HRESULT CParticipantObject::Create(const IXMLDOMNodePtr& pAuditMessage, BSTR bstrParticipantObejctID)
{
    const HRESULT made = MakeField(pAuditMessage, L"ParticipantObjectIdentification");
    return FAILED(made) ? made
                        : Write([&] { m_field.setAttribute(L"ParticipantObjectID", Text(bstrParticipantObejctID)); });
}

// The enum goes out as its number, and a second call replaces the first value, because
// setAttribute keeps one attribute per name.
HRESULT CParticipantObject::SetParticipantObjectTypeCode(
    DCMAUDITLOGGERLib::participantObjectTypeCode nParticipantObjectTypeCode)
{
    return Write([&] { m_field.setAttribute(L"ParticipantObjectTypeCode", Number(nParticipantObjectTypeCode)); });
}

HRESULT CParticipantObject::SetParticipantObjectTypeCodeRole(
    DCMAUDITLOGGERLib::participantObjectTypeCodeRole nParticipantObjectTypeCodeRole)
{
    return Write([&] { m_field.setAttribute(L"ParticipantObjectTypeCodeRole", Number(nParticipantObjectTypeCodeRole)); });
}

HRESULT CParticipantObject::SetParticipantObjectDataLifeCycle(
    DCMAUDITLOGGERLib::participantObjectDataLifeCycle nParticipantObjectDataLifeCycle)
{
    return Write(
        [&] { m_field.setAttribute(L"ParticipantObjectDataLifeCycle", Number(nParticipantObjectDataLifeCycle)); });
}

HRESULT CParticipantObject::SetParticipantObjectSensitivity(BSTR bstrParticipantObjectSensitivity)
{
    return Write([&] { m_field.setAttribute(L"ParticipantObjectSensitivity", Text(bstrParticipantObjectSensitivity)); });
}

// Adds a child on each call, so two calls leave two type codes. ObjectIdTypeCode turns the number
// into code, system and display name: 2 becomes "2", "RFC-3881" and "Patient Number".
HRESULT CParticipantObject::AddParticipantObjectIDTypeCode(DCMAUDITLOGGERLib::participantObjectIDTypeCode nTypeCode)
{
    return Write([&] {
        IXMLDOMElementPtr child = AddChild(L"ParticipantObjectIDTypeCode");
        WriteCodedValue(child, ObjectIdTypeCode(nTypeCode));
    });
}

// The type stays readable while the value is stored as Base64 of its UTF-8 bytes: "abc" is written
// as "YWJj".
HRESULT CParticipantObject::AddParticipantObjectDetail(BSTR bstrType, BSTR bstrValue)
{
    return Write([&] {
        IXMLDOMElementPtr detail = AddChild(L"ParticipantObjectDetail");
        detail.setAttribute(L"type", Text(bstrType));
        detail.setAttribute(L"value", Base64BinaryText(Text(bstrValue)));
    });
}

HRESULT CParticipantObject::AddParticipantObjectName(BSTR bstrParticipantObjectName)
{
    return Write([&] { AddChild(L"ParticipantObjectName").Puttext(Text(bstrParticipantObjectName)); });
}

HRESULT CParticipantObject::AddParticipantObjectQuery(BSTR bstrParticipantObjectQuery)
{
    return Write([&] { AddChild(L"ParticipantObjectQuery").Puttext(Base64BinaryText(Text(bstrParticipantObjectQuery))); });
}

// On S_OK the caller owns the reference in *pDescription and must still pass the filled
// description to Append to place it under this object.
HRESULT CParticipantObject::CreateParticipantObjectDescription(
    DCMAUDITLOGGERLib::IParticipantObjectDescription** pDescription)
{
    if (pDescription == nullptr)
        return E_POINTER;
    DCMAUDITLOGGERLib::IParticipantObjectDescription* made = nullptr;
    if (FAILED(NembraCreateInstance(DCMAUDITLOGGERLib::CLSID_ParticipantObjectDescription,
                                    DCMAUDITLOGGERLib::IID_IParticipantObjectDescription,
                                    reinterpret_cast<void**>(&made)))) {
        // S_FALSE passes SUCCEEDED, so a caller has to compare with S_OK; *pDescription is not
        // touched on this path.
        FailWith(L"Creation Failed");
        return S_FALSE;
    }
    made->Create(m_field);
    *pDescription = made;
    return S_OK;
}

HRESULT CParticipantObject::Append(IDispatch* pAuditObject)
{
    return AppendElementOf<DCMAUDITLOGGERLib::IParticipantObjectDescription>(
        pAuditObject, DCMAUDITLOGGERLib::IID_IParticipantObjectDescription, m_field);
}

} // namespace nembra
