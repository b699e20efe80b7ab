// The protocol dialog as the user meets it: its place on the monitor, the protocols it lists for
// the monitors, and what Apply, a double click and Close leave current.
#include "api/host/ObjectIds.h"
#include "ui/CommonControls.h"
#include "ui/ListCtrl.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPImport.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/tests/ProtocolFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hpdialogtest {

using protocoltest::Narrow;

// Places the dialog for one monitor rectangle after another without opening a window. The expected
// rectangles are in screen coordinates, so a monitor that starts at 1280,100 gives a dialog that
// starts there too.
TEST(HPDialogPlacement, TheDialogFitsTheMonitorCentredAndIsNeverSmallerThanItsLayout)
{
    struct Case {
        RECT monitor;
        RECT expected;
    };
    // In the first case the full height of 1080 gives a width of 1080 x 5 / 4 = 1350, and (1920 -
    // 1350) / 2 = 285 is left on each side. For 1366 x 768 the minimum of 1280 x 1024 applies:
    // (1366 - 1280) / 2 = 43 across, while the top stays at 0 instead of going negative.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {285, 0, 1635, 1080}},
        // Narrower or lower than 1280 x 1024: the window of that size, which the work area
        // then scrolls.
        {{0, 0, 1200, 1600}, {0, 200, 1280, 1400}},
        {{0, 0, 1024, 768}, {0, 0, 1280, 1024}},
        {{0, 0, 1366, 768}, {43, 0, 1323, 1024}},
        {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {{0, 0, 1920, 1200}, {210, 0, 1710, 1200}},
        // Three monitors side by side: the middle one's share.
        {{0, 0, 3840, 1024}, {1280, 0, 2560, 1024}},
        {{1280, 100, 2560, 1124}, {1280, 100, 2560, 1124}},
        // No area: an empty place, no division by zero.
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CVHPDlg dialog;
        // The answer is 1 for the empty monitor as well; the placement read afterwards is what
        // tells the cases apart.
        EXPECT_EQ(dialog.CalcDialogRect(c.monitor), 1);
        const RECT got = dialog.GetPlacement();
        EXPECT_TRUE(::EqualRect(&got, &c.expected))
            << c.monitor.right << "x" << c.monitor.bottom << " gave " << got.left << "," << got.top << ","
            << got.right << "," << got.bottom;
    }
}

// Apply and Close are sent as button commands, DoubleClick as a notification from the list.
enum class Action { Apply, DoubleClick, Close };

// What the user does once the dialog shows, and what the dialog showed then.
struct Visit {
    // A row to select before acting. -1 leaves the selection the dialog made itself.
    int pick = -1;
    Action action = Action::Apply;
    // Borrowed: Run points it at its local dialog, so it must not be used after Run returns.
    CVHPDlg* dialog = nullptr;
    std::vector<std::string> rows;
    // -2 cannot be mistaken for the -1 that GetNextItem gives when no row is selected, so a visit
    // that never looked stands out.
    int selected = -2;
    bool done = false;
};

// Runs once the dialog is shown, asking again until it is.
void ActOnDialog(Visit& v)
{
    // Before the window exists there is no handle and no control to ask for, so the handle is
    // tested first.
    CWnd* list = v.dialog->GetSafeHwnd() != nullptr ? v.dialog->GetDlgItem(CVHPDlg::kProtocolList) : nullptr;
    if (list == nullptr || !::IsWindowVisible(v.dialog->GetSafeHwnd())) {
        // The visit is captured by reference and must outlive the retries. It does, because Run
        // stays inside DoModal while they are pending.
        RunOnUiThreadAfter(20, [&v] { ActOnDialog(v); });
        return;
    }
    // Set before the action, which may end the dialog.
    v.done = true;
    auto* rows = static_cast<CListCtrl*>(list);
    // Rows and selection are read before the pick below changes anything, so they show the dialog
    // as it opened.
    for (int r = 0; r < rows->GetItemCount(); ++r)
        v.rows.push_back(Narrow(rows->GetItemText(r, 0) + L"|" + rows->GetItemText(r, 1) + L"|" + rows->GetItemText(r, 2)));
    v.selected = rows->GetNextItem(-1, LVNI_SELECTED);
    // The same bits serve as new state and as mask: both are switched on and the other state bits
    // of the row stay as they are.
    if (v.pick >= 0)
        rows->SetItemState(v.pick, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    switch (v.action) {
    case Action::Apply: v.dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CVHPDlg::kApply, BN_CLICKED), 0); break;
    case Action::Close: v.dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CVHPDlg::kClose, BN_CLICKED), 0); break;
    case Action::DoubleClick: {
        // The header can live on the stack because SendMessage returns only after the dialog has
        // handled it.
        NMHDR header{list->GetSafeHwnd(), CVHPDlg::kProtocolList, NM_DBLCLK};
        v.dialog->SendMessage(WM_NOTIFY, CVHPDlg::kProtocolList, reinterpret_cast<LPARAM>(&header));
        break;
    }
    }
}

