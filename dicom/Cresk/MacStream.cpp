/*
 * Runs the streamed bytes of an element through a state machine that decides which of them reach
 * the MAC. WriteProc hands each block to Write, which loops until the block is used up: Collect
 * gathers split headers, the Take functions judge them and choose the next state, and Feed passes
 * bytes on. Failed is final. After the last block, Finish tells whether the element was complete.
 */
#include "Cresk/MacStream.h"

#include "Cresk/MacAlgorithm.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kPreambleBlock = 132;
constexpr size_t kElementHeader = 12;   // tag, "OB", reserved, 32-bit length
constexpr size_t kItemHeader = 8;       // tag, 32-bit length
constexpr uint32_t kUndefinedLength = 0xFFFFFFFF;
constexpr uint32_t kItem = 0xFFFEE000;
constexpr uint32_t kSequenceDelimiter = 0xFFFEE0DD;

uint16_t Little16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Little32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
           | (static_cast<uint32_t>(p[3]) << 24);
}
// A tag is two little-endian halves, group first: bytes FE FF 00 E0 give 0xFFFEE000, where
// Little32 would give 0xE000FFFE.
uint32_t TagAt(const unsigned char* p) { return (static_cast<uint32_t>(Little16(p)) << 16) | Little16(p + 2); }

} // namespace

CMacStream::CMacStream(CMacAlgorithm& mac, bool encapsulationFilter)
    : m_mac(mac), m_state(encapsulationFilter ? State::Element : State::Plain)
{
}

MC_STATUS CMacStream::WriteProc(int, void* userInfo, int dataSize, void* dataBuffer, int, int)
{
    auto* stream = static_cast<CMacStream*>(userInfo);
    if (!stream || dataSize < 0 || (dataSize > 0 && !dataBuffer))
        return MC_CANNOT_COMPLY;
    return stream->Write(static_cast<const unsigned char*>(dataBuffer), static_cast<size_t>(dataSize))
               ? MC_NORMAL_COMPLETION
               : MC_CANNOT_COMPLY;
}

bool CMacStream::Write(const unsigned char* data, size_t size)
{
    if (m_state == State::Failed)
        return false;
    // Only the first call can skip a preamble, and only as a block of its own: 128 bytes, then the
    // four of "DICM".
    if (m_bFirst) {
        m_bFirst = false;
        if (size == kPreambleBlock && std::memcmp(data + kPreambleBlock - 4, "DICM", 4) == 0)
            return true;
    }
    while (size > 0 && m_state != State::Failed) {
        switch (m_state) {
        case State::Plain:
            if (!Feed(data, size))
                return false;
            size = 0;
            break;
        case State::Element:
            if (Collect(data, size, kElementHeader) && !TakeElementHeader())
                m_state = State::Failed;
            break;
        case State::ItemHeader:
            if (Collect(data, size, kItemHeader) && !TakeItemHeader())
                m_state = State::Failed;
            break;
        case State::ItemValue: {
            // A value may span blocks: with 10 bytes left and a block of 4, all 4 are fed and 6
            // stay due for the next call.
            const size_t part = static_cast<size_t>(std::min<uint64_t>(m_nValueLeft, size));
            if (!Feed(data, part))
                return false;
            data += part;
            size -= part;
            m_nValueLeft -= part;
            if (m_nValueLeft == 0)
                m_state = State::ItemHeader;
            break;
        }
        case State::Done:   // nothing may follow the sequence delimiter
        case State::Failed:
            m_state = State::Failed;
            break;
        }
    }
    return m_state != State::Failed;
}

// An encapsulated element must have reached its delimiter; a stream that stops inside a header or
// value is incomplete.
bool CMacStream::Finish() const { return m_state == State::Plain || m_state == State::Done; }

bool CMacStream::Feed(const unsigned char* data, size_t size)
{
    if (m_mac.Update(data, size))
        return true;
    m_state = State::Failed;
    return false;
}

bool CMacStream::Collect(const unsigned char*& data, size_t& size, size_t wanted)
{
    // Takes no more than the header still lacks: with 5 of 8 bytes held and 20 arriving, 3 are
    // copied and 17 stay for the next state.
    const size_t part = std::min(wanted - m_nHeader, size);
    std::memcpy(m_header + m_nHeader, data, part);
    m_nHeader += part;
    data += part;
    size -= part;
    return m_nHeader == wanted;
}

bool CMacStream::TakeElementHeader()
{
    m_nHeader = 0;
    const bool encapsulated = m_header[4] == 'O' && m_header[5] == 'B' && Little32(m_header + 8) == kUndefinedLength;
    // Other elements go in unfiltered, so the 12 bytes held back for the test are fed first.
    if (!encapsulated) {
        m_state = State::Plain;
        return Feed(m_header, kElementHeader);
    }
    m_state = State::ItemHeader;
    // Tag, VR and the two reserved bytes; the four length bytes stay out.
    return Feed(m_header, 8);
}

bool CMacStream::TakeItemHeader()
{
    m_nHeader = 0;
    const uint32_t tag = TagAt(m_header);
    if (tag == kSequenceDelimiter) {
        m_state = State::Done;
        return Feed(m_header, 4);
    }
    const uint32_t length = Little32(m_header + 4);
    // An item needs a known length, because its value is counted down, not searched for an end.
    if (tag != kItem || length == kUndefinedLength)
        return false;
    m_nValueLeft = length;
    m_state = length == 0 ? State::ItemHeader : State::ItemValue;
    return Feed(m_header, 4);
}
