// The hanging-protocol editor: its model of image sets and boxes, its mode and enable tables,
// its monitor previews and position lists, and the definition it writes, judged by xmllint,
// Python's XML library and our own reader.
#include "Ylvane/XMsgBox.h"
#include "api/framework/IVObserver.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXLogManager.h"
#include "ui/CommonControls.h"
#include "ui/ComboBox.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "testkit/TestKit.h"
#include "viewer/protocol/tests/ProtocolFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace hpeditortest {

using namespace protocoltest;

// Rect edges are percentages of the monitor, in the order left, top, right, bottom, so {50, 0,
// 100, 50} is the top right quarter whatever the screen measures in pixels.
_HPUIIBINFO Box(RECT rect, int monitor, const wchar_t* type = L"2D")
{
    _HPUIIBINFO box;
    box.ViewType = type;
    box.Rect = rect;
    box.Monitor = monitor;
    box.FUProperty = _HPUIIBINFO::EmptyProperty();
    return box;
}

// The record owns its boxes through unique_ptr, so each box passed in is copied into an allocation
// of its own. A nonzero selected marks the record as selected and its box 0 as the selected box;
// otherwise SelectedBox is -1. Pass at least one box when selected is 1, because index 0 must then
// exist.
_HPUIVMINFO Set(std::vector<_HPUIIBINFO> boxes, int selected = 0)
{
    _HPUIVMINFO record;
    record.Selected = selected;
    record.SelectedBox = selected != 0 ? 0 : -1;
    for (const _HPUIIBINFO& b : boxes)
        record.Boxes.push_back(std::make_unique<_HPUIIBINFO>(b));
    return record;
}

TEST(HPEditorModel, BoxesReadTopThenLeftAndTilesCountDistinctRectangles)
{
    CVHPUIParam model;
    // Two image sets on monitor 0 (right half first in the list), one on monitor 1.
    model.InsertVirtualMonitor(0, Set({Box({50, 0, 100, 50}, 0), Box({50, 50, 100, 100}, 0)}, 1));
    model.InsertVirtualMonitor(1, Set({Box({0, 0, 50, 100}, 0)}));
    model.InsertVirtualMonitor(2, Set({Box({0, 0, 100, 100}, 1, L"Empty")}));
    // The count runs over image sets: two boxes from set 0 and one from set 1 share monitor 0. The
    // box of set 2 lies on monitor 1 and stays out.
    EXPECT_EQ(model.CountImageBoxesOnMonitor(0), 3);
    // Reading order ignores the order of insertion. By top and then left, the boxes come as (0, 0)
    // from set 1, then (50, 0) and (50, 50) from set 0, which is why index 0 is a box of the
    // second set.
    EXPECT_EQ(model.GetImageBoxOnMonitor(0, 0)->Rect.left, 0);
    EXPECT_EQ(model.GetImageBoxOnMonitor(0, 1)->Rect.left, 50);
    EXPECT_EQ(model.GetImageBoxOnMonitor(0, 2)->Rect.top, 50);
    EXPECT_EQ(model.GetImageBoxOnMonitor(0, 9)->Rect.top, 50) << "past the end: the last box";
    // A monitor without boxes gives null, whereas an index that is too high on a monitor with
    // boxes is held to its last one. Callers therefore can't use null to detect the end of the
    // boxes.
    EXPECT_EQ(model.GetImageBoxOnMonitor(3, 0), nullptr);
    // Set 0 is selected with its box 0, the rectangle at (50, 0). That box comes second in reading
    // order, hence 1 and not 0.
    EXPECT_EQ(model.GetSelectedRectIndexOnMonitor(0), 1);
    EXPECT_EQ(model.FindVirtualMonitorOfRect(0, RECT{0, 0, 50, 100}), 1);
    // An unmatched rectangle gives the number of image sets, here 3, and not -1. A result has to
    // be compared with the count before it is used as an index.
    EXPECT_EQ(model.FindVirtualMonitorOfRect(0, RECT{1, 2, 3, 4}), 3);
    EXPECT_EQ(model.CountUsedVirtualMonitors(), 2) << "an image set of one Empty box is not used";
    EXPECT_EQ(model.IsCoupled(), 0);

    // A click at 25 %, 50 % of monitor 0 selects the left image set.
    model.SelectImageBoxAt(0, RECT{0, 0, 200, 100}, POINT{50, 50});
    EXPECT_EQ(model.GetSelectedVirtualMonitorIndex(), 1);
    EXPECT_EQ(model.GetSelectedImageBox()->Rect.right, 50);
    // The selection was on monitor 0 before the click and stays there, since both image sets
    // involved lie on that monitor. Moving to another image set of the same monitor still counts
    // as being on the previous monitor.
    EXPECT_EQ(model.GetPrevSelMonitor(), 0);
    EXPECT_EQ(model.IsSelectionOnPreviousMonitor(), 1);
    model.SetSelectedViewType(L"MPR");
    EXPECT_EQ(model.GetVirtualMonitorAt(1)->Boxes[0]->ViewType, CString(L"MPR"));
    // Copies own their boxes.
    const _HPUIVMINFO copy = *model.GetVirtualMonitorAt(0);
    model.RemoveAllMonitors();
    EXPECT_EQ(copy.Boxes.size(), 2u);
    // With the model emptied there is no selected image set, yet the selected monitor reads 0 and
    // not -1, so it can't tell an empty model from a selection on monitor 0.
    EXPECT_EQ(model.GetSelectedVirtualMonitor(), nullptr);
    EXPECT_EQ(model.GetSelectedMonitor(), 0);
}

