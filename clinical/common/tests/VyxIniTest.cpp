// Ini files in UTF-16LE: the mark checked and made, keys written and read back, the written
// file decoded by iconv, and the refusals (no mark, nothing bound, empty names).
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
        const fs::path path = dir / ("new" + std::to_string(create) + ".ini");
        VyxIni ini;
        ASSERT_EQ(ini.SetIni(Wide(path), create), 1) << create;
        EXPECT_EQ(ReadFile(path), std::string("\xFF\xFE")) << create;
        EXPECT_EQ(ini.ReadString(L"S", L"K", L"none"), CString(L"none"));
    }
}

TEST(VyxIniTest, RefusedFilesBindNothing)
{
    const fs::path dir = Scratch("ini_refused");
    WriteFile(dir / "ansi.ini", "[S]\r\nK=1\r\n");
    WriteFile(dir / "utf8.ini", "\xEF\xBB\xBF[S]\r\nK=1\r\n");
    WriteFile(dir / "one.ini", "\xFF");
    struct Case {
        CString path;
        int create;
    };
    const Case cases[] = {
        {Wide(dir / "ansi.ini"), 1},
        {Wide(dir / "utf8.ini"), 1},
        {Wide(dir / "one.ini"), 1},
        {Wide(dir / "missing" / "x.ini"), 1},   // the folder is not made
        {Wide(dir / "bad|dir" / "x.ini"), 0},   // not a valid path name
        {CString(), 1},
    };
    for (const Case& c : cases) {
        VyxIni ini;
        EXPECT_EQ(ini.SetIni(c.path, c.create), 0) << brevanttest::Narrow(c.path);
        EXPECT_TRUE(ini.GetIniPath().IsEmpty());
        EXPECT_TRUE(ini.ReadString(L"S", L"K", L"d").IsEmpty());
        EXPECT_EQ(ini.WriteString(L"S", L"K", L"v"), 0);
    }
    // The refused files are left as they were.
    EXPECT_EQ(ReadFile(dir / "ansi.ini"), "[S]\r\nK=1\r\n");
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(VyxIniTest, KeysWrittenInUtf16AndReadBack)
{
    const fs::path dir = Scratch("ini_keys");
    const fs::path path = dir / "page.ini";
    VyxIni ini;
    ASSERT_EQ(ini.SetIni(Wide(path), 1), 1);
    EXPECT_EQ(ini.WriteInt(L"PAGE", L"COUNT", -42), 1);
    EXPECT_EQ(ini.WriteString(L"PAGE", L"NAME", L"K\u00f6ln \u03a9"), 1);
    EXPECT_EQ(ini.WriteString(L"PAGE", L"EMPTY", nullptr), 1);
    EXPECT_EQ(ini.WriteString(L"", L"K", L"v"), 0);
    EXPECT_EQ(ini.WriteString(L"PAGE", nullptr, L"v"), 0);

    EXPECT_EQ(ini.ReadInt(L"PAGE", L"COUNT", 7), -42);
    EXPECT_EQ(ini.ReadInt(L"PAGE", L"MISSING", 7), 7);
    EXPECT_EQ(ini.ReadInt(L"PAGE", L"NAME", 7), 0);
    EXPECT_EQ(ini.ReadString(L"page", L"name", L""), CString(L"K\u00f6ln \u03a9"));
    EXPECT_TRUE(ini.ReadString(L"PAGE", L"EMPTY", L"d").IsEmpty());
    EXPECT_TRUE(ini.ReadString(L"PAGE", L"", L"d").IsEmpty());

    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    int status = -1;
    const std::string text = brevanttest::Run("tail -c +3 '" + path.string() + "' | iconv -f UTF-16LE -t UTF-8", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, "[PAGE]\r\nCOUNT=-42\r\nNAME=K\xC3\xB6ln \xCE\xA9\r\nEMPTY=\r\n");

    // A second binding of the same file sees the keys.
    VyxIni again;
    ASSERT_EQ(again.SetIni(Wide(path), 0), 1);
    EXPECT_EQ(again.ReadInt(L"PAGE", L"COUNT", 0), -42);
}

TEST(VyxIniTest, LongValuesStopAt4095Characters)
{
    const fs::path dir = Scratch("ini_long");
    VyxIni ini;
    ASSERT_EQ(ini.SetIni(Wide(dir / "long.ini"), 1), 1);
    const CString value(std::wstring(5000, L'x').c_str());
    ASSERT_EQ(ini.WriteString(L"S", L"K", value), 1);
    EXPECT_EQ(ini.ReadString(L"S", L"K", L"").GetLength(), 4095);
}

} // namespace
