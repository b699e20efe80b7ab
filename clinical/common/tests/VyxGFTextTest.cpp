/*
 * Checks the text helpers of VyxGF, mostly with tables of input and expected output. Two local
 * helpers turn split results into values that can be compared in one line. Most inputs sit on an
 * edge, such as null, empty, a lone sign or the largest number, because callers get a fallback or
 * a clipped value there and not an error. The last test starts this same program again as a child,
 * since a locale has to be in place when the process begins.
 */
#include "common/VyxGF.h"

#include "BrevantTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <locale.h>

namespace {

CStringArray Split(const wchar_t* text, const wchar_t* sep, int token)
{
    CStringArray parts;
    VyxGF::SplitText(text, sep, token, parts);
    return parts;
}

// Puts "|" between the parts so that empty ones stay visible: "a||b" is three parts with an empty
// middle.
CString Joined(const CStringArray& a)
{
    CString out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out += (i ? L"|" : L"") + a[i];
    return out;
}

} // namespace

TEST(VyxGFText, EmptinessLengthCuttingAndPadding)
{
    EXPECT_EQ(VyxGF::IsEmpty(L" \t \n"), 1);
    EXPECT_EQ(VyxGF::IsEmpty(nullptr), 1);
    EXPECT_EQ(VyxGF::IsEmpty(L" a"), 0);
    EXPECT_EQ(VyxGF::GetLength(nullptr), 0);
    EXPECT_EQ(VyxGF::TextCount(L"abc"), 3);
    // The three dots count towards the limit, so 6 leaves room for three letters.
    EXPECT_EQ(VyxGF::AbbreviateText(L"abcdefgh", 6), CString(L"abc..."));
    // At a limit of 3 only the dots remain, even for a text of three letters; at 4 a text of
    // exactly that length is kept.
    EXPECT_EQ(VyxGF::AbbreviateText(L"abc", 3), CString(L"..."));
    EXPECT_EQ(VyxGF::AbbreviateText(L"abcd", 4), CString(L"abcd"));
    EXPECT_EQ(VyxGF::CompleteString(L"abc", 0), CString(L""));
    // Of the negative counts tried, -1 means the whole text and -2 gives an empty one. A count
    // past the end is cut to the length.
    EXPECT_EQ(VyxGF::CompleteString(L"abc", -1), CString(L"abc"));
    EXPECT_EQ(VyxGF::CompleteString(L"abc", 9), CString(L"abc"));
    EXPECT_EQ(VyxGF::CompleteString(L"abc", -2), CString(L""));
    EXPECT_EQ(VyxGF::CompleteString(L"abc", 2), CString(L"ab"));
    EXPECT_EQ(VyxGF::LeftText(L"abc", 5), CString(L"abc"));
    EXPECT_EQ(VyxGF::RightText(L"abc", 2), CString(L"bc"));
    EXPECT_EQ(VyxGF::LeftText(L"abc", -1), CString(L""));
    EXPECT_EQ(VyxGF::LPad(L"7", L'0', 3), CString(L"007"));
    // Padding only lengthens: a text already over the width comes back uncut.
    EXPECT_EQ(VyxGF::LPad(L"1234", L'0', 3), CString(L"1234"));
    EXPECT_EQ(VyxGF::RPad(L"7", L'x', 3), CString(L"7xx"));
    EXPECT_EQ(VyxGF::VertText(L"ab"), CString(L"a\nb\n"));
    EXPECT_EQ(VyxGF::ExtractNumber(L"a1-2b3"), CString(L"123"));
}

