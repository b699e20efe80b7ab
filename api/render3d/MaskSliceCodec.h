// One mask slice as a zlib stream at level 1, the form of every stored object-mask slice
// (CMaskSliceCompressor makes them).
#pragma once

#include "api/host/CorbantExport.h"

#include <cstddef>
#include <cstdint>

namespace maskslice {

// The zlib level of every stored slice.
constexpr int kMaskSliceLevel = 1;

// True only when the stream inflates to exactly bytes bytes; out is then the slice.
CORBANT_EXPORT bool InflateMaskSlice(const std::uint8_t* stream, std::size_t length, std::uint8_t* out,
                                     std::size_t bytes);

} // namespace maskslice
