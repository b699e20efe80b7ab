// Switching the monitor configuration over three monitors: monitors merged into screens, the
// virtual monitors of monitors out of use removed and given back, and texts that are not
// allowed changing nothing.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace layoutconfigurationtest {

using namespace layouttest;

// Merging takes the later monitors of a group out of use; undoing every merge puts them back.
class ConfiguringMonitors : public MonitorManagerFake {
public:
    // Both kinds of merge end up in one record; without a named target, the first monitor of the
    // group takes that part.
    void MergeMonitors(int first, int last) override { MergeMonitorsInto(first, last, first); }
    void MergeMonitorsInto(int first, int last, int target) override
    {
        merges.push_back({first, last, target});
        // Only the target stays enabled: merging 1 to 2 into 2 disables monitor 1.
        for (int m = first; m <= last; ++m)
            monitors[static_cast<size_t>(m)]->SetEnabled(m == target ? 1 : 0);
    }
    void PlaceMonitorFrames() override
    {
        MonitorManagerFake::PlaceMonitorFrames();
        // Placing the frames undoes all merges at once, so a new configuration starts with each
        // monitor in use.
        for (MonitorFake* monitor : monitors)
            monitor->SetEnabled(1);
    }
    void SetMergePattern(CString pattern) override { mergePattern = pattern; }
    CString GetNextMergePattern(int index, int, int) override
    {
        // An index outside the list gives an empty text instead of reading past its end.
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : CString();
    }
    struct Merge {
        int first;
        int last;
        int target;
        // The defaulted comparison lets EXPECT_EQ compare whole vectors of merges.
        bool operator==(const Merge&) const = default;
    };
    std::vector<Merge> merges;
    // These are the four ways to group three monitors in order, one digit per screen; the digits
    // of each text add up to 3.
    std::vector<CString> list{L"111", L"21", L"12", L"3"};
};

class LayoutConfigurationTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(true);
        auto* third = layout->AddViewerFrame(std::make_unique<FrameFake>());
        // The third frame starts at 2304 and has the same rectangle as the monitor made for it
        // below.
        third->CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_POPUP | WS_VISIBLE, RECT{2304, 0, 3328, 768}, nullptr, 0);
        frames.push_back(third);
        monitorObjects.push_back(std::make_unique<MonitorFake>(RECT{2304, 0, 3328, 768}, third, 1));
        // The manager gets bare pointers; monitorObjects keeps ownership, so it must hold the
        // monitors for as long as they are used.
        for (auto& monitor : monitorObjects)
            screens.monitors.push_back(monitor.get());
        // From here on the host hands out this manager, so the merges asked for by the code under
        // test are recorded.
        host.Global(corbant::kGlobalMonitorManager, &screens);
        layout->Core().SetVirtualMonitorFactory(
            [](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
        // The default rules of three monitors lay a CT out over all of them.
        ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                                   L"</General></viewer_config>"));
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        CVLayoutProtocols::NormalizeDefaultLayout(rules, 3);
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
        data->AddLoadedStudy(MakeStudy(L"1.5", L"H", {L"CT", L"CT"}));
        data->RegisterOpenedStudy(L"1.5");
        data->SetCurrentStudyUID(L"1.5");
        // The answer is 2 for three monitors as well, so it is no monitor count.
        ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
        // Each monitor must hold a virtual monitor at the start, or a later loss could not be
        // seen.
        ASSERT_EQ(Monitors(), (std::set<int>{0, 1, 2}));
    }
    // How many virtual monitors each screen holds, by first monitor.
    std::map<int, int> PerScreen() const
    {
        std::map<int, int> counts;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
            ++counts[layout->GetVirtualMonitor(i)->GetFirstMonitor()];
        return counts;
    }
    // The monitors that hold a virtual monitor.
    std::set<int> Monitors() const
    {
        std::set<int> found;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
            found.insert(layout->GetVirtualMonitor(i)->GetFirstMonitor());
        return found;
    }
    ConfiguringMonitors screens;
};

