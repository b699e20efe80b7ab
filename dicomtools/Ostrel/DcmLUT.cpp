/*
 * A lookup table is read from a DICOM object or given as words, expanded if it is segmented, and
 * then asked for single values. Load fetches the descriptor and data and passes them to SetTable,
 * which fixes the entry count, the first mapped value and the bit depth that Lookup relies on.
 * SegmentDecoder does the expansion and must produce exactly the announced number of entries.
 * After a failed expansion the table is empty and Lookup gives 0.
 */
#include "DcmLUT.h"

#include "Ambrel/DcmObjectCommon.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr DWORD kMaxEntries = 65536;
// Bounds the work of indirect segments that replay others many times over.
constexpr size_t kMaxSegments = size_t{1} << 20;
// Palette data are read into a work buffer of this size; longer data are refused.
constexpr int kWorkBufferBytes = 131072;

// Works on the caller's words and output vector without owning either, so both must outlive it. A
// false from any step ends the whole decoding; entries written so far are left for DecodeSegmented
// to clear.
class SegmentDecoder {
public:
    SegmentDecoder(const WORD* data, size_t words, DWORD entries, std::vector<WORD>& out)
        : m_data(data), m_words(words), m_entries(entries), m_out(out)
    {
    }

    bool Run()
    {
        size_t pos = 0;
        while (m_out.size() < m_entries) {
            if (!Segment(pos, true)) {
                return false;
            }
        }
        // The segments must also use up the data exactly; words left over after the last entry
        // make the decoding fail.
        return pos == m_words;
    }

private:
    bool Word(size_t at, WORD& value) const
    {
        if (at >= m_words) {
            return false;
        }
        value = m_data[at];
        return true;
    }

    bool Emit(WORD value)
    {
        // A segment that runs past the announced size is refused, not cut short.
        if (m_out.size() >= m_entries) {
            return false;
        }
        m_out.push_back(value);
        return true;
    }

    // Decodes the segment at pos and moves pos past it.
    bool Segment(size_t& pos, bool indirectAllowed)
    {
        // Replayed segments are counted too, as they come through this method, so the limit covers
        // the total work and not only the segments in the data.
        if (++m_segments > kMaxSegments) {
            return false;
        }
        WORD opcode = 0;
        WORD length = 0;
        if (!Word(pos, opcode) || !Word(pos + 1, length)) {
            return false;
        }
        switch (opcode) {
        case 0:
            for (WORD i = 0; i < length; ++i) {
                WORD v = 0;
                if (!Word(pos + 2 + i, v) || !Emit(v)) {
                    return false;
                }
            }
            pos += 2 + size_t{length};
            return true;
        case 1: {
            WORD end = 0;
            // A linear segment starts from the last value written, so it cannot be the first one.
            if (!Word(pos + 2, end) || m_out.empty()) {
                return false;
            }
            const double y0 = m_out.back();
            // Starting at 1 avoids repeating the previous value. With length 65535 the counter
            // never exceeds it but wraps to 0, and the second condition ends the loop there. From
            // 100 to 110 in 3 steps gives 103, 106 and 110.
            for (WORD i = 1; i <= length && i != 0; ++i) {
                const double y = y0 + (static_cast<double>(end) - y0) * i / length;
                if (!Emit(static_cast<WORD>(std::trunc(y)))) {
                    return false;
                }
            }
            pos += 3;
            return true;
        }
        case 2: {
            WORD lo = 0;
            WORD hi = 0;
            if (!indirectAllowed || !Word(pos + 2, lo) || !Word(pos + 3, hi)) {
                return false;
            }
            // The offset is in bytes, low word first. It must be even to fall on a word: 8 becomes
            // word index 4. An offset past the end is caught by Word.
            const DWORD offset = static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
            if (offset % 2 != 0) {
                return false;
            }
            size_t at = offset / 2;
            for (WORD k = 0; k < length; ++k) {
                // Replay moves its own position, so pos only steps over these four words. Passing
                // false stops an indirect segment from calling another. A replayed linear segment
                // starts from the current last output, so its values can differ from the first
                // time.
                if (!Segment(at, false)) {
                    return false;
                }
            }
            pos += 4;
            return true;
        }
        default:
            return false;
        }
    }

    const WORD* m_data;
    size_t m_words;
    DWORD m_entries;
    std::vector<WORD>& m_out;
    size_t m_segments = 0;
};

}  // namespace

CDcmLUT::CDcmLUT(int signedFlag) : m_nSigned(signedFlag) {}

CDcmLUT::~CDcmLUT() = default;

