// The text-valued single tag sets: plain texts, version, waveform class, age and time.
#include "mfer/TagSetsSingle.h"

#include "mfer/MferText.h"
#include "mfer/TLVBase.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kAgeTag = 131;
constexpr int kTimeTag = 133;
// The limit counts the two code bytes, which leaves 46 for the text.
constexpr UINT kWaveformClassLimit = 48;

// Splits at the separator into exactly `count` parts; false when the count differs.
bool SplitExactly(const CString& text, wchar_t separator, int count, std::vector<CString>& parts)
{
    // The parts are filled in even when the result is false; SplitPadded depends on that.
    parts.clear();
    int start = 0;
    for (;;) {
        const int at = text.Find(separator, start);
        // Empty parts are kept: "45^^x" gives "45", "" and "x", a separator at the end adds an
        // empty part, and an empty text gives one empty part.
        parts.push_back(at < 0 ? text.Mid(start) : text.Mid(start, at - start));
        if (at < 0)
            break;
        start = at + 1;
    }
    return static_cast<int>(parts.size()) == count;
}

// Splits at the separator into `count` parts; missing parts are empty.
std::vector<CString> SplitPadded(const CString& text, wchar_t separator, int count)
{
    std::vector<CString> parts;
    SplitExactly(text, separator, count, parts);
    // The list only ever grows here. Callers may index 0 to count - 1 without a check, and parts
    // beyond the count stay in the list unread.
    parts.resize(static_cast<size_t>(std::max<int>(count, static_cast<int>(parts.size()))));
    return parts;
}

} // namespace

CTLVBase* CTLVSetText::AddStringTag(int tag, const CString& text, BYTE)
{
    // One byte for each character of the text, which is the room BytesOf needs.
    std::vector<BYTE> bytes(static_cast<size_t>(text.GetLength()));
    BytesOf(text, bytes.data());
    return Hold(tag, bytes.data(), static_cast<UINT>(bytes.size()));
}

CString CTLVSetText::GetTagValueStr(BYTE) const
{
    const CTLVBase* item = GetTag();
    return item != nullptr ? TextOf(item->GetValue(), item->GetLength()) : CString();
}

CTLVBase* CTLVSet_VER::AddStringTag(int tag, const CString& text, BYTE)
{
    // "1.2.3" becomes the bytes 1, 2, 3. With the dots gone nothing marks where a number ends, so
    // each part has to be a single digit.
    CString digits = text;
    digits.Remove(L'.');
    // Each digit is stored as its value, so that the reader's "%d.%d.%d" shows it again.
    std::vector<BYTE> bytes(static_cast<size_t>(digits.GetLength()));
    BytesOf(digits, bytes.data());
    for (BYTE& b : bytes)
        if (b >= '0' && b <= '9')
            b = static_cast<BYTE>(b - '0');
    return Hold(tag, bytes.data(), static_cast<UINT>(bytes.size()));
}

CString CTLVSet_VER::GetTagValueStr(BYTE) const
{
    CString text;
    const CTLVBase* item = GetTag();
    // The text needs three bytes; a shorter value gives an empty text and further bytes are
    // ignored.
    if (item != nullptr && item->GetLength() > 2)
        text.Format(L"%d.%d.%d", item->GetValue()[0], item->GetValue()[1], item->GetValue()[2]);
    return text;
}

int CTLVSet_WFM::GetTagValue(BYTE byteOrder) const
{
    const CTLVBase* item = GetTag();
    if (item == nullptr)
        return -1;
    // The class code is in the first two bytes; the text after it is left out of the number.
    return static_cast<int>(
        GetDatabyEndianity(item->GetValue(), static_cast<int>(std::min(item->GetLength(), 2U)), byteOrder));
}

CString CTLVSet_WFM::GetTagValueStr(BYTE) const
{
    const CTLVBase* item = GetTag();
    return item != nullptr ? TextOf(item->GetValue(), item->GetLength()) : CString();
}

CTLVBase* CTLVSet_WFM::AddWaveformClass(int code, const CString& text, BYTE byteOrder)
{
    const UINT textLength = std::min(static_cast<UINT>(text.GetLength()), kWaveformClassLimit - 2);
    // The buffer has room for the whole text because BytesOf converts all of it; the limit is
    // applied only to the length given to Hold. A text of 60 characters fills 62 bytes, of which
    // 48 are held.
    std::vector<BYTE> bytes(2 + static_cast<size_t>(text.GetLength()));
    if (!SetDatabyEndianity(bytes.data(), 2, static_cast<UINT>(code), byteOrder))
        return nullptr;
    BytesOf(text, bytes.data() + 2);
    return Hold(8, bytes.data(), 2 + textLength);
}

