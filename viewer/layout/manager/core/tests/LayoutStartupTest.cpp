// The layout manager's start-up on the two offscreen screens: the configuration completed where
// it lacks groups and keys (read back with xmllint), the options read, one viewer frame over each
// screen with one empty virtual monitor, and the resize window's placement.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXSystemInfo.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "api/framework/StandInJournal.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>
#include <functional>
#include <map>

namespace layoutstartuptest {

using namespace layouttest;

// Stores a group's child into the first element of the group's name anywhere, as the main
// program's setting manager does.
class AnywhereSettings : public SettingManagerFake {
public:
    using SettingManagerFake::SettingManagerFake;
    // Replaces the child under the group, or just removes it when the node is null. A missing
    // group is skipped without being counted in stores, yet the result is 1 in that case too.
    int SetSettingNode(CString group, CString child, IXMLDOMNodePtr node) override
    {
        IXMLDOMNodePtr groupNode = SelectSingleNode(Document(), L"//" + group);
        if (!groupNode)
            return 1;
        // The old child goes first, so that storing the same child twice leaves one element and
        // not two.
        if (IXMLDOMNodePtr old = SelectSingleNode(groupNode, child))
            RemoveNode(old);
        // The node may come from another document, so a deep copy is imported into this one before
        // it is appended.
        if (node)
            groupNode->appendChild(Document()->importNode(node, VARIANT_TRUE));
        ++stores;
        return 1;
    }
};

// Plays the main program's information object: it answers one key from hideListMonitor, records
// the calls for another, and accepts the remaining keys without doing anything.
class SystemInfoFake : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* first, void*) override
    {
        if (key == 10038 && first != nullptr)
            *static_cast<int*>(first) = hideListMonitor;
        return 1;
    }
    int SetInfo(UINT key, void* first, void* second) override
    {
        // A null second pointer is recorded as -1, so a test can tell a missing value from a value
        // of 0.
        if (key == 10084)
            checks.push_back({*static_cast<int*>(first), second != nullptr ? *static_cast<int*>(second) : -1});
        return 1;
    }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return 0; }
    int hideListMonitor = 0;
    std::vector<std::pair<int, int>> checks;
};

// Keeps the last font record it is sent and counts the calls under whatever id, so a test can also
// show that nothing was sent.
class OptionFake : public CVProperties {
public:
    int SetProperty(UINT id, void* in, void*) override
    {
        if (id == 12120)
            font = *static_cast<_DEMOGRAPHIC_FONTINFO*>(in);
        ++sets;
        return 2;
    }
    _DEMOGRAPHIC_FONTINFO font;
    int sets = 0;
};

class PropertiesFake : public IVPropertyManager {
public:
    // OPTION is the one set known here; other names get null.
    CVProperties* GetProperties(CString name) override { return name == L"OPTION" ? &option : nullptr; }
    OptionFake option;
};

class ListMonitorManager : public MonitorManagerFake {
public:
    int GetWorklistMonitor() override { return worklistMonitor; }
    // By default -1, which matches neither screen. A test sets an index before Initialize to make
    // that screen the study list's.
    int worklistMonitor = -1;
};

