// The key-image dialogs run as their callers run them: the thirteen titles, the sub-title lists
// of "Rejected for Quality Reasons" and "Best In Set", Save and Cancel, the selected-image list,
// and the note's read-only fields.
#include "api/dialogs/VKeyImageNoteDlg.h"
#include "api/dialogs/VKeyImageSaveDlg.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/framework/tests/FakeMonitors.h"
#include "api/framework/tests/TestLookups.h"
#include "ui/CommonControls.h"
#include "ui/ListViewConst.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace keyimagedialogstest {

// The caller picks the closing command, so the same helper covers saving, cancelling and the
// note's own button. The steps run inside DOMODAL's message loop, and the closing click follows
// even when they return early.
INT_PTR RunDialog(CDialog& dialog, const std::function<void(HWND)>& steps, int end)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    RunOnUiThreadAfter(50, [&] {
        steps(dialog.m_hWnd);
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), 0);
    });
    const INT_PTR result = DOMODAL(&dialog);
    corbant::SetWindowSystem(previous);
    return result;
}

// Reads the list from the control itself, so it shows what a user would see. CB_GETLBTEXT takes no
// buffer length, so entries must stay shorter than 256 characters.
std::vector<CString> Entries(HWND combo)
{
    std::vector<CString> texts;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

// CB_SETCURSEL does not notify the parent, so the selection change is sent by hand. Without it the
// sub-title list would not follow the title.
void Choose(HWND dialog, int box, int index)
{
    HWND combo = ::GetDlgItem(dialog, box);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(box, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Text longer than the buffer is cut to fit.
CString Text(HWND dialog, int id)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(::GetDlgItem(dialog, id), text, 511);
    return text;
}

} // namespace keyimagedialogstest

TEST(KeyImageDialogs, TheSaveDialogListsTheTitlesAndTheSubTitlesOfTheTwoTitlesThatHaveThem)
{
    using namespace keyimagedialogstest;
    using D = CVKeyImageSaveDlg;
    // Declared before the dialog, so it is destroyed after it and the lookups stay in place for
    // the dialog's whole life.
    ScopedLookups lookups;
    D dialog(nullptr);
    // Added before the window exists, so the dialog has to keep the pair and fill its list on
    // opening. This is the one row counted below.
    dialog.AddDataToSelectedImageList(L"3", L"12");
    std::vector<CString> titles;
    // A snapshot of the sub-title box. A selected index of -1 means that nothing is selected.
    struct Seen {
        int count;
        BOOL enabled;
        int selected;
        CString first;
        CString last;
    };
    std::vector<Seen> seen;
    int rows = 0;
    CString series, image;
    CString caption;
    const INT_PTR result = RunDialog(dialog, [&](HWND h) {
        wchar_t text[64] = {};
        ::GetWindowTextW(h, text, 63);
        caption = text;
        titles = Entries(::GetDlgItem(h, D::kTitle));
        HWND sub = ::GetDlgItem(h, D::kSubTitle);
        const auto look = [&] {
            const std::vector<CString> entries = Entries(sub);
            // An empty list has no front or back, so empty strings stand in for both.
            seen.push_back({static_cast<int>(entries.size()), ::IsWindowEnabled(sub),
                            static_cast<int>(::SendMessageW(sub, CB_GETCURSEL, 0, 0)),
                            entries.empty() ? CString() : entries.front(), entries.empty() ? CString() : entries.back()});
        };
        look();
        // Title 1 comes up twice on purpose: after another list and an emptied one it must show
        // its 17 entries again, not more and not those of title 11.
        for (int title : {1, 11, 4, 1})
            Choose(h, D::kTitle, title), look();
        rows = static_cast<int>(::SendMessageW(::GetDlgItem(h, D::kImageList), LVM_GETITEMCOUNT, 0, 0));
        // Index 16 is the last of the 17 entries that title 1 offers, which is "Double exposure"
        // in the saved result.
        Choose(h, D::kSubTitle, 16);
        ::SetWindowTextW(::GetDlgItem(h, D::kDescription), L"two\r\nlines");
    }, IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, CString(L"Key Image"));
    ASSERT_EQ(titles.size(), 13u);
    EXPECT_EQ(titles.front(), CString(L"Of Interest"));
    EXPECT_EQ(titles[4], CString(L"For Teaching"));
    EXPECT_EQ(titles.back(), CString(L"For Printing"));
    ASSERT_EQ(seen.size(), 5u);
    // Of Interest: empty and disabled; Rejected: 17 from "None"; Best In Set: 5; For Teaching: none again.
    const Seen expected[] = {{0, FALSE, -1, L"", L""},
                             {17, TRUE, 0, L"None", L"Double exposure"},
                             {5, TRUE, 0, L"None", L"Stage-View"},
                             {0, FALSE, -1, L"", L""},
                             {17, TRUE, 0, L"None", L"Double exposure"}};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].count, expected[i].count) << i;
        // A BOOL may be any nonzero value for true, so both sides are reduced to a truth value
        // before comparing.
        EXPECT_EQ(seen[i].enabled != FALSE, expected[i].enabled != FALSE) << i;
        EXPECT_EQ(seen[i].selected, expected[i].selected) << i;
        EXPECT_EQ(seen[i].first, expected[i].first) << i;
        EXPECT_EQ(seen[i].last, expected[i].last) << i;
    }
    EXPECT_EQ(rows, 1);
    // Read after the window is gone: OK must have copied the texts out of the controls into the
    // dialog object.
    EXPECT_EQ(dialog.GetTitle(), CString(L"Rejected for Quality Reasons"));
    EXPECT_EQ(dialog.GetSubTitle(), CString(L"Double exposure"));
    EXPECT_EQ(dialog.GetDescription(), CString(L"two\r\nlines"));
}

