#include "dicomkit/internal/NetLibrary.h"

#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/NetCalls.h"

#include <atomic>
#include <dlfcn.h>

namespace dicomkit {

namespace {

std::atomic<bool> g_opened{false};

} // namespace

NetLibrary::NetLibrary(const std::string& path)
{
    // Local: the process's global scope stays as it was, whatever the network chain brings.
    // Never closed: listening threads and associations may outlive any destructor order.
    void* const handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        m_error = why != nullptr ? why : path;
        return;
    }
    const auto entry = reinterpret_cast<NetCallsEntry>(dlsym(handle, kNetCallsEntry));
    if (entry == nullptr) {
        m_error = std::string(kNetCallsEntry) + " is missing from " + path;
        return;
    }
    m_calls = entry();
}

std::string NetLibrary::processPath()
{
    Dl_info info{};
    const std::string own = dladdr(reinterpret_cast<void*>(&NetLibrary::processPath), &info) != 0 &&
                                    info.dli_fname != nullptr
                                ? info.dli_fname
                                : "";
    const size_t slash = own.rfind('/');
    return slash == std::string::npos ? kNetLibraryName : own.substr(0, slash + 1) + kNetLibraryName;
}

const NetCalls* NetLibrary::process()
{
    static const NetLibrary library(processPath());
    static const bool logged = [] {
        if (library.calls() == nullptr)
            KitConfig::instance().log(MC_LOG_ERROR, "The DICOM network functions cannot be opened: " + library.error());
        g_opened = library.calls() != nullptr;
        return true;
    }();
    (void)logged;
    return library.calls();
}

void NetLibrary::release()
{
    if (g_opened)
        process()->releaseNetwork();
}

} // namespace dicomkit
