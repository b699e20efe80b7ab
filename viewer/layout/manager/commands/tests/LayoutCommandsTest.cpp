// The layout manager's view commands and data commands against fake virtual monitors, frames
// and thumbnail bars.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/framework/IVScoutManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <atomic>
#include <thread>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace layoutcommandstest {

using namespace layouttest;

// Notes the cross-link switches and study removals in the order they arrive. An unexpected extra
// call shows up as an extra entry.
class ScoutFake : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 1; }
    void SetCrossLink(int on) override { crossLinks.push_back(on); }
    void RemoveStudyScouts(CString uid) override { removed.push_back(uid); }
    std::vector<int> crossLinks;
    std::vector<CString> removed;
};

// Fixture with three virtual monitors: 0 and 1 on monitor 0, and 2 on monitor 1. Tests use this
// split to tell a command for one monitor from a command for all of them.
class LayoutCommandsTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // The scout manager is registered before frames and virtual monitors are created.
        host.Viewer(corbant::kViewerScoutManager, &scouts);
        MakeFrames(false);
        for (int i = 0; i < 3; ++i)
            vms.push_back(AddMonitor(i < 2 ? 0 : 1));
    }
    int Param(ULONGLONG id, int index = 0)
    {
        // Starts at a value that no test expects, so a parameter that GetParam leaves unwritten
        // can't pass for a 0 or a 1.
        int value = -7;
        layout->GetParamLayout()->GetParam(id, 0, &value, &index);
        return value;
    }
    ScoutFake scouts;
    std::vector<VirtualMonitorFake*> vms;
};

// Commands the layout manager does not handle go on to each virtual monitor exactly once with the
// caller's own pointers. View commands then answer 1 and data commands 0.
TEST_F(LayoutCommandsTest, IdsNotHandledReachEveryVirtualMonitorUnchanged)
{
    int first = 5;
    int second = 6;
    int third = 7;
    for (UINT id : {8001u, 8099u, 8108u, 8211u, 8301u, 8304u, 8307u, 8314u, 8402u, 9000u, 7999u, 8406u}) {
        for (VirtualMonitorFake* vm : vms)
            vm->commands.clear();
        EXPECT_EQ(layout->DoCommand(id, &first, &second, &third), 1) << id;
        for (VirtualMonitorFake* vm : vms) {
            ASSERT_EQ(vm->commands.size(), 1u) << id;
            EXPECT_EQ(vm->commands[0].id, id);
            // Compares addresses, not values: the receiver must get the caller's variable itself
            // so that it could write back through it.
            EXPECT_EQ(vm->commands[0].first, &first);
            EXPECT_EQ(vm->commands[0].second, &second);
        }
    }
    // The same check for data commands, which arrive by ApplyDataLayout but are recorded in the
    // same list of the fake.
    for (UINT id : {1004u, 1009u, 1010u, 1018u, 1024u, 1025u, 1027u, 1100u}) {
        for (VirtualMonitorFake* vm : vms)
            vm->commands.clear();
        EXPECT_EQ(layout->ApplyDataLayout(id, &first, &second, &third), 0) << id;
        for (VirtualMonitorFake* vm : vms) {
            ASSERT_EQ(vm->commands.size(), 1u) << id;
            EXPECT_EQ(vm->commands[0].first, &first);
            EXPECT_EQ(vm->commands[0].second, &second);
        }
    }
}

