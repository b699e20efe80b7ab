/*
 * Finds plug-in libraries in a folder, runs their initialisation entry point and keeps one table
 * entry per declared unit or processor kind, each with its library's handle. LoadPlugins has
 * ListCandidates filter the files before a loader opens one; later calls look up the first entry
 * that matches and resolve the entry point they need from its handle. The entries are the only
 * record of the open libraries, so unloading and destruction gather the handles from them and
 * release each one once.
 */
#include "viewer/toolbox/VFUManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/FUInfo.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "base/CodePage.h"
#include "base/ElfSymbols.h"
#include "base/FileStatus.h"
#include "base/FindFile.h"
#include "base/Library.h"
#include "base/StringArray.h"
#include "base/SystemError.h"
#include "ui/Wnd.h"
#include "viewer/module/ViewerObject.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

namespace vfumanager {

// Ids 5001 to 5030 go to the viewer's own objects and the rest to the program's; an id in that
// range is not tried in the second table when the first has nothing for it.
void* DefaultObjectLookup(UINT id)
{
    if (id >= 5001 && id <= 5030)
        return GetViewerObjectAPI(static_cast<int>(id));
    return GetGlobalObjectAPI(static_cast<int>(id));
}

// The canonical path of an existing file or folder, empty when it has none.
std::wstring CanonicalPath(const std::wstring& path)
{
    const std::string native = base::ToNarrow(path, CP_UTF8);
    // With a null buffer realpath allocates its result with malloc, so it must go back through
    // free, after the wide copy is made. Links are resolved here, which is what lets paths be
    // compared as plain text later.
    char* resolved = ::realpath(native.c_str(), nullptr);
    if (resolved == nullptr)
        return {};
    std::wstring result = base::ToWide(resolved, CP_UTF8);
    std::free(resolved);
    return result;
}

std::wstring ParentFolder(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'/');
    // The root keeps its slash: "/a/b" gives "/a", but "/a" gives "/" and not an empty text. A
    // path without a slash has no parent and gives the empty text.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash == 0 ? 1 : slash);
}

// Null when the library does not export the name, so callers test the result before calling.
// Nothing checks T against the real function; the type has to be the one agreed for that name.
template <typename T>
T Entry(HMODULE module, const char* name)
{
    return reinterpret_cast<T>(GetProcAddress(module, name));
}

void Trace(LPCWSTR format, const std::wstring& path, LPCWSTR detail)
{
    ZeltoTraceEx(format, path.c_str(), detail);
}

// Frees what a plug-in declared, with the deletes that match its allocations.
void FreeRecords(_FU_INFO* records, int count)
{
    if (records == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        delete[] records[i].secondNumbers;
        delete[] records[i].startupFlags;
        delete[] records[i].names;
    }
    delete[] records;
}

} // namespace vfumanager

struct CVFUManager::Candidate {
    std::wstring path; // canonical, inside the folder
};

CVFUManager& CVFUManager::Instance()
{
    static CVFUManager manager;
    return manager;
}

CVFUManager::CVFUManager() : m_lookup(&vfumanager::DefaultObjectLookup) {}

CVFUManager::~CVFUManager()
{
    // The slot is emptied while the libraries are still loaded, because the controller in it may
    // have its code in one of them.
    halvex::SetViewerObjectSlot(corbant::kViewerMammoController, nullptr);
    // Several entries share one handle, yet each library was opened once, so the set spans both
    // loops to keep a handle from being released twice. After UnloadPlugins the tables are empty
    // and nothing is left to do here.
    std::set<HMODULE> released;
    for (const auto& unit : m_units) {
        if (unit->module != nullptr && released.insert(unit->module).second)
            FreeLibrary(unit->module);
    }
    for (const auto& processor : m_processors) {
        if (processor->module != nullptr && released.insert(processor->module).second)
            FreeLibrary(processor->module);
    }
}

int CVFUManager::LoadPlugins()
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoProgramFolder, &folder, nullptr);
    // The system information may be absent or give no folder; the program's own folder then stands
    // in. "/opt/app" and "/opt/app/" both end up as "/opt/app/Plugin".
    if (folder.IsEmpty())
        folder = base::ProgramFolder().c_str();
    if (folder.Right(1) != L"/")
        folder += L"/";
    return LoadPlugins(folder + L"Plugin");
}

int CVFUManager::LoadPlugins(const CString& folder)
{
    for (const Candidate& candidate : ListCandidates(folder, L"lib*.so", "InitFU"))
        LoadUnitLibrary(candidate);
    // This listing is made after the unit libraries are loaded, so a "*.ipu" link to one of those
    // files is recognised in m_loadedFiles and left out.
    for (const Candidate& candidate : ListCandidates(folder, L"*.ipu", "InitIPU"))
        LoadProcessingLibrary(candidate);
    return 1;
}

