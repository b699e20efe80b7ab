// The encoded bytes of objects held at rest, deflated against the bytes of a like object kept
// before: the headers of one series differ in a few values (instance number, position, UIDs),
// so each costs tens of bytes where its own encoding is kilobytes. An object that is like none
// of the recent ones keeps its bytes as they are and becomes a reference for those that follow;
// a reference lives as long as an object packed against it. Internal to the layer; callers hold
// the registry lock.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace dicomkit {

using Bytes = std::vector<unsigned char>;

// Bytes as packed: either a reference's own bytes, or a deflated stream against one.
class PackedBytes {
public:
    size_t size() const { return m_size; }
    // What the packed form holds in memory beyond the shared reference.
    size_t heldBytes() const { return m_deflated.size(); }
    // The bytes when they are a reference's own (nothing to inflate), else null.
    const Bytes* whole() const { return m_deflated.empty() ? m_reference.get() : nullptr; }
    // The bytes again; false (and `out` untouched) when the stream does not inflate to them.
    bool unpack(Bytes& out) const;

private:
    friend class BytePacker;
    std::shared_ptr<const Bytes> m_reference;
    Bytes m_deflated; // empty: the bytes are the reference's own
    size_t m_size = 0;
};

class BytePacker {
public:
    BytePacker();
    ~BytePacker();
    BytePacker(const BytePacker&) = delete;
    BytePacker& operator=(const BytePacker&) = delete;

    PackedBytes pack(Bytes bytes);

private:
    // Deflated against the reference when that takes at most a quarter of the bytes.
    bool deflateAgainst(const Bytes& bytes, const Bytes& reference, Bytes& out);

    struct Stream;
    std::unique_ptr<Stream> m_stream;                     // made on first use, kept: it is large
    std::vector<std::weak_ptr<const Bytes>> m_references; // used last first
};

} // namespace dicomkit