class LayoutStartupTest : public LayoutTest {
protected:
    // The base set-up runs first, and its setting manager is then replaced. The registry gets
    // plain pointers, so the new object must exist before it is registered, and the members
    // registered here must outlive the layout's use of them.
    void SetUp() override
    {
        LayoutTest::SetUp();
        settings = std::make_unique<AnywhereSettings>(Scratch("startup_config.xml"));
        host.Global(corbant::kGlobalSettingManager, settings.get());
        host.Global(corbant::kGlobalMonitorManager, &screens);
        host.Global(corbant::kGlobalSystemInfo, &system);
        host.Viewer(corbant::kViewerPropertyManager, &properties);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        // Each screen gets a visible host window and a monitor object that points to it, in the
        // same order, so index k means kScreens[k] throughout the tests.
        for (const RECT& screen : kScreens) {
            hostFrames.push_back(std::make_unique<CWnd>());
            hostFrames.back()->CreateEx(0, AfxRegisterWndClass(0), L"Host", WS_POPUP | WS_VISIBLE, screen, nullptr, 0);
            monitorObjects.push_back(std::make_unique<MonitorFake>(screen, hostFrames.back().get(), 1));
            screens.monitors.push_back(monitorObjects.back().get());
        }
    }
    // The base takes its part down first, while the host windows that the monitors point to still
    // exist.
    void TearDown() override
    {
        LayoutTest::TearDown();
        for (auto& frame : hostFrames)
            frame->DestroyWindow();
    }
    // Wraps the given text in the root and the General group. A failed load ends just this helper,
    // not the test that called it, because the assertion returns from the function it stands in.
    void Configure(const wchar_t* general)
    {
        CString text = L"<viewer_config><General>";
        text += general;
        text += L"</General></viewer_config>";
        ASSERT_TRUE(settings->Load(text));
    }
    // The result is text for numbers too, so a count is compared with "1" and not with 1.
    std::string Read(const std::string& xpath) { return XPath(settings->Document(), xpath); }
    // Starts from -7, a value no test expects, so a parameter that GetParam leaves unset shows up
    // as a failure instead of passing for 0.
    int Param(ULONGLONG id)
    {
        int value = -7;
        layout->GetParamLayout()->GetParam(id, 0, &value, nullptr);
        return value;
    }

    // The screens lie side by side with different sizes: 1024 by 768, then 1280 by 1024 starting
    // at x 1024. A frame put on the wrong screen therefore fails on its size as well as on its
    // place.
    static constexpr RECT kScreens[2] = {{0, 0, 1024, 768}, {1024, 0, 2304, 1024}};
    ListMonitorManager screens;
    SystemInfoFake system;
    PropertiesFake properties;
    CVHPManager protocols;
    std::vector<std::unique_ptr<CWnd>> hostFrames;
};

// Starts from an empty General group, so every option and group checked below must have been added
// by Initialize itself.
TEST_F(LayoutStartupTest, AConfigurationWithoutOptionsIsCompletedAndEachScreenGetsAFrame)
{
    Configure(L"");
    layout->Initialize();
    EXPECT_GE(settings->saves, 1);
    EXPECT_EQ(Read("string(/viewer_config/General/GUI_Option/OpenMode/@DisplayMode)"), "0");
    EXPECT_EQ(Read("string(/viewer_config/General/GUI_Option/OpenMode/@Open_Related_Exam)"), "0");
    EXPECT_EQ(Read("string(/viewer_config/General/GUI_Option/OpenMode/@Open_TN_Mode)"), "0");
    for (const char* group : {"IS_Preset_Sequence", "DS_Preset_Sequence", "Default_Layout"})
        EXPECT_EQ(Read(std::string("count(/viewer_config/General/Layout_Setting/") + group + ")"), "1") << group;
    EXPECT_EQ(Read("count(/viewer_config/General/Resize_Setting)"), "1");
    EXPECT_NE(Read("string(//IS_Preset_Sequence/Selected_preset/Default)").find("1 X 1|"), std::string::npos);
    EXPECT_NE(Read("count(//Default_Layout/Modality_sequence)"), "0") << "the rules were completed";
    // GUI_Option was absent when the options were read, so no font record is sent, although
    // OpenMode ends up in that group.
    EXPECT_EQ(properties.option.sets, 0) << "no font record without the options group";

    ASSERT_EQ(layout->GetViewerFrameCount(), 2);
    for (int k = 0; k < 2; ++k) {
        // Frame k must cover screen k exactly, and virtual monitor k must lie on monitor k; both
        // are made in the order of the monitors.
        CVViewerFrm* frame = layout->GetViewerFrame(k);
        ASSERT_NE(frame->GetSafeHwnd(), nullptr);
        RECT rect{};
        frame->GetWindowRect(&rect);
        EXPECT_EQ(CRect(rect), CRect(kScreens[k])) << "frame " << k;
        EXPECT_TRUE(frame->IsWindowVisible());
    }
    ASSERT_EQ(layout->GetVirtualMonitorCount(), 2);
    for (int v = 0; v < 2; ++v) {
        EXPECT_EQ(layout->GetVirtualMonitor(v)->GetMonitorWnd(), v);
        EXPECT_EQ(layout->GetVirtualMonitor(v)->GetFirstMonitor(), v);
    }
    EXPECT_EQ(layout->GetActiveIndex(), -1);
    EXPECT_EQ(Param(CVParamLayout::kVirtualMonitorCount), 2);
    EXPECT_EQ(protocols.GetHPKeyCount(), 2);
    // The study list gets each of these messages once for the whole start-up, not once for each of
    // the two frames.
    EXPECT_EQ(studyList.Count(1309), 1);
    EXPECT_EQ(studyList.Count(1533), 1);
}

