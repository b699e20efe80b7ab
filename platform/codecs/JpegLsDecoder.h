// Decoder of one JPEG-LS stream (ITU-T T.87), lossless and near-lossless, of 2 to 16 bits
// and one or three components, through CharLS.
#pragma once

#include "codecs/CodecStatus.h"

#include <cstddef>
#include <cstdint>

namespace codecs {

// What the stream's frame header (SOF55) says.
struct JpegLsHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0;
};

// True when the bytes start a JPEG-LS stream: SOI, then a frame header of the JPEG-LS process
// before any other frame header.
bool IsJpegLsStream(const std::uint8_t* data, std::size_t length);

class JpegLsDecoder {
public:
    // Reads the stream's header. The bytes must stay valid until Decode has returned.
    CodecStatus Open(const std::uint8_t* data, std::size_t length);

    const JpegLsHeader& Header() const { return m_header; }

    // Bytes that Decode writes with the given bytes per sample.
    std::size_t OutputLength(int bytesPerSample) const;

    // Decodes the whole image into out: rows top first, components interleaved, every sample
    // of bytesPerSample bytes (1, or 2 little-endian). A buffer of another size fails with
    // SizeMismatch before decoding; a stream that is corrupt or ends early fails with
    // DataError.
    CodecStatus Decode(std::uint8_t* out, std::size_t outLength, int bytesPerSample) const;

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_length = 0;
    JpegLsHeader m_header;
};

}  // namespace codecs
