// Waveforms that are heavy to read, made at test time from the fixtures' 12-lead ECG: a
// million tiny private elements read in memory no faster than the file grows, content nested
// a thousand and ten thousand levels deep is refused with the reason, and every refusal and
// every page that shows less than the header promises says why.
#include "Kestrin/JqEcgDoc.h"

#include "WaveformFixtures.h"

#include "base/CodePage.h"
#include "testkit/HeavyFiles.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using kestrintest::FixtureFolder;
using testkit::Quote;

std::string HeavyNarrow(const CString& text)
{
    return base::ToNarrow(static_cast<const wchar_t*>(text), CP_UTF8);
}

// pydicom changes the base waveform (a Python statement on ds).
bool EditWaveform(const fs::path& base, const fs::path& out, const std::string& statement)
{
    const fs::path script = fs::path(out).replace_extension(".py");
    std::ofstream(script) << "import pydicom\nfrom pydicom.sequence import Sequence\nds = pydicom.dcmread("
                          << Quote(base) << ")\n" << statement << "\nds.save_as(" << Quote(out) << ")\n";
    return testkit::RunTool("/usr/bin/python3 " + Quote(script)) == 0;
}

class KestrinHeavyFileTest : public ::testing::Test {
protected:
    static fs::path Dir() { return fs::path(PELIDOR_TEST_TMP) / "heavy"; }

    static void SetUpTestSuite()
    {
        ASSERT_FALSE(FixtureFolder().empty());
        const fs::path dir = Dir();
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path ecg = FixtureFolder() / "ecg12.dcm";
        ASSERT_TRUE(testkit::AddManyElements(ecg, dir / "many100k.dcm", 100000));
        ASSERT_TRUE(testkit::AddManyElements(ecg, dir / "many1m.dcm", 1000000));
        ASSERT_TRUE(testkit::AddDeepContent(ecg, dir / "deep1000.dcm", 1000));
        ASSERT_TRUE(testkit::AddDeepContent(ecg, dir / "deep10000.dcm", 10000));
        ASSERT_TRUE(testkit::MakeBaseReport(dir / "report.dcm"));
        ASSERT_TRUE(EditWaveform(ecg, dir / "nochannels.dcm",
                                 "w = ds.WaveformSequence[0]\nw.NumberOfWaveformChannels = 0\n"
                                 "w.ChannelDefinitionSequence = Sequence([])\nw.WaveformData = b''"));
        const std::string whole = testkit::ReadFileBytes(ecg);
        std::ofstream(dir / "cut.dcm", std::ios::binary) << whole.substr(0, whole.size() / 2);
    }

    void TearDown() override { doc.OnCloseDocument(); }

    bool Open(const char* name) { return doc.OnOpenDocument((Dir() / name).wstring().c_str()) == TRUE; }

    CJqEcgDoc doc;
};

TEST_F(KestrinHeavyFileTest, RefusalsSayWhyTheFileShowsNothing)
{
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"deep1000.dcm", "The file is not a readable DICOM file: Sequences nest deeper than 200 levels."},
                 {"deep10000.dcm", "The file is not a readable DICOM file: Sequences nest deeper than 200 levels."},
                 {"cut.dcm", "The file is not a readable DICOM file: Unexpected end of data."},
                 {"report.dcm", "It holds no waveform (no waveform sequence): it is a \"SR\" object of SOP class "
                                "1.2.840.10008.5.1.4.1.1.88.33."},
                 {"nochannels.dcm", "It declares no waveform channels: there is nothing to draw."}};
    for (const auto& c : cases) {
        EXPECT_FALSE(Open(c.name)) << c.name;
        EXPECT_EQ(HeavyNarrow(doc.GetLastError()), c.reason) << c.name;
        EXPECT_EQ(doc.m_nChannels, 0u) << c.name;
    }
}

// Data that end before the samples the header declares are drawn as far as they go, and the
// page says the rest is missing.
TEST_F(KestrinHeavyFileTest, DataCutShortAreShownWithANotice)
{
    ASSERT_TRUE(doc.OnOpenDocument((FixtureFolder() / "truncated.dcm").wstring().c_str()));
    EXPECT_EQ(HeavyNarrow(doc.m_strNotice),
              "The waveform data end after 41 of the 5000 samples the header declares: the rest is missing.");
    ASSERT_TRUE(doc.OnOpenDocument((FixtureFolder() / "ecg12.dcm").wstring().c_str()));
    EXPECT_TRUE(doc.m_strNotice.IsEmpty());
}

TEST_F(KestrinHeavyFileTest, AMillionElementsReadInMemoryLinearInTheFile)
{
    ASSERT_TRUE(Open("many100k.dcm"));
    EXPECT_EQ(doc.m_nChannels, 12u);
    // The listing stops at a hundred thousand lines and counts the rest in its last.
    const std::string listing = HeavyNarrow(doc.m_strListing);
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 100001) << listing.substr(listing.size() - 200);
    EXPECT_NE(listing.find(" more lines not listed)\n", listing.size() - 40), std::string::npos)
        << listing.substr(listing.size() - 200);
    const auto read = [](const char* name) {
        return [name] {
            CJqEcgDoc reader;
            const bool read = reader.ReadWaveformFile((Dir() / name).wstring().c_str()) == TRUE;
            reader.OnCloseDocument();
            return read;
        };
    };
    const long small = testkit::PeakKilobytesOfReader(read("many100k.dcm"));
    const long large = testkit::PeakKilobytesOfReader(read("many1m.dcm"));
    ASSERT_GT(small, 0);
    ASSERT_GT(large, 0);
    EXPECT_LT(large, 10 * small) << small << " KiB for 10^5 elements, " << large << " KiB for 10^6";
    RecordProperty("peak_kib_for_1e5_elements", static_cast<int>(small));
    RecordProperty("peak_kib_for_1e6_elements", static_cast<int>(large));
}

} // namespace
