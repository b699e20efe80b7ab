// The general viewer options of viewer_config/General: defaults written when missing, values
// read back, the thumbnail-bar option writers and the recent buttons.
#include "ConfigTestHost.h"

#include "api/config/LoadedModule.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VToolsInfoData.h"

#include <gtest/gtest.h>

namespace toolboxdatamanagertest {

// Registers the settings document under kGlobalSettingManager before each test body, so a manager
// created in the body reads from and saves to it. gtest builds a new fixture for each test, so the
// settings.saves counter and the document start fresh.
class Fixture : public testing::Test {
protected:
    void SetUp() override { lookups.Set(corbant::kGlobalSettingManager, &settings); }
    configtest::Lookups lookups;
    configtest::Settings settings;
};

// Calls an indexed getter through a member pointer for 0 to count - 1, so one helper serves the
// three column lists. Passing a count one higher than the real one also shows what the getter
// answers past the end.
std::vector<int> Columns(const CVToolboxDataManager& manager, int (CVToolboxDataManager::*get)(int) const, int count)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back((manager.*get)(i));
    return ids;
}

} // namespace toolboxdatamanagertest

using ToolboxDataManagerTest = toolboxdatamanagertest::Fixture;

TEST_F(ToolboxDataManagerTest, EmptyGeneralGainsEveryDefault)
{
    // General is present but has no children, so each value checked below has to come from
    // Initialize itself.
    ASSERT_TRUE(settings.Load("<viewer_config><General/></viewer_config>"));
    CVToolboxDataManager manager;
    ASSERT_EQ(manager.Initialize(), 1);
    // The defaults are first checked in the written XML through XPath, apart from the manager's
    // getters, which are checked further down.
    const auto file = settings.Write("general_defaults.xml");
    using configtest::XPath;
    // concat joins three one-digit values: "100" is Next_operation 1, Close_mode 0 and
    // Save_change_images 0.
    EXPECT_EQ(XPath(file, "concat(//Exam_close_option/Next_operation, //Exam_close_option/Close_mode, "
                          "//Exam_close_option/Save_change_images)"),
              "100");
    EXPECT_EQ(XPath(file, "concat(//Simple_dicated_option/Next_operation, //Simple_dicated_option/Close_mode, "
                          "//Simple_dicated_option/Save_change_images)"),
              "100");
    // The third part counts the attribute instead of reading it, because a missing attribute would
    // read as an empty string. The count of 0 shows that no tn_scrollbar default is written.
    EXPECT_EQ(XPath(file, "concat(//tb_opt/@series_desc, '|', //tb_opt/@series_order, '|', "
                          "count(//tb_opt/@tn_scrollbar))"),
              "0|0|0");
    // Each id is followed by a slash, the last one included, so this text holds eight ids.
    EXPECT_EQ(XPath(file, "string(//General/Exam_Information/Opened_Exam)"), "0/9/2/1/5/11/16/17/");
    EXPECT_EQ(XPath(file, "string(//General/Exam_Information/Related_Exam)"), "0/9/5/11/16/17/");
    EXPECT_EQ(XPath(file, "string(//General/Exam_Information/IS_Titlebar)"), "0/9/5/14/16/17/");
    // A slash ends an id and a bar ends a group: the text stands for the groups {5, 6}, {9} and
    // {11}.
    EXPECT_EQ(XPath(file, "string(//General/Exam_Information/PatientTab_Info)"), "5/6/|9/|11/|");
    // All the defaults go out in one save, not one save per value.
    EXPECT_EQ(settings.saves, 1);

    using toolboxdatamanagertest::Columns;
    // The count is 8 and index 8 is asked for as well, which yields the closing -1.
    EXPECT_EQ(Columns(manager, &CVToolboxDataManager::GetExamInfo, manager.GetExamInfoCount() + 1),
              (std::vector<int>{0, 9, 2, 1, 5, 11, 16, 17, -1}));
    EXPECT_EQ(Columns(manager, &CVToolboxDataManager::GetRelatedExamInfo, manager.GetRelatedExamInfoCount()),
              (std::vector<int>{0, 9, 5, 11, 16, 17}));
    EXPECT_EQ(Columns(manager, &CVToolboxDataManager::GetISTitleBarInfo, manager.GetISTitleBarInfoCount()),
              (std::vector<int>{0, 9, 5, 14, 16, 17}));
    // Group 0 holds 5 and 6. Group 2 starts with 11, and group 3 does not exist, so it reads as
    // -1.
    EXPECT_EQ(manager.GetPatientTabInfoCount(0), 2);
    EXPECT_EQ(manager.GetPatientTabInfo(2, 0), 11);
    EXPECT_EQ(manager.GetPatientTabInfo(3, 0), -1);

    // A second profile reads the stored lists anew and stores nothing.
    EXPECT_EQ(manager.Initialize(), 1);
    // The count is still 8 and not 16, so a repeated Initialize replaces the lists instead of
    // adding to them.
    EXPECT_EQ(manager.GetExamInfoCount(), 8);
    EXPECT_EQ(manager.GetPatientTabInfoCount(0), 2);
    EXPECT_EQ(settings.saves, 1);
}

