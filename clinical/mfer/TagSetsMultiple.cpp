/*
 * Reads and builds the values of tags that may occur several times in a frame: filter texts,
 * channel attributes and measurement values. Readers take a position, except that the channel
 * attributes are looked up by channel number. Builders lay the value out in a byte buffer in the
 * caller's byte order and pass it to Append, so the same order has to be given when reading.
 * Measurement values can also be found by code, but only after IndexByCode has run.
 */
#include "mfer/TagSetsMultiple.h"

#include "mfer/TLVBase.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kLeadCodeTag = 9;
constexpr UINT kNestedBlockLength = 128;

} // namespace

CString CTLVSet_FLT::GetFilterText(UINT position, BYTE byteOrder, int mode) const
{
    const CString text = GetTagValueStr(position, byteOrder);
    switch (mode) {
    case 0: {
        // For "LPF:150Hz BEF:60Hz" the blank is at 9, so Mid(4, 5) gives "150Hz". A text without a
        // blank gives an empty result.
        const int blank = text.Find(L' ');
        return blank >= 4 ? text.Mid(4, blank - 4) : CString();
    }
    case 1: {
        const int bef = text.Find(L"BEF");
        if (bef < 0)
            return CString();
        int hpf = text.Find(L"HPF");
        if (hpf < 0)
            hpf = text.GetLength();
        // The 5 covers the four characters of the "BEF:" label and the blank before "HPF": in
        // "BEF:60Hz HPF:0.05" the count is 9 - 0 - 5 = 4, giving "60Hz".
        const int count = hpf - bef - 5;
        return count > 0 ? text.Mid(bef + 4, count) : CString();
    }
    case 2: {
        const int hpf = text.Find(L"HPF");
        return hpf >= 0 ? text.Mid(hpf + 4) : CString();
    }
    default:
        return text;
    }
}

CTLVBase* CTLVSet_ATT::ParseTLV(const BYTE* bytes, UINT available, int& consumed)
{
    return ParseItem(bytes, available, true, consumed);
}

const BYTE* CTLVSet_ATT::FindLeadCode(UINT channel, UINT& length) const
{
    for (UINT i = 0; i < GetItemCount(); ++i) {
        const CTLVBase* item = GetItem(i);
        // The length test has to come before the first byte is looked at, and it also keeps the
        // subtraction of 2 below from wrapping.
        if (item->GetChannel() != static_cast<int>(channel) || item->GetLength() == kNestedBlockLength
            || item->GetLength() < 2 || item->GetValue()[0] != kLeadCodeTag)
            continue;
        // The second byte is the nested length. It comes from the file, so it is limited to the
        // bytes the item really holds.
        length = std::min<UINT>(item->GetValue()[1], item->GetLength() - 2);
        return item->GetValue() + 2;
    }
    return nullptr;
}

int CTLVSet_ATT::GetTagValue(UINT channel, BYTE byteOrder) const
{
    UINT length = 0;
    const BYTE* code = FindLeadCode(channel, length);
    // Over the code's own length (up to four bytes): the two leading bytes of a four-byte
    // big-endian code are its high half, always 0.
    return code != nullptr ? static_cast<int>(GetDatabyEndianity(code, static_cast<int>(std::min(length, 4U)), byteOrder))
                           : -1;
}

CString CTLVSet_ATT::GetTagValueStr(UINT channel, BYTE byteOrder) const
{
    UINT length = 0;
    const BYTE* code = FindLeadCode(channel, length);
    CString text;
    if (code != nullptr)
        text.Format(L"%d", static_cast<int>(GetDatabyEndianity(code, static_cast<int>(std::min(length, 4U)), byteOrder)));
    return text;
}

CTLVBase* CTLVSet_ATT::AddChannelInfo(int channel, int leadCode, BYTE byteOrder)
{
    // Nested tag, nested length 4, then the code: lead code 1 in little-endian order becomes 09 04
    // 01 00 00 00, the form FindLeadCode looks for.
    BYTE bytes[6] = {kLeadCodeTag, 4};
    if (!SetDatabyEndianity(bytes + 2, 4, static_cast<UINT>(leadCode), byteOrder))
        return nullptr;
    return Append(63, channel, bytes, 6);
}

CString CTLVSet_VAL::GetTagValueStr(UINT position, BYTE byteOrder) const
{
    return Format(GetItem(position), byteOrder);
}

CString CTLVSet_VAL::Format(const CTLVBase* item, BYTE byteOrder) const
{
    CString text;
    // Two bytes of code and four of value come before the text, which leaves room for 0 to 32
    // bytes of text.
    if (item == nullptr || item->GetLength() < 6 || item->GetLength() > 38)
        return text;
    const BYTE* b = item->GetValue();
    const int code = static_cast<int>(GetDatabyEndianity(b, 2, byteOrder));
    // The cast restores the sign: -5 is stored as FFFFFFFB and reads as -5 again.
    const int value = static_cast<int>(GetDatabyEndianity(b + 2, 4, byteOrder));
    text.Format(L"%d^%d^%s", code, value, TextOf(b + 6, item->GetLength() - 6).GetString());
    return text;
}

CTLVBase* CTLVSet_VAL::AddMeasurementValue(int code, int value, const CString& text, BYTE byteOrder)
{
    std::vector<BYTE> bytes(6 + static_cast<size_t>(text.GetLength()));
    if (!SetDatabyEndianity(bytes.data(), 2, static_cast<UINT>(code), byteOrder)
        || !SetDatabyEndianity(bytes.data() + 2, 4, static_cast<UINT>(value), byteOrder))
        return nullptr;
    BytesOf(text, bytes.data() + 6);
    return Append(66, -1, bytes.data(), static_cast<UINT>(bytes.size()));
}

void CTLVSet_VAL::IndexByCode(BYTE byteOrder)
{
    // The index is rebuilt from nothing, so items added afterwards are not found until the next
    // call. When a code occurs twice, the later position wins.
    m_byCode.clear();
    for (UINT i = 0; i < GetTagCount(); ++i) {
        const CTLVBase* item = GetItem(i);
        if (item == nullptr)
            break;
        const UINT n = std::min(item->GetLength(), 2U);
        m_byCode[static_cast<int>(GetDatabyEndianity(item->GetValue(), static_cast<int>(n), byteOrder))] = i;
    }
}

CString CTLVSet_VAL::GetValueStr(int code, BYTE byteOrder) const
{
    const auto found = m_byCode.find(code);
    return found != m_byCode.end() ? Format(GetItem(found->second), byteOrder) : CString();
}
