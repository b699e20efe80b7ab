/*
 * Keeps registered key combinations in one event filter installed on the application.
 * RegisterHotKey and UnregisterHotKey edit its list, and a matching key press is swallowed and
 * posted to the registered window as WM_HOTKEY.
 */
#include "ui/HotKey.h"

#include "ui/User.h"
#include "ui/detail/Application.h"
#include "ui/detail/WindowState.h"

#include <QApplication>
#include <QKeyEvent>

#include <vector>

namespace hot_keys {

struct HotKey {
    HWND hwnd;
    int id;
    UINT modifiers;
    UINT vk;
};

UINT ModifiersOf(Qt::KeyboardModifiers m)
{
    UINT r = 0;
    if (m & Qt::AltModifier) r |= MOD_ALT;
    if (m & Qt::ControlModifier) r |= MOD_CONTROL;
    if (m & Qt::ShiftModifier) r |= MOD_SHIFT;
    if (m & Qt::MetaModifier) r |= MOD_WIN;
    return r;
}

class Filter : public QObject {
public:
    std::vector<HotKey> keys;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Qt sends ShortcutOverride before it tries shortcuts. Accepting it makes the key arrive
        // as a KeyPress, where the message is posted, instead of firing a Qt shortcut.
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, e);
        auto* ke = static_cast<QKeyEvent*>(e);
        const UINT vk = ui::detail::VirtualKey(ke->key());
        const UINT mods = ModifiersOf(ke->modifiers());
        for (const HotKey& k : keys) {
            // Modifiers must match exactly: Ctrl+Shift+A does not trigger a hot key for Ctrl+A.
            if (k.vk != vk || k.modifiers != mods || !IsWindow(k.hwnd))
                continue;
            // Auto-repeats and the override event are consumed without posting, so holding the key
            // down gives one message.
            if (e->type() == QEvent::KeyPress && !ke->isAutoRepeat())
                PostMessageW(k.hwnd, WM_HOTKEY, static_cast<WPARAM>(k.id), MAKELPARAM(mods, vk));
            e->accept();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

Filter& TheFilter()
{
    // Created on first use, once the application object exists, because the filter is installed on
    // it.
    static Filter* filter = [] {
        ui::detail::EnsureApplication();
        auto* f = new Filter;
        f->setParent(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    return *filter;
}

} // namespace hot_keys

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey)
{
    if (!IsWindow(hwnd) || virtualKey == 0)
        return FALSE;
    auto& keys = hot_keys::TheFilter().keys;
    // Other flag bits are dropped, since ModifiersOf never produces them and the exact comparison
    // would then fail.
    const UINT mods = modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
    for (const auto& k : keys)
        if ((k.hwnd == hwnd && k.id == id) || (k.modifiers == mods && k.vk == virtualKey))
            return FALSE;
    keys.push_back({hwnd, id, mods, virtualKey});
    return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id)
{
    auto& keys = hot_keys::TheFilter().keys;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (it->hwnd == hwnd && it->id == id) {
            // Erasing invalidates the iterator, so the loop is left at once; RegisterHotKey allows
            // one entry per window and id.
            keys.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}
