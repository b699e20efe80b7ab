/*
 * Walks the bytes of a file header without building objects. scan starts over at every call,
 * checks the preamble, then lets meta advance m_at through the meta header and data through the
 * first level of the data set. element handles one attribute and, for a sequence, only opens an
 * entry on m_open; data then calls nested until that stack is empty, so a span is recorded once
 * the whole sequence has been walked. Running out of bytes gives More while more may come and
 * Unsuited when none will.
 */
#include "dicomkit/internal/HeaderScan.h"

#include "dicomkit/internal/ReadGuard.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcxfer.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace dicomkit {

namespace headerscan {

constexpr size_t kPreamble = 128;
// Measured from the start of the file, preamble included: a meta attribute that would end beyond
// it makes the file Unsuited.
constexpr size_t kMetaBound = 65536;
constexpr uint32_t kUndefined = 0xFFFFFFFF;
constexpr uint32_t kItem = 0xFFFEE000;
constexpr uint32_t kItemEnd = 0xFFFEE00D;
constexpr uint32_t kSequenceEnd = 0xFFFEE0DD;
// A header of more attributes than a scanner writes (a few hundred) is the parser's alone: its
// bytes are not handed over twice.
constexpr size_t kMostElements = 20000;

uint32_t word(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}

uint32_t dword(const unsigned char* p)
{
    return word(p) | word(p + 2) << 16;
}

// The group comes first, each half little endian: 08 00 18 00 gives 0x00080018, where dword would
// give 0x00180008. In this form tags compare in the order of the data set.
uint32_t tagAt(const unsigned char* p)
{
    return word(p) << 16 | word(p + 2);
}

// These representations have two reserved bytes and a 32-bit length behind the name, a header of
// 12 bytes; the others have a 16-bit length and a header of 8.
bool longForm(const unsigned char* vr)
{
    static const char* const kLong[] = {"OB", "OW", "OF", "OD", "OL", "OV", "SQ", "UC", "UN", "UR", "UT", "SV", "UV"};
    return std::any_of(std::begin(kLong), std::end(kLong),
                       [vr](const char* name) { return vr[0] == name[0] && vr[1] == name[1]; });
}

// A representation the parser takes as written: one of the standard ones (the toolkit's own
// look-up compares its whole table of names).
bool knownVr(const unsigned char* vr)
{
    static const char* const kStandard[] = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FD", "FL", "IS", "LO", "LT",
                                            "OB", "OD", "OF", "OL", "OV", "OW", "PN", "SH", "SL", "SQ", "SS", "ST",
                                            "SV", "TM", "UC", "UI", "UL", "UN", "UR", "US", "UT", "UV"};
    return std::any_of(std::begin(kStandard), std::end(kStandard),
                       [vr](const char* name) { return vr[0] == name[0] && vr[1] == name[1]; });
}

HeaderScan::State wanting(bool last)
{
    return last ? HeaderScan::State::Unsuited : HeaderScan::State::More;
}

} // namespace headerscan

HeaderScan::State HeaderScan::scan(const unsigned char* bytes, size_t length, bool last)
{
    m_explicitVR = true;
    m_metaEnd = 0;
    m_open.clear();
    m_tags.clear();
    m_spans.clear();
    m_spans.reserve(256);
    if (length < headerscan::kPreamble + 4)
        return headerscan::wanting(last);
    if (std::memcmp(bytes + headerscan::kPreamble, "DICM", 4) != 0)
        return State::Unsuited;
    m_at = headerscan::kPreamble + 4;
    State state = meta(bytes, length, last);
    if (state == State::Done)
        state = data(bytes, length, last);
    // Order is checked only among the data set's attributes, so the meta header's tags may still
    // be unsorted here.
    if (state == State::Done)
        std::sort(m_tags.begin(), m_tags.end());
    return state;
}

HeaderScan::State HeaderScan::meta(const unsigned char* bytes, size_t length, bool last)
{
    for (;;) {
        if (m_at + 8 > length)
            return headerscan::wanting(last);
        const unsigned char* p = bytes + m_at;
        if (headerscan::word(p) != 0x0002) {
            // The data set begins, in the encoding the meta header names.
            m_metaEnd = m_at;
            return State::Done;
        }
        if (!headerscan::knownVr(p + 4))
            return State::Unsuited;
        const bool wide = headerscan::longForm(p + 4);
        const size_t header = wide ? 12 : 8;
        if (m_at + header > length)
            return headerscan::wanting(last);
        const uint32_t valueLength = wide ? headerscan::dword(p + 8) : headerscan::word(p + 6);
        if (valueLength == headerscan::kUndefined || m_at + header + valueLength > headerscan::kMetaBound)
            return State::Unsuited;
        if (m_at + header + valueLength > length)
            return headerscan::wanting(last);
        if (headerscan::tagAt(p) == 0x00020010) {
            std::string uid(reinterpret_cast<const char*>(p + header), valueLength);
            // Takes the padding off the UID. The pad set is built with its length, since the null
            // would end a plain literal. A value of padding alone becomes empty, as npos + 1 is 0.
            uid.erase(uid.find_last_not_of(std::string(" \0", 2)) + 1);
            const DcmXfer xfer(uid.c_str());
            if (xfer.getXfer() == EXS_Unknown || xfer.getByteOrder() != EBO_LittleEndian ||
                xfer.getStreamCompression() != ESC_none)
                return State::Unsuited;
            m_explicitVR = xfer.isExplicitVR();
        }
        m_tags.push_back(headerscan::tagAt(p));
        // With m_at at 132, a UI value of 20 bytes has a header of 8, so the next attribute is
        // looked for at 160.
        m_at += header + valueLength;
    }
}

