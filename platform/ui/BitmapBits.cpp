#include "ui/detail/BitmapBits.h"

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
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The oldest blocks make room: the sizes in use now are the ones asked for next.
        while (!m_blocks.empty() && (m_blocks.size() >= kKeptBlocks || m_total + bytes > kKeptTotal)) {
            std::free(m_blocks.front().bits);
            m_total -= m_blocks.front().bytes;
            m_blocks.erase(m_blocks.begin());
        }
        m_blocks.push_back({bits, bytes});
        m_total += bytes;
        return true;
    }

private:
    std::mutex m_mutex;
    std::vector<Block> m_blocks;
    std::size_t m_total = 0;
};

// Never destroyed: a bitmap still held by another static is given back at exit too.
KeptBits& Kept()
{
    static KeptBits* const kept = new KeptBits;
    return *kept;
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
