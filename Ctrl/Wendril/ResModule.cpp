#include "Wendril/ResModule.h"

#include "base/CodePage.h"
#include "base/Library.h"
#include "ui/ResourceModule.h"

#include <filesystem>

namespace {

bool IsFile(const std::wstring& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(base::ToNarrow(path, CP_UTF8), error);
}

} // namespace

bool CResModule::IsBareName(const CString& name)
{
    if (name.IsEmpty() || name == L"." || name == L"..")
        return false;
    return name.FindOneOf(L"/\\:") < 0 && name.Find(L'\0') < 0;
}

CString CResModule::ResolvePath(const CString& name)
{
    if (!IsBareName(name))
        return name;
    return CString(base::ProgramFolder().c_str()) + L"/" + name;
}

bool CResModule::FileExists(const CString& name)
{
    const std::wstring path = name.GetString();
    return IsFile(path) || IsFile(base::SharedLibraryFile(path));
}

HINSTANCE CResModule::Load(const CString& name)
{
    if (name.IsEmpty())
        return nullptr;
    const CString path = ResolvePath(name);
    if (HINSTANCE module = AfxLoadResourceModule(path))
        return module;
    // Loading the library registers its bitmaps under its module name.
    if (!::LoadLibraryW(path))
        return nullptr;
    return AfxLoadResourceModule(path);
}

bool CResModule::TestLoad(const CString& name)
{
    const HINSTANCE module = Load(name);
    if (!module)
        return false;
    AfxFreeResourceModule(module);
    return true;
}
