#include "codecs/ToolkitCodecLibrary.h"

#include "codecs/ToolkitCodecCalls.h"

#include "base/Library.h"

#include <dlfcn.h>

namespace codecs {

namespace {

// Internal, so its address is in the library this layer is linked into, never another copy.
void InThisLibrary() {}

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
    // Found as this library finds it: its users are given the folder on their run path.
    static const ToolkitCodecLibrary library(
        base::LibraryOnRunPathOf(reinterpret_cast<const void*>(&InThisLibrary), kToolkitCodecLibraryName));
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
