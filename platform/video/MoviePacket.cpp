/*
 * Owns one FFmpeg packet through a single pointer that construction allocates, destruction frees
 * and moves hand on without copying the packet; an object without one counts as empty.
 */
#include "video/MoviePacket.h"

#include "video/Ffmpeg.h"

#include <utility>

namespace videolib {

MoviePacket::MoviePacket()
{
    // Only reached after the decoder opened, so the libraries are there.
    if (const Ffmpeg* ffmpeg = Library())
        m_packet = ffmpeg->av_packet_alloc();
}

MoviePacket::~MoviePacket()
{
    if (m_packet != nullptr)
        Loaded().av_packet_free(&m_packet);
}

MoviePacket::MoviePacket(MoviePacket&& other) noexcept : m_packet(std::exchange(other.m_packet, nullptr)) {}

MoviePacket& MoviePacket::operator=(MoviePacket&& other) noexcept
{
    // The swap hands this object's former packet to other, whose destructor frees it, and leaves a
    // self-assignment without effect.
    std::swap(m_packet, other.m_packet);
    return *this;
}

bool MoviePacket::IsEmpty() const
{
    return m_packet == nullptr || m_packet->size == 0;
}

int MoviePacket::Size() const
{
    return m_packet != nullptr ? m_packet->size : 0;
}

int MoviePacket::Stream() const
{
    return m_packet != nullptr ? m_packet->stream_index : -1;
}

std::int64_t MoviePacket::Position() const
{
    return m_packet != nullptr ? m_packet->pos : -1;
}

} // namespace videolib
