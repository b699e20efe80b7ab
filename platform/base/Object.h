// The class library's root object with run-time class information and dynamic creation.
#pragma once

#include "base/BaseExport.h"
#include "base/Types.h"

#include <cstring>

class CObject;

struct PLATFORM_BASE_EXPORT CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    static const CRuntimeClass* FromName(const char* name);
};

class PLATFORM_BASE_EXPORT CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }
    static const CRuntimeClass* GetThisClass();
    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Registers a class so that CRuntimeClass::FromName finds it.
struct PLATFORM_BASE_EXPORT CRuntimeClassRegistrar {
    explicit CRuntimeClassRegistrar(const CRuntimeClass* c);
};

#define RUNTIME_CLASS(name) (name::GetThisClass())

#define DECLARE_DYNAMIC(name)                                \
public:                                                      \
    static const CRuntimeClass class##name;                  \
    static const CRuntimeClass* GetThisClass();              \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(name) \
    DECLARE_DYNAMIC(name)       \
    static CObject* CreateObject();

#define UI_IMPLEMENT_RUNTIMECLASS(name, base, creator)                                                   \
    const CRuntimeClass name::class##name = {#name, static_cast<int>(sizeof(name)), 0xFFFF, creator,      \
                                             &base::GetThisClass};                                        \
    const CRuntimeClass* name::GetThisClass() { return &name::class##name; }                              \
    const CRuntimeClass* name::GetRuntimeClass() const { return &name::class##name; }                      \
    static const CRuntimeClassRegistrar registrar##name(&name::class##name);

#define IMPLEMENT_DYNAMIC(name, base) UI_IMPLEMENT_RUNTIMECLASS(name, base, nullptr)
#define IMPLEMENT_DYNCREATE(name, base)                   \
    CObject* name::CreateObject() { return new name; }    \
    UI_IMPLEMENT_RUNTIMECLASS(name, base, &name::CreateObject)

template <typename T>
T* DynamicDowncastTo(CObject* o, const CRuntimeClass* c)
{
    return o && o->IsKindOf(c) ? static_cast<T*>(o) : nullptr;
}
#define DYNAMIC_DOWNCAST(name, object) DynamicDowncastTo<name>(object, RUNTIME_CLASS(name))
#define STATIC_DOWNCAST(name, object) static_cast<name*>(object)
