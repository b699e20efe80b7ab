#include "codecs/ToolkitCodecLibrary.h"

#include "codecs/ToolkitCodecCalls.h"

#include "base/RunTimeLibrary.h"

namespace codecs {

namespace {

// Internal, so its address is in the library this layer is linked into, never another copy.
void InThisLibrary() {}

} // namespace

ToolkitCodecLibrary::ToolkitCodecLibrary(const std::string& path)
{
    base::RunTimeLibrary library(reinterpret_cast<const void*>(&InThisLibrary), path);
    ToolkitCodecEntry entry = nullptr;
    if (!library.Find(kToolkitCodecEntry, entry)) {
        m_error = library.Error();
        return;
    }
    m_calls = entry();
}

const ToolkitCodecLibrary& ToolkitCodecLibrary::Process()
{
    // Found as this library finds it: its users are given the folder on their run path.
    static const ToolkitCodecLibrary library(kToolkitCodecLibraryName);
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
    };
    const ToolkitCodecCalls* calls = ToolkitCodecLibrary::Process().Calls();
    return calls != nullptr ? *calls : missing;
}

}  // namespace codecs
