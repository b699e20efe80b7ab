// The load settings: the defaults written into an empty configuration (read back by xmllint),
// the steps a frame of each kind is fetched in per network type and modality, and settings
// edited by hand into shapes the loader must survive.
#include "LoaderTestHost.h"
#include "ViewerTestHost.h"

#include "viewer/loading/VLoadOrder.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kJpeg2000 = L"1.2.840.10008.1.2.4.90";
constexpr const wchar_t* kJpeg2000Only = L"1.2.840.10008.1.2.4.91";
constexpr const wchar_t* kJpegBaseline = L"1.2.840.10008.1.2.4.50";

class LoadSettingTest : public ::testing::Test {
protected:
    LoadSettingTest()
        : host(::testing::UnitTest::GetInstance()->current_test_info()->name()), settings(host.folder / "config.xml")
    {
        host.SetGlobal(1010, static_cast<IXSettingManager*>(&settings));
    }
    ~LoadSettingTest() override
    {
        loader.reset();
        delete CVLoaderNotifier::GetNotifier();
    }
    // The cumulated bytes of each step a frame of that size is fetched in.
    std::vector<unsigned long> Steps(const wchar_t* modality, const wchar_t* syntax, DWORD size = 1000000)
    {
        int progressive = -1;
        const std::vector<double> table = loader->GetProgressTable(modality, syntax, &progressive);
        CVLoadOrder order;
        order.SetStepTable(size, table.data(), progressive);
        std::vector<unsigned long> bytes;
        for (int i = 0; i <= CVLoadOrder::kMaxSteps && order.GetStep(i) >= 0.0; ++i)
            bytes.push_back(CVLoadOrder::StepBytes(size, order.GetStep(i)));
        return bytes;
    }
    std::string XPath(const std::string& expression)
    {
        std::string out;
        testkit::RunTool("xmllint --xpath \"" + expression + "\" " + testkit::Quote(settings.File()), &out);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
            out.pop_back();
        return out;
    }

    LoaderTestHost host;
    viewertesthost::SettingManagerFake settings;
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();
};

using Bytes = std::vector<unsigned long>;

TEST_F(LoadSettingTest, AnEmptyGeneralGetsTheDefaultsAndTheOfficeSteps)
{
    // Before any setting: the constructor's table, and no modality is switched on.
    EXPECT_EQ(Steps(L"CT", kJpeg2000), Bytes({1000000}));
    ASSERT_TRUE(settings.Load(L"<viewer_config><General/></viewer_config>"));
    ASSERT_EQ(loader->ReadLoadSetting(), 1);
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(XPath("string(/viewer_config/General/Load_Setting/@Type)"), "OFFICE");
    EXPECT_EQ(XPath("string(//Load_Setting/@Modality)"), "DEFAULT");
    EXPECT_EQ(XPath("string(//Load_Setting/@Pipelined_download)"), "1");
    EXPECT_EQ(XPath("count(//Load_Setting/Type)"), "2");
    EXPECT_EQ(XPath("count(//Load_Setting/Type/Modality)"), "14");
    EXPECT_EQ(XPath("count(//Modality[@On_Off='1'])"), "14");
    EXPECT_EQ(XPath("string(//Type[1]/@Name)"), "HOME");
    EXPECT_EQ(XPath("string(//Type[@Name='HOME']/@IS_High_Speed_Network)"), "0");
    EXPECT_EQ(XPath("count(//Type[@Name='HOME']/Modality[@ProgressTable='0.05/0.10/0.20/0.50/1.00/' and @Level='5'])"), "7");
    EXPECT_EQ(XPath("string(//Type[@Name='OFFICE']/@IS_High_Speed_Network)"), "1");
    EXPECT_EQ(XPath("count(//Type[@Name='OFFICE']/Modality[@ProgressTable='0.10/1.00/' and @Level='2'])"), "7");
    EXPECT_EQ(XPath("concat(//Type[2]/Modality[1]/@Name, //Type[2]/Modality[7]/@Name)"), "DEFAULTDR");
    EXPECT_EQ(loader->IsHighSpeedNetwork(), 1);

    EXPECT_EQ(Steps(L"CT", kJpeg2000), Bytes({100000, 1000000}));
    EXPECT_EQ(Steps(L"MR", kJpeg2000Only), Bytes({100000, 1000000}));
    EXPECT_EQ(Steps(L"CT", kJpegBaseline), Bytes({1000000}));
    EXPECT_EQ(Steps(L"CT", L"1.2.840.10008.1.2.1"), Bytes({1000000}));
    // Small frames load in one step whatever the table.
    EXPECT_EQ(Steps(L"CT", kJpeg2000, 4000), Bytes({4000}));

    // The complete setting is read again without being stored.
    ASSERT_EQ(loader->ReadLoadSetting(), 1);
    EXPECT_EQ(settings.saves, 1);
}

TEST_F(LoadSettingTest, TheSelectedTypeAndEachModalitysSwitch)
{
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
    EXPECT_EQ(Steps(L"CT", kJpeg2000), Bytes({1000000}));
    EXPECT_EQ(Steps(L"XA", kJpeg2000), Bytes({50000, 100000, 200000, 500000, 1000000}));
    EXPECT_EQ(Steps(L"CR", kJpeg2000), Bytes({50000, 100000}));
    // The entry without Level and On_Off gets both written back.
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(XPath("string(//Type[@Name='HOME']/Modality[@Name='MR']/@Level)"), "3");
    EXPECT_EQ(XPath("string(//Type[@Name='HOME']/Modality[@Name='MR']/@On_Off)"), "1");
    EXPECT_EQ(Steps(L"MR", kJpeg2000), Bytes({250000, 500000, 1000000}));

    // A type named nowhere leaves the tables as they were.
    ASSERT_TRUE(settings.Load(LR"(<viewer_config><General><Load_Setting Type="CLINIC" Pipelined_download="1">
        <Type Name="OFFICE" IS_High_Speed_Network="1">
          <Modality Name="DEFAULT" ProgressTable="0.10/1.00/" Level="2" On_Off="1"/>
        </Type></Load_Setting></General></viewer_config>)"));
    ASSERT_EQ(loader->ReadLoadSetting(), 1);
    EXPECT_EQ(loader->IsHighSpeedNetwork(), 0);
    EXPECT_EQ(Steps(L"XA", kJpeg2000), Bytes({50000, 100000, 200000, 500000, 1000000}));
}

TEST_F(LoadSettingTest, HandEditedValuesThatAreNoFractionsOrCounts)
{
    struct Case {
        const wchar_t* table;
        const wchar_t* level;
        Bytes steps;
    };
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
        EXPECT_EQ(loader->GetPipelinedDownload(), 1);
    }
    // Without a setting manager nothing is read.
    host.SetGlobal(1010, nullptr);
    EXPECT_EQ(loader->ReadLoadSetting(), 0);
}

} // namespace
