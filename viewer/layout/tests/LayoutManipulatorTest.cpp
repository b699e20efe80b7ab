// The default layout of one monitor through the layout manipulator, as the re-layout of a
// monitor in the multi-patient mode runs it: the image sets and panes from the rule of the
// study the monitor shows, what its virtual monitors show by matching type, the choice of a
// protocol, and the failures that leave the monitor as it was.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/host/ObjectIds.h"
#include "api/host/IVLoader.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "api/framework/StandInJournal.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/protocol/HPDisplayRecords.h"
#include "viewer/protocol/HPScreenDefinition.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <string>
#include <vector>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace layoutmanipulatortest {

using namespace layouttest;

using ManipulatorLoaderFake = CountingLoader;

// Two patients on two monitors. A test usually sets the rules with Rules, lays the CT out with
// LayOutFirstStudy, then acts on monitor 1 and reads the outcome through ShownOn. The protocol
// manager and the loader are members here, so they are still alive when the base class's TearDown
// shuts the layout manager down.
class LayoutManipulatorTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Without windows: these tests look at the layout records and image set keys, not at
        // drawing.
        MakeFrames(false);
        host.Viewer(corbant::kViewerHPManager, &protocols);
        // One protocol entry per monitor, as the frames' creation makes them.
        for (size_t m = 0; m < frames.size(); ++m)
            protocols.CreateHPKey();
        host.Viewer(corbant::kViewerLoader, &loader);
        // Makes the virtual monitors that the manager creates by itself recording fakes too. They
        // start with monitor -1, so the layout code has to give them their monitor before ShownOn
        // can find them.
        layout->Core().SetVirtualMonitorFactory(
            [](int position) { return std::make_unique<VirtualMonitorFake>(position, -1); });
        // Monitor 0 shows a CT of one patient, monitor 1 is re-laid for an MR of another.
        CVDataStudyInfo* ct = MakeStudy(L"1.2", L"G", {L"CT", L"CT"}, L"20240301");
        data->AddLoadedStudy(ct);
        data->RegisterOpenedStudy(L"1.2");
        CVDataStudyInfo* mr = MakeStudy(L"2.1", L"H", {L"MR", L"MR"}, L"20240305");
        data->AddLoadedStudy(mr);
        data->RegisterOpenedStudy(L"2.1");
        // Measured against the MR of 20240305: 2.5 is an MR but later, 2.3 is older but a CT, and
        // 2.4 is an older MR with its modality in small letters. For "an older exam of the same
        // modality" only 2.4 is left.
        const struct {
            const wchar_t* uid;
            const wchar_t* modality;
            const wchar_t* date;
        } related[] = {{L"2.5", L"MR", L"20240401"}, {L"2.3", L"CT", L"20230101"}, {L"2.4", L"mr", L"20230202"}};
        for (const auto& exam : related) {
            // Two separate records are made of each exam, one for the loaded studies and one for
            // the MR's list of related exams.
            data->AddLoadedStudy(MakeStudy(exam.uid, L"H", {exam.modality}, exam.date));
            mr->AddRelatedExam(MakeStudy(exam.uid, L"H", {exam.modality}, exam.date), 0);
        }
        // The CT is the current study, so ApplyDefaultLayout with an empty uid lays it out and not
        // the MR.
        data->SetCurrentStudyUID(L"1.2");
    }
    // Completed rules for two monitors with the MR rule's matching type and extra attributes.
    void Rules(const wchar_t* matching, const wchar_t* secondLayout = nullptr, bool multiPatient = false)
    {
        // Starts from an empty Default_Layout each time, so a second call of Rules replaces what
        // the first one set.
        ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                                   L"</General></viewer_config>"));
        IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        // Fills in the rules for two monitors. The selections below rely on it: they expect a
        // sequence for MR with the monitor count 2.
        CVLayoutProtocols::NormalizeDefaultLayout(rules, 2);
        IXMLDOMNodePtr mr = SelectSingleNode(rules, L"Modality_sequence[@Name='MR']");
        ASSERT_TRUE(mr);
        IXMLDOMNodePtr sequence = SelectSingleNode(mr, L"Monitor_sequence[@Monitor_Count='2']");
        SetAttribute(sequence, L"Matching_Type", matching);
        if (secondLayout != nullptr)
            SetAttribute(SelectSingleNode(sequence, L"Monitor[@Index='1']"), L"Imageset_Layout_Name", secondLayout);
        if (multiPatient) {
            // A further sequence under the MR rule, with "multi_patient" in the place of a monitor
            // count. It has a single entry, index 0 with "1 X 2", which has to serve whichever
            // monitor is laid out.
            IXMLDOMNodePtr shared = AppendChildElement(mr, L"Monitor_sequence", CString(), 4, L"Monitor_Count",
                                                       L"multi_patient", L"Matching_Type", matching);
            AppendChildElement(shared, L"Monitor", CString(), 4, L"Index", L"0", L"Imageset_Layout_Name", L"1 X 2");
        }
        // Puts the changed rules back under the path the layout code reads them from.
        settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    }
    // The CT laid out on both monitors, then the multi-patient mode.
    void LayOutFirstStudy()
    {
        ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
        // One cell on monitor 0, which has the study list in the completed rules, and the four of
        // "2 X 2" on monitor 1.
        ASSERT_EQ(layout->GetVirtualMonitorCount(), 5);
        // Switched after the layout, so the CT is laid out in mode 0 and what follows runs in mode
        // 1.
        layout->SetDisplayMode(1);
        // Empties the journal, so that later checks for an empty one see just the steps of the
        // test itself.
        TakeStandInCalls();
    }
    // One text per virtual monitor of this monitor, in index order: study, slash, series, and "#"
    // with the loading status unless that is 0. "2.1/2.1.0" is a shown series, "2.1/#2002" the
    // study without a series and with status 2002, and "/#2002" no study at all.
    std::vector<std::string> ShownOn(int monitor)
    {
        std::vector<std::string> shown;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
            CVVirtualMonitor* vm = layout->GetVirtualMonitor(i);
            if (vm->GetFirstMonitor() != monitor)
                continue;
            CString study, series, first, second;
            vm->GetImageSetKeys(study, series, first, second);
            CString text = study + L"/" + series;
            if (vm->Core().GetLoadingStatus() != 0) {
                CString status;
                status.Format(L"#%d", vm->Core().GetLoadingStatus());
                text += status;
            }
            shown.push_back(CStringA(text).GetString());
        }
        return shown;
    }
    CVHPManager protocols;
    ManipulatorLoaderFake loader;
};