TEST(HPEditorModel, AMonitorLaidOutAsAGridKeepsTheOtherMonitorsAndStepsByMonitor)
{
    CVHPUIParam model;
    // Monitors 0 and 2 are filled and monitor 1 is left empty, so the grid has to be inserted in
    // the middle of the list rather than replace something or go at the end.
    model.InsertVirtualMonitor(0, Set({Box({0, 0, 100, 100}, 0)}, 1));
    model.InsertVirtualMonitor(1, Set({Box({0, 0, 100, 100}, 2)}));
    int events = 0;
    struct Counter : IVObserver {
        int* seen;
        explicit Counter(int* s) : seen(s) {}
        int Update(CVSubject*, std::uint64_t id) override
        {
            // The subject may report other events through the same call. Only layout changes are
            // counted, so the test can demand exactly one for a whole grid instead of one for each
            // cell.
            if (id == CVHPUIParam::kLayoutChanged)
                ++*seen;
            return 0;
        }
    } counter(&events);
    model.Attach(&counter);
    // Monitor 1 had no image set: its grid goes between monitors 0 and 2.
    model.SetMonitorLayout(1, 3, 2, 4, 5);
    // The counter is declared after the model and so destroyed before it. Without this call the
    // model would keep a pointer to a dead observer.
    model.Detach(&counter);
    EXPECT_EQ(events, 1);
    // One set on monitor 0, 3 x 2 = 6 new sets on monitor 1 and one set on monitor 2 make 8. The
    // grid takes places 1 to 6 and pushes the last set from place 1 to place 7.
    ASSERT_EQ(model.GetVirtualMonitorCount(), 8);
    EXPECT_EQ(model.GetVirtualMonitorAt(7)->Boxes[0]->Monitor, 2) << "the other monitors keep their places";
    // Edges are whole percentages cut down from thirds: 100 / 3 = 33 and 200 / 3 = 66. The last
    // column runs to 100, so it is 34 wide and no gap is left at the right edge.
    const RECT expected[] = {{0, 0, 33, 50}, {33, 0, 66, 50}, {66, 0, 100, 50}, {0, 50, 33, 100}, {66, 50, 100, 100}};
    // These are places in the model's list, filled row by row: 1 to 3 are the top row, 4 to 6 the
    // bottom row. Place 5, the middle of the bottom row, is not compared.
    const int at[] = {1, 2, 3, 4, 6};
    for (size_t i = 0; i < std::size(at); ++i) {
        const _HPUIIBINFO* box = model.GetVirtualMonitorAt(at[i])->Boxes[0].get();
        EXPECT_EQ(box->Rect.left, expected[i].left) << i;
        EXPECT_EQ(box->Rect.top, expected[i].top) << i;
        EXPECT_EQ(box->Rect.right, expected[i].right) << i;
        EXPECT_EQ(box->Rect.bottom, expected[i].bottom) << i;
        // The last two arguments of SetMonitorLayout, 4 and 5, are columns and then rows, in the
        // same order as the 3 and 2 of the grid itself. Swapping them would turn up here.
        EXPECT_EQ(box->ImageRows, 5);
        EXPECT_EQ(box->ImageColumns, 4);
    }
    EXPECT_EQ(model.GetSelectedDisplaySet(), 1) << "the grid's first cell is selected";
    // The display set index means the monitor here: index 1 gives the six boxes of monitor 1,
    // although they belong to six separate image sets.
    EXPECT_EQ(model.GetImageBoxCountByDisplaySet(1), 6);
    EXPECT_EQ(model.GetImageBoxByDisplaySet(1, 5)->Rect.left, 66);
    // Past the end this lookup gives null, unlike GetImageBoxOnMonitor, which falls back to the
    // last box.
    EXPECT_EQ(model.GetImageBoxByDisplaySet(1, 6), nullptr);
    // The first argument is the number of monitors and the second the step. From monitor 1 a step
    // of 1 reaches 2; the next one would need index 3, so it is refused with 0.
    EXPECT_EQ(model.SelectAdjacentDisplaySet(3, 1), 1);
    EXPECT_EQ(model.GetSelectedDisplaySet(), 2);
    EXPECT_EQ(model.SelectAdjacentDisplaySet(3, 1), 0) << "the last monitor stays";
    model.SelectItem(1, 1);
    EXPECT_EQ(model.GetWorklistMonitor(), 1);
    model.SelectItem(0, 0);
    EXPECT_EQ(model.GetWorklistMonitor(), 1) << "clearing another monitor leaves the mark";
    model.SelectItem(1, 0);
    EXPECT_EQ(model.GetWorklistMonitor(), -1);
}

