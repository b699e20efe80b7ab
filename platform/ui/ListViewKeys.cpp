// List views (report mode): the keys that move the focus and the selection, and the notices
// of every row whose state changes, whether by key, by the program or by the mouse.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/ListViewExtra.h"

#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace ui::detail {

namespace list_view_keys {

constexpr UINT kRowStates = LVIS_SELECTED | LVIS_FOCUSED;

QTreeWidget* ListOf(HWND list)
{
    WindowObj* w = FindWindowObj(list);
    return w ? TreeOf(*w) : nullptr;
}

UINT RowState(QTreeWidget* v, QTreeWidgetItem* it)
{
    return (it->isSelected() ? LVIS_SELECTED : 0u) | (v->currentItem() == it ? LVIS_FOCUSED : 0u);
}

void ApplyRowState(WindowObj& w, QTreeWidget* v, QTreeWidgetItem* it, UINT state)
{
    Silent quiet(St(w));
    const UINT old = RowState(v, it);
    if ((old ^ state) & LVIS_SELECTED) it->setSelected((state & LVIS_SELECTED) != 0);
    if (state & LVIS_FOCUSED) {
        if (!(old & LVIS_FOCUSED)) v->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    } else if (old & LVIS_FOCUSED) {
        v->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

LRESULT SendRowNotice(WindowObj& w, UINT code, int row, QTreeWidgetItem* it, UINT old, UINT now)
{
    NMLISTVIEW nm{};
    nm.hdr.code = code;
    nm.iItem = row;
    nm.uChanged = LVIF_STATE;
    nm.uOldState = old;
    nm.uNewState = now;
    nm.lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qlonglong>());
    return NotifyParentNm(w, &nm.hdr);
}

// Rows that lose a state are told first, so that a parent never sees two focused rows.
std::vector<int> NoticeOrder(const std::vector<UINT>& from, const std::vector<UINT>& to)
{
    std::vector<int> losing, gaining;
    for (std::size_t k = 0; k < from.size() && k < to.size(); ++k) {
        if (from[k] == to[k]) continue;
        ((from[k] & ~to[k]) ? losing : gaining).push_back(static_cast<int>(k));
    }
    losing.insert(losing.end(), gaining.begin(), gaining.end());
    return losing;
}

// One row to a new state with its two notices; false once the list or its rows are not the ones
// the change was worked out for (the parent emptied it, or the window went away).
bool ChangeRow(HWND list, int row, int count, UINT old, UINT now, bool alreadyApplied)
{
    WindowObj* w = FindWindowObj(list);
    QTreeWidget* v = w ? TreeOf(*w) : nullptr;
    if (!v || v->topLevelItemCount() != count) return false;
    QTreeWidgetItem* it = v->topLevelItem(row);
    const bool refused = SendRowNotice(*w, LVN_ITEMCHANGING, row, it, old, now) != 0;
    if (!(w = FindWindowObj(list)) || !(v = TreeOf(*w)) || v->topLevelItemCount() != count) return false;
    it = v->topLevelItem(row);
    if (refused) {
        if (alreadyApplied) ApplyRowState(*w, v, it, old);
        return true;
    }
    if (!alreadyApplied) ApplyRowState(*w, v, it, now);
    Extra(*w).told[it] = now;
    SendRowNotice(*w, LVN_ITEMCHANGED, row, it, old, now);
    return FindWindowObj(list) != nullptr;
}

int FocusRow(QTreeWidget* v) { return v->currentItem() ? v->indexOfTopLevelItem(v->currentItem()) : -1; }

// Where a movement key takes the focus from `focus` (-1: no row has it).
int MoveTarget(QTreeWidget* v, UINT vk, int focus)
{
    const int last = v->topLevelItemCount() - 1;
    const int page = std::max(1, ListCountPerPage(v));
    const int top = ListTopIndex(v);
    const int bottom = std::min(top + page - 1, last);
    const int step = std::max(1, page - 1);
    switch (vk) {
    case VK_UP: return focus < 0 ? 0 : std::max(focus - 1, 0);
    case VK_DOWN: return focus < 0 ? 0 : std::min(focus + 1, last);
    case VK_HOME: return 0;
    case VK_END: return last;
    // A page key goes to the page's edge first, then a page on: the old row stays in sight.
    case VK_PRIOR: return focus > top ? top : std::max((focus < 0 ? top : focus) - step, 0);
    case VK_NEXT: return focus < bottom ? bottom : std::min(focus + step, last);
    default: return focus;
    }
}

void ScrollToRow(HWND list, int row)
{
    QTreeWidget* v = ListOf(list);
    if (v && row >= 0 && row < v->topLevelItemCount()) v->scrollToItem(v->topLevelItem(row));
}

// Selects rows first..last alone (either order), the focus on `focus`.
std::vector<UINT> RangeStates(int count, int first, int last, int focus)
{
    std::vector<UINT> states(static_cast<std::size_t>(count), 0u);
    for (int k = std::min(first, last); k <= std::max(first, last); ++k) states[static_cast<std::size_t>(k)] = LVIS_SELECTED;
    states[static_cast<std::size_t>(focus)] |= LVIS_FOCUSED;
    return states;
}

LRESULT MoveKey(WindowObj& w, QTreeWidget* v, UINT vk, bool shift, bool ctrl)
{
    const HWND list = w.hwnd;
    const int count = v->topLevelItemCount();
    const int focus = FocusRow(v);
    const int target = MoveTarget(v, vk, focus);
    ListViewExtra& x = Extra(w);
    const bool single = (w.style & LVS_SINGLESEL) != 0;
    std::vector<UINT> wanted;
    if (shift && !single) {
        if (x.anchor < 0 || x.anchor >= count) x.anchor = focus < 0 ? target : focus;
        wanted = RangeStates(count, x.anchor, target, target);
    } else if (ctrl) {
        wanted = ListRowStates(v);
        for (UINT& s : wanted) s &= ~LVIS_FOCUSED;
        wanted[static_cast<std::size_t>(target)] |= LVIS_FOCUSED;
    } else {
        x.anchor = target;
        wanted = RangeStates(count, target, target, target);
    }
    ChangeListRowStates(list, wanted);
    ScrollToRow(list, target);
    return 0;
}

LRESULT SpaceKey(WindowObj& w, QTreeWidget* v, bool shift, bool ctrl)
{
    const int count = v->topLevelItemCount();
    const int focus = FocusRow(v);
    if (focus < 0) return 0;
    ListViewExtra& x = Extra(w);
    const bool single = (w.style & LVS_SINGLESEL) != 0;
    std::vector<UINT> wanted;
    if (ctrl) {
        wanted = ListRowStates(v);
        const bool selecting = !(wanted[static_cast<std::size_t>(focus)] & LVIS_SELECTED);
        if (selecting && single)
            for (UINT& s : wanted) s &= ~LVIS_SELECTED;
        wanted[static_cast<std::size_t>(focus)] ^= LVIS_SELECTED;
        x.anchor = focus;
    } else if (shift && !single && x.anchor >= 0 && x.anchor < count) {
        wanted = RangeStates(count, x.anchor, focus, focus);
    } else {
        x.anchor = focus;
        wanted = RangeStates(count, focus, focus, focus);
    }
    ChangeListRowStates(w.hwnd, wanted);
    ScrollToRow(w.hwnd, focus);
    return 0;
}

LRESULT SelectAllKey(WindowObj& w, QTreeWidget* v)
{
    if (w.style & LVS_SINGLESEL) return 0;
    std::vector<UINT> wanted = ListRowStates(v);
    for (UINT& s : wanted) s |= LVIS_SELECTED;
    ChangeListRowStates(w.hwnd, wanted);
    return 0;
}

// The widget's own handling of a mouse message or a typed character (its search by the first
// letters): one press can move the focus and then the selection, the parent hears of both at once.
LRESULT NativeInput(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND list = w.hwnd;
    ++Extra(w).nativeInput;
    const LRESULT r = DefWindowProcW(list, msg, wParam, lParam);
    if (WindowObj* again = FindWindowObj(list)) {
        --Extra(*again).nativeInput;
        TellListRowStates(list);
    }
    return r;
}

std::optional<LRESULT> KeyDown(WindowObj& w, QTreeWidget* v, UINT vk)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
    case VK_UP: case VK_DOWN: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
        return v->topLevelItemCount() > 0 ? MoveKey(w, v, vk, shift, ctrl) : 0;
    case VK_SPACE: return SpaceKey(w, v, shift, ctrl);
    case VK_LEFT:
    case VK_RIGHT:
        // Report rows do not move sideways: the columns scroll.
        v->horizontalScrollBar()->triggerAction(vk == VK_LEFT ? QAbstractSlider::SliderSingleStepSub
                                                              : QAbstractSlider::SliderSingleStepAdd);
        return 0;
    case 'A':
        if (ctrl && !shift) return SelectAllKey(w, v);
        return std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace list_view_keys

using namespace list_view_keys;

std::vector<UINT> ListRowStates(QTreeWidget* v)
{
    std::vector<UINT> states;
    const int count = v->topLevelItemCount();
    states.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) states.push_back(RowState(v, v->topLevelItem(k)));
    return states;
}

void ChangeListRowStates(HWND list, const std::vector<UINT>& wanted)
{
    QTreeWidget* v = ListOf(list);
    if (!v || static_cast<int>(wanted.size()) != v->topLevelItemCount()) return;
    const int count = v->topLevelItemCount();
    const std::vector<UINT> from = ListRowStates(v);
    for (int row : NoticeOrder(from, wanted)) {
        const auto k = static_cast<std::size_t>(row);
        if (!ChangeRow(list, row, count, from[k], (from[k] & ~kRowStates) | (wanted[k] & kRowStates), false)) return;
    }
}

void TellListRowStates(HWND list)
{
    WindowObj* w = FindWindowObj(list);
    QTreeWidget* v = w ? TreeOf(*w) : nullptr;
    if (!v || St(*w).silent || Extra(*w).nativeInput) return;
    const int count = v->topLevelItemCount();
    const std::vector<UINT> now = ListRowStates(v);
    std::vector<UINT> told(now.size(), 0u);
    ListViewExtra& x = Extra(*w);
    for (int k = 0; k < count; ++k) {
        const auto at = x.told.find(v->topLevelItem(k));
        told[static_cast<std::size_t>(k)] = at == x.told.end() ? 0u : at->second;
    }
    // A click without Shift sets where a later Shift extends from.
    if (GetKeyState(VK_SHIFT) >= 0) x.anchor = FocusRow(v);
    for (int row : NoticeOrder(told, now)) {
        const auto k = static_cast<std::size_t>(row);
        if (!ChangeRow(list, row, count, told[k], now[k], true)) return;
    }
}

void ListRowsRemoved(WindowObj& w, int row, const QTreeWidgetItem* item)
{
    ListViewExtra& x = Extra(w);
    if (!item) {
        x.told.clear();
        x.anchor = -1;
        return;
    }
    x.told.erase(item);
    if (x.anchor == row) x.anchor = -1;
    else if (x.anchor > row) --x.anchor;
}

void ListRowInserted(WindowObj& w, int row)
{
    ListViewExtra& x = Extra(w);
    if (x.anchor >= row) ++x.anchor;
}

std::optional<LRESULT> ListViewKeyMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    QTreeWidget* v = TreeOf(w);
    if (!v || (w.style & 3) != LVS_REPORT) return std::nullopt;
    switch (msg) {
    case WM_KEYDOWN: return KeyDown(w, v, static_cast<UINT>(wParam));
    // Space and the control characters (Ctrl+A) did their work on WM_KEYDOWN.
    case WM_CHAR: return wParam <= L' ' ? 0 : NativeInput(w, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE: return NativeInput(w, msg, wParam, lParam);
    default: return std::nullopt;
    }
}

}  // namespace ui::detail
