#include "base/Module.h"

#include "base/CodePage.h"

#include <dlfcn.h>

#include <cwctype>
#include <filesystem>
#include <string>

namespace {

HMODULE FindLoaded(const std::string& name)
{
    void* handle = dlopen(name.empty() ? nullptr : name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        return nullptr;
    // RTLD_NOLOAD still counts a reference; the module stays loaded by its owner.
    dlclose(handle);
    return reinterpret_cast<HMODULE>(handle);
}

} // namespace

namespace base {

HMODULE GetModuleOfAddress(const void* address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return nullptr;
    if (HMODULE module = FindLoaded(info.dli_fname))
        return module;
    // The program itself is no library that dlopen finds by its file name.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    if (!error && std::filesystem::equivalent(self, info.dli_fname, error))
        return FindLoaded(std::string());
    return nullptr;
}

} // namespace base

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    if (moduleName == nullptr)
        return FindLoaded(std::string());
    std::wstring name(moduleName);
    if (name.empty())
        return nullptr;
    if (HMODULE module = FindLoaded(base::ToNarrow(name, CP_UTF8)))
        return module;
    const size_t slash = name.find_last_of(L"\\/");
    std::wstring file = slash == std::wstring::npos ? name : name.substr(slash + 1);
    if (file.size() > 4) {
        std::wstring suffix = file.substr(file.size() - 4);
        for (wchar_t& ch : suffix)
            ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
        if (suffix == L".dll")
            return FindLoaded("lib" + base::ToNarrow(file.substr(0, file.size() - 4), CP_UTF8) + ".so");
    }
    return nullptr;
}
