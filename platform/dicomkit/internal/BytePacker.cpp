#include "dicomkit/internal/BytePacker.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace dicomkit {

namespace {

// Recent references tried for each object; the loader reads series after series, so the
// first one nearly always fits.
constexpr size_t kReferences = 4;
// Larger objects (a report, a header of many thousand elements) are kept as they are: a
// reference of theirs would rarely serve another.
constexpr size_t kLargestPacked = 256 * 1024;
// A delta is worth keeping at up to this share of the bytes.
constexpr size_t kDeltaShare = 4;

} // namespace

struct BytePacker::Stream {
    z_stream z{};
    bool ready = false;
    ~Stream()
    {
        if (ready)
            deflateEnd(&z);
    }
};

BytePacker::BytePacker() = default;
BytePacker::~BytePacker() = default;

bool BytePacker::deflateAgainst(const Bytes& bytes, const Bytes& reference, Bytes& out)
{
    if (!m_stream)
        m_stream = std::make_unique<Stream>();
    z_stream& z = m_stream->z;
    if (!m_stream->ready) {
        if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
            return false;
        m_stream->ready = true;
    } else if (deflateReset(&z) != Z_OK) {
        return false;
    }
    // The stream uses at most its window of the dictionary: the reference's last 32 KB.
    const size_t window = std::min<size_t>(reference.size(), 32 * 1024);
    if (deflateSetDictionary(&z, reference.data() + reference.size() - window, static_cast<uInt>(window)) != Z_OK)
        return false;
    out.resize(bytes.size() / kDeltaShare + 64);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Runs out of room, and stops, as soon as the delta is too large to keep.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        return false;
    out.resize(out.size() - z.avail_out);
    out.shrink_to_fit();
    return true;
}

PackedBytes BytePacker::pack(Bytes bytes)
{
    PackedBytes packed;
    packed.m_size = bytes.size();
    std::erase_if(m_references, [](const std::weak_ptr<const Bytes>& reference) { return reference.expired(); });
    if (!bytes.empty() && bytes.size() <= kLargestPacked) {
        for (size_t i = 0; i < m_references.size(); ++i) {
            std::shared_ptr<const Bytes> reference = m_references[i].lock();
            if (reference && deflateAgainst(bytes, *reference, packed.m_deflated)) {
                std::rotate(m_references.begin(), m_references.begin() + static_cast<std::ptrdiff_t>(i),
                            m_references.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                packed.m_reference = std::move(reference);
                return packed;
            }
        }
    }
    packed.m_deflated.clear();
    bytes.shrink_to_fit();
    packed.m_reference = std::make_shared<const Bytes>(std::move(bytes));
    if (packed.m_size != 0 && packed.m_size <= kLargestPacked) {
        m_references.insert(m_references.begin(), packed.m_reference);
        if (m_references.size() > kReferences)
            m_references.pop_back();
    }
    return packed;
}

bool PackedBytes::unpack(Bytes& out) const
{
    if (!m_reference) {
        if (m_size != 0)
            return false;
        out.clear();
        return true;
    }
    if (m_deflated.empty()) {
        out = *m_reference;
        return true;
    }
    if (m_size > std::numeric_limits<uInt>::max())
        return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    Bytes bytes(m_size);
    z.next_in = const_cast<Bytef*>(m_deflated.data());
    z.avail_in = static_cast<uInt>(m_deflated.size());
    z.next_out = bytes.data();
    z.avail_out = static_cast<uInt>(bytes.size());
    int status = inflate(&z, Z_FINISH);
    if (status == Z_NEED_DICT) {
        const Bytes& reference = *m_reference;
        const size_t window = std::min<size_t>(reference.size(), 32 * 1024);
        status = inflateSetDictionary(&z, reference.data() + reference.size() - window, static_cast<uInt>(window));
        if (status == Z_OK)
            status = inflate(&z, Z_FINISH);
    }
    const bool whole = status == Z_STREAM_END && z.avail_out == 0;
    inflateEnd(&z);
    if (!whole)
        return false;
    out = std::move(bytes);
    return true;
}

} // namespace dicomkit
