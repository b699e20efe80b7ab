/*
 * Moves integer samples between a memory buffer and the Data children of an XML element. Reading
 * clears the object, takes the describing children, checks the announced size against the texts
 * present, allocates, and then decodes each block into its place. Writing goes the other way,
 * cutting the buffer into blocks and encoding each one. Both directions share the width, encoding
 * and byte order fields, so these must be set before a block is handled. The static
 * separated-value methods need no object and carry the CSV form.
 */
#include "xmldata/VyxXMLBinary.h"

#include "xmldata/VyxXMLFields.h"

#include "common/VyxGF.h"

#include "base/Base64.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <new>
#include <optional>
#include <vector>

namespace vyxxmlbinary {

// The other helpers rely on this check: their switches treat whatever is not 1 or 2 as four bytes.
int IsWidth(int bytes) { return bytes == 1 || bytes == 2 || bytes == 4 ? 1 : 0; }

// Copies through a local array, so the source needs no alignment and is not changed by the swap.
// The signed types extend the sign: the two bytes FF FF give -1, not 65535.
long long ReadSample(const unsigned char* at, int width, int swap)
{
    unsigned char bytes[4] = {};
    std::memcpy(bytes, at, static_cast<size_t>(width));
    if (swap && width > 1)
        VyxGF::InvertByte(bytes, width);
    switch (width) {
    case 1: { int8_t v; std::memcpy(&v, bytes, 1); return v; }
    case 2: { int16_t v; std::memcpy(&v, bytes, 2); return v; }
    default: { int32_t v; std::memcpy(&v, bytes, 4); return v; }
    }
}

// The value as "%lld" writes it; a report's samples are many, a formatted print each is slow.
void AppendDecimal(std::wstring& text, long long value)
{
    // Twenty digits are the most an unsigned 64-bit value needs, so the array cannot overflow.
    wchar_t digits[24];
    int n = 0;
    // Negating in unsigned arithmetic also works for the smallest value, whose positive
    // counterpart does not fit a long long.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    // Digits come out lowest first and are appended in reverse below: -128 gives 8, 2, 1, then "-"
    // and "128". The do loop makes sure that 0 still yields one digit.
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        text += L'-';
    while (n > 0)
        text += digits[--n];
}

void StoreSample(unsigned char* at, int width, long value)
{
    // The casts keep only the low bytes of the value, so 300 stored at width 1 reads back as 44.
    switch (width) {
    case 1: { const auto v = static_cast<int8_t>(value); std::memcpy(at, &v, 1); break; }
    case 2: { const auto v = static_cast<int16_t>(value); std::memcpy(at, &v, 2); break; }
    default: { const auto v = static_cast<int32_t>(value); std::memcpy(at, &v, 4); break; }
    }
}

// Reverses the bytes of every whole sample in place.
void SwapSamples(unsigned char* bytes, size_t length, int width)
{
    if (width < 2)
        return;
    // Bytes after the last whole sample stay as they are: with 7 bytes at width 2, three samples
    // are swapped and the seventh byte is untouched.
    for (size_t at = 0; at + static_cast<size_t>(width) <= length; at += static_cast<size_t>(width))
        VyxGF::InvertByte(bytes + at, width);
}

int IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' ? 1 : 0; }

// Two hexadecimal digits a byte; white space between the pairs is ignored.
std::optional<std::vector<unsigned char>> DecodeHex(const CString& text)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<size_t>(text.GetLength()) / 2);
    // Holds the first digit of a pair until its partner arrives; 0 means that no digit is waiting.
    // White space does not reset it, so "1 F" still forms one pair.
    wchar_t high = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (IsSpace(c))
            continue;
        if (!high) {
            high = c;
            continue;
        }
        BYTE byte = 0;
        if (!VyxGF::HexToByte(high, c, byte))
            return std::nullopt;
        bytes.push_back(byte);
        high = 0;
    }
    // A digit left without a partner makes the whole text invalid, not just its last byte.
    if (high)
        return std::nullopt;
    return bytes;
}

// The most bytes a Data text of this length can carry in the encoding.
long long Capacity(int encoding, int textLength, int width)
{
    // These are upper bounds, worked out from the length without decoding. Eight Base64 characters
    // allow up to 9 bytes, six HEX characters allow 3. For CSV a sample needs at least one digit
    // and a separator, so "1,2,3" with 5 characters allows 3 samples, or 6 bytes at width 2.
    switch (encoding) {
    case VYXXML_ENCODING_BASE64: return static_cast<long long>(textLength) / 4 * 3 + 3;
    case VYXXML_ENCODING_HEX: return textLength / 2;
    default: return (static_cast<long long>(textLength) + 1) / 2 * width;
    }
}

