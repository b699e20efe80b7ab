/*
 * Makes audit objects through a plain function pointer, so one factory class serves the whole
 * class table.
 */
#include "Nembra/ClassFactory.h"

#include "Nembra/NembraModule.h"

namespace nembra {

CClassFactory::CClassFactory(Maker maker) : m_maker(maker) {}

HRESULT CClassFactory::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    // Unlike the audit objects, the factory offers no IDispatch.
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

ULONG CClassFactory::AddRef() { return static_cast<ULONG>(++m_refs); }

ULONG CClassFactory::Release()
{
    const long left = --m_refs;
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    IUnknown* made = m_maker();
    if (made == nullptr)
        return E_OUTOFMEMORY;
    // The new object starts with one reference and a successful query adds the caller's. Releasing
    // the first leaves exactly one; after a failed query it leaves none and deletes the object.
    const HRESULT asked = made->QueryInterface(iid, object);
    made->Release();
    return asked;
}

HRESULT CClassFactory::LockServer(BOOL lock)
{
    nembra::LockServer(lock != 0);
    return S_OK;
}

} // namespace nembra