// Runs each case through a complete start-up with a manager of its own, so the result of one
// configuration cannot leak into the next through the manager.
TEST_F(LayoutStartupTest, OptionsAndPresetsReadAsTheirFormsSay)
{
    struct Case {
        const char* name;
        const wchar_t* options;  // inside GUI_Option
        const wchar_t* layout;   // inside Layout_Setting
        // A std::function, because the checks capture the fixture to reach the layout and the
        // fakes.
        std::function<void()> check;
    };
    // Either text may be empty. The loop below puts both groups around them, so a case names just
    // what it is about.
    const Case cases[] = {
        {"loading seconds 0 gives 60", L"<Auto_Loading_Sec>0</Auto_Loading_Sec>", L"",
         [this] { EXPECT_EQ(layout->Core().GetAutoLoadingSeconds(), 60); }},
        {"check None stays off and tells nobody", L"<Check_Add_Img_Duration>None</Check_Add_Img_Duration>", L"",
         [this] {
             // None is not the same as 0 here: None leaves the check off and sends no call, while
             // 0 in the next case turns it on.
             EXPECT_EQ(layout->Core().IsAdditionalImageCheck(), 0);
             EXPECT_TRUE(system.checks.empty());
         }},
        {"check 0 seconds is on with 10", L"<Check_Add_Img_Duration>0</Check_Add_Img_Duration>", L"",
         [this] {
             // The configured 0 seconds are replaced by 10, so the recorded pair is 1 for on and
             // 10 for the seconds.
             EXPECT_EQ(layout->Core().IsAdditionalImageCheck(), 1);
             EXPECT_EQ(system.checks, (std::vector<std::pair<int, int>>{{1, 10}}));
         }},
        {"title bars 2 are off", L"<VM_Titlebar_OnOff>2</VM_Titlebar_OnOff><View_Titlebar_OnOff>1</View_Titlebar_OnOff>",
         L"",
         [this] {
             // The value 2 is read as off and 1 as on; the number is not taken over as it stands.
             EXPECT_EQ(Param(CVParamLayout::kVMTitlebars), 0);
             EXPECT_EQ(Param(CVParamLayout::kViewTitlebars), 1);
         }},
        {"title bars without a number are off", L"<VM_Titlebar_OnOff>on</VM_Titlebar_OnOff>", L"",
         [this] { EXPECT_EQ(Param(CVParamLayout::kVMTitlebars), 0); }},
        {"patient tabs and their count", L"<Patient_tab_OnOff>1</Patient_tab_OnOff><Patient_tab_MaxCount>4</Patient_tab_MaxCount>",
         L"",
         [this] {
             EXPECT_EQ(Param(CVParamLayout::kThumbnailBarShown), 1);
             EXPECT_EQ(Param(CVParamLayout::kAuxCount), 4);
         }},
        {"close limit, combining and the before-closing check",
         L"<Auto_Close_Exam>-1</Auto_Close_Exam><Auto_Combine>1</Auto_Combine>"
         L"<Chk_Add_Img_Before_Closing>2</Chk_Add_Img_Before_Closing>",
         L"",
         [this] {
             // The close limit keeps its -1, whereas the value 2 of the before-closing check falls
             // back to 0.
             EXPECT_EQ(layout->GetAutoCloseCount(), -1);
             EXPECT_EQ(layout->GetAutoCombine(), 1);
             EXPECT_EQ(layout->Core().GetCheckBeforeClosing(), 0);
         }},
        {"open mode read, not written", L"<OpenMode DisplayMode=\"1\" Open_Related_Exam=\"1\" Open_TN_Mode=\"2\"/>", L"",
         [this] {
             EXPECT_EQ(layout->GetDisplayMode(), 1);
             EXPECT_EQ(layout->GetOpenRelatedExam(), 1);
             EXPECT_EQ(layout->GetOpenTNMode(), 2);
         }},
        {"an empty open-mode value is written with the current one", L"<OpenMode DisplayMode=\"\"/>", L"",
         [this] {
             // DisplayMode is present but empty and Open_TN_Mode is missing altogether. Both end
             // up written as 0.
             EXPECT_EQ(Read("string(//GUI_Option/OpenMode/@DisplayMode)"), "0");
             EXPECT_EQ(Read("string(//GUI_Option/OpenMode/@Open_TN_Mode)"), "0");
         }},
        {"the demographic font goes to the option set",
         L"<Demographic_Font_Face>Mono</Demographic_Font_Face><Demographic_Font_Size>20x</Demographic_Font_Size>"
         L"<Demographic_Font_Color></Demographic_Font_Color>",
         L"",
         [this] {
             // The size is taken from the leading digits, so 20x gives 20. The empty colour gives
             // the default 4227200, and the missing bold entry gives 0.
             EXPECT_EQ(properties.option.font.Face, CString(L"Mono"));
             EXPECT_EQ(properties.option.font.Size, 20);
             EXPECT_EQ(properties.option.font.Colour, 4227200);
             EXPECT_EQ(properties.option.font.Bold, 0);
         }},
        {"display-set cells: three numbers skipped, empty box adds nothing, full cell kept", L"",
         L"<DS_Preset_Sequence><Preset Preset_Layout=\"Pair\" Index=\"0\">"
         L"<Cell><Preset_Ratio>0,0,50</Preset_Ratio><Preset_FUName>A</Preset_FUName></Cell>"
         L"<Cell><Preset_Ratio>0,0,0,100</Preset_Ratio><Preset_FUName>B</Preset_FUName></Cell>"
         L"<Cell><Preset_FUName>C</Preset_FUName></Cell>"
         L"<Cell><Preset_Ratio>0,0,1000,1000</Preset_Ratio><Preset_FUName>2D</Preset_FUName></Cell>"
         L"</Preset><Preset Index=\"1\"><Cell><Preset_Ratio>0,0,1,1</Preset_Ratio></Cell></Preset>"
         L"</DS_Preset_Sequence>",
         [this] {
             // The preset is stored as Pair and asked for as pair, so the name is matched without
             // regard to case.
             const _DSPRESETINFO preset = layout->GetParamLayout()->GetDSPresetByName(L"pair");
             ASSERT_EQ(preset.Cells.size(), 1u);
             // One of four cells remains. 0,0,50 has three numbers, 0,0,0,100 has no width, and
             // the third cell has no ratio at all. Their unit names go with them, which keeps the
             // names in step with the cells.
             EXPECT_EQ(CRect(preset.Cells[0]), CRect(0, 0, 1000, 1000));
             EXPECT_EQ(preset.CellFUNames, (std::vector<CString>{L"2D"}));
             EXPECT_TRUE(layout->GetParamLayout()->GetDSPresetByName(L"").Cells.empty()) << "nameless preset";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString general = L"<GUI_Option>";
        general += c.options;
        general += L"</GUI_Option><Layout_Setting>";
        general += c.layout;
        general += L"</Layout_Setting>";
        Configure(general);
        // The system fake outlives the cases, so the calls recorded for the one before must be
        // cleared.
        system.checks.clear();
        // The assignment frees the previous manager, so the registry must be pointed at the new
        // one before Initialize runs.
        layout = std::make_unique<CVLayoutManager>();
        host.Viewer(corbant::kViewerLayoutManager, layout.get());
        layout->Initialize();
        // The check reads the live manager and so comes before UnInitialize. An assertion failing
        // inside it leaves just the check, and the manager is still shut down.
        c.check();
        layout->UnInitialize();
    }
}

TEST_F(LayoutStartupTest, TheStudyListMonitorGetsAHiddenFrameWhenTheSystemSaysSo)
{
    Configure(L"<GUI_Option/>");
    // Both settings are needed before Initialize: the flag to hide, and the index of the screen to
    // hide on. The frame is still made and counted, but its window is not shown.
    system.hideListMonitor = 1;
    screens.worklistMonitor = 1;
    layout->Initialize();
    ASSERT_EQ(layout->GetViewerFrameCount(), 2);
    EXPECT_TRUE(layout->GetViewerFrame(0)->IsWindowVisible());
    EXPECT_FALSE(layout->GetViewerFrame(1)->IsWindowVisible());
}

TEST_F(LayoutStartupTest, TheResizeWindowStaysOnTheOnlyMonitorInUse)
{
    struct Case {
        int x, y;
        RECT expected;
    };
    // With the second screen off, 1024 by 768 is all the room there is, although x 1024 would be a
    // valid place with both screens on.
    monitorObjects[1]->SetEnabled(0);
    // The window is 400 by 300 in each case. Points with x 0 or 1024 give the top left corner, and
    // 100,100 is kept. 3000,100 lies off the screen and gives the centre: (1024 - 400) / 2 = 312
    // and (768 - 300) / 2 = 234.
    for (const Case& c : {Case{0, 300, {0, 0, 400, 300}}, Case{1024, 10, {0, 0, 400, 300}},
                          Case{100, 100, {100, 100, 500, 400}}, Case{3000, 100, {312, 234, 712, 534}}}) {
        CString text;
        // Here the values are child elements; the test of the resize mode gives the same names as
        // attributes.
        text.Format(L"<GUI_Option/><Resize_Setting><resize_size_cx>400</resize_size_cx><resize_size_cy>300</resize_size_cy>"
                    L"<resize_point_x>%d</resize_point_x><resize_point_y>%d</resize_point_y></Resize_Setting>",
                    c.x, c.y);
        Configure(text);
        layout = std::make_unique<CVLayoutManager>();
        host.Viewer(corbant::kViewerLayoutManager, layout.get());
        layout->Initialize();
        EXPECT_EQ(CRect(layout->Core().GetResizeRect()), CRect(c.expected)) << c.x << "," << c.y;
        layout->UnInitialize();
    }
}

// The first monitor moves to the configured rectangle, else 80 % of it about its centre (also for
// a configured width of 0), and back to its own rectangle; a chosen rectangle comes first once
// there is one and is written as attributes.
TEST_F(LayoutStartupTest, TheResizeModeShrinksTheFirstMonitorAndRestoresIt)
{
    monitorObjects[1]->SetEnabled(0);
    const RECT full{0, 0, 1024, 768};
    // A tenth of each side, cut to whole pixels, is missing at both ends: 102 of 1024 and 76 of
    // 768. The right edge is then 1024 - 102 = 922 and the bottom edge 768 - 76 = 692.
    const RECT shrunk{102, 76, 922, 692};
    const struct {
        const wchar_t* setting;
        RECT resized;
    } cases[] = {
        {L"<GUI_Option/><Resize_Setting/>", shrunk},
        {L"<GUI_Option/><Resize_Setting resize_size_cx=\"400\" resize_size_cy=\"300\" resize_point_x=\"100\" "
         L"resize_point_y=\"100\"/>",
         {100, 100, 500, 400}},
        {L"<GUI_Option/><Resize_Setting resize_size_cx=\"0\" resize_size_cy=\"300\" resize_point_x=\"100\" "
         L"resize_point_y=\"100\"/>",
         shrunk},
    };
    // Asks the monitor again at each call, as the toggles change its rectangle.
    auto first = [this] {
        RECT rect{};
        monitorObjects[0]->GetMonitorRect(&rect);
        return CRect(rect);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.setting).GetString());
        Configure(c.setting);
        layout = std::make_unique<CVLayoutManager>();
        host.Viewer(corbant::kViewerLayoutManager, layout.get());
        layout->Initialize();
        // Cleared after the start-up, so that the single entry expected below belongs to the
        // toggle.
        screens.moved.clear();
        layout->ToggleResizeMode();
        EXPECT_EQ(first(), CRect(c.resized));
        ASSERT_EQ(screens.moved.size(), 1u);
        EXPECT_EQ(CRect(screens.moved[0]), CRect(c.resized)) << "the study list and the viewer follow";
        EXPECT_EQ(layout->Core().IsResized(), 1);
        // The same call restores the full rectangle, and IsResized tells which of the two states
        // holds.
        layout->ToggleResizeMode();
        EXPECT_EQ(first(), CRect(full));
        EXPECT_EQ(layout->Core().IsResized(), 0);
        layout->UnInitialize();
    }
    // The last case is still loaded here. Its width of 0 makes the toggle use 80 percent, but it
    // counts as something configured, so the dialog starts from the whole frame.
    EXPECT_EQ(CRect(layout->Monitors().ResizeDialogStartRect()), CRect(full)) << "something configured: the frame as it is";
    // The arguments are edges, while the configuration holds a size and a point: 900 - 100 = 800
    // and 650 - 50 = 600, at 100,50.
    layout->SetResizeRect(100, 50, 900, 650);
    EXPECT_EQ(first(), CRect(full)) << "the window waits for the next toggle";
    EXPECT_EQ(Read("string(/viewer_config/General/Resize_Setting/@resize_size_cx)"), "800");
    EXPECT_EQ(Read("string(/viewer_config/General/Resize_Setting/@resize_size_cy)"), "600");
    EXPECT_EQ(Read("string(/viewer_config/General/Resize_Setting/@resize_point_x)"), "100");
    EXPECT_EQ(Read("string(/viewer_config/General/Resize_Setting/@resize_point_y)"), "50");
    layout->ToggleResizeMode();
    EXPECT_EQ(first(), CRect(100, 50, 900, 650)) << "the chosen rectangle before the configured one";
    layout->ToggleResizeMode();
    EXPECT_EQ(first(), CRect(full));
}

