// Progress bars: the messages of their family.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"

#include <QProgressBar>

namespace ui::detail {

// Maps PBM_ messages onto the window's QProgressBar. CommonControlMessage gets the first say, and
// anything unhandled ends in DefWindowProcW.
LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    State& s = St(*w);
    auto* p = qobject_cast<QProgressBar*>(q);
    // QProgressBar has no step of its own, so it is kept in the window's State.
    int& stepSize = s.progressStep;
    switch (msg) {
    case PBM_SETRANGE: {
        const LRESULT old = MAKELONG(static_cast<WORD>(p->minimum()), static_cast<WORD>(p->maximum()));
        p->setRange(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
        return old;
    }
    case PBM_SETRANGE32: {
        // The old limits are packed as 16-bit halves, so larger values come back cut.
        const LRESULT old = MAKELONG(static_cast<WORD>(p->minimum()), static_cast<WORD>(p->maximum()));
        p->setRange(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        return old;
    }
    // Clamped because QProgressBar ignores a value outside its range instead of stopping at the
    // limit.
    case PBM_SETPOS: { const int old = p->value(); p->setValue(std::clamp(static_cast<int>(wParam), p->minimum(), p->maximum())); return old; }
    // The signed cast lets a negative delta move the bar back.
    case PBM_DELTAPOS: { const int old = p->value(); p->setValue(std::clamp(old + static_cast<int>(static_cast<INT_PTR>(wParam)), p->minimum(), p->maximum())); return old; }
    case PBM_SETSTEP: { const int old = stepSize; stepSize = static_cast<int>(wParam); return old; }
    case PBM_STEPIT: {
        const int old = p->value();
        int next = old + stepSize;
        // Passing the maximum wraps round: in 0 to 100, position 95 with step 10 gives 105 and
        // lands on 5.
        if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
        p->setValue(next);
        return old;
    }
    case PBM_GETPOS: return p->value();
    case PBM_GETRANGE: return wParam ? p->minimum() : p->maximum();
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