HeaderScan::State HeaderScan::data(const unsigned char* bytes, size_t length, bool last)
{
    // Without a named syntax the parser guesses the encoding: that is its own to do. In an
    // implicit syntax only the dictionaries tell a sequence of defined length from a value.
    if (std::find(m_tags.begin(), m_tags.end(), 0x00020010u) == m_tags.end() || !m_explicitVR)
        return State::Unsuited;
    size_t elements = 0;
    for (;;) {
        // A header that runs to the file's end (no pixel data) is the parser's: where it ends
        // is the parser's own count.
        if (m_at + 4 > length)
            return headerscan::wanting(last);
        const uint32_t tag = headerscan::tagAt(bytes + m_at);
        // m_at is left on the header of the stop attribute, which is what stopOffset reports; only
        // its tag has to have arrived.
        if (tag >= m_stopTag)
            return State::Done;
        if ((tag >> 16) == 0xFFFE || ++elements > headerscan::kMostElements)
            return State::Unsuited;
        const size_t begin = m_at;
        State state = element(bytes, length, last);
        // Taken before the walk below, which empties m_open again.
        const bool sequence = !m_open.empty();
        while (state == State::Done && !m_open.empty()) {
            // Each level of nesting takes two entries, the sequence and its item, hence twice the
            // limit. Every step counts, so items and delimiters use up the allowance too.
            if (++elements > headerscan::kMostElements || m_open.size() > 2 * static_cast<size_t>(kMaxSequenceNesting))
                return State::Unsuited;
            state = nested(bytes, length, last);
        }
        if (state != State::Done)
            return state;
        if ((tag >> 16) == 0x0002 || (!m_tags.empty() && tag <= m_tags.back() && (m_tags.back() >> 16) != 0x0002))
            return State::Unsuited; // out of order or meta attributes in the data set: the parser sorts them
        m_tags.push_back(tag);
        m_spans.push_back({tag, begin, m_at, sequence});
    }
}

HeaderScan::State HeaderScan::element(const unsigned char* bytes, size_t length, bool last)
{
    if (m_at + 8 > length)
        return headerscan::wanting(last);
    const unsigned char* p = bytes + m_at;
    if (!headerscan::knownVr(p + 4))
        return State::Unsuited;
    const bool wide = headerscan::longForm(p + 4);
    const size_t header = wide ? 12 : 8;
    if (m_at + header > length)
        return headerscan::wanting(last);
    const uint32_t valueLength = wide ? headerscan::dword(p + 8) : headerscan::word(p + 6);
    const bool sequence = p[4] == 'S' && p[5] == 'Q';
    // An encapsulated value, or an unknown one of undefined length (which holds implicit VR).
    if (valueLength == headerscan::kUndefined && !sequence)
        return State::Unsuited;
    if (sequence) {
        m_at += header;
        const bool defined = valueLength != headerscan::kUndefined;
        // The end is counted from behind the header. The value need not have arrived yet, as
        // nested asks for bytes step by step.
        m_open.push_back({false, defined, defined ? m_at + valueLength : 0});
        return State::Done;
    }
    if (m_at + header + valueLength > length)
        return headerscan::wanting(last);
    m_at += header + valueLength;
    return State::Done;
}

HeaderScan::State HeaderScan::nested(const unsigned char* bytes, size_t length, bool last)
{
    // A copy, because a reference would dangle after the pop_back or push_back on m_open below.
    const Open open = m_open.back();
    // Closing takes one step per entry: a sequence whose value starts at 500 with a length of 20
    // and holds one item of length 12 ends at 520 together with that item, so the item closes
    // first and the sequence in the next call.
    if (open.defined && m_at == open.end) {
        m_open.pop_back();
        return State::Done;
    }
    // Something inside ran past the end that its container declared.
    if (open.defined && m_at > open.end)
        return State::Unsuited;
    if (m_at + 8 > length)
        return headerscan::wanting(last);
    const uint32_t tag = headerscan::tagAt(bytes + m_at);
    const uint32_t itemLength = headerscan::dword(bytes + m_at + 4);
    const uint32_t delimiter = open.item ? headerscan::kItemEnd : headerscan::kSequenceEnd;
    if (tag == delimiter) {
        // A delimiter closes only what was opened with an undefined length; its own length field
        // is not looked at.
        if (open.defined)
            return State::Unsuited;
        m_at += 8;
        m_open.pop_back();
        return State::Done;
    }
    if (!open.item) {
        if (tag != headerscan::kItem)
            return State::Unsuited;
        m_at += 8;
        const bool defined = itemLength != headerscan::kUndefined;
        m_open.push_back({true, defined, defined ? m_at + itemLength : 0});
        return State::Done;
    }
    if ((tag >> 16) == 0xFFFE)
        return State::Unsuited;
    return element(bytes, length, last);
}

} // namespace dicomkit
