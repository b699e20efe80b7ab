// ECG records converted into report files: the files made at test time by the project's own
// MFER codec and by lxml, the report checked by xmllint and read back through the ECG
// engine's reader against the codec's leads.
#include "Corveth/CorvethWorkFolder.h"
#include "Corveth/EcgConvert.h"
#include "Corveth/EcgRecord.h"

#include "ecg/VyxREFile.h"

#include "base/CodePage.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Run with "make" to write the input records and with "check" to judge a finished report.
const fs::path kScript = fs::path(PELIDOR_TEST_DATA) / "records.py";

CString WidePath(const fs::path& path)
{
    return CString(base::ToWide(path.string(), CP_UTF8).c_str());
}

std::string NarrowPath(const CString& text)
{
    return base::ToNarrow(text.GetString(), CP_UTF8);
}

// The tests find the engine's slot through code; slot is only what the listing says.
struct ExpectedLead {
    int slot = 0;
    int code = -1;
    std::vector<short> samples;
};

// The codec's reading of a file: "lead frame slot code count raw-file" lines.
std::vector<ExpectedLead> ReadExpect(const fs::path& mfer, int* rate)
{
    // Leads keep the order of the listing, and only those of frame 0 are taken. A rate is the
    // third word of its line, the second being read into frame first. Without a rate line the
    // caller's value stays as it was, and without a listing the result is empty.
    std::vector<ExpectedLead> leads;
    std::ifstream in(mfer.string() + ".expect");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        int frame = 0;
        words >> kind >> frame;
        if (kind == "rate" && rate != nullptr)
            words >> *rate;
        if (kind != "lead" || frame != 0)
            continue;
        ExpectedLead lead;
        size_t count = 0;
        std::string raw;
        words >> lead.slot >> lead.code >> count >> raw;
        lead.samples.resize(count);
        std::ifstream data(raw, std::ios::binary);
        // Two bytes a sample, read straight into the shorts, so the raw file must have the byte
        // order of the machine.
        data.read(reinterpret_cast<char*>(lead.samples.data()), static_cast<std::streamsize>(count * 2));
        leads.push_back(std::move(lead));
    }
    return leads;
}

std::string Sha256(const fs::path& file)
{
    std::string out;
    testkit::RunTool("sha256sum " + testkit::Quote(file), &out);
    // sha256sum prints 64 hex digits and then the file name; only the digits are kept.
    return out.substr(0, 64);
}

// The records are made once for the suite, while each test gets a fixture of its own and with it a
// new m_folder. That is why tests can count the files in the folder from zero.
class CorvethConvertTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = fs::path(PELIDOR_TEST_TMP) / "records";
        // Files left by an earlier run would otherwise mix with the new ones.
        fs::remove_all(s_folder);
        std::string output;
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(kScript) + " make " + testkit::Quote(s_folder),
                                   &output),
                  0)
            << output;
        // The program's own folder goes below the test's.
        const fs::path temp = fs::path(PELIDOR_TEST_TMP) / "temp";
        fs::create_directories(temp);
        // This runs before the first fixture, and so the first work folder, is constructed; set
        // later, the variable would come too late for that folder.
        setenv("TMPDIR", temp.c_str(), 1);
    }

    tagECG_RECORD Record(const std::string& mfer, const std::string& xml) const
    {
        tagECG_RECORD record;
        record.mferpath = WidePath(s_folder / mfer);
        record.xmlpath = WidePath(s_folder / xml);
        return record;
    }

    // A new VyxREFile for each conversion keeps one record's data out of the next. On success the
    // path of the report is in record.reportpath.
    int Convert(tagECG_RECORD& record)
    {
        VyxREFile file(nullptr, 1, nullptr);
        return ConvertRecord(file, record, m_folder.Path());
    }

    std::vector<fs::path> FolderFiles()
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(NarrowPath(m_folder.Path())))
            files.push_back(entry.path());
        return files;
    }

    static fs::path s_folder;
    CCorvethWorkFolder m_folder;
};

fs::path CorvethConvertTest::s_folder;

