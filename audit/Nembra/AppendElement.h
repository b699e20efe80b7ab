// Appending the element of a child audit object to its parent's element.
#pragma once

#include "Nembra/AuditInterfaces.h"

namespace nembra {

// When `object` offers `iid` (an interface of type Accepted), appends its element to
// `parent` and returns S_OK; an object of another kind gives S_FALSE and changes nothing.
template <class Accepted>
HRESULT AppendElementOf(IDispatch* object, REFIID iid, IXMLDOMNodePtr parent)
{
    Accepted* accepted = nullptr;
    if (object == nullptr || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&accepted))) || !accepted)
        return S_FALSE;
    IXMLDOMNodePtr field;
    const HRESULT got = accepted->GetAuditField(&field);
    accepted->Release();
    if (FAILED(got))
        return got;
    if (!parent || !field)
        return E_POINTER;
    try {
        parent.appendChild(field);
    } catch (const _com_error& error) {
        return error.Error();
    }
    return S_OK;
}

} // namespace nembra
