/*
 * Converts between encapsulated pixel data held as a DCMTK pixel sequence and a flat little-endian
 * stream of items, each behind an 8-byte header. Item 0 of a sequence is taken as the offset
 * table, so fragments count from 1. Streams are parsed into new sequences or listed as pieces that
 * point into an existing one; frames are appended as fragments, and fragments are grouped back
 * into frames through the table's offsets. Those offsets count from the first fragment's header
 * and include every header, which the filling and the reading side must both keep to.
 */
#include "dicomkit/internal/Encapsulated.h"

#include "dicomkit/McFileTypes.h"
#include "dicomkit/internal/ListWalk.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpxitem.h>

#include <algorithm>
#include <cstring>

namespace dicomkit {

namespace {

constexpr uint16_t kItemGroup = 0xFFFE;
constexpr uint16_t kItem = 0xE000;
constexpr uint16_t kSequenceDelimiter = 0xE0DD;

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters: 6C 00
// 00 00 gives 108.
uint32_t le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
           | (static_cast<uint32_t>(p[3]) << 24);
}

void putLe32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// The group FFFE goes out low byte first, as do element and length: an item of 16 bytes becomes FE
// FF 00 E0 10 00 00 00.
std::array<unsigned char, 8> header(uint16_t element, uint32_t length)
{
    std::array<unsigned char, 8> h{};
    h[0] = 0xFE;
    h[1] = 0xFF;
    h[2] = static_cast<unsigned char>(element);
    h[3] = static_cast<unsigned char>(element >> 8);
    putLe32(h.data() + 4, length);
    return h;
}

// With length 0 no value is put, so data may be null. The caller owns the item until it is
// inserted into a sequence.
DcmPixelItem* newItem(const unsigned char* data, size_t length)
{
    auto* item = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
    if (length > 0)
        item->putUint8Array(data, static_cast<unsigned long>(length));
    return item;
}

// An empty result stands for a missing, unreadable or empty table alike, and callers then have to
// group fragments without it. Trailing bytes that do not fill a 4-byte entry are ignored.
std::vector<uint32_t> offsetsOf(DcmPixelSequence& sequence)
{
    std::vector<uint32_t> offsets;
    DcmPixelItem* table = nullptr;
    if (sequence.getItem(table, 0).bad() || table == nullptr)
        return offsets;
    Uint8* bytes = nullptr;
    const Uint32 length = table->getLength();
    if (length < 4 || table->getUint8Array(bytes).bad() || bytes == nullptr)
        return offsets;
    for (Uint32 i = 0; i + 4 <= length; i += 4)
        offsets.push_back(le32(bytes + i));
    return offsets;
}

} // namespace

// Looks only at the original representation: null when the element is no pixel data or its
// original syntax is not encapsulated. The sequence returned still belongs to the element and must
// not be deleted.
DcmPixelSequence* encapsulatedSequence(DcmElement* element)
{
    auto* pixel = dynamic_cast<DcmPixelData*>(element);
    if (pixel == nullptr)
        return nullptr;
    E_TransferSyntax original = EXS_Unknown;
    const DcmRepresentationParameter* parameter = nullptr;
    pixel->getOriginalRepresentationKey(original, parameter);
    if (!DcmXfer(original).isEncapsulated())
        return nullptr;
    DcmPixelSequence* sequence = nullptr;
    if (pixel->getEncapsulatedRepresentation(original, parameter, sequence).bad())
        return nullptr;
    return sequence;
}

// The caller owns the sequence returned; on failure the result is null and status tells why. The
// stream may end with a delimiter or simply with its last item, and bytes after a delimiter are
// not looked at.
DcmPixelSequence* parseItemStream(const unsigned char* data, size_t length, MC_STATUS& status)
{
    auto* sequence = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
    size_t pos = 0;
    status = MC_NORMAL_COMPLETION;
    while (pos < length) {
        if (length - pos < 8) {
            status = MC_UNEXPECTED_EOD;
            break;
        }
        const uint16_t group = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
        const uint16_t element = static_cast<uint16_t>(data[pos + 2] | (data[pos + 3] << 8));
        const uint32_t itemLength = le32(data + pos + 4);
        pos += 8;
        if (group != kItemGroup) {
            status = MC_STREAM_PARSE_ERROR;
            break;
        }
        if (element == kSequenceDelimiter)
            break;
        // An item of undefined length has no end that could be found here, so it is refused along
        // with foreign elements.
        if (element != kItem || itemLength == 0xFFFFFFFF) {
            status = MC_STREAM_PARSE_ERROR;
            break;
        }
        // Compared with what is left rather than by adding to pos, so a huge length cannot wrap:
        // with 12 bytes left, an item of 16 ends in MC_UNEXPECTED_EOD.
        if (itemLength > length - pos) {
            status = MC_UNEXPECTED_EOD;
            break;
        }
        sequence->insert(newItem(data + pos, itemLength));
        pos += itemLength;
    }
    // A stream that is empty or holds just a delimiter lacks even the offset table item.
    if (status == MC_NORMAL_COMPLETION && sequence->card() == 0)
        status = MC_STREAM_PARSE_ERROR;
    if (status != MC_NORMAL_COMPLETION) {
        delete sequence;
        return nullptr;
    }
    return sequence;
}

