// One JPEG-LS frame through the DICOM toolkit's codec. Internal to this layer.
#pragma once

#include "codecs/JpegLsDecoder.h"

namespace codecs {

// The frame of a stream whose header was read, into out (checked by the caller).
CodecStatus JpegLsDecodeFrame(const std::uint8_t* data, std::size_t length, const JpegLsHeader& header,
                              std::uint8_t* out, std::size_t outLength, int bytesPerSample);

}  // namespace codecs
