// The IJG codecs of the DICOM toolkit for what libjpeg-turbo does not do here: 12-bit DCT
// and lossless JPEG of any precision. Internal to this layer.
#pragma once

#include "codecs/CodecStatus.h"
#include "codecs/JpegHeader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace codecs {

// Decodes into out (exactly outLength bytes: 1 byte per sample up to 8 bits, else 2).
CodecStatus IjgDecode(const std::uint8_t* data, std::size_t length, const JpegHeader& header,
                      std::uint8_t* out, std::size_t outLength);

// Sequential DCT with Huffman coding, 12-bit precision, for one component. quality is the
// IJG quality (1..100).
CodecStatus IjgEncodeExtended12(const std::uint16_t* pixels, int width, int height,
                                int quality, std::vector<std::uint8_t>& stream);

// Lossless (selection value 1 to 7 and point transform as given): precision 8 from bytes, or 16
// from words.
CodecStatus IjgEncodeLossless(const std::uint8_t* pixels, int width, int height,
                              int components, int bytesPerSample,
                              std::vector<std::uint8_t>& stream, int predictor = 1,
                              int pointTransform = 0);

}  // namespace codecs
