/*
 * Inflates a raw deflate stream in steps of up to 64 KiB, appending to the caller's vector and
 * never growing it past a limit. Success needs the stream's own end marker; other outcomes give
 * DataError, with the bytes inflated so far left in the vector.
 */
#include "codecs/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace codecs {

CodecStatus InflateRaw(const std::uint8_t* data, std::size_t length, std::size_t limit,
                       std::vector<std::uint8_t>& out)
{
    z_stream z{};
    // Negative window bits: no zlib header, as PS3.5 A.5 stores the stream.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return CodecStatus::DataError;
    constexpr std::size_t kChunk = 1U << 16;
    std::size_t consumed = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        if (z.avail_in == 0 && consumed < length) {
            // zlib counts input in an unsigned int, so longer data is fed in pieces.
            const std::size_t n = std::min<std::size_t>(length - consumed, UINT_MAX);
            z.next_in = const_cast<Bytef*>(data + consumed);
            z.avail_in = static_cast<uInt>(n);
            consumed += n;
        }
        const std::size_t before = out.size();
        // Bytes already in out on entry count towards the limit too.
        if (before >= limit) {
            inflateEnd(&z);
            return CodecStatus::DataError;
        }
        const std::size_t room = std::min(kChunk, limit - before);
        out.resize(before + room);
        z.next_out = out.data() + before;
        z.avail_out = static_cast<uInt>(room);
        result = inflate(&z, Z_NO_FLUSH);
        // Cuts off the part of the step that inflate left unfilled.
        out.resize(before + (room - z.avail_out));
        // Input exhausted without the stream's end: a truncated stream.
        if (result == Z_BUF_ERROR && z.avail_in == 0 && consumed >= length)
            break;
        // No progress in this call, but input remains, so the loop goes on.
        if (result == Z_BUF_ERROR)
            result = Z_OK;
    }
    inflateEnd(&z);
    return result == Z_STREAM_END ? CodecStatus::Ok : CodecStatus::DataError;
}

}  // namespace codecs
