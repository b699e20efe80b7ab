#include "MLSupport/VSWorklistMLSupport.h"

#include <atomic>
#include <map>

namespace worklist_mlsupport {

const std::map<UINT, const wchar_t*>& Table()
{
    static const std::map<UINT, const wchar_t*> table = {
        {1016, L"The studies of this medium could not be read."},
        {1018, L"Patient ID"},
        {1019, L"Patient Name"},
        {1020, L"Study Date"},
        {1021, L"Sex"},
        {1022, L"Birth Date"},
        {1023, L"Modality"},
        {1024, L"Series Description"},
        {1025, L"Study Description"},
        {1026, L"Request"},
        {1030, L"Body Part"},
    };
    return table;
}

std::atomic<int> g_loaded{0};

} // namespace worklist_mlsupport

int CVSWorklistMLSupport::LoadStringTable()
{
    worklist_mlsupport::g_loaded = 1;
    return 1;
}

int CVSWorklistMLSupport::UnloadStringTable()
{
    worklist_mlsupport::g_loaded = 0;
    return 1;
}

int CVSWorklistMLSupport::IsStringTableLoaded() { return worklist_mlsupport::g_loaded; }

CString CVSWorklistMLSupport::GetString(UINT id)
{
    if (worklist_mlsupport::g_loaded == 0)
        return CString();
    const auto& table = worklist_mlsupport::Table();
    const auto it = table.find(id);
    return it != table.end() ? CString(it->second) : CString();
}