// The files of the folder matching the pattern that may be opened: bare names from the listing,
// links only when they end inside the folder, each file once, and only shared objects for this
// machine that export the entry point.
std::vector<CVFUManager::Candidate> CVFUManager::ListCandidates(const CString& folder, LPCWSTR pattern,
                                                                const char* entry) const
{
    std::vector<Candidate> candidates;
    // Both sides of the later folder comparison must be canonical; otherwise a plug-in folder that
    // is itself reached through a link would have all its files refused.
    const std::wstring canonicalFolder = vfumanager::CanonicalPath(static_cast<LPCWSTR>(folder));
    if (canonicalFolder.empty())
        return candidates;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW((canonicalFolder + L"/" + pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return candidates;
    std::vector<std::wstring> names;
    do {
        const std::wstring name = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && name.find(L'/') == std::wstring::npos)
            names.push_back(name);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    // The listing's order is the file system's; names in order make the first-loaded unit of a
    // repeated name the same on every machine.
    std::sort(names.begin(), names.end());

    for (const std::wstring& name : names) {
        const std::wstring listed = canonicalFolder + L"/" + name;
        const std::wstring path = vfumanager::CanonicalPath(listed);
        // The parent has to be the folder itself, so a link to a file in a subfolder is refused
        // just like one that leads elsewhere.
        if (path.empty() || vfumanager::ParentFolder(path) != canonicalFolder) {
            vfumanager::Trace(L"Plug-in %s skipped: %s\n", listed, L"it leads out of the plug-in folder");
            continue;
        }
        // Two names can lead to one file, such as a library and a link to it. Opening it again
        // would give the same handle and enter its units a second time. Files from an earlier
        // LoadPlugins call are left out the same way.
        if (std::find(m_loadedFiles.begin(), m_loadedFiles.end(), path) != m_loadedFiles.end() ||
            std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.path == path; }))
            continue;
        std::vector<std::string> symbols;
        const base::ElfCheck check = base::ReadElfDynamicSymbols(path, symbols);
        if (check != base::ElfCheck::Ok) {
            vfumanager::Trace(L"Plug-in %s skipped: %s\n", listed, base::ElfCheckText(check));
            continue;
        }
        if (std::find(symbols.begin(), symbols.end(), entry) == symbols.end()) {
            vfumanager::Trace(L"Plug-in %s skipped: %s\n", listed, L"no initialisation entry point");
            continue;
        }
        candidates.push_back({path});
    }
    return candidates;
}

void CVFUManager::LoadUnitLibrary(const Candidate& candidate)
{
    HMODULE module = LoadLibraryW(candidate.path.c_str());
    if (module == nullptr) {
        ZeltoTraceEx(L"Error: Cannot open component %s, Error Number %d\nUpdate all Dll", candidate.path.c_str(),
                     static_cast<int>(GetLastError()));
        return;
    }
    auto init = vfumanager::Entry<PFN_INITFU>(module, "InitFU");
    if (init == nullptr) {
        FreeLibrary(module);
        return;
    }
    // Recorded before the plug-in answers, so a library that refuses is not tried again until
    // UnloadPlugins clears the list. One that could not be opened is not recorded and may be tried
    // again.
    m_loadedFiles.push_back(candidate.path);
    _FU_INFO* records = nullptr;
    int count = 0;
    // The plug-in allocates the records and their inner arrays with new[]; from here on they
    // belong to this method, which frees them on both the failing and the normal path.
    const int answer = init(m_lookup, &records, &count, CString(candidate.path.c_str()), CString());
    if (answer != 1 || count < 0 || (count > 0 && records == nullptr)) {
        // A negative count is passed as 0, so no inner array is touched and only the outer one is
        // freed.
        vfumanager::FreeRecords(records, count > 0 ? count : 0);
        FreeLibrary(module);
        return;
    }
    for (int r = 0; r < count; ++r) {
        const _FU_INFO& record = records[r];
        // The three arrays are read in step by one index, so a record lacking one of them is
        // passed over; it is still freed with the others below.
        if (record.count <= 0 || record.names == nullptr || record.startupFlags == nullptr ||
            record.secondNumbers == nullptr)
            continue;
        for (int i = 0; i < record.count; ++i) {
            auto unit = std::make_unique<_FU_ENTITY>();
            // Ids start at 2 because IsFUName answers 0 for an empty name and 1 for an unknown
            // one. A first record with three names gets 2, 3 and 4. The counter is not set back on
            // unload, so an old id does not come to mean another unit.
            unit->id = m_nextId++;
            unit->name = record.names[i];
            unit->group = record.group;
            unit->startupFlag = record.startupFlags[i];
            unit->secondNumber = record.secondNumbers[i];
            unit->module = module;
            m_units.push_back(std::move(unit));
        }
    }
    // The entries hold their own copies of the names by now; freeing any earlier would pull the
    // arrays from under the loop.
    vfumanager::FreeRecords(records, count);
    const bool keepsUnits = std::any_of(m_units.begin(), m_units.end(),
                                        [module](const auto& unit) { return unit->module == module; });
    if (!keepsUnits) {
        // Nothing of it is kept, so nothing would ever close it.
        if (auto close = vfumanager::Entry<PFN_CLOSE>(module, "Close"))
            close();
        FreeLibrary(module);
    }
}

