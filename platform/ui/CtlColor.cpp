// Colours a standard control asks its parent for before it paints (WM_CTLCOLOR...), applied
// to its widget; the parent's default answer leaves the widget's own colours alone.
#include "ui/detail/ControlState.h"
#include "ui/detail/GdiState.h"

#include <QPalette>
#include <QWidget>

namespace ui::detail {

namespace ctl_color {

UINT ColorMessage(const WindowObj& w)
{
    switch (w.cls->kind) {
    case WidgetKind::Edit:
        return (w.style & (ES_READONLY | WS_DISABLED)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    case WidgetKind::ListBox: return WM_CTLCOLORLISTBOX;
    case WidgetKind::Static: return WM_CTLCOLORSTATIC;
    // Buttons ask too, so that their parent hears of them, but keep their own colours.
    case WidgetKind::Button: return WM_CTLCOLORBTN;
    default: return 0;
    }
}

void SetRole(QPalette& pal, QPalette::ColorRole role, const QColor& c)
{
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) pal.setColor(g, role, c);
}

QColor Qc(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace ctl_color

void ApplyParentColors(WindowObj& w)
{
    const UINT msg = ctl_color::ColorMessage(w);
    // A combo box's drop list asks its box, wherever the list lives.
    const HWND target = St(w).comboOwner ? St(w).comboOwner : w.parent;
    if (!msg || !target || !w.widget) return;
    const HWND hwnd = w.hwnd;
    const bool window = msg != WM_CTLCOLORSTATIC;
    HDC dc = GetDC(hwnd);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(target, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    const COLORREF text = GetTextColor(dc);
    ReleaseDC(hwnd, dc);
    if (msg == WM_CTLCOLORBTN) return;
    WindowObj* again = FindWindowObj(hwnd);
    if (!again || !again->widget) return;
    State& s = St(*again);
    const BrushObj* b = FindBrush(brush);
    const bool plain = !b || (brush == GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE) && text == GetSysColor(COLOR_WINDOWTEXT));
    if (plain) {
        if (s.parentColors) {
            s.parentColors = false;
            again->widget->setPalette(QPalette());
            again->widget->setAutoFillBackground(false);
        }
        return;
    }
    QPalette pal = again->widget->palette();
    const QColor face = ctl_color::Qc(b->color), ink = ctl_color::Qc(text);
    if (s.parentColors && pal.color(QPalette::Base) == face && pal.color(QPalette::Text) == ink) return;
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) ctl_color::SetRole(pal, role, face);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) ctl_color::SetRole(pal, role, ink);
    s.parentColors = true;
    again->widget->setPalette(pal);
    again->widget->setAutoFillBackground(msg == WM_CTLCOLORSTATIC && again->cls->kind == WidgetKind::Static);
}

} // namespace ui::detail
