#include "codecs/ToolkitCodecLibrary.h"

#include "codecs/ToolkitCodecCalls.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace codecs {

namespace {

// The library's file as the library holding this code finds it through its own run path. A
// plain dlopen by name searches the run path of its caller, and a sanitizer's dlopen calls from
// its runtime, whose search would not see ours.
std::string FoundPath(const char* name)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FoundPath), &info) == 0 || info.dli_fname == nullptr)
        return name;
    void* const self = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (self == nullptr)
        return name;
    std::string found = name;
    Dl_serinfo size{};
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<Dl_serinfo> room(size.dls_size / sizeof(Dl_serinfo) + 1);
        Dl_serinfo* const paths = room.data();
        *paths = size;
        if (dlinfo(self, RTLD_DI_SERINFO, paths) == 0) {
            for (unsigned i = 0; i < paths->dls_cnt; ++i) {
                const std::string candidate = std::string(paths->dls_serpath[i].dls_name) + "/" + name;
                if (::access(candidate.c_str(), R_OK) == 0) {
                    found = candidate;
                    break;
                }
            }
        }
    }
    dlclose(self);
    return found;
}

} // namespace

ToolkitCodecLibrary::ToolkitCodecLibrary(const std::string& path)
{
    // Local: the process's global scope stays as it was, whatever the toolkit's chain brings.
    void* const handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        m_error = why != nullptr ? why : path;
        return;
    }
    const auto entry = reinterpret_cast<ToolkitCodecEntry>(dlsym(handle, kToolkitCodecEntry));
    if (entry == nullptr) {
        m_error = std::string(kToolkitCodecEntry) + " is missing from " + path;
        return;
    }
    m_calls = entry();
}

const ToolkitCodecLibrary& ToolkitCodecLibrary::Process()
{
    static const ToolkitCodecLibrary library(FoundPath(kToolkitCodecLibraryName));
    return library;
}

const ToolkitCodecCalls& ToolkitCodecs()
{
    static const ToolkitCodecCalls missing{
        [](const std::uint8_t*, std::size_t, const JpegHeader&, std::uint8_t*, std::size_t) {
            return CodecStatus::Unsupported;
        },
        [](const std::uint16_t*, int, int, int, std::vector<std::uint8_t>&) { return CodecStatus::Unsupported; },
        [](const std::uint8_t*, int, int, int, int, std::vector<std::uint8_t>&, int, int) {
            return CodecStatus::Unsupported;
        },
        [](const std::uint8_t*, std::size_t, const JpegLsHeader&, std::uint8_t*, std::size_t, int) {
            return CodecStatus::Unsupported;
        },
    };
    const ToolkitCodecCalls* calls = ToolkitCodecLibrary::Process().Calls();
    return calls != nullptr ? *calls : missing;
}

}  // namespace codecs
