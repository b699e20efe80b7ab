#include "dicomkit/internal/ReadGuard.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctag.h>

#include <pthread.h>

#include <algorithm>
#include <cstring>

namespace dicomkit {

namespace {

constexpr uint64_t kOpen = UINT64_MAX;
constexpr uint32_t kUndefined = 0xFFFFFFFF;
constexpr uint32_t kItem = 0xFFFEE000;
constexpr uint32_t kItemEnd = 0xFFFEE00D;
constexpr uint32_t kSequenceEnd = 0xFFFEE0DD;
constexpr uint32_t kPixelData = 0x7FE00010;

// The parse may take this much stack beyond where it started (two hundred levels take well under
// a megabyte, also with the sanitizers' larger frames), and leaves this much of the thread's
// stack free for what runs after it.
constexpr size_t kMostStackUsed = size_t(4) << 20;
constexpr size_t kStackReserve = size_t(256) << 10;

// The lowest address of the calling thread's stack, looked up once per thread (for the main
// thread the lookup reads the process's memory map).
const char* stackLow()
{
    thread_local const char* low = [] {
        pthread_attr_t attr;
        void* address = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attr) != 0)
            return static_cast<const char*>(nullptr);
        pthread_attr_getstack(&attr, &address, &size);
        pthread_attr_destroy(&attr);
        return static_cast<const char*>(address);
    }();
    return low;
}

bool longForm(const unsigned char* vr)
{
    static const char* const kLong[] = {"OB", "OW", "OF", "OD", "OL", "OV", "SQ", "UC", "UN", "UR", "UT", "SV", "UV"};
    for (const char* name : kLong)
        if (vr[0] == name[0] && vr[1] == name[1])
            return true;
    return false;
}

// Elements with a defined length in implicit VR are sequences by the dictionary alone.
bool isDictionarySequence(uint32_t tag)
{
    if ((tag >> 16) % 2 != 0)
        return false;
    return DcmTag(static_cast<Uint16>(tag >> 16), static_cast<Uint16>(tag & 0xFFFF)).getEVR() == EVR_SQ;
}

} // namespace

// The calling frame's place on the thread's own stack (a local's address may lie on a
// sanitizer's stack of its own).
#define PELIDOR_FRAME_ADDRESS static_cast<const char*>(__builtin_frame_address(0))

ReadGuard::ReadGuard()
{
    m_stackBase = PELIDOR_FRAME_ADDRESS;
    const char* low = stackLow();
    const char* byUse =
        m_stackBase > reinterpret_cast<const char*>(kMostStackUsed) ? m_stackBase - kMostStackUsed : nullptr;
    m_stackFloor = low != nullptr ? std::max(low + kStackReserve, byUse) : byUse;
}

void ReadGuard::begin(uint64_t start, bool explicitVR, bool bigEndian)
{
    m_begun = true;
    m_at = start;
    m_explicitVR = explicitVR;
    m_bigEndian = bigEndian;
}

bool ReadGuard::stackLeft()
{
    if (m_stackFloor != nullptr && PELIDOR_FRAME_ADDRESS < m_stackFloor && m_refusal == Refusal::None)
        m_refusal = Refusal::StackExhausted;
    return m_refusal == Refusal::None;
}

bool ReadGuard::take(uint64_t at, const unsigned char* bytes, size_t count)
{
    if (!stackLeft())
        return false;
    if (!m_begun || m_lost || count == 0)
        return true;
    const uint64_t end = at + count;
    if (end <= m_at)
        return true; // taken again after a putback, or before the data set starts
    if (at > m_at) {
        // Bytes the walk did not see can only be a value's: anything else loses the walk.
        if (m_skip < at - m_at || m_headSize != 0) {
            m_lost = true;
            return true;
        }
        m_skip -= at - m_at;
        m_at = at;
    }
    const size_t from = static_cast<size_t>(m_at - at);
    walk(bytes + from, count - from);
    return m_refusal == Refusal::None;
}