// Runs the table first, with no virtual monitor active, and then repeats the panel and full-screen
// commands with one active. The order matters, because the parameter checks in between count on
// each toggle having run exactly once.
TEST_F(LayoutCommandsTest, HandledCommandsActAsTheirTableSays)
{
    struct Case {
        const char* name;
        UINT id;
        bool data;         // a data command
        // Both the number of commands received and their id are checked against this, so a command
        // that is handled and also passed on by mistake fails its row.
        UINT forwarded;    // what each virtual monitor receives, 0 for nothing
        int result;
    };
    int one = 1;
    const Case cases[] = {
        {"8101 frames refresh their toolbars", 8101, false, 0, 1},
        {"8102 passes on with null data", 8102, false, 8102, 1},
        {"8106 reopens thumbnails only", 8106, false, 0, 1},
        {"8104 unchecks the toggle", 8104, false, 0, 1},
        {"8206 title bars", 8206, false, 0, 1},
        {"8305 view title bars", 8305, false, 0, 1},
        {"8311 preset boxes", 8311, false, 0, 1},
        {"8214 copies its pair", 8214, false, 8214, 1},
        {"8200 progress under the lock", 8200, false, 8200, 1},
        {"8201 progress", 8201, false, 8201, 1},
        {"1014 thumbnail bars", 1014, true, 0, 0},
        {"1017 full screen", 1017, true, 0, 0},
        {"1001 tool panel", 1001, true, 0, 0},
        {"1028 thumbnail panel", 1028, true, 0, 0},
    };
    int pair[2] = {3, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (VirtualMonitorFake* vm : vms)
            vm->commands.clear();
        // 8214 reads two ints through its first pointer, so it must get the array; a pointer to a
        // single int would be read past its end.
        void* first = c.id == 8214 ? static_cast<void*>(pair) : &one;
        if (c.id == 8102 || c.id == 8106)
            first = nullptr;
        // Data commands get two valid pointers whatever first holds, since the null case above
        // concerns view commands alone.
        const int result =
            c.data ? layout->ApplyDataLayout(c.id, &one, &one, nullptr) : layout->DoCommand(c.id, first, &one, nullptr);
        EXPECT_EQ(result, c.result);
        for (VirtualMonitorFake* vm : vms) {
            EXPECT_EQ(vm->commands.size(), c.forwarded != 0 ? 1u : 0u);
            if (c.forwarded != 0 && !vm->commands.empty()) {
                EXPECT_EQ(vm->commands[0].id, c.forwarded);
                if (c.id == 8102) {
                    EXPECT_EQ(vm->commands[0].first, nullptr);
                }
                if (c.id == 8214) {
                    // The receiver must get a copy of the pair and not the caller's array. The
                    // fake noted 3 and 4 during the call, so the check doesn't read the copy
                    // afterwards.
                    EXPECT_NE(vm->commands[0].first, static_cast<void*>(pair));
                    EXPECT_EQ(vm->commands[0].firstValue, 3);
                    EXPECT_EQ(vm->commands[0].firstPairSecond, 4);
                }
            }
        }
    }
    // The title and combo-box switches start on, the thumbnail value off.
    EXPECT_EQ(Param(CVParamLayout::kVMTitlebars), 0);
    EXPECT_EQ(Param(CVParamLayout::kViewTitlebars), 0);
    EXPECT_EQ(Param(CVParamLayout::kPresetBoxes), 0);
    EXPECT_EQ(Param(CVParamLayout::kThumbnailBarShown), 1);
    // Comes from the one 8104 in the table.
    EXPECT_EQ(frames[0]->unchecked, 1);
    // The table has already sent 1001 and 1028, but a panel belongs to the frame of the active
    // virtual monitor and there was none yet.
    EXPECT_TRUE(frames[0]->panels.empty()) << "no active virtual monitor, no panel";
    EXPECT_EQ(layout->DoCommand(8100, nullptr, nullptr, nullptr), 1);

    // Virtual monitor 2 lies on monitor 1, so the panel and full-screen commands must now reach
    // frames[1] and leave frames[0] alone.
    int active = 2;
    layout->DoCommand(8203, &active, nullptr, nullptr);
    layout->ApplyDataLayout(1001, nullptr, nullptr, nullptr);
    layout->ApplyDataLayout(1028, nullptr, nullptr, nullptr);
    layout->ApplyDataLayout(1017, nullptr, nullptr, nullptr);
    // The entries follow the calls: 1001 gives panel 0 and 1028 panel 1.
    EXPECT_EQ(frames[1]->panels, (std::vector<int>{0, 1}));
    EXPECT_EQ(frames[1]->fullScreens, 1);
    EXPECT_TRUE(frames[0]->panels.empty());

    int step = 1;
    for (VirtualMonitorFake* vm : vms)
        vm->commands.clear();
    // Both commands go to the active virtual monitor alone. The second pointer is passed in both
    // calls, yet 1013 must arrive with it replaced by null.
    layout->ApplyDataLayout(1012, &step, &step, nullptr);
    layout->ApplyDataLayout(1013, &step, &step, nullptr);
    EXPECT_TRUE(vms[0]->commands.empty());
    ASSERT_EQ(vms[2]->commands.size(), 2u);
    EXPECT_EQ(vms[2]->commands[1].second, nullptr);

    // Only the first frame's bar shows this study, so 8105 redraws that bar and not the other. The
    // second call names no study and adds no redraw, which keeps the count at 1.
    frames[0]->bar.currentUID = L"1.2.9";
    int series = 1;
    int instance = 0;
    CString uid = L"1.2.9";
    layout->DoCommand(8105, &series, &instance, &uid);
    layout->DoCommand(8105, &series, &instance, nullptr);
    EXPECT_EQ(frames[0]->bar.redraws.size(), 1u);
    EXPECT_TRUE(frames[1]->bar.redraws.empty());
    // Unlike the redraw, a tab change carries no study and reaches the bars of both frames.
    int tab = 1;
    layout->DoCommand(8103, &tab, nullptr, nullptr);
    EXPECT_EQ(frames[0]->bar.tabs.size(), 1u);
    EXPECT_EQ(frames[1]->bar.tabs.size(), 1u);
}