TEST_F(LayoutManipulatorTest, TheRelaidMonitorShowsItsStudyByTheRulesMatchingType)
{
    const struct {
        const wchar_t* matching;
        const wchar_t* secondLayout;  // null: the completed rule's "2 X 2"
        // What monitor 1 shows afterwards. With type 1 the two series fill the first two of four
        // cells and the rest hold the study without a series; with type 0 the first cell alone
        // gets a series. An empty list means that nothing was assigned.
        std::vector<std::string> second;
    } cases[] = {
        {L"1", nullptr, {"2.1/2.1.0", "2.1/2.1.1", "2.1/#2002", "2.1/#2002"}},
        {L"0", nullptr, {"2.1/2.1.0", "/#2002", "/#2002", "/#2002"}},
        // The later MR and the older CT are passed over; no second older MR.
        {L"2", nullptr, {"2.1/2.1.0", "2.4/2.4.0", "/#2002", "/#2002"}},
        {L"3", nullptr, {}},  // assigns nothing: the cells keep what they showed
        {L"1", L"Layout Choice", {"2.1/#2012"}},
        {L"1", L"Worklist", {"2.1/2.1.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << CStringA(c.matching).GetString() << " "
                                        << (c.secondLayout != nullptr ? CStringA(c.secondLayout).GetString() : ""));
        // All cases run in one test, so the fixture is taken down and set up by hand between them.
        // The three lists have to be cleared first: they would keep pointers to destroyed objects,
        // and SetUp appends to them, so frames[1] would be an old frame.
        TearDown();
        frames.clear();
        monitors.monitors.clear();
        monitorObjects.clear();
        SetUp();
        Rules(c.matching, c.secondLayout);
        LayOutFirstStudy();
        // A failed ASSERT in a helper leaves just the helper, so the test has to stop by itself.
        if (HasFatalFailure())
            return;
        const std::vector<std::string> first = ShownOn(0);
        // Kept for type 3, where the cells must be the same after the call as before it.
        const std::vector<std::string> earlier = ShownOn(1);
        layout->ResetThumbnail(1, L"2.1", 0);
        EXPECT_EQ(ShownOn(1), c.second.empty() ? earlier : c.second);
        EXPECT_EQ(ShownOn(0), first) << "the other monitor keeps what it shows";
        EXPECT_EQ(frames[1]->GetModality(), L"MR");
        EXPECT_TRUE(TakeStandInCalls().empty()) << "no step is left to note";
        // Loading that was stopped for the new layout must have been started again as often.
        EXPECT_EQ(loader.stops, loader.starts);
        // The data lock must be free again for this thread once the call is over.
        EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0);
        // Image sets and panes run on from monitor 0's one cell.
        CVParamLayout* param = layout->GetParamLayout();
        int count = 0;
        param->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &count, nullptr);
        // Counts the image sets of both monitors: 1 + 4 = 5 for "2 X 2", and 1 + 1 = 2 for "Layout
        // Choice" and "Worklist".
        ASSERT_EQ(count, 1 + static_cast<int>(ShownOn(1).size()));
        // Set 0 belongs to monitor 0, so set 1 is the first one of monitor 1.
        int set = 1;
        CArrayWindowPane panes;
        ASSERT_EQ(param->GetParam(CVParamLayout::kPanes, 0, &panes, &set), 2);
        ASSERT_EQ(panes.GetSize(), 1);
        EXPECT_EQ(panes.GetAt(0).Index, 1);
        EXPECT_EQ(panes.GetAt(0).ViewerFrmIndex, 1);
        EXPECT_EQ(panes.GetAt(0).FUName, L"2D");
        // Starts at -1, so the 0 expected below must have been written by the call.
        int combine = -1;
        EXPECT_EQ(param->GetParam(CVParamLayout::kCombineSeries, 0, &set, &combine), 2);
        EXPECT_EQ(combine, 0) << "the MR rule does not combine";
        // The study list's layout is stored as "1 X 1" in the parameters; the other names are
        // stored as the rule gives them.
        const CString stored = param->GetISLayoutName(1);
        EXPECT_EQ(stored, c.secondLayout != nullptr && CString(c.secondLayout) == L"Worklist" ? CString(L"1 X 1")
                          : c.secondLayout != nullptr                                       ? CString(c.secondLayout)
                                                                                             : CString(L"2 X 2"));
    }
}

