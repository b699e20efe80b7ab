/*
 * Parses a timestamp in three steps: the eight date digits, up to three two-digit clock fields,
 * then an optional fraction and zone. The helpers check the text's shape, and reading the date
 * back checks its values. The zone is checked for form and then ignored.
 */
#include "Corveth/EcgTimestamp.h"

#include "base/CString.h"

#include <cwctype>

namespace ecg_timestamp {

// The length test comes first, so no character past the end is read.
bool AllDigits(const CString& text, int from, int count)
{
    if (from + count > text.GetLength())
        return false;
    for (int i = from; i < from + count; ++i)
        if (!std::iswdigit(static_cast<wint_t>(text[i])))
            return false;
    return true;
}

// Call only after AllDigits has accepted the same range.
int Number(const CString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - L'0');
    return value;
}

// What may follow the clock: ".digits", then "+hhmm" or "-hhmm", each optional.
bool IsFractionAndZone(const CString& text, int from)
{
    int p = from;
    if (p < text.GetLength() && text[p] == L'.') {
        ++p;
        const int digits = p;
        while (p < text.GetLength() && std::iswdigit(static_cast<wint_t>(text[p])))
            ++p;
        if (p == digits)
            return false;
    }
    if (p < text.GetLength() && (text[p] == L'+' || text[p] == L'-')) {
        if (!AllDigits(text, p + 1, 4))
            return false;
        // Skips the sign and four digits.
        p += 5;
    }
    return p == text.GetLength();
}

} // namespace ecg_timestamp

COleDateTime ParseHl7Timestamp(const CString& text)
{
    using namespace ecg_timestamp;
    COleDateTime result;
    if (text.IsEmpty()) {
        result.SetStatus(COleDateTime::null);
        return result;
    }
    result.SetStatus(COleDateTime::invalid);
    if (!AllDigits(text, 0, 8))
        return result;
    int clock[3] = {0, 0, 0};
    int p = 8;
    // "202403051430" fills 14 and 30, stops with p at 12 and leaves the seconds 0.
    for (int& field : clock) {
        if (!AllDigits(text, p, 2))
            break;
        field = Number(text, p, 2);
        p += 2;
    }
    // A fraction belongs to whole seconds only.
    if (p < 14 && p < text.GetLength() && text[p] == L'.')
        return result;
    // Also catches a half-written field: in "2024030514305" the last 5 is left over, so the text
    // is invalid.
    if (!IsFractionAndZone(text, p))
        return result;
    const int year = Number(text, 0, 4), month = Number(text, 4, 2), day = Number(text, 6, 2);
    COleDateTime value;
    if (value.SetDateTime(year, month, day, clock[0], clock[1], clock[2]) != 0)
        return result;
    // SetDateTime rolls some overflows over; the date must read back as written.
    if (value.GetYear() != year || value.GetMonth() != month || value.GetDay() != day ||
        value.GetHour() != clock[0] || value.GetMinute() != clock[1] || value.GetSecond() != clock[2])
        return result;
    return value;
}