int ReadInt(VyxXml& xml, const IXMLDOMNodePtr& element, const wchar_t* child)
{
    CString text;
    xml.GetChildNodeText2(element, child, text, 0);
    return VyxGF::StringToInt(text);
}

int ReadAttributeInt(VyxXml& xml, const IXMLDOMNodePtr& element, const wchar_t* child, const wchar_t* name)
{
    CString text;
    xml.GetChildNodeAttribute2(element, child, name, text, 0);
    return VyxGF::StringToInt(text);
}

}  // namespace vyxxmlbinary

const wchar_t* const VyxXMLBinary::s_EncodingNames[3] = {L"CSV", L"Base64", L"HEX"};
const wchar_t* const VyxXMLBinary::s_ByteOrderNames[2] = {L"Little Endian", L"Big Endian"};

VyxXMLBinary::VyxXMLBinary() = default;

VyxXMLBinary::VyxXMLBinary(const VyxXMLBinary& other)
{
    *this = other;
}

VyxXMLBinary& VyxXMLBinary::operator=(const VyxXMLBinary& other)
{
    // Without this check FreeBinary would destroy the very buffer that is to be copied.
    if (this == &other)
        return *this;
    FreeBinary();
    m_nEncoding = other.m_nEncoding;
    m_bBigEndian = other.m_bBigEndian;
    m_nBytePerData = other.m_nBytePerData;
    m_nCountOfData = other.m_nCountOfData;
    m_nBlockLength = other.m_nBlockLength;
    if (other.m_pBinary && other.m_nBinaryLength > 0) {
        m_pBinary = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(other.m_nBinaryLength));
        std::memcpy(m_pBinary.get(), other.m_pBinary.get(), static_cast<size_t>(other.m_nBinaryLength));
        // The length is set only once the bytes are in place, so if the allocation throws, the
        // object is left with no buffer and length 0.
        m_nBinaryLength = other.m_nBinaryLength;
    }
    return *this;
}

VyxXMLBinary::~VyxXMLBinary()
{
    FreeBinary();
}

// Pointer and length are reset together, because the other methods take the length as the size of
// the buffer.
void VyxXMLBinary::FreeBinary()
{
    m_pBinary.reset();
    m_nBinaryLength = 0;
}

// Width, sample count and block length keep their values; only the buffer, encoding and byte order
// go back to their defaults.
void VyxXMLBinary::Clear()
{
    FreeBinary();
    m_nEncoding = VYXXML_ENCODING_CSV;
    m_bBigEndian = 0;
}

// The old buffer is gone even when this returns 0. The limit is INT_MAX because the length is kept
// in an int.
int VyxXMLBinary::AllocBinary(unsigned long bytes)
{
    FreeBinary();
    if (bytes == 0 || bytes > static_cast<unsigned long>(INT_MAX))
        return 0;
    // The trailing parentheses zero the memory, so samples that no Data block covers read as 0.
    // With nothrow, a lack of memory gives a null pointer and the result 0.
    m_pBinary.reset(new (std::nothrow) unsigned char[bytes]());
    if (!m_pBinary)
        return 0;
    m_nBinaryLength = static_cast<int>(bytes);
    return 1;
}

void VyxXMLBinary::SetBlockByteLength(unsigned bytesPerSample, unsigned samplesPerBlock)
{
    m_nBytePerData = static_cast<int>(bytesPerSample);
    // Multiplied in 64 bits and then capped, so large arguments cannot wrap: 2 bytes by 5000
    // samples gives blocks of 10000 bytes.
    const unsigned long long block = static_cast<unsigned long long>(bytesPerSample) * samplesPerBlock;
    m_nBlockLength = block > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(block);
}

int VyxXMLBinary::EncodeSeparateValue(CString& out, const wchar_t* separator, const unsigned char* samples,
                                      int bytesPerSample, int count, int swap)
{
    out.Empty();
    if (!vyxxmlbinary::IsWidth(bytesPerSample))
        return 0;
    // No samples is a valid case: the text is empty and the result is still 1.
    if (!samples || count <= 0)
        return 1;
    const CString sep(separator ? separator : L"");
    std::wstring text;
    // Seven characters hold the longest 16-bit number, "-32768", and a one-character separator;
    // longer texts just make the string grow.
    text.reserve(static_cast<size_t>(count) * 7);
    for (int i = 0; i < count; ++i) {
        const long long value =
            vyxxmlbinary::ReadSample(samples + static_cast<size_t>(i) * bytesPerSample, bytesPerSample, swap);
        if (i > 0)
            text += sep.GetString();
        vyxxmlbinary::AppendDecimal(text, value);
    }
    out = text.c_str();
    return 1;
}