// A study laid out by its own rule on the monitor under a point: the monitor shows it by the
// rule's matching type, the other monitor keeps what it shows; an unopened study changes nothing.
TEST_F(LayoutManipulatorTest, AStudyLaidOutAtAPointTakesTheMonitorUnderIt)
{
    Rules(L"1");
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    const std::vector<std::string> first = ShownOn(0);
    const std::vector<std::string> before = ShownOn(1);
    // The point 1500, 100 lies on the second screen, which runs from x 1024 to 2304, so monitor 1
    // is the one meant.
    EXPECT_EQ(layout->Monitors().ApplyStudyLayoutAtPoint(1500, 100, L"9.9"), 0) << "not an opened study";
    EXPECT_EQ(ShownOn(1), before);
    // The display mode is still 0 here; the other tests that re-lay monitor 1 switch to mode 1
    // first.
    EXPECT_EQ(layout->Monitors().ApplyStudyLayoutAtPoint(1500, 100, L"2.1"), 2);
    EXPECT_EQ(ShownOn(1), (std::vector<std::string>{"2.1/2.1.0", "2.1/2.1.1", "2.1/#2002", "2.1/#2002"}));
    EXPECT_EQ(ShownOn(0), first) << "the other monitor keeps what it shows";
    EXPECT_EQ(frames[1]->GetModality(), L"MR");
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"2 X 2");
    EXPECT_EQ(loader.stops, loader.starts);
    TakeStandInCalls();
}

