// Popup menus answered by the test hook: the command posted to the owner as WM_COMMAND or
// returned, check marks seen by the hook, the point and flags passed on, and refusals.
#include "ui/Menu.h"
#include "ui/MessageStack.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

class PopupCommandSink : public CWnd {
public:
    std::vector<WPARAM> commands;

    BOOL CreateTop() { return CreateEx(0, nullptr, L"Popup owner", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A window that runs the test's work when it is sent WM_APP.
class MessageProbe : public CWnd {
public:
    std::function<void()> onApp;

    BOOL CreateTop() { return CreateEx(0, nullptr, L"Probe", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP && onApp) {
            onApp();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Stands in for the menu's own loop: the message reaches another window while the menu is up.
UINT SendFromInsideMenu(HMENU, UINT, int, int, HWND, void* user)
{
    ::SendMessageW(static_cast<HWND>(user), WM_APP, 0, 0);
    return 0;
}

struct PopupSeen {
    UINT answer = 0;
    UINT flags = 0xFFFF;
    POINT at{-1, -1};
    HWND owner = nullptr;
    UINT checkedState = 0;
    int calls = 0;
};

UINT AnswerPopup(HMENU menu, UINT flags, int x, int y, HWND owner, void* user)
{
    auto* seen = static_cast<PopupSeen*>(user);
    ++seen->calls;
    seen->flags = flags;
    seen->at = {x, y};
    seen->owner = owner;
    seen->checkedState = GetMenuState(menu, 12, MF_BYCOMMAND);
    return seen->answer;
}

// The hook is process-wide: every test takes it for its own run.
class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPopupMenuHook(&AnswerPopup, &seen);
        ASSERT_TRUE(owner.CreateTop());
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 11, L"First");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, 12, L"Second");
    }
    void TearDown() override
    {
        SetPopupMenuHook(nullptr, nullptr);
        owner.DestroyWindow();
    }

    PopupSeen seen;
    PopupCommandSink owner;
    CMenu menu;
};

TEST_F(PopupMenuTest, ChosenCommandIsPostedToTheOwner)
{
    struct Case {
        UINT answer;
        std::vector<WPARAM> posted;
    };
    const Case cases[] = {{12, {12}}, {11, {11}}, {0, {}}};
    for (const Case& c : cases) {
        owner.commands.clear();
        seen.answer = c.answer;
        EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTBUTTON, 40, 50, &owner)) << c.answer;
        // Posted, not sent: nothing arrives before the queue is pumped.
        EXPECT_TRUE(owner.commands.empty());
        AfxPumpPendingMessages();
        EXPECT_EQ(owner.commands, c.posted) << c.answer;
    }
    EXPECT_EQ(seen.flags, TPM_LEFTBUTTON);
    EXPECT_EQ(seen.at.x, 40);
    EXPECT_EQ(seen.at.y, 50);
    EXPECT_EQ(seen.owner, owner.GetSafeHwnd());
}

