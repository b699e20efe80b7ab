/*
 * Checks splitting text at delimiters and joining tokens into one string, mostly from tables of
 * cases. Tokens drains a tokenizer into a vector that a test compares whole. On the joining side a
 * separator follows each token, the last one included, so the expected texts end with one.
 */
#include "Ylvane/XStrTokenizer.h"
#include "Ylvane/XTokenString.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace strtokenizertest {

std::vector<std::wstring> Tokens(CXStrTokenizer& tokenizer, wchar_t open = 0, wchar_t close = 0)
{
    std::vector<std::wstring> tokens;
    CString token;
    // The return value ends the loop, not the token's text: an empty token between two delimiters
    // is a valid result.
    while (tokenizer.GetNext(&token, open, close) != 0)
        tokens.push_back(token.str());
    return tokens;
}

TEST(StrTokenizerTest, EmptyTokensBetweenDelimitersAndNoneAtTheEnd)
{
    const struct {
        const wchar_t* text;
        // GetTokenCount is expected to give the number of delimiters, not of tokens: "abc" gives 0
        // yet yields one token, and "1-2--3" gives 3 and yields four.
        int delimiters;
        std::vector<std::wstring> tokens;
    } cases[] = {
        {L"1-2--3", 3, {L"1", L"2", L"", L"3"}},
        {L"-1-", 2, {L"1"}},
        {L"", 0, {}},
        {L"abc", 0, {L"abc"}},
    };
    for (const auto& c : cases) {
        CXStrTokenizer tokenizer(c.text, L"-", 1);
        EXPECT_EQ(tokenizer.GetTokenCount(), c.delimiters) << c.text;
        EXPECT_EQ(Tokens(tokenizer), c.tokens) << c.text;
        EXPECT_EQ(tokenizer.HasNext(), 0);
    }
}

TEST(StrTokenizerTest, QuotedSectionStaysOneToken)
{
    const wchar_t* text = L"a,\"b,c\",d";
    CXStrTokenizer tokenizer(text, L",", 0);
    // With no closing character passed, the opening quote also closes the section. The comma
    // inside does not split, and the quotes stay in the token.
    EXPECT_EQ(Tokens(tokenizer, L'"'), (std::vector<std::wstring>{L"a", L"\"b,c\"", L"d"}));
    // A null text acts as one without tokens: GetNext returns 0 and clears what the caller's
    // string held.
    CXStrTokenizer nullText(nullptr, L",", 0);
    CString emptied = L"x";
    EXPECT_EQ(nullText.GetNext(&emptied), 0);
    EXPECT_EQ(emptied, L"");
}

// Each case builds a token string from its steps and reads the joined text.
TEST(StrTokenizerTest, TokenStringJoinsSortsAndFormats)
{
    const struct {
        const char* name;
        wchar_t separator;
        int skipEmpty;
        std::vector<std::wstring> tokens;  // "#n" adds the number n, "#0n" zero-padded
        bool sort;
        bool complete;
        const wchar_t* text;
    } cases[] = {
        {"sorted with a comma", L',', 0, {L"b", L"a", L"c"}, true, false, L"a,b,c,"},
        {"zero padded", L'|', 0, {L"#05"}, false, false, L"0005|"},
        {"plain number", L'-', 0, {L"#5", L"#-12"}, false, false, L"5--12-"},
        {"numbers beyond nine characters", L',', 0, {L"#1000000000", L"#-2147483648", L"#0-100000000"}, false, false,
         L"1000000000,-2147483648,-100000000,"},
        {"empty token kept", L',', 0, {L"a", L"", L"b"}, false, false, L"a,,b,"},
        {"empty token skipped", L',', 1, {L"a", L"", L"b"}, false, false, L"a,b,"},
        {"sorted by character code", L';', 0, {L"b", L"B", L"a", L"", L"10", L"9"}, true, false, L";10;9;B;a;b;"},
        {"completed with a bar", L',', 0, {L"x"}, false, true, L"x,|"},
        {"default separator", 0, 0, {L"p", L"q"}, false, false, L"p|q|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A separator of 0 in the table selects the default constructor, which separates with a
        // bar, as "p|q|" shows.
        CXTokenString joined = c.separator != 0 ? CXTokenString(c.separator) : CXTokenString();
        joined.SetSkipEmpty(c.skipEmpty);
        for (const std::wstring& token : c.tokens) {
            // "#05" drops two characters and adds 5 with the padding flag, giving "0005"; "#-12"
            // drops one and adds -12 without it. A number already longer than four characters is
            // not cut.
            if (token.size() > 1 && token[0] == L'#')
                joined.Add(std::stoi(token.substr(token[1] == L'0' && token.size() > 2 ? 2 : 1)),
                           token[1] == L'0' ? 1 : 0);
            else
                joined.Add(CString(token.c_str()));
        }
        // Sorting goes by character code: the empty token first, then digits, capitals and small
        // letters.
        if (c.sort)
            joined.Sort(0);
        if (c.complete)
            joined.Complete();
        EXPECT_STREQ(static_cast<LPCWSTR>(joined), c.text);
        EXPECT_EQ(joined.GetLength(), static_cast<int>(std::wcslen(c.text)));
        // The copy has another separator to show that the attached text is taken over as it
        // stands, with no '#' put in or added.
        CXTokenString copy(L'#');
        copy.AttatchToken(joined);
        EXPECT_STREQ(static_cast<LPCWSTR>(copy), c.text);
    }
}

} // namespace strtokenizertest
