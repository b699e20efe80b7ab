/*
 * Decodes a single-component lossless JPEG scan row by row into packed samples. ReadLosslessScan
 * walks the markers, builds the Huffman tables and gives a LosslessScan, or Unsupported for a
 * stream it does not take. DecodeLosslessGrey then reads one difference per sample through
 * LosslessBits, adds it to a prediction from neighbouring samples and writes each finished row
 * out. Two row buffers swap roles, since a prediction needs no more than the current row and the
 * one above. Running out of bits is not noticed per sample: the reader feeds zeros, and the check
 * after each row turns that into DataError.
 */
#include "codecs/JpegLosslessGrey.h"

#include <array>
#include <utility>
#include <vector>

namespace codecs {
namespace {

// Longest code found by one lookup. It sets the size of both lookup arrays, 4096 entries each, and
// the length at which the slow search in ReadDifference starts.
constexpr int kFastBits = 12;

// A Huffman table of the scan: codes up to kFastBits long by one lookup, longer ones by the
// code limits of T.81 Annex F.
struct LosslessHuffman {
    bool defined = false;
    std::array<std::uint16_t, 1 << kFastBits> fast{};  // length << 8 | symbol; 0: longer code
    // Code and extra bits together, where both fit: difference * 256 + their length; 0: not so.
    std::array<std::int32_t, 1 << kFastBits> whole{};
    std::array<int, 18> maxCode{};
    std::array<int, 17> valueIndex{};
    std::array<int, 17> minCode{};
    std::array<std::uint8_t, 256> values{};

    // Enters one code at every index that begins with it, so that the bits after the code do not
    // matter to the lookup. A code of length 10 has shift 2 and fills 4 entries.
    void FillFast(int code, int length, int symbol)
    {
        const int shift = kFastBits - length;
        for (int fill = 0; fill < (1 << shift); ++fill) {
            const auto at = static_cast<size_t>((code << shift) | fill);
            fast[at] = static_cast<std::uint16_t>(length << 8 | symbol);
            if (symbol == 0) {
                whole[at] = length;
            } else if (symbol < 16 && length + symbol <= kFastBits) {
                // The extra bits are the ones right after the code, at the top of fill. With code
                // 10 (length 2) and symbol 3, extra bits 101 give difference 5 and 010 give 2 - 8
                // + 1 = -5.
                const int extra = (fill >> (shift - symbol)) & ((1 << symbol) - 1);
                const int difference = extra < (1 << (symbol - 1)) ? extra - (1 << symbol) + 1 : extra;
                // The low byte holds the bits to skip, at least 1, so a valid entry cannot be 0
                // even when the difference is. For -5 with 5 bits the entry is -1275: its low byte
                // is 5 and the shift right by 8 gives -5 back.
                whole[at] = difference * 256 + length + symbol;
            }
        }
    }

    // Assigns canonical codes: consecutive within a length, then doubled for the next. Two codes
    // of length 2 are 00 and 01, and length 3 goes on at 100. total must be the sum of the 16
    // counts; the limit of 256 keeps k inside values.
    bool Build(const std::uint8_t* counts, const std::uint8_t* symbols, int total)
    {
        if (total > 256)
            return false;
        fast.fill(0);
        whole.fill(0);
        int code = 0;
        int k = 0;
        for (int length = 1; length <= 16; ++length) {
            const int count = counts[length - 1];
            valueIndex[length] = k;
            minCode[length] = code;
            for (int i = 0; i < count; ++i, ++k, ++code) {
                // More codes than the length has room for. Going on would also make FillFast write
                // beyond its arrays.
                if (code >= (1 << length))
                    return false;
                values[k] = symbols[k];
                if (length <= kFastBits)
                    FillFast(code, length, symbols[k]);
            }
            // With -1 for a length without codes, every code compares greater and the search moves
            // on to the next length.
            maxCode[length] = count > 0 ? code - 1 : -1;
            code <<= 1;
        }
        maxCode[17] = 0x7FFFFFFF;
        defined = true;
        return true;
    }
};

// Entropy-coded bits, with stuffed zero bytes taken out. At a marker or the end the reader
// supplies zeros and counts them, so that a decode running into them is seen as cut short.
class LosslessBits {
public:
    LosslessBits(const std::uint8_t* data, const std::uint8_t* end) : m_p(data), m_end(end) {}