TEST_F(PopupMenuTest, ReturnCommandAnswersWithoutAMessage)
{
    seen.answer = 11;
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 0, 0, 0, owner, nullptr), 11);
    seen.answer = 0;
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
    AfxPumpPendingMessages();
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(PopupMenuTest, CheckMarksShowInTheTrackedMenu)
{
    EXPECT_EQ(menu.CheckMenuItem(12, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    menu.TrackPopupMenu(TPM_LEFTBUTTON, 0, 0, &owner);
    EXPECT_EQ(seen.checkedState & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu.CheckMenuItem(12, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    menu.TrackPopupMenu(TPM_LEFTBUTTON, 0, 0, &owner);
    EXPECT_EQ(seen.checkedState & MF_CHECKED, 0u);
    // By position the separator sits at 1; items that do not exist answer -1.
    EXPECT_EQ(menu.CheckMenuItem(2, MF_BYPOSITION | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu.GetMenuState(12, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu.CheckMenuItem(99, MF_BYCOMMAND | MF_CHECKED), static_cast<UINT>(-1));
}

TEST_F(PopupMenuTest, GoneMenuOrOwnerIsRefused)
{
    seen.answer = 11;
    const HWND gone = owner.GetSafeHwnd();
    PopupCommandSink other;
    ASSERT_TRUE(other.CreateTop());
    other.DestroyWindow();
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_LEFTBUTTON, 0, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_LEFTBUTTON, 0, 0, 0, other.GetSafeHwnd(), nullptr));
    CMenu dead;
    ASSERT_TRUE(dead.CreatePopupMenu());
    const HMENU deadMenu = dead.GetSafeHmenu();
    dead.DestroyMenu();
    EXPECT_FALSE(TrackPopupMenu(deadMenu, TPM_LEFTBUTTON, 0, 0, 0, gone, nullptr));
    EXPECT_EQ(seen.calls, 0);
}

// Greying answers the previous state and keeps the check mark; a popup is reached by position.
TEST_F(PopupMenuTest, GreyingAnswersThePreviousState)
{
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 21, L"Inner");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"More");
    menu.CheckMenuItem(12, MF_BYCOMMAND | MF_CHECKED);
    struct Case {
        UINT item;
        UINT flags;
        UINT previous;
        UINT state;  // the item's state afterwards, without MF_POPUP
    };
    const UINT missing = static_cast<UINT>(-1);
    const Case cases[] = {
        {12, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED | MF_CHECKED},
        {12, MF_BYCOMMAND | MF_GRAYED, MF_GRAYED, MF_GRAYED | MF_CHECKED},
        {12, MF_BYCOMMAND | MF_DISABLED, MF_GRAYED, MF_DISABLED | MF_CHECKED},
        {2, MF_BYPOSITION | MF_ENABLED, MF_DISABLED, MF_CHECKED},
        {0, MF_BYPOSITION | MF_GRAYED | MF_DISABLED, MF_ENABLED, MF_GRAYED | MF_DISABLED},
        {3, MF_BYPOSITION | MF_GRAYED, MF_ENABLED, MF_GRAYED},
        {21, MF_BYCOMMAND | MF_GRAYED, missing, missing},  // items of a submenu are the submenu's
        {4, MF_BYPOSITION | MF_GRAYED, missing, missing},
        {99, MF_BYCOMMAND | MF_GRAYED, missing, missing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu.EnableMenuItem(c.item, c.flags), c.previous) << c.item;
        const UINT by = c.flags & MF_BYPOSITION;
        const UINT state = menu.GetMenuState(c.item, by);
        EXPECT_EQ(state == missing ? missing : state & ~MF_POPUP, c.state) << c.item;
    }
    EXPECT_EQ(menu.GetSubMenu(3)->EnableMenuItem(21, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    const HMENU gone = ::CreatePopupMenu();
    ::DestroyMenu(gone);
    EXPECT_EQ(::EnableMenuItem(gone, 0, MF_BYPOSITION | MF_GRAYED), static_cast<DWORD>(-1));
}

// Without a hook nobody can choose on the offscreen platform: the menu is dismissed.
TEST_F(PopupMenuTest, WithoutAHookTheOffscreenMenuIsDismissed)
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        GTEST_SKIP() << "a display shows the menu";
    SetPopupMenuHook(nullptr, nullptr);
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTBUTTON, 5, 5, &owner));
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 5, 0, owner, nullptr), 0);
    AfxPumpPendingMessages();
    EXPECT_TRUE(owner.commands.empty());
}

// On a real display the menu shows its items with their check marks; the keyboard picks the
// second item (the separator skipped) and its command reaches the owner.
TEST_F(PopupMenuTest, ShownMenuTakesTheKeyboardsChoice)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        GTEST_SKIP() << "needs a display";
    SetPopupMenuHook(nullptr, nullptr);
    menu.CheckMenuItem(12, MF_BYCOMMAND | MF_CHECKED);
    std::vector<std::string> shown;
    const char* grab = std::getenv("POPUP_MENU_GRAB");
    QTimer::singleShot(300, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        for (QAction* action : popup->actions())
            shown.push_back(action->isSeparator() ? "-" : action->text().toStdString() + (action->isChecked() ? "*" : ""));
        if (grab)
            popup->grab().save(QString::fromUtf8(grab));
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(popup, &press);
        }
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTBUTTON, 60, 60, &owner));
    AfxPumpPendingMessages();
    EXPECT_EQ(shown, (std::vector<std::string>{"First", "-", "Second*"}));
    EXPECT_EQ(owner.commands, std::vector<WPARAM>{12});
}