// Follows activation, the active study report, cross-link mode and hovering in one run. Later
// counts build on earlier steps, so inserting or moving a command changes the numbers expected
// further down.
TEST_F(LayoutCommandsTest, ActivationHoverAndTheActiveStudyReport)
{
    CVDataStudyInfo* study = MakeStudy(L"1.2.3", L"G", {L"CT"});
    // The study is both loaded and registered as opened, and virtual monitor 1 shows it, so
    // activating that one has something to report.
    data->AddLoadedStudy(study);
    data->RegisterOpenedStudy(L"1.2.3");
    vms[1]->SetImageSetKeys(L"1.2.3", L"", L"", L"");

    int index = 1;
    EXPECT_EQ(layout->DoCommand(8203, &index, nullptr, nullptr), 1);
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(vms[1]->look, 1);
    EXPECT_EQ(vms[0]->look, 0);
    // Activation is told to the others too: each receives 1 if it is the active one and 0 if not,
    // with the flag as second value.
    ASSERT_EQ(vms[0]->commands.size(), 1u);
    EXPECT_EQ(vms[0]->commands[0].firstValue, 0);
    EXPECT_EQ(vms[0]->commands[0].secondValue, 1) << "a null flag passes 1";
    EXPECT_EQ(vms[1]->commands[0].firstValue, 1);
    EXPECT_EQ(vms[1]->tools, (std::vector<int>{1}));
    // Message 1555 carries the active study report to the study list, and its content is checked
    // in the lines below.
    ASSERT_EQ(studyList.Count(1555), 1);
    IXMLDOMDocumentPtr report = Parse(studyList.messages.back().request);
    EXPECT_TRUE(WellFormed(report));
    EXPECT_EQ(XPath(report, "string(/active_study_info/@study_key)"), "1.2.3");
    EXPECT_EQ(XPath(report, "string(/active_study_info/@patient_id)"), "P1");
    EXPECT_EQ(XPath(report, "count(/active_study_info/@folder_name)"), "1");

    // Four requests that must change nothing: the index already active, 3 with just 0 to 2 valid,
    // -1, and a null pointer. Neither a command nor another report may follow.
    for (VirtualMonitorFake* vm : vms)
        vm->commands.clear();
    layout->DoCommand(8203, &index, nullptr, nullptr);
    int outside = 3;
    layout->DoCommand(8203, &outside, nullptr, nullptr);
    int negative = -1;
    layout->DoCommand(8203, &negative, nullptr, nullptr);
    layout->DoCommand(8203, nullptr, nullptr, nullptr);
    for (VirtualMonitorFake* vm : vms)
        EXPECT_TRUE(vm->commands.empty()) << "the active index or one outside does nothing";
    EXPECT_EQ(studyList.Count(1555), 1);

    int zero = 0;
    int flag = 0;
    // Here the flag is given, so the 0 it holds is passed on in place of the default 1.
    layout->DoCommand(8203, &zero, &flag, nullptr);
    EXPECT_EQ(vms[1]->tools.back(), 0) << "the old active one gives up its tool";
    EXPECT_EQ(vms[2]->commands[0].secondValue, 0);
    EXPECT_EQ(studyList.Count(1555), 1) << "the new active one shows no opened study";

    // Going back to virtual monitor 1 sends the second report, and 8209 sends the third without
    // any change of the active one.
    layout->DoCommand(8203, &index, nullptr, nullptr);
    layout->DoCommand(8209, &zero, nullptr, nullptr);
    EXPECT_EQ(studyList.Count(1555), 3);
    EXPECT_EQ(vms[1]->commands.back().id, 8209u);

    int on = 1;
    layout->DoCommand(8207, &on, nullptr, nullptr);
    EXPECT_EQ(Param(CVParamLayout::kCrossLink), 1);
    EXPECT_EQ(scouts.crossLinks, (std::vector<int>{1}));
    // Cross-link puts the frames' toolbars into mode 5, and switching it off returns them to 0.
    EXPECT_EQ(frames[0]->GetToolbarMode(), 5);
    for (VirtualMonitorFake* vm : vms)
        EXPECT_EQ(vm->commands.back().firstValue, 1);
    layout->DoCommand(8207, &zero, nullptr, nullptr);
    EXPECT_EQ(frames[1]->GetToolbarMode(), 0);

    // An invented handle value, used to match the window in the command with the virtual monitor
    // whose pane holds it.
    vms[2]->pane.window = reinterpret_cast<HWND>(0x1234);
    HWND window = vms[2]->pane.window;
    layout->DoCommand(8208, &window, nullptr, nullptr);
    EXPECT_EQ(layout->Core().GetHoverIndex(), 2);
    EXPECT_EQ(vms[2]->commands.back().id, 8208u);
    const size_t before = vms[2]->commands.size();
    layout->DoCommand(8208, &window, nullptr, nullptr);
    EXPECT_EQ(vms[2]->commands.size(), before) << "the hovered one is told once";
    // A window that belongs to no virtual monitor leaves the hovered one as it was, whereas a null
    // pointer clears it to -1.
    HWND unknown = reinterpret_cast<HWND>(0x99);
    layout->DoCommand(8208, &unknown, nullptr, nullptr);
    EXPECT_EQ(layout->Core().GetHoverIndex(), 2);
    layout->DoCommand(8208, nullptr, nullptr, nullptr);
    EXPECT_EQ(layout->Core().GetHoverIndex(), -1);
    // Cross-link is already on when the second 8207 arrives. The hovered one must be dropped all
    // the same, so the reset doesn't depend on the switch changing its value.
    layout->DoCommand(8207, &on, nullptr, nullptr);
    layout->DoCommand(8208, &window, nullptr, nullptr);
    layout->DoCommand(8207, &on, nullptr, nullptr);
    EXPECT_EQ(layout->Core().GetHoverIndex(), -1) << "toolbar mode 5 forgets the hovered one";
}

