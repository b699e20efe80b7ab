#include "base/CodePage.h"

#include <gtest/gtest.h>

namespace {

struct CodePageCase {
    UINT codePage;
    const wchar_t* text;
    const char* bytes;
};

// Byte sequences of well-known encodings of the same characters.
const CodePageCase kCases[] = {
    {1252, L"\u00C4\u20AC", "\xC4\x80"},
    {1251, L"\u0416\u0430", "\xC6\xE0"},
    {1253, L"\u03A9", "\xD9"},
    {1255, L"\u05D0", "\xE0"},
    {1256, L"\u0639", "\xDA"},
    {874, L"\u0E01", "\xA1"},
    {932, L"\u5C71\u7530\uFF94", "\x8E\x52\x93\x63\xD4"},
    {949, L"\uD64D", "\xC8\xAB"},
    {936, L"\u4E2D", "\xD6\xD0"},
    {950, L"\u4E2D", "\xA4\xA4"},
    {65001, L"\u5C71", "\xE5\xB1\xB1"},
    {50220, L"A\u5C71B", "A\x1B$B;3\x1B(BB"},
};

} // namespace

TEST(CodePage, KnownByteSequencesBothWays)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(base::ToNarrow(c.text, c.codePage), c.bytes);
        EXPECT_EQ(base::ToWide(c.bytes, c.codePage), c.text);
    }
}

TEST(CodePage, WindowsBufferContract)
{
    const char* text = "abc";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 4);   // counts the terminator
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 3, nullptr, 0), 3);
    wchar_t small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, small, 2), 0);
    wchar_t out[8] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, out, 8), 4);
    EXPECT_STREQ(out, L"abc");
    EXPECT_EQ(MultiByteToWideChar(12345, 0, text, -1, out, 8), 0);
}

TEST(CodePage, UnrepresentableCharactersUseTheDefaultCharacter)
{
    BOOL used = FALSE;
    char out[8] = {};
    const int n = WideCharToMultiByte(1252, 0, L"a\u5C71b", 3, out, 8, nullptr, &used);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::string(out, 3), "a?b");
    EXPECT_TRUE(used);
    EXPECT_EQ(base::ToWide("\xFF\xFE", 65001), L"\uFFFD\uFFFD");
}

TEST(CodePage, ThreadAnsiCodePageIsPerThread)
{
    base::SetThreadAnsiCodePage(1251);
    EXPECT_EQ(base::ToWide("\xC6", CP_THREAD_ACP), L"\u0416");
    EXPECT_EQ(base::ToWide("\xC6", CP_ACP), L"\u00C6");
    base::SetThreadAnsiCodePage(0);
    EXPECT_EQ(base::GetThreadAnsiCodePage(), GetACP());
}
