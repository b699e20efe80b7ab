#include "base/NamedMutex.h"

#include "base/CodePage.h"
#include "base/FileModes.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The folder of the lock files: the user's runtime folder, else a folder of the
// user's own below /tmp.
std::string LockFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/pelidor-mutex";
    return "/tmp/pelidor-mutex-" + std::to_string(::getuid());
}

// Names may hold any character ("/MUTEX/JQLOGGER/x"); the file name keeps letters,
// digits, '-', '_' and '.', and encodes every other byte, so that no name reaches
// outside the folder and two names never share a file.
std::string FileNameOf(const CString& name)
{
    static const char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = base::ToNarrow(std::wstring_view(name.GetString(), name.GetLength()), CP_UTF8);
    std::string file = "m_";
    for (unsigned char c : utf8) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (plain) {
            file += static_cast<char>(c);
        } else {
            file += '%';
            file += kHex[c >> 4];
            file += kHex[c & 15];
        }
    }
    return file + ".lock";
}

} // namespace

struct CNamedMutex::Impl {
    std::string path;
    std::timed_mutex local; // threads of this process
    int fd = -1;
    std::thread::id owner;

    bool OpenFile()
    {
        if (fd >= 0)
            return true;
        const std::string folder = path.substr(0, path.rfind('/'));
        ::mkdir(folder.c_str(), base::kOwnerOnlyFolder);
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, base::kOwnerReadWrite);
        return fd >= 0;
    }
};

CNamedMutex::CNamedMutex(const CString& name) : m_impl(std::make_unique<Impl>())
{
    m_impl->path = LockFolder() + "/" + FileNameOf(name);
    m_impl->OpenFile();
}

CNamedMutex::~CNamedMutex()
{
    if (m_impl->fd >= 0)
        ::close(m_impl->fd);
}

BOOL CNamedMutex::Lock(DWORD timeout)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    if (timeout == INFINITE)
        m_impl->local.lock();
    else if (!m_impl->local.try_lock_until(deadline))
        return FALSE;
    if (!m_impl->OpenFile()) {
        m_impl->local.unlock();
        return FALSE;
    }
    if (timeout == INFINITE) {
        int rc;
        while ((rc = ::flock(m_impl->fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (rc == 0) {
            m_impl->owner = std::this_thread::get_id();
            return TRUE;
        }
    } else {
        // flock has no time-out: poll in short steps until the deadline.
        for (;;) {
            if (::flock(m_impl->fd, LOCK_EX | LOCK_NB) == 0) {
                m_impl->owner = std::this_thread::get_id();
                return TRUE;
            }
            if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    m_impl->local.unlock();
    return FALSE;
}

BOOL CNamedMutex::Unlock()
{
    if (m_impl->fd < 0 || m_impl->owner != std::this_thread::get_id())
        return FALSE;
    m_impl->owner = std::thread::id();
    ::flock(m_impl->fd, LOCK_UN);
    m_impl->local.unlock();
    return TRUE;
}

CString CNamedMutex::GetLockPath() const
{
    return CString(base::ToWide(m_impl->path, CP_UTF8).c_str());
}
