// Encoder of JPEG 2000 (ISO/IEC 15444-1) code streams and JP2 files.
#pragma once

#include "codecs/CodecStatus.h"

#include <cstdint>
#include <vector>

namespace codecs {

struct J2kEncodeParams {
    int width = 0;
    int height = 0;
    int components = 1;        // 1, or 3 interleaved (kept as coded, no colour transform)
    int bitsAllocated = 8;     // 8: one byte per sample, 16: little-endian words
    int precision = 8;         // bits coded per sample (at most bitsAllocated)
    bool isSigned = false;
    bool lossless = true;      // reversible 5/3 wavelet; else irreversible 9/7
    double ratio = 1.0;        // lossy: raw size / coded size (1 and below: no rate limit)
    bool jp2 = false;          // write a JP2 file instead of a bare code stream
};

CodecStatus EncodeJ2k(const std::uint8_t* pixels, const J2kEncodeParams& params,
                      std::vector<std::uint8_t>& stream);

}  // namespace codecs
