#include "api/framework/VAPIMLSupport.h"

#include <atomic>
#include <map>

namespace {

// The library's texts by id, added with the parts that show them. Ids without an entry
// answer the empty text.
const std::map<unsigned int, const wchar_t*>& Table()
{
    static const std::map<unsigned int, const wchar_t*> table = {
        {3, L"The images could not be loaded."},
        {4, L"No image to display."},
        {11, L"The key image document could not be stored on the server."},
        {117, L"No series matches this pane."},
    };
    return table;
}

std::atomic<int> g_loaded{0};

} // namespace

int CVAPIMLSupport::LoadStringTable()
{
    g_loaded = 1;
    return 1;
}

void CVAPIMLSupport::UnloadStringTable()
{
    g_loaded = 0;
}

int CVAPIMLSupport::IsStringTableLoaded()
{
    return g_loaded;
}

CString CVAPIMLSupport::GetString(unsigned int id)
{
    if (g_loaded == 0)
        return CString();
    const auto it = Table().find(id);
    return it == Table().end() ? CString() : CString(it->second);
}
