// The one-byte text: a pointer's room, every wide text back as it was set (ASCII or not), copies
// of their own, comparisons and in-place fills.
#include "Ostrel/LAsciiText.h"

#include <gtest/gtest.h>

#include <string>

namespace asciitexttest {

void Put(CString& text, const wchar_t* value)
{
    text = value;
}

TEST(AsciiText, GivesBackEveryTextAsSet)
{
    static_assert(sizeof(CLAsciiText) == sizeof(void*), "an ASCII text is one pointer");
    const std::wstring withNul(L"A\0B", 3);
    const struct {
        const char* name;
        std::wstring text;
    } cases[] = {
        {"uid", L"1.2.826.0.1.3680043.9.7002.124.3.1600"},
        {"one character", L"P"},
        {"last ASCII", L"\x7F"},
        {"first beyond", L"\x80x"},
        {"accented path", L"/media/\x00E9tude/I1"},
        {"ideographs", L"\x6F22\x5B57"},
        {"beyond the basic plane", L"a\x1F600"},
        {"embedded zero", withNul},
        {"negative character", std::wstring(1, static_cast<wchar_t>(-1))},
    };
    for (const auto& c : cases) {
        const CString source(c.text);
        CLAsciiText text(source);
        EXPECT_FALSE(text.IsEmpty()) << c.name;
        EXPECT_EQ(text.GetLength(), source.GetLength()) << c.name;
        EXPECT_TRUE(text.Get() == source) << c.name;
        EXPECT_TRUE(text == source) << c.name;
        // Cut short, or another last character, it is another text.
        const std::wstring shorter = c.text.substr(0, c.text.size() - 1);
        std::wstring changed = c.text;
        changed.back() = changed.back() == L'x' ? L'y' : L'x';
        EXPECT_FALSE(text == CString(shorter)) << c.name;
        EXPECT_FALSE(text == shorter.c_str()) << c.name;
        EXPECT_FALSE(text == CString(changed)) << c.name;
        EXPECT_FALSE(text == CLAsciiText(CString(changed))) << c.name;
        std::wstring appended(L">");
        text.AppendTo(appended);
        EXPECT_EQ(appended, L">" + c.text) << c.name;
        const CLAsciiText copy(text);
        text = L"other";
        EXPECT_TRUE(copy.Get() == source) << c.name;
        EXPECT_TRUE(copy == CLAsciiText(source)) << c.name;
    }
}

TEST(AsciiText, EmptyTextsHoldNothingAndCompareAsEmpty)
{
    CLAsciiText text;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.GetLength(), 0);
    EXPECT_TRUE(text.Get().IsEmpty());
    EXPECT_TRUE(text == L"");
    EXPECT_TRUE(text == static_cast<LPCWSTR>(nullptr));
    text = L"1.2";
    EXPECT_FALSE(text == L"");
    EXPECT_FALSE(text == L"1.");
    EXPECT_FALSE(text == L"1.23");
    EXPECT_TRUE(text != L"1.3");
    EXPECT_TRUE(text == L"1.2");
    text = CString();
    EXPECT_TRUE(text.IsEmpty());
    text = L"x";
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
}

TEST(AsciiText, FillWritesBackAtTheEndOfTheExpression)
{
    CLAsciiText text;
    Put(text.Fill(), L"MONOCHROME2");
    EXPECT_TRUE(text == L"MONOCHROME2");
    Put(text.Fill(), L"\x00E9");
    EXPECT_TRUE(text == L"\x00E9");
    Put(text.Fill(), L"");
    EXPECT_TRUE(text.IsEmpty());
    CLAsciiText moved(CString(L"key"));
    CLAsciiText target;
    target = std::move(moved);
    EXPECT_TRUE(target == L"key");
}

} // namespace asciitexttest
