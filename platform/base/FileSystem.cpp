#include "base/FileSystem.h"

#include "base/CString.h"
#include "base/CodePage.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// File names go to the system as UTF-8, as CFile passes them.
std::string SystemPath(LPCTSTR path)
{
    return path == nullptr ? std::string() : base::ToNarrow(path, CP_UTF8);
}

// Makes the rename itself durable by syncing the folder that holds the target.
void SyncFolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

BOOL MoveFileEx(LPCTSTR existingFileName, LPCTSTR newFileName, DWORD flags)
{
    const std::string from = SystemPath(existingFileName);
    const std::string to = SystemPath(newFileName);
    if (from.empty() || to.empty())
        return FALSE;
    struct stat info {};
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && ::stat(to.c_str(), &info) == 0)
        return FALSE;
    if (::rename(from.c_str(), to.c_str()) != 0)
        return FALSE;
    if (flags & MOVEFILE_WRITE_THROUGH)
        SyncFolderOf(to);
    return TRUE;
}

BOOL DeleteFile(LPCTSTR fileName)
{
    const std::string path = SystemPath(fileName);
    return !path.empty() && ::unlink(path.c_str()) == 0 ? TRUE : FALSE;
}

BOOL PathFileExists(LPCTSTR path)
{
    const std::string name = SystemPath(path);
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 ? TRUE : FALSE;
}

DWORD GetFileAttributes(LPCTSTR fileName)
{
    const std::string name = SystemPath(fileName);
    struct stat info {};
    if (name.empty() || ::stat(name.c_str(), &info) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

BOOL SetFileAttributes(LPCTSTR fileName, DWORD attributes)
{
    const std::string name = SystemPath(fileName);
    struct stat info {};
    if (name.empty() || ::stat(name.c_str(), &info) != 0)
        return FALSE;
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    return ::chmod(name.c_str(), mode) == 0 ? TRUE : FALSE;
}
