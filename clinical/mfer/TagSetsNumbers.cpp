// The numeric single-valued tag sets: byte codes, counts, sex, sampling rate and resolution.
#include "mfer/TagSetsSingle.h"

#include "mfer/MferText.h"
#include "mfer/TLVBase.h"

#include <algorithm>

namespace {

constexpr int kSexTag = 132;
// The position in this table is the stored code, so the order is part of the format: "Female" is
// 2. Both the writer and the reader of the sex use it.
const wchar_t* const kSexNames[] = {L"Unclear", L"Male", L"Female", L"Undefined"};

// Powers of ten are formed in single precision, as the format's writers form them.
float PowerOfTen(int exponent)
{
    float power = 1.0f;
    for (int i = 0; i < exponent; ++i)
        power *= 10.0f;
    return power;
}

} // namespace

CTLVBase* CTLVSetByte::AddNumericTag(int tag, int value, BYTE)
{
    // Only the low eight bits are kept, so 256 would be stored as 0.
    const BYTE byte = static_cast<BYTE>(value);
    return Hold(tag, &byte, 1);
}

int CTLVSetByte::GetTagValue(BYTE) const { return FirstByte(); }

CString CTLVSetByte::GetTagValueStr(BYTE) const
{
    CString text;
    if (FirstByte() >= 0)
        text.Format(L"%d", FirstByte());
    return text;
}

CTLVBase* CTLVSetCount::AddNumericTag(int tag, int value, BYTE byteOrder)
{
    // A count is written in four bytes whatever its size, though the reader also accepts shorter
    // values. 500 in little-endian order is F4 01 00 00.
    BYTE bytes[4] = {};
    if (!SetDatabyEndianity(bytes, 4, static_cast<UINT>(value), byteOrder))
        return nullptr;
    return Hold(tag, bytes, 4);
}

int CTLVSetCount::GetTagValue(BYTE byteOrder) const
{
    const CTLVBase* item = GetTag();
    if (item == nullptr)
        return -1;
    // A longer value is read over its first four bytes. Counts above 0x7FFFFFFF come out negative.
    return static_cast<int>(
        GetDatabyEndianity(item->GetValue(), static_cast<int>(std::min(item->GetLength(), 4U)), byteOrder));
}

CString CTLVSetCount::GetTagValueStr(BYTE byteOrder) const
{
    CString text;
    // The item is tested, not the number, because a stored FFFFFFFF also reads as -1.
    if (GetTag() != nullptr)
        text.Format(L"%d", GetTagValue(byteOrder));
    return text;
}

CTLVBase* CTLVSet_SEX::AddNumericTag(int, int value, BYTE)
{
    const BYTE byte = static_cast<BYTE>(value);
    return Hold(kSexTag, &byte, 1);
}

CTLVBase* CTLVSet_SEX::AddStringTag(int, const CString& text, BYTE byteOrder)
{
    // The whole name must match, in any case of letters: "female" gives 2, while "F" matches
    // nothing and gives null.
    for (int code = 0; code < 4; ++code)
        if (text.CompareNoCase(kSexNames[code]) == 0)
            return AddNumericTag(kSexTag, code, byteOrder);
    return nullptr;
}

int CTLVSet_SEX::GetTagValue(BYTE) const { return FirstByte(); }

CString CTLVSet_SEX::GetTagValueStr(BYTE) const
{
    const int code = FirstByte();
    // A code outside the table has no text, although GetTagValue still returns it as a number.
    return code >= 0 && code < 4 ? CString(kSexNames[code]) : CString();
}

CTLVSetScaled::Scaled CTLVSetScaled::ReadScaled(BYTE byteOrder) const
{
    Scaled scaled;
    const CTLVBase* item = GetTag();
    // The length is unsigned, so the test for less than 2 must come before the subtraction. Values
    // of 2 to 6 bytes pass; for others the result keeps valid at false.
    if (item == nullptr || item->GetLength() < 2 || item->GetLength() - 2 > 4)
        return scaled;
    const BYTE* bytes = item->GetValue();
    // The exponent byte is signed: FD means -3.
    const int exponent = static_cast<signed char>(bytes[1]);
    const double mantissa = GetDatabyEndianity(bytes + 2, static_cast<int>(item->GetLength() - 2), byteOrder);
    const double power = PowerOfTen(exponent < 0 ? -exponent : exponent);
    scaled.valid = true;
    scaled.unit = bytes[0];
    // A negative exponent divides by the positive power, since 10 and its small powers are exact
    // in a float while 0.1 is not. Mantissa 5 with exponent -6 is 5 / 1000000.
    scaled.value = exponent < 0 ? mantissa / power : mantissa * power;
    return scaled;
}