// Gives the dialog three monitors and a manager with four listed protocols, three of which are
// also read. Each test opens the dialog through Run.
class HPDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        // Edges at 0, 1280, 2560 and 3840, which together make the 3840 x 1024 area that Run
        // passes to the dialog.
        for (int i = 0; i < 3; ++i)
            screens.push_back(std::make_unique<viewertesthost::MonitorFake>(RECT{1280 * i, 0, 1280 * (i + 1), 1024},
                                                                             nullptr, 1));
        for (auto& s : screens)
            monitors.monitors.push_back(s.get());
        host.Global(corbant::kGlobalMonitorManager, &monitors);
        host.Viewer(corbant::kViewerHPManager, &manager);
        // One key for each of the three monitors, so the tests can compare the keys at positions 0
        // and 2.
        for (int i = 0; i < 3; ++i)
            manager.CreateHPKey();
        // Listed before their protocols are read, as the search lists them; 14 is never read.
        struct Listed {
            int key;
            const wchar_t* name;
            // A null layout marks an entry that is listed but gets no protocol object.
            const wchar_t* layout;
            const wchar_t* bodyParts;
        };
        const Listed listed[] = {{11, L"Three screens", L"111", L"CHEST"},
                                 {12, L"Two and one", L"21", L""},
                                 {13, L"One screen", L"1", L""},
                                 {14, L"Not read yet", nullptr, L""}};
        for (const Listed& l : listed) {
            auto record = std::make_unique<_HPRESPONSEINFO>();
            record->HPKey = l.key;
            record->Name = l.name;
            record->Modality = L"CT";
            record->BodyParts = l.bodyParts;
            record->UserType = L"SITE";
            // All records claim three monitors, including "One screen". The record alone cannot
            // rule that one out; the layout of its protocol has to.
            record->MonitorCount = 3;
            manager.AddHPResInfo(std::move(record));
        }
        for (const Listed& l : listed) {
            if (l.layout == nullptr)
                continue;
            auto protocol = std::make_unique<CVHP>();
            protocol->SetHPKey(l.key);
            // SetValue takes a pointer to a CString, so the literal needs a variable of that type.
            CString text = l.layout;
            protocol->SetValue(1106, &text, nullptr);
            manager.AddHP(std::move(protocol));
        }
    }
    // Opens the dialog, lets ActOnDialog play the user, and returns the code the dialog ended
    // with. What was seen is left in the visit.
    int Run(Visit& visit)
    {
        CVHPDlg dialog;
        dialog.CalcDialogRect(RECT{0, 0, 3840, 1024});
        visit.dialog = &dialog;
        MakeUiThread();
        // Scheduled before DoModal, which blocks in its own message loop until the dialog ends;
        // the action runs from inside that loop.
        RunOnUiThreadAfter(20, [&visit] { ActOnDialog(visit); });
        return static_cast<int>(dialog.DoModal());
    }

    viewertesthost::ScopedHost host;
    viewertesthost::MonitorManagerFake monitors;
    std::vector<std::unique_ptr<viewertesthost::MonitorFake>> screens;
    CVHPManager manager;
};

TEST_F(HPDialogTest, ListsWhatTheMonitorsAllowAndLeavesTheChosenProtocolCurrent)
{
    // Only the three-monitor layouts show, in the list's order; a protocol with no body part
    // shows the word for all.
    const std::vector<std::string> rows = {"Two and one|CT|All", "Three screens|CT|CHEST"};
    struct Case {
        const char* name;
        int current; // current before the dialog opens
        int pick;
        Action action;
        int result;
        int selected; // the row selected when the dialog showed
        int after;    // the protocol current afterwards
    };
    // Row 0 is key 12 and row 1 is key 11, the reverse of the order they were added. With 11
    // current, row 1 is therefore selected at the start, and a double click on row 0 leaves 12
    // current.
    const Case cases[] = {
        {"apply another row", -1, 1, Action::Apply, IDOK, 0, 11},
        {"the current protocol is selected and applied", 11, -1, Action::Apply, IDOK, 1, 11},
        {"double click on another row", 11, 0, Action::DoubleClick, IDOK, 1, 12},
        {"close changes nothing", 11, 0, Action::Close, IDCANCEL, 1, 11},
    };
    for (const Case& c : cases) {
        // The cases share one manager, and the double click leaves 12 current. Both calls put the
        // starting state back before each dialog.
        manager.SetCurrentHP(c.current, 0);
        manager.SetHPKey(-1, c.current);
        Visit visit;
        visit.pick = c.pick;
        visit.action = c.action;
        EXPECT_EQ(Run(visit), c.result) << c.name;
        EXPECT_TRUE(visit.done) << c.name;
        EXPECT_EQ(visit.rows, rows) << c.name;
        EXPECT_EQ(visit.selected, c.selected) << c.name;
        EXPECT_EQ(manager.GetHPKey(0), c.after) << c.name;
        EXPECT_EQ(manager.GetHPKey(0), manager.GetHPKey(2)) << c.name << ": every monitor takes it";
    }
}

