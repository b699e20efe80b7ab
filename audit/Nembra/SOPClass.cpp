/*
 * Writes an SOPClass element with its instance count and one Instance child for each AddInstance
 * call; Create must come before AddInstance.
 */
#include "Nembra/SOPClass.h"

namespace nembra {

namespace {

constexpr DispatchName kSopClassNames[] = {{L"Create", 1}, {L"GetAuditField", 2}, {L"AddInstance", 3}};

} // namespace

CSOPClass::CSOPClass()
    : CAuditElement(DCMAUDITLOGGERLib::CLSID_SOPClass, DCMAUDITLOGGERLib::IID_ISOPClass, kSopClassNames, 3)
{
}

HRESULT CSOPClass::Create(const IXMLDOMNodePtr& pParticipantObjectDescription, unsigned int nNumberOfInstances)
{
    // The count is the number given here, and AddInstance does not change it: with 0 and one
    // instance added it stays "0".
    const HRESULT made = MakeField(pParticipantObjectDescription, L"SOPClass");
    return FAILED(made) ? made
                        : Write([&] { m_field.setAttribute(L"NumberOfInstances", Number(static_cast<long>(nNumberOfInstances))); });
}

HRESULT CSOPClass::AddInstance(BSTR bstrUID)
{
    return Write([&] { AddChild(L"Instance").setAttribute(L"UID", Text(bstrUID)); });
}

} // namespace nembra
