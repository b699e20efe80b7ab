// The start-up values of the system information as one table of cases: settings files
// written by Python's configparser, XML fixtures checked by xmllint, the run type, the
// machine's memory and the user's language put in by the test.
#include "ShellFixture.h"
#include "Shell/AppAtom.h"
#include "Shell/AppFolders.h"
#include "Shell/CommandLine.h"
#include "Shell/XINIFile.h"
#include "Shell/XSystemInfo.h"
#include "Shell/HostGlobals.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXInfoFromServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Drives the start-up of the system information from settings files that the test writes itself.
// For each case the old files are removed, the new ones are written through Python or checked by
// xmllint, a fresh information object is initialised, and its values are read back by numeric key.
// The files sit in one configuration folder shared by the tests, so what one case leaves there is
// seen by the next unless Prepare clears it first. Further tests check the user's folders, the
// archive handed to the server information, the command line and the ini reader with its atoms.
constexpr unsigned long long kGiB = 1024ull * 1024ull * 1024ull;

// Replaces the three values that would otherwise come from the machine or the user. The overrides
// take effect because Initialize is called after construction has finished; a virtual call made
// from the base constructor would not reach them.
class InjectedSystemInfo : public CXSystemInfo {
public:
    InjectedSystemInfo(int runType, unsigned long long total, LANGID language)
        : m_runType(runType), m_total(total), m_language(language) {}
    int GetRunType() override { return m_runType; }

protected:
    ULONGLONG GetTotalVirtualBytes() override { return m_total; }
    LANGID GetUserDefaultLanguage() override { return m_language; }

private:
    int m_runType;
    unsigned long long m_total;
    LANGID m_language;
};

std::string ConfigFile(const char* name) { return shelltest::Narrow(pelidor::ConfigFolder()) + name; }

// sections is a Python dict literal: {"MEMORY": {"32BIT": "0"}}.
void WriteIni(const char* name, const std::string& sections)
{
    // By default configparser turns option names into lower case; setting optionxform to str keeps
    // them as written, so 32BITON3GB stays in capitals. The text in sections is pasted in as
    // Python source and must be a valid dict whose values are strings.
    const std::string script = "import configparser,sys\n"
                               "c=configparser.ConfigParser()\n"
                               "c.optionxform=str\n"
                               "c.read_dict(" + sections + ")\n"
                               "c.write(open(sys.argv[1],'w'))\n";
    const std::string file = shelltest::TmpDir() + "/write_ini.py";
    shelltest::WriteFile(file, script);
    // A failed ASSERT leaves only this helper, not the test that called it, so the case goes on
    // with whatever file is there. The dict is printed to show which case it was.
    ASSERT_EQ(shelltest::Run("/usr/bin/python3 " + file + " '" + ConfigFile(name) + "'"), 0) << sections;
}

// Well-formed fixtures must pass xmllint; the malformed ones must not.
void WriteXml(const std::string& path, const std::string& text, bool wellFormed)
{
    shelltest::WriteFile(path, text);
    // The exit status is turned into a bool and compared with the expectation, so a fixture marked
    // malformed that happens to parse is reported as well.
    EXPECT_EQ(shelltest::Run("xmllint --noout '" + path + "' 2>/dev/null") == 0, wellFormed) << text;
}

// The defaults describe a start with no settings files at all, so a case names only what differs.
// Designated initialisers must follow the order of declaration: a new field has to be placed where
// the existing cases can still list it in order.
struct StartCase {
    const char* what;
    int runType = 0;
    unsigned long long total = 2 * kGiB;
    std::string settingIni;     // a dict for configparser, or raw text after "raw:"
    std::string updateList;     // raw XML, "!" in front when malformed
    std::string localAETitle;   // raw XML, "!" in front when malformed
    std::string zeltoPacs;      // a dict for configparser
    std::string networkIni;     // a dict for configparser
    // A LANGID holds the primary language in its low 10 bits and the sublanguage above them: (1 <<
    // 10) | 9 is 1033, which reads back as language 9 and sublanguage 1.
    LANGID userLanguage = (1 << 10) | 9;
    double budget = 2.0;
    int studyMax = -1;
    int rdp = 0;
    std::wstring version = CString(PELIDOR_VERSION_TEXT).GetString();
    std::wstring date;          // empty: the program file's day
    std::wstring aeTitle = L"Tessarin_PACS";
    short language = 9;
    short subLanguage = 1;
    int shiftDelay = 0;
};

