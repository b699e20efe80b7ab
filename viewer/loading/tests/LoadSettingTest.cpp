// The load settings: the defaults written into an empty configuration (read back by xmllint),
// the steps a frame of each kind is fetched in per network type and modality, and settings
// edited by hand into shapes the loader must survive.
#include "LoaderStudy.h"
#include "LoaderTestHost.h"
#include "RangeServer.h"
#include "ViewerTestHost.h"

#include "viewer/loading/VLoadOrder.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"

#include "viewer/loading/LoaderTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The two JPEG 2000 transfer syntaxes, .90 and .91, are the ones whose frames are expected in
// several steps. Baseline JPEG (.50) stands for the rest, which are fetched whole whatever the
// table says.
constexpr const wchar_t* kJpeg2000 = L"1.2.840.10008.1.2.4.90";
constexpr const wchar_t* kJpeg2000Only = L"1.2.840.10008.1.2.4.91";
constexpr const wchar_t* kJpegBaseline = L"1.2.840.10008.1.2.4.50";

// Feeds the loader a configuration through the settings fake, then looks at the result from two
// sides: Steps() asks the loader what it would fetch, and XPath() asks the stored file what was
// written back. No worker thread is started here, so orders are served by calling ProcessOneOrder
// from the test itself.
class LoadSettingTest : public ::testing::Test {
protected:
    // The settings file lies in the folder of the running test, so settings can be built only
    // after host. The loader exists before the setting manager is registered in this body, which
    // works because the manager is looked up when ReadLoadSetting runs.
    LoadSettingTest()
        : host(::testing::UnitTest::GetInstance()->current_test_info()->name()), settings(host.folder / "config.xml")
    {
        host.SetGlobal(1010, static_cast<IXSettingManager*>(&settings));
    }
    // The loader goes before the notifier, and both go while host and settings still stand, since
    // members are destroyed only after this body.
    ~LoadSettingTest() override
    {
        loader.reset();
        CVLoaderNotifier::DestroyNotifier();
    }
    // The cumulated bytes of each step a frame of that size is fetched in.
    std::vector<unsigned long> Steps(const wchar_t* modality, const wchar_t* syntax, DWORD size = 1000000)
    {
        // GetProgressTable answers the fractions for a modality and syntax and sets the
        // progressive flag; the order turns both into its step list for a frame of this size. With
        // 0.05/0.10 and 1000000 bytes the result is 50000 and 100000: totals reached so far, not
        // the length of each piece.
        int progressive = -1;
        const std::vector<double> table = loader->GetProgressTable(modality, syntax, &progressive);
        CVLoadOrder order;
        order.SetStepTable(size, table.data(), progressive);
        std::vector<unsigned long> bytes;
        // The list ends at the first negative step; the index bound is the backstop.
        for (int i = 0; i <= CVLoadOrder::kMaxSteps && order.GetStep(i) >= 0.0; ++i)
            bytes.push_back(CVLoadOrder::StepBytes(size, order.GetStep(i)));
        return bytes;
    }
    // Queries the file on disc rather than the loader's or the fake's memory, so it proves what
    // was stored. The expression is passed inside double quotes, so literals in it must use single
    // ones. A failing tool shows up as an answer that does not match.
    std::string XPath(const std::string& expression)
    {
        std::string out;
        testkit::RunTool("xmllint --xpath \"" + expression + "\" " + testkit::Quote(settings.File()), &out);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
            out.pop_back();
        return out;
    }

    // Declaration order counts: settings is initialised from host.folder, and the loader comes
    // last so that it is built after both.
    LoaderTestHost host;
    viewertesthost::SettingManagerFake settings;
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();
};

using StepSizeList = std::vector<unsigned long>;