// With the thumbnail opening mode 1 a frame's own exam is opened for its monitor and laid out
// there by its rule; without the data manipulator nothing happens.
TEST_F(LayoutManipulatorTest, AnExamShownAgainInTheThumbnailModeIsOpenedAndLaidOutByItsRule)
{
    Rules(L"1");
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    // Set after the CT's layout, so that the mode affects the showing below and not the
    // preparation.
    layout->SetOpenTNMode(1);
    layout->DisplayStudyInMonitor(0, L"1.2");
    frames[0]->bar.currentUID = L"1.2";
    frames[0]->bar.current = data->FindLoaded(L"1.2");
    // Showing the study above may already have selected a tab; cleared, so the list holds just
    // what ShowExamOnMonitor does.
    frames[0]->bar.tabs.clear();
    CVLayoutManipulator manipulator;
    // The answer is 0 here as well as in the successful call below, so the tabs are what tells the
    // two apart.
    EXPECT_EQ(manipulator.ShowExamOnMonitor(0, L"1.2"), 0);
    EXPECT_TRUE(frames[0]->bar.tabs.empty()) << "no data manipulator: nothing shown";
    CVDataManipulator opener;
    host.Viewer(corbant::kViewerDataManipulator, &opener);
    EXPECT_EQ(manipulator.ShowExamOnMonitor(0, L"1.2"), 0);
    EXPECT_EQ(frames[0]->bar.tabs, std::vector<int>{0}) << "shown: the exam's first study tab";
    EXPECT_EQ(ShownOn(0), (std::vector<std::string>{"1.2/1.2.0"}));
    EXPECT_EQ(loader.stops, loader.starts);
    // The opener is a local object, so the host has to forget it before it goes out of scope.
    host.Viewer(corbant::kViewerDataManipulator, nullptr);
    TakeStandInCalls();
}

TEST_F(LayoutManipulatorTest, AMultiPatientSequenceGivesEveryMonitorItsFirstEntry)
{
    Rules(L"1", nullptr, true);
    LayOutFirstStudy();
    layout->ResetThumbnail(1, L"2.1", 0);
    // The "1 X 2" of the shared entry gives two cells instead of the four of the two-monitor
    // sequence, just enough for the MR's two series.
    EXPECT_EQ(ShownOn(1), (std::vector<std::string>{"2.1/2.1.0", "2.1/2.1.1"}));
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"1 X 2");
}

TEST_F(LayoutManipulatorTest, TheMonitorsProtocolIsChosenWhenItsRuleAsksForOne)
{
    Rules(L"1");
    IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
    // Set on the MR's rule alone. It lets the multi-patient layout look for a protocol; without a
    // listed one the default layout is used.
    SetAttribute(SelectSingleNode(rules, L"Modality_sequence[@Name='MR']"), L"Use_Hangingprotocol_MP", L"1");
    settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    LayOutFirstStudy();
    // The manipulator is given a monitor number and no study, so the frame's study decides which
    // rule applies.
    layout->Monitors().SetViewerFrameStudy(1, L"2.1");
    CVLayoutManipulator manipulator;

    // No protocol there: the default layout, and the monitor has no protocol afterwards.
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_EQ(protocols.GetCurrentHPinMonitor(1), nullptr);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_TRUE(TakeStandInCalls().empty());

    // Listed for MR and two monitors, which fits the study on the monitor and the number of
    // frames.
    ListProtocol(protocols, OneScreenProtocol(12), {L"MR"}, 2);
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_NE(protocols.GetCurrentHPinMonitor(1), nullptr);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_TRUE(TakeStandInCalls().empty());
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"1 X 1") << "the protocol's screen on monitor 1";
    // The multi-patient option only counts in that mode.
    layout->SetDisplayMode(0);
    // The rule still asks for a protocol and one is still listed, but in mode 0 neither counts,
    // and the protocol chosen before is removed from the monitor.
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), 2);
    EXPECT_EQ(protocols.GetCurrentHPinMonitor(1), nullptr);
}

