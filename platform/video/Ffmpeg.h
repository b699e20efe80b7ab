// The movie libraries' entry points, resolved at the first movie or compressor list. Loading
// them only then keeps their many dependencies out of the start of every program that links
// the video layer but never writes a movie. Inside the library.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace videolib {

struct Ffmpeg {
#define PELIDOR_FFMPEG_ENTRY(library, name) decltype(&::name) name = nullptr;
#include "video/FfmpegEntries.inc"
#undef PELIDOR_FFMPEG_ENTRY
};

// The libraries, loaded once for the process; null when one of them or of their entry points
// is missing.
const Ffmpeg* Library();
// The libraries for code reached only after Library() answered them.
inline const Ffmpeg& Loaded() { return *Library(); }

} // namespace videolib
