/*
 * Holds packets and flush marks in order behind one mutex. Put and PutFlush append an entry and
 * wake a waiting Get, which takes from the front. After Abort all three give -1 until Start, and
 * the byte total changes under the same lock as the entries.
 */
#include "api/video/VPacketQueue.h"

#include <utility>

int PacketQueue::Put(videolib::MoviePacket&& packet)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_aborted)
        return -1;
    // The size is read before the packet is moved away.
    m_bytes += packet.Size() + kNodeBytes;
    m_entries.push_back(Entry{std::move(packet), false});
    m_wake.notify_all();
    return 0;
}

int PacketQueue::PutFlush()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_aborted)
        return -1;
    m_bytes += kNodeBytes;
    m_entries.push_back(Entry{videolib::MoviePacket(), true});
    m_wake.notify_all();
    return 0;
}

int PacketQueue::Get(videolib::MoviePacket* packet, bool* flush, bool block)
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        // Tested before the entries, so packets still queued are not handed out after an abort.
        if (m_aborted)
            return -1;
        if (!m_entries.empty()) {
            Entry entry = std::move(m_entries.front());
            m_entries.pop_front();
            m_bytes -= entry.packet.Size() + kNodeBytes;
            if (flush != nullptr)
                *flush = entry.flush;
            if (packet != nullptr)
                *packet = std::move(entry.packet);
            return 1;
        }
        if (!block)
            return 0;
        // The wait releases the lock; the loop then tests everything again, as a wake-up may be
        // spurious or another caller may have taken the entry.
        m_wake.wait(lock);
    }
}

void PacketQueue::Flush()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_entries.clear();
    m_bytes = 0;
}

void PacketQueue::Abort()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_aborted = true;
    m_wake.notify_all();
}

void PacketQueue::Start()
{
    {
        // The lock ends with this block because PutFlush takes the same mutex, which is not
        // recursive. The abort must be cleared first, or PutFlush would refuse the mark.
        std::lock_guard<std::mutex> lock(m_lock);
        m_aborted = false;
    }
    PutFlush();
}

int PacketQueue::Count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_entries.size());
}

std::int64_t PacketQueue::Bytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bytes;
}

bool PacketQueue::IsAborted() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_aborted;
}

bool PacketQueue::IsFlushNext() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_entries.empty() && m_entries.front().flush;
}