void Prepare(const StartCase& c)
{
    // Removing a file that does not exist is no error here, so the first case passes through the
    // same steps as the later ones. Without this step a case that leaves a field empty would read
    // the file of the case before.
    for (const char* name : {"setting.ini", "UpdateList.xml", "ZeltoPACS.ini", "network.ini"})
        std::filesystem::remove(ConfigFile(name));
    const std::string common = shelltest::Narrow(pelidor::ConfigFolder()) + "Common/";
    std::filesystem::create_directories(common);
    std::filesystem::remove(common + "local_aetitle.xml");
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix. Raw text bypasses configparser, which could not write a broken ini file.
    if (c.settingIni.rfind("raw:", 0) == 0)
        shelltest::WriteFile(ConfigFile("setting.ini"), c.settingIni.substr(4));
    else if (!c.settingIni.empty())
        WriteIni("setting.ini", c.settingIni);
    if (!c.zeltoPacs.empty())
        WriteIni("ZeltoPACS.ini", c.zeltoPacs);
    if (!c.networkIni.empty())
        WriteIni("network.ini", c.networkIni);
    for (const auto& [text, path] : {std::pair{c.updateList, ConfigFile("UpdateList.xml")},
                                     std::pair{c.localAETitle, common + "local_aetitle.xml"}}) {
        // Empty text means that the file stays absent, which is a different case from a file with
        // an empty element such as <local_aetitle/>.
        if (text.empty())
            continue;
        // The mark is not part of the fixture: it is cut off before writing, and xmllint is then
        // expected to reject the rest.
        const bool malformed = text[0] == '!';
        WriteXml(path, malformed ? text.substr(1) : text, !malformed);
    }
}