// Data command 1011 switches cross-link for all monitors and reaches the virtual monitors as view
// command 8207. Data command 1034 does the same for a single monitor.
TEST_F(LayoutCommandsTest, CrossLinkOffReachesEveryVirtualMonitor)
{
    int off = 0;
    int on = 1;
    layout->ApplyDataLayout(1011, &on, nullptr, nullptr);
    EXPECT_EQ(Param(CVParamLayout::kCrossLink), 1);
    for (VirtualMonitorFake* vm : vms)
        vm->commands.clear();
    // The lists were cleared after switching on, so the single 8207 found in each one belongs to
    // switching off.
    layout->ApplyDataLayout(1011, &off, nullptr, nullptr);
    EXPECT_EQ(Param(CVParamLayout::kCrossLink), 0);
    EXPECT_EQ(scouts.crossLinks, (std::vector<int>{1, 0}));
    for (VirtualMonitorFake* vm : vms) {
        ASSERT_EQ(vm->commands.size(), 1u);
        EXPECT_EQ(vm->commands[0].id, 8207u);
        EXPECT_EQ(vm->commands[0].firstValue, 0);
    }
    EXPECT_EQ(frames[0]->GetToolbarMode(), 0);

    // Monitor 1 holds only virtual monitor 2, so that one gets the command and the two on monitor
    // 0 do not.
    int monitor = 1;
    for (VirtualMonitorFake* vm : vms)
        vm->commands.clear();
    layout->ApplyDataLayout(1034, &off, &off, &monitor);
    EXPECT_TRUE(vms[0]->commands.empty());
    EXPECT_EQ(vms[2]->commands.size(), 1u);
    // The two entries are the on and off sent by 1011 above; 1034 has added none.
    EXPECT_EQ(scouts.crossLinks.size(), 2u) << "off for one monitor leaves the scouts";
    layout->ApplyDataLayout(1034, &on, nullptr, &monitor);
    EXPECT_EQ(vms[2]->commands.size(), 1u) << "all three pointers are needed";
    // Only the frame of the named monitor changes its toolbar mode, so the two frames now differ.
    layout->ApplyDataLayout(1034, &on, &on, &monitor);
    EXPECT_EQ(frames[1]->GetToolbarMode(), 5);
    EXPECT_EQ(frames[0]->GetToolbarMode(), 0);
}

