/*
 * Lets the user choose a colour modally, through an installed hook or else through Qt's own
 * dialog. The hook is checked first and takes the whole call, so that path needs no application
 * object.
 */
#include "ui/ColorDialog.h"

#include "ui/WinUserConst.h"
#include "ui/detail/Application.h"

#include <QColorDialog>
#include <QGuiApplication>

#include <mutex>

namespace colordialog_detail {

struct Hook {
    std::mutex mutex;
    ColorDialogHook hook = nullptr;
    void* user = nullptr;
};

Hook& TheHook()
{
    static Hook h;
    return h;
}

} // namespace colordialog_detail

void SetColorDialogHook(ColorDialogHook hook, void* user)
{
    auto& h = colordialog_detail::TheHook();
    std::lock_guard lock(h.mutex);
    h.hook = hook;
    h.user = user;
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd*) : m_color(initial), m_flags(flags) {}

INT_PTR CColorDialog::DoModal()
{
    {
        auto& h = colordialog_detail::TheHook();
        std::unique_lock lock(h.mutex);
        if (ColorDialogHook hook = h.hook) {
            void* user = h.user;
            // Unlocked before the call because the mutex is not recursive: a hook may then call
            // SetColorDialogHook or open another dialog without deadlock.
            lock.unlock();
            return hook(*this, user);
        }
    }
    ui::detail::EnsureApplication();
    const QString platform = QGuiApplication::platformName();
    // These platforms show no window, so exec() would wait for an answer nobody can give.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return IDCANCEL;
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Without CC_RGBINIT the dialog ignores m_color, but GetColor still returns it after a cancel.
    if ((m_flags & CC_RGBINIT) != 0)
        dialog.setCurrentColor(QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    const QColor chosen = dialog.selectedColor();
    m_color = RGB(chosen.red(), chosen.green(), chosen.blue());
    return IDOK;
}
