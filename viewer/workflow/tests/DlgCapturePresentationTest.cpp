// The capture presentation dialog over a "Presentation" set of 100-pixel pictures, offscreen:
// its list joins the capture manager's windows and leaves them on close; paging with an empty,
// a full and a full-plus-one set; a set taken away while shown; Cancel ends the modal run.
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXCaptureManager.h"
#include "ui/Bitmap.h"
#include "ui/ImageList.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinMessages.h"
#include "viewer/thumbnail/VThumbnaillist4Capture.h"
#include "viewer/workflow/VDlgCapturePresentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace dlgcapturepresentationtest {

// A capture set holding as many pictures as the test asks for, each 100 by 100 pixels and of one
// colour. GetCount asks the image list itself, so the count and the pictures cannot disagree.
// Nothing can be added later: AddImage ignores its arguments and returns 0.
class Set : public IXCaptureSet {
public:
    explicit Set(int count)
    {
        // The list starts with no pictures, so GetCount equals the number of successful Add calls
        // below.
        images.Create(100, 100, ILC_COLOR32, 0, 4);
        for (int i = 0; i < count; ++i) {
            // The index is added to the base colour: picture 0 gets 0x00406080, picture 2 gets
            // 0x00406082. Buffer and bitmap live for one pass of the loop.
            std::vector<unsigned int> pixels(100 * 100, 0x00406080u + static_cast<unsigned>(i));
            CBitmap bitmap;
            bitmap.CreateBitmap(100, 100, 1, 32, pixels.data());
            images.Add(&bitmap, nullptr);
        }
    }
    CString GetName() override { return L"Presentation"; }
    int AddImage(CString, CDcmObject*, const _CAPTURE_IMAGE_HEADER&, const unsigned char*) override { return 0; }
    int GetCount() override { return images.GetImageCount(); }
    CImageList* GetImageList(int) override { return &images; }
    CImageList images;
};

// Owns the set on show but not the registered windows, which it keeps as plain pointers. A window
// therefore has to unregister before it is destroyed, and a manager has to outlive the dialogs
// opened over it.
class Manager : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString&) override { return true; }
    // The pointer stays the manager's and is valid until `set` is replaced or reset. Null comes
    // back for another name and also while there is no set.
    IXCaptureSet* GetSet(CString name) override { return name == L"Presentation" ? set.get() : nullptr; }
    int RegisterWindow(CWnd* window) override
    {
        // A second registration of the same window is refused, so one UnregisterWindow call is
        // enough to remove it.
        if (window == nullptr || std::count(windows.begin(), windows.end(), window) != 0)
            return 0;
        windows.push_back(window);
        return 1;
    }
    int UnregisterWindow(CWnd* window) override
    {
        const auto it = std::find(windows.begin(), windows.end(), window);
        if (it == windows.end())
            return 0;
        windows.erase(it);
        return 1;
    }
    // This marks the windows for repainting; the tests call Paint afterwards to have it done.
    void RedrawWindows() override
    {
        for (CWnd* window : windows)
            window->Invalidate();
    }
    std::unique_ptr<Set> set;
    std::vector<CWnd*> windows;
};

// Runs a fixed five rounds, so messages posted while one round is handled can be taken by the
// next, and the number of rounds stays bounded.
void Pump()
{
    for (int i = 0; i < 5; ++i)
        AfxPumpPendingMessages();
}

// Keeps a modeless dialog open for one scope. Declare it after the manager: locals are destroyed
// in reverse order, so the dialog closes while the manager can still take the list out of its
// windows.
struct Opened {
    explicit Opened(Manager& manager) : manager(manager)
    {
        // ASSERT_TRUE returns from the function and cannot be used in a constructor, so a failure
        // here is recorded and construction goes on.
        EXPECT_TRUE(dialog.Create(CVDlgCapturePresentation::kTemplateId, nullptr));
        dialog.ShowWindow(SW_SHOW);
        Paint();
    }
    ~Opened()
    {
        if (dialog.GetSafeHwnd() != nullptr)
            dialog.DestroyWindow();
    }
    // UpdateButtons comes last so that the buttons are set from the state after the repaint and
    // the pending messages.
    void Paint()
    {
        dialog.GetList()->Invalidate();
        dialog.GetList()->UpdateWindow();
        Pump();
        dialog.UpdateButtons();
    }
    // Sends the click's command straight to the dialog. It arrives even when the button is greyed,
    // which lets the tests page past either end.
    void Press(UINT id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, static_cast<int>(id))));
        Paint();
    }
    bool Enabled(UINT id) const { return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, static_cast<int>(id))) != FALSE; }
    int First() const { return dialog.GetList()->GetFirstVisible(); }
    Manager& manager;
    CVDlgCapturePresentation dialog;
};

} // namespace dlgcapturepresentationtest

using dlgcapturepresentationtest::Manager;
using dlgcapturepresentationtest::Opened;
using dlgcapturepresentationtest::Set;

