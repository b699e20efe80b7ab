// The server's entry points and its class table.
#include "Nembra/ActiveParticipant.h"
#include "Nembra/AuditEvent.h"
#include "Nembra/AuditMessage.h"
#include "Nembra/AuditSource.h"
#include "Nembra/ClassFactory.h"
#include "Nembra/ParticipantObject.h"
#include "Nembra/ParticipantObjectDescription.h"
#include "Nembra/SOPClass.h"
#include "Nembra/SyslogObject.h"

#include <new>

namespace {

// Makes an object that already holds one reference, which passes to the caller. The cast to
// Interface is needed because an audit object inherits IUnknown twice, through its own interface
// and through ISupportErrorInfo, and a direct conversion would be ambiguous.
template <class Object, class Interface>
IUnknown* MakeObject()
{
    Object* object = new (std::nothrow) Object;
    return object != nullptr ? static_cast<Interface*>(object) : nullptr;
}

// Holds the identifier by reference, so an entry must name a constant that outlives the table.
struct ClassEntry {
    const CLSID& clsid;
    nembra::CClassFactory::Maker maker;
};

// A class can be created only if it is listed here; its maker must pair the class with the
// interface it implements.
const ClassEntry kClassTable[] = {
    {DCMAUDITLOGGERLib::CLSID_AuditMessage, MakeObject<nembra::CAuditMessage, DCMAUDITLOGGERLib::IAuditMessage>},
    {DCMAUDITLOGGERLib::CLSID_AuditEvent, MakeObject<nembra::CAuditEvent, DCMAUDITLOGGERLib::IAuditEvent>},
    {DCMAUDITLOGGERLib::CLSID_ActiveParticipant,
     MakeObject<nembra::CActiveParticipant, DCMAUDITLOGGERLib::IActiveParticipant>},
    {DCMAUDITLOGGERLib::CLSID_AuditSource, MakeObject<nembra::CAuditSource, DCMAUDITLOGGERLib::IAuditSource>},
    {DCMAUDITLOGGERLib::CLSID_ParticipantObject,
     MakeObject<nembra::CParticipantObject, DCMAUDITLOGGERLib::IParticipantObject>},
    {DCMAUDITLOGGERLib::CLSID_ParticipantObjectDescription,
     MakeObject<nembra::CParticipantObjectDescription, DCMAUDITLOGGERLib::IParticipantObjectDescription>},
    {DCMAUDITLOGGERLib::CLSID_SOPClass, MakeObject<nembra::CSOPClass, DCMAUDITLOGGERLib::ISOPClass>},
    {DCMAUDITLOGGERLib::CLSID_SyslogObject, MakeObject<nembra::CSyslogObject, DCMAUDITLOGGERLib::ISyslogObject>},
};

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // A linear search by identifier that ends at the first match.
    for (const ClassEntry& entry : kClassTable)
        if (entry.clsid == clsid) {
            auto* factory = new (std::nothrow) nembra::CClassFactory(entry.maker);
            if (factory == nullptr)
                return E_OUTOFMEMORY;
            // The query takes the caller's reference and the Release below drops the factory's
            // initial one, so a refused interface also frees the factory.
            const HRESULT asked = factory->QueryInterface(iid, object);
            factory->Release();
            return asked;
        }
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT DllCanUnloadNow() { return nembra::CanUnload() ? S_OK : S_FALSE; }

// Nothing is registered with the system here: classes are reached through DllGetClassObject.
extern "C" HRESULT DllRegisterServer() { return S_OK; }
extern "C" HRESULT DllUnregisterServer() { return S_OK; }

// Takes the same path as an outside COM client: class object first, then the instance.
// CAuditMessage makes its parts this way.
HRESULT NembraCreateInstance(REFCLSID clsid, REFIID iid, void** object)
{
    IClassFactory* factory = nullptr;
    const HRESULT got = DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(got))
        return got;
    // The null outer pointer asks for a standalone object, the only kind that the factory makes.
    const HRESULT made = factory->CreateInstance(nullptr, iid, object);
    // The factory is needed for this one call only; the new object does not depend on it.
    factory->Release();
    return made;
}