int VyxXMLBinary::DecodeSeparateValue(const wchar_t* text, const wchar_t* separator, unsigned char* samples,
                                      int bytesPerSample, int count)
{
    if (!vyxxmlbinary::IsWidth(bytesPerSample))
        return 0;
    if (!text || !samples || count <= 0)
        return 1;
    const wchar_t* sep = separator ? separator : L"";
    const wchar_t* p = text;
    int stored = 0;
    while (*p && stored < count) {
        // Measures up to the next character found in sep, so a separator of several characters
        // acts as a set. With an empty one the whole text is a single piece.
        const size_t piece = std::wcscspn(p, sep);
        if (piece > 0) {
            const CString part(p, static_cast<int>(piece));
            vyxxmlbinary::StoreSample(samples + static_cast<size_t>(stored) * bytesPerSample, bytesPerSample,
                                      VyxGF::StringToInt(part));
            // Advances only for non-empty pieces: "5,,7" stores 5 and 7 in the first two places,
            // and samples beyond the last number keep what they held.
            ++stored;
        }
        p += piece;
        if (*p)
            ++p;
    }
    return 1;
}

int VyxXMLBinary::EncodeCSV(CString& out, const unsigned char* samples, int count, int swap) const
{
    return EncodeSeparateValue(out, L",", samples, m_nBytePerData, count, swap);
}

int VyxXMLBinary::DecodeCSV(const wchar_t* text, unsigned char* samples, int count) const
{
    return DecodeSeparateValue(text, L",", samples, m_nBytePerData, count);
}

