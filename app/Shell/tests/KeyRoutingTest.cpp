// Which key presses the application object offers the viewer module, and when the viewer's
// answer consumes them.
#include "FakeModule.h"
#include "Shell/HostGlobals.h"
#include "Shell/VelornaApp.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<CWnd> MakeWindow(LPCWSTR cls, CWnd* parent)
{
    auto window = std::make_unique<CWnd>();
    const DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    window->CreateEx(0, cls, L"", style, CRect(0, 0, 50, 50), parent, 0);
    return window;
}

TEST(KeyRouting, KeysReachTheViewerOutsideTextFieldsAndDialogsWhileTheViewerKeysAreOn)
{
    CVelornaApp* app = GetVelornaApp();
    std::vector<std::string> journal;
    FakeModule viewer("viewer", &journal);
    int answer = 0;
    viewer.onSend = [&](UINT, void*) { return answer; };
    LPCWSTR plain = AfxRegisterWndClass(0);
    auto frame = MakeWindow(plain, nullptr);
    auto pane = MakeWindow(plain, frame.get());
    auto edit = MakeWindow(L"Edit", frame.get());
    auto combo = MakeWindow(L"ComboBox", frame.get());
    auto dialog = MakeWindow(L"#32770", nullptr);
    auto inDialog = MakeWindow(plain, dialog.get());
    ASSERT_NE(inDialog->GetSafeHwnd(), nullptr);

    struct Case {
        CWnd* target;
        int stop;
        int answer;
        bool hasViewer;
        bool offered;
        bool consumed;
    };
    const Case cases[] = {
        {pane.get(), 0, 2, true, true, true},
        {pane.get(), 0, 1, true, true, true},
        {pane.get(), 0, 0, true, true, false},   // the viewer left it: dispatched as usual
        {frame.get(), 0, 2, true, true, true},
        {edit.get(), 0, 2, true, false, false},
        {combo.get(), 0, 2, true, false, false},
        {inDialog.get(), 0, 2, true, false, false},
        {dialog.get(), 0, 2, true, false, false},
        {pane.get(), 1, 2, true, false, false},  // viewer keys off
        {pane.get(), 0, 2, false, false, false}, // no viewer yet
    };
    // The test lends the app a module it owns itself, and takes it back before it goes.
    IXCommonModule* const saved = app->m_pViewerModule.release();
    auto lend = [&](IXCommonModule* module) {
        (void)app->m_pViewerModule.release();
        app->m_pViewerModule.reset(module);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        journal.clear();
        answer = c.answer;
        app->m_bStopViewerKeys = c.stop;
        lend(c.hasViewer ? &viewer : nullptr);
        ::SetFocus(c.target->GetSafeHwnd());
        MSG message{c.target->GetSafeHwnd(), WM_KEYDOWN, 'A', 1, 0, {0, 0}};
        EXPECT_EQ(app->PreTranslateMessage(&message) != FALSE, c.consumed);
        EXPECT_EQ(journal == std::vector<std::string>{"viewer send 1527"}, c.offered);
    }
    // A key-up, or a key press that only passes a parent of the focus window, is not offered.
    app->m_bStopViewerKeys = 0;
    lend(&viewer);
    journal.clear();
    ::SetFocus(pane->GetSafeHwnd());
    MSG up{pane->GetSafeHwnd(), WM_KEYUP, 'A', 1, 0, {0, 0}};
    app->PreTranslateMessage(&up);
    MSG passing{frame->GetSafeHwnd(), WM_KEYDOWN, 'A', 1, 0, {0, 0}};
    app->PreTranslateMessage(&passing);
    EXPECT_TRUE(journal.empty());
    lend(saved);
    for (CWnd* window : {inDialog.get(), dialog.get(), combo.get(), edit.get(), pane.get(), frame.get()})
        window->DestroyWindow();
}

} // namespace