TEST(HPEditorModel, MammographyGoesOnNeighbouringMonitorsOnly)
{
    CVHPUIParam model;
    struct Case {
        std::vector<int> flags;
        int monitor;
        int expected;
    };
    // An unmarked monitor may be marked when nothing is marked yet, or when the one marked monitor
    // is next to it. {1, 0, 0} refuses monitor 2 because it is two places away. {1, 1, 0} refuses
    // it although monitor 1 is its neighbour, since two monitors are already marked. The last case
    // asks about a monitor that is itself marked, and the mark may be taken off.
    const Case cases[] = {
        {{}, 2, 1}, {{0, 1, 0}, 2, 1}, {{0, 1, 0}, 0, 1}, {{1, 0, 0}, 2, 0}, {{1, 1, 0}, 2, 0}, {{1, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        model.RemoveAllMonitors();
        // Apart from the first case, which has no flags, each case writes all three of them, zeros
        // included, so no mark is carried over from the case before.
        for (size_t i = 0; i < c.flags.size(); ++i)
            model.SetMammoMonitor(static_cast<int>(i), c.flags[i]);
        EXPECT_EQ(model.CanChangeMammo(c.monitor, model.IsMammoMonitor(c.monitor)), c.expected)
            << "monitor " << c.monitor << " of " << c.flags.size();
    }
}

TEST(HPEditorLayouts, ImageSetLayoutsFitTheScreensOfTheirMonitor)
{
    // "2 X 3" has six cells: offered on 1, 3 and 6 screens, not on 2 or 4.
    const int screens[] = {1, 2, 3, 4, 6};
    // Two screens divide six cells evenly and are still refused, so the cell count alone doesn't
    // decide. The second argument of the call below is the index of the layout in its list, 3 for
    // "2 X 3".
    const int offered[] = {1, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CVHPDlg::IsImageSetLayoutCompatible(screens[i], 3), offered[i]) << screens[i];
    // Zero screens is answered with 0 rather than used as a divisor or a match.
    EXPECT_EQ(CVHPDlg::IsImageSetLayoutCompatible(0, 1), 0);
    EXPECT_EQ(CVHPDlg::IsImageSetLayoutCompatible(2, 0), 0);
    EXPECT_EQ(CVHPDlg::DashedLayout(L"12"), CString(L"1-2"));
    EXPECT_EQ(CVHPDlg::DashedLayout(L"1"), CString(L"1"));
}

// Screens of given sizes side by side, with the shares the real monitor manager gives.
class ScreensFake : public viewertesthost::MonitorManagerFake {
public:
    RECT GetMonitorsRect(int) override
    {
        // An empty start rectangle is harmless: UnionRect ignores empty rectangles, so the result
        // is the bounding box of the screens alone and isn't stretched to the origin.
        RECT total{0, 0, 0, 0};
        for (auto* m : monitors) {
            RECT r;
            m->GetMonitorRect(&r);
            ::UnionRect(&total, &total, &r);
        }
        return total;
    }
    // Width and height are fractions of the box around the screens, and the aspect is height over
    // width. With 1920 x 1080 beside 1080 x 1920 the box is 3000 x 1920, so the first screen gets
    // 0.64, 0.5625 and 0.5625.
    int GetMonitorShare(int index, float* width, float* height, float* aspect, int) override
    {
        IXMonitor* monitor = GetMonitor(index);
        // An unknown screen still returns 1 and leaves the three outputs untouched, so the caller
        // can notice the missing share only from the values it put there beforehand.
        if (monitor == nullptr || index == unknown)
            return 1;
        const RECT t = GetMonitorsRect(0);
        RECT m;
        monitor->GetMonitorRect(&m);
        *width = static_cast<float>(m.right - m.left) / static_cast<float>(t.right - t.left);
        *height = static_cast<float>(m.bottom - m.top) / static_cast<float>(t.bottom - t.top);
        *aspect = static_cast<float>(m.bottom - m.top) / static_cast<float>(m.right - m.left);
        return 1;
    }
    CString GetNextMergePattern(int index, int, int) override
    {
        // An index past the end gives an empty string, the same answer as an empty entry in the
        // list, so an empty result alone doesn't mark the end.
        return index >= 0 && index < static_cast<int>(patterns.size()) ? patterns[static_cast<size_t>(index)] : CString();
    }
    // Each digit is one monitor of the layout and its value the number of screens it spans: "12"
    // is a one-screen monitor followed by one across two screens.
    std::vector<CString> patterns;
    // A screen whose share the manager does not give.
    int unknown = -1;
};

// The log entries of the editor.
class LogFake : public IXLogManager {
public:
    int WriteLog(int level, int kind, LPCWSTR source, LPCWSTR where, LPCWSTR message) override
    {
        // Entries with another level, kind or source are accepted but not kept. That lets a test
        // compare the whole list with the exact messages it expects from the dialog class.
        if (level == 3 && kind == 2 && CString(source) == L"Velorna_Viewer" && CString(where) == L"CVHPDlg")
            entries.push_back(Narrow(message));
        return 1;
    }
    std::vector<std::string> entries;
};

class HPEditorTest : public ::testing::Test {
protected:
    // The string table is loaded first because list texts such as "All" come from it. The fakes
    // are registered in the host under the ids by which the code asks for its services.
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        host.Global(corbant::kGlobalMonitorManager, &monitors);
        host.Viewer(corbant::kViewerHPManager, &manager);
        host.Global(corbant::kGlobalLogManager, &log);
        // A message box would wait for a user and hang the modal dialog under test, so each one is
        // answered with OK.
        CXMsgBox::SetAnswerHook([](const CString&, int) { return IDOK; });
    }
    // The hook is static and outlives the fixture, so it has to be taken out again or it would
    // also answer the message boxes of later tests.
    void TearDown() override { CXMsgBox::SetAnswerHook(nullptr); }
    void AddScreen(RECT rect)
    {
        // The vector owns the fake while the monitor list keeps a bare pointer to it. Growing the
        // vector moves the unique_ptrs and not the fakes, so the earlier pointers stay good.
        screens.push_back(std::make_unique<viewertesthost::MonitorFake>(rect, nullptr, 1));
        monitors.monitors.push_back(screens.back().get());
        manager.CreateHPKey();
    }
    // Opens the editor and runs the check once it shows, then closes it.
    void WithDialog(const std::function<void(CVHPDlg&)>& check)
    {
        // DoModal doesn't return until the dialog closes, so the check can't simply follow it. It
        // is queued beforehand and runs inside the dialog's own message loop.
        CVHPDlg dialog;
        RECT area{0, 0, 1280, 1024};
        if (!screens.empty())
            screens.front()->GetMonitorRect(&area);
        dialog.CalcDialogRect(area);
        bool done = false;
        MakeUiThread();
        // The function queues itself again every 20 ms until the window exists, is visible and has
        // filled its protocol list; a check run sooner would see half-filled controls. Capturing
        // by reference is fine because act and dialog both outlive DoModal.
        std::function<void()> act = [&] {
            if (dialog.GetSafeHwnd() == nullptr || !::IsWindowVisible(dialog.GetSafeHwnd()) ||
                dialog.IsProtocolFilled() == 0) {
                RunOnUiThreadAfter(20, act);
                return;
            }
            // A failed ASSERT in the check leaves only the check's own lambda. Control comes back
            // here, so the dialog is still closed and the test can't hang on it.
            check(dialog);
            done = true;
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CVHPDlg::kClose, BN_CLICKED), 0);
        };
        RunOnUiThreadAfter(20, act);
        dialog.DoModal();
        // Fails when the dialog ended before the check had a chance to run, which would otherwise
        // pass without testing anything.
        EXPECT_TRUE(done);
    }
    static bool Enabled(CVHPDlg& d, UINT id) { return ::IsWindowEnabled(d.GetDlgItem(static_cast<int>(id))->GetSafeHwnd()) != 0; }
    // Texts come back in the order of the list, so comparing the result also tests sorting and the
    // place of the leading entries.
    static std::vector<std::string> Entries(CVHPDlg& d, UINT id)
    {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(static_cast<int>(id)));
        std::vector<std::string> entries;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            entries.push_back(Narrow(text));
        }
        return entries;
    }

    // Members are destroyed in reverse order. The manager comes last so that it goes first, while
    // the host and the fakes registered there still exist.
    viewertesthost::ScopedHost host;
    ScreensFake monitors;
    LogFake log;
    std::vector<std::unique_ptr<viewertesthost::MonitorFake>> screens;
    CVHPManager manager;
};

