// The annotation text of an image read back into elements: the current form, the plain form
// and the older form that disc burning writes.
#include "api/annotation/AnnotationText.h"
#include "api/render2d/VParamAnnotate2D.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VParam2D.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vparamannotate2dread {

// These are the codes whose required length NeedOf works out from count; keep the two in step when
// adding one. The match is case-sensitive, though NeedOf folds case.
constexpr const wchar_t* kCountedCodes[] = {L"MC", L"PL", L"FL", L"FH", L"MF", L"F2", L"C2", L"AC"};

bool HasCountPrefix(const CString& code)
{
    for (const wchar_t* counted : kCountedCodes)
        if (code == counted)
            return true;
    return false;
}

// The head length a fixed-width kind needs: exactly (exact) or at least that many characters.
struct HeadNeed {
    int length;
    bool exact;
};

// -1 for a code whose head is read without a fixed width.
HeadNeed NeedOf(const CString& code, int count, bool plain)
{
    const CString c = CString(code).MakeUpper();
    auto is = [&](std::initializer_list<const wchar_t*> codes) {
        for (const wchar_t* one : codes)
            if (c == one)
                return true;
        return false;
    };
    // The plain form has its own widths, and none is -1: a code not named here, even an unknown
    // one, still needs 16 characters or more.
    if (plain)
        return is({L"AG"}) ? HeadNeed{24, false} : is({L"FH"}) ? HeadNeed{16 * count, true} : HeadNeed{16, false};
    if (is({L"AR", L"AS", L"HT", L"MP", L"FC", L"CC", L"OV", L"RT"}))
        return {16, true};
    if (is({L"RE"}))
        return {22, false};
    if (is({L"MT"}))
        return {8, true};
    if (is({L"CP"}))
        return {24, true};
    if (is({L"AG"}))
        return {32, true};
    if (is({L"CA"}) || is({L"CR"}))
        return {56, true};
    if (is({L"CL"}))
        return {72, true};
    if (is({L"LL"}))
        return {48, true};
    if (is({L"LA"}))
        return {104, true};
    if (is({L"L2", L"LS"}))
        return {66, true};
    if (is({L"A2"}))
        return {88, true};
    if (is({L"E1", L"PA", L"SB"}))
        return {154, true};
    if (is({L"SC"}))
        return {155, true};
    if (is({L"E3"}))
        return {154, true};
    if (is({L"PR"}))
        return {176, true};
    if (is({L"AA"}))
        return {220, true};
    if (is({L"E2"}))
        return {198, true};
    if (is({L"CT"}))
        return {242, true};
    if (is({L"E4"}))
        return {132, true};
    if (is({L"R1"}))
        return {110, true};
    // Minimum lengths leave room for text behind the numbers. With four values, ParseXYValue2
    // starts its text at 4 * 4 + 8 = 24, the least asked for here.
    if (is({L"TX", L"MK", L"MM"}))
        return {24, false};
    if (is({L"BX", L"MR", L"ME", L"M2"}))
        return {32, false};
    if (is({L"MC"}))
        return {22 * count, true};
    if (is({L"C2"}))
        return {33 * count, true};
    // A count of 4 needs exactly 91 characters: 22 for each and 3 more, as many as
    // ParseXYValueforAnnotationCurve takes off the right end.
    if (is({L"AC"}))
        return {22 * count + 3, true};
    if (is({L"FH"}))
        return {16 * count, true};
    if (is({L"PL", L"FL"}))
        return {8 * count, true};
    if (is({L"MF", L"F2"}))
        return {8 * count + 8, false};
    return {-1, false};
}

// Meant to be asked before a head is cut up by position, as the parsers below do not check lengths
// themselves.
bool HeadFits(const CString& code, const CString& head, int count, bool plain)
{
    // The upper limit also keeps the products in NeedOf, at most 33 * count, well within an int.
    if (count < 0 || count > 1000000)
        return false;
    const HeadNeed need = NeedOf(code, count, plain);
    // This code carries its own count in its first two characters, so its length comes from the
    // head and not from count. With n = 4 there are 2 lines and one pair of them: 2 + 32 + 8 + 1 =
    // 43 characters. With n = 6 it is 2 + 48 + 8 + 3 = 61.
    if (CString(code).MakeUpper() == L"MA") {
        const int n = CVAnnotationText::ReadInt(head.Left(2));
        const int lines = n / 2;
        return n >= 0 && head.GetLength() == 2 + 8 * n + 8 + lines * (lines - 1) / 2;
    }
    const bool fits =
        need.length < 0 || (need.exact ? head.GetLength() == need.length : head.GetLength() >= need.length);
    if (!fits)
        ZeltoTraceEx(L"Annotation text: the %s element's head has %d characters where its kind needs %d; skipped\n",
                     code.GetString(), head.GetLength(), need.length);
    return fits;
}

} // namespace vparamannotate2dread