TEST_F(CorvethConvertTest, ReportsHoldTheDocumentsFieldsAndEveryLeadInItsSlot)
{
    // A zero means that the expected value is not fixed here: the rate then comes from the codec's
    // listing and the amplitude is not compared. For norate.mwf the report must hold 500 and 1.0.
    const struct {
        const char* mfer;
        const char* xml;
        int rate; // 0: the codec's
        double amplitude; // 0: the codec's resolution
    } cases[] = {
        {"twelve.mwf", "full.xml", 0, 0},
        {"eight.MWF", "short.xml", 0, 0},
        {"norate.mwf", "zone.xml", 500, 1.0},
        {"twelve.mwf", "bornbefore.xml", 0, 0},
        {"twelve.mwf", "bornafter.xml", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mfer);
        tagECG_RECORD record = Record(c.mfer, c.xml);
        ASSERT_EQ(Convert(record), 1);
        const fs::path report = NarrowPath(record.reportpath);
        // The work folder's path ends in a slash, which parent_path drops, so it is put back for
        // the comparison.
        EXPECT_EQ(report.parent_path().string() + "/", NarrowPath(m_folder.Path()));
        std::string output;
        // The script knows its cases by the document's name without extension: full.xml is checked
        // as "full".
        const std::string xmlCase = fs::path(c.xml).stem().string();
        testkit::RunTool("/usr/bin/python3 " + testkit::Quote(kScript) + " check " + testkit::Quote(report) + " " +
                             xmlCase,
                         &output);
        EXPECT_EQ(output, "ok\n");

        // A second reader object makes sure the values come from the written file and not from
        // what the conversion left in memory.
        VyxREFile read(nullptr, 1, nullptr);
        ASSERT_TRUE(read.Open(record.reportpath));
        int rate = 0;
        const std::vector<ExpectedLead> leads = ReadExpect(s_folder / c.mfer, &rate);
        // The listing must have 12 leads for eight.MWF as well.
        ASSERT_EQ(leads.size(), 12u);
        EXPECT_EQ(read.m_WaveInfo.nLeadCount, 12);
        EXPECT_EQ(read.m_WaveInfo.nSamplingRate, c.rate != 0 ? c.rate : rate);
        if (c.amplitude != 0) {
            EXPECT_DOUBLE_EQ(read.m_WaveInfo.dAmplitude, c.amplitude);
        }
        for (const ExpectedLead& lead : leads) {
            const int slot = EngineLeadOfMferCode(lead.code);
            // Stops before a negative slot, the answer for a code without an engine lead, could
            // index Waves.
            ASSERT_GE(slot, 0) << lead.code;
            const VyxREWave& wave = read.m_WaveInfo.Waves[slot];
            EXPECT_EQ(NarrowPath(wave.strLeadName), NarrowPath(VyxREFile::GetLeadString(static_cast<VYX_ECG_LEAD>(slot))));
            // The lengths have to agree before std::equal runs, because it reads as many samples
            // from the wave as the listing has, whatever the wave holds.
            ASSERT_EQ(wave.GetSampleCount(), static_cast<int>(lead.samples.size())) << slot;
            EXPECT_TRUE(std::equal(lead.samples.begin(), lead.samples.end(), wave.GetWave())) << NarrowPath(wave.strLeadName);
        }
    }
}

// Guards the choice of a slot by lead code. Going by position, the third channel would land in the
// slot of III.
TEST_F(CorvethConvertTest, EightChannelsNameTheChestLeadsByTheirCodes)
{
    tagECG_RECORD record = Record("eight.MWF", "full.xml");
    ASSERT_EQ(Convert(record), 1);
    VyxREFile read(nullptr, 1, nullptr);
    ASSERT_TRUE(read.Open(record.reportpath));
    const std::vector<ExpectedLead> leads = ReadExpect(s_folder / "eight.MWF", nullptr);
    // The codec's third channel is V1 (code 3): its samples are named V1, not III.
    ASSERT_EQ(leads[2].code, 3);
    const VyxREWave& v1 = read.m_WaveInfo.Waves[VYX_ECG_LEAD_V1];
    EXPECT_EQ(NarrowPath(v1.strLeadName), "V1");
    ASSERT_EQ(v1.GetSampleCount(), static_cast<int>(leads[2].samples.size()));
    EXPECT_TRUE(std::equal(leads[2].samples.begin(), leads[2].samples.end(), v1.GetWave()));
}

