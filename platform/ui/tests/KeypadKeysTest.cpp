// The keypad's plus and minus reach a window as keys of their own, apart from the main row's.
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <vector>

namespace {

// Sends Qt key presses and releases straight to the widget behind a shown window and checks which
// virtual key code arrives with WM_KEYDOWN. The window notes the code before handing each message
// to its base, so normal handling still runs. The log is cleared for each case, and the whole log
// is compared.
class KeyLog : public CWnd {
public:
    std::vector<WPARAM> downs;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_KEYDOWN)
            downs.push_back(wParam);
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
};

TEST(KeypadKeys, PlusAndMinusOfTheKeypadAreTheirOwnKeys)
{
    KeyLog window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Keys", WS_POPUP | WS_VISIBLE, 40, 40, 120, 90, nullptr, nullptr));
    AfxPumpPendingMessages();
    // The window spans x 40 to 160 and y 40 to 130 on the screen, so (80, 80) falls inside it.
    QWidget* widget = QApplication::widgetAt(QPoint(80, 80));
    ASSERT_NE(widget, nullptr);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        WPARAM expected;
    };
    // Qt gives both plus keys the same key value, so the modifier alone separates VK_ADD from
    // VK_OEM_PLUS. Home shows that the keypad modifier leaves other keys as they are.
    const Case cases[] = {
        {Qt::Key_Plus, Qt::KeypadModifier, "+", VK_ADD},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", VK_SUBTRACT},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", VK_OEM_PLUS},
        {Qt::Key_Minus, Qt::NoModifier, "-", VK_OEM_MINUS},
        {Qt::Key_Home, Qt::KeypadModifier, "", VK_HOME},
    };
    for (const Case& c : cases) {
        window.downs.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, QString::fromLatin1(c.text));
        QApplication::sendEvent(widget, &release);
        AfxPumpPendingMessages();
        EXPECT_EQ(window.downs, std::vector<WPARAM>{c.expected}) << c.key;
    }
    window.DestroyWindow();
}

} // namespace