// Several codes may share a kind, L2 and CP both being 11, so the code cannot be found again from
// the kind alone. Case matters, and an unknown code gives 0.
int CVParamAnnotate2D::GetType(const CString& code)
{
    static const struct {
        const wchar_t* code;
        int kind;
    } kCodes[] = {{L"BX", 1},  {L"MM", 3},  {L"MK", 4},  {L"AR", 7},  {L"L2", 11}, {L"CP", 11}, {L"A2", 13},
                  {L"AG", 13}, {L"MC", 14}, {L"C2", 14}, {L"MR", 16}, {L"ME", 17}, {L"MF", 18}, {L"F2", 18},
                  {L"CC", 19}, {L"RE", 19}, {L"RT", 19}, {L"PL", 19}, {L"FL", 19}, {L"OV", 19}, {L"FH", 19},
                  {L"TX", 20}, {L"E1", 21}, {L"CA", 21}, {L"E2", 22}, {L"CL", 22}, {L"E3", 23}, {L"CR", 23},
                  {L"E4", 24}, {L"LL", 24}, {L"MP", 25}, {L"HT", 25}, {L"MT", 26}, {L"R1", 28}, {L"LA", 29},
                  {L"MA", 30}, {L"FC", 31}, {L"AC", 32}, {L"M2", 33}, {L"AS", 34}, {L"LS", 35}, {L"SC", 36},
                  {L"PR", 37}, {L"AA", 38}, {L"SB", 39}, {L"PA", 40}, {L"CT", 41}};
    for (const auto& entry : kCodes)
        if (code == entry.code)
            return entry.kind;
    return 0;
}

// The four flags choose which groups are read from the split fields; the validity and the two
// notes are read in any case. A group whose flag is 0 keeps what InitPropertyValue gave it, which
// is why that call comes first. Fields up to number 20 must be there when box is set.
void CVParamAnnotate2D::SetProperties(ANNOTATE_INFO* element, const CLOB_INFO& split, int line, int fill, int font,
                                      int box)
{
    const auto ReadInt = [](const CString& text) { return CVAnnotationText::ReadInt(text); };
    // 1-based, as the fields are numbered
    const auto f = [&split](int number) -> const CString& { return split.fields[number - 1]; };
    InitPropertyValue(element);
    _ANNOTATE_PROPERTY& p = element->property;
    p.line.applicable = line, p.fill.applicable = fill, p.font.applicable = font, p.textBox.applicable = box;
    if (line != 0) {
        p.line.colour = CVAnnotationText::ParseColour(f(1));
        p.line.style = ReadInt(f(4));
        // A width of 0 would leave no line to draw, so it is raised to 1.
        p.line.width = ReadInt(f(6)) == 0 ? 1 : ReadInt(f(6));
        p.line.lineParam1 = ReadInt(f(7));
        p.line.lineParam2 = ReadInt(f(8));
    }
    if (fill != 0) {
        p.fill.colour = CVAnnotationText::ParseColour(f(2));
        // The field's sense is turned round here: 0 means no fill. The text box's field 20 below
        // is stored as it is read.
        p.fill.noFill = ReadInt(f(9)) == 0 ? 1 : 0;
    }
    if (font != 0) {
        const int colour = CVAnnotationText::ParseColour(f(3));
        // A colour of 0 counts as not given: the text then takes the line's colour if the element
        // has a line, and white if not. The line group must therefore be read before this.
        p.font.colour = colour != 0 ? colour : (line != 0 ? p.line.colour : 0xFFFFFF);
        p.font.faceName = f(10);
        const int size = ReadInt(f(11));
        // Sizes from 50 up are cut to a quarter and rounded down: 50 becomes 12 and 120 becomes
        // 30, while 49 stays 49.
        p.font.size = size >= 50 ? static_cast<int>(size * 0.25) : size;
        p.font.bold = ReadInt(f(15));
        p.font.italic = ReadInt(f(16));
    }
    if (box != 0) {
        // An empty field keeps the initial colour instead of being parsed; the background below is
        // treated alike.
        if (!f(17).IsEmpty())
            p.textBox.borderColour = CVAnnotationText::ParseColour(f(17));
        p.textBox.boxShown = ReadInt(f(18));
        if (!f(19).IsEmpty())
            p.textBox.backgroundColour = CVAnnotationText::ParseColour(f(19));
        p.textBox.noFill = ReadInt(f(20));
    }
    p.valid = ReadInt(f(12));
    element->note1 = f(13);
    element->note2 = f(14);
}

