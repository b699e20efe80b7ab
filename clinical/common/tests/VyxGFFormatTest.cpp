/*
 * Checks text formatting, character and byte conversions, text records in binary files, and the
 * result texts of VyxResult. Several calls hand over memory, and the tests show how each kind is
 * released: unique_ptr for character arrays, SysFreeString for a BSTR and VariantClear for a
 * VARIANT. The record tests write with one CFile and read with another, and the reads must repeat
 * the order and the flags of the writes.
 */
#include "common/VyxGF.h"
#include "common/VyxResult.h"

#include "BrevantTestSupport.h"

#include "base/CodePage.h"
#include "base/File.h"

#include <gtest/gtest.h>

#include <memory>

TEST(VyxGFFormat, FormattingAndSystemTexts)
{
    const CString s = VyxGF::FormatString(L"%d-%s", 7, L"ab");
    EXPECT_EQ(s, CString(L"7-ab"));
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(VyxGF::FormatString(L""), CString(L""));
    // A code without a system text is shown in hex and decimal; 0x20001234 is 536875572.
    EXPECT_EQ(VyxGF::FormatMsg(0x20001234u, nullptr), CString(L"FormatMessage: Unknown 0x20001234 (536875572)"));
    EXPECT_EQ(VyxGF::FormatMsg(5, nullptr), CString(L"Access is denied."));
    EXPECT_EQ(VyxGF::GetString(1), CString(L""));
}

TEST(VyxGFFormat, ConversionsAndBytes)
{
    // Empty input gives a null pointer and not an empty string, so a caller has to test the result
    // before using it.
    EXPECT_EQ(VyxGF::MultiToWideEx(static_cast<const char*>("")), nullptr);
    EXPECT_EQ(VyxGF::WideToMultiEx(static_cast<const wchar_t*>(L"")), nullptr);
    std::unique_ptr<wchar_t[]> wide(VyxGF::MultiToWideEx("abc"));
    EXPECT_STREQ(wide.get(), L"abc");
    std::unique_ptr<char[]> narrow(VyxGF::WideToMultiEx(CString(L"xyz")));
    EXPECT_STREQ(narrow.get(), "xyz");
    // With no buffer the call returns the size needed, terminator included: 2 + 1 = 3.
    EXPECT_EQ(VyxGF::MultiToWide("ab", nullptr, 0), 3);

    BYTE b = 9;
    // The first digit is the high half: 3 * 16 + 15 = 63. On a bad digit the 63 is overwritten
    // with 0.
    EXPECT_EQ(VyxGF::HexToByte(L'3', L'f', b), 1);
    EXPECT_EQ(b, 63);
    EXPECT_EQ(VyxGF::HexToByte(L'g', L'0', b), 0);
    EXPECT_EQ(b, 0);

    BYTE one[1] = {7};
    EXPECT_EQ(VyxGF::InvertByte(one, 1), -107);
    EXPECT_EQ(one[0], 7);
    EXPECT_EQ(VyxGF::InvertByte(nullptr, 4), -107);
    BYTE four[4] = {1, 2, 3, 4};
    EXPECT_EQ(VyxGF::InvertByte(four, 4), 0);
    EXPECT_EQ(four[0], 4);
    EXPECT_EQ(four[3], 1);
    // The byte checks below hold only on a little-endian host, where 1 lies in memory as 01 00 00
    // 00 and is turned into 00 00 00 01.
    ASSERT_EQ(VyxGF::IsHostBigEndian(), 0);
    DWORD number = 1;
    EXPECT_EQ(VyxGF::HostToNetwork(&number, 4), 0);
    const auto* bytes = reinterpret_cast<const BYTE*>(&number);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[3], 1);

    EXPECT_EQ(VyxGF::GetVersionString(0x01020304), CString(L"v1.2.3.4"));
    BSTR system = VyxGF::AllocBSTR(L"abc");
    EXPECT_EQ(SysStringLen(system), 3u);
    SysFreeString(system);
    VARIANT v = VyxGF::VariantString(L"t");
    EXPECT_EQ(v.vt, VT_BSTR);
    EXPECT_STREQ(v.bstrVal, L"t");
    VariantClear(&v);
}

