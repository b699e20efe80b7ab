// The default protocol built for the monitors the platform reports: two screens of
// 1920 x 1080 side by side on the offscreen platform, and monitors of other depths.
#include "viewer/protocol/tests/ProtocolFiles.h"

#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "ui/DisplaySettings.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPEnvironmentModule.h"

#include "ui/Rect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>

namespace hpdefaulttest {

using namespace protocoltest;

// Runs before main: the platform reads its screen file when the application starts.
const bool g_screens = [] {
    // An ofstream does not create missing folders and would fail without a word, so the folder
    // comes first. The call accepts a folder that is already there.
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/default-screens.json";
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before its path goes into the environment. Right begins at x 1920,
    // exactly where Left ends, so the screens touch without gap or overlap and share the total
    // width equally.
    std::ofstream(file) << R"({"screens": [
        {"name": "Left", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Right", "x": 1920, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})";
    // The last argument replaces a value already set in the environment, so the run does not
    // depend on the caller's display platform.
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    // SetUp asserts this value, which ties the tests to the initialiser having run.
    return true;
}();

// A monitor with the rectangle and display settings it was given.
class SettingsMonitor : public viewertesthost::MonitorFake {
public:
    // The settings are copied into the member, so the caller's structure may go out of scope after
    // the call.
    SettingsMonitor(RECT rect, const DEVMODEW& settings) : MonitorFake(rect, nullptr, 1), m_settings(settings) {}
    // Overwrites the caller's whole structure, including any size field set beforehand, and hands
    // the same pointer back. The pointer must not be null.
    DEVMODEW* GetDisplaySettings(DEVMODEW* settings) override
    {
        *settings = m_settings;
        return settings;
    }

private:
    DEVMODEW m_settings;
};

// The manager fake that works out its overall rectangle from the monitors registered with it, so
// positions can be given as percentages of the whole screen area.
class BoundingMonitors : public viewertesthost::MonitorManagerFake {
public:
    // The argument is ignored, since one rectangle covers all registered monitors.
    RECT GetMonitorsRect(int) override
    {
        RECT all{0, 0, 0, 0};
        for (size_t i = 0; i < monitors.size(); ++i) {
            RECT rect{};
            monitors[i]->GetMonitorRect(&rect);
            // The first rectangle seeds the result and later ones widen it: {0,0,1920,1080} joined
            // with {1920,0,3840,1080} gives {0,0,3840,1080}. Without monitors the loop does not
            // run and the zero rectangle is returned.
            if (i == 0)
                all = rect;
            else
                ::UnionRect(&all, &all, &rect);
        }
        return all;
    }
};

// Callback for EnumDisplayMonitors. The data argument carries the address of the caller's vector,
// so the cast here must name the same type as the vector in AddPlatformMonitors.
BOOL CollectScreen(HMONITOR handle, HDC, LPRECT, LPARAM data)
{
    // The size must be filled in before the call: it tells GetMonitorInfoW that this is the
    // extended structure with room for the device name, which the settings query then needs.
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    DEVMODEW settings{};
    settings.dmSize = sizeof(settings);
    // The name is used only after the first call succeeded. A monitor that fails either query is
    // left out, and the count asserted in the first test would show it.
    if (GetMonitorInfoW(handle, &info) && EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &settings))
        reinterpret_cast<std::vector<std::pair<RECT, DEVMODEW>>*>(data)->push_back({info.rcMonitor, settings});
    // TRUE continues the enumeration even after a skipped monitor; FALSE would end it at the first
    // one.
    return TRUE;
}

class HPDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_screens);
        ASSERT_TRUE(MakeUiThread());
        // The table is loaded before a protocol is made, because its description is compared with
        // one of these strings.
        CVViewerMLSupport::LoadStringTable();
        host.Global(corbant::kGlobalMonitorManager, &manager);
        host.Global(corbant::kGlobalInfoFromServer, &profile);
    }
    // The vector holds pointers, not monitors, so the raw address given to the manager stays valid
    // when the vector grows.
    void AddMonitor(RECT rect, const DEVMODEW& settings)
    {
        owned.push_back(std::make_unique<SettingsMonitor>(rect, settings));
        manager.monitors.push_back(owned.back().get());
    }
    // The monitors the platform reports, in its order.
    void AddPlatformMonitors()
    {
        std::vector<std::pair<RECT, DEVMODEW>> screens;
        // The enumeration finishes before the call returns, so the address of a local vector can
        // be passed as the callback's data.
        EnumDisplayMonitors(nullptr, nullptr, &CollectScreen, reinterpret_cast<LPARAM>(&screens));
        for (const auto& [rect, settings] : screens)
            AddMonitor(rect, settings);
    }

    viewertesthost::ScopedHost host;
    BoundingMonitors manager;
    ProfileFake profile;
    // Owns the monitors that the manager lists by raw pointer. Adding them through AddMonitor
    // keeps both lists in step.
    std::vector<std::unique_ptr<SettingsMonitor>> owned;
};