int CDcmLUT::Load(CDcmObjectCommon* object, unsigned long descriptorTag, unsigned long dataTag, int segmented)
{
    if (object == nullptr) {
        return 0;
    }
    unsigned int entries = 0;
    int first = 0;
    unsigned short bits = 0;
    // The three descriptor values are read in order, and the || chain keeps that order: entry
    // count, first mapped value, bits per entry.
    if (object->GetValue(descriptorTag, &entries) != DCM_SUCCESS ||
        object->GetNextValue(descriptorTag, &first) != DCM_SUCCESS ||
        object->GetNextValue(descriptorTag, &bits) != DCM_SUCCESS) {
        return 0;
    }
    int count = 0;
    unsigned long length = 0;
    if (object->GetValueCount(dataTag, &count) != DCM_SUCCESS || count <= 0 ||
        object->GetValueLength(dataTag, 1, &length) != DCM_SUCCESS) {
        return 0;
    }
    std::vector<WORD> buffer(kWorkBufferBytes / 2, 0);
    int read = 0;
    // The buffer holds 65536 words, a full table. The count read is in bytes, hence the halving
    // when it is passed on.
    if (object->GetValue(dataTag, kWorkBufferBytes, buffer.data(), &read) != DCM_SUCCESS || read < 0 ||
        read > kWorkBufferBytes) {
        return 0;
    }
    // The product is formed in 64 bits and capped at INT_MAX below, so a huge length cannot turn
    // negative as an int.
    const unsigned long long dataLength = static_cast<unsigned long long>(length) * static_cast<unsigned>(count);
    return SetTable(entries, first, bits, buffer.data(), static_cast<size_t>(read) / 2,
                    static_cast<int>(std::min<unsigned long long>(dataLength, INT_MAX)), segmented);
}

int CDcmLUT::DecodeSegmented(const WORD* data, size_t words, DWORD entries, std::vector<WORD>& out)
{
    out.clear();
    if (data == nullptr || entries == 0 || entries > kMaxEntries) {
        return kDecodeError;
    }
    out.reserve(entries);
    SegmentDecoder decoder(data, words, entries, out);
    if (!decoder.Run() || out.size() != entries) {
        // A failure leaves the vector empty, so the caller sees a complete table or none.
        out.clear();
        return kDecodeError;
    }
    return 0;
}

int CDcmLUT::SetTable(DWORD entries, int firstMapped, WORD bits, const WORD* data, size_t words,
                      int dataLength, int segmented)
{
    // A count of 0 stands for 65536, which does not fit the 16-bit descriptor field.
    m_nEntries = entries == 0 ? kMaxEntries : std::min(entries, kMaxEntries);
    // For signed data the descriptor's bits are read as a signed number: 65436 becomes -100.
    m_nFirstMapped = m_nSigned != 0 ? static_cast<short>(firstMapped) : firstMapped;
    m_nBitsPerEntry = bits;
    m_nDataLength = dataLength;
    if (segmented != 0) {
        if (DecodeSegmented(data, words, m_nEntries, m_entries) != 0) {
            m_entries.clear();
            return 0;
        }
    } else {
        // Data shorter than the table leaves the missing entries 0, as a zeroed work
        // buffer would.
        m_entries.assign(m_nEntries, 0);
        if (data != nullptr) {
            std::copy_n(data, std::min<size_t>(words, m_nEntries), m_entries.begin());
        }
    }
    // A table marked 16 bits whose largest entry is at most 4095 is treated as 12 bits; one entry
    // of 4096 keeps it at 16.
    if (m_nBitsPerEntry == 16 && !m_entries.empty()) {
        const WORD largest = *std::max_element(m_entries.begin(), m_entries.end());
        if (largest < 4096) {
            m_nBitsPerEntry = 12;
        }
    }
    return 1;
}

WORD CDcmLUT::Lookup(int value, int signedFirst)
{
    if (m_entries.empty()) {
        return 0;
    }
    if (m_nSigned != 0) {
        value = static_cast<short>(value);
    }
    // This changes the stored first value, so it also holds for later calls without the flag.
    if (signedFirst == 1) {
        m_nFirstMapped = static_cast<short>(m_nFirstMapped);
    }
    // Wider types keep first + count and the difference from overflowing. Values outside the range
    // take the nearest end: with first -100 and 256 entries, -200 gives index 0 and 500 gives 255.
    const long long first = m_nFirstMapped;
    const long long count = m_nEntries;
    long long index = value - first;
    if (value < first) {
        index = 0;
    } else if (value >= first + count) {
        index = count - 1;
    }
    WORD result = 0;
    if (m_nBitsPerEntry == 8 && m_nDataLength <= 256) {
        // A packed 8-bit table: entries are the bytes of the data.
        const size_t byte = std::min<size_t>(static_cast<size_t>(index), m_entries.size() * 2 - 1);
        // Two entries share a word, the even one in the low byte: index 5 is the high byte of word
        // 2.
        const WORD word = m_entries[byte / 2];
        result = (byte & 1) ? static_cast<WORD>(word >> 8) : static_cast<WORD>(word & 0xFF);
    } else {
        result = m_entries[std::min<size_t>(static_cast<size_t>(index), m_entries.size() - 1)];
    }
    // An 8-bit entry may sit in the high byte of its word: 0xAB00 becomes 0xAB, while a true 0
    // stays 0.
    if (m_nBitsPerEntry == 8 && (result & 0xFF) == 0) {
        result = static_cast<WORD>(result >> 8);
    }
    return result;
}
