#include "base/FileStatus.h"

#include "base/CodePage.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/FileModes.h"
#include "base/SystemError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filestatus_detail {

std::string NativeOf(LPCTSTR path)
{
    return path ? base::ToNarrow(path, CP_UTF8) : std::string();
}

CTime TimeOf(const struct statx_timestamp& t)
{
    return CTime(static_cast<std::int64_t>(t.tv_sec), static_cast<LONG>(t.tv_nsec));
}

BYTE AttributesOf(mode_t mode)
{
    BYTE a = 0;
    if (!(mode & S_IWUSR))
        a |= FILE_ATTRIBUTE_READONLY;
    if (S_ISDIR(mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    return a;
}

bool Query(const std::string& native, struct statx& st)
{
    return !native.empty() && ::statx(AT_FDCWD, native.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) == 0;
}

mode_t ModeFor(mode_t current, BYTE attributes)
{
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return current & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    return current | S_IWUSR;
}

} // namespace filestatus_detail

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status)
{
    namespace d = filestatus_detail;
    struct statx st {};
    const std::string native = d::NativeOf(fileName);
    if (!d::Query(native, st))
        return FALSE;
    status.m_mtime = d::TimeOf(st.stx_mtime);
    status.m_atime = d::TimeOf(st.stx_atime);
    status.m_ctime = (st.stx_mask & STATX_BTIME) ? d::TimeOf(st.stx_btime) : d::TimeOf(st.stx_ctime);
    status.m_size = st.stx_size;
    status.m_attribute = d::AttributesOf(st.stx_mode);
    status.m_mode = st.stx_mode & 07777;
    char full[PATH_MAX];
    const std::wstring name = ::realpath(native.c_str(), full) ? base::ToWide(full, CP_UTF8) : std::wstring(fileName);
    std::wcsncpy(status.m_szFullName, name.c_str(), MAX_PATH - 1);
    status.m_szFullName[MAX_PATH - 1] = 0;
    return TRUE;
}

void CFile::SetStatus(LPCTSTR fileName, const CFileStatus& status)
{
    namespace d = filestatus_detail;
    const std::string native = d::NativeOf(fileName);
    struct statx st {};
    if (!d::Query(native, st))
        throw CFileException(CFileException::fileNotFound, ENOENT, fileName);
    // Times first: changing them needs no write permission, but a read-only mode set first
    // would not stop it either; the mode is applied last so it is what stays.
    const struct timespec times[2] = {
        {static_cast<time_t>(status.m_atime.GetTime()), status.m_atime.GetNanoseconds()},
        {static_cast<time_t>(status.m_mtime.GetTime()), status.m_mtime.GetNanoseconds()},
    };
    if (status.m_mtime.GetTime() != 0 && ::utimensat(AT_FDCWD, native.c_str(), times, 0) != 0) {
        const int e = errno;
        throw CFileException(CFileException::OsErrorToException(e), e, fileName);
    }
    const mode_t base = status.m_mode ? static_cast<mode_t>(status.m_mode) : (st.stx_mode & 07777);
    if (::chmod(native.c_str(), d::ModeFor(base, status.m_attribute)) != 0) {
        const int e = errno;
        throw CFileException(CFileException::OsErrorToException(e), e, fileName);
    }
}

DWORD GetFileAttributesW(LPCWSTR path)
{
    namespace d = filestatus_detail;
    struct statx st {};
    if (!d::Query(d::NativeOf(path), st)) {
        SetLastError(2);
        return INVALID_FILE_ATTRIBUTES;
    }
    const BYTE a = d::AttributesOf(st.stx_mode);
    return a ? a : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    namespace d = filestatus_detail;
    const std::string native = d::NativeOf(path);
    struct statx st {};
    if (!d::Query(native, st))
        return FALSE;
    return ::chmod(native.c_str(), d::ModeFor(st.stx_mode & 07777, static_cast<BYTE>(attributes))) == 0;
}

BOOL CreateDirectoryW(LPCWSTR path, void*)
{
    const std::string native = filestatus_detail::NativeOf(path);
    if (native.empty() || ::mkdir(native.c_str(), base::kOpenFolder) != 0) {
        SetLastError(errno == EEXIST ? 183 : errno == ENOENT ? 3 : 5);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path)
{
    const std::string native = filestatus_detail::NativeOf(path);
    return !native.empty() && ::rmdir(native.c_str()) == 0;
}