TEST_F(LayoutConfigurationTest, MonitorsMergeIntoScreensAndComeApartAgain)
{
    using Merge = ConfiguringMonitors::Merge;
    CVLayoutManipulator manipulator;
    // The counts are taken before the switch, because the second screen must end up with what
    // monitor 2 holds now.
    const std::map<int, int> before = PerScreen();
    manipulator.ApplyMonitorConfiguration(L"21", 0);
    // Only the group of two is merged; the single monitor of "21" causes no call.
    EXPECT_EQ(screens.merges, (std::vector<Merge>{{0, 1, 0}}));
    EXPECT_EQ(screens.mergePattern, L"2-1");
    EXPECT_EQ(frames[0]->toolboxCount, 2) << "frame 0 spans two monitors";
    // Monitor 1's virtual monitors are gone; monitor 2's are those of the second screen.
    EXPECT_EQ(PerScreen(), (std::map<int, int>{{0, before.at(0)}, {1, before.at(2)}}));
    // Removing monitor 1's entries from the middle would leave a gap, so each remaining one must
    // match its place in the list.
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
        EXPECT_EQ(layout->GetVirtualMonitor(i)->GetMonitorWnd(), i) << "the list renumbered";

    // The record is emptied so that the next check sees only what the repeated call does.
    screens.merges.clear();
    manipulator.ApplyMonitorConfiguration(L"21", 0);
    EXPECT_TRUE(screens.merges.empty()) << "the current text changes nothing";

    manipulator.ApplyMonitorConfiguration(L"111", 0);
    // Going back to single monitors merges nothing; monitor 1 is enabled again by placing the
    // frames.
    EXPECT_TRUE(screens.merges.empty());
    EXPECT_EQ(screens.mergePattern, L"1-1-1");
    EXPECT_EQ(Monitors(), (std::set<int>{0, 1, 2})) << "monitor 1 has a virtual monitor again";
}

TEST_F(LayoutConfigurationTest, ThePointersMonitorGivesTheSpanningFrame)
{
    using Merge = ConfiguringMonitors::Merge;
    // Monitor 2 is in the group of 1 and 2, so it becomes the target instead of the first monitor,
    // and its frame spans both.
    CVLayoutManipulator().ApplyMonitorConfiguration(L"12", 2);
    EXPECT_EQ(screens.merges, (std::vector<Merge>{{1, 2, 2}}));
    EXPECT_EQ(frames[2]->toolboxCount, 2);
    EXPECT_EQ(Monitors(), (std::set<int>{0, 1})) << "two screens";
}

TEST_F(LayoutConfigurationTest, TextsNotAllowedChangeNothing)
{
    // The count so far is kept, so the check below covers only placings caused by the refused
    // texts.
    const int placed = screens.placed;
    // "4" and "1111" ask for four monitors and "2" for two, while three exist. "1-1-1" is the
    // stored form, not the accepted input, and "0111" is refused although its digits add up to 3.
    for (const wchar_t* text : {L"", L"abc", L"4", L"1111", L"2", L"1-1-1", L"0111"}) {
        SCOPED_TRACE(CStringA(text).GetString());
        CVLayoutManipulator().ApplyMonitorConfiguration(text, 0);
        EXPECT_TRUE(screens.merges.empty());
        EXPECT_TRUE(screens.mergePattern.IsEmpty());
        EXPECT_EQ(screens.placed, placed);
        EXPECT_EQ(Monitors(), (std::set<int>{0, 1, 2}));
    }
}

TEST_F(LayoutConfigurationTest, AMonitorWithoutAFrameIsPassedOver)
{
    using Merge = ConfiguringMonitors::Merge;
    // The fourth monitor has no frame, so the digits of the text must now add up to 4.
    monitorObjects.push_back(std::make_unique<MonitorFake>(RECT{3328, 0, 4352, 768}, nullptr, 1));
    screens.monitors.push_back(monitorObjects.back().get());
    CVLayoutManipulator().ApplyMonitorConfiguration(L"211", 0);
    EXPECT_EQ(screens.merges, (std::vector<Merge>{{0, 1, 0}}));
    // The pattern still counts the monitor without a frame, but no virtual monitor is placed on
    // it: only screens 0 and 1 hold some.
    EXPECT_EQ(screens.mergePattern, L"2-1-1");
    EXPECT_EQ(Monitors(), (std::set<int>{0, 1}));
}

} // namespace layoutconfigurationtest
