// Inflation of a raw deflate stream (RFC 1951), the encoding of a deflated data set.
#pragma once

#include "codecs/CodecStatus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace codecs {

// Appends the inflated bytes of data to out. A stream that is damaged, or that would inflate
// to more than limit bytes, fails with DataError; out then holds what was inflated so far.
CodecStatus InflateRaw(const std::uint8_t* data, std::size_t length, std::size_t limit,
                       std::vector<std::uint8_t>& out);

}  // namespace codecs