TEST(StartValues, InitializeFromFilesAndMachine)
{
    // Twenty letters, of which the case expects the first sixteen, A to P, the longest AE title
    // that DICOM allows.
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // The budget cases are worked in GiB. With run type 3 and 16 in total, 64BIT=4 leaves 12,
    // while 64BIT=15 would leave 1, which is below 2, so the full 16 is expected. The same ini
    // file gives 2.0 for run type 0 and 2.5 for run type 1, as 32BITON3GB counts only for the
    // latter.
    const StartCase cases[] = {
        {.what = "nothing configured, plain 32-bit"},
        {.what = "32BIT=0 counts as missing", .settingIni = R"({"MEMORY": {"32BIT": "0", "32BITON3GB": "2.5"}})"},
        {.what = "large address space", .runType = 1,
         .settingIni = R"({"MEMORY": {"32BIT": "0", "32BITON3GB": "2.5"}})", .budget = 2.5},
        {.what = "32-bit on 64-bit, default", .runType = 2, .budget = 3.5},
        {.what = "64-bit, difference below 2", .runType = 3, .total = 16 * kGiB,
         .settingIni = R"({"MEMORY": {"64BIT": "15"}})", .budget = 16},
        {.what = "64-bit, 4 held back", .runType = 3, .total = 16 * kGiB,
         .settingIni = R"({"MEMORY": {"64BIT": "4"}})", .budget = 12},
        {.what = "64-bit, nothing held back", .runType = 3, .total = 24 * kGiB, .budget = 24},
        {.what = "non-numeric values keep their defaults", .runType = 3, .total = 16 * kGiB,
         .settingIni = R"({"MEMORY": {"64BIT": "many", "32BIT": "x", "STUDY_MAX_COUNT": "ten"},
                          "REMOTE_DESKTOP_PROTOCOL": {"USE_RDP": "yes"}})", .budget = 16},
        {.what = "numbers with blanks and signs", .settingIni = R"({"MEMORY": {"32BIT": " +1.5GB", "STUDY_MAX_COUNT": "-3"}})",
         .budget = 1.5, .studyMax = -3},
        {.what = "study limit and remote desktop",
         .settingIni = R"({"MEMORY": {"STUDY_MAX_COUNT": "4"}, "REMOTE_DESKTOP_PROTOCOL": {"USE_RDP": "1"}})",
         .studyMax = 4, .rdp = 1},
        {.what = "malformed setting.ini", .settingIni = "raw:[MEMORY\n32BIT\n\x01\x02=\n[]=3\n", .budget = 2.0},
        {.what = "version 3,1", .updateList = R"(<?xml version="1.0"?><UpdateList version="3,1" date="20240131"/>)",
         .version = L"3.1", .date = L"20240131"},
        {.what = "attribute names in any case", .updateList = R"(<root><UpdateList VERSION="2,0,1"/></root>)",
         .version = L"2.0.1"},
        {.what = "malformed UpdateList.xml", .updateList = "!<UpdateList version=\"9\""},
        {.what = "AE title of 20 characters", .localAETitle = "<local_aetitle>" + twenty + "</local_aetitle>",
         .aeTitle = L"ABCDEFGHIJKLMNOP"},
        {.what = "empty AE title", .localAETitle = "<local_aetitle/>"},
        {.what = "AE title of 5", .localAETitle = "<cfg><local_aetitle>SITE1</local_aetitle></cfg>", .aeTitle = L"SITE1"},
        {.what = "malformed AE title file", .localAETitle = "!<local_aetitle>X</local_aet"},
        {.what = "Spanish 10/1 becomes 10/3", .zeltoPacs = R"({"UILANG": {"LANG": "10", "SUBLANG": "1"}})",
         .language = 10, .subLanguage = 3},
        {.what = "Chinese 0 becomes 1", .zeltoPacs = R"({"UILANG": {"LANG": "4", "SUBLANG": "0"}})",
         .language = 4, .subLanguage = 1},
        {.what = "German kept", .zeltoPacs = R"({"UILANG": {"LANG": "7", "SUBLANG": "3"}})", .language = 7,
         .subLanguage = 3},
        {.what = "Korean is not offered", .zeltoPacs = R"({"UILANG": {"LANG": "18", "SUBLANG": "1"}})"},
        {.what = "the user's own language", .userLanguage = (2 << 10) | 12, .language = 12, .subLanguage = 2},
        {.what = "shift delay on", .networkIni = R"({"NETWORK": {"USE_SHIFT_DELAY": "1"}})", .shiftDelay = 1},
        {.what = "shift delay only for 1", .networkIni = R"({"NETWORK": {"USE_SHIFT_DELAY": "2"}})"},
    };
    const std::string programFolder = shelltest::Narrow(pelidor::ProgramFolder());
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c);
        // A new object for each case keeps values of the previous case from standing in for ones
        // that were not read.
        InjectedSystemInfo info(c.runType, c.total, c.userLanguage);
        info.Initialize(L"");
        EXPECT_DOUBLE_EQ(info.GetMemoryBudget(), c.budget);
        int number = 0;
        info.GetInfo(10060, &number, nullptr);
        EXPECT_EQ(number, c.studyMax);
        info.GetInfo(10086, &number, nullptr);
        EXPECT_EQ(number, c.rdp);
        CString version, date;
        info.GetInfo(10023, &version, &date);
        EXPECT_EQ(std::wstring(version.GetString()), c.version);
        // The program file's day changes with each build, so only the length of a date such as
        // 20240131 can be checked when the case names none.
        if (!c.date.empty())
            EXPECT_EQ(std::wstring(date.GetString()), c.date);
        else
            EXPECT_EQ(date.GetLength(), 8);
        CString title;
        info.GetInfo(10014, &title, nullptr);
        EXPECT_EQ(std::wstring(title.GetString()), c.aeTitle);
        // The type behind the pointer has to fit the key: this one fills two shorts, the number
        // keys above an int, and the text keys a CString.
        short language = 0, sub = 0;
        info.GetInfo(10053, &language, &sub);
        EXPECT_EQ(language, c.language);
        EXPECT_EQ(sub, c.subLanguage);
        const LANGID chosen = static_cast<LANGID>((c.subLanguage << 10) | c.language);
        // When the result equals the injected user language, the thread is expected to report the
        // platform's own default and not the injected value. Otherwise it reports the packed
        // choice: German 7 with sublanguage 3 gives (3 << 10) | 7 = 3079.
        EXPECT_EQ(GetThreadUILanguage(), chosen == c.userLanguage ? GetUserDefaultLangID() : chosen);
        // The language belongs to the thread and outlives the object, so it is put back before the
        // next case looks at it.
        SetThreadUILanguage(0);
        EXPECT_EQ(info.IsShiftDelayEnabled(), c.shiftDelay);
        // Every user keeps a temporary folder of their own, remote desktop or not.
        CString temp;
        info.GetInfo(10005, &temp, nullptr);
        EXPECT_EQ(shelltest::Narrow(temp), shelltest::TmpDir() + "/tmp/pelidor-" + std::to_string(getuid()) + "/");
        EXPECT_FALSE(std::filesystem::exists(programFolder + "Temp_-001_"));
    }
}