TEST_F(HPEditorTest, PreviewsAreSizedAsTheScreensAre)
{
    // A landscape screen beside a portrait one: bounding 3000 x 1920.
    AddScreen({0, 0, 1920, 1080});
    AddScreen({1920, 0, 3000, 1920});
    CVHPDlg dialog;
    dialog.SetScaleForLayout(1.0f);
    // Wp = 636 - 4 x 2 - 28 = 600, M = 456 - 4 x 25 - 56 = 300.
    dialog.CalcPreviewRects(RECT{10, 20, 646, 476}, 636);
    const std::vector<RECT>& rects = dialog.GetPreviewRects();
    ASSERT_EQ(rects.size(), 2u);
    // The row is centred by the widths of the two previews alone: (636 - 466) / 2 = 85, so x is
    // 95. The gap of 4 isn't part of that sum and appears only in the second left edge, 298 + 4 =
    // 302.
    const int x = 10 + (636 - 298 - 168) / 2;
    const int y = 20 + 2 * 25 + 28;
    // The sizes follow from the limit of 300 for the tallest screen. The landscape one has 0.5625
    // of that height, 168.75, cut to 168, and 168 / 0.5625 = 298.67 gives 298. The portrait one is
    // 300 high and 168.75 wide, cut to 168.
    const RECT first{x, y, x + 298, y + 168};
    EXPECT_TRUE(::EqualRect(&rects[0], &first));
    const RECT second{x + 302, y, x + 302 + 168, y + 300};
    EXPECT_TRUE(::EqualRect(&rects[1], &second)) << rects[1].left << "," << rects[1].right << "," << rects[1].bottom;
}

TEST_F(HPEditorTest, AScreenTheManagerDoesNotKnowIsTakenAsASquare)
{
    AddScreen({0, 0, 1280, 1024});
    AddScreen({1280, 0, 2560, 1024});
    // The fake now leaves the shares of screen 1 unset, although the screen itself is still in the
    // list with its rectangle.
    monitors.unknown = 1;
    CVHPDlg dialog;
    dialog.SetScaleForLayout(1.0f);
    dialog.CalcPreviewRects(RECT{0, 0, 636, 456}, 636);
    const std::vector<RECT>& rects = dialog.GetPreviewRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].right - rects[1].left, rects[1].bottom - rects[1].top);
    // An empty rectangle would pass the comparison of width and height above, so the size is
    // checked as well.
    EXPECT_GT(rects[1].right - rects[1].left, 0);
}

