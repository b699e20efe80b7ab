#include "api/framework/VParamScout.h"

#include "api/framework/VParamIDGen.h"

int CVParamScout::Read(unsigned int param, void* value)
{
    switch (param) {
    case kParamCount: *static_cast<int*>(value) = static_cast<int>(m_records.size()); return 2;
    case kParamName: *static_cast<CString*>(value) = m_strName; return 2;
    case kParamRecords: *static_cast<std::vector<_SCOUT_INFO>*>(value) = m_records; return 2;
    case kParamValue: *static_cast<int*>(value) = m_nValue; return 2;
    case kParamPointer: *static_cast<void**>(value) = m_pointer; return 2;
    default: return 0;
    }
}

int CVParamScout::Write(unsigned int param, void* value)
{
    switch (param) {
    case kParamName: m_strName = *static_cast<const CString*>(value); return 2;
    case kParamRecords: m_records = *static_cast<const std::vector<_SCOUT_INFO>*>(value); return 2;
    case kParamValue: m_nValue = *static_cast<const int*>(value); return 2;
    case kParamPointer: m_pointer = value; return 2;
    default: return 0;
    }
}

int CVParamScout::GetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    if (value == nullptr)
        return 0;
    LockParam();
    const int result = Read(CVParamIDGen::FetchID(id), value);
    UnlockParam();
    return result;
}

int CVParamScout::SetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    const unsigned int param = CVParamIDGen::FetchID(id);
    int result = 0;
    // The pointer id takes the value itself; the others read through it.
    if (value != nullptr || param == kParamPointer) {
        LockParam();
        result = Write(param, value);
        UnlockParam();
    }
    Notify(id);
    return result;
}