TEST(KeyImageDialogs, CancelKeepsTheTextsEmptyAndADisabledSubTitleSavesNone)
{
    using namespace keyimagedialogstest;
    using D = CVKeyImageSaveDlg;
    ScopedLookups lookups;
    {
        D dialog(nullptr);
        // A title is chosen before cancelling, so the empty texts show that a selection alone does
        // not store anything.
        EXPECT_EQ(RunDialog(dialog, [](HWND h) { Choose(h, D::kTitle, 1); }, IDCANCEL), IDCANCEL);
        EXPECT_TRUE(dialog.GetTitle().IsEmpty());
        EXPECT_TRUE(dialog.GetSubTitle().IsEmpty());
        EXPECT_TRUE(dialog.GetDescription().IsEmpty());
    }
    D dialog(nullptr);
    // Starts at -1 so that a count of 0 can only come from the steps having run.
    int rows = -1;
    EXPECT_EQ(RunDialog(dialog, [&](HWND h) {
        Choose(h, D::kTitle, 4);
        rows = static_cast<int>(::SendMessageW(::GetDlgItem(h, D::kImageList), LVM_GETITEMCOUNT, 0, 0));
    }, IDOK), IDOK);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(dialog.GetTitle(), CString(L"For Teaching"));
    EXPECT_TRUE(dialog.GetSubTitle().IsEmpty());
    // Index 12 is the last of the thirteen titles and has no sub-titles. Index 13 is one past the
    // end and yields an empty text.
    EXPECT_EQ(CVKeyImageSaveDlg::SubTitlesOf(12).size(), 0u);
    EXPECT_EQ(CVKeyImageSaveDlg::TitleText(13), CString());
}

TEST(KeyImageDialogs, TheNoteShowsItsFiveTextsReadOnlyAndCloseEndsIt)
{
    using namespace keyimagedialogstest;
    using N = CVKeyImageNoteDlg;
    ScopedLookups lookups;
    N note(nullptr);
    // The texts are set before the run, and the dialog puts them into its fields when it opens.
    note.SetTitle(L"For Teaching");
    note.SetSubTitle(L"None");
    note.SetDescription(L"Two nodules");
    note.SetCreator(L"DOE^JOHN");
    note.SetDateTime(L"20240102101500");
    std::vector<CString> texts;
    std::vector<bool> readOnly;
    const INT_PTR result = RunDialog(note, [&](HWND h) {
        // The order of the ids fixes the order of the expected texts below. The date and time come
        // out as the same digits that were set, without formatting.
        for (int id : {N::kTitle, N::kSubTitle, N::kDescription, N::kCreator, N::kDateTime}) {
            texts.push_back(Text(h, id));
            readOnly.push_back((::GetWindowLongW(::GetDlgItem(h, id), GWL_STYLE) & ES_READONLY) != 0);
        }
    }, N::kClose);
    // The note's close button reports IDCANCEL, not its own id, so callers see one result however
    // the note is left.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(texts, (std::vector<CString>{L"For Teaching", L"None", L"Two nodules", L"DOE^JOHN", L"20240102101500"}));
    EXPECT_EQ(readOnly, std::vector<bool>(5, true));
}

TEST(KeyImageDialogs, AtRatioOneAndAHalfEveryControlAndTheDialogGrowByHalf)
{
    using namespace keyimagedialogstest;
    using D = CVKeyImageSaveDlg;
    struct Sizes {
        CRect save;
        CRect description;
        CRect titleWindow;
        CSize dialog;
    };
    // Opens the dialog on a simulated monitor of the given ratio in percent and returns the
    // measured rectangles. The dialog is declared last, so it is destroyed before the monitor
    // manager it may look up.
    const auto measure = [](int ratio) {
        ScopedLookups lookups;
        MonitorManager monitors;
        monitors.monitors = {Monitor(ratio)};
        lookups.SetGlobal(corbant::kGlobalMonitorManager, static_cast<IXMonitorManager*>(&monitors));
        D dialog(nullptr);
        Sizes sizes;
        RunDialog(dialog, [&](HWND h) {
            // GetWindowRect answers in screen coordinates. Mapping both corners into the dialog's
            // client area makes the left edges independent of where the dialog was placed, so they
            // can be compared between two runs.
            const auto place = [&](int id) {
                RECT r{};
                ::GetWindowRect(::GetDlgItem(h, id), &r);
                ::MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
                return CRect(r);
            };
            sizes.save = place(IDOK);
            sizes.description = place(D::kDescription);
            sizes.titleWindow = place(D::kTitle);
            RECT own{};
            ::GetWindowRect(h, &own);
            // Only the size is kept, since the dialog's position on the screen need not scale.
            sizes.dialog = CSize(own.right - own.left, own.bottom - own.top);
        }, IDCANCEL);
        return sizes;
    };
    const Sizes plain = measure(100);
    const Sizes large = measure(150);
    // One pixel of tolerance covers rounding: a width of 75 would scale to 112.5, and both 112 and
    // 113 pass.
    EXPECT_NEAR(large.save.Width(), plain.save.Width() * 1.5, 1.0);
    EXPECT_NEAR(large.description.Height(), plain.description.Height() * 1.5, 1.0);
    EXPECT_NEAR(large.description.left, plain.description.left * 1.5, 1.0);
    EXPECT_NEAR(large.dialog.cx, plain.dialog.cx * 1.5, 1.0);
    EXPECT_NEAR(large.dialog.cy, plain.dialog.cy * 1.5, 1.0);
    EXPECT_NEAR(large.titleWindow.left, plain.titleWindow.left * 1.5, 1.0);
    EXPECT_NEAR(large.titleWindow.Width(), plain.titleWindow.Width() * 1.5, 1.0);
}