void ReadGuard::walk(const unsigned char* bytes, size_t count)
{
    while (count > 0 && m_refusal == Refusal::None && !m_lost) {
        if (m_skip > 0) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(m_skip, count));
            m_skip -= n;
            m_at += n;
            bytes += n;
            count -= n;
            continue;
        }
        if (m_headSize == 0 && !m_fragments)
            closeEnded();
        const size_t n = std::min(m_headNeed - m_headSize, count);
        memcpy(m_head + m_headSize, bytes, n);
        m_headSize += n;
        m_at += n;
        bytes += n;
        count -= n;
        if (m_headSize == m_headNeed)
            header();
    }
}

uint16_t ReadGuard::word(size_t at) const
{
    const unsigned char* p = m_head + at;
    return m_bigEndian ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t ReadGuard::dword(size_t at) const
{
    return m_bigEndian ? static_cast<uint32_t>(word(at)) << 16 | word(at + 2)
                       : static_cast<uint32_t>(word(at + 2)) << 16 | word(at);
}

void ReadGuard::header()
{
    // Item and delimiter tags are always written little endian in little endian syntaxes and
    // big endian in big endian ones, as every other tag.
    const uint32_t tag = static_cast<uint32_t>(word(0)) << 16 | word(2);
    if (m_fragments) {
        fragment(tag, dword(4));
    } else if (tag == kItemEnd || tag == kSequenceEnd) {
        delimiter(tag == kSequenceEnd);
    } else if (tag == kItem) {
        ++m_counts.items;
        push(false, dword(4), explicitHere());
    } else {
        if (explicitHere() && m_headNeed == 8 && longForm(m_head + 4)) {
            m_headNeed = 12; // the 4-byte length follows two reserved bytes
            return;
        }
        element(tag);
    }
    m_headSize = 0;
    m_headNeed = 8;
}

void ReadGuard::element(uint32_t tag)
{
    const bool explicitVR = explicitHere();
    uint32_t length = 0;
    bool isSequence = false;
    bool isUN = false;
    if (explicitVR) {
        length = m_headNeed == 12 ? dword(8) : word(6);
        isSequence = m_head[4] == 'S' && m_head[5] == 'Q';
        isUN = m_head[4] == 'U' && m_head[5] == 'N';
    } else {
        length = dword(4);
        isSequence = (length == kUndefined && tag != kPixelData) || (length != kUndefined && isDictionarySequence(tag));
    }
    ++m_counts.elements;
    if (isSequence || (isUN && length == kUndefined)) {
        // An UN sequence of undefined length holds implicit VR elements.
        push(true, length, explicitVR && !isUN);
    } else if (length == kUndefined) {
        m_fragments = true; // an encapsulated value: items of bytes up to its delimiter
    } else {
        m_skip = length;
    }
}

void ReadGuard::fragment(uint32_t tag, uint32_t length)
{
    if (tag == kSequenceEnd) {
        m_fragments = false;
    } else if (tag == kItem && length != kUndefined) {
        ++m_counts.fragments;
        m_skip = length;
    } else {
        m_lost = true; // damage the parser reports itself
    }
}

void ReadGuard::delimiter(bool sequence)
{
    // The delimiter closes the item (or the sequence) of undefined length it ends.
    while (!m_stack.empty() && m_stack.back().sequence != sequence)
        pop();
    if (!m_stack.empty())
        pop();
}

void ReadGuard::push(bool sequence, uint32_t length, bool explicitVR)
{
    const uint64_t end = length == kUndefined ? kOpen : m_at + length;
    m_stack.push_back(Frame{sequence, end, explicitVR});
    if (sequence && ++m_sequences > m_counts.deepest) {
        m_counts.deepest = m_sequences;
        if (m_sequences > kMaxSequenceNesting)
            m_refusal = Refusal::TooDeep;
    }
}

void ReadGuard::pop()
{
    if (m_stack.back().sequence)
        --m_sequences;
    m_stack.pop_back();
}

// Items and sequences of defined length end where their length says.
void ReadGuard::closeEnded()
{
    while (!m_stack.empty() && m_stack.back().end != kOpen && m_at >= m_stack.back().end)
        pop();
}

} // namespace dicomkit
