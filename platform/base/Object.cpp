#include "base/Object.h"

#include <mutex>
#include <vector>

namespace {

std::vector<const CRuntimeClass*>& Registered()
{
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}

std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetThisClass() { return &classCObject; }
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == base) return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    if (!name) return nullptr;
    std::lock_guard lock(RegistryMutex());
    for (const CRuntimeClass* c : Registered())
        if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
    return nullptr;
}

CRuntimeClassRegistrar::CRuntimeClassRegistrar(const CRuntimeClass* c)
{
    std::lock_guard lock(RegistryMutex());
    Registered().push_back(c);
}