TEST(StartValues, FoldersUnderTheUsersOwn)
{
    InjectedSystemInfo info(3, 8 * kGiB, (1 << 10) | 9);
    info.Initialize(L"");
    const std::string tmp = shelltest::TmpDir();
    struct Case {
        UINT key;
        std::string folder;
    };
    // The last two folders are expected without a closing slash, the others with one; code that
    // appends a file name has to respect the difference.
    const Case cases[] = {
        {10005, tmp + "/tmp/pelidor-" + std::to_string(getuid()) + "/"},
        {10011, tmp + "/cache/pelidor/Cache/"},
        {10017, tmp + "/data/pelidor/SAVED IMAGES/"},
        {10013, tmp + "/config/pelidor/Common/"},
        {10077, tmp + "/data/pelidor/Dump/"},
        {10061, tmp + "/data/pelidor/Results/"},
        {10070, tmp + "/data/pelidor/Export"},
        {10071, tmp + "/data/pelidor/Output"},
    };
    for (const Case& c : cases) {
        CString folder;
        info.GetInfo(c.key, &folder, nullptr);
        EXPECT_EQ(shelltest::Narrow(folder), c.folder) << c.key;
        // Nothing in this test creates these folders, so their presence shows that they are made
        // on the way from Initialize to GetInfo.
        EXPECT_TRUE(std::filesystem::is_directory(c.folder)) << c.key;
    }
    int os = 0, depth = 0;
    info.GetInfo(10008, &os, nullptr);
    EXPECT_EQ(os, 13);
    info.GetInfo(10003, &depth, nullptr);
    EXPECT_EQ(depth, 32);  // the screen's colour depth
}

// The archive a site names in setting.ini is what the plug-ins' WADO fetches and stores ask
// the information from the server for; without the section they find none and say so.
TEST(StartValues, ArchiveOfTheSettingsReachesTheInformationFromTheServer)
{
    // The pointer is fetched once, before any case runs, and must show the settings of each later
    // Initialize.
    auto* site = static_cast<IXInfoFromServer*>(GetHostGlobalObjectFn(corbant::kGlobalInfoFromServer));
    ASSERT_NE(site, nullptr);
    struct Case {
        const char* what;
        std::string settingIni;
        std::wstring url, wado, store;
    };
    // The order matters: the last case has no file and follows one with a URL, so an archive
    // address that survived a new start would be noticed. The blanks around the first URL must be
    // trimmed.
    const Case cases[] = {
        {"no archive section", R"({"MEMORY": {"STUDY_MAX_COUNT": "4"}})", L"", L"", L""},
        {"the three services", R"({"ARCHIVE": {"WEB_SERVER_URL": " http://archive.example:8042 ", "WADO_PATH": "/wado",
                                  "STORE_PATH": "/Quellar/Quellar.dll?DcmStore"}})",
         L"http://archive.example:8042", L"/wado", L"/Quellar/Quellar.dll?DcmStore"},
        {"a server without its WADO path", R"({"ARCHIVE": {"WEB_SERVER_URL": "https://a.example"}})",
         L"https://a.example", L"", L""},
        {"no setting.ini", "", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(StartCase{.what = c.what, .settingIni = c.settingIni});
        InjectedSystemInfo info(3, 8 * kGiB, (1 << 10) | 9);
        info.Initialize(L"");
        // The text put in beforehand shows that a getter which finds nothing also empties its
        // argument, besides returning 0.
        CString url = L"stale", wado = L"stale";
        EXPECT_EQ(site->GetWebServerURL(url), c.url.empty() ? 0 : 1);
        EXPECT_EQ(std::wstring(url.GetString()), c.url);
        EXPECT_EQ(site->GetWADOPath(wado), c.wado.empty() ? 0 : 1);
        EXPECT_EQ(std::wstring(wado.GetString()), c.wado);
        EXPECT_EQ(std::wstring(site->GetStorePath().GetString()), c.store);
    }
}

