// One compressed packet of a movie, owned: it moves between the reader and the decoder's queue.
#pragma once

#include "video/VideoExport.h"

#include <cstdint>

struct AVPacket;

namespace videolib {

class PLATFORM_VIDEO_EXPORT MoviePacket {
public:
    // An empty packet: given to the decoder, it drains the pictures it keeps back.
    MoviePacket();
    ~MoviePacket();
    MoviePacket(MoviePacket&& other) noexcept;
    MoviePacket& operator=(MoviePacket&& other) noexcept;
    MoviePacket(const MoviePacket&) = delete;
    MoviePacket& operator=(const MoviePacket&) = delete;

    bool IsEmpty() const;
    int Size() const;
    int Stream() const;
    // The packet's byte position in the file, -1 when unknown.
    std::int64_t Position() const;

    AVPacket* Raw() const { return m_packet; }

private:
    AVPacket* m_packet = nullptr;
};

} // namespace videolib
