#include "viewer/module/HalvexMLSupport.h"

#include <map>

namespace halvexmlsupport {

// The texts by id, added with the parts that show them.
const std::map<unsigned int, const wchar_t*>& Table()
{
    static const std::map<unsigned int, const wchar_t*> table = {
        {1283, L"Close the open exams before changing this option."},
        {1329, L"Layout Choice"},
        {1330, L"Enhanced Layout"},
    };
    return table;
}

} // namespace halvexmlsupport

CString CVHalvexMLSupport::GetString(unsigned int id)
{
    const auto& table = halvexmlsupport::Table();
    const auto found = table.find(id);
    return found != table.end() ? CString(found->second) : CString();
}
