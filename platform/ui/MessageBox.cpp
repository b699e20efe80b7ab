/*
 * Shows message boxes through Qt and returns Win32 button ids. A call first goes to the hook, if
 * one is set; otherwise the box runs on the user-interface thread, directly or through a blocking
 * call from a worker. Where no box can be seen, the answer comes from a table of default buttons.
 * The hook and its user pointer are shared by all threads, are read together under one mutex and
 * are called with it released.
 */
#include "ui/MessageBoxAnswers.h"
#include "ui/User.h"

#include "ui/detail/Application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>

#include <mutex>
#include <vector>

namespace messagebox_detail {

struct Hook {
    std::mutex mutex;
    MessageBoxHook hook = nullptr;
    void* user = nullptr;
};

Hook& TheHook()
{
    static Hook h;
    return h;
}

int DefaultAnswer(UINT type)
{
    const UINT kind = type & 0xF;
    // Both tables are indexed by the button set, the low four bits of the type, in the order of
    // the MB_ constants from MB_OK (0) to MB_RETRYCANCEL (5). MB_YESNO | MB_DEFBUTTON2 has kind 4
    // and gives IDNO; without the second flag it gives IDYES.
    const int defaults[] = {IDOK, IDOK, IDABORT, IDYES, IDYES, IDRETRY};
    const int second[] = {IDOK, IDCANCEL, IDRETRY, IDNO, IDNO, IDCANCEL};
    return kind < 6 ? ((type & MB_DEFBUTTON2) ? second[kind] : defaults[kind]) : IDOK;
}

// Must run on the user-interface thread with the application already made; MessageBoxW sees to
// both.
int ShowBox(LPCWSTR text, LPCWSTR caption, UINT type)
{
    const UINT kind = type & 0xF;
    // Without a display (test runs) nobody can answer: the default button is the answer.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return DefaultAnswer(type);
    QMessageBox box;
    box.setWindowTitle(QString::fromWCharArray(caption ? caption : L"Error"));
    box.setText(QString::fromWCharArray(text ? text : L""));
    using B = QMessageBox::StandardButton;
    struct Pair { B b; int id; };
    std::vector<Pair> buttons;
    switch (kind) {
    case MB_OKCANCEL: buttons = {{B::Ok, IDOK}, {B::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{B::Abort, IDABORT}, {B::Retry, IDRETRY}, {B::Ignore, IDIGNORE}}; break;
    case MB_YESNOCANCEL: buttons = {{B::Yes, IDYES}, {B::No, IDNO}, {B::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{B::Yes, IDYES}, {B::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{B::Retry, IDRETRY}, {B::Cancel, IDCANCEL}}; break;
    default: buttons = {{B::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (auto& p : buttons) all |= p.b;
    box.setStandardButtons(all);
    // The icon is a value in these four bits, not a set of flags: MB_ICONEXCLAMATION (0x30)
    // contains the bits of both MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20), so it has to be
    // compared whole.
    const UINT icon = type & 0xF0;
    box.setIcon(icon == MB_ICONHAND ? QMessageBox::Critical : icon == MB_ICONQUESTION ? QMessageBox::Question
                : icon == MB_ICONEXCLAMATION ? QMessageBox::Warning : icon == MB_ICONASTERISK ? QMessageBox::Information
                : QMessageBox::NoIcon);
    const int pressed = box.exec();
    // exec returns Qt's button value, which is translated back to the Win32 id through the same
    // list that made the buttons. Any other value counts as cancel, or as OK for a box with only
    // that button.
    for (auto& p : buttons)
        if (pressed == static_cast<int>(p.b)) return p.id;
    return kind == MB_OK ? IDOK : IDCANCEL;
}

} // namespace messagebox_detail

void SetMessageBoxHook(MessageBoxHook hook, void* user)
{
    auto& h = messagebox_detail::TheHook();
    std::lock_guard lock(h.mutex);
    h.hook = hook;
    h.user = user;
}

BOOL AnswerByMessageBoxHook(LPCWSTR text, LPCWSTR caption, UINT type, int* answer)
{
    auto& h = messagebox_detail::TheHook();
    std::unique_lock lock(h.mutex);
    MessageBoxHook hook = h.hook;
    void* user = h.user;
    // The hook runs unlocked, so it may open another box or replace itself without a deadlock. A
    // call already under way can therefore still use the old user pointer just after
    // SetMessageBoxHook returns.
    lock.unlock();
    if (!hook) return FALSE;
    const int got = hook(text, caption, type, user);
    if (answer) *answer = got;
    return TRUE;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    (void)owner;
    namespace d = messagebox_detail;
    {
        auto& h = d::TheHook();
        std::unique_lock lock(h.mutex);
        if (MessageBoxHook hook = h.hook) {
            void* user = h.user;
            lock.unlock();
            return hook(text, caption, type, user);
        }
    }
    // A blocking queued call from the user-interface thread to itself would never return, so that
    // thread shows the box directly. It may also be the first to need the application, which is
    // then made here.
    if (ui::detail::OnUiThread() || !QCoreApplication::instance()) {
        if (!QCoreApplication::instance() && !ui::detail::OnUiThread()) {
            // A worker with no user interface made yet: nobody could see the box.
            return d::DefaultAnswer(type);
        }
        ui::detail::EnsureApplication();
        return d::ShowBox(text, caption, type);
    }
    // Boxes belong to the user-interface thread; a worker waits there for the answer.
    int answer = d::DefaultAnswer(type);
    const QString copyText = QString::fromWCharArray(text ? text : L"");
    const QString copyCaption = QString::fromWCharArray(caption ? caption : L"Error");
    // The lambda can capture locals by reference because this thread stays blocked until it has
    // run. The default answer set before it remains if the call cannot be delivered.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            const std::wstring t = copyText.toStdWString();
            const std::wstring c = copyCaption.toStdWString();
            answer = d::ShowBox(t.c_str(), c.c_str(), type);
        },
        Qt::BlockingQueuedConnection);
    return answer;
}
