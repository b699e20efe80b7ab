#include "ui/PopupMenu.h"

#include "ui/Menu.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>

#include <mutex>
#include <vector>

namespace popupmenu_detail {

struct Hook {
    std::mutex mutex;
    PopupMenuHook hook = nullptr;
    void* user = nullptr;
};

Hook& TheHook()
{
    static Hook h;
    return h;
}

QString ItemText(HMENU menu, int position)
{
    std::vector<wchar_t> buffer(static_cast<size_t>(GetMenuStringW(menu, static_cast<UINT>(position), nullptr, 0,
                                                                   MF_BYPOSITION)) + 1);
    GetMenuStringW(menu, static_cast<UINT>(position), buffer.data(), static_cast<int>(buffer.size()), MF_BYPOSITION);
    return QString::fromWCharArray(buffer.data());
}

void Fill(QMenu& target, HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            target.addSeparator();
            continue;
        }
        const bool disabled = (state & (MF_GRAYED | MF_DISABLED)) != 0;
        if (HMENU popup = GetSubMenu(menu, i)) {
            QMenu* sub = target.addMenu(ItemText(menu, i));
            sub->setEnabled(!disabled);
            Fill(*sub, popup);
            continue;
        }
        QAction* action = target.addAction(ItemText(menu, i));
        action->setData(static_cast<uint>(GetMenuItemID(menu, i)));
        action->setEnabled(!disabled);
        if (state & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

UINT Show(HMENU menu, UINT flags, int x, int y)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return 0;
    QMenu popup;
    Fill(popup, menu);
    const QSize size = popup.sizeHint();
    QPoint at(x, y);
    if (flags & TPM_RIGHTALIGN)
        at.rx() -= size.width();
    else if (flags & TPM_CENTERALIGN)
        at.rx() -= size.width() / 2;
    if (flags & TPM_BOTTOMALIGN)
        at.ry() -= size.height();
    else if (flags & TPM_VCENTERALIGN)
        at.ry() -= size.height() / 2;
    QAction* chosen = popup.exec(at);
    const UINT id = chosen ? chosen->data().toUInt() : 0;
    // The command may grab the screen (a capture to the clipboard): the menu is taken off it
    // and the windows it covered are shown again first, as they are on a composited desktop.
    popup.hide();
    QGuiApplication::sync();
    return id;
}

} // namespace popupmenu_detail

void SetPopupMenuHook(PopupMenuHook hook, void* user)
{
    auto& h = popupmenu_detail::TheHook();
    std::lock_guard lock(h.mutex);
    h.hook = hook;
    h.user = user;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT)
{
    if (!IsMenu(menu) || !IsWindow(owner))
        return FALSE;
    PopupMenuHook hook = nullptr;
    void* user = nullptr;
    {
        auto& h = popupmenu_detail::TheHook();
        std::lock_guard lock(h.mutex);
        hook = h.hook;
        user = h.user;
    }
    const UINT id = hook ? hook(menu, flags, x, y, owner, user) : popupmenu_detail::Show(menu, flags, x, y);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    // Posted, as the menu's own loop would: the owner handles it after the call returns,
    // and a window that closed meanwhile simply never sees it.
    if (id != 0 && IsWindow(owner))
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, wnd ? wnd->GetSafeHwnd() : nullptr, rect);
}

BOOL EndMenu()
{
    BOOL closed = FALSE;
    // A submenu is a popup of its own: each close uncovers the one below it.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
        closed = TRUE;
    }
    return closed;
}
