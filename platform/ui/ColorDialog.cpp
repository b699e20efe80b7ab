#include "ui/ColorDialog.h"

#include "ui/User.h"
#include "ui/detail/Application.h"

#include <QColor>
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

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
    : m_colour((flags & CC_RGBINIT) != 0 ? initial : RGB(0, 0, 0)), m_flags(flags)
{
    m_pParentWnd = parent;
}

INT_PTR CColorDialog::DoModal()
{
    {
        auto& h = colordialog_detail::TheHook();
        std::unique_lock lock(h.mutex);
        if (ColorDialogHook hook = h.hook) {
            void* user = h.user;
            lock.unlock();
            return hook(*this, user);
        }
    }
    ui::detail::EnsureApplication();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return IDCANCEL;
    QColorDialog dialog(QColor(GetRValue(m_colour), GetGValue(m_colour), GetBValue(m_colour)));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Color"));
    if (::GetCapture()) ::ReleaseCapture();
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return IDCANCEL;
    m_colour = RGB(chosen.red(), chosen.green(), chosen.blue());
    return IDOK;
}
