// Track bars: the messages of their family.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"

#include <QSlider>

namespace ui::detail {

LRESULT TrackBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // A value here means the shared handler has answered; an empty result goes on to the switch.
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    State& s = St(*w);
    auto* sl = qobject_cast<QSlider*>(q);
    // Taken before the switch so that it spans the setters: a new range can also move the slider's
    // value, because Qt clamps it.
    Silent quiet(s);
    switch (msg) {
    case TBM_GETPOS: return sl->value();
    case TBM_SETPOS: sl->setValue(static_cast<int>(lParam)); return 0;
    // The low word is the minimum, the high word the maximum. The SHORT cast keeps the sign:
    // 0xFFF6 gives -10, not 65526.
    case TBM_SETRANGE: sl->setRange(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))), static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))); return 0;
    case TBM_SETRANGEMIN: sl->setMinimum(static_cast<int>(lParam)); return 0;
    case TBM_SETRANGEMAX: sl->setMaximum(static_cast<int>(lParam)); return 0;
    case TBM_GETRANGEMIN: return sl->minimum();
    case TBM_GETRANGEMAX: return sl->maximum();
    case TBM_SETPAGESIZE: { const int old = sl->pageStep(); sl->setPageStep(static_cast<int>(lParam)); return old; }
    case TBM_SETLINESIZE: { const int old = sl->singleStep(); sl->setSingleStep(static_cast<int>(lParam)); return old; }
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