// Answers 1 when a colour table was set and 0 when the text has none, unlike the methods that
// answer 2 for success.
int CVParamAnnotate2D::SetPseudoColor(const CString& text)
{
    const int at = text.Find(L"\\PS");
    // Another backslash must follow the marker, so a section that is never closed is ignored.
    if (at < 0 || text.Find(L'\\', at + 1) < 0 || m_owner == nullptr)
        return 0;
    unsigned char palette[256 * 4] = {};
    const CString digits = text.Mid(at + 3);
    // Nine characters make an entry, three for each value, while the palette has four bytes an
    // entry and leaves the fourth 0. Digits starting 000128255 give the first entry 0, 128, 255,
    // 0; the second begins at character 9.
    for (int i = 0; i < 256; ++i)
        for (int b = 0; b < 3; ++b)
            palette[i * 4 + b] = static_cast<unsigned char>(CVAnnotationText::ReadInt(digits.Mid(i * 9 + b * 3, 3)));
    m_owner->SetParam(CVParamIDGen::GenID(L"2D", corbant::kImage2DColourTable), palette, nullptr);
    return 1;
}

// Here count is the number of values, not of points: 4 values fill two points. A head starting
// 0010002000300040 gives (10,20) and (30,40).
void CVParamAnnotate2D::ParseXYValue2(const CString& code, const CString& head, int count, AnnotatePoint* points,
                                      CString& first, CString& second)
{
    for (int i = 0; i < count; ++i)
        (i % 2 == 0 ? points[i / 2].x : points[i / 2].y) = CVAnnotationText::ReadInt(head.Mid(i * 4, 4));
    // The 8 characters after the values are passed over. When nothing follows them, first and
    // second are left as the caller set them.
    CString rest = head.Mid(count * 4 + 8);
    if (rest.IsEmpty())
        return;
    if (code != L"MM") {
        first = rest.TrimLeft();
        return;
    }
    // The title is the first 20 bytes in the narrow encoding, not 20 wide characters, so a
    // character that takes two bytes there uses up two of them. Plain text of 20 characters or
    // fewer becomes title entirely and leaves first empty.
    const CStringA narrow(rest);
    const CString title(narrow.Left(20));
    first = rest;
    // The title is taken out before line ends are changed and before its padding is trimmed;
    // otherwise it might no longer match the text, or its trailing blanks would stay behind in
    // first.
    first.Replace(title, L"");
    first.Replace(L"\n", L"\r\n");
    second = title;
    second.TrimRight();
}

// One of the count values is the rotation, hence count - 1 for the points. It is read from the 8
// characters ahead of the last pointValues * 4: with a count of 5 and a head of 56 characters,
// those at 32 to 39, counted from 0.
void CVParamAnnotate2D::ParseXYValueforEllipse(const CString& head, int count, AnnotatePoint* points, double& rotation)
{
    const int pointValues = count - 1;
    CVAnnotationText::ParseXYValue(head, pointValues, points);
    const CString before = head.Left(std::max(0, head.GetLength() - pointValues * 4));
    rotation = CVAnnotationText::ReadReal(before.Right(8));
}

// The last three characters are the head style and must be cut off before the rest goes to the
// point parser.
void CVParamAnnotate2D::ParseXYValueforAnnotationCurve(const CString& head, int count, int& headStyle,
                                                       AnnotatePoint* points)
{
    headStyle = CVAnnotationText::ReadInt(head.Right(3));
    CVAnnotationText::ParseXYValue3(head.Left(std::max(0, head.GetLength() - 3)), count, points);
}

// Follows the layout whose length HeadFits checks. For n = 4 the points start at 2, 10, 18 and 26,
// the single position at 34, and one flag stands at 42. Points and flags are appended, so the
// record should come in empty.
void CVParamAnnotate2D::ParseXYValueforMultipleCobbAngle(const CString& head,
                                                         ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE* record)
{
    const int n = std::max(0, CVAnnotationText::ReadInt(head.Left(2)));
    int at = 2;
    for (int i = 0; i < n; ++i, at += 8)
        record->points.push_back(std::make_shared<AnnotatePoint>(CVAnnotationText::ReadReal(head.Mid(at, 4)),
                                                                 CVAnnotationText::ReadReal(head.Mid(at + 4, 4)), 0.0));
    record->p = {static_cast<double>(CVAnnotationText::ReadInt(head.Mid(at, 4))),
                 static_cast<double>(CVAnnotationText::ReadInt(head.Mid(at + 4, 4))), 0.0};
    at += 8;
    const int lines = n / 2;
    // One digit for each pair of lines, two points making a line: 3 lines have 3 pairs. Characters
    // other than 0 and 1 are passed over, so there may be fewer flags than pairs.
    const CString digits = head.Mid(at, lines * (lines - 1) / 2);
    for (int i = 0; i < digits.GetLength(); ++i)
        if (digits[i] == L'1' || digits[i] == L'0')
            record->flags.push_back(digits[i] == L'1' ? 1 : 0);
}
