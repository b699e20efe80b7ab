// One zlib deflate state kept for many blocks: each block comes out exactly as compress2 at the
// same level makes it, without setting up and freeing the state for every one.
#pragma once

#include "codecs/CodecStatus.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace codecs {

class ZlibDeflater {
public:
    // An invalid level (or no memory) leaves the deflater unusable: every Compress fails.
    explicit ZlibDeflater(int level);
    ~ZlibDeflater();
    ZlibDeflater(const ZlibDeflater&) = delete;
    ZlibDeflater& operator=(const ZlibDeflater&) = delete;

    // As ZlibCompress: one whole stream of length bytes into out (capacity bytes).
    CodecStatus Compress(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                         std::size_t* written);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace codecs
