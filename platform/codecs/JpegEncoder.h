// Encoders of JPEG streams (ITU-T T.81) for the forms the DICOM transfer syntaxes name.
#pragma once

#include "codecs/CodecStatus.h"

#include <cstdint>
#include <vector>

namespace codecs {

// Baseline (process 1): 8-bit samples, 1 component, or 3 interleaved RGB components that
// are converted to YCbCr and subsampled 4:2:2. quality is the IJG scale, 1 (smallest) to 100.
CodecStatus EncodeJpegBaseline(const std::uint8_t* pixels, int width, int height,
                               int components, int quality, std::vector<std::uint8_t>& stream);

// Baseline of 3 interleaved RGB components as YCbCr with one chroma pair per 2 x 2 block.
CodecStatus EncodeJpegBaseline420(const std::uint8_t* pixels, int width, int height, int quality,
                                  std::vector<std::uint8_t>& stream);

// Baseline of 3 interleaved RGB components with every component sampled by the given factors
// (1 and 1: no chroma subsampling; 0 and 0: the library's own factors) at quality 0 to 100
// (clamped; 0 gives the coarsest tables).
CodecStatus EncodeJpegBaselineSampled(const std::uint8_t* pixels, int width, int height, int horizontalSampling,
                                      int verticalSampling, int quality, std::vector<std::uint8_t>& stream);

// Extended (process 4, Huffman): 12-bit precision, one component of 16-bit words holding
// 12-bit values. tableScale scales the luminance table of T.81 Annex K (Table K.1): 1 keeps
// it, n multiplies every entry by n (tables saturate at the largest 12-bit entry).
CodecStatus EncodeJpegExtended12(const std::uint16_t* pixels, int width, int height,
                                 int tableScale, std::vector<std::uint8_t>& stream);

// Lossless (process 14, selection value 1): 1 or 3 interleaved components of 8 bits
// (bytesPerSample 1) or 16 bits (bytesPerSample 2, little-endian words); colour is kept RGB.
CodecStatus EncodeJpegLossless(const std::uint8_t* pixels, int width, int height,
                               int components, int bytesPerSample,
                               std::vector<std::uint8_t>& stream);

}  // namespace codecs