CTLVBase* CTLVSet_AGE::AddStringTag(int, const CString& text, BYTE byteOrder)
{
    std::vector<CString> fields;
    std::vector<CString> date;
    // The order of these tests matters: each split must have given three parts before the parts
    // are indexed.
    if (!SplitExactly(text, L'^', 3, fields) || fields[0].IsEmpty() || fields[1].IsEmpty() || fields[2].IsEmpty()
        || !SplitExactly(fields[2], L'-', 3, date) || date[0].IsEmpty() || date[1].IsEmpty() || date[2].IsEmpty())
        return nullptr;
    // Seven bytes: years, days in two, birth year in two, month, day. "45^0^1970-3-12" becomes 45,
    // 0, 1970, 3, 12. Years, month and day each keep only their low eight bits.
    BYTE bytes[7] = {static_cast<BYTE>(quorra::LeadingInt(fields[0]))};
    if (!SetDatabyEndianity(bytes + 1, 2, static_cast<UINT>(quorra::LeadingInt(fields[1])), byteOrder)
        || !SetDatabyEndianity(bytes + 3, 2, static_cast<UINT>(quorra::LeadingInt(date[0])), byteOrder))
        return nullptr;
    bytes[5] = static_cast<BYTE>(quorra::LeadingInt(date[1]));
    bytes[6] = static_cast<BYTE>(quorra::LeadingInt(date[2]));
    return Hold(kAgeTag, bytes, 7);
}

CString CTLVSet_AGE::GetTagValueStr(BYTE byteOrder) const
{
    CString text;
    const CTLVBase* item = GetTag();
    if (item == nullptr || item->GetLength() <= 6)
        return text;
    const BYTE* b = item->GetValue();
    // Month and day are not padded with zeros, so a text such as "1970-3-12" comes back as it was
    // given.
    text.Format(L"%d^%d^%d-%d-%d", b[0], GetDatabyEndianity(b + 1, 2, byteOrder), GetDatabyEndianity(b + 3, 2, byteOrder),
                b[5], b[6]);
    return text;
}

CTLVBase* CTLVSet_TIM::AddStringTag(int, const CString& text, BYTE byteOrder)
{
    // Padding makes every field below exist, so "2011-05-17" alone is accepted and gets the time
    // 0:0:0.
    const std::vector<CString> halves = SplitPadded(text, L'^', 2);
    const std::vector<CString> date = SplitPadded(halves[0], L'-', 3);
    const std::vector<CString> time = SplitPadded(halves[1], L':', 3);
    // Two bytes of year, one each for month, day, hour, minute and second, then two fields of two
    // bytes for the fraction of a second. The fraction is not filled from the text and stays 0.
    BYTE bytes[11] = {};
    if (!SetDatabyEndianity(bytes, 2, static_cast<UINT>(quorra::LeadingInt(date[0])), byteOrder))
        return nullptr;
    bytes[2] = static_cast<BYTE>(quorra::LeadingInt(date[1]));
    bytes[3] = static_cast<BYTE>(quorra::LeadingInt(date[2]));
    for (int i = 0; i < 3; ++i)
        bytes[4 + i] = static_cast<BYTE>(quorra::LeadingInt(time[static_cast<size_t>(i)]));
    return Hold(kTimeTag, bytes, 11);
}

CString CTLVSet_TIM::GetTagValueStr(BYTE byteOrder) const
{
    CString text;
    const CTLVBase* item = GetTag();
    if (item == nullptr || item->GetLength() <= 10)
        return text;
    const BYTE* b = item->GetValue();
    CString time;
    // The two fraction fields are printed as three digits each, thousandths and then millionths of
    // a second.
    time.Format(L"%02d:%02d:%02d.%03d%03d", b[4], b[5], b[6], GetDatabyEndianity(b + 7, 2, byteOrder),
                GetDatabyEndianity(b + 9, 2, byteOrder));
    // The point ends this loop, so the zeros of the seconds survive: "10:20:30.000000" shrinks to
    // "10:20:30." and the next step drops the point. With a fraction of 500 and 0 the text ends in
    // ".5".
    while (!time.IsEmpty() && time[time.GetLength() - 1] == L'0')
        time.Delete(time.GetLength() - 1);
    if (!time.IsEmpty() && time[time.GetLength() - 1] == L'.')
        time.Delete(time.GetLength() - 1);
    text.Format(L"%04d-%02d-%02d^%s", GetDatabyEndianity(b, 2, byteOrder), b[2], b[3], time.GetString());
    return text;
}
