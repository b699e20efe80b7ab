// List views (report mode): the messages of their family.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/ListViewExtra.h"

#include <QTreeWidget>

namespace ui::detail {

namespace list_view_proc {

// The rows' states after LVM_SETITEMSTATE of `index` (-1: every row): one row at most has the
// focus, and a single-selection list at most one selected row.
std::vector<UINT> WantedRowStates(WindowObj& w, QTreeWidget* v, int index, UINT state, UINT mask)
{
    std::vector<UINT> wanted = ListRowStates(v);
    const bool single = (w.style & LVS_SINGLESEL) != 0;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const bool target = index == -1 || static_cast<int>(k) == index;
        UINT& s = wanted[k];
        if (mask & LVIS_SELECTED) {
            if (target) s = (s & ~LVIS_SELECTED) | (state & LVIS_SELECTED);
            else if (single && index != -1 && (state & LVIS_SELECTED)) s &= ~LVIS_SELECTED;
        }
        if (mask & LVIS_FOCUSED) {
            if (!(state & LVIS_FOCUSED)) { if (target) s &= ~LVIS_FOCUSED; }
            else if (index != -1) s = target ? (s | LVIS_FOCUSED) : (s & ~LVIS_FOCUSED);
        }
    }
    return wanted;
}

} // namespace list_view_proc

using namespace list_view_proc;

LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (const auto extra = ListViewExtraMessage(*w, msg, wParam, lParam)) return *extra;
    if (const auto keys = ListViewKeyMessage(*w, msg, wParam, lParam)) return *keys;
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    State& s = St(*w);
    auto* v = qobject_cast<QTreeWidget*>(q);
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const int count = v->topLevelItemCount();
    switch (msg) {
    case LVM_INSERTCOLUMNW: {
        const auto* col = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (!col) return -1;
        auto* header = v->headerItem();
        const int columns = v->property("pelidorColumns").toInt();
        const int at = std::clamp(index, 0, columns);
        v->setColumnCount(columns + 1);
        for (int k = columns; k > at; --k) header->setText(k, header->text(k - 1));
        header->setText(at, (col->mask & LVCF_TEXT) ? Q(col->pszText) : QString());
        if (col->mask & LVCF_WIDTH) v->setColumnWidth(at, col->cx);
        v->setProperty("pelidorColumns", columns + 1);
        ListViewColumnInserted(*w, at, col);
        return at;
    }
    case LVM_INSERTITEMW: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!item) return -1;
        Silent quiet(s);
        auto* it = new QTreeWidgetItem;
        if (item->mask & LVIF_TEXT) it->setText(0, Q(item->pszText));
        if (item->mask & LVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(item->lParam));
        if (v->property("pelidorExStyle").toUInt() & LVS_EX_CHECKBOXES) it->setCheckState(0, Qt::Unchecked);
        const int at = std::clamp(item->iItem, 0, count);
        v->insertTopLevelItem(at, it);
        ListRowInserted(*w, at);
        return at;
    }
    case LVM_SETITEMTEXTW:
    case LVM_SETITEMW: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        const int row = msg == LVM_SETITEMTEXTW ? index : item ? item->iItem : -1;
        if (!item || row < 0 || row >= count) return FALSE;
        QTreeWidgetItem* it = v->topLevelItem(row);
        if (msg == LVM_SETITEMTEXTW || (item->mask & LVIF_TEXT)) it->setText(item->iSubItem, Q(item->pszText));
        if (msg == LVM_SETITEMW && (item->mask & LVIF_PARAM)) it->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(item->lParam));
        return TRUE;
    }
    case LVM_GETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        if (!item || index < 0 || index >= count) return 0;
        return CopyOut(v->topLevelItem(index)->text(item->iSubItem), item->pszText, item->cchTextMax);
    }
    case LVM_GETITEMW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        if (!item || item->iItem < 0 || item->iItem >= count) return FALSE;
        QTreeWidgetItem* it = v->topLevelItem(item->iItem);
        if (item->mask & LVIF_TEXT) CopyOut(it->text(item->iSubItem), item->pszText, item->cchTextMax);
        if (item->mask & LVIF_PARAM) item->lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qlonglong>());
        if (item->mask & LVIF_STATE) item->state = it->isSelected() ? LVIS_SELECTED : 0;
        return TRUE;
    }
    case LVM_GETITEMCOUNT: return count;
    case LVM_DELETEITEM:
        if (index < 0 || index >= count) return FALSE;
        {
            Silent quiet(s);
            ListRowsRemoved(*w, index, v->topLevelItem(index));
            delete v->takeTopLevelItem(index);
        }
        return TRUE;
    case LVM_DELETEALLITEMS: {
        Silent quiet(s);
        ListRowsRemoved(*w, -1, nullptr);
        v->clear();
        // An emptied view would give its first row the focus when it next gets the keyboard.
        v->setCurrentIndex(QModelIndex());
        return TRUE;
    }
    case LVM_GETNEXTITEM:
        for (int k = index + 1; k < count; ++k) {
            if (!(lParam & LVNI_SELECTED) || v->topLevelItem(k)->isSelected()) return k;
        }
        return -1;
    case LVM_GETSELECTEDCOUNT: return static_cast<LRESULT>(v->selectedItems().size());
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (!item || index < -1 || index >= count) return FALSE;
        if ((item->stateMask & LVIS_STATEIMAGEMASK) && (v->property("pelidorExStyle").toUInt() & LVS_EX_CHECKBOXES))
            for (int k = 0; k < count; ++k)
                if (index == -1 || k == index)
                    v->topLevelItem(k)->setCheckState(0, ((item->state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
        if (!(item->stateMask & (LVIS_SELECTED | LVIS_FOCUSED))) return TRUE;
        if (!(w = FindWindowObj(hwnd)) || !(v = TreeOf(*w)) || v->topLevelItemCount() != count) return TRUE;
        ChangeListRowStates(hwnd, WantedRowStates(*w, v, index, item->state, item->stateMask));
        return TRUE;
    }
    case LVM_GETITEMSTATE: {
        if (index < 0 || index >= count) return 0;
        QTreeWidgetItem* it = v->topLevelItem(index);
        // With check boxes the state image is 1 (clear) or 2 (checked).
        const UINT image = (v->property("pelidorExStyle").toUInt() & LVS_EX_CHECKBOXES)
                               ? INDEXTOSTATEIMAGEMASK(it->checkState(0) == Qt::Checked ? 2 : 1) : 0;
        return ((it->isSelected() ? LVIS_SELECTED : 0) | (v->currentItem() == it ? LVIS_FOCUSED : 0) | image) &
               static_cast<UINT>(lParam);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const UINT old = v->property("pelidorExStyle").toUInt();
        const UINT mask = wParam ? static_cast<UINT>(wParam) : 0xFFFFFFFFu;
        const UINT now = (old & ~mask) | (static_cast<UINT>(lParam) & mask);
        v->setProperty("pelidorExStyle", now);
        if ((now ^ old) & LVS_EX_CHECKBOXES) {
            Silent quiet(s);
            for (int k = 0; k < count; ++k) {
                if (now & LVS_EX_CHECKBOXES) v->topLevelItem(k)->setCheckState(0, Qt::Unchecked);
                else v->topLevelItem(k)->setData(0, Qt::CheckStateRole, QVariant());
            }
        }
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return v->property("pelidorExStyle").toUInt();
    // A list without a header window answers the header's count itself.
    case HDM_GETITEMCOUNT: return v->property("pelidorColumns").toInt();
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