// Removing a related exam needs the exam's key, the key of the study it is related to, and a
// string that receives the removed key. Virtual monitors showing the exam change their loading
// status, and those that don't keep theirs.
TEST_F(LayoutCommandsTest, ProtocolSelectionAndRelatedExamRemoval)
{
    int zero = 0;
    int back = -1;
    int step = 2;
    layout->ApplyDataLayout(1019, &zero, nullptr, nullptr);
    EXPECT_TRUE(frames[0]->toolbox.byIndex.empty()) << "frames without windows host no toolbox";

    CVDataStudyInfo* study = MakeStudy(L"1.2.3", L"G", {L"CT"});
    CVDataStudyInfo* exam = MakeStudy(L"1.2.4", L"G", {});
    // A bookmark is set beforehand so that its clearing by the removal can be seen at the end.
    exam->SetBookmark(1);
    study->AddRelatedExam(exam, 0);
    data->AddLoadedStudy(study);
    // Virtual monitors 0 and 2 show the exam, on different monitors and one of them without a
    // series. Number 1 shows nothing and serves as the control.
    vms[0]->SetImageSetKeys(L"1.2.4", L"s", L"", L"");
    vms[2]->SetImageSetKeys(L"1.2.4", L"", L"", L"");
    CString relatedKey = L"1.2.4";
    CString studyKey = L"1.2.3";
    CString out;
    CString missing = L"9.9";
    // An exam that isn't related must leave the output empty and reach no virtual monitor, so this
    // runs before any real removal changes their state.
    layout->ApplyDataLayout(1016, &missing, &studyKey, &out);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(vms[0]->commands.empty()) << "no 8209 for an exam that is not related";
    layout->ApplyDataLayout(1016, &relatedKey, &studyKey, nullptr);
    layout->ApplyDataLayout(1016, &relatedKey, &studyKey, &out);
    EXPECT_EQ(out, L"1.2.4");
    // Matching goes by study key alone: number 2 has no series set and still gets the status.
    EXPECT_EQ(vms[0]->Core().GetLoadingStatus(), 2002);
    EXPECT_EQ(vms[2]->Core().GetLoadingStatus(), 2002);
    EXPECT_EQ(vms[1]->Core().GetLoadingStatus(), 0);
    EXPECT_EQ(scouts.removed.size(), 2u);
    EXPECT_EQ(exam->GetBookmark(), 0);

    // Display mode is switched on just for this call and put back at once, so the rest of the
    // fixture runs in mode 0.
    layout->SetDisplayMode(1);
    layout->ApplyDataLayout(1019, &back, &step, nullptr);
    layout->SetDisplayMode(0);
    EXPECT_TRUE(frames[1]->toolbox.byData.empty());
}

