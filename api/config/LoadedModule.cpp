#include "api/config/LoadedModule.h"

#include "base/Library.h"

#include <algorithm>
#include <iterator>

HMODULE FindLoadedModule(const CString& fileName)
{
    if (fileName.IsEmpty() || fileName.Find(L'/') >= 0 || fileName.Find(L'\\') >= 0 || fileName.Find(L"..") >= 0)
        return nullptr;
    if (HMODULE module = ::GetModuleHandleW(fileName))
        return module;
    const int length = fileName.GetLength();
    if (length <= 4 || fileName.Right(4).CompareNoCase(L".dll") != 0)
        return nullptr;
    CString lower = fileName.Left(length - 4);
    lower.MakeLower();
    return ::GetModuleHandleW(L"lib" + lower + L".so");
}

CString GetModuleOwnFileName(HMODULE module)
{
    wchar_t path[4096] = {};
    if (module == nullptr || ::GetModuleFileNameW(module, path, static_cast<DWORD>(std::size(path))) == 0)
        return CString();
    const CString full(path);
    const int slash = std::max(full.ReverseFind(L'/'), full.ReverseFind(L'\\'));
    return full.Mid(slash + 1);
}
