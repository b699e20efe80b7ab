// The number reader against the C library, its oracle: every value bit for bit wcstol's (cut
// to int) and wcstod's, whatever the form, and wherever the text ends.
#include "api/framework/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <random>
#include <string>

namespace numbertexttest {

void ExpectSameDouble(double read, double expected, const std::wstring& text)
{
    const std::string shown(text.begin(), text.end());
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(read)) << shown;
        return;
    }
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << shown << ": " << read << " for " << expected;
}

void ExpectAsTheCLibrary(const std::wstring& text)
{
    const std::string shown(text.begin(), text.end());
    const int expectedInt = static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
    EXPECT_EQ(corbant::ToInt(text.c_str()), expectedInt) << shown;
    EXPECT_EQ(corbant::ToInt(CString(text.c_str())), expectedInt) << shown;
    const double expected = std::wcstod(text.c_str(), nullptr);
    ExpectSameDouble(corbant::ToDouble(text.c_str()), expected, text);
    ExpectSameDouble(corbant::ToDouble(CString(text.c_str())), expected, text);
}

} // namespace numbertexttest

using numbertexttest::ExpectAsTheCLibrary;

// Plain forms, and those the C library reads past a sign, white space, an exponent, the
// hexadecimal form, an overflow or more digits than a double holds exactly, and texts that
// are no number; each also followed by the separators of the packed texts.
TEST(NumberTextTest, EveryFormReadsAsTheCLibraryReadsIt)
{
    const wchar_t* const texts[] = {
        L"512", L"+7", L"-3", L"007", L"0", L"-0", L"-0.0", L" 12", L"\t9", L"\n 4", L" +5", L"12a", L"0x1A", L"0x",
        L"1.5", L"5.", L".5", L"+.5", L"-.25", L".", L"-.", L"-", L"+", L"++5", L"+-5", L"--5", L"", L"abc", L"1e3",
        L"1E-2", L"2.5e", L"1e", L".0e1", L"7x", L"0x1p3", L"inf", L"INF", L"nan", L"nan(12)", L"-infinity", L"0.9",
        L"-12.5", L"63.9", L"1,5", L"1_000", L"12\u00e9", L"\u0661\u0662", L"3.14159265358979", L"123456789012345",
        L"1234567890123456", L"123456789012345.5", L"0.000000000000001", L"0.0000000000000001",
        L"9007199254740993", L"0.1234567890123456789", L"1.5.3", L"00000000000000000001.5",
        L"000000000000000000000000000001", L"999999999999999999", L"9999999999999999999", L"2147483647",
        L"-2147483648", L"2147483648", L"-2147483649", L"4294967297", L"-9223372036854775808",
        L"9223372036854775808", L"1e400", L"-1e400", L"1e-400", L"2.2250738585072014e-308",
        L"0.30000000000000004", L"100000000000000000000000"};
    const wchar_t* const endings[] = {L"", L"|8", L"\\2", L":3", L" 9", L"/4", L"^1"};
    for (const wchar_t* text : texts)
        for (const wchar_t* ending : endings)
            ExpectAsTheCLibrary(std::wstring(text) + ending);
}

// Decimals of every length and scale the fast form takes, and one digit past it: a rounding
// fault of the short form shows in some of them.
TEST(NumberTextTest, DecimalsOfEveryLengthRoundAsTheCLibraryRoundsThem)
{
    std::mt19937_64 random(20261220);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int digits = 1; digits <= 17; ++digits) {
        for (int point = 0; point <= digits; ++point) {
            for (int n = 0; n < 60; ++n) {
                std::wstring text = n % 3 == 0 ? L"-" : L"";
                for (int d = 0; d < digits; ++d) {
                    if (d == point && point > 0)
                        text += L'.';
                    text += static_cast<wchar_t>(L'0' + digit(random));
                }
                if (point == digits)
                    text += L'.';
                ExpectAsTheCLibrary(text);
            }
        }
    }
}