TEST_F(HPEditorTest, OpensInViewModeAndTheModesSetTheGroups)
{
    AddScreen({0, 0, 1280, 1024});
    WithDialog([this](CVHPDlg& d) {
        using D = CVHPDlg;
        EXPECT_EQ(d.GetMode(), 3);
        const UINT steps[] = {D::kNameSuffix, D::kMatchModality, D::kMonitorLayout, D::kSMModality, D::kViewType};
        for (UINT id : steps)
            EXPECT_FALSE(Enabled(d, id)) << id << " in view mode";
        EXPECT_FALSE(Enabled(d, D::kName));
        // Opening the dialog has already logged entries; they are dropped so that the next
        // comparison covers a single call. Setting the mode that is already current still runs and
        // logs in full.
        log.entries.clear();
        d.ChangeMode(3);
        EXPECT_EQ(log.entries, (std::vector<std::string>{"ChangeMode Start", "ChangeMode End"}));

        d.ChangeMode(0);
        for (UINT id : {D::kNew, D::kEdit, D::kDelete, D::kCopy, D::kPriorityUp, D::kPriorityDown})
            EXPECT_FALSE(Enabled(d, id)) << id << " in mode 0";
        for (UINT id : {D::kSave, D::kCancel, D::kApply, D::kNameSuffix, D::kMatchModality, D::kMonitorLayout,
                        D::kSMModality, D::kViewType, D::kCrossLink})
            EXPECT_TRUE(Enabled(d, id)) << id << " in mode 0";
        // Lists behind an unchecked box stay disabled.
        EXPECT_FALSE(Enabled(d, D::kDedicatedFunction));
        EXPECT_FALSE(Enabled(d, D::kRelatedModality));
        EXPECT_FALSE(Enabled(d, D::kSeriesNumber));
        // SetCheck changes the box without sending a click to the dialog, so the enable functions
        // below must be called by hand to take the new state in.
        static_cast<CButton*>(d.GetDlgItem(D::kSeriesNumberCheck))->SetCheck(BST_CHECKED);
        static_cast<CButton*>(d.GetDlgItem(D::kUseRelated))->SetCheck(BST_CHECKED);
        d.SetSMEnable(1);
        d.SetMMatchingEnable(1);
        EXPECT_TRUE(Enabled(d, D::kSeriesNumber));
        EXPECT_TRUE(Enabled(d, D::kRelatedModality));
        EXPECT_TRUE(Enabled(d, D::kRelatedItem));
        // The category value follows a category past the second entry.
        EXPECT_TRUE(Enabled(d, D::kSMItem)) << "category 2 (body part) is selected when the form opens";
        // Entry 1 is "Series", which has no value to choose. As with the check boxes, a selection
        // made in code sends no notification, so SetSMEnable has to follow.
        static_cast<CComboBox*>(d.GetDlgItem(D::kSMCategory))->SetCurSel(1);
        d.SetSMEnable(1);
        EXPECT_FALSE(Enabled(d, D::kSMItem));

        d.ChangeMode(1);
        EXPECT_FALSE(Enabled(d, D::kNew)) << "mode 1 leaves the list buttons";
        // With no level chosen view mode leaves the priority buttons as they were.
        auto* level = static_cast<CComboBox*>(d.GetDlgItem(D::kLevelFilter));
        level->SetCurSel(-1);
        // Mode 0 had disabled this button. Enabling it by hand leaves a trace that shows whether
        // the change to view mode touches it.
        d.GetDlgItem(D::kPriorityUp)->EnableWindow(TRUE);
        d.ChangeMode(3);
        for (UINT id : {D::kNew, D::kEdit, D::kDelete, D::kCopy})
            EXPECT_TRUE(Enabled(d, id)) << id << " back in view mode";
        EXPECT_TRUE(Enabled(d, D::kPriorityUp));
        EXPECT_FALSE(Enabled(d, D::kSeriesNumber));
        // With a level they take the priority-buttons flag, off here.
        d.ChangeMode(0);
        level->SetCurSel(0);
        d.GetDlgItem(D::kPriorityUp)->EnableWindow(TRUE);
        d.ChangeMode(3);
        EXPECT_FALSE(Enabled(d, D::kPriorityUp));
        d.SetStoreEnable(0);
        EXPECT_FALSE(Enabled(d, D::kSave));
        EXPECT_FALSE(Enabled(d, D::kApply));
    });
}

