#include "base/FileMapping.h"

#include "base/CodePage.h"
#include "base/FileModes.h"
#include "base/SystemError.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr DWORD kErrorAlreadyExists = 183;

struct Mapping {
    int fd = -1;
    std::string name;
    bool owner = false;
    bool writable = false;
};

// The system names shared memory "/name": back slashes of Windows names become '_'.
std::string ShmName(LPCTSTR name)
{
    std::string text = base::ToNarrow(name, CP_UTF8);
    for (char& c : text)
        if (c == '/' || c == '\\')
            c = '_';
    return "/pelidor." + text;
}

// Views remember their length, which munmap needs.
std::mutex g_lock;
std::unordered_map<const void*, size_t>& Views()
{
    static std::unordered_map<const void*, size_t> views;
    return views;
}

} // namespace

HANDLE CreateFileMapping(HANDLE, void*, DWORD protect, DWORD sizeHigh, DWORD sizeLow, LPCTSTR name)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    const std::string shm = ShmName(name);
    const int fd = ::shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL, base::kOwnerReadWrite);
    if (fd < 0 && errno == EEXIST) {
        // As on Windows: the existing mapping of that name, with the error "already exists".
        const bool writable = protect == PAGE_READWRITE;
        const int existing = ::shm_open(shm.c_str(), writable ? O_RDWR : O_RDONLY, 0);
        if (existing < 0)
            return nullptr;
        SetLastError(kErrorAlreadyExists);
        return new Mapping{existing, shm, false, writable};
    }
    if (fd < 0)
        return nullptr;
    SetLastError(0);
    const off_t size = static_cast<off_t>((static_cast<uint64_t>(sizeHigh) << 32) | sizeLow);
    if (::ftruncate(fd, size) != 0) {
        ::close(fd);
        ::shm_unlink(shm.c_str());
        return nullptr;
    }
    return new Mapping{fd, shm, true, protect == PAGE_READWRITE};
}

HANDLE OpenFileMapping(DWORD desiredAccess, BOOL, LPCTSTR name)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    const std::string shm = ShmName(name);
    const bool writable = (desiredAccess & FILE_MAP_WRITE) != 0;
    const int fd = ::shm_open(shm.c_str(), writable ? O_RDWR : O_RDONLY, 0);
    if (fd < 0)
        return nullptr;
    return new Mapping{fd, shm, false, writable};
}

void* MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, size_t bytes)
{
    auto* m = static_cast<Mapping*>(mapping);
    if (m == nullptr)
        return nullptr;
    const bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
    if (write && !m->writable)
        return nullptr;
    const off_t offset = static_cast<off_t>((static_cast<uint64_t>(offsetHigh) << 32) | offsetLow);
    if (bytes == 0) {
        // 0 maps from the offset to the end of the mapping.
        struct stat st {};
        if (::fstat(m->fd, &st) != 0 || st.st_size <= offset)
            return nullptr;
        bytes = static_cast<size_t>(st.st_size - offset);
    }
    void* view = ::mmap(nullptr, bytes, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, m->fd, offset);
    if (view == MAP_FAILED)
        return nullptr;
    std::lock_guard<std::mutex> guard(g_lock);
    Views()[view] = bytes;
    return view;
}

BOOL UnmapViewOfFile(const void* view)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const auto found = Views().find(view);
    if (found == Views().end())
        return FALSE;
    ::munmap(const_cast<void*>(view), found->second);
    Views().erase(found);
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    auto* m = static_cast<Mapping*>(handle);
    if (m == nullptr)
        return FALSE;
    ::close(m->fd);
    if (m->owner)
        ::shm_unlink(m->name.c_str());
    delete m;
    return TRUE;
}