void CVFUManager::LoadProcessingLibrary(const Candidate& candidate)
{
    HMODULE module = LoadLibraryW(candidate.path.c_str());
    if (module == nullptr) {
        ZeltoTraceEx(L"Error: Cannot open component %s, Error Number %d\nUpdate all Dll", candidate.path.c_str(),
                     static_cast<int>(GetLastError()));
        return;
    }
    auto init = vfumanager::Entry<PFN_INITIPU>(module, "InitIPU");
    if (init == nullptr) {
        FreeLibrary(module);
        return;
    }
    m_loadedFiles.push_back(candidate.path);
    _IPU_INFO info;
    if (init(m_lookup, &info) != 1) {
        FreeLibrary(module);
        return;
    }
    // One entry is made per kind, so a processor declared for two kinds stands in the table twice,
    // with the same name, function and handle.
    for (int i = 0; info.kinds != nullptr && i < info.count; ++i) {
        auto processor = std::make_unique<_IPU_ENTITY>();
        processor->name = info.name;
        processor->function = info.function;
        processor->kind = info.kinds[i];
        processor->module = module;
        m_processors.push_back(std::move(processor));
    }
    delete[] info.kinds;
    // This holds exactly when the loop made no entry. No table would then lead back to the
    // library, so it is closed and released at once.
    if (info.count <= 0 || info.kinds == nullptr) {
        if (auto close = vfumanager::Entry<PFN_CLOSE>(module, "Close"))
            close();
        FreeLibrary(module);
    }
}

// Objects and windows the plug-ins created may run code from these libraries, so they must be gone
// before this call. Handles are gathered in table order, units before processors, and closed in
// that order.
int CVFUManager::UnloadPlugins()
{
    std::vector<HMODULE> modules;
    for (const auto& unit : m_units)
        if (unit->module != nullptr && std::find(modules.begin(), modules.end(), unit->module) == modules.end())
            modules.push_back(unit->module);
    for (const auto& processor : m_processors)
        if (processor->module != nullptr &&
            std::find(modules.begin(), modules.end(), processor->module) == modules.end())
            modules.push_back(processor->module);
    // A plug-in's mammography controller must not outlive its code, whichever plug-in goes first.
    halvex::SetViewerObjectSlot(corbant::kViewerMammoController, nullptr);
    for (HMODULE module : modules) {
        // Close has to run while the library is still loaded, so each one is closed immediately
        // before its release.
        if (auto close = vfumanager::Entry<PFN_CLOSE>(module, "Close"))
            close();
        FreeLibrary(module);
    }
    m_units.clear();
    m_processors.clear();
    // Forgetting the paths is what allows the same files to be loaded again afterwards.
    m_loadedFiles.clear();
    return 1;
}

// The answer is a code and not a yes or no: 0 for an empty name, the unit's id for a known one,
// and 1 for an unknown one, which GetFUName turns into "Undefined". Tested for non-zero, an
// unknown name would pass as known.
int CVFUManager::IsFUName(CString name)
{
    if (name.IsEmpty())
        return 0;
    for (const auto& unit : m_units)
        if (unit->name == name)
            return unit->id;
    return 1;
}

CString CVFUManager::GetFUName(int code)
{
    if (code == 1)
        return L"Undefined";
    for (const auto& unit : m_units)
        if (unit->id == code)
            return unit->name;
    return CString();
}

CString* CVFUManager::GetStartUpFUNames(int& count)
{
    std::vector<CString> names;
    for (const auto& unit : m_units)
        if (unit->startupFlag == 1)
            names.push_back(unit->name);
    count = static_cast<int>(names.size());
    // An array is made even when no unit qualifies, so the caller frees the result with array
    // delete in either case and goes by count for its length.
    auto* result = new CString[names.size()];
    std::copy(names.begin(), names.end(), result);
    return result;
}

