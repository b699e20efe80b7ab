#include "Ylvane/XStrTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace strtokenizertest {

std::vector<std::wstring> Tokens(CXStrTokenizer& tokenizer, wchar_t open = 0, wchar_t close = 0)
{
    std::vector<std::wstring> tokens;
    CString token;
    while (tokenizer.GetNext(&token, open, close) != 0)
        tokens.push_back(token.str());
    return tokens;
}

TEST(StrTokenizerTest, EmptyTokensBetweenDelimitersAndNoneAtTheEnd)
{
    const struct {
        const wchar_t* text;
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
    EXPECT_EQ(Tokens(tokenizer, L'"'), (std::vector<std::wstring>{L"a", L"\"b,c\"", L"d"}));
    CXStrTokenizer nullText(nullptr, L",", 0);
    CString untouched = L"x";
    EXPECT_EQ(nullText.GetNext(&untouched), 0);
    EXPECT_EQ(untouched, L"x");
}

} // namespace strtokenizertest
