// Ini files in UTF-16LE: the mark checked and made, keys written and read back, the written
// file decoded by iconv and read by Python's configparser, and the refusals (no mark, nothing
// bound, blank names).
#include "common/VyxIni.h"

#include "BrevantTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using brevanttest::ReadFile;

using brevanttest::Scratch;
using brevanttest::Wide;
using brevanttest::WriteFile;

TEST(VyxIniTest, MissingFileIsMadeWithTheMarkOnly)
{
    const fs::path dir = Scratch("ini_create");
    for (int create : {0, 1}) {
        // Missing folders are made too; both flag values behave alike.
        const fs::path path = dir / ("sub" + std::to_string(create)) / "new.ini";
        VyxIni ini;
        ASSERT_EQ(ini.SetIni(Wide(path), create), 1) << create;
        EXPECT_EQ(ini.IsAvailable(), 1);
        // The file holds just the two bytes FF FE, the UTF-16LE mark; xxd adds the line break.
        EXPECT_EQ(brevanttest::Run("xxd -p '" + path.string() + "'"), "fffe\n") << create;
        EXPECT_EQ(ini.ReadString(L"S", L"K", L"none"), CString(L"none"));
    }
    // The folder-and-name form, and the constructors that bind.
    VyxIni both(Wide(dir), L"pair.ini");
    EXPECT_EQ(both.GetIniPath(), Wide(dir / "pair.ini"));
    EXPECT_EQ(ReadFile(dir / "pair.ini"), std::string("\xFF\xFE"));
    VyxIni copy(both);
    EXPECT_EQ(copy.GetIniPath(), both.GetIniPath());
    VyxIni one(Wide(dir / "one.ini"));
    EXPECT_EQ(one.IsAvailable(), 1);
    fs::remove(dir / "one.ini");
    // Availability is looked up on disk at the time of the call, not remembered from the binding.
    EXPECT_EQ(one.IsAvailable(), 0);  // still bound, but gone
    EXPECT_EQ(one.WriteInt(L"S", L"K", 1), 0);
    // Without a usable file the answer is 0 and not the caller's default of 5; the default is for
    // a key missing from a file that can be read.
    EXPECT_EQ(one.ReadInt(L"S", L"K", 5), 0);
}

TEST(VyxIniTest, RefusedFilesKeepThePreviousBinding)
{
    const fs::path dir = Scratch("ini_refused");
    WriteFile(dir / "ansi.ini", "[S]\r\nK=1\r\n");
    WriteFile(dir / "utf8.ini", "\xEF\xBB\xBF[S]\r\nK=1\r\n");
    WriteFile(dir / "one.ini", "\xFF");
    // The first three lack a complete UTF-16LE mark: no mark at all, the UTF-8 mark, and only the
    // first half of the right one.
    const CString refused[] = {
        Wide(dir / "ansi.ini"), Wide(dir / "utf8.ini"), Wide(dir / "one.ini"),
        Wide(dir / "bad|dir" / "x.ini"),  // not a valid path name
        Wide(dir),                        // a folder
        CString(),
    };
    for (const CString& path : refused) {
        VyxIni unbound;
        EXPECT_EQ(unbound.SetIni(path, 1), 0) << brevanttest::Narrow(path);
        // A refused path is not kept, so an object that was unbound stays unbound.
        EXPECT_TRUE(unbound.GetIniPath().IsEmpty());
        EXPECT_EQ(unbound.IsAvailable(), 0);
        EXPECT_TRUE(unbound.ReadString(L"S", L"K", L"d").IsEmpty());
        EXPECT_EQ(unbound.ReadInt(L"S", L"K", 9), 0);
        EXPECT_EQ(unbound.ReadDouble(L"S", L"K", 2.5), 0.0);
        EXPECT_EQ(unbound.WriteString(L"S", L"K", L"v"), 0);

        VyxIni bound;
        ASSERT_EQ(bound.SetIni(Wide(dir / "good.ini"), 1), 1);
        // The refusal has to leave the earlier binding in force, so that the object goes on
        // working with good.ini.
        EXPECT_EQ(bound.SetIni(path, 1), 0);
        EXPECT_EQ(bound.GetIniPath(), Wide(dir / "good.ini"));
        EXPECT_EQ(bound.IsAvailable(), 1);
    }
    // The refused files are left as they were.
    EXPECT_EQ(ReadFile(dir / "ansi.ini"), "[S]\r\nK=1\r\n");
    // SetIni makes missing folders for a valid path, so the name has to be refused before any
    // folder is made.
    EXPECT_FALSE(fs::exists(dir / "bad|dir"));
}

