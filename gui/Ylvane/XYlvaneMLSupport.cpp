#include "Ylvane/XYlvaneMLSupport.h"

#include <atomic>
#include <map>

namespace ylvane_mlsupport {

const std::map<unsigned int, const wchar_t*>& Table()
{
    static const std::map<unsigned int, const wchar_t*> table = {
        {1, L"Cancel"},
    };
    return table;
}

std::atomic<int> g_loaded{0};

} // namespace ylvane_mlsupport

int CXYlvaneMLSupport::LoadStringTable()
{
    ylvane_mlsupport::g_loaded = 1;
    return 1;
}

int CXYlvaneMLSupport::UnloadStringTable()
{
    ylvane_mlsupport::g_loaded = 0;
    return 1;
}

int CXYlvaneMLSupport::IsStringTableLoaded()
{
    return ylvane_mlsupport::g_loaded;
}

CString CXYlvaneMLSupport::GetString(unsigned int id)
{
    if (ylvane_mlsupport::g_loaded == 0)
        return CString();
    const auto& table = ylvane_mlsupport::Table();
    const auto it = table.find(id);
    return it == table.end() ? CString() : CString(it->second);
}
