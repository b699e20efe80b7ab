/*
 * Inflates one stored mask slice into the caller's buffer; a stream that yields too few bytes
 * counts as a failure.
 */
#include "api/render3d/MaskSliceCodec.h"

#include "codecs/ZlibBlock.h"

namespace maskslice {

bool InflateMaskSlice(const std::uint8_t* stream, std::size_t length, std::uint8_t* out, std::size_t bytes)
{
    std::size_t written = 0;
    return codecs::ZlibUncompress(stream, length, out, bytes, &written) == codecs::CodecStatus::Ok &&
           written == bytes;
}

} // namespace maskslice
