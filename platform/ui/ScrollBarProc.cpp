// Scroll-bar controls: the messages of their family.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"

#include <QScrollBar>

namespace ui::detail {

namespace scroll_bar_proc {

// Pushes the stored scroll values to the Qt bar. The stored values are the master copy, so change
// them first and then call this.
void ApplyScroll(WindowObj& w, QScrollBar* bar)
{
    State& s = St(w);
    Silent quiet(s);
    const int page = static_cast<int>(s.si.nPage);
    // Win32's maximum includes the last page, Qt's is the highest position. With 0 to 99 and a
    // page of 10 the Qt range is 0 to 90.
    bar->setRange(s.si.nMin, std::max(s.si.nMin, s.si.nMax - std::max(0, page - 1)));
    bar->setPageStep(std::max(1, page));
    bar->setValue(s.si.nPos);
}

}  // namespace scroll_bar_proc

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    State& s = St(*w);
    auto* bar = qobject_cast<QScrollBar*>(q);
    switch (msg) {
    case SBM_SETSCROLLINFO: {
        const auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!si) return s.si.nPos;
        // Fields not named in the mask keep their stored values.
        if (si->fMask & SIF_RANGE) { s.si.nMin = si->nMin; s.si.nMax = si->nMax; }
        if (si->fMask & SIF_PAGE) s.si.nPage = si->nPage;
        if (si->fMask & SIF_POS) s.si.nPos = si->nPos;
        // The same limit as in ApplyScroll. Taking at least nMin keeps the bounds in order, which
        // std::clamp requires, when the page is larger than the range.
        const int maxPos = std::max(s.si.nMin, s.si.nMax - std::max(0, static_cast<int>(s.si.nPage) - 1));
        s.si.nPos = std::clamp(s.si.nPos, s.si.nMin, maxPos);
        scroll_bar_proc::ApplyScroll(*w, bar);
        return s.si.nPos;
    }
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!si) return FALSE;
        if (si->fMask & SIF_RANGE) { si->nMin = s.si.nMin; si->nMax = s.si.nMax; }
        if (si->fMask & SIF_PAGE) si->nPage = s.si.nPage;
        if (si->fMask & SIF_POS) si->nPos = s.si.nPos;
        // Taken from the slider itself, which can differ from the stored position during a drag.
        if (si->fMask & SIF_TRACKPOS) si->nTrackPos = bar->sliderPosition();
        return TRUE;
    }
    case SBM_SETPOS: {
        const int old = s.si.nPos;
        SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        // Goes through the handler above so that the position is clamped there; the answer is the
        // position before the change.
        ScrollBarProc(hwnd, SBM_SETSCROLLINFO, lParam, reinterpret_cast<LPARAM>(&si));
        return old;
    }
    case SBM_GETPOS: return s.si.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // A new range can move the position: at 80, a range of 0 to 50 without a page brings it to
        // 50.
        SCROLLINFO si{sizeof(si), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        ScrollBarProc(hwnd, SBM_SETSCROLLINFO, msg == SBM_SETRANGEREDRAW, reinterpret_cast<LPARAM>(&si));
        return s.si.nPos;
    }
    case SBM_GETRANGE:
        // Either pointer may be null when only one limit is wanted.
        if (wParam) *reinterpret_cast<INT*>(wParam) = s.si.nMin;
        if (lParam) *reinterpret_cast<INT*>(lParam) = s.si.nMax;
        return 0;
    // Qt's bar has no separate arrow state, so only disabling both arrows disables it; other
    // values enable the whole bar.
    case SBM_ENABLE_ARROWS: bar->setEnabled(wParam != ESB_DISABLE_BOTH); return TRUE;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
