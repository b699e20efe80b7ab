/*
 * Splits an annotation text at its backslashes and rebuilds it element by element in the older
 * form. Each element first gives up its frame number, then is tested for the older form by its
 * number of bars; one that passes is copied as it stands. Otherwise its two-letter code selects a
 * row of kRules, which says how the head (the coordinates before the first bar) is rewritten,
 * which code is written and whose default style replaces the old one. The frame list is the only
 * state kept between calls, and it must be read from the element before the element is cut.
 */
#include "Florvant/VConvertAnnotation.h"

#include "base/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <vector>

namespace vconvertannotation {

// The widest values that still fit "%4d": -999 is a sign and three digits, 9999 is four digits.
constexpr int kLowest = -999;
constexpr int kHighest = 9999;

// Leading blanks, an optional sign and digits; 0 without digits.
int ReadLeadingInt(const CString& text)
{
    // Text beyond the int range stops at its edge instead of wrapping: 99999999999 gives
    // 2147483647.
    const long value = std::wcstol(text.GetString(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A value that "%4d" writes in four characters; a wider one would shift every later field.
int ClampToFourCharacters(double value)
{
    const double held = std::clamp(value, static_cast<double>(kLowest), static_cast<double>(kHighest));
    if (held != value) {
        CString line;
        line.Format(L"Burning conversion: coordinate %f is outside the older form's range, written as %d\n", value,
                    static_cast<int>(held));
        OutputDebugString(line);
    }
    // The cast cuts toward zero, so a caller that wants rounding does it first, as
    // ConvertDouble2Int does.
    return static_cast<int>(held);
}

CString FourCharacters(int value)
{
    CString text;
    // The callers pass values that are already clamped, so this second clamp changes nothing and
    // logs no second line.
    text.Format(L"%4d", ClampToFourCharacters(value));
    return text.Left(4);
}

// Characters from first on, none for a start beyond the text.
CString TailFrom(const CString& text, int first)
{
    return first >= text.GetLength() ? CString() : text.Mid(std::max(0, first));
}

// A count of zero or less gives an empty text, so callers may subtract a trailer's length without
// checking the size first.
CString HeadUpTo(const CString& text, int count)
{
    return count <= 0 ? CString() : text.Left(count);
}

// Starts at index 1, so a bar in the very first position does not count. IsLumeqFormat cuts from
// the same index, and the two must agree.
int CountBarsAfterFirst(const CString& element)
{
    int bars = 0;
    for (int i = 1; i < element.GetLength(); ++i)
        bars += element[i] == L'|' ? 1 : 0;
    return bars;
}

struct DefaultStyle {
    const wchar_t* code;
    const wchar_t* style;
};

// Every style holds exactly 14 bars. With the bar written after the head an element has 15, the
// number by which IsLumeqFormat recognises the older form; a style with another number of bars
// would be converted again on a second pass.
constexpr DefaultStyle kDefaults[] = {
    {L"FH", L"255255255|  0  0  0|  0  0  0|0|0|0|0|0|0||0|0|||"},
    {L"CP", L"255  0  0|  0  0  0|  0  0  0|0|1|0|1|1|0|Verdana|80|0|||"},
    {L"TX", L"255255255|  0  0  0|255255255|0|0|0|0|0|0|Verdana|80|0|||"},
    {L"MK", L"255255255|  0  0  0|255255255|0|0|0|0|0|1|Verdana|31|0|||"},
    {L"AG", L"  0255  0|  0  0  0|  0  0  0|0|1|0|0|1|0|Verdana|80|0|||"},
    {L"CA", L"  0255  0|  0  0  0|  0  0  0|0|1|0|2|1|0|Verdana|80|0|||"},
    {L"OV", L"255255255|255255255|  0  0  0|0|1|1|0|0|0||0|0|||"},
    {L"RT", L"  0255255|255255255|  0  0  0|0|1|1|0|0|0||0|0|||"},
    {L"CL", L"255  0  0|  0  0  0|  0  0  0|0|1|0|2|2|0|Verdana|80|0|||"},
    {L"CR", L"255  0  0|  0  0  0|  0  0  0|0|1|0|2|2|0|Verdana|80|0|||"},
    {L"LL", L"255  0  0|  0  0  0|  0  0  0|0|0|0|0|2|0|Verdana|80|0|||"},
    {L"HT", L"255255255|  0  0  0|  0  0  0|0|0|0|1|1|0||0|0|||"},
    {L"MM", L"255255255|  0  0  0|  0  0  0|0|0|0|0|0|0|Verdana|80|0|||"},
    {L"AR", L"  0255255|  0  0  0|  0  0  0|0|1|0|1|0|0||0|0|||"},
};

// How one kind's head is rewritten.
enum class HeadRule {
    Unchanged,
    Numbers,
    PointList,
    Square,
    KeepValues,
    AreaPointList,
    AreaPointListWithPosition,
    DropCount
};

// For Numbers, the field numbers is how many decimal fields are converted; for KeepValues, how
// many 4-character values stay. The other rules do not read it.
struct KindRule {
    const wchar_t* read;
    HeadRule rule;
    int numbers;
    const wchar_t* written;
    // Null: the default of the code as read.
    const wchar_t* defaultOf;
};

// Each code is listed once, so the order of rows does not matter. Several codes may share one
// written form: CP and L2 both read six fields of 11 characters and come out as CP with 24
// characters of coordinates.
constexpr KindRule kRules[] = {
    {L"AR", HeadRule::Unchanged, 0, L"AR", nullptr},
    {L"CP", HeadRule::Numbers, 6, L"CP", L"CP"},
    {L"L2", HeadRule::Numbers, 6, L"CP", L"CP"},
    {L"AG", HeadRule::Numbers, 8, L"AG", L"AG"},
    {L"A2", HeadRule::Numbers, 8, L"AG", L"AG"},
    {L"CA", HeadRule::Numbers, 14, L"CA", L"CA"},
    {L"E1", HeadRule::Numbers, 14, L"CA", L"CA"},
    {L"CL", HeadRule::Numbers, 18, L"CL", L"CL"},
    {L"E2", HeadRule::Numbers, 18, L"CL", L"CL"},
    {L"CR", HeadRule::Numbers, 14, L"CR", L"CR"},
    {L"E3", HeadRule::Numbers, 14, L"CR", L"CR"},
    {L"LL", HeadRule::Numbers, 12, L"LL", L"LL"},
    {L"E4", HeadRule::Numbers, 12, L"LL", L"LL"},
    {L"OV", HeadRule::Unchanged, 0, L"OV", L"OV"},
    {L"RT", HeadRule::Unchanged, 0, L"RT", L"RT"},
    {L"TX", HeadRule::Unchanged, 0, L"TX", nullptr},
    {L"MK", HeadRule::Unchanged, 0, L"MK", nullptr},
    {L"MM", HeadRule::Unchanged, 0, L"MM", nullptr},
    {L"MP", HeadRule::Unchanged, 0, L"HT", L"HT"},
    {L"HT", HeadRule::Unchanged, 0, L"HT", L"HT"},
    {L"PL", HeadRule::PointList, 0, L"FH", L"FH"},
    {L"FH", HeadRule::Unchanged, 0, L"FH", nullptr},
    {L"CC", HeadRule::Square, 0, L"OV", L"OV"},
    {L"MR", HeadRule::KeepValues, 4, L"RT", L"RT"},
    {L"ME", HeadRule::KeepValues, 4, L"OV", L"OV"},
    {L"MF", HeadRule::AreaPointList, 0, L"FH", L"FH"},
    {L"F2", HeadRule::AreaPointListWithPosition, 0, L"FH", L"FH"},
    {L"FL", HeadRule::PointList, 0, L"FH", L"FH"},
    {L"BX", HeadRule::DropCount, 0, L"TX", L"TX"},
};

const KindRule* RuleOf(const CString& code)
{
    for (const KindRule& rule : kRules)
        if (code.CompareNoCase(rule.read) == 0)
            return &rule;
    return nullptr;
}

} // namespace vconvertannotation

CVConvertAnnotation::CVConvertAnnotation() = default;

CVConvertAnnotation::CVConvertAnnotation(const CVConvertAnnotation& other) = default;

CVConvertAnnotation& CVConvertAnnotation::operator=(const CVConvertAnnotation& other) = default;

CVConvertAnnotation::~CVConvertAnnotation() = default;

CString CVConvertAnnotation::GetFrameIndexes() const
{
    return m_frameIndexes;
}

int CVConvertAnnotation::ConvertCLOBDataforBurning(CString& text)
{
    using namespace vconvertannotation;
    const int first = text.Find(L'\\');
    if (first < 0)
        return -1;
    CString output;
    // The leading count is only tidied, "       1" to "1"; it is not compared with the number of
    // elements that follow.
    output.Format(L"%d", ReadLeadingInt(text.Left(first)));
    const CString rest = text.Mid(first);
    output.Preallocate(rest.GetLength() + 16);
    // Walked by position: a long text stays one pass. Text after the last backslash goes.
    for (int at = 0, end = rest.Find(L'\\', 1); end > at; at = end, end = rest.Find(L'\\', end + 1)) {
        CString element = rest.Mid(at + 1, end - at - 1);
        const CString code = element.Left(2);
        // Must come before IsLumeqFormat, which cuts away the trailing fields where the frame
        // number stands. It runs for elements already in the older form too.
        ParseFrameIndex(element, code);
        // On 1 the element still carries its code and is copied whole; on 0 it has lost the code,
        // which is why the code was taken beforehand.
        if (IsLumeqFormat(element) != 0) {
            output += L'\\';
            output += element;
            continue;
        }
        const KindRule* rule = RuleOf(code);
        output += L'\\';
        // An unknown code keeps its own letters, head and shortened style. With too few bars only
        // the code is left: "ZZ   1|0|" becomes "ZZ".
        if (rule == nullptr) {
            output += code;
            output += element;
            continue;
        }
        CString head;
        ParseCommonElement(element, head, 0);
        switch (rule->rule) {
        case HeadRule::Unchanged:
            break;
        case HeadRule::Numbers:
            ConvertDouble2Int(head, rule->numbers);
            break;
        case HeadRule::PointList:
            head = TailFrom(head, 8);
            ModifyString(head, code);
            break;
        case HeadRule::Square:
            ModifyString(head, code);
            break;
        case HeadRule::KeepValues:
            DeleteString(head, rule->numbers);
            break;
        // The value text goes first, because the eight characters after it are counted from the
        // end. A head of count 3, points (10,20), (30,40), (50,60), then a count of 10 and "Area :
        // 5mm" loses the text with its count, then the last point, then the leading count. The two
        // points left become two closed segments.
        case HeadRule::AreaPointListWithPosition:
            DeleteString(head, -1);
            head = HeadUpTo(head, head.GetLength() - 8);
            head = TailFrom(head, 8);
            ModifyString(head, code);
            break;
        case HeadRule::AreaPointList:
            DeleteString(head, -1);
            head = TailFrom(head, 8);
            ModifyString(head, code);
            break;
        case HeadRule::DropCount:
            DeleteString(head, -2);
            break;
        }
        // Without a defaultOf the code is used as read, so "TX" gets the TX default while "tx"
        // finds none and keeps its shortened style.
        SetDefaultValue(rule->defaultOf != nullptr ? CString(rule->defaultOf) : code, element);
        output += rule->written;
        output += head;
        output += L'|';
        output += element;
    }
    // The closing backslash is written even when no element was converted, so "0\" stays "0\".
    output += L'\\';
    text = output;
    return 2;
}

int CVConvertAnnotation::IsLumeqFormat(CString& element)
{
    // Fifteen bars mark the older form, and an element with none, such as a scout line, has no
    // style to convert. From 16 on the surplus fields are cut; with 1 to 14 the whole content is
    // dropped, leaving the default style to fill the element.
    const int bars = vconvertannotation::CountBarsAfterFirst(element);
    if (bars == 15 || (bars == 0 && !element.IsEmpty()))
        return 1;
    if (bars >= 16) {
        int seen = 0;
        // Stops just behind the 15th bar: one ends the head, the other 14 belong to the style.
        int cut = 1;
        for (; cut < element.GetLength() && seen < 15; ++cut)
            seen += element[cut] == L'|' ? 1 : 0;
        element = element.Left(cut);
    } else {
        element.Empty();
    }
    element = vconvertannotation::TailFrom(element, 2);
    return 0;
}

void CVConvertAnnotation::ParseFrameIndex(CString element, CString code)
{
    const bool shape = code.CompareNoCase(L"PL") == 0 || code.CompareNoCase(L"FL") == 0;
    // Takes off the closing bar so that the last bar left stands before the frame number. PL and
    // FL carry one more short field: "|2|1|" loses three characters and, like "|2|", ends in "|2".
    element = vconvertannotation::HeadUpTo(element, element.GetLength() - (shape ? 3 : 1));
    // This code has no frame field to read and is entered as frame 0.
    if (code.CompareNoCase(L"SL") == 0) {
        m_frameIndexes += L"   0";
        return;
    }
    const int bar = element.ReverseFind(L'|');
    // An element without a bar empties the whole list, entries of earlier elements and texts
    // included; later elements start it anew.
    if (bar < 0) {
        m_frameIndexes.Empty();
        return;
    }
    CString entry;
    entry.Format(L"%4d", vconvertannotation::ReadLeadingInt(element.Mid(bar + 1).TrimLeft()));
    m_frameIndexes += entry;
}

void CVConvertAnnotation::ParseCommonElement(CString& element, CString& head, int trim)
{
    // Without a bar the element is left alone and the head is empty. That is the case for an
    // element emptied by IsLumeqFormat.
    const int bar = element.Find(L'|');
    if (bar < 0) {
        head.Empty();
    } else {
        head = element.Left(bar);
        element = element.Mid(bar + 1);
    }
    if (trim != 0)
        element.TrimLeft();
}

// Always writes count values, however short the head is. An empty head gives zeros, and a head
// with two of six fields repeats the second in the remaining four.
void CVConvertAnnotation::ConvertDouble2Int(CString& head, int count)
{
    CString result;
    // A field that does not read as a number takes the value of the field before it.
    double value = 0.0;
    for (int i = 0; i < count; ++i) {
        const CString field = head.Left(11);
        wchar_t* stop = nullptr;
        const double read = std::wcstod(field.GetString(), &stop);
        if (stop != field.GetString() && std::isfinite(read))
            value = read;
        // Adds a half and cuts toward zero: 12.5 gives 13 and -2.7 gives -2. Clamping follows, so
        // 12345 is written as 9999.
        result +=
            vconvertannotation::FourCharacters(vconvertannotation::ClampToFourCharacters(std::trunc(value + 0.5)));
        head = vconvertannotation::TailFrom(head, 11);
    }
    head = result;
}

void CVConvertAnnotation::DeleteString(CString& head, int mode)
{
    if (mode == -1) {
        // The value text is found by its first "A"; the eight characters before it are its count
        // and go with it. Without an "A" the head stays whole.
        const int a = head.Find(L'A');
        if (a >= 0)
            head = vconvertannotation::HeadUpTo(head, a - 8);
    } else if (mode == -2) {
        head = vconvertannotation::TailFrom(head, 8);
    } else if (mode >= 0) {
        head = vconvertannotation::HeadUpTo(head, 4 * mode);
    }
}

void CVConvertAnnotation::ModifyString(CString& head, CString code)
{
    using namespace vconvertannotation;
    // Codes are compared with case here, unlike in RuleOf, so a lower-case "cc" becomes an OV
    // whose head is not changed.
    if (code == L"CC") {
        const int x1 = ReadLeadingInt(head.Mid(0, 4));
        const int y1 = ReadLeadingInt(head.Mid(4, 4));
        const int x2 = ReadLeadingInt(head.Mid(8, 4));
        const int y2 = ReadLeadingInt(head.Mid(12, 4));
        // The radius is the larger of the two differences, computed in double so that extreme
        // values cannot overflow an int. Centre (10,20) and edge point (15,22) give 5, hence the
        // square 5, 15, 15, 25.
        const double r = std::max(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
        head = FourCharacters(ClampToFourCharacters(x1 - r)) + FourCharacters(ClampToFourCharacters(y1 - r)) +
               FourCharacters(ClampToFourCharacters(x1 + r)) + FourCharacters(ClampToFourCharacters(y1 + r));
        return;
    }
    if (code != L"MF" && code != L"PL" && code != L"FL" && code != L"F2")
        return;
    std::vector<CString> points;
    // The head arrives without its count, so the points are counted from the text itself: eight
    // characters each, two coordinates of four.
    for (int at = 0; at < head.GetLength(); at += 8)
        points.push_back(head.Mid(at, 8));
    CString list;
    list.Format(L"%8ld", static_cast<long>(points.size()));
    list.Preallocate(8 + 16 * static_cast<int>(points.size()));
    // Each point is written with its successor, and the modulo joins the last to the first. Points
    // A, B, C become A B, B C, C A, so the number of segments equals the number of points, at 16
    // characters each.
    for (size_t i = 0; i < points.size(); ++i) {
        list += points[i];
        list += points[(i + 1) % points.size()];
    }
    head = list;
}

// Replaces the style only on an exact match of the code; otherwise the caller's style stays as it
// is.
void CVConvertAnnotation::SetDefaultValue(CString code, CString& style)
{
    for (const vconvertannotation::DefaultStyle& entry : vconvertannotation::kDefaults)
        if (code == entry.code) {
            style = entry.style;
            return;
        }
}

void CVConvertAnnotation::SetFontSize(CString& element)
{
    std::vector<int> bars;
    for (int i = 1; i < element.GetLength(); ++i)
        if (element[i] == L'|')
            bars.push_back(i);
    if (bars.size() >= 12) {
        element = element.Left(bars[10] + 1) + L"80" + element.Mid(bars[11]);
        return;
    }
    if (bars.size() >= 11) {
        element = element.Left(bars[10] + 1) + L"80";
        return;
    }
    if (!bars.empty())
        element = CString(L"80") + element.Mid(bars[0]);
}
