// A fast decoder for the common lossless JPEG stream (process 14): one component in one scan,
// without restart markers, 2 to 16 bits, any predictor and point transform. The general
// decoder is several times slower on these, which are most of the lossless images a viewer
// loads. Internal to this layer.
#pragma once

#include "codecs/CodecStatus.h"

#include <cstddef>
#include <cstdint>

namespace codecs {

// Decodes into out: width x height samples, 1 byte each up to 8 bits, else 2 (little-endian),
// exactly outLength bytes. Unsupported for streams of another form (the caller decodes those
// otherwise); DataError for a stream that is corrupt or ends early.
CodecStatus DecodeLosslessGrey(const std::uint8_t* data, std::size_t length, std::uint8_t* out,
                               std::size_t outLength);

}  // namespace codecs
