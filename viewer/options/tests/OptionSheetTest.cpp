// The option sheet run modally over pages of a setting manager written here: the page of the
// caption asked for shows first (the first page for an unknown caption), the tree lists the pages
// in the manager's order under their parent, and the viewer's options button carries a page once.
#include "api/config/tests/ConfigTestHost.h"
#include "Ylvane/XPropertySheet.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/module/VViewerGUIController.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerOptionSheet.h"
#include "viewer/options/VClipboardOptionPage.h"
#include "viewer/options/VToolbarConfigPage.h"
#include "viewer/options/VViewOptionPage.h"
#include "viewer/options/VViewOptionSettingMonitor.h"
#include "viewer/toolbox/VToolboxContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace optionsheettest {

// A setting manager that serves its pages from a plain vector and counts the two ways a sheet run
// can be reported to it, so a test can tell a save from a cancel.
class PagedSettings : public configtest::Settings {
public:
    int SaveUserConfig() override
    {
        ++saved;
        return 1;
    }
    void OnOptionsCancelled() override { ++cancelled; }
    int saved = 0;
    int cancelled = 0;
    int GetPageCount() override { return static_cast<int>(records.size()); }
    // The pointer leads into the vector itself, so adding or clearing records makes an earlier
    // answer dangle. An index below zero or past the end gives null.
    _PROPERTYPAGEINFO* GetPageInfo(int index) override
    {
        return index >= 0 && index < GetPageCount() ? &records[static_cast<size_t>(index)] : nullptr;
    }
    std::vector<_PROPERTYPAGEINFO> records;
};

// What the sheet showed when its modal loop ran: the active page and the tree's captions.
struct Seen {
    // Stays null when no sheet was the active window at the time of the look.
    CPropertyPage* page = nullptr;
    std::vector<CString> tree;
    // Counts the items found directly under the root items, so a page listed beside its parent
    // instead of below it changes the number.
    int level1 = 0;
};

// Has to run inside the sheet's modal loop, where the sheet is the active window. It reads what is
// shown and then cancels, which lets the blocked caller go on. Without a sheet it leaves the
// record empty and closes nothing.
void LookAndCancel(Seen& seen)
{
    auto* sheet = dynamic_cast<CXPropertySheet*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    if (sheet == nullptr)
        return;
    seen.page = sheet->GetActivePage();
    CTreeCtrl& tree = sheet->GetTree();
    // Goes two levels deep and notes a parent before its children, so the captions come out from
    // top to bottom as an expanded tree shows them.
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        seen.tree.push_back(tree.GetItemText(item));
        for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child)) {
            seen.tree.push_back(tree.GetItemText(child));
            ++seen.level1;
        }
    }
    // Comes last, because cancelling ends the sheet whose page and tree are read above. The noted
    // page pointer stays usable, since the pages belong to the host.
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

void PressOK()
{
    if (auto* sheet = dynamic_cast<CXPropertySheet*>(CWnd::FromHandlePermanent(::GetActiveWindow())))
        sheet->SendMessage(WM_COMMAND, IDOK, 0);
}

// Registers the setting manager and fills it with four pages, one parent and three children. The
// records hold bare pointers to pages owned by the members below, so the host must outlive any
// sheet opened over it.
struct SheetHost {
    SheetHost()
    {
        EXPECT_TRUE(settings.Load("<viewer_config><General/></viewer_config>"));
        // The cast picks the interface part of the object, whose address can differ from that of
        // the whole object.
        lookups.Set(corbant::kGlobalSettingManager, static_cast<IXSettingManager*>(&settings));
        // Must come before the pages are added, since Add looks up their titles by number.
        CVViewerMLSupport::LoadStringTable();
        // First in the vector, so this is the page an unknown caption falls back to. Its order
        // value 2 is higher than the 1 of the page added next, while the expected tree still
        // begins with it.
        Add(general.get(), 1159, 0, nullptr, 2);
        Add(monitors.get(), 1160, 1, general.get(), 1);
        Add(toolbars.get(), 1164, 1, general.get(), 5);
        Add(clipboard.get(), 1174, 1, general.get(), 7);
    }
    void Add(CPropertyPage* page, UINT caption, int level, CPropertyPage* parent, int order)
    {
        _PROPERTYPAGEINFO record;
        record.pPage = page;
        record.strTitle = CVViewerMLSupport::GetString(caption);
        record.nLevel = level;
        record.pParentPage = parent;
        record.nOrder = order;
        settings.records.push_back(record);
    }
    // The look is queued before the sheet is opened, because open blocks until the sheet ends. The
    // queued call refers to the local record, so open has to show a sheet; otherwise the call
    // would still be waiting when this returns.
    Seen Run(const std::function<void()>& open)
    {
        Seen seen;
        RunOnUiThreadAfter(0, [&seen] { LookAndCancel(seen); });
        open();
        return seen;
    }
    PagedSettings settings;
    configtest::Lookups lookups;
    std::unique_ptr<CVViewOptionPage> general = std::make_unique<CVViewOptionPage>();
    std::unique_ptr<CVViewOptionSettingMonitor> monitors = std::make_unique<CVViewOptionSettingMonitor>();
    std::unique_ptr<CVToolbarConfigPage> toolbars = std::make_unique<CVToolbarConfigPage>();
    std::unique_ptr<CVClipboardOptionPage> clipboard = std::make_unique<CVClipboardOptionPage>();
};

} // namespace optionsheettest