TEST(VyxGFText, DigitGrouping)
{
    // Groups are counted from the point leftwards and the sign is left out, so "-123456" gets no
    // comma after the minus. The digits after the point are not grouped.
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"1234567", L"1,234,567"}, {L"123", L"123"}, {L"-123456", L"-123,456"},
                 {L"1234.5678", L"1,234.5678"}, {L"", L""}, {L"-1", L"-1"}, {L"1000.", L"1,000."}};
    for (const auto& c : cases)
        EXPECT_EQ(VyxGF::CommaString(CString(c.in)), CString(c.out)) << c.in;
    EXPECT_EQ(VyxGF::CommaString(0LL), CString(L"0"));
    EXPECT_EQ(VyxGF::CommaString(1000LL), CString(L"1,000"));
    EXPECT_EQ(VyxGF::CommaString(-1000LL), CString(L"-1,000"));
    // The smallest 64-bit value is written as a subtraction because 9223372036854775808 does not
    // fit a signed literal. Its size cannot be had by negating it, as that would overflow.
    EXPECT_EQ(VyxGF::CommaString(-9223372036854775807LL - 1), CString(L"-9,223,372,036,854,775,808"));
}

TEST(VyxGFText, IntegerAndDecimalTexts)
{
    // The sign flag also covers the sign of the exponent: "1.5e+3" fails without it while "1.5e3"
    // passes. An exponent needs a point before it, so "1e3" is no decimal.
    const struct {
        const wchar_t* text;
        int sign;
        int integer;
        int decimal;
    } cases[] = {
        {L"+5", 0, 0, 0},        {L"+5", 1, 1, 1},        {L" 5", 1, 0, 0},     {L"-", 1, 1, 1},
        {L"-1.25e-3", 1, 0, 1},  {L"-1.25e-3", 0, 0, 0},  {L"1.", 0, 0, 1},     {L"1e3", 0, 0, 0},
        {L".5", 0, 0, 1},        {L"1.5e", 0, 0, 1},      {L"1.2.3", 0, 0, 0},  {L"1.5e3", 0, 0, 1},
        {L"1.5E+3", 1, 0, 1},    {L"1.5e+3", 0, 0, 0},    {L"12", 0, 1, 1},     {L"1a", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The 9 is the answer for empty text; none of the rows is empty, so a 9 here would show up
        // as a failure.
        EXPECT_EQ(VyxGF::IsInteger(c.text, c.sign, 9), c.integer) << c.text;
        EXPECT_EQ(VyxGF::IsDecimal(c.text, c.sign, 9), c.decimal) << c.text;
    }
    EXPECT_EQ(VyxGF::IsInteger(L"", 0, 5), 5);
    EXPECT_EQ(VyxGF::IsInteger(nullptr, 0, 5), 5);
    EXPECT_EQ(VyxGF::IsDecimal(L"", 0, 7), 7);
}

TEST(VyxGFText, ConversionsAndValues)
{
    EXPECT_EQ(VyxGF::StringToInt(L"12ab"), 12);
    EXPECT_EQ(VyxGF::StringToInt(L"  -7x"), -7);
    EXPECT_EQ(VyxGF::StringToInt(L"x7"), 0);
    // A number too large for an int stops at the largest int and does not wrap.
    EXPECT_EQ(VyxGF::StringToInt(L"99999999999"), 2147483647);
    EXPECT_DOUBLE_EQ(VyxGF::StringToDouble(L"2.5"), 2.5);
    // Reading stops at the first character that cannot belong to the number: "-1.5e2kg" gives -1.5
    // * 100 = -150.
    EXPECT_DOUBLE_EQ(VyxGF::StringToDouble(L" -1.5e2kg"), -150.0);
    EXPECT_DOUBLE_EQ(VyxGF::StringToDouble(L"1e"), 1.0);
    // Hex and "inf", which the C library's strtod would accept, are not taken as numbers; from
    // "0x10" only the leading 0 is read.
    EXPECT_DOUBLE_EQ(VyxGF::StringToDouble(L"0x10"), 0.0);
    EXPECT_DOUBLE_EQ(VyxGF::StringToDouble(L"inf"), 0.0);
    EXPECT_DOUBLE_EQ(VyxGF::StringToDouble(L".5"), 0.5);
    // The text is read as a number and any value but zero is true; "yes" holds no number and so is
    // false.
    EXPECT_EQ(VyxGF::StringToBool(L"2"), 1);
    EXPECT_EQ(VyxGF::StringToBool(L"yes"), 0);
    // Both limits belong to the range; outside it the last argument is returned.
    EXPECT_EQ(VyxGF::ValidValue(5, 1, 4, -1), -1);
    EXPECT_EQ(VyxGF::ValidValue(4, 1, 4, -1), 4);
    EXPECT_EQ(VyxGF::FlagCheck(6, 2), 1);
    // Every bit of the mask must be set: 6 is 110 and 3 is 011, so the lowest bit is missing. An
    // empty mask is met by any value.
    EXPECT_EQ(VyxGF::FlagCheck(6, 3), 0);
    EXPECT_EQ(VyxGF::FlagCheck(6, 0), 1);
}

TEST(VyxGFText, CapacityTexts)
{
    // Kilobytes are cut to whole numbers, so one byte short of a megabyte shows 1023 KB. From
    // megabytes on there are two decimals, and GB is the largest unit: 2^63 / 2^30 = 8589934592.
    const struct {
        ULONGLONG bytes;
        const wchar_t* text;
    } cases[] = {{1023, L"1023 B"},           {1024, L"1 KB"},          {1048575, L"1023 KB"},
                 {1048576, L"1.00 MB"},       {1073741824, L"1.00 GB"}, {1ULL << 63, L"8589934592.00 GB"}};
    for (const auto& c : cases)
        EXPECT_EQ(VyxGF::GetCapacityString(c.bytes), CString(c.text)) << c.bytes;
}

TEST(VyxGFText, LikeComparison)
{
    // "%" is a wildcard only at the start or end of the pattern. In the middle it is an ordinary
    // character, so "a%b" matches itself but not "axb".
    const struct {
        const wchar_t* text;
        const wchar_t* pattern;
        int caseSensitive;
        int result;
    } cases[] = {
        {L"Report.xml", L"%.XML", 0, 1}, {L"Report.xml", L"%.XML", 1, 0}, {L"", L"%", 0, 1},
        {L"", L"", 0, 1},                {L"abc", L"", 0, 0},             {L"abc", L"a%", 1, 1},
        {L"abc", L"%b%", 1, 1},          {L"abc", L"b", 1, 0},            {L"a%b", L"a%b", 1, 1},
        {L"axb", L"a%b", 1, 0},          {L"ab", L"%abc", 1, 0},          {L"", L"a", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VyxGF::CompareLike(c.text, c.pattern, c.caseSensitive), c.result) << c.text << " / " << c.pattern;
}

TEST(VyxGFText, SplittingTextsAndCommandLines)
{
    EXPECT_EQ(Split(L"", L",", 0).GetSize(), 0);
    // With the last argument 0 each separator makes a cut and empty parts are kept; with 1
    // neighbouring separators count as one and empty parts drop out.
    EXPECT_EQ(Joined(Split(L"a,,b", L",", 0)), CString(L"a||b"));
    EXPECT_EQ(Split(L"a,", L",", 0).GetSize(), 2);
    EXPECT_EQ(Joined(Split(L",a", L",", 0)), CString(L"|a"));
    EXPECT_EQ(Split(L",", L",", 0).GetSize(), 2);
    EXPECT_EQ(Joined(Split(L"a::b", L"::", 0)), CString(L"a|b"));
    EXPECT_EQ(Joined(Split(L"1|2||3", L"|", 1)), CString(L"1|2|3"));
    EXPECT_EQ(Joined(Split(L" a  b ", L" ", 1)), CString(L"a|b"));
    // Without a separator there is nothing to cut at, and the whole text is the single part.
    EXPECT_EQ(Joined(Split(L"abc", L"", 0)), CString(L"abc"));

    CStringArray args;
    EXPECT_EQ(VyxGF::SplitCmdLine(L"\"C:\\Program Files\\app.exe\" -a", args), 2);
    EXPECT_EQ(args[0], CString(L"C:\\Program Files\\app.exe"));
    EXPECT_EQ(args[1], CString(L"-a"));
    EXPECT_EQ(VyxGF::SplitCmdLine(L"x \"a   b  c\" y", args), 3);
    // Quotes keep the words in one argument, yet runs of blanks inside them shrink to a single
    // one.
    EXPECT_EQ(args[1], CString(L"a b c"));
    // A missing closing quote lets the argument run to the end. The count falls from 3 to 2, so
    // the array is refilled and not added to.
    EXPECT_EQ(VyxGF::SplitCmdLine(L"x \"open ended", args), 2);
    EXPECT_EQ(args[1], CString(L"open ended"));
}

TEST(VyxGFText, FindingAndSortingArrays)
{
    CStringArray a;
    a.Add(L"b");
    a.Add(L"A");
    a.Add(L"c");
    EXPECT_EQ(VyxGF::FindString(a, L"a", 0), 1);
    EXPECT_EQ(VyxGF::FindString(a, L"a", 1), -1);
    // Sorting works in place, so each direction gets its own copy of the unsorted array.
    CStringArray up(a);
    VyxGF::SortString(up, 1);
    EXPECT_EQ(Joined(up), CString(L"A|b|c"));
    CStringArray down(a);
    VyxGF::SortString(down, 0);
    EXPECT_EQ(Joined(down), CString(L"c|b|A"));
    // Equal elements: the later input element comes first.
    CStringArray same;
    same.Add(L"x1");
    same.Add(L"X");
    same.Add(L"x");
    // "X" and "x" tie because case is ignored, and "x1" follows them as the longer text.
    VyxGF::SortString(same, 1);
    EXPECT_EQ(Joined(same), CString(L"x|X|x1"));
}

TEST(VyxGFText, RandomTextsDrawFromTheSetAndDifferWithinOneTick)
{
    EXPECT_EQ(VyxGF::RandomString(L"  ", 5), CString(L""));
    EXPECT_EQ(VyxGF::RandomString(L"ab", 0), CString(L""));
    // With 36 characters and 8 places a chance match is very unlikely, so equal texts would point
    // to a repeated seed.
    const CString a = VyxGF::RandomString(L"0123456789abcdefghijklmnopqrstuvwxyz", 8);
    const CString b = VyxGF::RandomString(L"0123456789abcdefghijklmnopqrstuvwxyz", 8);
    EXPECT_EQ(a.GetLength(), 8);
    EXPECT_NE(a, b);
    const CString only = VyxGF::RandomString(L"q", 4);
    EXPECT_EQ(only, CString(L"qqqq"));
}

// Numbers written with "%f" read back the same when the user's locale writes decimal commas:
// the library keeps LC_NUMERIC at "C". The check runs in a child started in such a locale.
TEST(VyxGFText, NumbersKeepThePointInADecimalCommaLocale)
{
    // The variable marks the child, which makes the real checks and returns before it could start
    // a child of its own.
    if (std::getenv("BREVANT_LOCALE_CHILD")) {
        EXPECT_EQ(std::string(setlocale(LC_NUMERIC, nullptr)), "C");
        // Proves that the child really took the foreign locale; otherwise the "C" above would mean
        // nothing.
        EXPECT_NE(std::string(setlocale(LC_CTYPE, nullptr)), "C");
        const CString written = VyxGF::FormatString(L"%f", 2.5);
        EXPECT_EQ(written, CString(L"2.500000"));
        EXPECT_DOUBLE_EQ(VyxGF::StringToDouble(written), 2.5);
        return;
    }
    const auto dir = brevanttest::Scratch("locale");
    int status = 0;
    brevanttest::Run("localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string(), &status);
    // The folder on disk decides and not the exit status, since localedef may report warnings and
    // still write the locale.
    if (!std::filesystem::exists(dir / "de_DE.UTF-8"))
        GTEST_SKIP() << "localedef cannot make a de_DE locale here";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string out = brevanttest::Run("BREVANT_LOCALE_CHILD=1 LOCPATH=" + dir.string() +
                                                 " LC_ALL=de_DE.UTF-8 " + self +
                                                 " --gtest_filter=VyxGFText.NumbersKeepThePointInADecimalCommaLocale",
                                             &status);
    EXPECT_EQ(status, 0) << out;
    // A filter that matches nothing also exits with 0, so the output must show that one test ran
    // and passed.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}