TEST_F(LoadSettingTest, AnEmptyGeneralGetsTheDefaultsAndTheOfficeSteps)
{
    // Before any setting: the constructor's table, and no modality is switched on.
    EXPECT_EQ(Steps(L"CT", kJpeg2000), StepSizeList({1000000}));
    // An empty General holds no Load_Setting at all, so the read has to create the element with
    // its types and modalities.
    ASSERT_TRUE(settings.Load(L"<viewer_config><General/></viewer_config>"));
    ASSERT_EQ(loader->ReadLoadSetting(), 1);
    // Everything missing is filled in first and stored with one save, not one save per added
    // attribute.
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(XPath("string(/viewer_config/General/Load_Setting/@Type)"), "OFFICE");
    EXPECT_EQ(XPath("string(//Load_Setting/@Modality)"), "DEFAULT");
    EXPECT_EQ(XPath("string(//Load_Setting/@Pipelined_download)"), "1");
    EXPECT_EQ(XPath("count(//Load_Setting/Type)"), "2");
    // Two types with seven modalities each make 14, and each of them starts switched on.
    EXPECT_EQ(XPath("count(//Load_Setting/Type/Modality)"), "14");
    EXPECT_EQ(XPath("count(//Modality[@On_Off='1'])"), "14");
    EXPECT_EQ(XPath("string(//Type[1]/@Name)"), "HOME");
    EXPECT_EQ(XPath("string(//Type[@Name='HOME']/@IS_High_Speed_Network)"), "0");
    EXPECT_EQ(XPath("count(//Type[@Name='HOME']/Modality[@ProgressTable='0.05/0.10/0.20/0.50/1.00/' and @Level='5'])"), "7");
    EXPECT_EQ(XPath("string(//Type[@Name='OFFICE']/@IS_High_Speed_Network)"), "1");
    EXPECT_EQ(XPath("count(//Type[@Name='OFFICE']/Modality[@ProgressTable='0.10/1.00/' and @Level='2'])"), "7");
    // Joins the first and the seventh name, DEFAULT and DR, to pin both ends of the modality list
    // in one comparison.
    EXPECT_EQ(XPath("concat(//Type[2]/Modality[1]/@Name, //Type[2]/Modality[7]/@Name)"), "DEFAULTDR");
    EXPECT_EQ(loader->IsHighSpeedNetwork(), 1);

    // OFFICE is the type selected by default, so its table 0.10/1.00 applies: 100000 bytes, then
    // the full 1000000.
    EXPECT_EQ(Steps(L"CT", kJpeg2000), StepSizeList({100000, 1000000}));
    EXPECT_EQ(Steps(L"MR", kJpeg2000Only), StepSizeList({100000, 1000000}));
    EXPECT_EQ(Steps(L"CT", kJpegBaseline), StepSizeList({1000000}));
    EXPECT_EQ(Steps(L"CT", L"1.2.840.10008.1.2.1"), StepSizeList({1000000}));
    // Small frames load in one step whatever the table.
    EXPECT_EQ(Steps(L"CT", kJpeg2000, 4000), StepSizeList({4000}));

    // The complete setting is read again without being stored.
    ASSERT_EQ(loader->ReadLoadSetting(), 1);
    // Still one save: the second read found nothing to add. A loader that stored on each read
    // would count 2 here.
    EXPECT_EQ(settings.saves, 1);
}

