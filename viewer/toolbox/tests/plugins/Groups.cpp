// Four records whose groups are, in order, CT (two units), none, MR and CT.
#include "api/host/FUInfo.h"

#include <initializer_list>

namespace {

// Each array gets one entry per name, and count is their shared length. Nothing here frees them.
void Fill(_FU_INFO& record, const wchar_t* group, std::initializer_list<const wchar_t*> names)
{
    record.count = static_cast<int>(names.size());
    record.group = group;
    record.names = new CString[names.size()];
    // The empty parentheses zero the flags; without them the integers would be indeterminate.
    record.startupFlags = new int[names.size()]();
    record.secondNumbers = new int[names.size()]();
    int i = 0;
    for (const wchar_t* name : names)
        record.names[i++] = name;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int InitFU(PFN_GLOBAL_OBJECT, _FU_INFO** info, int* count,
                                                             CString, CString)
{
    auto* records = new _FU_INFO[4];
    Fill(records[0], L"CT", {L"G1", L"G2"});
    Fill(records[1], L"", {L"G3"});
    Fill(records[2], L"MR", {L"G4"});
    // CT comes back after MR, so units of one group do not stand in adjacent records.
    Fill(records[3], L"CT", {L"G5"});
    *info = records;
    *count = 4;
    return 1;
}
