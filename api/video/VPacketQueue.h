// The compressed packets of one stream between the reader and its decoder. A flush mark tells
// the decoder that a seek cut the stream: what it holds belongs to the old place.
#pragma once

#include "video/MoviePacket.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class PacketQueue {
public:
    // -1 when the queue is aborted (the packet is dropped).
    int Put(videolib::MoviePacket&& packet);
    int PutFlush();
    // 1 with a packet (flush set for the flush mark), 0 when empty and not blocking, -1 once
    // aborted; a blocking get waits for a packet or the abort.
    int Get(videolib::MoviePacket* packet, bool* flush, bool block);
    void Flush();
    // Refuses further packets and wakes a waiting get.
    void Abort();
    // Takes packets again, starting with the flush mark.
    void Start();
    int Count() const;
    std::int64_t Bytes() const;
    bool IsAborted() const;
    // Whether the flush mark is the next to get.
    bool IsFlushNext() const;

private:
    struct Entry {
        videolib::MoviePacket packet;
        bool flush = false;
    };
    // Each packet counts its payload and its node.
    static constexpr std::int64_t kNodeBytes = static_cast<std::int64_t>(sizeof(Entry));

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Entry> m_entries;
    std::int64_t m_bytes = 0;
    bool m_aborted = false;
};
