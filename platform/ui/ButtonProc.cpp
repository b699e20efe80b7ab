// Push buttons, check boxes, radio buttons and group boxes: the messages of their family.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"

#include <QCheckBox>
#include <QPushButton>

namespace ui::detail {

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    State& s = St(*w);
    auto* b = qobject_cast<QAbstractButton*>(q);
    switch (msg) {
    case BM_GETCHECK: return s.check;
    case BM_SETCHECK: {
        Silent quiet(s);
        s.check = static_cast<int>(wParam) & 3;
        if (auto* cb = qobject_cast<QCheckBox*>(q)) cb->setCheckState(QtCheck(s.check));
        else if (b && b->isCheckable()) b->setChecked(s.check != 0);
        return 0;
    }
    case BM_GETSTATE: return s.check | (b && b->isDown() ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
        if (b) b->setDown(wParam != 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case BM_SETSTYLE:
        w->style = (w->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        // An owner-drawn button keeps the look it had: its owner paints it.
            if (auto* pb = qobject_cast<QPushButton*>(q); pb && ButtonType(*w) != BS_OWNERDRAW)
                pb->setDefault(ButtonType(*w) == BS_DEFPUSHBUTTON);
        return 0;
    case BM_CLICK: if (b) b->click(); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
