/*
 * Builds the ParticipantObjectDescription element that lies between a participant object and its
 * SOP classes. Create makes the element without attributes, AddMPPS and AddAccession add one child
 * per call, and CreateSOPClass hands out an object that becomes part of the description once
 * Append has taken it. Create must run first, because the children hang on m_field.
 */
#include "Nembra/ParticipantObjectDescription.h"

#include "Nembra/AppendElement.h"

namespace nembra {

namespace {

// The constructor repeats the row count, 6, which has to follow this table.
constexpr DispatchName kDescriptionNames[] = {
    {L"Create", 1}, {L"GetAuditField", 2}, {L"AddMPPS", 3}, {L"AddAccession", 4}, {L"CreateSOPClass", 5}, {L"Append", 6},
};

} // namespace

CParticipantObjectDescription::CParticipantObjectDescription()
    : CAuditElement(DCMAUDITLOGGERLib::CLSID_ParticipantObjectDescription,
                    DCMAUDITLOGGERLib::IID_IParticipantObjectDescription, kDescriptionNames, 6)
{
}

HRESULT CParticipantObjectDescription::Create(const IXMLDOMNodePtr& pParticipantObject)
{
    return MakeField(pParticipantObject, L"ParticipantObjectDescription");
}

HRESULT CParticipantObjectDescription::AddMPPS(BSTR bstrUID)
{
    return Write([&] { AddChild(L"MPPS").setAttribute(L"UID", Text(bstrUID)); });
}

HRESULT CParticipantObjectDescription::AddAccession(BSTR bstrNumber)
{
    return Write([&] { AddChild(L"Accession").setAttribute(L"Number", Text(bstrNumber)); });
}

HRESULT CParticipantObjectDescription::CreateSOPClass(unsigned int nNumberOfInstances,
                                                      DCMAUDITLOGGERLib::ISOPClass** pSOPClass)
{
    if (pSOPClass == nullptr)
        return E_POINTER;
    // Held in a local first, so that a failed creation leaves the caller's pointer unchanged.
    DCMAUDITLOGGERLib::ISOPClass* made = nullptr;
    if (FAILED(NembraCreateInstance(DCMAUDITLOGGERLib::CLSID_SOPClass, DCMAUDITLOGGERLib::IID_ISOPClass,
                                    reinterpret_cast<void**>(&made)))) {
        FailWith(L"Creation Failed");
        return S_FALSE;
    }
    made->Create(m_field, nNumberOfInstances);
    *pSOPClass = made;
    return S_OK;
}

HRESULT CParticipantObjectDescription::Append(IDispatch* pAuditObject)
{
    return AppendElementOf<DCMAUDITLOGGERLib::ISOPClass>(pAuditObject, DCMAUDITLOGGERLib::IID_ISOPClass, m_field);
}

} // namespace nembra