TEST_F(ToolboxDataManagerTest, StoredValuesAreReadAndNonNumbersReadAsZero)
{
    // The general member is the XML placed inside General; the other members are what the getters
    // must return for it. tabs holds one id list for each of the three patient tab groups.
    struct Case {
        const char* general;
        int next, mode, save;
        std::vector<int> opened;
        std::vector<int> tabs[3];
        int seriesDesc;
    };
    // In the first case "5/6/||11/|" has nothing between two bars, so group 1 is empty and 11
    // stays in group 2. In the second, "7z" reads as 7 and "x" as 0, and the "a" in "a/2/" keeps
    // its place as a 0. In the third, the missing Exam_close_option gives the default 1 for next,
    // while the lists that are present but empty stay empty and get no defaults.
    const Case cases[] = {
        {"<Exam_close_option><Next_operation>2</Next_operation><Close_mode>1</Close_mode></Exam_close_option>"
         "<tb_opt series_desc='2'/><Exam_Information><Opened_Exam>3/4/</Opened_Exam>"
         "<PatientTab_Info>5/6/||11/|</PatientTab_Info></Exam_Information>",
         2, 1, 0, {3, 4}, {{5, 6}, {}, {11}}, 2},
        {"<Exam_close_option><Next_operation>x</Next_operation><Close_mode>7z</Close_mode>"
         "<Save_change_images>no</Save_change_images></Exam_close_option><tb_opt series_desc='many'/>"
         "<Exam_Information><Opened_Exam>a/2/</Opened_Exam><PatientTab_Info>|x/|</PatientTab_Info>"
         "</Exam_Information>",
         0, 7, 0, {0, 2}, {{}, {0}, {}}, 0},
        {"<Exam_Information><Opened_Exam/><PatientTab_Info/></Exam_Information>", 1, 0, 0, {}, {{}, {}, {}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.general);
        ASSERT_TRUE(settings.Load(std::string("<viewer_config><General>") + c.general + "</General></viewer_config>"));
        CVToolboxDataManager manager;
        ASSERT_EQ(manager.Initialize(), 1);
        CVTBContainerData* container = manager.GetTBContainerData();
        EXPECT_EQ(container->GetExamCloseNextOP(), c.next);
        EXPECT_EQ(container->GetExamCloseMode(), c.mode);
        EXPECT_EQ(container->GetExamCloseSaveImageChanges(), c.save);
        EXPECT_EQ(toolboxdatamanagertest::Columns(manager, &CVToolboxDataManager::GetExamInfo, manager.GetExamInfoCount()),
                  c.opened);
        // Groups are compared one by one, so an id that slid into a neighbouring group is reported
        // with its group number.
        for (int g = 0; g < 3; ++g) {
            std::vector<int> ids;
            for (int i = 0; i < manager.GetPatientTabInfoCount(g); ++i)
                ids.push_back(manager.GetPatientTabInfo(g, i));
            EXPECT_EQ(ids, c.tabs[g]) << "group " << g;
        }
        EXPECT_EQ(manager.IsTNDisplaySeriesDesc(), c.seriesDesc);
        // An older Exam_close_option gains Save_change_images; the others stay.
        const auto file = settings.Write("general_stored.xml");
        // The first case lacks this element, the second has it and the third lacks the whole
        // option. All must end with exactly one, so nothing is added twice.
        EXPECT_EQ(configtest::XPath(file, "count(//Exam_close_option/Save_change_images)"), "1");
        EXPECT_TRUE(configtest::WellFormed(file));
    }
}

TEST_F(ToolboxDataManagerTest, ThumbnailOptionWritersNotifyAndStore)
{
    CVToolboxDataManager manager;
    // No document has been loaded and Initialize has not run at this point, so the writer has no
    // General to work on.
    manager.SetDisplaySeriesDesc(-1);
    EXPECT_EQ(manager.IsTNDisplaySeriesDesc(), 0) << "without General nothing happens";
    ASSERT_TRUE(settings.Load("<viewer_config><General><tb_opt series_desc='0'/></General></viewer_config>"));
    ASSERT_EQ(manager.Initialize(), 1);
    std::vector<int> modes;
    // A step of -1 moves to the next mode and other values are stored as given. From the stored 0
    // this runs 1, 2, back to 0, then 5 directly, and a further -1 from 5 lands on 0.
    for (int step : {-1, -1, -1, 5, -1}) {
        manager.SetDisplaySeriesDesc(step);
        modes.push_back(manager.IsTNDisplaySeriesDesc());
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 5, 0}));
    // These two calls take no value. Neither attribute is in the loaded XML, and one call leaves
    // each at 1, hence "011" after the series_desc of 0.
    manager.SetDisplaySeriesOrder();
    manager.SetShowTNScrollbar();
    const auto file = settings.Write("tb_opt.xml");
    EXPECT_EQ(configtest::XPath(file, "concat(//tb_opt/@series_desc, //tb_opt/@series_order, //tb_opt/@tn_scrollbar)"),
              "011");

    // The groups are rebuilt in memory and reach the XML through UpdatePatientTabInfo. Group 1
    // gets no id and is written as a bare bar, which keeps 4 in group 2, and the 9 for group 5
    // does not appear in the text.
    manager.ResetPatientTabInfo();
    manager.AddPatientTabInfo(0, 3);
    manager.AddPatientTabInfo(2, 4);
    manager.AddPatientTabInfo(5, 9);
    manager.UpdatePatientTabInfo();
    EXPECT_EQ(configtest::XPath(settings.Write("tabs.xml"), "string(//Exam_Information/PatientTab_Info)"), "3/||4/|");

    manager.SetRelatedExamInfoColWidth(L"TB_Col_Wdith", L"40/50/");
    EXPECT_EQ(manager.GetRelatedExamInfoColWidth(L"TB_Col_Wdith"), CString(L"40/50/"));
    // The loaded General had no Exam_Information, so the key is the default Related_Exam list that
    // Initialize added.
    EXPECT_EQ(manager.GetRelatedExamInfoKey(), CString(L"0/9/5/11/16/17/"));
}

