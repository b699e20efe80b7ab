/*
 * Checks reading and writing of ini files under the Windows rules for blanks, quotes, letter case,
 * numbers, short buffers and text encoding. The fixture gives each test a file of its own that
 * doesn't exist at the start. Tests put raw bytes into it and read through the profile functions,
 * or write through the functions and compare the bytes, so the file on disk is the state both
 * sides share.
 */
#include "base/Profile.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(PELIDOR_TEST_TMP) / "profile";
        fs::create_directories(dir_);
        // The file carries the running test's name, so tests in one folder don't meet in one file.
        path_ = dir_ / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ini");
        fs::remove(path_);
        wpath_ = base::ToWide(path_.string(), CP_UTF8);
    }

    void WriteBytes(const std::string& bytes) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string ReadBytes() const
    {
        std::ifstream in(path_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::wstring Get(LPCWSTR section, LPCWSTR key, LPCWSTR def = L"dflt", DWORD size = 256) const
    {
        // The filler shows a missing terminator: the place after the returned count must hold a
        // null, not '#'.
        std::wstring buffer(size, L'#');
        const DWORD n = GetPrivateProfileStringW(section, key, def, buffer.data(), size, wpath_.c_str());
        EXPECT_EQ(buffer[n], L'\0');
        return buffer.substr(0, n);
    }

    // The result is unsigned, so a negative default comes back wrapped: -7 as 4294967289.
    UINT Int(LPCWSTR key, int def = -7) const
    {
        return GetPrivateProfileIntW(L"Numbers", key, def, wpath_.c_str());
    }

    fs::path dir_;
    fs::path path_;
    std::wstring wpath_;
};

TEST_F(ProfileTest, ReadsValuesWithWindowsRules)
{
    WriteBytes("; comment line\r\n"
               "[Main]\r\n"
               "  Name =  Pelidor Viewer  \r\n"
               "Quoted=\" kept blanks \"\r\n"
               "Single='x'\r\n"
               "Empty=\r\n"
               "Equals=a=b\r\n"
               "[ Other ]\n"
               "Name=second\n"
               "[main]\n"
               "Name=duplicate section is not read\n");
    // Blanks around a plain value are dropped, while those inside quotes stay and the quotes go.
    EXPECT_EQ(Get(L"Main", L"Name"), L"Pelidor Viewer");
    EXPECT_EQ(Get(L"MAIN", L"name"), L"Pelidor Viewer");
    EXPECT_EQ(Get(L"Main", L"Quoted"), L" kept blanks ");
    EXPECT_EQ(Get(L"Main", L"Single"), L"x");
    EXPECT_EQ(Get(L"Main", L"Empty"), L"");
    // The first equals sign ends the key; later ones belong to the value.
    EXPECT_EQ(Get(L"Main", L"Equals"), L"a=b");
    EXPECT_EQ(Get(L"other", L"NAME"), L"second");
    EXPECT_EQ(Get(L"Main", L"Missing"), L"dflt");
    // Defaults lose their trailing blanks too, and a null default reads as an empty string.
    EXPECT_EQ(Get(L"Main", L"Missing", L"trailing  "), L"trailing");
    EXPECT_EQ(Get(L"Main", L"Missing", nullptr), L"");
    EXPECT_EQ(Get(L"NoSuch", L"Name"), L"dflt");
}

TEST_F(ProfileTest, MissingFileGivesDefaults)
{
    EXPECT_EQ(Get(L"Main", L"Name"), L"dflt");
    EXPECT_EQ(Int(L"Any", 42), 42u);
}

TEST_F(ProfileTest, IntegersFollowWindowsParsing)
{
    // Parsing skips leading blanks and stops at the first character that is no digit, so "17
    // apples" gives 17. A word without digits gives 0, whereas an empty value gives the default
    // like a missing key.
    WriteBytes("[numbers]\nplain=1234\nneg=-5\nhex=0x1F\nlead=  17 apples\nword=abc\nempty=\n");
    EXPECT_EQ(Int(L"plain"), 1234u);
    EXPECT_EQ(Int(L"neg"), static_cast<UINT>(-5));
    EXPECT_EQ(Int(L"hex"), 31u);
    EXPECT_EQ(Int(L"lead"), 17u);
    EXPECT_EQ(Int(L"word"), 0u);
    EXPECT_EQ(Int(L"empty"), static_cast<UINT>(-7));
    EXPECT_EQ(Int(L"missing"), static_cast<UINT>(-7));
}

TEST_F(ProfileTest, ShortBufferCutsValuesAndLists)
{
    WriteBytes("[A]\nkey=abcdef\nk2=1\n[B]\n");
    // Four places hold three characters and the terminator; one place holds the terminator alone.
    EXPECT_EQ(Get(L"A", L"key", L"", 4), L"abc");
    EXPECT_EQ(Get(L"A", L"key", L"", 1), L"");

    std::wstring buffer(64, L'#');
    // A null key lists the key names, each ended by a null, with one more null to close the list.
    // "key" and "k2" count 4 + 3 = 7; the closing null is not counted.
    DWORD n = GetPrivateProfileStringW(L"A", nullptr, L"", buffer.data(), 64, wpath_.c_str());
    EXPECT_EQ(n, 7u);
    // The length is given because the text contains nulls, where the plain constructor would stop.
    EXPECT_EQ(buffer.substr(0, 8), std::wstring(L"key\0k2\0\0", 8));

    // A null section lists the section names the same way: 2 + 2 = 4.
    n = GetPrivateProfileStringW(nullptr, nullptr, L"", buffer.data(), 64, wpath_.c_str());
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(buffer.substr(0, 5), std::wstring(L"A\0B\0\0", 5));

    // The full list needs 8 places. With 5 it is cut so that two nulls still end it, which leaves
    // 5 - 2 = 3 characters.
    n = GetPrivateProfileStringW(L"A", nullptr, L"", buffer.data(), 5, wpath_.c_str());
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(buffer.substr(0, 5), std::wstring(L"key\0\0", 5));
}

TEST_F(ProfileTest, WritesCreateReplaceAndRemove)
{
    ASSERT_TRUE(WritePrivateProfileStringW(L"Main", L"Name", L"one", wpath_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Main", L"Size", L"3", wpath_.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Second", L"Key", L"v", wpath_.c_str()));
    // Section and key are found whatever their case, and the line keeps its place and its first
    // spelling; just the value changes.
    ASSERT_TRUE(WritePrivateProfileStringW(L"main", L"NAME", L"two", wpath_.c_str()));
    EXPECT_EQ(ReadBytes(), "[Main]\r\nName=two\r\nSize=3\r\n[Second]\r\nKey=v\r\n");

    // A null value removes the key, and a null key below removes the whole section with its
    // header.
    ASSERT_TRUE(WritePrivateProfileStringW(L"Main", L"Size", nullptr, wpath_.c_str()));
    EXPECT_EQ(Get(L"Main", L"Size"), L"dflt");
    ASSERT_TRUE(WritePrivateProfileStringW(L"Second", nullptr, nullptr, wpath_.c_str()));
    EXPECT_EQ(ReadBytes(), "[Main]\r\nName=two\r\n");
    EXPECT_FALSE(WritePrivateProfileStringW(nullptr, L"k", L"v", wpath_.c_str()));
}

TEST_F(ProfileTest, KeepsUtf16FilesAndNeverLosesCharacters)
{
    // UTF-16LE with a byte-order mark, as Windows writes wide ini files.
    const std::wstring text = L"[S]\r\nk=\u00e9t\u00e9\r\n";
    std::string bytes("\xFF\xFE");
    // The low byte goes first: U+00E9 becomes E9 00. Two bytes are enough because each character
    // here lies below U+10000.
    for (wchar_t ch : text) {
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>((ch >> 8) & 0xFF);
    }
    WriteBytes(bytes);
    EXPECT_EQ(Get(L"s", L"K"), L"\u00e9t\u00e9");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"x", L"\u4e2d", wpath_.c_str()));
    // The byte-order mark is still there, so the write kept the file's encoding.
    EXPECT_EQ(ReadBytes().substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(Get(L"S", L"x"), L"\u4e2d");

    // An ANSI file that would lose a character switches to UTF-16LE.
    WriteBytes("[S]\r\nk=plain\r\n");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"k", L"\u4e2d\u6587", wpath_.c_str()));
    EXPECT_EQ(Get(L"S", L"k"), L"\u4e2d\u6587");
}

TEST_F(ProfileTest, AnsiFilesUseTheAnsiCodePage)
{
    WriteBytes("[S]\nk=caf\xE9\n");
    EXPECT_EQ(Get(L"S", L"k"), L"caf\u00e9");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"k", L"d\u00e9j\u00e0", wpath_.c_str()));
    // The write also turns the file's bare line feeds into CR LF, and each accented letter is one
    // byte.
    EXPECT_EQ(ReadBytes(), "[S]\r\nk=d\xE9j\xE0\r\n");
}

TEST_F(ProfileTest, BackslashPathsAreAccepted)
{
    WriteBytes("[S]\nk=v\n");
    std::wstring windowsPath = wpath_;
    for (wchar_t& ch : windowsPath) {
        if (ch == L'/')
            ch = L'\\';
    }
    // The default comes back for a missing file as well; it is the string read below that shows
    // the file was found.
    EXPECT_EQ(GetPrivateProfileIntW(L"S", L"missing", 5, windowsPath.c_str()), 5u);
    wchar_t buffer[8];
    EXPECT_EQ(GetPrivateProfileStringW(L"S", L"k", L"", buffer, 8, windowsPath.c_str()), 1u);
    EXPECT_STREQ(buffer, L"v");
}

} // namespace