// On a real display a greyed item is shown but cannot be chosen.
TEST_F(PopupMenuTest, ShownMenuGreysItsGreyedItems)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        GTEST_SKIP() << "needs a display";
    SetPopupMenuHook(nullptr, nullptr);
    menu.EnableMenuItem(11, MF_BYCOMMAND | MF_GRAYED);
    std::vector<std::string> shown;
    QTimer::singleShot(300, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        for (QAction* action : popup->actions())
            if (!action->isSeparator())
                shown.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (grey)"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(popup, &escape);
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTBUTTON, 60, 60, &owner));
    AfxPumpPendingMessages();
    EXPECT_EQ(shown, (std::vector<std::string>{"First (grey)", "Second"}));
    EXPECT_TRUE(owner.commands.empty());
}

} // namespace

// A window asked to act from inside a menu that another window's handler tracks sees that
// handler still below it; at the top of the loop, and inside its own handler alone, it does not.
TEST_F(PopupMenuTest, HandlerBelowAMenuIsSeenFromInsideIt)
{
    MessageProbe view;
    MessageProbe frame;
    ASSERT_TRUE(view.CreateTop());
    ASSERT_TRUE(frame.CreateTop());
    std::vector<BOOL> seenByFrame;
    frame.onApp = [&] { seenByFrame.push_back(IsInsideOtherWindowsMessage(frame.GetSafeHwnd())); };
    view.onApp = [&] {
        seenByFrame.push_back(IsInsideOtherWindowsMessage(view.GetSafeHwnd()));
        ::TrackPopupMenu(menu, TPM_RETURNCMD, 5, 5, 0, view.GetSafeHwnd(), nullptr);
    };
    SetPopupMenuHook(&SendFromInsideMenu, frame.GetSafeHwnd());
    view.SendMessage(WM_APP);
    frame.SendMessage(WM_APP);
    // The view's own handler, the frame inside the view's menu, the frame on its own.
    EXPECT_EQ(seenByFrame, (std::vector<BOOL>{FALSE, TRUE, FALSE}));
    EXPECT_FALSE(IsInsideOtherWindowsMessage(frame.GetSafeHwnd()));
    view.DestroyWindow();
    frame.DestroyWindow();
}

// On a real display a menu that is up is closed from outside as a dismissal: no command.
TEST_F(PopupMenuTest, EndMenuDismissesTheShownMenu)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        GTEST_SKIP() << "needs a display";
    SetPopupMenuHook(nullptr, nullptr);
    EXPECT_FALSE(EndMenu());
    BOOL ended = FALSE;
    QTimer::singleShot(300, [&] { ended = EndMenu(); });
    // Should the menu stay up, the key closes it rather than the test hanging.
    QObject guard;
    QTimer::singleShot(30000, &guard, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(popup, &escape);
        }
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 60, 60, 0, owner.GetSafeHwnd(), nullptr), 0);
    AfxPumpPendingMessages();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_FALSE(EndMenu());
}

// Inserting by position puts the item before the one there (past the end appends); by command,
// before the item with that id; a popup and a separator count as items.
TEST(MenuInsert, ItemsGoBeforeThePositionOrCommand)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 10, L"Ten");
    ::AppendMenuW(menu, MF_STRING, 20, L"Twenty");
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuW(sub, MF_STRING, 31, L"Inner");
    EXPECT_TRUE(::InsertMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Styles"));
    EXPECT_TRUE(::InsertMenuW(menu, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(::InsertMenuW(menu, 20, MF_BYCOMMAND | MF_STRING, 15, L"Fifteen"));
    EXPECT_TRUE(::InsertMenuW(menu, 99, MF_BYPOSITION | MF_STRING, 40, L"Last"));
    ASSERT_EQ(::GetMenuItemCount(menu), 6);
    EXPECT_EQ(::GetSubMenu(menu, 0), sub);
    EXPECT_NE(::GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR, 0U);
    const UINT ids[] = {10, 15, 20, 40};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(::GetMenuItemID(menu, i + 2), ids[i]);
    wchar_t text[32] = {};
    ::GetMenuStringW(menu, 0, text, 31, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), L"Styles");
    EXPECT_FALSE(::InsertMenuW(nullptr, 0, MF_BYPOSITION, 1, L"None"));
    ::DestroyMenu(menu);
    EXPECT_FALSE(::IsMenu(sub));
}
