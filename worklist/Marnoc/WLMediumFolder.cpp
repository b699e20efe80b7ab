#include "Marnoc/WLMediumFolder.h"

#include "base/Library.h"

#include <iterator>
#include <mutex>

namespace wl_medium_folder {

std::mutex& Lock()
{
    static std::mutex mutex;
    return mutex;
}

CString& Folder()
{
    static CString folder;
    return folder;
}

CString& StoreFolder()
{
    static CString folder;
    return folder;
}

} // namespace wl_medium_folder

void SetWLMediumFolder(const CString& folder)
{
    std::lock_guard lock(wl_medium_folder::Lock());
    wl_medium_folder::Folder() = folder;
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        wl_medium_folder::Folder() += L"/";
}

CString GetWLMediumFolder()
{
    std::lock_guard lock(wl_medium_folder::Lock());
    if (!wl_medium_folder::Folder().IsEmpty())
        return wl_medium_folder::Folder();
    wchar_t path[4096] = L"";
    GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    CString program(path);
    const int slash = program.ReverseFind(L'/');
    return slash >= 0 ? program.Left(slash + 1) : CString(L"./");
}

void SetWLProtocolStoreFolder(const CString& folder)
{
    std::lock_guard lock(wl_medium_folder::Lock());
    wl_medium_folder::StoreFolder() = folder;
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        wl_medium_folder::StoreFolder() += L"/";
}

CString GetWLProtocolStoreFolder()
{
    std::lock_guard lock(wl_medium_folder::Lock());
    return wl_medium_folder::StoreFolder();
}
