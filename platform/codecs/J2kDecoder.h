// Decoder of JPEG 2000 (ISO/IEC 15444-1) code streams and JP2 files.
#pragma once

#include "codecs/CodecStatus.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace codecs {

struct J2kInfo {
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0;       // bits of the first component
    bool isSigned = false;   // of the first component
    bool isJp2 = false;      // a JP2 file rather than a bare code stream
    bool subsampled = false; // some component does not cover every pixel
};

class J2kDecoder {
public:
    J2kDecoder();
    ~J2kDecoder();
    J2kDecoder(const J2kDecoder&) = delete;
    J2kDecoder& operator=(const J2kDecoder&) = delete;

    // Decoding spreads over this many threads (0: every core).
    void SetThreads(int threads) { m_threads = threads; }
    // The bytes are the first part of a code stream that arrives in steps: what is missing
    // decodes as lost detail instead of failing. Set before Open.
    void SetPartial(bool partial) { m_partial = partial; }

    // Reads the main header. The bytes must stay valid until Decode has returned.
    CodecStatus Open(const std::uint8_t* data, std::size_t length);
    const J2kInfo& Info() const { return m_info; }

    // Decodes into out: rows top first, the first `components` components interleaved,
    // every sample of bytesPerSample bytes (1, or 2 little-endian; negative values in two's
    // complement). The output length must equal components x bytes x width x height of the
    // stream, and the stream must have exactly that many components, else SizeMismatch.
    CodecStatus Decode(std::uint8_t* out, std::size_t outLength, int components,
                       int bytesPerSample);

private:
    struct State;
    std::unique_ptr<State> m_state;
    J2kInfo m_info;
    int m_threads = 0;
    bool m_partial = false;
};

// True when the JPEG 2000 codec can be used in this process; checked once, safely from any
// thread.
bool J2kAvailable();

}  // namespace codecs