// Sends commands with null pointers first, where returning at all is the main check, and then with
// indexes beyond the three virtual monitors.
TEST_F(LayoutCommandsTest, NullPointersAndIndexesOutOfRangeDoNothing)
{
    for (UINT id : {8100u, 8103u, 8105u, 8203u, 8204u, 8207u, 8208u, 8214u, 8300u, 8302u, 8303u, 8312u, 8313u,
                    8315u, 8200u, 8201u})
        layout->DoCommand(id, nullptr, nullptr, nullptr);
    for (UINT id : {1011u, 1012u, 1016u, 1019u, 1030u, 1031u, 1033u, 1034u, 1035u})
        layout->ApplyDataLayout(id, nullptr, nullptr, nullptr);
    // GetValue must answer 0 for known and unknown ids alike when it has neither an input nor an
    // output pointer.
    for (UINT id : {1018u, 9000u, 9100u, 9101u, 9102u, 9103u, 9104u, 9105u, 9106u, 9200u, 9201u, 9300u, 9301u,
                    9302u, 9303u, 9305u, 9307u, 9999u})
        EXPECT_EQ(layout->GetValue(id, nullptr, nullptr), 0);
    int far = 50;
    _WINDOWPANE_INFO pane;
    // 8302 takes its target from the pane's ImageSetIndex, so 50 names a virtual monitor that
    // doesn't exist.
    pane.ImageSetIndex = 50;
    layout->DoCommand(8204, &far, &far, nullptr);
    layout->DoCommand(8302, &pane, nullptr, nullptr);
    layout->DoCommand(8300, &far, nullptr, nullptr);
    for (VirtualMonitorFake* vm : vms)
        EXPECT_EQ(vm->Count(8204) + vm->Count(8302), 0u);
    // With a valid index in the pane the command goes to virtual monitor 1 alone, and the
    // out-of-range second argument doesn't hold it back.
    pane.ImageSetIndex = 1;
    layout->DoCommand(8302, &pane, &far, nullptr);
    EXPECT_EQ(vms[1]->Count(8302), 1u);
    EXPECT_EQ(vms[0]->Count(8302), 0u);
    int previous = 0;
    // A null first pointer for 8204 leaves the choice to the active virtual monitor, and nothing
    // has been activated in this test.
    layout->DoCommand(8204, nullptr, &previous, nullptr);
    EXPECT_EQ(vms[0]->Count(8204), 0u) << "no active virtual monitor";
    EXPECT_EQ(layout->DoCommand(8000, nullptr, nullptr, nullptr), 1) << "a capture without a kind does nothing";
    for (VirtualMonitorFake* vm : vms)
        EXPECT_EQ(vm->Count(8000), 0u) << "capture is not passed on";
}

// After UnInitialize the parameter object is gone and no virtual monitors are left, so each
// command must cope with both. The return values stay as they are in normal use: 1 for DoCommand
// and 0 for ApplyDataLayout.
TEST_F(LayoutCommandsTest, AfterUninitialisationCommandsFindNothing)
{
    layout->UnInitialize();
    EXPECT_EQ(layout->GetParamLayout(), nullptr);
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 0);
    int value = 1;
    // Valid pointers are passed throughout, so the commands can't end early on a null argument and
    // have to meet the missing objects.
    POINT point{10, 10};
    for (UINT id : {8100u, 8203u, 8206u, 8207u, 8208u, 8209u, 8200u, 8201u, 8300u, 8305u, 8311u, 8001u})
        EXPECT_EQ(layout->DoCommand(id, &value, &value, &point), 1) << id;
    for (UINT id : {1011u, 1014u, 1019u, 1034u, 1036u})
        EXPECT_EQ(layout->ApplyDataLayout(id, &value, &value, &value), 0) << id;
    EXPECT_EQ(layout->GetValue(9100, &point, &value), 0);
    EXPECT_EQ(layout->Monitors().UpdateMonitorCineFlags(), 0);
    // A second call must be harmless as well, since nothing is left for it to release.
    layout->UnInitialize();
}

// Sends progress commands from a second thread while this one keeps rebuilding a monitor's virtual
// monitors, so the list is read while it is being replaced.
TEST_F(LayoutCommandsTest, ProgressFromAWorkerWhileTheUserInterfaceLaysOut)
{
    // Shared by both threads without a lock, therefore atomic; a plain bool would be a data race.
    std::atomic<bool> stop{false};
    std::thread volume([&] {
        int key = 4;
        // The value runs from 1 to 100 and starts again, since 100 % 100 + 1 is 1. Odd values go
        // out as 8200 and even ones as 8201.
        for (int value = 1; !stop.load(); value = value % 100 + 1)
            layout->DoCommand(value % 2 ? 8200 : 8201, &key, &value, nullptr);
    });
    CString oneCell = L"1 X 1";
    CString fourCells = L"2 X 2";
    CString twoCells = L"1 X 2";
    int monitor = 1;
    int first = 0;
    // Monitor 0 is given a layout of two cells to match its two virtual monitors.
    layout->GetParamLayout()->SetParam(CVParamLayout::kISLayoutName, 0, &first, &twoCells);
    for (int i = 0; i < 30; ++i) {
        // Alternates between four cells and one, so every pass changes the number of virtual
        // monitors. The last pass has i = 29, which is odd, and ends on a single cell.
        layout->GetParamLayout()->SetParam(CVParamLayout::kISLayoutName, 0, &monitor, i % 2 ? &oneCell : &fourCells);
        layout->Monitors().CreateLayoutInMonitor(1);
    }
    // The flag must be set before the join, or the worker would loop forever. The join must come
    // before the return, because the worker uses local variables by reference.
    stop = true;
    volume.join();
    // Two on monitor 0 and the one from the final 1 X 1 layout on monitor 1 make three; ending on
    // 2 X 2 would make six.
    EXPECT_EQ(layout->GetVirtualMonitorCount(), 3);
}

} // namespace layoutcommandstest

