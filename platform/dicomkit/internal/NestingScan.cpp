/*
 * The file entry point maps its file and hands the bytes to the memory one, which runs a single
 * walker over them. The walker moves one offset forward from header to header, skips plain values,
 * and keeps the open sequences and items on its own stack. That stack gives both the current depth
 * and the encoding of the next header. Frames whose length has run out are closed before the next
 * header is read, and wherever the walk stops, the result gathered so far is returned.
 */
#include "dicomkit/internal/NestingScan.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctag.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace dicomkit {

namespace nesting_scan {

constexpr uint32_t kUndefined = 0xFFFFFFFF;
constexpr uint32_t kItem = 0xFFFEE000;
constexpr uint32_t kItemEnd = 0xFFFEE00D;
constexpr uint32_t kSequenceEnd = 0xFFFEE0DD;
constexpr uint32_t kPixelData = 0x7FE00010;

// Whether an explicit header takes 12 bytes: tag, VR, two reserved bytes and a 32-bit length. Any
// other VR is read as the 8-byte form with a 16-bit length.
bool longForm(const unsigned char* vr)
{
    static const char* const kLong[] = {"OB", "OW", "OF", "OD", "OL", "OV", "SQ", "UC", "UN", "UR", "UT", "SV", "UV"};
    for (const char* name : kLong)
        if (vr[0] == name[0] && vr[1] == name[1])
            return true;
    return false;
}

// One open sequence or item: where it ends (kUndefined: at its delimiter) and how its
// elements are encoded (an UN sequence of undefined length holds implicit VR elements).
struct Frame {
    bool sequence;
    uint64_t end;
    bool explicitVR;
};

class Walker {
public:
    explicit Walker(const NestingScanInput& input) : m_in(input), m_at(input.start) {}

    NestingScanResult run()
    {
        // Eight bytes is the shortest header, so step() can read a tag and the four bytes after it
        // unchecked. A length reaching past the data also ends the loop here.
        while (fits(8)) {
            closeEnded();
            if (!step())
                break;
            if (m_result.tooDeep)
                break;
        }
        return m_result;
    }

private:
    bool fits(uint64_t count) const { return m_at + count <= m_in.size; }
    uint16_t word(uint64_t at) const
    {
        const unsigned char* p = m_in.data + at;
        return m_in.bigEndian ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    // The group comes first in either byte order: little-endian bytes E0 7F 10 00 give 0x7FE00010.
    uint32_t tag(uint64_t at) const { return static_cast<uint32_t>(word(at)) << 16 | word(at + 2); }
    uint32_t dword(uint64_t at) const
    {
        return m_in.bigEndian ? static_cast<uint32_t>(word(at)) << 16 | word(at + 2)
                              : static_cast<uint32_t>(word(at + 2)) << 16 | word(at);
    }
    int sequences() const { return m_sequences; }
    bool explicitHere() const { return m_stack.empty() ? m_in.explicitVR : m_stack.back().explicitVR; }

    // Items and sequences of defined length end where their length says.
    void closeEnded()
    {
        // A loop, because an item and the sequence around it can end at the same offset.
        while (!m_stack.empty() && m_stack.back().end != kUndefined && m_at >= m_stack.back().end)
            pop();
    }
    void pop()
    {
        if (m_stack.back().sequence)
            --m_sequences;
        m_stack.pop_back();
    }
    void push(bool sequence, uint32_t length, bool explicitVR)
    {
        // The length counts from behind the header, so m_at must already be there: length 20 at
        // offset 108 ends at 128.
        const uint64_t end = length == kUndefined ? kUndefined : m_at + length;
        m_stack.push_back(Frame{sequence, end, explicitVR});
        // Items add no depth. Testing the limit only at a new maximum is enough: with a limit of
        // 200, the 201st open sequence is one and sets tooDeep.
        if (sequence && ++m_sequences > m_result.deepest) {
            m_result.deepest = m_sequences;
            m_result.tooDeep = m_sequences > m_in.limit;
        }
    }

    bool step()
    {
        const uint32_t t = tag(m_at);
        if (t == kItemEnd || t == kSequenceEnd) {
            m_at += 8;
            // The delimiter closes the item (or the sequence) of undefined length it ends.
            const bool sequence = t == kSequenceEnd;
            // An item still open when its sequence's delimiter arrives is closed along with it.
            while (!m_stack.empty() && m_stack.back().sequence != sequence)
                pop();
            if (!m_stack.empty())
                pop();
            return true;
        }
        if (t == kItem) {
            const uint32_t length = dword(m_at + 4);
            m_at += 8;
            push(false, length, explicitHere());
            return true;
        }
        return element(t);
    }

    bool element(uint32_t t)
    {
        const bool explicitVR = explicitHere();
        uint32_t length = 0;
        bool isSequence = false;
        bool isUN = false;
        if (explicitVR) {
            const unsigned char* vr = m_in.data + m_at + 4;
            if (longForm(vr)) {
                // The caller has checked for 8 bytes only.
                if (!fits(12))
                    return false;
                length = dword(m_at + 8);
                m_at += 12;
            } else {
                length = word(m_at + 6);
                m_at += 8;
            }
            isSequence = vr[0] == 'S' && vr[1] == 'Q';
            isUN = vr[0] == 'U' && vr[1] == 'N';
        } else {
            length = dword(m_at + 4);
            m_at += 8;
            // Without a VR, an undefined length marks a sequence, except in pixel data, where
            // fragments follow.
            isSequence = (length == kUndefined && t != kPixelData) || (length != kUndefined && isDictionarySequence(t));
        }
        ++m_result.elements;
        if (isSequence || (isUN && length == kUndefined)) {
            push(true, length, explicitVR && !isUN);
            return true;
        }
        if (length == kUndefined)
            return skipFragments();
        m_at += length;
        return true;
    }

    // Elements with a defined length in implicit VR are sequences by the dictionary alone.
    static bool isDictionarySequence(uint32_t t)
    {
        if ((t >> 16) % 2 != 0)
            return false;
        return DcmTag(static_cast<Uint16>(t >> 16), static_cast<Uint16>(t & 0xFFFF)).getEVR() == EVR_SQ;
    }

    // The items of an encapsulated value hold fragments, not data sets.
    bool skipFragments()
    {
        while (fits(8)) {
            const uint32_t t = tag(m_at);
            const uint32_t length = dword(m_at + 4);
            m_at += 8;
            if (t == kSequenceEnd)
                return true;
            // Returning false here ends the whole walk, through element() and step() up to run().
            if (t != kItem || length == kUndefined)
                return false;
            m_at += length;
        }
        return false;
    }

    const NestingScanInput& m_in;
    uint64_t m_at;
    std::vector<Frame> m_stack;
    int m_sequences = 0;
    NestingScanResult m_result;
};

} // namespace nesting_scan

NestingScanResult scanNesting(const NestingScanInput& input)
{
    // The empty result equals that of data without elements: depth 0 and not too deep.
    if (input.data == nullptr || input.start >= input.size)
        return {};
    return nesting_scan::Walker(input).run();
}

NestingScanResult scanFileNesting(const char* path, size_t start, bool explicitVR, bool bigEndian, int limit)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    NestingScanResult result;
    // An empty file is left out because mmap fails on a length of zero.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const size_t size = static_cast<size_t>(info.st_size);
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // The walk reads straight from the mapping and must finish before munmap; the result
            // holds plain values and outlives it.
            result = scanNesting({static_cast<const unsigned char*>(mapped), size, start, explicitVR, bigEndian, limit});
            ::munmap(mapped, size);
        }
    }
    ::close(fd);
    return result;
}

} // namespace dicomkit
