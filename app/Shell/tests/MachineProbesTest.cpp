// The machine's IPv4 addresses against iproute2's listing, the date order and separator read
// from short dates of 14 December 1979, and the places of the outside programs.
#include "Shell/XMachineProbes.h"

#include "testkit/TestKit.h"

#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(MachineProbes, Ipv4AddressesAreThoseIpLists)
{
    std::string listing;
    // Without the tool there is nothing to compare with, so the test is skipped rather than
    // failed.
    if (testkit::RunTool("ip -4 -o addr show up", &listing) != 0)
        GTEST_SKIP() << "no ip tool";
    // "2: eth0    inet 10.0.0.5/24 brd ..." per address; loopback left out.
    std::vector<std::string> expected;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string number, name, family, address;
        words >> number >> name >> family >> address;
        // Loopback is left out by interface name and by address, since a 127 address can also sit
        // on another interface.
        if (family == "inet" && name != "lo" && address.rfind("127.", 0) != 0)
            expected.push_back(address.substr(0, address.find('/')));
    }
    std::vector<std::string> found;
    for (const CString& address : machine_probes::Ipv4Addresses())
        found.push_back(shelltest::Narrow(address));
    // Both lists are sorted because the two sources need not name the addresses in the same order.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected) << listing;
}

TEST(MachineProbes, DateOrderFromTheShortDate)
{
    struct DateCase {
        const wchar_t* formatted;
        int order;
        const char* separator;
    };
    // Order 0 is year first, 1 month first, 2 day first. The date makes each place readable: 14
    // cannot be a month and 79 is neither day nor month, so "14/12/79" gives 2 and "12/14/79"
    // gives 1. An empty text falls back to year first with a dash.
    const DateCase cases[] = {
        {L"1979-12-14", 0, "-"}, {L"12/14/1979", 1, "/"}, {L"14.12.1979", 2, "."}, {L"12/14/79", 1, "/"},
        {L"14/12/79", 2, "/"},   {L"1979/12/14", 0, "/"}, {L"1979.12.14.", 0, "."}, {L"79-12-14", 0, "-"},
        {L"1979 12 14", 0, " "},  {L"", 0, "-"},
    };
    for (const DateCase& c : cases) {
        // Starts at a value no case expects, so an order left unset shows up as a failure.
        int order = -1;
        CString separator;
        machine_probes::DateOrderOf(c.formatted, order, separator);
        EXPECT_EQ(order, c.order) << shelltest::Narrow(c.formatted);
        EXPECT_EQ(shelltest::Narrow(separator), c.separator) << shelltest::Narrow(c.formatted);
    }
    // The environment's locale gives a date that holds the year; the C locale, year first.
    EXPECT_NE(machine_probes::ShortDateOf14December1979().Find(L"79"), -1);
    const char* saved = std::getenv("LC_ALL");
    // Copied before the change, because setenv may invalidate the text that getenv pointed to.
    const std::string kept = saved != nullptr ? saved : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(shelltest::Narrow(machine_probes::ShortDateOf14December1979()), "1979-12-14");
    // A variable that was unset is removed again, since an empty LC_ALL is not the same state for
    // the tests that follow.
    if (saved != nullptr)
        setenv("LC_ALL", kept.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

} // namespace

namespace {

namespace fs = std::filesystem;

// A folder of its own under the test's temporary folder, gone afterwards.
class ProbeFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named after the running test, so two tests of this fixture never share files.
        root = fs::path(shelltest::TmpDir()) / ("probes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left, since several tests begin by checking that a
        // file is absent.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        std::error_code error;
        // The form with an error code does not throw, so a folder that cannot be removed does not
        // fail the test.
        fs::remove_all(root, error);
        ::unsetenv("PELIDOR_MACHINE_REGISTRY");
    }
    CString Wide(const fs::path& path) const { return CString(path.string().c_str()); }
    fs::path root;
};

TEST_F(ProbeFolder, OrthoHomeComesFromTheLastInstalledPlanningProgram)
{
    ::setenv("PELIDOR_MACHINE_REGISTRY", (root / "machine").c_str(), 1);
    // Asked before the registry folder exists: a missing key gives an empty home, not an error.
    EXPECT_EQ(machine_probes::OrthoHome(3), L"") << "not installed";
    fs::create_directories(root / "machine/Wow6432Node");
    struct Case {
        const char* file;
        int runType;
        const wchar_t* home;
    };
    // Each text is a whole key file: the "[]" section is the base key and a named section a key
    // below it. In the first case LastInstalled leads to the section "OrthoView 7", whose home
    // "/opt/orthoview" comes back as "/opt/orthoview/".
    const Case cases[] = {
        // The installation named last, its home given a trailing slash.
        {"[]\nLastInstalled=\"OrthoView 7\"\n[OrthoView 7]\nOrthoHome=\"/opt/orthoview\"\n", 3, L"/opt/orthoview/"},
        {"[]\nLastInstalled=\"OrthoView 7\"\n[OrthoView 7]\nOrthoHome=\"/opt/orthoview/\"\n", 2, L"/opt/orthoview/"},
        // No last installation: the home of the base key itself.
        {"[]\nOrthoHome=\"/opt/ov\"\n", 3, L"/opt/ov/"},
        // A last installation without a home gives none, even when the base key has one.
        {"[]\nLastInstalled=\"Gone\"\nOrthoHome=\"/opt/ov\"\n", 3, L""},
        // The 64-bit view of a 32-bit system is another key.
        {"[]\nOrthoHome=\"/opt/ov\"\n", 0, L""},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case, so the home has to be read afresh on each
        // call.
        shelltest::WriteFile((root / "machine/Wow6432Node/Meridian Technique.ini").string(), c.file);
        EXPECT_EQ(machine_probes::OrthoHome(c.runType), CString(c.home)) << c.file << c.runType;
    }
}

TEST_F(ProbeFolder, PeerVueFolderOnlyWhenItHoldsSomething)
{
    const CString common = Wide(root / "Common");
    fs::create_directories(root / "Common");
    EXPECT_EQ(machine_probes::PeerVueFolder(common), L"") << "no PeerVue.ini";
    fs::create_directories(root / "peer");
    shelltest::WriteFile((root / "Common/PeerVue.ini").string(), "[INTEGRATION]\nPATH=" + (root / "peer").string() + "\n");
    EXPECT_EQ(machine_probes::PeerVueFolder(common), L"") << "an empty folder is no integration";
    shelltest::WriteFile((root / "peer/job.xml").string(), "<x/>");
    // One file in the folder is enough to make it count. The common folder is accepted with or
    // without a closing slash, and the answer carries one.
    EXPECT_EQ(machine_probes::PeerVueFolder(common + L"/"), Wide(root / "peer") + L"/");
    shelltest::WriteFile((root / "Common/PeerVue.ini").string(), "[INTEGRATION]\nPATH=\n");
    EXPECT_EQ(machine_probes::PeerVueFolder(common), L"");
}

TEST_F(ProbeFolder, CardiacSettingsNeedAllFourFolders)
{
    machine_probes::CardiacSettings settings;
    EXPECT_FALSE(machine_probes::ReadCardiacSettings(Wide(root), settings));
    shelltest::WriteFile((root / "MEDIS_MRCardiac.ini").string(),
                         "[QMASS]\nINSTALL_PATH=/opt/qmass\nTEMP_PATH=/data/qmass\n[QFLOW]\nINSTALL_PATH=/opt/qflow\n");
    // Three of the four folders are set here, the second temporary one is missing. The answer is
    // false, yet the values that were found are already in the structure, so a caller has to go by
    // the answer and not by the fields.
    EXPECT_FALSE(machine_probes::ReadCardiacSettings(Wide(root), settings));
    EXPECT_EQ(settings.qmassInstall, L"/opt/qmass");
    EXPECT_EQ(settings.qmassTemp, L"/data/qmass");
    EXPECT_EQ(settings.qflowTemp, L"");
    shelltest::WriteFile((root / "MEDIS_MRCardiac.ini").string(),
                         "[QMASS]\nINSTALL_PATH=/opt/qmass\nTEMP_PATH=/data/qmass\n[QFLOW]\nINSTALL_PATH=/opt/qflow\n"
                         "TEMP_PATH=/data/qflow\n");
    EXPECT_TRUE(machine_probes::ReadCardiacSettings(Wide(root), settings));
    EXPECT_EQ(settings.qflowInstall, L"/opt/qflow");
    EXPECT_EQ(settings.qflowTemp, L"/data/qflow");
}

TEST_F(ProbeFolder, OnlyTheRecordedDownloadFoldersOfTheHandOversGo)
{
    const fs::path qmass = root / "qmass";
    // Its parent folder does not exist yet, so recording has to create it.
    const fs::path record = root / "record/handovers.txt";
    for (const char* made : {"1.2.3", "1.2.4", "mine", "1.2.9"})
        fs::create_directories(qmass / made);
    shelltest::WriteFile((qmass / "1.2.3/load.txt").string(), "study_path=");
    shelltest::WriteFile((qmass / "settings.cfg").string(), "the program's own");
    // The empty second entry stands for a data folder that is not set; it must neither match a
    // folder nor disturb the first entry.
    const std::vector<CString> data = {Wide(qmass), CString()};
    struct Case {
        fs::path folder;
        bool recorded;
    };
    // A folder is taken when it is absolute, lies directly in a data folder and is named like a
    // UID. The order matters: the second case repeats the first to show that a known folder still
    // answers true.
    const Case cases[] = {
        {qmass / "1.2.3", true},
        {qmass / "1.2.3", true},  // once only
        {qmass / "mine", false},  // no UID
        {qmass / "1.2.4/../../outside", false},
        {qmass / "1.2.4" / "1.5", false},  // not directly in the data folder
        {root / "1.2.9", false},
        {fs::path("1.2.4"), false},  // relative
    };
    for (const Case& c : cases)
        EXPECT_EQ(machine_probes::RecordHandOverFolder(Wide(record), Wide(c.folder), data), c.recorded) << c.folder;
    // A data folder of "/" records nothing, so no start can empty the root.
    EXPECT_FALSE(machine_probes::RecordHandOverFolder(Wide(record), L"/1.2.3", {L"/"}));
    // One line although the folder was recorded twice, and none of the refused ones.
    EXPECT_EQ(shelltest::ReadFile(record.string()), (qmass / "1.2.3").string() + "\n");
    // A record changed by hand: its folder outside the data folders and its link stay.
    fs::create_directory_symlink(root, qmass / "1.2.7");
    // Adds four lines past the checks made when recording: a folder outside, the root, a link and
    // a name that is no UID. Removal has to check each line again by itself.
    std::ofstream(record, std::ios::app) << (root / "1.2.9").string() << "\n/\n" << (qmass / "1.2.7").string() << "\n"
                                         << (qmass / "mine").string() << "\n";
    fs::create_directories(root / "1.2.9");
    // The two are the folder 1.2.3 with its content and the link 1.2.7, which is removed as a link
    // while its target stays.
    EXPECT_EQ(machine_probes::RemoveRecordedHandOverFolders(Wide(record), data), 2);
    EXPECT_FALSE(fs::exists(qmass / "1.2.3"));
    // Asks about the link itself; a plain exists would follow it and answer for the target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(qmass / "1.2.7")));
    EXPECT_TRUE(fs::exists(root / "record")) << "the link was not followed";
    // 1.2.4 and 1.2.9 have fitting names but were never recorded under this folder, so a name
    // alone does not get a folder removed.
    for (const char* kept : {"1.2.4", "1.2.9", "mine", "settings.cfg"})
        EXPECT_TRUE(fs::exists(qmass / kept)) << kept;
    EXPECT_TRUE(fs::exists(root / "1.2.9"));
    // The record goes with the removal, so the next call finds nothing to do.
    EXPECT_FALSE(fs::exists(record));
    EXPECT_EQ(machine_probes::RemoveRecordedHandOverFolders(Wide(record), data), 0) << "nothing recorded";
}

} // namespace