TEST(DlgCapturePresentation, ThePageButtonsFollowTheSetAndThePage)
{
    ASSERT_TRUE(MakeUiThread());
    configtest::Lookups lookups;
    Manager manager;
    lookups.Set(corbant::kGlobalCaptureManager, static_cast<IXCaptureManager*>(&manager));
    manager.set = std::make_unique<Set>(0);
    // The page size depends on the dialog's layout, so it is read from the open list and the later
    // counts are built from it.
    int page = 0;
    {
        // The inner scope closes this dialog before the manager's window list is checked for being
        // empty.
        Opened empty(manager);
        EXPECT_EQ(manager.windows, std::vector<CWnd*>{empty.dialog.GetList()});
        EXPECT_FALSE(empty.Enabled(CVDlgCapturePresentation::kBack));
        EXPECT_FALSE(empty.Enabled(CVDlgCapturePresentation::kForward));
        empty.Press(CVDlgCapturePresentation::kBack);
        EXPECT_EQ(empty.First(), 0);
        page = empty.dialog.GetList()->GetPageSize();
        // The list's rectangle: between the two 20-pixel buttons.
        CRect client, list;
        empty.dialog.GetClientRect(&client);
        empty.dialog.GetList()->GetWindowRect(&list);
        EXPECT_EQ(list.Width(), client.Width() - 2 * CVDlgCapturePresentation::kButtonWidth);
    }
    EXPECT_TRUE(manager.windows.empty()) << "the list left the manager's windows on close";
    // With a page of 0 the counts below would be 0, 1 and 0 and would prove nothing, so the test
    // stops here.
    ASSERT_GT(page, 1);

    // With a page of 6, say, the counts are 6, 7 and 18: exactly one page, one picture too many,
    // and three full pages.
    const struct {
        int count;
        bool forward;
    } sets[] = {{page, false}, {page + 1, true}, {3 * page, true}};
    for (const auto& c : sets) {
        // The dialog of the previous pass is already closed here, so no open list loses its set.
        manager.set = std::make_unique<Set>(c.count);
        Opened shown(manager);
        EXPECT_FALSE(shown.Enabled(CVDlgCapturePresentation::kBack)) << c.count;
        EXPECT_EQ(shown.Enabled(CVDlgCapturePresentation::kForward), c.forward) << c.count;
        shown.Press(CVDlgCapturePresentation::kBack);
        EXPECT_EQ(shown.First(), 0) << "back from the first page stays there, " << c.count;
        if (!c.forward)
            continue;
        shown.Press(CVDlgCapturePresentation::kForward);
        // Forward moves by a whole page even if fewer pictures remain: with a page of 6 and 7
        // pictures, the second page starts at 6 and shows one.
        EXPECT_EQ(shown.First(), page) << c.count;
        EXPECT_TRUE(shown.Enabled(CVDlgCapturePresentation::kBack)) << c.count;
        // On the second page, 7 pictures leave nothing ahead because 7 is not above 12, while 18
        // leave a third page.
        EXPECT_EQ(shown.Enabled(CVDlgCapturePresentation::kForward), c.count > 2 * page) << c.count;
        shown.Press(CVDlgCapturePresentation::kBack);
        EXPECT_EQ(shown.First(), 0) << c.count;
        EXPECT_FALSE(shown.Enabled(CVDlgCapturePresentation::kBack)) << c.count;
    }
}

TEST(DlgCapturePresentation, ASetTakenAwayWhileShownLeavesAnEmptyPage)
{
    ASSERT_TRUE(MakeUiThread());
    configtest::Lookups lookups;
    Manager manager;
    lookups.Set(corbant::kGlobalCaptureManager, static_cast<IXCaptureManager*>(&manager));
    manager.set = std::make_unique<Set>(30);
    Opened shown(manager);
    shown.Press(CVDlgCapturePresentation::kForward);
    // This frees the set while the dialog is open. From here GetSet returns null, so the list has
    // to ask again on repaint and not use a pointer it got earlier.
    manager.set.reset();
    manager.RedrawWindows();
    shown.Paint();
    // Both commands reach the dialog with no set behind it and have to be harmless.
    shown.Press(CVDlgCapturePresentation::kForward);
    shown.Press(CVDlgCapturePresentation::kBack);
    EXPECT_FALSE(shown.Enabled(CVDlgCapturePresentation::kForward));
    // A new, smaller set is shown from its start.
    manager.set = std::make_unique<Set>(2);
    manager.RedrawWindows();
    shown.Paint();
    EXPECT_EQ(shown.First(), 0);
    EXPECT_FALSE(shown.Enabled(CVDlgCapturePresentation::kForward));
}

TEST(DlgCapturePresentation, CancelEndsTheModalRunUnderItsCaption)
{
    ASSERT_TRUE(MakeUiThread());
    configtest::Lookups lookups;
    Manager manager;
    lookups.Set(corbant::kGlobalCaptureManager, static_cast<IXCaptureManager*>(&manager));
    manager.set = std::make_unique<Set>(3);
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    CVDlgCapturePresentation dialog;
    std::wstring caption;
    // Scheduled before DOMODAL, which does not return until the dialog ends. The caption is read
    // before Cancel is sent, while the window still exists.
    RunOnUiThreadAfter(50, [&] {
        wchar_t text[64] = L"";
        ::GetWindowTextW(dialog.m_hWnd, text, 64);
        caption = text;
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(DOMODAL(&dialog), IDCANCEL);
    corbant::SetWindowSystem(previous);
    EXPECT_EQ(caption, L"Capture(Presentation)");
    // The list has to unregister after a modal run too, not just after DestroyWindow.
    EXPECT_TRUE(manager.windows.empty());
}
