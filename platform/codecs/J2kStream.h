// OpenJPEG streams over memory. Internal to this layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <openjpeg.h>

namespace codecs {

struct J2kMemorySource {
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    std::size_t position = 0;
};

struct J2kMemorySink {
    std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t position = 0;
};

// The stream borrows the source or sink; destroy it with opj_stream_destroy.
opj_stream_t* MakeJ2kReadStream(J2kMemorySource& source);
opj_stream_t* MakeJ2kWriteStream(J2kMemorySink& sink);

// Messages of the codec go nowhere; callers report by status.
void SilenceJ2kCodec(opj_codec_t* codec);

}  // namespace codecs
