/*
 * Collects the values a list column can be filtered by and tests cells against the selected ones.
 * AddCell takes a cell apart by the column's kind: the whole text, the parts between separators,
 * or for dates the age entries and the year. Matches goes by the same kind and needs one selected
 * value to fit. Both trim the cell first and treat a blank one as the same bracketed value.
 */
#include "viewer/toolbox/VMListCondition.h"

#include "Ylvane/XTime.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace vmlistcondition {

// Runs in step with kAgeDays: DateMatches uses one index for both, so they must keep the same
// length and order.
constexpr UINT kAgeTexts[] = {1488, 1489, 1490, 1491};
// The most days ago each age entry reaches.
constexpr int kAgeDays[] = {0, 1, 3, 5};
constexpr UINT kEmptyText = 1487;

// "2024-03-05" becomes "20240305". A time behind the date stays on as further digits, which the
// readers of fixed positions ignore.
CString Compact(CString date)
{
    date.Remove(L'-');
    date.Remove(L':');
    date.Remove(L' ');
    date.Remove(L'.');
    date.Remove(L'/');
    return date;
}

std::vector<CString> Split(const CString& cell, int kind)
{
    std::vector<CString> parts;
    if (kind != _VMLISTCOND::kBackslash && kind != _VMLISTCOND::kComma) {
        parts.push_back(cell);
        return parts;
    }
    const wchar_t separator = kind == _VMLISTCOND::kBackslash ? L'\\' : L',';
    int start = 0;
    // The loop runs one step past the last character so that the final part is closed too: "CT\MR"
    // gives "CT" and "MR". Two separators in a row give an empty part, which AddCell drops.
    for (int i = 0; i <= cell.GetLength(); ++i)
        if (i == cell.GetLength() || cell[i] == separator) {
            CString part = cell.Mid(start, i - start);
            part.Trim();
            parts.push_back(part);
            start = i + 1;
        }
    return parts;
}

// Where year, month and day stand in a compact date of the viewer's date order.
struct DateOrder {
    int year, month, day;
};

DateOrder OrderOfDates()
{
    switch (CXTime::g_timeFormat) {
    case ZELTO_TIME_MDY:
        return {4, 0, 2};
    case ZELTO_TIME_DMY:
        return {4, 2, 0};
    default:
        return {0, 4, 6};
    }
}

CString YearOf(const CString& compact)
{
    return compact.Mid(OrderOfDates().year, 4);
}

// Days from the date's midnight to now, half a second away from zero, cut to whole days; false
// for a text that is no date.
bool DaysAgo(const CString& compact, std::time_t now, long& days)
{
    if (compact.GetLength() < 8)
        return false;
    const auto number = [&compact](int from, int count) {
        return static_cast<int>(std::wcstol(compact.Mid(from, count).GetString(), nullptr, 10));
    };
    const DateOrder order = OrderOfDates();
    std::tm midnight{};
    midnight.tm_year = number(order.year, 4) - 1900;
    midnight.tm_mon = number(order.month, 2) - 1;
    midnight.tm_mday = number(order.day, 2);
    // Lets mktime work out whether summer time applied on that day; a fixed value could shift
    // midnight by an hour.
    midnight.tm_isdst = -1;
    // Text that is not a number reads as 0, which makes the month -1 and is turned away here;
    // mktime would otherwise roll such values over into another date.
    if (midnight.tm_mon < 0 || midnight.tm_mon > 11 || midnight.tm_mday < 1 || midnight.tm_mday > 31)
        return false;
    const std::time_t then = std::mktime(&midnight);
    if (then == static_cast<std::time_t>(-1))
        return false;
    double seconds = std::difftime(now, then);
    seconds += seconds >= 0 ? 0.5 : -0.5;
    // At 15:00 a study dated yesterday is 39 hours old: 140400.5 / 86400 is about 1.6, cut to 1
    // day.
    days = static_cast<long>(std::trunc(seconds / 86400.0));
    return true;
}

} // namespace vmlistcondition