TEST_F(LoadSettingTest, TheSelectedTypeAndEachModalitysSwitch)
{
    // HOME is selected and its entries each try something else: CT is switched off, MR lacks Level
    // and On_Off, CR has a Level below the length of its table, and modalities without an entry
    // have to fall back on DEFAULT.
    ASSERT_TRUE(settings.Load(LR"(<viewer_config><General><Load_Setting Type="HOME" Pipelined_download="0" Timeout="30">
        <Type Name="HOME" IS_High_Speed_Network="0">
          <Modality Name="DEFAULT" ProgressTable="0.05/0.10/0.20/0.50/1.00/" Level="5" On_Off="1"/>
          <Modality Name="CT" ProgressTable="0.05/0.10/0.20/0.50/1.00/" Level="5" On_Off="0"/>
          <Modality Name="MR" ProgressTable="0.25/0.50/1.00/"/>
          <Modality Name="CR" ProgressTable="0.05/0.10/0.20/0.50/1.00/" Level="2" On_Off="1"/>
        </Type>
        <Type Name="OFFICE" IS_High_Speed_Network="1">
          <Modality Name="DEFAULT" ProgressTable="0.10/1.00/" Level="2" On_Off="1"/>
        </Type></Load_Setting></General></viewer_config>)"));
    ASSERT_EQ(loader->ReadLoadSetting(), 1);
    EXPECT_EQ(loader->IsHighSpeedNetwork(), 0);
    EXPECT_EQ(loader->GetPipelinedDownload(), 0);
    // Switched off means one step of the whole frame, although CT has a table of five.
    EXPECT_EQ(Steps(L"CT", kJpeg2000), StepSizeList({1000000}));
    EXPECT_EQ(Steps(L"XA", kJpeg2000), StepSizeList({50000, 100000, 200000, 500000, 1000000}));
    // Level caps the steps: of five fractions the first two are kept, so the list ends at 100000
    // and does not reach the whole frame.
    EXPECT_EQ(Steps(L"CR", kJpeg2000), StepSizeList({50000, 100000}));
    // The entry without Level and On_Off gets both written back.
    EXPECT_EQ(settings.saves, 1);
    // The missing Level becomes the number of fractions in the entry's own table, three for
    // 0.25/0.50/1.00, and a missing switch counts as on.
    EXPECT_EQ(XPath("string(//Type[@Name='HOME']/Modality[@Name='MR']/@Level)"), "3");
    EXPECT_EQ(XPath("string(//Type[@Name='HOME']/Modality[@Name='MR']/@On_Off)"), "1");
    EXPECT_EQ(Steps(L"MR", kJpeg2000), StepSizeList({250000, 500000, 1000000}));

    // A type named nowhere leaves the tables as they were.
    ASSERT_TRUE(settings.Load(LR"(<viewer_config><General><Load_Setting Type="CLINIC" Pipelined_download="1">
        <Type Name="OFFICE" IS_High_Speed_Network="1">
          <Modality Name="DEFAULT" ProgressTable="0.10/1.00/" Level="2" On_Off="1"/>
        </Type></Load_Setting></General></viewer_config>)"));
    // The read still answers 1. Had the OFFICE entry been taken instead, the network would now be
    // high speed and XA would have two steps; both checks below still see HOME's values from the
    // first read.
    ASSERT_EQ(loader->ReadLoadSetting(), 1);
    EXPECT_EQ(loader->IsHighSpeedNetwork(), 0);
    EXPECT_EQ(Steps(L"XA", kJpeg2000), StepSizeList({50000, 100000, 200000, 500000, 1000000}));
}

TEST_F(LoadSettingTest, HandEditedValuesThatAreNoFractionsOrCounts)
{
    struct Case {
        const wchar_t* table;
        const wchar_t* level;
        StepSizeList steps;
    };
    // Entries that are not fractions up to 1 are dropped and the rest keep their order: 0.3/x/0.6
    // gives 300000 and 600000. When nothing usable is left, the frame comes in one step. A Level
    // that is zero, negative, too large or no number gives way to the count of usable entries.
    const std::vector<Case> cases = {
        {L"abc/", L"1", {1000000}},
        {L"-0.5/2/", L"2", {1000000}},
        {L"0.3/x/0.6", L"3", {300000, 600000}},
        {L"0.3/0.6", L"2", {300000, 600000}},
        {L"0.10/1.00/", L"0", {100000, 1000000}},
        {L"0.10/1.00/", L"-4", {100000, 1000000}},
        {L"0.10/1.00/", L"999", {100000, 1000000}},
        {L"0.10/1.00/", L"two", {100000, 1000000}},
        {L"", L"", {1000000}},
        {L"1e400/nan/0.5/", L"3", {500000}},
    };
    // One loader reads all the cases in turn, so a table left over from the case before would
    // show: the empty table follows one of two steps and must still give a single step.
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(CStringA(test.table)) + " level " + std::string(CStringA(test.level)));
        CString text;
        text.Format(LR"(<viewer_config><General><Load_Setting Type="HOME" Timeout="x" Pipelined_download="yes">
            <Type Name="HOME" IS_High_Speed_Network="fast">
              <Modality Name="DEFAULT" ProgressTable="%s" Level="%s" On_Off="1"/>
            </Type></Load_Setting></General></viewer_config>)",
                    test.table, test.level);
        ASSERT_TRUE(settings.Load(text));
        ASSERT_EQ(loader->ReadLoadSetting(), 1);
        EXPECT_EQ(Steps(L"CT", kJpeg2000), test.steps);
        EXPECT_EQ(loader->IsHighSpeedNetwork(), 0);
        // The text "yes" is taken as the default 1, not as the 0 a plain number conversion would
        // make of it; "fast" above ends as 0.
        EXPECT_EQ(loader->GetPipelinedDownload(), 1);
    }
    // Without a setting manager nothing is read.
    host.SetGlobal(1010, nullptr);
    EXPECT_EQ(loader->ReadLoadSetting(), 0);
}

