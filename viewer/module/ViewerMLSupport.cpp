#include "viewer/module/ViewerMLSupport.h"

#include <atomic>
#include <map>

namespace viewer_ml_support {

// The library's texts by id, added with the parts that show them.
const std::map<unsigned int, const wchar_t*>& Table()
{
    static const std::map<unsigned int, const wchar_t*> table = {
        {1072, L"Close all open exams and quit the viewer?"},
        {1159, L"Viewer"},
        {1160, L"Monitors"},
        {1161, L"Default layout"},
        {1162, L"Hot keys"},
        {1163, L"Annotations"},
        {1164, L"Toolbars"},
        {1165, L"Loading"},
        {1174, L"Clipboard"},
        {1283, L"Close the open exams before changing this option."},
        {1284, L"Study information"},
        {1329, L"Layout Choice"},
        {1330, L"Enhanced Layout"},
        {1340, L"The study could not be laid out and was closed."},
    };
    return table;
}

std::atomic<int> g_loaded{0};

} // namespace viewer_ml_support

int CVViewerMLSupport::LoadStringTable()
{
    viewer_ml_support::g_loaded = 1;
    return 1;
}

void CVViewerMLSupport::UnloadStringTable()
{
    viewer_ml_support::g_loaded = 0;
}

int CVViewerMLSupport::IsStringTableLoaded()
{
    return viewer_ml_support::g_loaded;
}

CString CVViewerMLSupport::GetString(unsigned int id)
{
    if (viewer_ml_support::g_loaded == 0)
        return CString();
    const auto& table = viewer_ml_support::Table();
    const auto found = table.find(id);
    return found != table.end() ? CString(found->second) : CString();
}