TEST(VyxGFFormat, TextRecordsInFiles)
{
    const auto dir = brevanttest::Scratch("records");
    const CString path = brevanttest::Wide(dir / "r.bin");
    {
        // The block closes the file before its bytes are read back.
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(VyxGF::WriteCStringEx(f, L"abc", 1), 6);
        EXPECT_EQ(VyxGF::WriteCStringEx(f, L"", 1), 0);
        // Flag 0 writes one byte per character here, so three characters give 3; flag 1 writes
        // UTF-16, two bytes per unit.
        EXPECT_EQ(VyxGF::WriteCStringEx(f, L"\u00e9t\u00e9", 0), 3);
        EXPECT_EQ(VyxGF::WriteCStringEx(f, L"\U0001F600", 1), 4);
    }
    const std::string bytes = brevanttest::ReadFile(dir / "r.bin");
    // The four-byte length counts characters and not bytes: 3 for "abc", followed by 6 bytes of
    // text.
    EXPECT_EQ(bytes.substr(0, 10), std::string("\x03\0\0\0a\0b\0c\0", 10));
    CFile f(path, CFile::modeRead);
    CString text;
    EXPECT_EQ(VyxGF::ReadCStringEx(f, text, 1), 3);
    EXPECT_EQ(text, CString(L"abc"));
    EXPECT_EQ(VyxGF::ReadCStringEx(f, text, 1), 0);
    EXPECT_EQ(VyxGF::ReadCStringEx(f, text, 0), 3);
    EXPECT_EQ(text, CString(L"\u00e9t\u00e9"));
    // One character outside the basic plane takes two UTF-16 units, hence 4 bytes written and 2
    // units read.
    EXPECT_EQ(VyxGF::ReadCStringEx(f, text, 1), 2);
    EXPECT_EQ(text, CString(L"\U0001F600"));
    // An empty record gives 0 as well, so 0 alone does not mark the end.
    EXPECT_EQ(VyxGF::ReadCStringEx(f, text, 1), 0);  // the end of the file
}

TEST(VyxGFFormat, ARecordLongerThanTheFileIsAShortRead)
{
    const auto dir = brevanttest::Scratch("short");
    // The length field claims 0x7FFFFFFF characters with two bytes behind it. The literal is split
    // because "ab" would otherwise be read as more hex digits of \x7f.
    brevanttest::WriteFile(dir / "r.bin", std::string("\xff\xff\xff\x7f" "ab", 6));
    CFile f(brevanttest::Wide(dir / "r.bin"), CFile::modeRead);
    CString text(L"old");
    EXPECT_EQ(VyxGF::ReadCStringEx(f, text, 1), -1);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(VyxResult, TextsFromTheLanguageModuleAndTheFallback)
{
    EXPECT_EQ(VyxResult::GetResultString(-101), CString(L"The path or name is not valid"));
    EXPECT_EQ(VyxResult::GetResultString(0), CString(L"The operation completed successfully"));
    // An unknown code is shown as a number and as its 32-bit pattern: 0x100000000 - 12345 is
    // 0xFFFFCFC7.
    EXPECT_EQ(VyxResult::GetResultString(-12345), CString(L"VyxRESULT = -12345 (0xFFFFCFC7)"));
    EXPECT_NE(VyxResult::IsSuccess(2), 0);
    EXPECT_NE(VyxResult::IsFailure(-1), 0);
    EXPECT_EQ(VyxResult::IsFailure(0), 0);
    // The same reason, 5, is ignored beside -83 but read as a system error beside -80.
    VyxResult::SetLastResult(-83, 5);
    EXPECT_EQ(VyxResult::GetLastResultString_Other(), VyxResult::GetResultString(0));
    VyxResult::SetLastResult(-80, 5);
    EXPECT_EQ(VyxResult::GetLastResultString_Other(), CString(L"Access is denied."));
    EXPECT_EQ(VyxResult::GetLastResult(), -80);
    EXPECT_EQ(VyxResult::GetOtherReason(), 5u);
    // Puts the stored result back to success for whatever runs next in this process.
    VyxResult::SetLastResult(0, 0);
}