using optionsheettest::SheetHost;
using optionsheettest::Seen;

TEST(OptionSheet, TheAskedPageShowsFirstAndTheTreeKeepsTheManagersOrder)
{
    ASSERT_TRUE(MakeUiThread());
    SheetHost host;
    // The bare numbers are the captions given to Add in the host: 1174 is the clipboard page and
    // 1160 the monitors page. No record has 99999, so that case expects the first page.
    const struct {
        UINT page;
        CPropertyPage* shown;
    } cases[] = {{viewer_options::kGeneralPage, host.general.get()},
                 {1174, host.clipboard.get()},
                 {1160, host.monitors.get()},
                 {viewer_options::kToolbarsPage, host.toolbars.get()},
                 {99999, host.general.get()}};
    for (const auto& c : cases) {
        const Seen seen = host.Run([&c] { EXPECT_EQ(viewer_options::RunOptionSheet(c.page, nullptr), IDCANCEL); });
        EXPECT_EQ(seen.page, c.shown) << c.page;
        // Stops the test here on a wrong size, as the lines below index the four captions.
        ASSERT_EQ(seen.tree.size(), 4u) << c.page;
        EXPECT_EQ(seen.tree[0], CString(L"Viewer"));
        EXPECT_EQ(seen.tree[1], CString(L"Monitors"));
        EXPECT_EQ(seen.tree[2], CString(L"Toolbars"));
        EXPECT_EQ(seen.tree[3], CString(L"Clipboard"));
        EXPECT_EQ(seen.level1, 3) << "all below the general page";
    }
    // With no records the answer is 0 and not IDCANCEL, so a caller can tell a sheet that never
    // opened from a cancelled one. No look is queued, as no modal loop would run it.
    host.settings.records.clear();
    EXPECT_EQ(viewer_options::RunOptionSheet(viewer_options::kGeneralPage, nullptr), 0) << "no pages, no sheet";
}

TEST(OptionSheet, TheOptionsButtonCarriesItsPageOnceThenShowsTheFirst)
{
    ASSERT_TRUE(MakeUiThread());
    SheetHost host;
    CVViewerGUIController controller(0);
    // The same number as the clipboard record's caption. The first press uses it up, so the second
    // press opens on the general page.
    controller.SetOptionPage(1174);
    const auto press = [&controller] {
        EXPECT_EQ(controller.OnCmd(nullptr, CVViewerGUIController::ButtonModule(), 6027), 1);
    };
    EXPECT_EQ(host.Run(press).page, host.clipboard.get());
    EXPECT_EQ(host.Run(press).page, host.general.get());
}

// The toolbox's options button: OK keeps the settings for the run, any other end sends the
// user's settings to the study list, once a run; a sheet that never ran (no pages) does neither.
TEST(OptionSheet, TheToolboxSavesAfterOKAndSendsTheSettingsOnceAfterCancel)
{
    ASSERT_TRUE(MakeUiThread());
    SheetHost host;
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 1000, 800), nullptr, 0));
    CVToolboxContainer toolbox;
    ASSERT_TRUE(toolbox.CreateContainer(&frame, 1005));
    // SendMessage returns after the command is handled, and the modal sheet runs within that, so
    // the counters can be checked right after a press.
    const auto press = [&toolbox] { toolbox.SendMessage(WM_COMMAND, CVToolboxContainer::kOptionSheet, 0); };
    host.Run(press);
    EXPECT_EQ(host.settings.cancelled, 1);
    EXPECT_EQ(host.settings.saved, 0);
    // Run would cancel the sheet, so the OK is queued by hand here. It too must be waiting before
    // the press blocks.
    RunOnUiThreadAfter(0, [] { optionsheettest::PressOK(); });
    press();
    // Still 1 from the first run: OK adds a save and no cancel.
    EXPECT_EQ(host.settings.cancelled, 1);
    EXPECT_EQ(host.settings.saved, 1);
    // Nothing is queued for this press, since no sheet opens; both counters must keep their values
    // from the two runs before.
    host.settings.records.clear();
    press();
    EXPECT_EQ(host.settings.cancelled, 1);
    EXPECT_EQ(host.settings.saved, 1);
    toolbox.DestroyWindow();
    frame.DestroyWindow();
}
