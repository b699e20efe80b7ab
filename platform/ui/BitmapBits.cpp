#include "ui/detail/BitmapBits.h"

#include "ui/UiThread.h"

#include "base/Heap.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace ui::detail {
namespace {

// Smaller blocks come from the allocator's own pools already.
constexpr std::size_t kKeptMinimum = std::size_t(256) << 10;
constexpr std::size_t kKeptBlocks = 8;
constexpr std::size_t kKeptTotal = std::size_t(96) << 20;
// A second without a bitmap of a kept size made or dropped: the program is at rest.
constexpr unsigned int kRestMilliseconds = 1000;

struct Block {
    uchar* bits;
    std::size_t bytes;
};

// Bitmaps are made and dropped by the interface thread and by painting workers alike.
class KeptBits {
public:
    uchar* Take(std::size_t bytes)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (bytes >= kKeptMinimum)
            ++m_uses;
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
            if (it->bytes != bytes) continue;
            uchar* bits = it->bits;
            m_total -= bytes;
            m_blocks.erase(it);
            return bits;
        }
        return nullptr;
    }

    bool Keep(uchar* bits, std::size_t bytes)
    {
        if (bytes < kKeptMinimum || bytes > kKeptTotal) return false;
        bool watch = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_uses;
            // The oldest blocks make room: the sizes in use now are the ones asked for next.
            while (!m_blocks.empty() && (m_blocks.size() >= kKeptBlocks || m_total + bytes > kKeptTotal)) {
                std::free(m_blocks.front().bits);
                m_total -= m_blocks.front().bytes;
                m_blocks.erase(m_blocks.begin());
            }
            m_blocks.push_back({bits, bytes});
            m_total += bytes;
            if (!m_watching && QCoreApplication::instance() != nullptr) {
                watch = m_watching = true;
                m_usesSeen = m_uses;
            }
        }
        if (watch) WatchForRest();
        return true;
    }

private:
    static void WatchForRest();

    // Kept memory serves a run of bitmaps of one size (a move, a resize, buffered paints); at
    // rest it only holds pages, and it goes back to the system. The allocator keeps the pages of
    // freed blocks too, so the heap is compacted after.
    void GiveBackAtRest()
    {
        std::vector<Block> gone;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_uses != m_usesSeen) {
                m_usesSeen = m_uses;
            } else {
                gone.swap(m_blocks);
                m_total = 0;
                m_watching = false;
            }
        }
        if (gone.empty()) {
            WatchForRest();
            return;
        }
        for (const Block& block : gone)
            std::free(block.bits);
        HeapCompact(GetProcessHeap(), 0);
    }

    std::mutex m_mutex;
    std::vector<Block> m_blocks;
    std::size_t m_total = 0;
    // Bitmaps of kept sizes made or dropped, and their count when the rest watch last looked.
    unsigned long m_uses = 0;
    unsigned long m_usesSeen = 0;
    bool m_watching = false;
};

// Never destroyed: a bitmap still held by another static is given back at exit too.
KeptBits& Kept()
{
    static KeptBits* const kept = new KeptBits;
    return *kept;
}

void KeptBits::WatchForRest()
{
    RunOnUiThreadAfter(kRestMilliseconds, [] { Kept().GiveBackAtRest(); });
}

}  // namespace

void FreeBits::operator()(uchar* bits) const
{
    if (bits && !Kept().Keep(bits, bytes)) std::free(bits);
}

BitmapBits MakeBitmapBits(std::size_t bytes)
{
    if (uchar* kept = Kept().Take(bytes)) {
        std::memset(kept, 0, bytes);
        return BitmapBits(kept, FreeBits{bytes});
    }
    // Fresh memory from calloc is zero already: a large block is pages the system cleared.
    return BitmapBits(static_cast<uchar*>(std::calloc(bytes ? bytes : 1, 1)), FreeBits{bytes});
}

}  // namespace ui::detail
