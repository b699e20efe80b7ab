// The compressors' FFmpeg encoders by handler code. Inside the library.
#pragma once

#include "base/Types.h"

#include <vector>

namespace videocodecs {

struct CompressorCodec {
    DWORD handler;
    const wchar_t* description;
    // Null: the frames are stored as they are.
    const char* encoder;
    bool quality;
    int sizeStep;
};

const std::vector<CompressorCodec>& Codecs();
// Null for a handler no compressor has.
const CompressorCodec* FindCodec(DWORD handler);

} // namespace videocodecs