namespace layoutcommandstest {

// The series UID each virtual monitor was given last by a cell-layout load, "-" when none.
std::vector<std::string> LastCellLoads(const std::vector<VirtualMonitorFake*>& monitors)
{
    std::vector<std::string> loads;
    for (VirtualMonitorFake* vm : monitors) {
        // Reports just the latest load of each virtual monitor, in the form study/series such as
        // 1.5/1.5.3.
        const CString last = vm->cellLoads.empty() ? CString(L"-") : vm->cellLoads.back();
        loads.emplace_back(CStringA(last).GetString());
        // Emptying the list makes the next call report only what was loaded since, and tests also
        // call this function merely to discard loads.
        vm->cellLoads.clear();
    }
    return loads;
}

// Adds nothing to the base fixture, so each test sets up its own frames, studies and virtual
// monitors.
class LayoutShiftTest : public layouttest::LayoutTest {};

} // namespace layoutcommandstest

using layoutcommandstest::LayoutShiftTest;

TEST_F(LayoutShiftTest, ShiftPagesEveryVirtualMonitorOfTheMonitorByOneOrByItsStudysPanes)
{
    using namespace layoutcommandstest;
    MakeFrames(false);
    // Eight series, 1.5.0 to 1.5.7, so the valid series indexes are 0 to 7.
    data->AddLoadedStudy(MakeStudy(L"1.5", L"H", std::vector<CString>(8, L"CT")));
    // The three virtual monitors that page together start on series 0, 1 and 2, which makes a page
    // three series long.
    std::vector<VirtualMonitorFake*> shown;
    for (int k = 0; k < 3; ++k) {
        shown.push_back(AddMonitor(0));
        CString series;
        series.Format(L"1.5.%d", k);
        shown.back()->SetImageSetKeys(L"1.5", series, L"", L"");
    }
    // Another monitor's, one of an unknown study and an empty one are left alone, and do not
    // count in the page.
    VirtualMonitorFake* other = AddMonitor(1);
    other->SetImageSetKeys(L"1.5", L"1.5.6", L"", L"");
    VirtualMonitorFake* unknown = AddMonitor(0);
    unknown->SetImageSetKeys(L"9.9", L"9.9.1", L"", L"");
    std::vector<VirtualMonitorFake*> all = shown;
    all.push_back(other);
    all.push_back(unknown);
    using Loads = std::vector<std::string>;
    struct Case {
        const char* what;
        int code;
        Loads loads;
    };
    // Each row starts from where the row above ended. The first series index goes 0, 3, 2, 3, 0,
    // -1, 0, so changing the order of the rows changes what they load.
    const Case cases[] = {
        {"a page forward: three series on", 1027, {"1.5/1.5.3", "1.5/1.5.4", "1.5/1.5.5", "-", "-"}},
        {"one back", 1025, {"1.5/1.5.2", "1.5/1.5.3", "1.5/1.5.4", "-", "-"}},
        {"one forward", 1026, {"1.5/1.5.3", "1.5/1.5.4", "1.5/1.5.5", "-", "-"}},
        {"a page back to the start", 1024, {"1.5/1.5.0", "1.5/1.5.1", "1.5/1.5.2", "-", "-"}},
        {"past the start: the first is emptied", 1025, {"-", "1.5/1.5.0", "1.5/1.5.1", "-", "-"}},
        {"an empty one comes back", 1026, {"1.5/1.5.0", "1.5/1.5.1", "1.5/1.5.2", "-", "-"}},
    };
    int monitor = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ApplyDataLayout takes a pointer to modifiable data, so the code is copied out of the
        // constant table.
        int code = c.code;
        layout->ApplyDataLayout(1023, &monitor, &code, nullptr);
        EXPECT_EQ(LastCellLoads(all), c.loads);
    }
    CString study, series, sequence, dimension;
    layout->ApplyDataLayout(1023, &monitor, nullptr, nullptr);
    int page = 1027;
    // 1023 needs both the monitor and the code, so each of these calls leaves out one of them.
    layout->ApplyDataLayout(1023, nullptr, &page, nullptr);
    EXPECT_EQ(LastCellLoads(all), Loads(5, "-")) << "null arguments do nothing";
    // Past the end: the keys keep the study, the series is gone and the pane shows nothing.
    layout->ApplyDataLayout(1023, &monitor, &page, nullptr);
    // The first page goes from series 0, 1, 2 to 3, 4, 5. Those loads are thrown away here so that
    // the check below sees the second page alone.
    LastCellLoads(all);
    layout->ApplyDataLayout(1023, &monitor, &page, nullptr);
    // The second page asks for 6, 7 and 8. Index 8 is past the last series, so the third virtual
    // monitor loads nothing.
    EXPECT_EQ(LastCellLoads(all), Loads({"1.5/1.5.6", "1.5/1.5.7", "-", "-", "-"}));
    shown[2]->GetImageSetKeys(study, series, sequence, dimension);
    EXPECT_STREQ(study.GetString(), L"1.5");
    EXPECT_TRUE(series.IsEmpty());
    // The index past the end is kept although no series belongs to it, so the position within the
    // study isn't lost with the image.
    EXPECT_EQ(shown[2]->Core().GetSeriesIndex(), 8);
}

