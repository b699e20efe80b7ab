// The view's bars and what goes with them: the cine strip shortening the view, the cursor of a
// tool, the batch bar's commands and limits and its progress dialog, the scroll bar's codes,
// the slider window's grips, the tool panel base and the view-parameter panel's XML, and the
// copies to the clipboard.
#include "CineBarFixture.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXMaskEdit.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "api/render2d/BatchBarCommands.h"
#include "api/render2d/VDlgBatchProgress.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VWndBatchControl.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render2d/VWndScrollBarControl.h"
#include "api/render2d/VWndSlider4Cine.h"
#include "api/render2d/VWndViewParam.h"
#include "ui/Clipboard.h"

#include <gtest/gtest.h>

namespace view_bars_test {

using cine_fixture::CineBed;
using cine_fixture::Pump;

TEST(ViewBars, TheCineStripShortensTheViewAndHidingGivesItBack)
{
    CineBed bed(100, 640, 480);
    const CRect before = bed.view.GetPosition();
    // Showing puts a strip 24 pixels high across the full width at the top, and the view gives up
    // just that height.
    EXPECT_EQ(bed.view.PrepareCineControl(1, 1), 2);
    Pump();
    auto* bar = dynamic_cast<CVWndCineControl*>(bed.view.GetWndCineControl());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDlgCtrlID(), static_cast<int>(CVWndCineControl::kControlId));
    CRect strip;
    bar->GetWindowRect(&strip);
    // GetWindowRect answers in screen coordinates; the expected strip is in those of the parent
    // window.
    bed.window.ScreenToClient(&strip);
    EXPECT_EQ(strip, CRect(0, 0, 640, 24));
    EXPECT_EQ(bed.view.GetPosition().Height(), before.Height() - 24);
    EXPECT_EQ(bed.view.IsShowCineControl(), 1);
    EXPECT_EQ(bed.services.params.Value(10115), 0) << "the cell rectangle went to 10115";
    EXPECT_EQ(bed.view.PrepareCineControl(0, 0), 2);
    // The control is gone after hiding, so the pointer taken above must not be used from here on.
    EXPECT_EQ(bed.view.GetWndCineControl(), nullptr);
    EXPECT_EQ(bed.view.GetPosition(), before);
    // A second hide changes nothing.
    bed.view.PrepareCineControl(0, 0);
    // Were the 24 pixels added at each hide, the view would now be taller than at the start.
    EXPECT_EQ(bed.view.GetPosition(), before);
}

