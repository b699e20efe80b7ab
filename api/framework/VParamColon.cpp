/*
 * Keeps one int behind the parameter lock and serves it through a single id; another id or a null
 * value answers 0 before the lock is taken.
 */
#include "api/framework/VParamColon.h"

#include "api/framework/VParamIDGen.h"

CVParamColon::CVParamColon() = default;

CVParamColon::~CVParamColon() = default;

int CVParamColon::GetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    if (CVParamIDGen::FetchID(id) != kColonValue || value == nullptr)
        return 0;
    LockParam();
    *static_cast<int*>(value) = m_value;
    UnlockParam();
    return 2;
}

int CVParamColon::SetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    if (CVParamIDGen::FetchID(id) != kColonValue || value == nullptr)
        return 0;
    LockParam();
    m_value = *static_cast<const int*>(value);
    UnlockParam();
    return 2;
}

int CVParamColon::Reset(int /*flag*/)
{
    LockParam();
    m_value = 0;
    UnlockParam();
    return 2;
}

// The new object is the caller's to own and does not receive this one's m_value.
IVParameter* CVParamColon::Duplicate()
{
    return new CVParamColon();
}