// The byte ranges a web server is asked for: a JPEG 2000 frame of about a megabyte in the
// selected type's steps, other frames and a modality switched off in one.
TEST_F(LoadSettingTest, WebFramesComeInTheStepsOfTheSelectedType)
{
    // Fixed memory figures keep the outcome independent of the machine the test runs on.
    SetMachineMemory(16ull << 30, 8ull << 30);
    ASSERT_TRUE(host.StartDicom());
    rangeserver::RangeServer server(host.folder / "web", false);
    ASSERT_TRUE(server.Running());
    const std::string uid = "1.2.826.0.1.3680043.2.1125.9.5";
    const fs::path source = host.folder / "ct.src.dcm";
    // Random 8-bit samples hardly compress, so the JPEG 2000 frame stays large enough to be split;
    // the size check further down guards this. Eight bits also suit the baseline JPEG made from
    // the same source.
    ASSERT_TRUE(loaderstudy::MakeImage(source, uid, 1000, 1000, 1, 8, 21));
    ASSERT_EQ(testkit::RunTool("gdcmconv --j2k " + testkit::Quote(source) + " " + testkit::Quote(server.Root() / "j2k.dcm")), 0);
    ASSERT_EQ(testkit::RunTool("dcmcjpeg +eb " + testkit::Quote(source) + " " + testkit::Quote(server.Root() / "jpeg.dcm")), 0);

    struct Case {
        const char* name;
        const wchar_t* type;
        const wchar_t* ctSwitch;
        const char* file;
        const wchar_t* syntax;
        std::vector<double> fractions;
    };
    // The fractions are the totals each request should reach. Baseline JPEG gets one request
    // although HOME's table is switched on, and the last case differs from "home" only in the CT
    // switch.
    const std::vector<Case> cases = {
        {"office", L"OFFICE", L"1", "j2k.dcm", kJpeg2000, {0.10, 1.0}},
        {"home", L"HOME", L"1", "j2k.dcm", kJpeg2000, {0.05, 0.10, 0.20, 0.50, 1.0}},
        {"baseline", L"HOME", L"1", "jpeg.dcm", kJpegBaseline, {1.0}},
        {"switched off", L"HOME", L"0", "j2k.dcm", kJpeg2000, {1.0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CString text;
        text.Format(LR"(<viewer_config><General><Load_Setting Type="%s" Pipelined_download="1">
            <Type Name="HOME" IS_High_Speed_Network="0">
              <Modality Name="DEFAULT" ProgressTable="0.05/0.10/0.20/0.50/1.00/" Level="5" On_Off="1"/>
              <Modality Name="CT" ProgressTable="0.05/0.10/0.20/0.50/1.00/" Level="5" On_Off="%s"/>
            </Type>
            <Type Name="OFFICE" IS_High_Speed_Network="1">
              <Modality Name="CT" ProgressTable="0.10/1.00/" Level="2" On_Off="1"/>
            </Type></Load_Setting></General></viewer_config>)",
                    test.type, test.ctSwitch);
        ASSERT_TRUE(settings.Load(text));
        // Each case has its own loader, so no table, queue or kept header carries over from the
        // one before.
        auto web = std::make_unique<CVLoader>();
        ASSERT_EQ(web->ReadLoadSetting(), 1);
        loaderstudy::TestStudy records;
        // The modality that selects the table is the one of the series record. The file itself
        // says MR, so the switched-off case passes only if CT is taken from here.
        records.series->SetModality(L"CT");
        CVDataInstanceInfo* instance = records.Add(server.Root() / test.file, uid, test.syntax);
        // Add read the attributes from the file on disc; from here on the record names the web
        // address instead, and the share name "web" goes with it.
        instance->Identity().GetFilePathList()[0] = loaderstudy::Wide(server.Url(std::string("/") + test.file));
        instance->Locations().GetShareNames()[0] = L"web";
        CString id(L"header");
        CString type;
        void* header = nullptr;
        // The header comes first because it tells where the frame lies; offset and size are needed
        // below to work out the expected ranges.
        ASSERT_EQ(web->Request(LTT_LUMEQ_HEADER, instance, id, type, &header, 0, 0, 1), 3);
        CVDataFrameInfo* frame = instance->GetFrameInfo(0);
        const DWORD offset = frame->GetFrameOffset(0);
        const DWORD size = frame->GetFrameSize(0);
        ASSERT_GT(size, 500000u);
        // Drops the requests the header took, so that the log holds the frame's ranges alone.
        server.ClearLog();
        CString caller(L"view");
        CString imageType(L"0");
        void* out = nullptr;
        ASSERT_EQ(web->Request(LTT_IMAGE, frame, caller, imageType, &out, 0, 0, 0), 3);
        // The turn limit keeps an order that never finishes from hanging the test; the log
        // comparison then fails instead.
        for (int turn = 0; turn < 50 && web->OrderQueueOf(0).GetCount() > 0; ++turn)
            ASSERT_EQ(web->ProcessOneOrder(), 1);
        std::vector<std::string> expected;
        DWORD from = 0;
        // Ranges must join without gap or overlap, and their last byte is inclusive. For a frame
        // of 1000000 bytes at offset 2000, the fractions 0.10 and 1.0 give 2000-101999 and
        // 102000-1001999.
        for (const double fraction : test.fractions) {
            const DWORD to = CVLoadOrder::StepBytes(size, fraction);
            expected.push_back("/" + std::string(test.file) + "|bytes=" + std::to_string(offset + from) + "-" +
                               std::to_string(offset + to - 1) + "|0");
            from = to;
        }
        EXPECT_EQ(server.Log(), expected);
        EXPECT_EQ(records.Status(instance, 0), FDS_DECODED);
        // Reset by hand because records, declared after web, would otherwise be destroyed while
        // the loader still stands. The notifier follows the loader, as in the fixture's
        // destructor.
        web.reset();
        CVLoaderNotifier::DestroyNotifier();
    }
}

} // namespace
