// Tab controls: the messages of their family.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"

#include <QTabBar>

namespace ui::detail {

LRESULT TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Messages shared by the common controls are tried first; one answered there doesn't reach the
    // switch.
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    State& s = St(*w);
    auto* t = qobject_cast<QTabBar*>(q);
    // Going through the signed type keeps an index of -1 negative, so the range checks below
    // reject it.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
    case TCM_INSERTITEMW: {
        const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
        if (!item) return -1;
        Silent quiet(s);
        // Out-of-range positions are clamped, not refused: with 3 tabs, 10 appends at 3 and -1
        // inserts at 0.
        const int at = t->insertTab(std::clamp(index, 0, t->count()), (item->mask & TCIF_TEXT) ? Q(item->pszText) : QString());
        // tabParams runs parallel to the tabs, one entry per tab, so an entry goes in even when
        // the item brings no value. It uses the position insertTab reported.
        s.tabParams.insert(s.tabParams.begin() + at, (item->mask & TCIF_PARAM) ? item->lParam : 0);
        return at;
    }
    case TCM_GETITEMCOUNT: return t->count();
    case TCM_DELETEITEM:
        if (index < 0 || index >= t->count()) return FALSE;
        { Silent quiet(s); t->removeTab(index); }
        // Removes the same position from the parallel list; otherwise later tabs would answer with
        // their neighbour's value.
        s.tabParams.erase(s.tabParams.begin() + index);
        return TRUE;
    case TCM_DELETEALLITEMS:
        { Silent quiet(s); while (t->count()) t->removeTab(0); }
        s.tabParams.clear();
        return TRUE;
    case TCM_GETCURSEL: return t->currentIndex();
    case TCM_SETCURSEL: {
        // Read before the change, since the message answers with the previous selection.
        const int old = t->currentIndex();
        if (index < 0 || index >= t->count()) return -1;
        Silent quiet(s);
        t->setCurrentIndex(index);
        return old;
    }
    case TCM_GETITEMRECT: {
        if (index < 0 || index >= t->count() || !lParam) return FALSE;
        // QRect::right() is the last pixel inside, while a RECT's right lies one past it. Hence
        // left plus width: a tab at 10, 50 wide, gives 60 where right() would give 59.
        const QRect r = t->tabRect(index);
        *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return TRUE;
    }
    case TCM_GETITEMW: {
        auto* item = reinterpret_cast<TCITEMW*>(lParam);
        if (!item || index < 0 || index >= t->count()) return FALSE;
        // Fields not named in the mask are left as the caller had them.
        if (item->mask & TCIF_TEXT) CopyOut(t->tabText(index), item->pszText, item->cchTextMax);
        if (item->mask & TCIF_PARAM) item->lParam = s.tabParams[static_cast<std::size_t>(index)];
        return TRUE;
    }
    case TCM_SETITEMW: {
        const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
        if (!item || index < 0 || index >= t->count()) return FALSE;
        if (item->mask & TCIF_TEXT) t->setTabText(index, Q(item->pszText));
        // The value is replaced in place, so the list keeps its length and order; without
        // TCIF_PARAM the old value stays.
        if (item->mask & TCIF_PARAM) s.tabParams[static_cast<std::size_t>(index)] = item->lParam;
        return TRUE;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
