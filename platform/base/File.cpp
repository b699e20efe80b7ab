#include "base/File.h"

#include "base/CodePage.h"
#include "base/FileException.h"
#include "base/FileModes.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string NativePath(LPCTSTR name)
{
    return base::ToNarrow(name, CP_UTF8);
}

int OpenMode(UINT flags)
{
    int mode = O_RDONLY;
    if ((flags & 3) == CFile::modeWrite)
        mode = O_WRONLY;
    else if ((flags & 3) == CFile::modeReadWrite)
        mode = O_RDWR;
    if (flags & CFile::modeCreate) {
        mode |= O_CREAT;
        if (!(flags & CFile::modeNoTruncate))
            mode |= O_TRUNC;
    }
    return mode | O_CLOEXEC;
}

} // namespace

CFile::CFile() = default;

CFile::CFile(LPCTSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    if (m_fd >= 0)
        Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    if (m_fd >= 0)
        Abort();
    const std::string native = fileName ? NativePath(fileName) : std::string();
    if (native.empty()) {
        if (error)
            *error = CFileException(CFileException::badPath, ENOENT, fileName);
        return FALSE;
    }
    const int fd = ::open(native.c_str(), OpenMode(openFlags), base::kOwnerWriteAllRead);
    if (fd < 0) {
        const int osError = errno;
        if (error)
            *error = CFileException(CFileException::OsErrorToException(osError), osError, fileName);
        return FALSE;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, fileName);
        return FALSE;
    }
    m_fd = fd;
    m_path = fileName;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0)
        ThrowOsError(EBADF);
    UINT done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t n = ::read(m_fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0)
        ThrowOsError(EBADF);
    UINT done = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(m_fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (m_fd < 0)
        ThrowOsError(EBADF);
    const int whence = from == end ? SEEK_END : from == current ? SEEK_CUR : SEEK_SET;
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(pos);
}

void CFile::SeekToBegin()
{
    Seek(0, begin);
}

ULONGLONG CFile::SeekToEnd()
{
    return Seek(0, end);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_fd < 0)
        ThrowOsError(EBADF);
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    if (m_fd < 0)
        ThrowOsError(EBADF);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    if (m_fd < 0)
        ThrowOsError(EBADF);
    if (::ftruncate(m_fd, static_cast<off_t>(newLength)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush()
{
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        ThrowOsError(errno);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        ThrowOsError(errno);
}

void CFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CString CFile::GetFileName() const
{
    const int slash = m_path.ReverseFind(L'/');
    return slash < 0 ? m_path : m_path.Mid(slash + 1);
}

void CFile::ThrowOsError(int osError) const
{
    throw CFileException(CFileException::OsErrorToException(osError), osError, m_path);
}