TEST(ViewBars, CursorsOfTheToolGroups)
{
    CineBed bed;
    // Both numbers count: group 10100 takes tool 10199 but not 10999. Group 11200 takes even tool
    // 4242, which is far outside its own numbers.
    const struct {
        UINT group, tool;
        int result;
    } cases[] = {{10100, 10101, 1}, {10100, 10199, 1}, {10300, 10305, 1}, {10300, 10307, 1}, {11200, 4242, 1},
                 {12300, 12399, 1}, {12900, 12902, 1}, {10100, 10999, 0}, {10500, 10599, 0}, {99, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(bed.view.ChangeCursor(c.group, c.tool), c.result) << c.group << "/" << c.tool;
    view_fixture::PlainView loose;
    CineBed none;
    // With the window list empty there is no view window to find, so even 10100/10101, accepted
    // above, answers 0.
    none.services.relations.windows.clear();
    EXPECT_EQ(loose.ChangeCursor(10100, 10101), 0) << "without a view window";
}

// Counts the make and stop requests instead of rendering; the return value is the new count.
class Batch : public CVUIBatch {
public:
    int makes = 0;
    int stops = 0;
    explicit Batch(int type) { SetBatchViewType(type); }
    int ProcessMake() override { return ++makes; }
    int StopBatch() override { return ++stops; }
};

TEST(ViewBars, BatchCommandsShowAndHideTheBar)
{
    CineBed bed;
    Batch batch(3);
    const CRect before = bed.view.GetPosition();
    // Hiding comes first on purpose: with no bar present it must neither create one nor add the
    // bar's height to the view.
    EXPECT_EQ(bed.view.PrepareBatchControl(&batch, corbant::kBatchBarHide1), 2) << "hiding a hidden bar";
    EXPECT_EQ(bed.view.GetWndBatchControl(), nullptr);
    EXPECT_EQ(bed.view.GetPosition(), before);
    EXPECT_EQ(bed.view.PrepareBatchControl(&batch, corbant::kBatchBarShow1), 2);
    auto* bar = dynamic_cast<CVWndBatchControl*>(bed.view.GetWndBatchControl());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDlgCtrlID(), static_cast<int>(CVWndBatchControl::kControlId));
    EXPECT_EQ(bed.view.GetPosition().Height(), before.Height() - 24);
    // The bar took its kind from the component passed with the show command.
    EXPECT_EQ(bar->GetBatchViewType(), 3);
    bed.view.PrepareBatchControl(&batch, corbant::kBatchBarHide1);
    EXPECT_EQ(bed.view.GetWndBatchControl(), nullptr);
    EXPECT_EQ(bed.view.GetPosition(), before);
}

TEST(BatchBar, NumberTimesAngleStaysWithinTheLimit)
{
    // value gives way to other, the number just entered. For 7 and 100 the product 700 passes 360,
    // so value becomes 360 / 100 = 3 in whole numbers. For the rotating MPR 7 x 30 = 210 passes
    // 180 and leaves 6. With other at 0 the product is 0 and within the limit, so there is no
    // division by zero.
    const struct {
        int type, mode, value, other, expected;
    } cases[] = {
        {3, 0, 10, 40, 9},    // angle 10, new number 40: 360 / 40
        {3, 0, 7, 100, 3},    // number 7, new angle 100: 360 / 100
        {3, 0, 7, -100, 3},   // -700 below -360: -360 / -100
        {2, 6, 7, 30, 6},     // rotating MPR: 180 / 30
        {2, 5, 7, 30, 7},     // translation has no limit
        {3, 0, 7, 0, 7},
        {3, 0, 2147483647, 2147483647, 0},  // the product in 64 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVWndBatchControl::Limited(c.value, c.other, CVWndBatchControl::LimitOf(c.type, c.mode)), c.expected)
            << c.type << " " << c.value << " x " << c.other;
}

// A bed with its batch bar already shown. The bar pointer stays null if no bar was made, so a test
// should check it before use.
struct BatchBed : CineBed {
    Batch batch;
    CVWndBatchControl* bar = nullptr;
    // The batch needs its kind before the show command, because the bar is set up from it.
    explicit BatchBed(int type) : batch(type)
    {
        view.PrepareBatchControl(&batch, corbant::kBatchBarShow1);
        bar = dynamic_cast<CVWndBatchControl*>(view.GetWndBatchControl());
        Pump();
    }
    // The hook is set on the class, not on a dialog, and may refer to a test's local variables. It
    // has to be cleared before they are gone, or a later test would call it.
    ~BatchBed() { CVDlgBatchProgress::SetModalHook({}); }
    // Puts a value in the box and then sends the bar the command carrying the box's id, so that
    // the bar treats it as an edit. SendMessage returns after the handling, so results can be
    // checked at once.
    void Edit(CEXMaskEdit* box, int value)
    {
        box->SetEdit(value, FALSE);
        bar->SendMessage(WM_COMMAND, static_cast<WPARAM>(box->GetDlgCtrlID()), 0);
    }
};

TEST(BatchBar, BoxesAndTypesByBatchKind)
{
    // A kind with a single type has its type box disabled, since there is nothing to choose. Kind
    // 4 goes without the angle box and, as checked below, has its number box disabled. From kind 3
    // on the button says Stop instead of Cancel.
    const struct {
        int type;
        std::vector<CString> texts;
        bool typeEnabled;
        bool angleShown;
    } cases[] = {{1, {L"Translation"}, false, true},
                 {2, {L"Translation", L"Rotating"}, true, true},
                 {3, {L"Transverse", L"Vertical"}, true, true},
                 {4, {L"Forward", L"Backword"}, true, false},
                 {5, {L"Move", L"Transverse", L"Vertical"}, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BatchBed bed(c.type);
        ASSERT_NE(bed.bar, nullptr);
        CEXComboBox* types = bed.bar->GetTypeBox();
        ASSERT_EQ(types->GetCount(), static_cast<int>(c.texts.size()));
        for (int i = 0; i < types->GetCount(); ++i) {
            CString text;
            types->GetLBText(i, text);
            EXPECT_EQ(text, c.texts[static_cast<size_t>(i)]);
        }
        // The box shows the chosen type.
        CString shown;
        types->GetWindowText(shown);
        // Without a selection the index is -1, which as size_t would reach far outside the texts,
        // so the test stops here first.
        ASSERT_GE(types->GetCurSel(), 0);
        EXPECT_EQ(shown, c.texts[static_cast<size_t>(types->GetCurSel())]);
        EXPECT_EQ(types->IsWindowEnabled() != FALSE, c.typeEnabled);
        EXPECT_EQ(bed.bar->GetAngleBox()->IsWindowVisible() != FALSE, c.angleShown);
        EXPECT_EQ(bed.bar->GetNumberBox()->IsWindowEnabled() != FALSE, c.type != 4);
        CString cancel;
        bed.bar->GetCancelButton()->GetWindowText(cancel);
        EXPECT_EQ(cancel, CString(c.type >= 3 ? L"Stop" : L"Cancel"));
    }
    BatchBed modes(1);
    modes.batch.SetHasModes(1);
    // The component is handed over again because the bar was filled before the modes were switched
    // on. The box then holds three, the last at index 2.
    modes.bar->SetBatchUI(&modes.batch);
    CString last;
    ASSERT_EQ(modes.bar->GetModeBox()->GetCount(), 3);
    modes.bar->GetModeBox()->GetLBText(2, last);
    EXPECT_EQ(last, CString(L"MinIP"));
}

TEST(BatchBar, EditsAreLimitedAndHandedToTheComponent)
{
    BatchBed bed(3);
    // The order decides which box gives way. The angle comes last here, so it stays at 100 and the
    // number drops from 7 to 360 / 100 = 3.
    bed.Edit(bed.bar->GetNumberBox(), 7);
    bed.Edit(bed.bar->GetAngleBox(), 100);
    EXPECT_EQ(bed.bar->GetNumber(), 3);
    EXPECT_EQ(bed.bar->GetAngle(), 100);
    int number = 0;
    double angle = 0;
    // Reads both values from the component, which shows that the edits went further than the bar's
    // own boxes.
    bed.batch.GetBatchRenderInfo(number, angle);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(angle, 100);
    bed.Edit(bed.bar->GetAngleBox(), 0);
    EXPECT_EQ(bed.bar->GetAngle(), 1) << "an angle of 0 becomes 1";
    // Now the number comes last and the angle gives way. It was 1, the product passes 360, and the
    // whole-number division leaves 0. The rule that turns a typed 0 into 1 does not apply to this
    // result.
    bed.Edit(bed.bar->GetNumberBox(), 2147483647);
    EXPECT_EQ(bed.bar->GetNumber(), 2147483647);
    EXPECT_EQ(bed.bar->GetAngle(), 0) << "360 / 2147483647, in 64 bits";
}

TEST(BatchBar, MakeShowsProgressAndCancelStopsKeepingTheDialog)
{
    BatchBed bed(3);
    int shown = 0;
    // The hook runs in place of the modal dialog and its return value counts as the user's answer,
    // so IDCANCEL plays a press on Cancel. Its body checks the state while the dialog is up: the
    // range is the number less one, and the number box is locked.
    CVDlgBatchProgress::SetModalHook([&](CVDlgBatchProgress& dialog) {
        ++shown;
        EXPECT_EQ(dialog.GetRange(), bed.bar->GetNumber() - 1);
        dialog.SetProgress(3);
        EXPECT_EQ(dialog.GetProgressText(), CString(L" Batch rendering... 50 %"));
        EXPECT_FALSE(bed.bar->GetNumberBox()->IsWindowEnabled());
        return IDCANCEL;
    });
    // The stop request is posted, not called directly, so the waiting messages have to be handled
    // before the stops are counted.
    bed.bar->SendMessage(WM_COMMAND, CVWndBatchControl::kMake, 0);
    Pump();
    EXPECT_EQ(bed.batch.makes, 1);
    EXPECT_EQ(bed.batch.stops, 1) << "the cancel posted 8067";
    // Cancelling keeps the dialog object for the next run, with its position back at 0.
    ASSERT_NE(bed.bar->GetProgressDialog(), nullptr);
    EXPECT_EQ(bed.bar->GetProgressDialog()->GetPosition(), 0);
    // Progress while no dialog is shown does nothing.
    bed.bar->SetBatchProgress(0, 5);
    EXPECT_EQ(bed.bar->GetProgressDialog()->GetPosition(), 0);
    bed.bar->SendMessage(WM_COMMAND, CVWndBatchControl::kMake, 0);
    Pump();
    EXPECT_EQ(shown, 2) << "a second Make shows progress again";
}

TEST(ScrollBar, CodesMoveInsideTheCountOnly)
{
    CineBed bed;
    CVWndScrollBarControl scroll(&bed.view, 3);
    scroll.Create(nullptr, L"scroll", WS_CHILD | WS_VISIBLE, CRect(600, 0, 620, 200), &bed.window, 9);
    // The count is read from parameter 11051 and the position from 11050, both under index 3, the
    // number given to the scroll bar. They must be in place before ResetScrollBar reads them.
    bed.services.params.values[{11051, 3}] = 10;
    bed.services.params.values[{11050, 3}] = 9;
    scroll.ResetScrollBar();
    EXPECT_EQ(scroll.GetCount(), 10);
    // Drops whatever was written before, so that an entry found later comes from a scroll code.
    bed.services.params.writes.clear();
    // Positions start at 0, so 9 is the last of 10 and a line down has nowhere to go; no parameter
    // may be written.
    scroll.OnVScroll(SB_LINEDOWN);
    EXPECT_EQ(scroll.GetPosition(), 9);
    EXPECT_TRUE(bed.services.params.writes.empty()) << "a line down at 9 of 10";
    scroll.OnVScroll(SB_LINEUP);
    EXPECT_EQ(bed.services.params.Value(11050, 3), 8);
    scroll.OnVScroll(SB_PAGEDOWN);
    EXPECT_EQ(scroll.GetPosition(), 8);
    const struct {
        int count, page;
    } pages[] = {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {100, 0}};
    for (const auto& p : pages)
        EXPECT_EQ(CVWndScrollBarControl::PageOf(p.count), p.page) << p.count;
    // Counts of 0 and 1 leave nothing to move to.
    for (int count : {0, 1}) {
        bed.services.params.values[{11051, 3}] = count;
        bed.services.params.values[{11050, 3}] = 0;
        scroll.ResetScrollBar();
        bed.services.params.writes.clear();
        scroll.OnVScroll(SB_LINEDOWN);
        scroll.OnVScroll(SB_LINEUP);
        EXPECT_TRUE(bed.services.params.writes.empty()) << count;
    }
    // Without a parameter set nothing changes.
    bed.services.relations.params = nullptr;
    scroll.ResetScrollBar();
    EXPECT_EQ(scroll.GetCount(), 1);
    scroll.DestroyWindow();
}

class SliderOwner : public CVUICineControl {
public:
    std::vector<int> values;
    // Notes each value that the slider window passes on, in order.
    int ProcessSliderAction(HWND, int value) override
    {
        values.push_back(value);
        return 2;
    }
};

TEST(SliderWindow, ThePositionGripReportsItsRoundedValue)
{
    CineBed bed;
    // Comes before the slider window, which is given its address, and so outlives it.
    SliderOwner owner;
    CVWndSlider4Cine slider(&owner);
    slider.Create(nullptr, L"slider", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &bed.window, 5);
    ASSERT_NE(slider.GetSlider(), nullptr);
    EXPECT_EQ(slider.GetSlider()->GetDlgCtrlID(), static_cast<int>(CVWndSlider4Cine::kSliderId));
    CRect client;
    slider.GetSlider()->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 200);
    // The first value is the grip, the second its place. Grip 0 is the position, which rounds from
    // 4.6 to 5; grip -2 is the start.
    SGripInfo position{0, 4.6};
    SGripInfo start{-2, 3.0};
    const WPARAM from = reinterpret_cast<WPARAM>(slider.GetSlider()->GetSafeHwnd());
    // Of these five messages only the first two may get through: moved and done, from the slider
    // itself, for the position grip. The start grip, a sender of 0 and a null grip pointer must be
    // ignored. The pointers to local records are good because SendMessage returns only after the
    // handling.
    slider.SendMessage(WM_EXMULTISLIDER_MOVED, from, reinterpret_cast<LPARAM>(&position));
    slider.SendMessage(WM_EXMULTISLIDER_DONE, from, reinterpret_cast<LPARAM>(&position));
    slider.SendMessage(WM_EXMULTISLIDER_DONE, from, reinterpret_cast<LPARAM>(&start));
    slider.SendMessage(WM_EXMULTISLIDER_DONE, 0, reinterpret_cast<LPARAM>(&position));
    slider.SendMessage(WM_EXMULTISLIDER_DONE, from, 0);
    EXPECT_EQ(owner.values, (std::vector<int>{5, 5}));
    slider.DestroyWindow();
    // Destroying the window also clears the pointer to the inner slider, so callers have to expect
    // null.
    EXPECT_EQ(slider.GetSlider(), nullptr);
}

// Keeps the node it was last given and counts the calls, which makes the hand-over from the XML
// text visible.
class Panel : public CVWndViewParam {
public:
    Panel() : CVWndViewParam(CSize(300, 200)) {}
    IXMLDOMNodePtr node;
    int calls = 0;
    int SetViewParam(void*) override { return 0; }
    int SetPropertyNode(IXMLDOMNodePtr given) override
    {
        ++calls;
        node = given;
        return 1;
    }
    int ApplyViewParam(void*) override { return 0; }
    int ResetViewParam(int) override { return 0; }
};

TEST(ViewParamPanel, PropertyXMLAndMalformedText)
{
    CineBed bed;
    Panel panel;
    // Before a text is set there is no property XML and the layout is 1 by 1.
    EXPECT_FALSE(panel.GetPropertyXML());
    EXPECT_EQ(panel.GetLayout(), CSize(1, 1));
    // The text is parsed during this call and its FU_Property node goes straight to
    // SetPropertyNode, once.
    panel.SetXMLStringPtr(L"<ViewParam><FU_Property a='1'/></ViewParam>");
    EXPECT_TRUE(panel.node);
    EXPECT_EQ(panel.calls, 1);
    // An empty text, one with unclosed elements and one that is no XML.
    const struct {
        const wchar_t* text;
    } bad[] = {{L""}, {L"<ViewParam><FU_Property>"}, {L"not xml at all <"}};
    for (const auto& b : bad) {
        // A text that cannot be read must also replace the node kept from the good one, or the
        // panel would go on with old settings. The first bad text shows this; the later two show
        // that the node stays empty.
        panel.SetXMLStringPtr(b.text);
        EXPECT_FALSE(panel.GetPropertyXML()) << CStringA(b.text).GetString();
        EXPECT_FALSE(panel.node);
    }
    EXPECT_FALSE(bed.services.log.lines.empty()) << "a malformed text is logged";
}

class Catcher : public CWnd {
public:
    int doubleClicks = 0;
    // Starts at -1 so that an arrived 0 can be told from no message at all.
    LPARAM where = -1;

protected:
    // Counts the double click and still hands each message to CWnd, so the window behaves as usual
    // otherwise.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_LBUTTONDBLCLK) {
            ++doubleClicks;
            where = lParam;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

TEST(ToolPanelBase, ADoubleClickReachesTheHolderAndTheRatioComesFromTheMonitor)
{
    CineBed bed(120);
    Catcher holder;
    holder.Create(nullptr, L"holder", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 40), &bed.window, 6);
    CVWndFUToolBase panel;
    panel.Create(nullptr, L"panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 20), &holder, 7);
    // The ratio is the 120 with which the bed was built; the panel itself was not given it.
    EXPECT_EQ(panel.GetMonitorRatio(), 120);
    // The click is sent at (40, 5), but the holder receives 0. The position is not passed on, so a
    // holder must not take a place from this message.
    panel.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 5));
    EXPECT_EQ(holder.doubleClicks, 1);
    EXPECT_EQ(holder.where, 0);
    // The child goes first: destroying the holder would take the panel's window along with it.
    panel.DestroyWindow();
    holder.DestroyWindow();
}

TEST(ViewClipboard, CopiesReachTheClipboardOrTheLayoutCapture)
{
    CineBed bed;
    EXPECT_EQ(bed.view.Copy2ClipBoard(2), 0) << "no pane holds the view";
    cine_fixture::Display pane;
    bed.layout.pane = &pane;
    // Kinds 2, 4 and 5 go to the layout as captures 10141, 10142 and 10143. Kind 2 answered 0
    // above, so the pane is what makes the difference.
    for (const auto& c : {std::pair{2, 10141}, std::pair{4, 10142}, std::pair{5, 10143}}) {
        // Emptied in each round, so that the single entry expected belongs to this kind.
        bed.layout.kinds.clear();
        EXPECT_EQ(bed.view.Copy2ClipBoard(c.first), 1);
        ASSERT_EQ(bed.layout.kinds.size(), 1u);
        EXPECT_EQ(bed.layout.kinds[0], c.second);
    }
    // Kind 3 answers 0 even with a pane set, so the return value does not show the copy; the
    // clipboard itself has to be asked for a bitmap.
    EXPECT_EQ(bed.view.Copy2ClipBoard(3), 0);
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP)) << "the view as shown is on the clipboard";
    EXPECT_EQ(bed.view.ActionCopyToClipboardRegion(0, 0), 2);
}

} // namespace view_bars_test