// The answers tell the failures apart: 0 when the monitor has no viewer frame, -1 when the frame
// is there but its study or the rule is not. The state is compared once at the end, after all the
// calls, so a change by any one of them would be seen.
TEST_F(LayoutManipulatorTest, MissingPiecesAnswerWithoutChangingTheMonitor)
{
    Rules(L"1");
    LayOutFirstStudy();
    const std::vector<std::string> before = ShownOn(1);
    const CString name = layout->GetParamLayout()->GetISLayoutName(1);
    CVLayoutManipulator manipulator;
    // Frames 0 and 1 exist, so 2 is the first number without one.
    EXPECT_EQ(manipulator.ApplyLayoutToMonitor(2, 0, 0), 0) << "no viewer frame";
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(2, 0, 0), 0);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorForMP(2, 0, 0), 0);

    // No study with this uid was ever added to the data manager.
    layout->Monitors().SetViewerFrameStudy(1, L"9.9");
    EXPECT_EQ(manipulator.ApplyLayoutToMonitor(1, 0, 0), -1) << "a study that is not opened";
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitor(1, 0, 0), -1);
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), -1);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorForMP(1, 0, 0), -1);

    // Rules completed for one monitor only: no sequence for the two frames.
    layout->Monitors().SetViewerFrameStudy(1, L"2.1");
    ASSERT_TRUE(settings->Load(L"<viewer_config><General><Layout_Setting><Default_Layout/></Layout_Setting>"
                               L"</General></viewer_config>"));
    IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
    // Completes the rules for a single monitor, while the fixture has two frames and so needs a
    // sequence for two.
    CVLayoutProtocols::NormalizeDefaultLayout(rules, 1);
    settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    EXPECT_EQ(manipulator.ApplyLayoutToMonitor(1, 0, 0), -1);
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitor(1, 0, 0), -1);

    // No rules at all.
    ASSERT_TRUE(settings->Load(L"<viewer_config/>"));
    EXPECT_EQ(manipulator.ApplyLayoutToMonitor(1, 0, 0), -1);
    EXPECT_EQ(manipulator.ApplyLayoutToMonitorForMP(1, 0, 0), -1);
    EXPECT_EQ(ShownOn(1), before);
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), name);
    EXPECT_EQ(frames[1]->GetModality(), L"") << "no rule was applied";
}

} // namespace layoutmanipulatortest

namespace layoutmanipulatortest {

// A protocol of one screen whose virtual monitors each hold one box at the given place in per
// cent of the screen.
std::unique_ptr<CVHP> BoxesProtocol(int key, const std::vector<RECT>& boxes)
{
    // Starts from the plain one-screen protocol and replaces its screen 0 below.
    std::unique_ptr<CVHP> protocol = OneScreenProtocol(key);
    _HPSCREENDEFINITION screen;
    // Two boxes give "1 X 2" and any other number "1 X 1", so the helper is meant for one or two
    // boxes.
    screen.VirtualMonitorLayout = boxes.size() == 2 ? L"1 X 2" : L"1 X 1";
    protocol->GetEnvironmentModule()->SetScreenDefinition(0, screen);
    for (size_t v = 0; v < boxes.size(); ++v) {
        // The same number serves as display set, image set and virtual monitor, so box 0 lands in
        // the first virtual monitor and box 1 in the second.
        _HPDISPLAYSET set;
        set.DisplaySetNumber = static_cast<int>(v);
        set.ImageSetNumber = static_cast<int>(v);
        set.VirtualMonitor = static_cast<int>(v);
        _HPIMAGEBOX& box = set.ImageBoxes[0];
        box.Left = boxes[v].left;
        box.Top = boxes[v].top;
        box.Right = boxes[v].right;
        box.Bottom = boxes[v].bottom;
        protocol->GetDisplayModule()->SetDisplaySet(static_cast<int>(v), set);
    }
    return protocol;
}

// Adds two ways of looking at a monitor that leave the loading status out: the image set keys
// alone and the pane rectangles.
class OneMonitorTest : public LayoutManipulatorTest {
protected:
    // The keys alone: the fakes keep a loading status once set.
    std::vector<std::string> KeysOn(int monitor)
    {
        std::vector<std::string> keys;
        for (std::string shown : ShownOn(monitor))
            keys.push_back(shown.substr(0, shown.find('#')));
        // Cuts the text at the "#": "2.1/#2002" becomes "2.1/". Without a "#" the search gives
        // npos and the whole text is kept.
        return keys;
    }
    // Hands the list back unchanged.
    static std::vector<std::string> Keys(const std::vector<std::string>& keys) { return keys; }
    // The rectangles of the panes of the image sets on the monitor, in thousandths.
    std::vector<CRect> PanesOn(int monitor)
    {
        std::vector<CRect> found;
        CVParamLayout* param = layout->GetParamLayout();
        int count = 0;
        param->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &count, nullptr);
        // Goes through the image sets of both monitors and picks the panes by their frame number,
        // so it does not depend on where a monitor's sets begin.
        for (int set = 0; set < count; ++set) {
            CArrayWindowPane panes;
            param->GetParam(CVParamLayout::kPanes, 0, &panes, &set);
            for (int p = 0; p < panes.GetSize(); ++p)
                if (const _WINDOWPANE_INFO pane = panes.GetAt(p); pane.ViewerFrmIndex == monitor) {
                    // Ratio holds left, right, top, bottom, while a CRect takes left, top, right,
                    // bottom; hence the order 0, 2, 1, 3 below.
                    const double* r = pane.Ratio;
                    // Adding 0.5 before the cut rounds to the nearest thousandth, so a ratio of
                    // 0.4999 still gives 500 and the rectangles can be compared exactly.
                    found.emplace_back(static_cast<int>(r[0] * 1000 + 0.5), static_cast<int>(r[2] * 1000 + 0.5),
                                       static_cast<int>(r[1] * 1000 + 0.5), static_cast<int>(r[3] * 1000 + 0.5));
                }
        }
        return found;
    }
};