TEST_F(HPDefaultTest, TwoScreensSideBySideGiveTwoHalves)
{
    AddPlatformMonitors();
    // Fatal on purpose: the loop below indexes two screens, so nothing after this makes sense with
    // another count.
    ASSERT_EQ(manager.GetMonitorCount(), 2);
    CVHP protocol;
    ASSERT_EQ(protocol.MakeDefaultHP(manager.GetMonitorCount()), 1);
    const CVHPEnvironmentModule& environment = *protocol.GetEnvironmentModule();
    const CVHPDisplayModule& display = *protocol.GetDisplayModule();
    EXPECT_EQ(environment.GetNumberOfScreens(), 2);
    // Percentages of the bounding rectangle, 3840 wide here: the left screen ends at 1920 / 3840 =
    // 50, where the right one begins.
    const CRect halves[] = {{0, 0, 50, 100}, {50, 0, 100, 100}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const _HPSCREENDEFINITION* screen = environment.GetScreen(i);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(CRect(screen->SpatialPosition), halves[i]);
        EXPECT_EQ(screen->VerticalPixels, 1080);
        EXPECT_EQ(screen->HorizontalPixels, 1920);
        // A 32-bit screen has its depth recorded as grayscale and leaves the colour depth 0. The
        // next test shows the reverse for 8 bits.
        EXPECT_EQ(screen->MinGrayscaleBitDepth, 32);
        EXPECT_EQ(screen->MinColorBitDepth, 0);
        EXPECT_EQ(Narrow(screen->VirtualMonitorLayout), "1 X 1");
        const _HPDISPLAYSET* set = display.GetDisplaySet(i);
        ASSERT_NE(set, nullptr);
        // Screen, display set and image set share one index, so monitor 1 shows image set 1
        // through display set 1.
        EXPECT_EQ(set->VirtualMonitor, i);
        EXPECT_EQ(set->ImageSetNumber, i);
        const _HPIMAGEBOX& box = set->ImageBoxes.at(0);
        EXPECT_EQ(CRect(box.Left, box.Top, box.Right, box.Bottom), halves[i]);
        EXPECT_EQ(Narrow(box.FUName), "2D");
        EXPECT_EQ(Narrow(box.LayoutType), "TILED");
        EXPECT_EQ(Narrow(set->PresetLayout), "1 X 1");
        EXPECT_EQ(Narrow(set->FUProperty), "<FU_Property/>");
        // The index goes in by pointer and the rectangle comes back in percent of the box's own
        // screen. Box 1 spans 50 to 100 of the whole area, yet 0 to 100 of its screen.
        int index = i;
        RECT inScreen{};
        protocol.GetValue(1209, &index, &inScreen);
        EXPECT_EQ(CRect(inScreen), CRect(0, 0, 100, 100)) << "each box fills its screen";
    }
    const CVHPDefinitionModule& definition = *protocol.GetDefinitionModule();
    EXPECT_EQ(Narrow(definition.GetName()), "Default HP");
    EXPECT_EQ(Narrow(definition.GetDescription()), Narrow(CVViewerMLSupport::GetString(1371)));
    // Guards the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(definition.GetDescription().IsEmpty());
    EXPECT_EQ(Narrow(definition.GetCreator()), "Default_User");
    EXPECT_EQ(definition.GetLevel(), 3);
    EXPECT_EQ(Narrow(definition.GetUserGroupName()), "Default");
    EXPECT_EQ(definition.GetPriority(), -1);
    EXPECT_EQ(definition.GetImageSetCount(), 2);
    EXPECT_EQ(definition.GetUserIdentificationCodes().size(), 2u);
    EXPECT_EQ(protocol.GetHPKey(), -1);
    // The test sets neither this key nor the user key below; both are filled in while the default
    // protocol is made.
    EXPECT_EQ(protocol.GetGroupKey(), 3);
    EXPECT_EQ(protocol.GetUserKey(), 77);
    EXPECT_EQ(protocol.IsDefault(), 1);
    // The time changes from run to run, so just its form is checked.
    EXPECT_TRUE(std::regex_match(Narrow(protocol.GetUpdateDate()), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    EXPECT_EQ(display.GetPartialDataHandling(), 2);
    EXPECT_EQ(display.GetNavigationIndicators().at(0).ReferenceDisplaySets.at(0), 0);

    const auto file = Scratch("default.xml");
    ASSERT_TRUE(WriteFile(protocol, file));
    // Starts at a value other than 0, so the later check passes only if the tool's exit status was
    // really stored.
    int status = -1;
    EXPECT_EQ(Xmllint("--noout", file, &status), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(XPathText(file, "/Hanging_Protocol/@UID"), "-1");
    EXPECT_EQ(XPathText(file, "//Hanging_Protocol_Name"), "Default HP");
    EXPECT_EQ(XPathText(file, "//Hanging_Protocol_Level"), "SINGLE_USER");
    EXPECT_EQ(XPathText(file, "//Partial_Data_Display_Handling"), "") << "2 has no keyword";
    // XPath counts from 1, so Item[2] is screen 1. The file holds fractions with the vertical axis
    // turned round: left 50 and top 0 become (0.50,1.00), right 100 and bottom 100 become
    // (1.00,0.00).
    EXPECT_EQ(XPathText(file, "//Nominal_Screen_Definition_Sequence/Item[2]/Display_Environment_Spatial_Position"),
              "(0.50,1.00),(1.00,0.00)");
}

// Asks for three monitors when two exist, and separates what is made per existing monitor
// (screens, display sets) from what is made per requested one (image sets, user codes, the screen
// count).
TEST_F(HPDefaultTest, DepthsAndMissingMonitors)
{
    DEVMODEW deep{};
    deep.dmBitsPerPel = 32;
    deep.dmPelsWidth = 1000;
    deep.dmPelsHeight = 1000;
    deep.dmDisplayFrequency = 75;
    // Starts as a copy, so the bit depth is the sole difference between the two monitors and must
    // account for the different depth fields.
    DEVMODEW palette = deep;
    palette.dmBitsPerPel = 8;
    AddMonitor(RECT{0, 0, 1000, 1000}, deep);
    AddMonitor(RECT{1000, 0, 2000, 1000}, palette);
    CVHP protocol;
    protocol.MakeDefaultHP(3);
    const CVHPEnvironmentModule& environment = *protocol.GetEnvironmentModule();
    ASSERT_NE(environment.GetScreen(1), nullptr);
    EXPECT_EQ(environment.GetScreen(0)->MinGrayscaleBitDepth, 32);
    EXPECT_EQ(environment.GetScreen(0)->MinColorBitDepth, 0);
    // The refresh rate of 75 set above arrives here unchanged.
    EXPECT_EQ(environment.GetScreen(0)->MaxRepaintTime, 75);
    EXPECT_EQ(environment.GetScreen(1)->MinGrayscaleBitDepth, 0);
    EXPECT_EQ(environment.GetScreen(1)->MinColorBitDepth, 8);
    EXPECT_EQ(environment.GetScreen(2), nullptr) << "no monitor, no screen";
    EXPECT_EQ(protocol.GetDisplayModule()->GetDisplaySet(2), nullptr);
    EXPECT_NE(protocol.GetDefinitionModule()->GetImageSet(2), nullptr) << "but an image set";
    EXPECT_EQ(protocol.GetDefinitionModule()->GetUserIdentificationCodes().count(2), 1u);
    // This is the number asked for, not the number of entries: screen 2 is missing although the
    // count says 3.
    EXPECT_EQ(environment.GetNumberOfScreens(), 3);
}

TEST_F(HPDefaultTest, NoMonitorsGiveTheDefinitionItemAlone)
{
    // Real monitors are registered, so the empty result comes from the count passed in and not
    // from a lack of monitors.
    AddPlatformMonitors();
    // A negative count has to behave like zero. Each round uses a fresh protocol, so nothing
    // carries over from the one before.
    for (const int count : {0, -4}) {
        CVHP protocol;
        EXPECT_EQ(protocol.MakeDefaultHP(count), 1);
        const CVHPDefinitionModule& definition = *protocol.GetDefinitionModule();
        ASSERT_EQ(definition.GetDefinitionItems().size(), 1u);
        const _HPDEFINITION& item = definition.GetDefinitionItems().at(0);
        EXPECT_EQ(item.Laterality, 4);
        EXPECT_EQ(item.AnatomicRegions.size() + item.ProcedureCodes.size() + item.ReasonCodes.size(), 3u);
        EXPECT_EQ(definition.GetImageSetCount(), 0);
        EXPECT_TRUE(protocol.GetEnvironmentModule()->GetScreens().empty());
        EXPECT_EQ(protocol.GetEnvironmentModule()->GetNumberOfScreens(), 0);
        const CVHPDisplayModule& display = *protocol.GetDisplayModule();
        EXPECT_TRUE(display.GetDisplaySets().empty());
        // The two-screen test finds 2 here; 0 shows that the display module is not filled in when
        // there is no monitor to lay out.
        EXPECT_EQ(display.GetPartialDataHandling(), 0) << "the display module is untouched";
        EXPECT_TRUE(display.GetSynchronizedScrolling().empty());
    }
}

} // namespace hpdefaulttest