TEST(VyxIniTest, KeysWrittenInUtf16AndReadBack)
{
    const fs::path dir = Scratch("ini_keys");
    const fs::path path = dir / "page.ini";
    VyxIni ini;
    ASSERT_EQ(ini.SetIni(Wide(path), 1), 1);
    EXPECT_EQ(ini.WriteInt(L"PAGE", L"COUNT", -42), 1);
    EXPECT_EQ(ini.WriteString(L"PAGE", L"NAME", L"K\u00f6ln \u03a9"), 1);
    EXPECT_EQ(ini.WriteString(L"PAGE", L"EMPTY", L""), 1);
    EXPECT_EQ(ini.WriteString(L"PAGE", L"GONE", L"x"), 1);
    EXPECT_EQ(ini.WriteString(L"PAGE", L"GONE", nullptr), 1);  // a null value deletes the key
    // Text with a number in front, for the integer read further down, which stops at the first
    // letter and gives 12.
    EXPECT_EQ(ini.WriteString(L"PAGE", L"MIXED", L"12ab"), 1);
    EXPECT_EQ(ini.WriteDouble(L"PAGE", L"SCALE", 1.5), 1);
    // The null needs the cast because all entries of a braced list must have one type.
    for (const wchar_t* blank : {L"", L"  ", static_cast<const wchar_t*>(nullptr)}) {
        EXPECT_EQ(ini.WriteString(blank, L"K", L"v"), 0);
        EXPECT_EQ(ini.WriteString(L"PAGE", blank, L"v"), 0);
        // A blank key is a refusal and gives an empty text, not the default.
        EXPECT_TRUE(ini.ReadString(L"PAGE", blank, L"d").IsEmpty());
    }

    EXPECT_EQ(ini.ReadInt(L"PAGE", L"COUNT", 7), -42);
    EXPECT_EQ(ini.ReadInt(L"PAGE", L"MISSING", 7), 7);
    // The key exists, so the default of 7 does not apply; text without a leading number reads as
    // 0.
    EXPECT_EQ(ini.ReadInt(L"PAGE", L"NAME", 7), 0);
    EXPECT_EQ(ini.ReadInt(L"PAGE", L"MIXED", 7), 12);
    // A double is stored as text with six decimals, so finer digits would not survive a round
    // trip.
    EXPECT_EQ(ini.ReadString(L"PAGE", L"SCALE", L""), CString(L"1.500000"));
    EXPECT_EQ(ini.ReadDouble(L"PAGE", L"SCALE", 0.0), 1.5);
    EXPECT_EQ(ini.ReadDouble(L"PAGE", L"MISSING", 2.25), 2.25);
    EXPECT_EQ(ini.ReadString(L"PAGE", L"GONE", L"none"), CString(L"none"));
    // Section and key names are found in any mix of case.
    EXPECT_EQ(ini.ReadString(L"page", L"name", L""), CString(L"K\u00f6ln \u03a9"));
    // An empty value still counts as present, so the default stays unused.
    EXPECT_TRUE(ini.ReadString(L"PAGE", L"EMPTY", L"d").IsEmpty());
    EXPECT_TRUE(ini.ReadString(L"PAGE", L"", L"d").IsEmpty());

    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // Starts at -1 so that a status the helper did not fill in cannot pass for success.
    int status = -1;
    // The tail command starts at the third byte and so skips the mark, which iconv would otherwise
    // carry into the text.
    const std::string text = brevanttest::Run("tail -c +3 '" + path.string() + "' | iconv -f UTF-16LE -t UTF-8", &status);
    EXPECT_EQ(status, 0);
    // Keys stand in the order they were first written, lines end in CR LF, and the deleted GONE
    // leaves no trace.
    EXPECT_EQ(text, "[PAGE]\r\nCOUNT=-42\r\nNAME=K\xC3\xB6ln \xCE\xA9\r\nEMPTY=\r\nMIXED=12ab\r\nSCALE=1.500000\r\n");
    // An outside reader of UTF-16 ini files sees the same keys.
    const std::string parsed = brevanttest::Run(
        "/usr/bin/python3 -c 'import configparser,sys; c=configparser.ConfigParser(); "
        "c.read(sys.argv[1], encoding=\"utf-16\"); s=c[\"PAGE\"]; "
        "print(s[\"count\"], s[\"name\"], s[\"scale\"], \"gone\" in s)' '" + path.string() + "'", &status);
    EXPECT_EQ(status, 0);
    // ConfigParser turns key names into lower case, which is why the script asks for them that
    // way. False confirms that the deleted key is gone for another reader too.
    EXPECT_EQ(parsed, "-42 K\xC3\xB6ln \xCE\xA9 1.500000 False\n");


    // A second binding of the same file sees the keys.
    VyxIni again;
    // The file exists by now, so binding must keep its contents and not start it afresh with a
    // bare mark.
    ASSERT_EQ(again.SetIni(Wide(path), 0), 1);
    EXPECT_EQ(again.ReadInt(L"PAGE", L"COUNT", 0), -42);

    ini.DeleteEntry(L"PAGE", L"MIXED");
    EXPECT_EQ(ini.ReadString(L"PAGE", L"MIXED", L"none"), CString(L"none"));
    // Removing the section takes its remaining keys along, so COUNT falls back to the default of
    // 3.
    ini.DeleteSection(L"PAGE");
    EXPECT_EQ(ini.ReadInt(L"PAGE", L"COUNT", 3), 3);
}

TEST(VyxIniTest, LongValuesStopAt4095Characters)
{
    const fs::path dir = Scratch("ini_long");
    VyxIni ini;
    ASSERT_EQ(ini.SetIni(Wide(dir / "long.ini"), 1), 1);
    const CString value(std::wstring(5000, L'x').c_str());
    ASSERT_EQ(ini.WriteString(L"S", L"K", value), 1);
    // Of 5000 characters 4095 come back. The write above still reports success, so a caller with
    // longer values has to check the length itself or split them over several keys.
    EXPECT_EQ(ini.ReadString(L"S", L"K", L"").GetLength(), 4095);
}

} // namespace