TEST_F(OneMonitorTest, AProtocolLaysOutOnlyItsMonitorAndTheDefaultRuleComesBack)
{
    Rules(L"1");
    LayOutFirstStudy();
    layout->Monitors().SetViewerFrameStudy(1, L"2.1");
    layout->ResetThumbnail(1, L"2.1", 0);
    const std::vector<std::string> first = ShownOn(0);
    const std::vector<CRect> firstPanes = PanesOn(0);
    // Taken without the status, because the cells are compared again after a protocol has come and
    // gone.
    const std::vector<std::string> byRule = KeysOn(1);
    // The left and the right half of the screen, in per cent; they come back below as 0 to 500 and
    // 500 to 1000 thousandths.
    protocols.AddHP(BoxesProtocol(31, {RECT{0, 0, 50, 100}, RECT{50, 0, 100, 100}}));
    // Makes the protocol the monitor's current one, which ApplyHPInMonitor needs: it is not given
    // a key.
    ASSERT_EQ(protocols.SetCurrentHPinMonitor(1, 31, 0), 1);
    TakeStandInCalls();

    EXPECT_EQ(layout->ApplyHPInMonitor(1, 1), 2);
    EXPECT_EQ(PanesOn(1), (std::vector<CRect>{{0, 0, 500, 1000}, {500, 0, 1000, 1000}}));
    EXPECT_EQ(ShownOn(1).size(), 2u) << "one virtual monitor per protocol image set";
    EXPECT_EQ(ShownOn(0), first);
    EXPECT_EQ(PanesOn(0), firstPanes) << "monitor 0 keeps its panes";
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), L"1 X 2");
    EXPECT_EQ(loader.stops, loader.starts);
    EXPECT_EQ(data->GetLock().HoldsOfThisThread(), 0);

    // With 0 as its first argument the call goes back from the protocol to the default rule, on
    // the same monitor.
    EXPECT_EQ(layout->ApplyHPInMonitor(0, 1), 2);
    EXPECT_EQ(KeysOn(1), Keys(byRule)) << "the default rule again";
    EXPECT_EQ(ShownOn(0), first);
    EXPECT_TRUE(TakeStandInCalls().empty());
}