TEST_F(HPEditorTest, ListsHoldTheVocabularySortedAfterTheirLeadingTexts)
{
    AddScreen({0, 0, 1280, 1024});
    // The vocabulary is given unsorted on purpose, and one modality has an empty name, which must
    // not appear in the lists. It has to be set before WithDialog opens the dialog and its lists
    // are filled.
    manager.SetModalities({{1, L"MR"}, {2, L"CT"}, {3, L""}});
    manager.SetBodyparts({{7, L"HEAD"}, {8, L"CHEST"}});
    manager.SetAETitles({{4, L"STATION2"}, {5, L"STATION1"}});
    WithDialog([](CVHPDlg& d) {
        using D = CVHPDlg;
        using V = std::vector<std::string>;
        EXPECT_EQ(Entries(d, D::kLevelFilter), (V{"All", "Site", "User"}));
        EXPECT_EQ(Entries(d, D::kModalityFilter), (V{"All", "CT", "MR"}));
        // This list has no leading "All", unlike the modality lists of the filter and of the image
        // set step, so its entry 0 is a real modality.
        EXPECT_EQ(Entries(d, D::kMatchModality), (V{"CT", "MR"}));
        EXPECT_EQ(Entries(d, D::kSMModality), (V{"All", "CT", "MR"}));
        EXPECT_EQ(Entries(d, D::kSearchItem), (V{"All", "CHEST", "HEAD"}));
        EXPECT_EQ(Entries(d, D::kMatchItem), (V{"All", "CHEST", "HEAD"}));
        EXPECT_EQ(Entries(d, D::kStation), (V{"All", "STATION1", "STATION2"}));
        EXPECT_EQ(Entries(d, D::kSearchCategory), (V{"Body part", "Request name", "Description"}));
        EXPECT_EQ(Entries(d, D::kSMCategory),
                  (V{"All", "Series", "Body part", "Request name", "Description", "Exam alias"}));
        EXPECT_EQ(Entries(d, D::kLaterality), (V{"All", "Left", "Right"}));
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(D::kMatchCategory))->GetCurSel(), 1);
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(D::kSMCategory))->GetCurSel(), 2);
        // The fake offers no merge patterns here, yet a single screen still gets the layout "1".
        EXPECT_EQ(Entries(d, D::kMonitorLayout), (V{"1"}));
        EXPECT_EQ(Entries(d, D::kToolbarPos).size(), 9u);
        EXPECT_EQ(Entries(d, D::kThumbnailPos).size(), 5u);
    });
}

TEST_F(HPEditorTest, AnEmptyVocabularyLeavesTheLeadingTextsOnly)
{
    AddScreen({0, 0, 1280, 1024});
    WithDialog([](CVHPDlg& d) {
        using D = CVHPDlg;
        using V = std::vector<std::string>;
        EXPECT_EQ(Entries(d, D::kModalityFilter), (V{"All"}));
        EXPECT_TRUE(Entries(d, D::kMatchModality).empty());
        EXPECT_EQ(Entries(d, D::kAETitleFilter), (V{"All"}));
        EXPECT_EQ(Entries(d, D::kRelatedItem), (V{"All"}));
        EXPECT_EQ(d.GetMonitorWndCount(), 1) << "one preview even without protocols";
    });
}

TEST_F(HPEditorTest, MonitorLayoutsFitTheScreensAndSpanTheirPreviews)
{
    for (int i = 0; i < 3; ++i)
        AddScreen({1280 * i, 0, 1280 * (i + 1), 1024});
    // "1111" needs a fourth screen; an empty entry is skipped.
    monitors.patterns = {L"111", L"12", L"", L"1111", L"3"};
    WithDialog([](CVHPDlg& d) {
        using D = CVHPDlg;
        using V = std::vector<std::string>;
        // The order of the patterns is kept and not sorted. The skipped empty entry leaves no
        // hole, so "1-2" is entry 1.
        EXPECT_EQ(Entries(d, D::kMonitorLayout), (V{"1-1-1", "1-2", "3"}));
        ASSERT_EQ(d.GetPreviewRects().size(), 3u);
        static_cast<CComboBox*>(d.GetDlgItem(D::kMonitorLayout))->SetCurSel(1);
        d.RearrangeMonitor(d.GetSelectedMonitorLayout(), 1);
        ASSERT_EQ(d.GetMonitorWndCount(), 2);
        // This is a copy of the one rectangle per screen; a monitor that spans several screens is
        // measured against the first and last of them.
        const std::vector<RECT> previews = d.GetPreviewRects();
        auto placed = [&d](int i) {
            CRect r;
            d.GetMonitorWnd(i)->GetWindowRect(&r);
            // GetWindowRect answers in screen coordinates while the preview rectangles are
            // relative to the dialog, so the result is converted before the two are compared.
            d.ScreenToClient(&r);
            return r;
        };
        EXPECT_EQ(placed(0), CRect(previews[0]));
        EXPECT_EQ(placed(1), CRect(previews[1].left, previews[1].top, previews[2].right, previews[1].bottom));
        EXPECT_EQ(d.GetMonitorWnd(1)->GetDlgCtrlID(), 6191);
        CVHPUIParam* model = d.GetUIParam();
        // Two monitors on three screens give two image sets, one for each monitor and not one for
        // each screen.
        ASSERT_EQ(model->GetVirtualMonitorCount(), 2);
        EXPECT_EQ(model->GetVirtualMonitorAt(1)->Boxes[0]->Monitor, 1);
        EXPECT_EQ(model->GetVirtualMonitorAt(1)->Boxes[0]->FUProperty, CString(L"<FU_Property/>"));
        // A box on the two-screen monitor: the lists of two or more screens.
        CRect client;
        d.GetMonitorWnd(1)->GetClientRect(&client);
        model->SelectImageBoxAt(1, client, CPoint(10, 10));
        EXPECT_EQ(d.GetSelMonitorScreens(), 2);
        // The position and its place in the list are different numbers. On a monitor of two
        // screens the list has three entries instead of five, and position 3 is entry 1, "Bottom".
        d.SetThumbnailPos(3, 5);
        EXPECT_EQ(Entries(d, D::kThumbnailPos), (V{"Top", "Bottom", "Hide"}));
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(D::kThumbnailPos))->GetCurSel(), 1);
        d.SetThumbnailPos(0, 5);
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(D::kThumbnailPos))->GetCurSel(), 1) << "0 is not offered";
        // Values the dialog wouldn't give serve as markers, so an output that was left alone can
        // be told from one that was written.
        int position = -7;
        int visibility = 5;
        d.GetThumbnailPos(&position, &visibility);
        EXPECT_EQ(position, 3);
        d.SetToolbarPos(1, 1, 0);
        int kind = -7;
        position = -7;
        d.GetToolbarPos(&position, &kind, &visibility);
        EXPECT_EQ(visibility, 0);
        EXPECT_EQ(position, -7) << "the hidden entry leaves the position";
    });
}

