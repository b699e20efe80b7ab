/*
 * Works out the program's folders from the environment and makes the per-user ones when they are
 * asked for. The configuration, cache and data folders share XdgFolder, which falls back on Home
 * and passes its result to MakeFolders. FindReadOnlyFile joins the name straight onto ConfigFolder
 * and ProgramFolder, so it depends on their closing slash. Paths are wide outside and UTF-8 at the
 * system calls.
 */
#include "Shell/AppFolders.h"

#include "base/CodePage.h"
#include "base/Library.h"
#include "base/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pelidor {

namespace app_folders {

// A folder the owner may change and everyone may read.
constexpr mode_t kFolderMode = 0755;

std::string Home()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return "/tmp";
}

CString XdgFolder(const char* variable, const char* fallback)
{
    std::string base;
    // Only an absolute path counts: with XDG_CACHE_HOME=cache the value is ignored and the base
    // becomes the home folder plus "/.cache".
    if (const char* value = std::getenv(variable); value != nullptr && *value == '/')
        base = value;
    else
        base = Home() + fallback;
    CString folder(base::ToWide(base + "/pelidor/", CP_UTF8).c_str());
    MakeFolders(folder);
    return folder;
}

bool FileExists(const CString& path)
{
    struct stat st {};
    return ::stat(base::ToNarrow(std::wstring_view(path.GetString(), path.GetLength()), CP_UTF8).c_str(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

} // namespace app_folders

bool MakeFolders(const CString& folder)
{
    const std::string path = base::ToNarrow(std::wstring_view(folder.GetString(), folder.GetLength()), CP_UTF8);
    // Starts at 1 to pass over the root. "/a/b/" makes "/a" and then "/a/b", parents first. mkdir
    // also fails for a folder that already exists, so its results are ignored and the stat at the
    // end decides.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), app_folders::kFolderMode);
    ::mkdir(path.c_str(), app_folders::kFolderMode);
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

CString ProgramFolder()
{
    wchar_t path[4096] = L"";
    GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    CString folder(path);
    const int slash = folder.ReverseFind(L'/');
    return slash >= 0 ? folder.Left(slash + 1) : folder;
}

CString ConfigFolder()
{
    return app_folders::XdgFolder("XDG_CONFIG_HOME", "/.config");
}
CString CacheFolder()
{
    return app_folders::XdgFolder("XDG_CACHE_HOME", "/.cache");
}
CString DataFolder()
{
    return app_folders::XdgFolder("XDG_DATA_HOME", "/.local/share");
}

CString TempFolder()
{
    return UserTempFolder();
}

CString FindReadOnlyFile(const CString& name)
{
    const CString own = ConfigFolder() + name;
    if (app_folders::FileExists(own))
        return own;
    const CString beside = ProgramFolder() + name;
    return app_folders::FileExists(beside) ? beside : CString();
}

} // namespace pelidor