// Goes through the refusals one after another, and the cells of monitor 1 must stay the same
// throughout. The damaged rule comes last, because it stays in the settings.
TEST_F(OneMonitorTest, NothingIsLaidOutInDisplayModeZeroOrWithoutTheDefaultRule)
{
    Rules(L"1");
    ASSERT_EQ(layout->ApplyDefaultLayout(L"", 0, 0), 2);
    const std::vector<std::string> before = ShownOn(1);
    EXPECT_EQ(layout->ApplyHPInMonitor(1, 1), 0) << "display mode 0";
    layout->SetDisplayMode(1);
    EXPECT_EQ(layout->ApplyHPInMonitor(1, 1), 0) << "no protocol on the monitor";
    EXPECT_EQ(ShownOn(1), before) << "the monitor keeps its image sets";
    // Has a key but no screen definitions, so it can become the monitor's current protocol and
    // still gives nothing to lay out.
    auto screenless = std::make_unique<CVHP>();
    screenless->SetHPKey(41);
    protocols.AddHP(std::move(screenless));
    protocols.SetCurrentHPinMonitor(1, 41, 0);
    EXPECT_EQ(layout->ApplyHPInMonitor(1, 1), 0) << "a protocol without screens";
    EXPECT_EQ(ShownOn(1), before);
    EXPECT_EQ(CVLayoutManipulator().ApplyHPToMonitorForMG(0), -1) << "no screens to lay out";
    IXMLDOMNodePtr rules = settings->GetSettingNode(L"//General/Layout_Setting/Default_Layout");
    // The attribute now names a rule that does not exist, so going back to the default rule is
    // refused as well.
    SetAttribute(rules, L"Default_layout", L"none such");
    settings->SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
    EXPECT_EQ(layout->ApplyHPInMonitor(0, 1), 0) << "no rule for the Default_layout name";
    EXPECT_EQ(ShownOn(1), before);
    EXPECT_EQ(loader.stops, loader.starts);
}

// Each call lacks a different thing: first the frame, then the protocol while the study is open,
// then the open study while the protocol is there.
TEST_F(OneMonitorTest, TheProtocolStepFailsWithoutStudyOrProtocol)
{
    Rules(L"1");
    LayOutFirstStudy();
    CVLayoutManipulator manipulator;
    EXPECT_EQ(manipulator.ApplyHPToMonitor(7, 0, 0), 0) << "no frame";
    layout->Monitors().SetViewerFrameStudy(1, L"2.1");
    EXPECT_EQ(manipulator.ApplyHPToMonitor(1, 0, 0), -1) << "no protocol on the monitor";
    layout->Monitors().SetViewerFrameStudy(1, L"9.9");
    // Put on the monitor before the last call, so that its -1 comes from the study and not from a
    // missing protocol.
    protocols.AddHP(BoxesProtocol(31, {RECT{0, 0, 100, 100}}));
    protocols.SetCurrentHPinMonitor(1, 31, 0);
    EXPECT_EQ(manipulator.ApplyHPToMonitor(1, 0, 0), -1) << "the shown study is not opened";
}

TEST_F(OneMonitorTest, TheRuleAttributeFollowsTheListedModalities)
{
    // Gives the sequences different names to tell them apart: "1 X 2" comes from the multi-patient
    // sequence, while "1 X 3" sits on the second monitor's entry and must not turn up.
    Rules(L"1", L"1 X 3", true);
    CVLayoutManipulator manipulator;
    // The modalities are a list divided by "|", read without regard to blanks and case. An unknown
    // one is passed over for the next, so "XX|MR|" finds the MR rule. "XX|" alone ends at a rule
    // without a multi-patient sequence and gives "Worklist", as an unknown monitor count does. A
    // missing attribute gives an empty text.
    const struct {
        const wchar_t* modalities;
        const wchar_t* key;
        const wchar_t* attribute;
        const wchar_t* expected;
    } cases[] = {
        {L"MR|", L"multi_patient", L"Imageset_Layout_Name", L"1 X 2"},
        {L" mr |CT|", L"multi_patient", L"Imageset_Layout_Name", L"1 X 2"},
        {L"XX|MR|", L"multi_patient", L"Imageset_Layout_Name", L"1 X 2"},
        // The completed rules put the study list on the first of two monitors.
        {L"MR|", L"2", L"Imageset_Layout_Name", L"Worklist"},
        {L"MR|", L"no such count", L"Imageset_Layout_Name", L"Worklist"},
        {L"", L"multi_patient", L"No_Such", L""},
        {L"|||", L"2", L"Imageset_Layout_Name", L"Worklist"},
        {L"XX|", L"multi_patient", L"Imageset_Layout_Name", L"Worklist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.modalities).GetString());
        // Compared as narrow strings, so that a failure prints readable text.
        EXPECT_EQ(std::string(CStringA(manipulator.GetMonitorRuleAttribute(c.modalities, c.key, c.attribute)).GetString()),
                  std::string(CStringA(c.expected).GetString()));
    }
}

TEST_F(OneMonitorTest, SplittingWithoutARuleForTheMonitorsKeepsTheScreens)
{
    Rules(L"1");
    LayOutFirstStudy();
    const int before = layout->GetVirtualMonitorCount();
    // A third screen to the right of the two others and without a frame; the rules are completed
    // for two monitors.
    monitorObjects.push_back(std::make_unique<MonitorFake>(RECT{2304, 0, 3328, 768}, nullptr, 1));
    monitors.monitors.push_back(monitorObjects.back().get());
    CVLayoutManipulator manipulator;
    // With three monitors listed there is no matching rule, and the virtual monitors have to stay.
    manipulator.SplitMergedMonitor();
    EXPECT_EQ(layout->GetVirtualMonitorCount(), before) << "no rule for three monitors";
    // Back to two monitors. The object itself stays in monitorObjects until the fixture goes; just
    // the list that the layout code sees gets shorter.
    monitors.monitors.pop_back();
    manipulator.SplitMergedMonitor();
    int count = 0;
    layout->GetParamLayout()->GetParam(CVParamLayout::kVirtualMonitorCount, 0, &count, nullptr);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), count) << "one virtual monitor per image set of the rule";
    EXPECT_GT(count, 0);
}

