// One-block zlib streams (RFC 1950) as compress2 and uncompress make and read them: the form
// in which the volume objects keep their mask slices.
#pragma once

#include "codecs/CodecStatus.h"

#include <cstddef>
#include <cstdint>

namespace codecs {

// The size compress2 may need at most for length input bytes.
std::size_t ZlibBound(std::size_t length);
// Compresses length bytes at level into out (capacity bytes); *written gets the stream's length.
// EncodeError when out is too small or the level is invalid.
CodecStatus ZlibCompress(const std::uint8_t* data, std::size_t length, int level, std::uint8_t* out,
                         std::size_t capacity, std::size_t* written);
// Inflates one stream into out. DataError for a damaged or truncated stream, or one that
// inflates to more than capacity bytes; *written gets the bytes produced (what fitted).
CodecStatus ZlibUncompress(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                           std::size_t* written);

}  // namespace codecs
