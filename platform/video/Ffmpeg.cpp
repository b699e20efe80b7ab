#include "video/Ffmpeg.h"

#include <dlfcn.h>

#include <array>
#include <string>

namespace videolib {

namespace {

// By the major versions the layer was built against: another major version is another ABI.
const std::array<std::string, 4> kLibraryNames = {
    "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR),
    "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
    "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR),
    "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
};

// The libraries stay loaded for the process: their contexts and codecs live in them.
const Ffmpeg* Load()
{
    std::array<void*, 4> libraries{};
    for (size_t i = 0; i < libraries.size(); ++i) {
        libraries[i] = ::dlopen(kLibraryNames[i].c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (libraries[i] == nullptr)
            return nullptr;
    }
    static Ffmpeg ffmpeg;
    bool complete = true;
#define PELIDOR_FFMPEG_ENTRY(library, name)                                                                           \
    ffmpeg.name = reinterpret_cast<decltype(&::name)>(::dlsym(libraries[library], #name));                            \
    complete = complete && ffmpeg.name != nullptr;
#include "video/FfmpegEntries.inc"
#undef PELIDOR_FFMPEG_ENTRY
    return complete ? &ffmpeg : nullptr;
}

} // namespace

const Ffmpeg* Library()
{
    static const Ffmpeg* const loaded = Load();
    return loaded;
}

} // namespace videolib