TEST_F(ToolboxDataManagerTest, RecentButtonsMoveToTheHeadAndToolRecordsAreEnabledByForce)
{
    CVToolboxDataManager manager;
    // The tests need a handle of a library that is really loaded, because the button record is
    // expected to carry that library's file name.
    const HMODULE corbant = FindLoadedModule(L"libCorbant.so");
    ASSERT_NE(corbant, nullptr);
    EXPECT_EQ(manager.AddRecentBtn(corbant, 1), 1);
    EXPECT_EQ(manager.AddRecentBtn(corbant, 2), 1);
    EXPECT_EQ(manager.AddRecentBtn(corbant, 3), 1);
    // Button 3 is already at the head, so nothing changes and the call returns 0.
    EXPECT_EQ(manager.AddRecentBtn(corbant, 3), 0);
    // Button 1 sits at the tail and moves to the head. The count stays 3 and the order becomes 1,
    // 3, 2.
    EXPECT_EQ(manager.AddRecentBtn(corbant, 1), 1);
    ASSERT_EQ(manager.GetButtonCount(), 3);
    EXPECT_EQ(manager.GetRecentBtn(0)->id, 1u);
    EXPECT_EQ(manager.GetRecentBtn(1)->id, 3u);
    EXPECT_EQ(manager.GetRecentBtn(0)->module, CString(L"libCorbant.so"));
    EXPECT_EQ(manager.GetRecentBtn(3), nullptr);

    CVToolsInfoData record(corbant);
    record.SetToolsInfoType(2);
    manager.AddToolsInfoData(record);
    int hold = 1;
    // The hold is set on the record inside the manager, reached by type, and not on the local one
    // that was passed in.
    manager.GetToolsInfoData(2)->SetParamInfo(103, &hold, nullptr);
    manager.EnableToolsInfoAll(1);
    // Parameter 103 holds the record on, so an ordinary switch-off of parameter 100 would be
    // refused. EnableToolsInfoAll has to force it.
    manager.EnableToolsInfoAll(0);
    // Starting at -1 tells a stored 0 apart from a getter that wrote nothing.
    int state = -1;
    manager.GetToolsInfoData(corbant, 2)->GetParamInfo(100, &state, nullptr);
    EXPECT_EQ(state, 0) << "forced off while held";
    EXPECT_EQ(manager.GetToolsInfoDataByIndex(1), nullptr);

    // UnInitialize drops the container as well as the tool records, so callers cannot rely on
    // GetTBContainerData after it.
    manager.UnInitialize();
    EXPECT_EQ(manager.GetTBContainerData(), nullptr);
    EXPECT_EQ(manager.GetToolsInfoDataCount(), 0);
}
