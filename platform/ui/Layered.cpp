/*
 * Keeps the layered attributes of a top-level window as window properties and turns the alpha into
 * the Qt widget's opacity. Setting and reading pass the same check first, so both fail for a child
 * window or one without WS_EX_LAYERED. Reading also fails until a set has stored the flags.
 */
#include "ui/Layered.h"

#include "ui/WinStyles.h"
#include "ui/detail/WindowState.h"

#include <QWidget>

#include <cstdint>

namespace {

// What was asked of a layered window, kept with it.
constexpr wchar_t kLayeredKey[] = L"ui.layered.key";
constexpr wchar_t kLayeredAlpha[] = L"ui.layered.alpha";
constexpr wchar_t kLayeredFlags[] = L"ui.layered.flags";

ui::detail::WindowObj* LayeredTopLevel(HWND hwnd)
{
    ui::detail::WindowObj* w = ui::detail::FindWindowObj(hwnd);
    return w != nullptr && w->parent == nullptr && (w->exStyle & WS_EX_LAYERED) != 0 ? w : nullptr;
}

} // namespace

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    ui::detail::WindowObj* w = LayeredTopLevel(hwnd);
    if (w == nullptr)
        return FALSE;
    w->props[kLayeredKey] = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(key));
    w->props[kLayeredAlpha] = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(alpha));
    w->props[kLayeredFlags] = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(flags));
    // Without LWA_ALPHA the stored alpha has no effect and the window is opaque; with it, 51 gives
    // 51 / 255.0 = 0.2.
    if (w->widget != nullptr)
        w->widget->setWindowOpacity((flags & LWA_ALPHA) != 0 ? alpha / 255.0 : 1.0);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    ui::detail::WindowObj* w = LayeredTopLevel(hwnd);
    if (w == nullptr || w->props.count(kLayeredFlags) == 0)
        return FALSE;
    // A caller may pass null for a value it does not want.
    if (key != nullptr)
        *key = static_cast<COLORREF>(reinterpret_cast<uintptr_t>(w->props[kLayeredKey]));
    if (alpha != nullptr)
        *alpha = static_cast<BYTE>(reinterpret_cast<uintptr_t>(w->props[kLayeredAlpha]));
    if (flags != nullptr)
        *flags = static_cast<DWORD>(reinterpret_cast<uintptr_t>(w->props[kLayeredFlags]));
    return TRUE;
}