TEST_F(OneMonitorTest, TheThumbnailPickIsShownFromItsImage)
{
    Rules(L"1");
    LayOutFirstStudy();
    layout->Monitors().SetViewerFrameStudy(1, L"2.1");
    layout->ResetThumbnail(1, L"2.1", 0);
    CVLayoutManipulator manipulator;
    // An image that the series does not have is no failure: the series is shown all the same and
    // the answer is 2.
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorByTN(1, L"2.1.1", L"no such image"), 2);
    EXPECT_EQ(ShownOn(1).front(), "2.1/2.1.1") << "the picked series in the first virtual monitor";
    // The answer is 2 here too, so a caller cannot tell from it that the series was missing; the
    // first cell shows it, with the study and no series.
    EXPECT_EQ(manipulator.ApplyDataLayoutToMonitorByTN(1, L"9.9.9", L""), 2);
    EXPECT_EQ(ShownOn(1).front(), "2.1/#2002") << "a series the study does not have shows nothing";
}

TEST_F(OneMonitorTest, AFurtherPatientTakesOneMonitorByTheMultiPatientLayout)
{
    Rules(L"1");
    LayOutFirstStudy();
    CVLayoutManipulator manipulator;
    CVDataStudyInfo* mr = data->GetStudyInfoByKey(L"2.1");
    ASSERT_NE(mr, nullptr);
    // Without a study the call is refused with -1.
    EXPECT_EQ(manipulator.ShowStudyOnMultiPatientMonitor(nullptr, 0, 1), -1);

    // Adds the multi-patient sequence to the settings after the CT was laid out, so the screens
    // still stem from the earlier rules when the MR arrives.
    Rules(L"1", nullptr, true);
    const std::vector<std::string> first = KeysOn(0);
    const int last = manipulator.ShowStudyOnMultiPatientMonitor(mr, 0, 1);
    // The study's two series in the monitor's first virtual monitors, the rest show nothing.
    std::vector<std::string> expected(ShownOn(1).size(), "2.1/");
    ASSERT_GE(expected.size(), 2u);
    expected[0] = "2.1/2.1.0";
    expected[1] = "2.1/2.1.1";
    EXPECT_EQ(KeysOn(1), expected);
    // Virtual monitor 0 belongs to monitor 0, so 1 and 2 took the two series and 2 was the last to
    // be loaded.
    EXPECT_EQ(last, layout->GetVirtualMonitor(2)->GetMonitorWnd()) << "the last one loaded";
    EXPECT_EQ(KeysOn(0), first) << "monitor 0 keeps its study";
}

} // namespace layoutmanipulatortest