int VyxXMLBinary::EncodeBlock(CString& out, int start, int length) const
{
    const int width = m_nBytePerData;
    if (!vyxxmlbinary::IsWidth(width)) {
        out.Empty();
        return 0;
    }
    // Cuts the length down to whole samples; width is known to be nonzero here, which the division
    // needs.
    const int whole = length / width * width;
    const unsigned char* block = m_pBinary.get() + start;
    // CSV is written from the numeric values, so no byte order applies and the swap flag is 0.
    if (m_nEncoding == VYXXML_ENCODING_CSV)
        return EncodeCSV(out, block, whole / width, 0);
    // Works on a copy, since the swap below would otherwise change the held samples, which stay in
    // host order.
    std::vector<unsigned char> bytes(block, block + whole);
    // Swaps only when host and payload differ. On a little endian host the 16-bit sample 1 is held
    // as 01 00 and goes into a big endian HEX payload as "0001".
    if ((VyxGF::IsHostBigEndian() ? 1 : 0) != (m_bBigEndian ? 1 : 0))
        vyxxmlbinary::SwapSamples(bytes.data(), bytes.size(), width);
    if (m_nEncoding == VYXXML_ENCODING_BASE64) {
        out = base::Base64Encode(bytes.data(), bytes.size()).c_str();
        return 1;
    }
    std::wstring hex;
    hex.reserve(bytes.size() * 2);
    static const wchar_t digits[] = L"0123456789ABCDEF";
    for (const unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    out = hex.c_str();
    return 1;
}

void VyxXMLBinary::DecodeBlock(const CString& text, int start, int length)
{
    const int width = m_nBytePerData;
    unsigned char* block = m_pBinary.get() + start;
    if (m_nEncoding == VYXXML_ENCODING_CSV) {
        // The count is in samples while length is in bytes: 10 bytes at width 2 take at most five
        // numbers.
        DecodeCSV(text, block, length / width);
        return;
    }
    std::optional<std::vector<unsigned char>> bytes =
        m_nEncoding == VYXXML_ENCODING_BASE64 ? base::Base64Decode(text.GetString()) : vyxxmlbinary::DecodeHex(text);
    // An undecodable text leaves its part of the buffer as it was, which is zero after a fresh
    // allocation.
    if (!bytes)
        return;
    // Takes the smaller of the decoded size and the announced length, rounded down to whole
    // samples. Seven decoded bytes for a length of 10 at width 2 copy 6, so the copy stays inside
    // the block.
    const size_t whole = (bytes->size() < static_cast<size_t>(length) ? bytes->size() : static_cast<size_t>(length)) /
                         static_cast<size_t>(width) * static_cast<size_t>(width);
    if ((VyxGF::IsHostBigEndian() ? 1 : 0) != (m_bBigEndian ? 1 : 0))
        vyxxmlbinary::SwapSamples(bytes->data(), whole, width);
    std::memcpy(block, bytes->data(), whole);
}

int VyxXMLBinary::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    Clear();
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        m_nEncoding = VyxGF::ValidValue(vyxxmlbinary::ReadAttributeInt(xml, element, L"Encoding", L"code"), 0, 2, 0);
        m_bBigEndian = vyxxmlbinary::ReadAttributeInt(xml, element, L"ByteOrder", L"code") == 1 ? 1 : 0;
        const int width = vyxxmlbinary::ReadInt(xml, element, L"BytePerData");
        m_nBytePerData = vyxxmlbinary::IsWidth(width) ? width : 0;
        m_nCountOfData = vyxxmlbinary::ReadInt(xml, element, L"CountOfData");
        if (!m_nBytePerData || m_nCountOfData < 1)
            return 0;
        // The count sizes the buffer: it must fit an int and what the Data texts can carry.
        const long long bytes = static_cast<long long>(m_nCountOfData) * m_nBytePerData;
        if (bytes > INT_MAX)
            return 0;
        const int blocks = xml.GetNodeCount2(element, L"Data");
        long long capacity = 0;
        // Stops adding up as soon as the texts could hold the announced bytes, so capacity stays
        // small and later blocks need not be fetched.
        for (int i = 0; i < blocks && capacity < bytes; ++i) {
            CString text;
            xml.GetChildNodeText2(element, L"Data", text, i);
            capacity += vyxxmlbinary::Capacity(m_nEncoding, text.GetLength(), m_nBytePerData);
        }
        // Refuses a count the texts cannot back before any memory is taken for it.
        if (bytes > capacity)
            return 0;
        // The qualified name calls this class's own version, even if a derived class overrides
        // AllocBinary.
        if (!VyxXMLBinary::AllocBinary(static_cast<unsigned long>(bytes)))
            return 0;
        for (int i = 0; i < blocks; ++i) {
            IXMLDOMNodePtr data = xml.GetChildNode2(element, L"Data", i);
            if (!data)
                return 1;
            CString attribute;
            xml.GetNodeAttribute2(data, L"start", attribute);
            const long long start = VyxGF::StringToInt(attribute);
            xml.GetNodeAttribute2(data, L"length", attribute);
            const long long length = VyxGF::StringToInt(attribute);
            // The sum is formed in long long, so it cannot wrap past the check. A block reaching
            // outside the buffer is skipped and the others are still read.
            if (start < 0 || length < 0 || start + length > m_nBinaryLength)
                continue;
            CString text;
            VyxXml::GetNodeText2(data, text);
            DecodeBlock(text, static_cast<int>(start), static_cast<int>(length));
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    } catch (const std::bad_alloc&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLBinary::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    if (!vyxxmlfields::CanUse(xml, element))
        return 0;
    try {
        // Used below as an index into s_EncodingNames, which has three entries.
        const int encoding = VyxGF::ValidValue(m_nEncoding, 0, 2, 0);
        const int order = m_bBigEndian ? 1 : 0;
        CString number;
        number.Format(L"%d", encoding);
        xml.SetChildNodeText2(element, L"Encoding", s_EncodingNames[encoding], 0);
        xml.SetChildNodeAttribute2(element, L"Encoding", L"code", number, 0);
        number.Format(L"%d", order);
        xml.SetChildNodeText2(element, L"ByteOrder", s_ByteOrderNames[order], 0);
        xml.SetChildNodeAttribute2(element, L"ByteOrder", L"code", number, 0);
        number.Format(L"%d", m_nBytePerData);
        xml.SetChildNodeText2(element, L"BytePerData", number, 0);
        number.Format(L"%d", m_nCountOfData);
        xml.SetChildNodeText2(element, L"CountOfData", number, 0);
        // Without samples only the describing children are written, and Data children already in
        // the element stay there.
        if (m_nBinaryLength <= 0 || !m_pBinary)
            return 1;
        // Old blocks go first, or a shorter buffer would leave some of them behind the new ones.
        xml.RemoveChildNodeAll2(element, L"Data");
        const int block = m_nBlockLength > 0 ? m_nBlockLength : m_nBinaryLength;
        int index = 0;
        for (int start = 0; start < m_nBinaryLength; start += block, ++index) {
            // The last block takes what is left: 25000 bytes in blocks of 10000 give starts 0,
            // 10000 and 20000 with lengths 10000, 10000 and 5000.
            const int length = m_nBinaryLength - start < block ? m_nBinaryLength - start : block;
            IXMLDOMNodePtr data = xml.AddChildNode2(element, L"Data", L"", index);
            if (!data)
                return 1;
            number.Format(L"%d", start);
            xml.SetNodeAttribute2(data, L"start", number);
            number.Format(L"%d", length);
            xml.SetNodeAttribute2(data, L"length", number);
            CString text;
            EncodeBlock(text, start, length);
            VyxXml::SetNodeText2(data, text);
            // Leaves before start += block, which could exceed the int range when the block length
            // is near INT_MAX.
            if (m_nBinaryLength - start <= block)
                break;
        }
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    } catch (const std::bad_alloc&) {
        xml.FlushLog();
        return 0;
    }
}
