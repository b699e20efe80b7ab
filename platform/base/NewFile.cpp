#include "base/NewFile.h"

#include "base/CodePage.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

BOOL WriteNewFile(LPCTSTR fileName, const void* data, size_t length, DWORD mode)
{
    if (fileName == nullptr || *fileName == 0 || (data == nullptr && length > 0))
        return FALSE;
    const std::string path = base::ToNarrow(fileName, CP_UTF8);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode & 07777));
    if (fd < 0)
        return FALSE;
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < length) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0)
        ok = false;
    if (!ok)
        ::unlink(path.c_str());
    return ok ? TRUE : FALSE;
}
