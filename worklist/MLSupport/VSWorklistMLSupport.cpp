#include "MLSupport/VSWorklistMLSupport.h"

#include <atomic>
#include <map>

namespace worklist_mlsupport {

const std::map<UINT, const wchar_t*>& Table()
{
    static const std::map<UINT, const wchar_t*> table = {};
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
