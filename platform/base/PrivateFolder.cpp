#include "base/PrivateFolder.h"

#include "base/CodePage.h"
#include "base/FileModes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

CString CreatePrivateFolder(const CString& parent, LPCWSTR prefix)
{
    std::wstring path(parent.GetString());
    if (path.empty())
        return CString();
    if (path.back() != L'/' && path.back() != L'\\')
        path += L'/';
    path += prefix;
    std::string pattern = base::ToNarrow(path, CP_UTF8) + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return CString();
    // mkdtemp makes it 0700 already; the mode is set again in case a umask was odd.
    chmod(pattern.c_str(), S_IRWXU);
    return CString(base::ToWide(pattern, CP_UTF8).c_str()) + L"/";
}

CString UserTempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    const std::string folder = base + "/pelidor-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), base::kOwnerOnlyFolder);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return CString();
    return CString(base::ToWide(folder + "/", CP_UTF8).c_str());
}

namespace {

// ($variable, else ~/fallback)/pelidor/, made when missing; empty when it cannot be made.
CString UserXdgFolder(const char* variable, const char* fallback)
{
    std::string base;
    if (const char* set = std::getenv(variable); set != nullptr && *set == '/')
        base = set;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        base = std::string(home) + fallback;
    else
        return CString();
    const std::string folder = base + "/pelidor";
    for (size_t i = 1; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == '/')
            ::mkdir(folder.substr(0, i).c_str(), base::kOwnerOnlyFolder);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return CString();
    return CString(base::ToWide(folder + "/", CP_UTF8).c_str());
}

} // namespace

CString UserDataFolder()
{
    return UserXdgFolder("XDG_DATA_HOME", "/.local/share");
}

CString UserCacheFolder()
{
    return UserXdgFolder("XDG_CACHE_HOME", "/.cache");
}

BOOL EnsurePrivateFolder(const CString& path)
{
    const std::string folder = base::ToNarrow(path.GetString(), CP_UTF8);
    ::mkdir(folder.c_str(), base::kOwnerOnlyFolder);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return FALSE;
    return (st.st_mode & base::kPermissionBits) == base::kOwnerOnlyFolder ||
                   ::chmod(folder.c_str(), base::kOwnerOnlyFolder) == 0
               ? TRUE
               : FALSE;
}