// The pieces point into headers and into the item values, so both the headers vector and the
// sequence must stay alive and unchanged until the pieces are consumed.
std::vector<StreamPiece> itemStreamPieces(DcmPixelSequence& sequence, std::vector<std::array<unsigned char, 8>>& headers)
{
    std::vector<StreamPiece> pieces;
    const unsigned long count = sequence.card();
    headers.clear();
    // One header per item plus the delimiter. Without the reserve, a push_back could reallocate
    // and leave the earlier pieces pointing at freed memory.
    headers.reserve(count + 1);
    for (DcmObject* object = sequence.nextInContainer(nullptr); object != nullptr;
         object = sequence.nextInContainer(object)) {
        auto* item = static_cast<DcmPixelItem*>(object);
        Uint8* bytes = nullptr;
        const Uint32 length = item->getLength();
        if (length > 0)
            item->getUint8Array(bytes);
        headers.push_back(header(kItem, length));
        pieces.push_back({headers.back().data(), 8});
        if (length > 0 && bytes != nullptr)
            pieces.push_back({bytes, length});
    }
    headers.push_back(header(kSequenceDelimiter, 0));
    pieces.push_back({headers.back().data(), 8});
    return pieces;
}

MC_STATUS appendFragment(DcmPixelSequence& sequence, const unsigned char* data, size_t length)
{
    // Leaves room for the padding byte and stays below 0xFFFFFFFF, the mark of an undefined
    // length.
    if (length > 0xFFFFFFF0u)
        return MC_INVALID_LENGTH;
    if (length % 2 == 0) {
        sequence.insert(newItem(data, length));
    } else {
        // Item values must have even length; 5 bytes are copied and stored as 6, the last one
        // zero.
        std::vector<unsigned char> padded(data, data + length);
        padded.push_back(0);
        sequence.insert(newItem(padded.data(), padded.size()));
    }
    return MC_NORMAL_COMPLETION;
}

// Writes one entry per fragment, so the table is right only while each frame is a single fragment.
// Fragments of 100 and 50 bytes give the entries 0 and 108.
MC_STATUS fillOffsetTable(DcmPixelSequence& sequence)
{
    DcmPixelItem* table = nullptr;
    if (sequence.getItem(table, 0).bad() || table == nullptr)
        return MC_INVALID_PARAMETER;
    std::vector<unsigned char> bytes;
    uint32_t offset = 0;
    for (DcmObject* object = sequence.nextInContainer(table); object != nullptr;
         object = sequence.nextInContainer(object)) {
        auto* item = static_cast<DcmPixelItem*>(object);
        unsigned char entry[4];
        putLe32(entry, offset);
        bytes.insert(bytes.end(), entry, entry + 4);
        offset += 8 + (item ? item->getLength() : 0);
    }
    table->putUint8Array(bytes.empty() ? nullptr : bytes.data(), static_cast<unsigned long>(bytes.size()));
    return MC_NORMAL_COMPLETION;
}

DcmPixelSequence* sequenceOfFrames(const std::vector<std::vector<unsigned char>>& frames, bool offsets)
{
    auto* sequence = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
    // The table item must go in first, even if it stays empty, or the first frame would be taken
    // for it.
    sequence->insert(newItem(nullptr, 0));
    for (const auto& frame : frames)
        appendFragment(*sequence, frame.data(), frame.size());
    if (offsets && frames.size() > 1)
        fillOffsetTable(*sequence);
    return sequence;
}

// Each pair is a half-open range of item numbers, first fragment and one past the last. The offset
// table decides if it is usable, then a match of fragment and frame counts; otherwise all
// fragments form one frame.
std::vector<std::pair<unsigned long, unsigned long>> frameFragments(DcmPixelSequence& sequence, long numberOfFrames)
{
    std::vector<std::pair<unsigned long, unsigned long>> frames;
    const unsigned long fragments = sequence.card() > 0 ? sequence.card() - 1 : 0;
    if (fragments == 0)
        return frames;
    const std::vector<uint32_t> offsets = offsetsOf(sequence);
    if (!offsets.empty()) {
        // Map each offset to the fragment that starts there.
        // The starts rise with every fragment (each has an 8-byte header), so each offset is
        // looked up by bisection, not by a walk of the fragments.
        std::vector<uint64_t> starts;
        starts.reserve(fragments);
        uint64_t position = 0;
        // The inner call yields the table, so the walk starts at the first fragment.
        for (DcmObject* object = sequence.nextInContainer(sequence.nextInContainer(nullptr)); object != nullptr;
             object = sequence.nextInContainer(object)) {
            starts.push_back(position);
            position += 8 + static_cast<DcmPixelItem*>(object)->getLength();
        }
        std::vector<unsigned long> firsts;
        for (uint32_t offset : offsets) {
            const auto at = std::lower_bound(starts.begin(), starts.end(), uint64_t(offset));
            if (at == starts.end() || *at != offset)
                continue;
            const unsigned long f = static_cast<unsigned long>(at - starts.begin());
            // Repeated or falling offsets are dropped like those that hit no fragment start, which
            // leaves firsts shorter than offsets and rejects the table below.
            if (firsts.empty() || f + 1 > firsts.back())
                firsts.push_back(f + 1);
        }
        // The table counts only as a whole and must begin at item 1. With 4 fragments, firsts of 1
        // and 3 give the ranges (1,3) and (3,5).
        if (firsts.size() == offsets.size() && !firsts.empty() && firsts.front() == 1) {
            for (size_t i = 0; i < firsts.size(); ++i)
                frames.emplace_back(firsts[i], i + 1 < firsts.size() ? firsts[i + 1] : fragments + 1);
            return frames;
        }
    }
    if (numberOfFrames > 1 && static_cast<unsigned long>(numberOfFrames) == fragments) {
        for (unsigned long i = 1; i <= fragments; ++i)
            frames.emplace_back(i, i + 1);
        return frames;
    }
    frames.emplace_back(1, fragments + 1);
    return frames;
}

} // namespace dicomkit
