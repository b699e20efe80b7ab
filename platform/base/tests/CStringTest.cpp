#include "base/CString.h"

#include <gtest/gtest.h>

TEST(CString, FormatFollowsWindowsWidthRules)
{
    CString s;
    s.Format(L"%s|%S|%ls|%hs|%c|%C", L"wide", "narrow", L"wide2", "narrow2", L'W', 'n');
    EXPECT_EQ(s, L"wide|narrow|wide2|narrow2|W|n");

    CStringA a;
    a.Format("%s|%S|%c|%C", "narrow", L"wide", 'x', L'y');
    EXPECT_EQ(a, "narrow|wide|x|y");
}

TEST(CString, FormatNumbers)
{
    struct Case {
        const wchar_t* expected;
        CString actual;
    };
    auto fmt = [](const wchar_t* f, auto... v) {
        CString s;
        s.Format(f, v...);
        return s;
    };
    const Case cases[] = {
        {L"42", fmt(L"%d", 42)},
        {L"-7", fmt(L"%ld", static_cast<LONG>(-7))},
        {L"00042", fmt(L"%05d", 42)},
        {L"42   |", fmt(L"%-5d|", 42)},
        {L"ff", fmt(L"%x", 255u)},
        {L"0XFF", fmt(L"%#X", 255u)},
        {L"9000000000", fmt(L"%I64d", 9000000000LL)},
        {L"9000000000", fmt(L"%lld", 9000000000LL)},
        {L"18446744073709551615", fmt(L"%I64u", ~0ULL)},
        {L"4294967295", fmt(L"%u", 0xFFFFFFFFu)},
        {L"3.14", fmt(L"%.2f", 3.14159)},
        {L"  3.1", fmt(L"%5.1f", 3.14159)},
        {L"1.500000e+00", fmt(L"%e", 1.5)},
        {L"[   ab]", fmt(L"[%5.2s]", L"abc")},
        {L"[ab   ]", fmt(L"[%-5s]", L"ab")},
        {L"[  7]", fmt(L"[%*d]", 3, 7)},
        {L"100%", fmt(L"%d%%", 100)},
        {L"(null)", fmt(L"%s", static_cast<const wchar_t*>(nullptr))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(CString, FormatPointerIsSixteenUpperHexDigits)
{
    CString s;
    s.Format(L"%p", reinterpret_cast<void*>(0xABCDEFull));
    EXPECT_EQ(s, L"0000000000ABCDEF");
}

TEST(CString, SubstringsClampLikeMfc)
{
    const CString s(L"Hello");
    EXPECT_EQ(s.Mid(1, 3), L"ell");
    EXPECT_EQ(s.Mid(3), L"lo");
    EXPECT_EQ(s.Mid(9), L"");
    EXPECT_EQ(s.Mid(-2, 2), L"He");
    EXPECT_EQ(s.Left(9), L"Hello");
    EXPECT_EQ(s.Left(-1), L"");
    EXPECT_EQ(s.Right(2), L"lo");
    EXPECT_EQ(s.Right(99), L"Hello");
    EXPECT_EQ(s.GetAt(10), L'\0');
}

TEST(CString, SearchAndEdit)
{
    CString s(L"a.b.c");
    EXPECT_EQ(s.Find(L'.'), 1);
    EXPECT_EQ(s.Find(L'.', 2), 3);
    EXPECT_EQ(s.Find(L"b.c"), 2);
    EXPECT_EQ(s.Find(L'x'), -1);
    EXPECT_EQ(s.ReverseFind(L'.'), 3);
    EXPECT_EQ(s.FindOneOf(L"cb"), 2);
    EXPECT_EQ(s.Replace(L".", L"::"), 2);
    EXPECT_EQ(s, L"a::b::c");
    EXPECT_EQ(s.Remove(L':'), 4);
    EXPECT_EQ(s, L"abc");
    EXPECT_EQ(s.Insert(1, L"XY"), 5);
    EXPECT_EQ(s.Delete(0, 2), 3);
    EXPECT_EQ(s, L"Ybc");
    EXPECT_EQ(s.Replace(L"", L"z"), 0);
}

TEST(CString, TrimAndCase)
{
    CString s(L"  \tMixed Ä é  \r\n");
    s.Trim();
    EXPECT_EQ(s, L"Mixed Ä é");
    s.MakeUpper();
    EXPECT_EQ(s, L"MIXED Ä É");
    s.MakeLower();
    EXPECT_EQ(s, L"mixed ä é");
    CString t(L"xxabcxx");
    t.Trim(L'x');
    EXPECT_EQ(t, L"abc");
    EXPECT_EQ(CString(L"ABC").CompareNoCase(L"abc"), 0);
    EXPECT_LT(CString(L"abc").Compare(L"abd"), 0);
}

TEST(CString, TokenizeWalksAllTokensThenSignalsEnd)
{
    const CString s(L"\\\\one\\two\\\\three\\");
    int pos = 0;
    std::vector<CString> tokens;
    for (CString t = s.Tokenize(L"\\", pos); pos != -1; t = s.Tokenize(L"\\", pos))
        tokens.push_back(t);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], L"one");
    EXPECT_EQ(tokens[2], L"three");
}

TEST(CString, BufferProtocol)
{
    CString s;
    wchar_t* p = s.GetBuffer(16);
    wcscpy(p, L"written");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 7);
    p = s.GetBuffer(0);
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, L"wri");
}

TEST(CString, NarrowAndWideConvertThroughAnsiCodePage)
{
    const CStringA narrow("caf\xE9");   // 1252
    const CString wide(narrow);
    EXPECT_EQ(wide, L"caf\u00E9");
    EXPECT_EQ(CStringA(wide), narrow);
    const CString fromNull(static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromNull.IsEmpty());
}