TEST_F(HPDialogTest, WithoutProtocolsTheDialogListsNothingAndApplyChangesNothing)
{
    // Clears what SetUp added. The visit keeps its defaults: no pick, then Apply.
    manager.RemoveAllHP();
    Visit visit;
    EXPECT_EQ(Run(visit), IDOK);
    EXPECT_TRUE(visit.rows.empty());
    // No row was there to select, and -1 rather than the initial -2 shows that the list was really
    // asked.
    EXPECT_EQ(visit.selected, -1);
    EXPECT_EQ(manager.GetHPKey(0), -1);
}

} // namespace hpdialogtest

namespace hpimportdialogtest {

using protocoltest::Narrow;

// What NameIt read at each step. The flags start at the opposite of what the test expects, so a
// step that did not run fails its check.
struct Seen {
    std::string prefix;
    std::string name;
    bool okAtStart = true;
    bool okAfterCheck = false;
    std::string caption;
    bool okAfterTyping = true;
    bool done = false;
};

std::string TextOf(CWnd& dialog, UINT id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return Narrow(text);
}

// A missing control counts as disabled, so a wrong id fails an expectation of "enabled" instead of
// crashing.
bool Enabled(CWnd& dialog, UINT id)
{
    CWnd* control = dialog.GetDlgItem(id);
    return control != nullptr && control->IsWindowEnabled() != FALSE;
}

// Sends the command a pressed button sends, and returns after the dialog has handled it.
void Click(CWnd& dialog, UINT id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// What a user does: reads the split name, types a name, checks it, types again, checks and
// confirms.
void NameIt(CVHPImport& dialog, Seen& seen)
{
    if (dialog.GetSafeHwnd() == nullptr || !::IsWindowVisible(dialog.GetSafeHwnd())) {
        RunOnUiThreadAfter(20, [&dialog, &seen] { NameIt(dialog, seen); });
        return;
    }
    // Set ahead of the last click, which closes the dialog.
    seen.done = true;
    seen.prefix = TextOf(dialog, CVHPImport::kPrefix);
    seen.name = TextOf(dialog, CVHPImport::kName);
    seen.okAtStart = Enabled(dialog, IDOK);
    // Replaces the name part only; the prefix read above stays and is put back in front when the
    // dialog ends.
    dialog.SetDlgItemText(CVHPImport::kName, L"Knee");
    Click(dialog, CVHPImport::kCheck);
    seen.okAfterCheck = Enabled(dialog, IDOK);
    seen.caption = TextOf(dialog, CVHPImport::kCheck);
    dialog.SetDlgItemText(CVHPImport::kName, L"Knee 2");
    seen.okAfterTyping = Enabled(dialog, IDOK);
    // The check is repeated because the typing above withdrew the approval and OK is disabled
    // again at this point.
    Click(dialog, CVHPImport::kCheck);
    Click(dialog, IDOK);
}

} // namespace hpimportdialogtest

TEST(HPImportDialog, TheNameIsSplitCheckedAndOnlyACheckedNameIsAccepted)
{
    CVViewerMLSupport::LoadStringTable();
    // A prefix needs two dashes: the first two parts become the prefix and the rest is the name,
    // so "A-2-B-C" gives "A-2" and "B-C". "A-Chest" has one dash and stays whole, with an empty
    // prefix.
    struct Split {
        const wchar_t* preset;
        const char* prefix;
        const char* name;
    } splits[] = {{L"A-2-Chest", "A-2", "Chest"}, {L"Chest", "", "Chest"}, {L"A-Chest", "", "A-Chest"}, {L"A-2-B-C", "A-2", "B-C"}};
    for (const Split& s : splits) {
        CString prefix;
        CString name;
        CVHPImport::SplitName(s.preset, prefix, name);
        EXPECT_EQ(protocoltest::Narrow(prefix), s.prefix) << protocoltest::Narrow(s.preset);
        EXPECT_EQ(protocoltest::Narrow(name), s.name) << protocoltest::Narrow(s.preset);
    }
    viewertesthost::ScopedHost host;
    CVHPManager manager;
    host.Viewer(corbant::kViewerHPManager, &manager);
    CVHPImport dialog;
    dialog.m_strName = L"A-2-Chest";
    hpimportdialogtest::Seen seen;
    // Must be queued before DoModal blocks. The dialog and the record are captured by reference
    // and live until the test ends.
    RunOnUiThreadAfter(20, [&dialog, &seen] { hpimportdialogtest::NameIt(dialog, seen); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(seen.done);
    EXPECT_EQ(seen.prefix, "A-2");
    EXPECT_EQ(seen.name, "Chest");
    EXPECT_FALSE(seen.okAtStart);
    EXPECT_TRUE(seen.okAfterCheck);
    EXPECT_EQ(seen.caption, "Validate");
    EXPECT_FALSE(seen.okAfterTyping) << "typing after a check disables OK again";
    // The kept prefix and the second typed name, joined with a dash. "Knee", although checked
    // once, is gone.
    EXPECT_EQ(dialog.m_strName, L"A-2-Knee 2");
    manager.UnInitialize();
}
