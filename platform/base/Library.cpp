#include "base/Library.h"

#include "base/CodePage.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

bool EndsWithDll(const std::wstring& file)
{
    if (file.size() <= 4)
        return false;
    std::wstring suffix = file.substr(file.size() - 4);
    for (wchar_t& ch : suffix)
        ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    return suffix == L".dll";
}

std::wstring ProgramPath()
{
    std::vector<char> buffer(PATH_MAX);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    return base::ToWide(std::string_view(buffer.data(), static_cast<size_t>(n)), CP_UTF8);
}

HMODULE Open(const std::wstring& path)
{
    const std::string native = base::ToNarrow(path, CP_UTF8);
    return reinterpret_cast<HMODULE>(::dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL));
}

// The loaded object holding the address, counted once more until dlclose; null when none.
void* HandleAt(const void* address)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr)
        return nullptr;
    if (void* const library = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD))
        return library;
    // The program itself is found by no file name, only as the null one.
    void* const program = ::dlopen(nullptr, RTLD_LAZY);
    link_map* programMap = nullptr;
    if (program != nullptr && ::dlinfo(program, RTLD_DI_LINKMAP, &programMap) == 0 && programMap == map)
        return program;
    if (program != nullptr)
        ::dlclose(program);
    return nullptr;
}

} // namespace

namespace base {

std::wstring SharedLibraryFile(const std::wstring& name)
{
    const size_t slash = name.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : name.substr(0, slash + 1);
    const std::wstring file = slash == std::wstring::npos ? name : name.substr(slash + 1);
    if (!EndsWithDll(file))
        return name;
    return folder + L"lib" + file.substr(0, file.size() - 4) + L".so";
}

HMODULE HoldLibraryAt(const void* address)
{
    Dl_info info{};
    if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return nullptr;
    // RTLD_NOLOAD only finds a library already mapped, and counts one more reference to it.
    return reinterpret_cast<HMODULE>(::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD));
}

std::string LibraryOnRunPathOf(const void* address, const char* name)
{
    void* const self = HandleAt(address);
    if (self == nullptr)
        return name;
    std::string found = name;
    Dl_serinfo size{};
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<Dl_serinfo> room(size.dls_size / sizeof(Dl_serinfo) + 1);
        Dl_serinfo* const paths = room.data();
        *paths = size;
        if (::dlinfo(self, RTLD_DI_SERINFO, paths) == 0) {
            for (unsigned i = 0; i < paths->dls_cnt; ++i) {
                const std::string candidate = std::string(paths->dls_serpath[i].dls_name) + "/" + name;
                if (::access(candidate.c_str(), R_OK) == 0) {
                    found = candidate;
                    break;
                }
            }
        }
    }
    ::dlclose(self);
    return found;
}

std::wstring ProgramFolder()
{
    const std::wstring path = ProgramPath();
    const size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

} // namespace base

HMODULE LoadLibraryW(LPCWSTR fileName)
{
    if (!fileName || !*fileName)
        return nullptr;
    const std::wstring file = base::SharedLibraryFile(fileName);
    if (file.find_first_of(L"\\/") != std::wstring::npos)
        return Open(file);
    if (HMODULE module = Open(base::ProgramFolder() + L"/" + file))
        return module;
    return Open(file);
}

BOOL FreeLibrary(HMODULE module)
{
    return module && ::dlclose(reinterpret_cast<void*>(module)) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!module || !procName)
        return nullptr;
    return reinterpret_cast<FARPROC>(::dlsym(reinterpret_cast<void*>(module), procName));
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    if (!fileName || size == 0)
        return 0;
    std::wstring path;
    if (!module) {
        path = ProgramPath();
    } else {
        const link_map* map = nullptr;
        if (::dlinfo(reinterpret_cast<void*>(module), RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
            path = map->l_name[0] != '\0' ? base::ToWide(map->l_name, CP_UTF8) : ProgramPath();
    }
    if (path.empty())
        return 0;
    const size_t n = std::min<size_t>(path.size(), size - 1);
    std::wmemcpy(fileName, path.data(), n);
    fileName[n] = L'\0';
    return static_cast<DWORD>(n);
}