CTLVBase* CTLVSetScaled::WriteScaled(int tag, int mantissa, int exponent, int unit, BYTE byteOrder)
{
    BYTE bytes[6] = {static_cast<BYTE>(unit), static_cast<BYTE>(exponent)};
    if (!SetDatabyEndianity(bytes + 2, 4, static_cast<UINT>(mantissa), byteOrder))
        return nullptr;
    return Hold(tag, bytes, 6);
}

int CTLVSet_IVL::GetTagValue(BYTE byteOrder) const
{
    const Scaled s = ReadScaled(byteOrder);
    if (!s.valid)
        return -1;
    switch (s.unit) {
    case 0:
    case 2:
        return quorra::TruncatedInt(s.value);
    case 1:
        // Unit 1 is an interval in seconds, so the rate is its reciprocal: 0.001 gives 1000. A
        // zero interval gives 0 instead of a division by zero, and -1 stays reserved for a missing
        // value.
        return s.value != 0.0 ? quorra::TruncatedInt(1.0 / s.value) : 0;
    default:
        return 0;
    }
}

CString CTLVSet_IVL::GetTagValueStr(BYTE byteOrder) const
{
    const Scaled s = ReadScaled(byteOrder);
    if (!s.valid)
        return CString();
    static const wchar_t* const kUnits[] = {L" Hz", L" Sec", L" m"};
    CString text = quorra::TrimmedFixed(s.value);
    // A unit outside the table leaves the bare number.
    if (s.unit >= 0 && s.unit < 3)
        text += kUnits[s.unit];
    return text;
}

CTLVBase* CTLVSet_IVL::AddSamplingRate(int mantissa, int exponent, int unit, BYTE byteOrder)
{
    return WriteScaled(11, mantissa, exponent, unit, byteOrder);
}

int CTLVSet_SEN::GetTagValue(BYTE byteOrder) const
{
    const Scaled s = ReadScaled(byteOrder);
    // The fraction is cut off, so a resolution of 0.000005 reads as 0 here; GetSamplingResolution
    // gives 5 for it.
    return s.valid ? quorra::TruncatedInt(s.value) : -1;
}

CString CTLVSet_SEN::GetTagValueStr(BYTE byteOrder) const
{
    // Indexed by the unit byte, so entries may not be reordered: unit 11 is the ohm sign.
    static const wchar_t* const kSuffixes[] = {
        L" Volt", L" mmHg(Torr)", L" Pa", L" cmH^2O", L" mmHg/s", L" dyne", L" N", L" %", L" C", L" /m",
        L" /s", L" \u2126", L" A", L" rpm", L" W", L" dB", L" Kg", L" J", L" Dyne s m^-2 cm^-5", L" L",
        L" L/s", L" L/m", L" cd"};
    const Scaled s = ReadScaled(byteOrder);
    if (!s.valid)
        return CString();
    CString text = quorra::TrimmedFixed(s.value);
    if (s.unit >= 0 && s.unit < static_cast<int>(sizeof kSuffixes / sizeof kSuffixes[0]))
        text += kSuffixes[s.unit];
    return text;
}

double CTLVSet_SEN::GetSamplingResolution(BYTE byteOrder) const
{
    const Scaled s = ReadScaled(byteOrder);
    // The unit is not looked at, so the result is in millionths of whatever unit the item names.
    return s.valid ? s.value * 1000000.0 : -1.0;
}

CTLVBase* CTLVSet_SEN::AddSamplingResolution(int mantissa, int exponent, int unit, BYTE byteOrder)
{
    return WriteScaled(12, mantissa, exponent, unit, byteOrder);
}