// Data command 1002 takes a series and a monitor. The active virtual monitor receives the series
// if it lies on that monitor; otherwise the first one there does.
TEST_F(LayoutShiftTest, ADroppedSeriesGoesIntoTheActiveVirtualMonitorUnlessItShowsThere)
{
    using namespace layouttest;
    MakeFrames(false);
    data->AddLoadedStudy(MakeStudy(L"1.5", L"H", std::vector<CString>(3, L"CT")));
    // Both bars have the dropped series' study as their current one, so the two monitors start
    // alike.
    frames[0]->bar.currentUID = L"1.5";
    frames[1]->bar.currentUID = L"1.5";
    VirtualMonitorFake* left = AddMonitor(0);
    VirtualMonitorFake* right = AddMonitor(1);
    // The second virtual monitor on monitor 1 makes it possible to tell the first one there from
    // the active one.
    VirtualMonitorFake* second = AddMonitor(1);
    left->SetImageSetKeys(L"1.5", L"1.5.0", L"", L"");
    right->SetImageSetKeys(L"1.5", L"1.5.1", L"", L"");
    second->SetImageSetKeys(L"1.5", L"1.5.2", L"", L"");
    // Reads back the series key alone, since the study stays the same throughout.
    auto series = [](VirtualMonitorFake* vm) {
        CString study, shown, sequence, dimension;
        vm->GetImageSetKeys(study, shown, sequence, dimension);
        return std::string(CStringA(shown).GetString());
    };
    auto activate = [&](int index) {
        // Sets the parameter directly instead of sending 8203, which would also send commands and
        // a report. An index of -1 stands for no active virtual monitor.
        layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &index, nullptr);
    };
    struct Case {
        const char* what;
        int active;
        const wchar_t* series;
        int monitor;
        std::vector<std::string> shown;  // left, right, second
    };
    // The rows build on each other from the starting state 0, 1, 2. For example, the third row
    // drops series 0 on monitor 1 while the active one is on monitor 0, so the right one changes
    // from 1 to 0.
    const Case cases[] = {
        {"into the active one", 0, L"1.5.2", 0, {"1.5.2", "1.5.1", "1.5.2"}},
        {"shown there already: nothing", 0, L"1.5.2", 0, {"1.5.2", "1.5.1", "1.5.2"}},
        {"the active one lies elsewhere: the first one on the monitor", 0, L"1.5.0", 1, {"1.5.2", "1.5.0", "1.5.2"}},
        {"the active one on the monitor takes it", 2, L"1.5.1", 1, {"1.5.2", "1.5.0", "1.5.1"}},
        {"no active one", -1, L"1.5.2", 1, {"1.5.2", "1.5.2", "1.5.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        activate(c.active);
        CString uid = c.series;
        int monitor = c.monitor;
        layout->ApplyDataLayout(1002, &uid, &monitor, nullptr);
        EXPECT_EQ((std::vector<std::string>{series(left), series(right), series(second)}), c.shown);
    }
    CString uid = L"1.5.0";
    layout->ApplyDataLayout(1002, &uid, nullptr, nullptr);
    layout->ApplyDataLayout(1002, nullptr, &uid, nullptr);
    EXPECT_EQ(series(left), "1.5.2") << "null arguments do nothing";
}