CVFunctionUnit* CVFUManager::CreateFU(CString name, void* display)
{
    if (name.IsEmpty())
        return nullptr;
    const _FU_ENTITY entity = GetFUEntity(name);
    if (entity.module == nullptr)
        return nullptr;
    // The dedicated entry point has the first say; when it is missing or returns null, the general
    // one is tried. Both paths give the unit its name, and the manager keeps no pointer to it.
    if (auto dedicated = vfumanager::Entry<PFN_CREATEFU>(entity.module, "CreateDedicatedFunctionFU")) {
        if (CVFunctionUnit* unit = dedicated(name, display)) {
            unit->SetFUName(name);
            return unit;
        }
    }
    if (auto create = vfumanager::Entry<PFN_CREATEFU>(entity.module, "CreateFU")) {
        if (CVFunctionUnit* unit = create(name, display)) {
            unit->SetFUName(name);
            return unit;
        }
    }
    return nullptr;
}

int CVFUManager::CallIPUFunction(CString name, CString kind, void* data)
{
    for (const auto& processor : m_processors) {
        if (processor->name != name || processor->kind != kind)
            continue;
        // The first entry with this name and kind decides: if its library lacks the entry point,
        // no further entry is tried. A 0 can therefore mean no processor, no entry point or the
        // function's own answer.
        if (auto call = vfumanager::Entry<PFN_CALLIPUFUNCTION>(processor->module, "CallIPUFunction"))
            return call(kind, data);
        return 0;
    }
    return 0;
}

int CVFUManager::HasIPU(CString name, CString kind)
{
    return std::any_of(m_processors.begin(), m_processors.end(),
                       [&](const auto& p) { return p->name == name && p->kind == kind; })
               ? 1
               : 0;
}

// The result is a copy, and a null module in it means not found. Its handle is good only until
// UnloadPlugins.
_FU_ENTITY CVFUManager::GetFUEntity(CString name) const
{
    for (const auto& unit : m_units)
        if (unit->name == name)
            return *unit;
    return _FU_ENTITY();
}

// The index is the place in the table, not the id: after a first load the unit at index 0 has id
// 2.
_FU_ENTITY CVFUManager::GetFUEntityAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_units.size()))
        return _FU_ENTITY();
    return *m_units[static_cast<size_t>(index)];
}

CString* CVFUManager::GetFUNamesByModality(CString group, int& count) const
{
    std::vector<CString> names;
    // An empty group gives no names, even when there are units declared without a group.
    if (!group.IsEmpty())
        for (const auto& unit : m_units)
            if (unit->group == group)
                names.push_back(unit->name);
    count = static_cast<int>(names.size());
    auto* result = new CString[names.size()];
    std::copy(names.begin(), names.end(), result);
    return result;
}

void CVFUManager::GetFUGroupList(CStringArray& groups) const
{
    groups.RemoveAll();
    CString last;
    bool any = false;
    for (const auto& unit : m_units) {
        // Only the group added last is compared, which joins the neighbouring units of one record:
        // units of groups A, A, B list as A, B.
        if (unit->group.IsEmpty() || (any && unit->group == last))
            continue;
        groups.Add(unit->group);
        last = unit->group;
        any = true;
    }
}

// 0 stands both for an unknown name and for a unit without a group.
int CVFUManager::HasFUGroup(CString name) const
{
    for (const auto& unit : m_units)
        if (unit->name == name)
            return unit->group.IsEmpty() ? 0 : 1;
    return 0;
}

void CVFUManager::GetStartUpIPUs(CStringArray& names, CStringArray& functions) const
{
    names.RemoveAll();
    functions.RemoveAll();
    for (const auto& processor : m_processors) {
        if (processor->kind != L"StartUp")
            continue;
        // The two arrays are filled in step, so the name and the function at one index belong
        // together.
        names.Add(processor->name);
        functions.Add(processor->function);
    }
}

CWnd* CVFUManager::CreateViewParamWnd(CString name, CWnd* parent, RECT& rect, float zoom, int first, int second)
{
    const _FU_ENTITY entity = GetFUEntity(name);
    if (entity.module == nullptr)
        return nullptr;
    auto create = vfumanager::Entry<PFN_CREATEVIEWPARAMWND>(entity.module, "CreateViewParamWnd");
    if (create == nullptr)
        return nullptr;
    SIZE size{first, second};
    CWnd* window = create(parent, rect, zoom, size);
    // Only a window that really has a handle is shown; an object without one is still returned to
    // the caller.
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->ShowWindow(SW_SHOW);
    return window;
}
