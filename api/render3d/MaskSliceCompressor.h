// The zlib streams of a run of mask slices of one size, through one deflate state. A slice
// equal to the one before it (above and below the objects, the two extra slices, a fresh
// mask) takes that slice's stream again: deflate gives equal bytes the same stream.
#pragma once

#include "api/host/CorbantExport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace codecs {
class ZlibDeflater;
}

class CORBANT_EXPORT CMaskSliceCompressor {
public:
    explicit CMaskSliceCompressor(std::size_t sliceBytes);
    ~CMaskSliceCompressor();
    CMaskSliceCompressor(const CMaskSliceCompressor&) = delete;
    CMaskSliceCompressor& operator=(const CMaskSliceCompressor&) = delete;

    // The slice's stream in Data()/Length(); false when it cannot be made (memory, zlib). The
    // slice given before must still hold what it held then.
    bool Compress(const std::uint8_t* slice);
    const std::uint8_t* Data() const { return m_stream.data(); }
    std::size_t Length() const { return m_length; }

private:
    std::size_t m_bytes;
    std::unique_ptr<codecs::ZlibDeflater> m_deflater;
    std::vector<std::uint8_t> m_stream;
    std::size_t m_length = 0;
    const std::uint8_t* m_last = nullptr;
};