// The definition the editor writes for a protocol, as files and tools see it.
class HPEditorSaveTest : public HPEditorTest {
protected:
    std::unique_ptr<CVHP> MakeProtocol(int level)
    {
        auto protocol = std::make_unique<CVHP>();
        protocol->MakeDefaultHP(1);
        // The tests find the stored protocol again by this key, as in FindHP(31).
        protocol->SetHPKey(31);
        protocol->SetDefinitionValue(corbant::kHPLevel, &level, nullptr);
        return protocol;
    }
    static void Type(CVHPDlg& d, UINT id, const wchar_t* text) { d.GetDlgItem(static_cast<int>(id))->SetWindowText(text); }
};

TEST_F(HPEditorSaveTest, WritesStepOneAndTheUsedImageSetsInOrder)
{
    AddScreen({0, 0, 1280, 1024});
    // release() passes ownership to the manager, which returns the same protocol from GetNewHP
    // once the dialog is gone.
    manager.NewHP(MakeProtocol(1).release());
    const std::filesystem::path file = Scratch("editor-saved.xml");
    WithDialog([&](CVHPDlg& d) {
        using D = CVHPDlg;
        d.ChangeMode(0);
        Type(d, D::kName, L"Chest");
        Type(d, D::kNameSuffix, L"PA");
        auto* orders = static_cast<CComboBox*>(d.GetDlgItem(D::kHistoricOrder));
        // The number of entries matters to the result, because the saved prior value ends in the
        // last index of this list: four entries give "\4".
        for (const wchar_t* entry : {L"Current", L"Prior 1", L"Prior 2", L"Prior 3"})
            orders->AddString(entry);
        static_cast<CButton*>(d.GetDlgItem(D::kCrossLink))->SetCheck(BST_CHECKED);
        CVHPUIParam* model = d.GetUIParam();
        model->RemoveAllMonitors();
        // An image set of one Empty box in front: left out, the next ones numbered from 0.
        model->InsertVirtualMonitor(0, Set({Box({0, 0, 50, 100}, 0, L"Empty")}));
        // This set is the selected one, so the sequence number typed below goes to it and not to
        // the axial set.
        _HPUIVMINFO chest = Set({Box({50, 0, 100, 100}, 0)}, 1);
        chest.HistoricOrder = 5;
        chest.SeriesModality = L"all";
        model->InsertVirtualMonitor(1, chest);
        // Two boxes in one image set still make a single item in the saved sequence, so the file
        // ends up with two sets.
        _HPUIVMINFO axial = Set({Box({0, 0, 50, 50}, 0), Box({50, 0, 100, 50}, 0)});
        axial.SeriesDesc = L"AX T1";
        model->InsertVirtualMonitor(2, axial);
        // The form counts from 1 and the record from 0, so the typed 3 is kept as 2.
        Type(d, D::kSequence, L"3");
        d.OnChangeSequenceNumber();
        EXPECT_EQ(model->GetVirtualMonitorAt(1)->SequenceNo, CString(L"2"));
        EXPECT_EQ(d.SaveHPDefModule(nullptr, manager.GetNewHP()), 1);
        // The set at place 2 becomes image set 1 because the Empty set in front takes no number.
        // The place in the model and the saved number can therefore differ.
        EXPECT_EQ(model->GetVirtualMonitorAt(2)->ImageSetNo, 1);
        EXPECT_TRUE(model->GetVirtualMonitorAt(1)->SeriesModality.IsEmpty()) << "text 1086 in other letters";
    });
    ASSERT_TRUE(WriteFile(*manager.GetNewHP(), file));
    int status = -1;
    Xmllint("--noout", file, &status);
    EXPECT_EQ(status, 0);
    // The module is found as the parent of the name element, so the script doesn't depend on how
    // deep it lies. Selector items are looked up by their Index attribute, 8 for the sequence
    // number and 4 for the series description, and not by position.
    const std::string script = R"(
import xml.etree.ElementTree as ET
root = ET.parse(PATH).getroot()
module = root.find('.//Hanging_Protocol_Name/..')
sets = module.find('Image_Sets_Sequence').findall('Item')
print(module.findtext('Hanging_Protocol_Name'))
print(len(sets))
for s in sets:
    selectors = {i.get('Index'): i for i in s.find('Image_Set_Selector_Sequence').findall('Item')}
    sequence = selectors['8'].findtext('Selector_Attribute_Value')
    description = selectors['4'].findtext('Selector_Attribute_Value')
    prior = s.find('Time_Based_Image_Sets_Sequence/Item').findtext('Abstract_Prior_Value')
    print(repr(sequence), repr(description), prior, repr(s.findtext('SRS_MOD')))
)";
    std::string output;
    ASSERT_EQ(RunPython("PATH = " + testkit::Quote(file.string()) + "\n" + script, &output), 0) << output;
    // Typed 3, stored 2; the historic order with the list's four entries; the set after the
    // left-out one is image set 1.
    EXPECT_EQ(output, "Chest-PA\n2\n'2' '' 5\\4 ''\n'' 'AX T1' 0\\4 ''\n") << output;
    // Our reader takes the file back to the same definition.
    CVHP reread;
    ASSERT_EQ(ReadFile(reread, file), 1);
    CString name;
    reread.GetDefinitionValue(corbant::kHPName, &name, nullptr);
    EXPECT_EQ(name, CString(L"Chest-PA"));
    int count = 0;
    reread.GetDefinitionValue(corbant::kHPImageSetCount, &count, nullptr);
    EXPECT_EQ(count, 2);
    int crossLink = 0;
    reread.GetDefinitionValue(corbant::kHPCrosslink, &crossLink, nullptr);
    EXPECT_EQ(crossLink, 1);
}

