/*
 * Deflates mask slices one after another into a reused buffer, skipping the work when a slice
 * matches the last one that succeeded.
 */
#include "api/render3d/MaskSliceCompressor.h"

#include "api/render3d/MaskSliceCodec.h"
#include "codecs/ZlibBlock.h"
#include "codecs/ZlibDeflater.h"

#include <algorithm>
#include <cstring>
#include <new>

CMaskSliceCompressor::CMaskSliceCompressor(std::size_t sliceBytes)
    : m_bytes(sliceBytes), m_deflater(std::make_unique<codecs::ZlibDeflater>(maskslice::kMaskSliceLevel))
{
}

CMaskSliceCompressor::~CMaskSliceCompressor() = default;

bool CMaskSliceCompressor::Compress(const std::uint8_t* slice)
{
    // The same address counts as equal without comparing bytes, so a buffer rewritten in place
    // would get its old stream.
    if (m_last != nullptr && (m_last == slice || std::memcmp(m_last, slice, m_bytes) == 0)) {
        m_last = slice;
        return true;
    }
    // Forgotten before the attempt, so that after a failure the next call cannot match a slice
    // whose stream is gone.
    m_last = nullptr;
    m_length = 0;
    // The stored form's bound, never below zlib's own.
    const std::size_t bound = std::max<std::size_t>(
        static_cast<std::size_t>(static_cast<double>(m_bytes) * 1.01 + 1.0) + 12, codecs::ZlibBound(m_bytes));
    try {
        if (m_stream.size() < bound)
            m_stream.resize(bound);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (m_deflater->Compress(slice, m_bytes, m_stream.data(), m_stream.size(), &m_length) != codecs::CodecStatus::Ok) {
        m_length = 0;
        return false;
    }
    m_last = slice;
    return true;
}