// Covers the start of the dialog with no Resize_Setting in the loaded text, where the toggle's 80
// percent rectangle applies.
TEST_F(LayoutStartupTest, TheResizeWindowStartsAtEightyPercentOfTheFrameWithNothingSet)
{
    Configure(L"<GUI_Option/>");
    layout->Initialize();
    EXPECT_EQ(CRect(layout->Monitors().ResizeDialogStartRect()), CRect(102, 76, 922, 692));
    host.Global(corbant::kGlobalMonitorManager, nullptr);
    EXPECT_EQ(CRect(layout->Monitors().ResizeDialogStartRect()), CRect(0, 0, 0, 0)) << "no monitor manager: no window";
    // With no monitor manager this must return without opening a dialog, which would otherwise
    // hold up the test.
    layout->ShowResizeModeDialog();
    // Registered again so that the teardown finds the registry as SetUp left it.
    host.Global(corbant::kGlobalMonitorManager, &screens);
}

TEST_F(LayoutStartupTest, TheDisplayModeIsWrittenOnlyWhenItChanges)
{
    Configure(L"<GUI_Option><OpenMode DisplayMode=\"0\" Open_Related_Exam=\"0\" Open_TN_Mode=\"0\"/></GUI_Option>");
    layout->Initialize();
    // The counts are taken after Initialize, since the start-up may store and save while it
    // completes the configuration.
    const int stores = settings->stores;
    const int saves = settings->saves;
    // The second argument asks for saving. The mode is already 0, so nothing is stored or saved
    // even though saving is asked for.
    layout->SetDisplayMode(0, 1);
    EXPECT_EQ(settings->stores, stores);
    EXPECT_EQ(settings->saves, saves);
    // A change without saving updates the configuration in memory but not the count of saves; the
    // change back to 0 with saving adds exactly one.
    layout->SetDisplayMode(1, 0);
    EXPECT_EQ(layout->GetDisplayMode(), 1);
    EXPECT_EQ(Read("string(//GUI_Option/OpenMode/@DisplayMode)"), "1");
    EXPECT_EQ(settings->saves, saves) << "not saved when not asked";
    layout->SetDisplayMode(0, 1);
    EXPECT_EQ(settings->saves, saves + 1);

    // With a study open the new mode lays it out again: spread over the patients' monitors,
    // or by the usual choice of layout (which closes a study no layout can show).
    data->AddLoadedStudy(MakeStudy(L"1.2", L"G", {L"CT"}));
    // The study has to be loaded, registered as opened and made current, as the change of mode
    // lays out the study that is open.
    data->RegisterOpenedStudy(L"1.2");
    data->SetCurrentStudyUID(L"1.2");
    TakeStandInCalls();
    // Leaves one monitor in use, so both changes of mode have to place the study on the same
    // single screen.
    monitorObjects[1]->SetEnabled(0);
    layout->SetDisplayMode(1, 0);
    EXPECT_EQ(layout->GetDisplayMode(), 1);
    layout->SetDisplayMode(0, 0);
    EXPECT_EQ(layout->GetDisplayMode(), 0);
    EXPECT_NE(data->FindLoaded(L"1.2"), nullptr) << "the change of mode keeps the opened study";
}

