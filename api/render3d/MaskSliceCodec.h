// One mask slice as a zlib stream at level 1, the form of every stored object-mask slice.
#pragma once

#include "api/framework/CorbantExport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace maskslice {

// The slice's stream in out; false when it cannot be made (memory, zlib).
CORBANT_EXPORT bool CompressMaskSlice(const std::uint8_t* slice, std::size_t bytes, std::vector<std::uint8_t>& out);
// True only when the stream inflates to exactly bytes bytes; out is then the slice.
CORBANT_EXPORT bool InflateMaskSlice(const std::uint8_t* stream, std::size_t length, std::uint8_t* out,
                                     std::size_t bytes);

} // namespace maskslice
