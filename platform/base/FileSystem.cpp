#include "base/FileSystem.h"
#include "base/FileCopy.h"

#include "base/CString.h"
#include "base/CodePage.h"
#include "base/FileModes.h"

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

BOOL CopyFileW(LPCTSTR existingFileName, LPCTSTR newFileName, BOOL failIfExists)
{
    const std::string from = SystemPath(existingFileName);
    const std::string to = SystemPath(newFileName);
    if (from.empty() || to.empty())
        return FALSE;
    const int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0)
        return FALSE;
    const int out =
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | (failIfExists ? O_EXCL : 0), base::kOwnerWriteAllRead);
    if (out < 0) {
        ::close(in);
        return FALSE;
    }
    char buffer[65536];
    bool ok = true;
    for (ssize_t got; ok && (got = ::read(in, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            ok = errno == EINTR;
            continue;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
            ok = put > 0 || (put < 0 && errno == EINTR);
            done += put > 0 ? put : 0;
        }
    }
    ::close(in);
    ok = ::close(out) == 0 && ok;
    if (!ok)
        ::unlink(to.c_str());
    return ok ? TRUE : FALSE;
}

BOOL PathFileExists(LPCTSTR path)
{
    const std::string name = SystemPath(path);
    struct stat info {};
    return !name.empty() && ::stat(name.c_str(), &info) == 0 ? TRUE : FALSE;
}

BOOL AppendToFile(LPCTSTR fileName, const void* data, size_t length)
{
    const int fd =
        ::open(SystemPath(fileName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, base::kOwnerWriteAllRead);
    if (fd < 0)
        return FALSE;
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && done == length ? TRUE : FALSE;
}