// Without a setting manager there is nothing to read or complete, yet the two frames and their
// virtual monitors must not depend on it.
TEST_F(LayoutStartupTest, WithoutTheSettingManagerTheFramesAreStillMade)
{
    host.Global(corbant::kGlobalSettingManager, nullptr);
    layout->Initialize();
    EXPECT_EQ(layout->GetViewerFrameCount(), 2);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 2);
}

// A frame that notes when it is freed.
class LoggedFrame : public FrameFake {
public:
    // Keeps a reference, so the log must outlive the frame.
    explicit LoggedFrame(std::vector<std::string>& log) : m_log(log) {}
    ~LoggedFrame() override { m_log.push_back("frame"); }

private:
    std::vector<std::string>& m_log;
};

// The manager owns its frames and virtual monitors: each of its ends frees them, the virtual
// monitors (whose panes lie on the frames) before the frames.
TEST_F(LayoutTest, EveryEndOfTheManagerFreesItsMonitorsThenItsFrames)
{
    struct Case {
        const char* name;
        // Takes the owning pointer itself by reference, because one of the ends resets it.
        void (*end)(std::unique_ptr<CVLayoutManager>&);
        std::vector<std::string> freed;
    };
    // DestroyLayout frees the virtual monitors from the last to the first, the other two ends from
    // the first to the last. The frame comes last in all three.
    const Case cases[] = {
        {"uninitialised", [](std::unique_ptr<CVLayoutManager>& m) { m->UnInitialize(); },
         {"delete 0", "delete 1", "frame"}},
        {"layout destroyed", [](std::unique_ptr<CVLayoutManager>& m) { m->DestroyLayout(); },
         {"delete 1", "delete 0", "frame"}},
        {"manager gone", [](std::unique_ptr<CVLayoutManager>& m) { m.reset(); }, {"delete 0", "delete 1", "frame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the manager so that it is destroyed after it; the destructors of the
        // frame and the virtual monitors still write to it.
        std::vector<std::string> log;
        auto manager = std::make_unique<CVLayoutManager>();
        manager->AddViewerFrame(std::make_unique<LoggedFrame>(log));
        // The position is the number that appears in the log, so position 0 is noted as delete 0.
        for (int position : {0, 1})
            manager->AddVirtualMonitor(std::make_unique<VirtualMonitorFake>(position, 0, &log));
        c.end(manager);
        EXPECT_EQ(log, c.freed);
        // After the reset there is no manager left to ask, so the counts are checked for the other
        // two ends alone.
        if (manager != nullptr) {
            EXPECT_EQ(manager->GetViewerFrameCount(), 0);
            EXPECT_EQ(manager->GetVirtualMonitorCount(), 0);
        }
    }
}

} // namespace layoutstartuptest
