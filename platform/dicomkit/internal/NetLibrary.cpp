/*
 * Opens the network library on first use, gets its table of calls from an entry function and hands
 * that table to callers. One instance serves the whole process, and release() calls into it only
 * after an opening that succeeded.
 */
#include "dicomkit/internal/NetLibrary.h"

#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/NetCalls.h"

#include "base/RunTimeLibrary.h"

#include <atomic>
#include <dlfcn.h>

namespace dicomkit {

namespace {

// Lets release() see whether the library was opened without opening it just to free nothing.
std::atomic<bool> g_opened{false};

// Internal, so its address is in this library whatever a program takes the address of.
void InThisLibrary() {}

} // namespace

NetLibrary::NetLibrary(const std::string& path)
{
    // Never closed: listening threads and associations may outlive any destructor order.
    base::RunTimeLibrary library(reinterpret_cast<const void*>(&InThisLibrary), path);
    NetCallsEntry entry = nullptr;
    if (!library.Find(kNetCallsEntry, entry)) {
        m_error = library.Error();
        return;
    }
    m_calls = entry();
}

std::string NetLibrary::processPath()
{
    Dl_info info{};
    // Asks the loader which file holds this function: "/opt/lib/this.so" leads to "/opt/lib/" plus
    // the network library's name, and a path without a slash to the bare name.
    const std::string own = dladdr(reinterpret_cast<void*>(&NetLibrary::processPath), &info) != 0 &&
                                    info.dli_fname != nullptr
                                ? info.dli_fname
                                : "";
    const size_t slash = own.rfind('/');
    return slash == std::string::npos ? kNetLibraryName : own.substr(0, slash + 1) + kNetLibraryName;
}

const NetCalls* NetLibrary::process()
{
    // Initialised once even when threads race here; a failed opening is kept too and not tried
    // again.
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