    // Tops the accumulator up to at least 57 bits. The next unread bit is always the highest one
    // of m_acc, so a new byte goes right below the m_bits already held.
    __attribute__((noinline)) void Fill()
    {
        while (m_bits <= 56) {
            std::uint64_t byte = 0;
            if (m_p < m_end && !m_atMarker) {
                byte = *m_p;
                if (byte == 0xFF) {
                    if (m_p + 1 < m_end && m_p[1] == 0x00) {
                        m_p += 2;
                    } else {
                        // m_p stays on the FF, so EndMarkerFollows can still find this marker, and
                        // the flag keeps later fills from reading past it. An FF as the very last
                        // byte is treated the same way.
                        m_atMarker = true;
                        byte = 0;
                        ++m_padding;
                    }
                } else {
                    ++m_p;
                }
            } else {
                ++m_padding;
            }
            m_acc |= byte << (56 - m_bits);
            m_bits += 8;
        }
    }
    // Enough for a code and its extra bits without another fill.
    void Ensure32()
    {
        // A code takes at most 16 bits and its extra bits at most 15, so 32 cover one difference.
        if (m_bits < 32)
            Fill();
    }
    // count must be 1 to 32: a count of 0 would shift a 64-bit value by 64, which is undefined.
    std::uint32_t Peek(int count) const { return static_cast<std::uint32_t>(m_acc >> (64 - count)); }
    void Skip(int count)
    {
        m_acc <<= count;
        m_bits -= count;
    }
    // Bits of the padding taken as data.
    bool RanPastTheData() const { return static_cast<long long>(m_padding) * 8 > m_bits; }
    // Whether the scan's data is closed by the end-of-image marker. A stream cut after its last
    // code still decodes every row, but the general decoder refuses it as cut short, and so
    // must this one.
    bool EndMarkerFollows() const
    {
        for (const std::uint8_t* q = m_p; q + 1 < m_end; ++q)
            if (q[0] == 0xFF && q[1] != 0x00 && q[1] != 0xFF)
                return q[1] == 0xD9;
        return false;
    }

private:
    const std::uint8_t* m_p;
    const std::uint8_t* m_end;
    std::uint64_t m_acc = 0;
    int m_bits = 0;
    bool m_atMarker = false;
    long long m_padding = 0;
};

// What the scan needs from the headers. table points into the caller's table array and entropy
// into the stream, so both must outlive this.
struct LosslessScan {
    int precision = 0;
    int width = 0;
    int height = 0;
    int predictor = 0;
    int pointTransform = 0;
    const LosslessHuffman* table = nullptr;
    const std::uint8_t* entropy = nullptr;
};

int ReadLosslessWord(const std::uint8_t* p)
{
    return p[0] << 8 | p[1];
}

// One segment may define several tables: a class and id byte, 16 counts, then the symbols, so a
// table with 10 symbols takes 27 bytes. A later table with the same id replaces the earlier one.
bool ReadHuffmanTables(const std::uint8_t* p, int length, std::array<LosslessHuffman, 4>& tables)
{
    int at = 0;
    while (at < length) {
        if (at + 17 > length)
            return false;
        const int tableClass = p[at] >> 4;
        const int id = p[at] & 15;
        int total = 0;
        for (int i = 1; i <= 16; ++i)
            total += p[at + i];
        if (tableClass != 0 || id > 3 || at + 17 + total > length)
            return false;
        if (!tables[static_cast<size_t>(id)].Build(p + at + 1, p + at + 17, total))
            return false;
        at += 17 + total;
    }
    return true;
}

// The markers up to the scan. Unsupported for every stream this decoder leaves to the general one.
CodecStatus ReadLosslessScan(const std::uint8_t* data, std::size_t length, std::array<LosslessHuffman, 4>& tables,
                             LosslessScan& scan)
{
    if (length < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return CodecStatus::Unsupported;
    std::size_t at = 2;
    bool frame = false;
    for (;;) {
        if (at + 4 > length || data[at] != 0xFF)
            return CodecStatus::Unsupported;
        while (at + 4 <= length && data[at + 1] == 0xFF)
            ++at;
        const int marker = data[at + 1];
        const int segment = ReadLosslessWord(data + at + 2);
        if (segment < 2 || at + 2 + static_cast<std::size_t>(segment) > length)
            return CodecStatus::Unsupported;
        const std::uint8_t* body = data + at + 4;
        const int bodyLength = segment - 2;
        if (marker == 0xC3) {
            // Six fixed bytes and three for the single component; body[5] is the component count.
            if (bodyLength < 9 || body[5] != 1)
                return CodecStatus::Unsupported;
            scan.precision = body[0];
            scan.height = ReadLosslessWord(body + 1);
            scan.width = ReadLosslessWord(body + 3);
            frame = true;
        } else if ((marker >= 0xC0 && marker <= 0xCF && marker != 0xC4) || marker == 0xD9) {
            // Other processes, arithmetic coding, or no scan at all.
            return CodecStatus::Unsupported;
        } else if (marker == 0xC4) {
            if (!ReadHuffmanTables(body, bodyLength, tables))
                return CodecStatus::Unsupported;
        } else if (marker == 0xDD) {
            // An interval of 0 means no restart markers, which this decoder can take. Any other
            // would put markers inside the data, where LosslessBits stops.
            if (bodyLength < 2 || ReadLosslessWord(body) != 0)
                return CodecStatus::Unsupported;
        } else if (marker == 0xDA) {
            if (!frame || bodyLength < 6 || body[0] != 1)
                return CodecStatus::Unsupported;
            const LosslessHuffman& table = tables[static_cast<size_t>((body[2] >> 4) & 3)];
            scan.predictor = body[3];
            scan.pointTransform = body[5] & 15;
            scan.table = &table;
            scan.entropy = body + bodyLength;
            // These limits are relied on later: the predictor indexes a table of seven functions,
            // and a point transform below the precision keeps the shift for the first prediction
            // from going negative.
            const bool usable = table.defined && scan.predictor >= 1 && scan.predictor <= 7 && scan.width > 0 &&
                                scan.height > 0 && scan.precision >= 2 && scan.precision <= 16 &&
                                scan.pointTransform < scan.precision;
            return usable ? CodecStatus::Ok : CodecStatus::Unsupported;
        }
        at += 2 + static_cast<std::size_t>(segment);
    }
}

// One difference: false for a code the table does not hold.
__attribute__((always_inline)) inline bool ReadDifference(LosslessBits& bits, const LosslessHuffman& table, int& difference)
{
    bits.Ensure32();
    const std::uint32_t look = bits.Peek(kFastBits);
    const std::int32_t whole = table.whole[look];
    if (whole != 0) {
        bits.Skip(whole & 0xFF);
        difference = whole >> 8;
        return true;
    }
    int length = 0;
    int symbol = 0;
    const std::uint16_t entry = table.fast[look];
    if (entry != 0) {
        length = entry >> 8;
        symbol = entry & 0xFF;
    } else {
        // No code of up to kFastBits bits matches, so the search starts one bit longer and adds a
        // bit until the code is within the limit for its length.
        length = kFastBits + 1;
        int code = static_cast<int>(bits.Peek(length));
        while (length <= 16 && code > table.maxCode[static_cast<size_t>(length)])
            code = static_cast<int>(bits.Peek(++length));
        if (length > 16)
            return false;
        // Codes of one length are consecutive, so the distance from the first of them is also the
        // distance in values.
        symbol = table.values[static_cast<size_t>(table.valueIndex[static_cast<size_t>(length)] + code -
                                                  table.minCode[static_cast<size_t>(length)])];
    }
    bits.Skip(length);
    if (symbol == 0) {
        difference = 0;
    } else if (symbol == 16) {
        // Symbol 16 has no extra bits. The sum is cut to 16 bits by the callers, where 32768 and
        // -32768 are the same.
        difference = 32768;
    } else if (symbol > 16) {
        return false;
    } else {
        const int value = static_cast<int>(bits.Peek(symbol));
        bits.Skip(symbol);
        difference = value < (1 << (symbol - 1)) ? value - (1 << symbol) + 1 : value;
    }
    return true;
}

// a is the sample to the left, b the one above, c the one above left. The shifts round down for
// negative values too: selection 5 with 10, 7 and 10 gives 10 + (-3 >> 1) = 8.
template <int Selection>
inline int Predict(int a, int b, int c)
{
    switch (Selection) {
    case 1: return a;
    case 2: return b;
    case 3: return c;
    case 4: return a + b - c;
    case 5: return a + ((b - c) >> 1);
    case 6: return b + ((a - c) >> 1);
    default: return (a + b) >> 1;
    }
}

// Rows after the first: the first sample from the one above, the rest by the predictor.
template <int Selection>
bool DecodeLaterRowWith(LosslessBits& bits, const LosslessHuffman& table, const std::uint16_t* above,
                        std::uint16_t* row, int width)
{
    int difference = 0;
    if (!ReadDifference(bits, table, difference))
        return false;
    row[0] = static_cast<std::uint16_t>(above[0] + difference);
    for (int x = 1; x < width; ++x) {
        if (!ReadDifference(bits, table, difference))
            return false;
        // The cast makes the sum wrap modulo 65536, so 65535 + 2 becomes 1. above must be a
        // separate buffer, as above[x - 1] is read after row[x - 1] was written.
        row[x] = static_cast<std::uint16_t>(Predict<Selection>(row[x - 1], above[x], above[x - 1]) + difference);
    }
    return true;
}

// The bit reader is copied in and out so that it stays in registers along the row.
template <int Selection>
bool DecodeLaterRow(LosslessBits& shared, const LosslessHuffman& table, const std::uint16_t* above,
                    std::uint16_t* row, int width)
{
    LosslessBits bits = shared;
    const bool good = DecodeLaterRowWith<Selection>(bits, table, above, row, width);
    // Without this the next row would start again at the bits of this one.
    shared = bits;
    return good;
}

using LaterRowDecoder = bool (*)(LosslessBits&, const LosslessHuffman&, const std::uint16_t*, std::uint16_t*, int);

// Undoes the point transform and stores the row, low byte first for two-byte samples: 0x0123 with
// shift 4 becomes 0x1230, stored as 30 12.
void PutLosslessRow(const std::uint16_t* row, int width, int shift, int bytes, std::uint8_t* out)
{
    if (bytes == 1) {
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<std::uint8_t>(row[x] << shift);
        return;
    }
    for (int x = 0; x < width; ++x) {
        const auto sample = static_cast<std::uint16_t>(row[x] << shift);
        out[2 * x] = static_cast<std::uint8_t>(sample & 0xFF);
        out[2 * x + 1] = static_cast<std::uint8_t>(sample >> 8);
    }
}

}  // namespace

CodecStatus DecodeLosslessGrey(const std::uint8_t* data, std::size_t length, std::uint8_t* out,
                               std::size_t outLength)
{
    std::array<LosslessHuffman, 4> tables;
    LosslessScan scan;
    const CodecStatus header = ReadLosslessScan(data, length, tables, scan);
    if (header != CodecStatus::Ok)
        return header;
    const int bytes = scan.precision > 8 ? 2 : 1;
    const auto width = static_cast<std::size_t>(scan.width);
    // Checked before anything is written, because the row offsets below rely on this exact size.
    if (outLength != width * static_cast<std::size_t>(scan.height) * static_cast<std::size_t>(bytes))
        return CodecStatus::SizeMismatch;
    static const LaterRowDecoder kLaterRows[7] = {DecodeLaterRow<1>, DecodeLaterRow<2>, DecodeLaterRow<3>,
                                                  DecodeLaterRow<4>, DecodeLaterRow<5>, DecodeLaterRow<6>,
                                                  DecodeLaterRow<7>};
    // The predictor is chosen once for the whole scan, so the sample loop has no branch on it. The
    // order of the table must follow the selection values 1 to 7.
    const LaterRowDecoder laterRow = kLaterRows[scan.predictor - 1];
    LosslessBits bits(scan.entropy, data + length);
    std::vector<std::uint16_t> rows(2 * width);
    std::uint16_t* above = rows.data();
    std::uint16_t* row = rows.data() + width;
    for (int y = 0; y < scan.height; ++y) {
        bool good = true;
        if (y == 0) {
            // The first row starts from the middle of the range and goes on from the left.
            int predicted = 1 << (scan.precision - scan.pointTransform - 1);
            // For 12 bits and point transform 2 the start value is 1 << 9 = 512. The scan's
            // predictor plays no part in this row, as nothing lies above it.
            for (int x = 0; x < scan.width && good; ++x) {
                int difference = 0;
                good = ReadDifference(bits, *scan.table, difference);
                row[x] = static_cast<std::uint16_t>(predicted + difference);
                predicted = row[x];
            }
        } else {
            good = laterRow(bits, *scan.table, above, row, scan.width);
        }
        // Tested before the row is stored, so a row that used padding does not reach out. Rows
        // stored earlier remain there when DataError is returned.
        if (!good || bits.RanPastTheData())
            return CodecStatus::DataError;
        PutLosslessRow(row, scan.width, scan.pointTransform, bytes,
                       out + static_cast<std::size_t>(y) * width * static_cast<std::size_t>(bytes));
        // The finished row becomes the one above, and the older buffer is overwritten next.
        std::swap(above, row);
    }
    return bits.EndMarkerFollows() ? CodecStatus::Ok : CodecStatus::DataError;
}

}  // namespace codecs
