// The monitor cine options: read from and written to the configuration as the table of keys
// says, and the dialog showing a record and reading back what the user set, speed unlimited.
#include "api/config/tests/ConfigTestHost.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/UiThread.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/VDlgMonitorCineOption.h"

#include <gtest/gtest.h>

#include <string>

namespace dlgmonitorcineoptiontest {

// Makes `settings` the manager that LoadOption and SaveOption find while a Host is alive. After
// its scope ends there is none, which the loading test uses for its last check.
struct Host {
    configtest::Lookups lookups;
    configtest::Settings settings;
    Host() { lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings)); }
};

TEST(DlgMonitorCineOption, LoadingReadsEveryKeyAndLeavesTheRecordWithoutTheSection)
{
    // `loaded` is 1 when the section exists, whatever it contains. Without it the record keeps its
    // initial values: speed 20, position 0, select-all on, the other two off. With it, a missing
    // key reads as 0 or false, so giving just the speed turns select-all off.
    const struct {
        const char* name;
        const char* general;
        int loaded;
        int speed, position;
        bool all, sync, yoyo;
    } cases[] = {
        {"no section", "<General/>", 0, 20, 0, true, false, false},
        {"only the speed", "<General><Monitor_Cine_Option><Play_Speed>12</Play_Speed></Monitor_Cine_Option></General>", 1,
         12, 0, false, false, false},
        {"every key",
         "<General><Monitor_Cine_Option><Play_Speed>33</Play_Speed><Control_Position>1</Control_Position>"
         "<Default_SelectAll>1</Default_SelectAll><Default_SyncImagenumber>1</Default_SyncImagenumber>"
         "<YoYo_Play>1</YoYo_Play></Monitor_Cine_Option></General>",
         1, 33, 1, true, true, true},
        {"2 is not true", "<General><Monitor_Cine_Option><Default_SelectAll>2</Default_SelectAll>"
                          "<Play_Speed>fast</Play_Speed></Monitor_Cine_Option></General>",
         1, 0, 0, false, false, false},
        {"no General", "<Other/>", 0, 20, 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        ASSERT_TRUE(host.settings.Load(std::string("<viewer_config>") + c.general + "</viewer_config>"));
        // A new record for each case, so the expected 20 and true can come just from its initial
        // values and not from the case before.
        _MONITOR_CINE_OPTION option;
        EXPECT_EQ(CVDlgMonitorCineOption::LoadOption(option), c.loaded);
        EXPECT_EQ(option.playSpeed, c.speed);
        EXPECT_EQ(option.controlPosition, c.position);
        EXPECT_EQ(option.selectAll, c.all);
        EXPECT_EQ(option.syncImageNumber, c.sync);
        EXPECT_EQ(option.yoyoPlay, c.yoyo);
    }
    // The last Host went out of scope with the loop, so no setting manager is registered here.
    _MONITOR_CINE_OPTION option;
    EXPECT_EQ(CVDlgMonitorCineOption::LoadOption(option), 0) << "no setting manager";
}

TEST(DlgMonitorCineOption, SavingCreatesOrUpdatesTheSectionWithItsFiveKeys)
{
    // The first configuration lacks the section and the second has one with a key of its own, so
    // both creating and updating are run.
    for (const char* general : {"<General/>", "<General><Monitor_Cine_Option><YoYo_Play>1</YoYo_Play><Extra>x</Extra>"
                                              "</Monitor_Cine_Option></General>"}) {
        SCOPED_TRACE(general);
        Host host;
        ASSERT_TRUE(host.settings.Load(std::string("<viewer_config>") + general + "</viewer_config>"));
        // These values differ from a new record's, except yoyoPlay: its false has to overwrite the
        // 1 stored in the second configuration.
        _MONITOR_CINE_OPTION option;
        option.playSpeed = 7;
        option.controlPosition = 1;
        option.selectAll = false;
        option.syncImageNumber = true;
        option.yoyoPlay = false;
        EXPECT_TRUE(CVDlgMonitorCineOption::SaveOption(option));
        // The five keys are written with a single save, not one save per key.
        EXPECT_EQ(host.settings.saves, 1);
        // The keys are looked up by name in the written file, so a wrong name used alike by
        // SaveOption and LoadOption would still show.
        const auto file = host.settings.Write("monitor-cine-option.xml");
        ASSERT_TRUE(configtest::WellFormed(file));
        const std::string base = "string(/viewer_config/General/Monitor_Cine_Option/";
        EXPECT_EQ(configtest::XPath(file, base + "Play_Speed)"), "7");
        EXPECT_EQ(configtest::XPath(file, base + "Control_Position)"), "1");
        EXPECT_EQ(configtest::XPath(file, base + "Default_SelectAll)"), "0");
        EXPECT_EQ(configtest::XPath(file, base + "Default_SyncImagenumber)"), "1");
        EXPECT_EQ(configtest::XPath(file, base + "YoYo_Play)"), "0");
        // An existing section has to be updated in place; a second one beside it would make this
        // 2.
        EXPECT_EQ(configtest::XPath(file, "count(//Monitor_Cine_Option)"), "1");
        _MONITOR_CINE_OPTION back;
        EXPECT_EQ(CVDlgMonitorCineOption::LoadOption(back), 1);
        EXPECT_EQ(back.playSpeed, 7);
        EXPECT_TRUE(back.syncImageNumber);
    }
    // Without General there is no parent for the section, so SaveOption reports failure and saves
    // nothing.
    Host host;
    ASSERT_TRUE(host.settings.Load("<viewer_config><Other/></viewer_config>"));
    EXPECT_FALSE(CVDlgMonitorCineOption::SaveOption(_MONITOR_CINE_OPTION{}));
    EXPECT_EQ(host.settings.saves, 0);
}

TEST(DlgMonitorCineOption, TheDialogShowsTheRecordAndOkReadsTheSpeedAsTyped)
{
    ASSERT_TRUE(MakeUiThread());
    CVViewerMLSupport::LoadStringTable();
    // selectAll and syncImageNumber keep their initial values, true and false, which the checks of
    // the boxes below build on.
    _MONITOR_CINE_OPTION option;
    option.playSpeed = 15;
    option.controlPosition = 1;
    option.yoyoPlay = true;
    // The leading digits count: "12ab" gives 12 and an empty field gives 0. 75 comes back
    // unchanged, as no upper limit cuts it.
    const struct {
        const wchar_t* typed;
        int speed;
    } cases[] = {{L"75", 75}, {L"", 0}, {L"12ab", 12}, {L"40", 40}};
    for (const auto& c : cases) {
        CVDlgMonitorCineOption dialog(option);
        // Created modeless, so the test can set the controls and call OnOK itself without a modal
        // loop.
        ASSERT_TRUE(dialog.Create(CVDlgMonitorCineOption::kTemplateId, nullptr));
        CString text;
        dialog.GetDlgItemText(CVDlgMonitorCineOption::kSpeedEdit, text);
        // This holds on every pass, which also shows that the edits of an earlier dialog do not
        // reach `option`.
        EXPECT_EQ(std::wstring(text.GetString()), L"15");
        auto* positions = static_cast<CComboBox*>(dialog.GetDlgItem(CVDlgMonitorCineOption::kPositionList));
        ASSERT_NE(positions, nullptr);
        EXPECT_EQ(positions->GetCount(), 2);
        EXPECT_EQ(positions->GetCurSel(), 1);
        EXPECT_EQ(dialog.IsDlgButtonChecked(CVDlgMonitorCineOption::kSelectAllBox), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(dialog.IsDlgButtonChecked(CVDlgMonitorCineOption::kYoyoBox), static_cast<UINT>(BST_CHECKED));
        // Each control changed here moves away from what the record showed, so the values checked
        // after OnOK must have been read from the controls.
        dialog.SetDlgItemText(CVDlgMonitorCineOption::kSpeedEdit, c.typed);
        dialog.CheckDlgButton(CVDlgMonitorCineOption::kSyncBox, BST_CHECKED);
        dialog.CheckDlgButton(CVDlgMonitorCineOption::kYoyoBox, BST_UNCHECKED);
        positions->SetCurSel(0);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetOption().playSpeed, c.speed);
        EXPECT_EQ(dialog.GetOption().controlPosition, 0);
        EXPECT_TRUE(dialog.GetOption().syncImageNumber);
        EXPECT_FALSE(dialog.GetOption().yoyoPlay);
        // The select-all box was not touched, so its value has to pass through OnOK unchanged.
        EXPECT_TRUE(dialog.GetOption().selectAll);
        // The window is destroyed here just when one is still attached after OnOK.
        if (dialog.GetSafeHwnd() != nullptr)
            dialog.DestroyWindow();
    }
}

} // namespace dlgmonitorcineoptiontest
