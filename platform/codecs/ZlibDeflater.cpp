/*
 * Keeps one initialised deflate state and resets it before each block, so the blocks share its
 * memory and level but no data. Calls on one object must not overlap, since they all work on that
 * state.
 */
#include "codecs/ZlibDeflater.h"

#include <zlib.h>

#include <climits>

namespace codecs {

struct ZlibDeflater::State {
    z_stream stream{};
    bool ready = false;
};

ZlibDeflater::ZlibDeflater(int level) : m_state(std::make_unique<State>())
{
    m_state->ready = deflateInit(&m_state->stream, level) == Z_OK;
}

ZlibDeflater::~ZlibDeflater()
{
    // Only a state that deflateInit accepted may be ended.
    if (m_state->ready)
        deflateEnd(&m_state->stream);
}

CodecStatus ZlibDeflater::Compress(const std::uint8_t* data, std::size_t length, std::uint8_t* out,
                                   std::size_t capacity, std::size_t* written)
{
    *written = 0;
    z_stream& z = m_state->stream;
    // The reset also drops what a failed block left behind, so one output buffer that was too
    // small does not spoil the next block.
    if (!m_state->ready || length > UINT_MAX || capacity > UINT_MAX || deflateReset(&z) != Z_OK)
        return CodecStatus::EncodeError;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        return CodecStatus::EncodeError;
    *written = capacity - z.avail_out;
    return CodecStatus::Ok;
}

}  // namespace codecs