TEST(StartValues, CommandLineGrammar)
{
    struct Case {
        const wchar_t* line;
        const wchar_t* user;
        const wchar_t* open;
        int screens;
        const wchar_t* medium;
    };
    // A switch needs its colon: "/us anna" sets no user, and the loose word becomes the medium
    // folder. "/media/disc:1" has a slash and a colon but is no known switch, so it is a folder
    // too. A missing /sw gives 1 screen, "/sw:x" gives 0 and "/sw:-3x" gives -3. Of two users the
    // last one counts.
    const Case cases[] = {
        {L"/us:anna /op:1.2.3 /sw:2", L"anna", L"1.2.3", 2, L""},
        {L"/US:anna", L"anna", L"", 1, L""},
        {L"/us anna", L"", L"", 1, L"anna"},
        {L"/media/disc:1 /xy", L"", L"", 1, L"/media/disc:1"},
        {L"/sw:x", L"", L"", 0, L""},
        {L"/sw:-3x", L"", L"", -3, L""},
        {L"", L"", L"", 1, L""},
        {L"/us:a /us:b", L"b", L"", 1, L""},
        {L"/op:a:b /other:1 /media/disc", L"", L"a:b", 1, L"/media/disc"},
        {L"\"/media/disc one\" /us:", L"", L"", 1, L"/media/disc one"},
    };
    for (const Case& c : cases) {
        const pelidor::CommandLine line = pelidor::ParseCommandLine(c.line);
        EXPECT_EQ(line.user, c.user) << shelltest::Narrow(c.line);
        EXPECT_EQ(line.openParameter, c.open) << shelltest::Narrow(c.line);
        EXPECT_EQ(line.screenCount, c.screens) << shelltest::Narrow(c.line);
        EXPECT_EQ(line.mediumFolder, c.medium) << shelltest::Narrow(c.line);
    }
}

TEST(StartValues, IniFileReaderAndAtoms)
{
    const std::string file = shelltest::TmpDir() + "/reader.ini";
    // The value of 300 characters is longer than the reader returns; 254 of them are expected, and
    // the lookup still counts as a success.
    shelltest::WriteFile(file, "[NETWORK]\nLONG=" + std::string(300, 'v') + "\nSHORT = 1 \nEMPTY=\n");
    CXINIFile ini(CString(file.c_str()));
    CString value;
    EXPECT_TRUE(ini.GetString(L"NETWORK", L"LONG", value));
    EXPECT_EQ(value.GetLength(), 254);
    EXPECT_EQ(ini.GetLastLength(), 254);
    // Section and key are found in any case, and the blanks around the key and the value are
    // dropped.
    EXPECT_TRUE(ini.GetString(L"network", L"short", value));
    EXPECT_EQ(value, L"1");
    for (const auto& [section, key] : {std::pair{L"NETWORK", L"EMPTY"}, std::pair{L"NETWORK", L"NONE"},
                                       std::pair{L"OTHER", L"SHORT"}}) {
        // Filled again before each lookup, because an empty value, a missing key and a missing
        // section must all return false and clear the argument.
        value = L"x";
        EXPECT_FALSE(ini.GetString(section, key, value));
        EXPECT_EQ(value, L"");
    }
    CXINIFile missing(L"/nonexistent/reader.ini");
    EXPECT_FALSE(missing.GetString(L"NETWORK", L"SHORT", value));

    const WORD atom = TextToAtom(CString(std::wstring(300, L'a').c_str()));
    ASSERT_NE(atom, 0);
    // The length is taken in the first read because that read uses up the atom. Of the 300
    // characters put in, 259 are expected back.
    EXPECT_EQ(AtomToText(atom).GetLength(), 259);
    EXPECT_EQ(AtomToText(atom), L"");  // read once: deleted
}

} // namespace
