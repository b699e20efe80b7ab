/*
 * Compresses or inflates a whole block in one go, with all input and the full output buffer handed
 * to zlib at once. Lengths are checked against zlib's own integer types before the casts, which
 * would otherwise cut them short.
 */
#include "codecs/ZlibBlock.h"

#include <zlib.h>

#include <climits>

namespace codecs {

std::size_t ZlibBound(std::size_t length)
{
    return length > ULONG_MAX ? 0 : static_cast<std::size_t>(compressBound(static_cast<uLong>(length)));
}

CodecStatus ZlibCompress(const std::uint8_t* data, std::size_t length, int level, std::uint8_t* out,
                         std::size_t capacity, std::size_t* written)
{
    *written = 0;
    if (length > ULONG_MAX || capacity > ULONG_MAX)
        return CodecStatus::EncodeError;
    // compress2 reads size as the room in out and overwrites it with the stream's length.
    uLongf size = static_cast<uLongf>(capacity);
    if (compress2(out, &size, data, static_cast<uLong>(length), level) != Z_OK)
        return CodecStatus::EncodeError;
    *written = size;
    return CodecStatus::Ok;
}

CodecStatus ZlibUncompress(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                           std::size_t* written)
{
    *written = 0;
    if (length > UINT_MAX || capacity > UINT_MAX)
        return CodecStatus::DataError;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return CodecStatus::DataError;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    // With Z_FINISH only Z_STREAM_END means the whole stream was read and its checksum matched; a
    // full output buffer or missing input ends with another code.
    const int result = inflate(&z, Z_FINISH);
    *written = capacity - z.avail_out;
    inflateEnd(&z);
    return result == Z_STREAM_END ? CodecStatus::Ok : CodecStatus::DataError;
}

}  // namespace codecs