int _VMLISTCOND::KindOfTitle(const CString& title)
{
    // The kind is found by comparing with the titles in the viewer's current language, so the
    // caller must pass a title from the same texts; any other title is matched as a whole.
    if (title == CVViewerMLSupport::GetString(viewer_texts::kTextStudyDate))
        return kDate;
    if (title == CVViewerMLSupport::GetString(viewer_texts::kTextModality))
        return kBackslash;
    if (title == CVViewerMLSupport::GetString(viewer_texts::kTextDescription))
        return kComma;
    return kWhole;
}

CString _VMLISTCOND::EmptyValue()
{
    CString value;
    value.Format(L"(%s)", CVViewerMLSupport::GetString(vmlistcondition::kEmptyText).GetString());
    return value;
}

bool _VMLISTCOND::IsKnown(const CString& value) const
{
    return std::any_of(known.begin(), known.end(), [&value](const CString& k) { return k.CompareNoCase(value) == 0; });
}

bool _VMLISTCOND::IsSelected(const CString& value) const
{
    return std::any_of(selected.begin(), selected.end(),
                       [&value](const CString& s) { return s.CompareNoCase(value) == 0; });
}

void _VMLISTCOND::AddDateValue(const CString& date, bool select)
{
    if (known.empty())
        for (UINT text : vmlistcondition::kAgeTexts) {
            known.push_back(CVViewerMLSupport::GetString(text));
            if (select)
                selected.push_back(known.back());
        }
    const CString year = vmlistcondition::YearOf(vmlistcondition::Compact(date));
    // Dates of the same year share one value, so a column of many dates adds just its distinct
    // years.
    if (year.IsEmpty() || IsKnown(year))
        return;
    known.push_back(year);
    if (select)
        selected.push_back(year);
}

void _VMLISTCOND::AddCell(const CString& cell, bool select)
{
    CString text = cell;
    text.Trim();
    if (text.IsEmpty()) {
        if (!IsKnown(EmptyValue())) {
            known.push_back(EmptyValue());
            if (select)
                selected.push_back(EmptyValue());
        }
        return;
    }
    for (const CString& part : vmlistcondition::Split(text, kind)) {
        if (kind == kDate) {
            AddDateValue(part, select);
            continue;
        }
        // Repeats are recognised without regard to case, and the spelling met first is the one
        // kept.
        if (part.IsEmpty() || IsKnown(part))
            continue;
        known.push_back(part);
        if (select)
            selected.push_back(part);
    }
}

bool _VMLISTCOND::DateMatches(const CString& value, const CString& date, std::time_t now)
{
    using namespace vmlistcondition;
    const CString compact = Compact(date);
    long days = 0;
    const bool dated = DaysAgo(compact, now, days);
    for (size_t i = 0; i < std::size(kAgeTexts); ++i)
        if (value == CVViewerMLSupport::GetString(kAgeTexts[i]))
            return dated && (i == 0 ? days == 0 : days <= kAgeDays[i]);
    // A value that is no age text is read as a year. It needs only the year's four characters in
    // the cell, not a full date, and a value that is not a number reads as 0 and fits nothing.
    const long year = std::wcstol(value.GetString(), nullptr, 10);
    const CString stated = YearOf(compact);
    return stated.GetLength() == 4 && year != 0 && year == std::wcstol(stated.GetString(), nullptr, 10);
}

bool _VMLISTCOND::Matches(const CString& cell, std::time_t now) const
{
    CString text = cell;
    text.Trim();
    if (text.IsEmpty())
        return IsSelected(EmptyValue());
    // With nothing selected the loop has no value to try, so no cell matches.
    for (const CString& value : selected) {
        switch (kind) {
        case kBackslash:
        case kComma:
            if (text.Find(value.GetString()) >= 0)
                return true;
            break;
        case kDate:
            if (DateMatches(value, text, now))
                return true;
            break;
        default:
            if (text.CompareNoCase(value) == 0)
                return true;
            break;
        }
    }
    return false;
}