TEST_F(HPEditorSaveTest, EditingWithNoRowSelectedLeavesTheProtocolAsItWas)
{
    AddScreen({0, 0, 1280, 1024});
    // Only the protocol is added, without a list record, so the editor has no row to select even
    // though protocol 31 is the current one.
    manager.AddHP(MakeProtocol(1));
    manager.SelectCurrentHP(31);
    const std::filesystem::path before = Scratch("editor-before.xml");
    const std::filesystem::path after = Scratch("editor-after.xml");
    ASSERT_TRUE(WriteFile(*manager.FindHP(31), before));
    WithDialog([&](CVHPDlg& d) {
        d.ChangeMode(1);
        Type(d, CVHPDlg::kName, L"Changed");
        EXPECT_EQ(d.SaveHPDefModule(nullptr, manager.FindHP(31)), 0);
    });
    ASSERT_TRUE(WriteFile(*manager.FindHP(31), after));
    // Comparing the bytes shows that the refused save didn't write a part of the form, such as the
    // changed name, before giving up.
    EXPECT_EQ(FileBytes(before), FileBytes(after));
}

TEST_F(HPEditorSaveTest, TheImageSetStepShowsTheSelectedImageSet)
{
    AddScreen({0, 0, 1280, 1024});
    manager.NewHP(MakeProtocol(1).release());
    manager.SetModalities({{1, L"CT"}});
    WithDialog([](CVHPDlg& d) {
        using D = CVHPDlg;
        using V = std::vector<std::string>;
        d.ChangeMode(0);
        CVHPUIParam* model = d.GetUIParam();
        model->RemoveAllMonitors();
        _HPUIVMINFO record = Set({Box({0, 0, 100, 100}, 0)}, 1);
        record.Modality = L"US";
        // The filled match field decides the category: MatchItem3 belongs to "Description", entry
        // 4 of the category list, and its text becomes the only entry of the value list.
        record.MatchItem3 = L"CHEST PA";
        record.SeriesNumber = L"3";
        record.SeriesAlias = L"AXIAL";
        model->InsertVirtualMonitor(0, record);
        EXPECT_EQ(d.RefreshSM(), 1);
        // A modality the list lacks is added; the description category shows its value.
        EXPECT_EQ(Entries(d, D::kSMModality), (V{"All", "CT", "US"}));
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(D::kSMCategory))->GetCurSel(), 4);
        EXPECT_EQ(Entries(d, D::kSMItem), (V{"CHEST PA"}));
        EXPECT_TRUE(Enabled(d, D::kSMItem));
        // The boxes follow the record: a series number is present, so its box is checked and its
        // list enabled. The record has no series order, so that pair stays off.
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(D::kSeriesNumberCheck))->GetCheck(), BST_CHECKED);
        EXPECT_TRUE(Enabled(d, D::kSeriesNumber));
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(D::kSeriesOrderCheck))->GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(Enabled(d, D::kSeriesOrder));
        EXPECT_EQ(Entries(d, D::kSeriesAlias), (V{"AXIAL"})) << "an alias the list lacks is added and selected";
        EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(D::kSeriesAlias))->GetCurSel(), 0);
        // Combined series clear the series conditions' boxes.
        model->GetVirtualMonitorAt(0)->CombineSeries = 1;
        d.RefreshSM();
        EXPECT_EQ(static_cast<CButton*>(d.GetDlgItem(D::kSeriesNumberCheck))->GetCheck(), BST_UNCHECKED);
        EXPECT_FALSE(Enabled(d, D::kSeriesNumber));
        EXPECT_FALSE(Enabled(d, D::kSeriesAlias));
        // The edits write the record back.
        d.GetDlgItem(D::kSeriesDesc)->SetWindowText(L"T2");
        d.OnChangeSeriesDesc();
        EXPECT_EQ(model->GetVirtualMonitorAt(0)->SeriesDesc, CString(L"T2"));
        d.GetDlgItem(D::kSequence)->SetWindowText(L"");
        d.OnChangeSequenceNumber();
        // An empty field is stored as empty and isn't run through the subtraction of one, which
        // would leave "-1" in the record.
        EXPECT_TRUE(model->GetVirtualMonitorAt(0)->SequenceNo.IsEmpty());
    });
}

} // namespace hpeditortest