TEST_F(CorvethConvertTest, ThirtyWavesWithoutCodesFillTheTwentyTwoSlots)
{
    tagECG_RECORD record = Record("waves30.mwf", "short.xml");
    ASSERT_EQ(Convert(record), 1);
    // The file holds every slot; the engine reads the lead count's first ones (12 stays).
    std::string names;
    testkit::RunTool("xmllint --xpath '//WaveInfo/WaveData/Name/text()' " + testkit::Quote(NarrowPath(record.reportpath)),
                     &names);
    std::string expected;
    // One name a line in slot order, so a missing, repeated or swapped slot makes the texts
    // differ.
    for (int slot = 0; slot < VYX_ECG_LEAD_COUNT; ++slot)
        expected += NarrowPath(VyxREFile::GetLeadString(static_cast<VYX_ECG_LEAD>(slot))) + "\n";
    EXPECT_EQ(names, expected);
    VyxREFile read(nullptr, 1, nullptr);
    ASSERT_TRUE(read.Open(record.reportpath));
    const std::vector<ExpectedLead> leads = ReadExpect(s_folder / "waves30.mwf", nullptr);
    // Also keeps the index into leads below in range.
    ASSERT_EQ(leads.size(), 30u);
    EXPECT_EQ(read.m_WaveInfo.nLeadCount, 12);
    // Without codes the position decides: wave 0 goes to slot 0, wave 1 to slot 1, and so on.
    for (int slot = 0; slot < 12; ++slot) {
        const VyxREWave& wave = read.m_WaveInfo.Waves[slot];
        ASSERT_EQ(wave.GetSampleCount(), 200) << slot;
        EXPECT_TRUE(std::equal(leads[slot].samples.begin(), leads[slot].samples.end(), wave.GetWave())) << slot;
    }
    EXPECT_EQ(read.m_WaveInfo.nSamplingRate, 500);
    EXPECT_DOUBLE_EQ(read.m_WaveInfo.dAmplitude, 1.0);
}

TEST_F(CorvethConvertTest, ReportsGoToTheProgramsFolderNeverBesideTheSource)
{
    // This file stands beside the source under a report-like name, so a conversion that wrote
    // there could overwrite it; its hash must stay the same throughout.
    const fs::path users = s_folder / "twelve_Vyx.xml";
    const std::string before = Sha256(users);
    tagECG_RECORD first = Record("twelve.mwf", "full.xml");
    tagECG_RECORD second = Record("twelve.mwf", "full.xml");
    ASSERT_EQ(Convert(first), 1);
    ASSERT_EQ(Convert(second), 1);
    // Converting the same source twice must give two files, not one written over.
    EXPECT_NE(NarrowPath(first.reportpath), NarrowPath(second.reportpath));
    EXPECT_EQ(Sha256(users), before);
    EXPECT_EQ(FolderFiles().size(), 2u);
    const fs::path folder = NarrowPath(m_folder.Path());
    // Only the owner may read, write or enter the folder; any bit for group or others fails the
    // comparison.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // Removing the folder takes both reports with it but must not touch the user's file.
    m_folder.Remove();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(Sha256(users), before);
}

// Each failure says why; counts that the file's channel descriptions contradict are refused
// without asking for each declared lead.
TEST_F(CorvethConvertTest, BadInputIsNotConvertedAndLeavesNothing)
{
    const struct {
        const char* mfer;
        const char* xml;
        // Compared as a substring, so the rest of the wording may change.
        const char* why;  // a part of the reason
    } cases[] = {
        {"twelve.mwf", "noid.xml", "no patient id"},
        {"twelve.mwf", "notxml.xml", "does not read"},
        {"twelve.mwf", "missing.xml", "does not read"},
        {"truncated.mwf", "full.xml", "The MFER file does not read: an item runs past its end"},
        {"missing.mwf", "full.xml", "The MFER file is missing: no such file."},
        {"blocknegative.mwf", "full.xml", "The MFER file's block length (-100) is not a positive number"},
        {"sequencesnegative.mwf", "full.xml", "The MFER file's sequence count (-1) is not a positive number"},
        {"twelve.mwf", "twelve.mwf", "does not read"},
        {"empty.mwf", "full.xml", "it is empty"},
        {"channels255.mwf", "full.xml", "declares 255 channels but describes 12"},
        {"channelsmax.mwf", "full.xml", "declares 2147483647 channels but describes 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mfer) + " " + c.xml);
        tagECG_RECORD record = Record(c.mfer, c.xml);
        VyxREFile file(nullptr, 1, nullptr);
        CString reason;
        // The checks from here on do not stop the loop, so one failing case still lets the others
        // run.
        EXPECT_EQ(ConvertRecord(file, record, m_folder.Path(), &reason), 0);
        EXPECT_NE(base::ToNarrow(reason.GetString(), CP_UTF8).find(c.why), std::string::npos)
            << base::ToNarrow(reason.GetString(), CP_UTF8);
        EXPECT_TRUE(record.reportpath.IsEmpty());
        // The cases share one folder, so a file left by one of them also shows in those after it.
        EXPECT_TRUE(FolderFiles().empty());
    }
}

} // namespace
