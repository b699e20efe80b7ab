// Tree views: the messages of their family.
#include "ui/CommonControls.h"
#include "ui/TreeViewConst.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/TreeViewImages.h"

#include <QPalette>
#include <QTreeWidget>

namespace ui::detail {

namespace {

// The property holds the item's handle, not its pointer, so each use resolves it again through
// TreeItem. An unset property means no drop target.
QTreeWidgetItem* DropHilite(const QTreeWidget& v, State& s)
{
    const QVariant h = v.property("pelidorDropHilite");
    return h.isValid() ? TreeItem(s, reinterpret_cast<HTREEITEM>(h.value<qulonglong>())) : nullptr;
}

// The drop target shows in the selection's colours without becoming the selection.
void SetDropHilite(QTreeWidget& v, State& s, QTreeWidgetItem* it)
{
    // The old target is restored before the new one is painted. Empty variants remove the
    // override, so the item falls back to its usual colours.
    if (QTreeWidgetItem* old = DropHilite(v, s)) {
        old->setData(0, Qt::BackgroundRole, QVariant());
        old->setData(0, Qt::ForegroundRole, QVariant());
    }
    // Cleared before the null test, so passing no item simply removes the highlight.
    v.setProperty("pelidorDropHilite", QVariant());
    if (!it) return;
    it->setBackground(0, v.palette().brush(QPalette::Highlight));
    it->setForeground(0, v.palette().brush(QPalette::HighlightedText));
    v.setProperty("pelidorDropHilite", QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(TreeHandle(s, it))));
}

// Client points are the widget's; the items lie in its viewport.
HTREEITEM HitTestTree(const QTreeWidget& v, State& s, TVHITTESTINFO& info)
{
    // A visible header pushes the viewport down. If it starts at y 20, a client y of 5 becomes -15
    // and is reported as TVHT_ABOVE.
    const QPoint at = v.viewport()->mapFrom(&v, QPoint(info.pt.x, info.pt.y));
    const QRect area = v.viewport()->rect();
    QTreeWidgetItem* it = area.contains(at) ? v.itemAt(at) : nullptr;
    if (it) {
        const QRect label = v.visualItemRect(it);
        info.flags = at.x() <= label.right() ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
    } else {
        info.flags = at.y() < 0 ? TVHT_ABOVE : at.y() >= area.height() ? TVHT_BELOW : TVHT_NOWHERE;
    }
    info.hItem = TreeHandle(s, it);
    return info.hItem;
}

// The check-box state as state image 1 (unchecked) or 2 (checked); 0 without a box (items of
// a tree without TVS_CHECKBOXES hold no check state).
UINT CheckStateImage(const QTreeWidgetItem& it)
{
    if (!it.data(0, Qt::CheckStateRole).isValid()) return 0;
    return INDEXTOSTATEIMAGEMASK(it.checkState(0) == Qt::Checked ? 2 : 1);
}

// TVM_GETITEMW and TVM_SETITEMW: text, data and the state bits, the check box's among them.
LRESULT ItemMessage(State& s, UINT msg, TVITEMW* item)
{
    QTreeWidgetItem* it = item ? TreeItem(s, item->hItem) : nullptr;
    if (!it) return FALSE;
    if (msg == TVM_GETITEMW) {
        if (item->mask & TVIF_TEXT) CopyOut(it->text(0), item->pszText, item->cchTextMax);
        if (item->mask & TVIF_PARAM) item->lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qlonglong>());
        // The box itself is the source for the image bits, since the user can turn it without the
        // stored bits changing. With 0x1002 stored, a checked box and a mask of 0xF000, the result
        // is (0x0002 | 0x2000) & 0xF000 = 0x2000.
        if (item->mask & TVIF_STATE)
            item->state = ((it->data(0, Qt::UserRole + 1).toUInt() & ~TVIS_STATEIMAGEMASK) | CheckStateImage(*it)) &
                          item->stateMask;
        return TRUE;
    }
    if (item->mask & TVIF_TEXT) it->setText(0, Q(item->pszText));
    if (item->mask & TVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(item->lParam));
    if (!(item->mask & TVIF_STATE)) return TRUE;
    // Bits outside the mask keep their stored value. With 0x1020 stored, state 0x2000 and mask
    // 0xF000, the result is 0x0020 | 0x2000 = 0x2020.
    const UINT bits = (it->data(0, Qt::UserRole + 1).toUInt() & ~item->stateMask) | (item->state & item->stateMask);
    it->setData(0, Qt::UserRole + 1, bits);
    Silent quiet(s);
    if (item->stateMask & TVIS_SELECTED) it->setSelected((bits & TVIS_SELECTED) != 0);
    // Items without a check state are passed over, because setting one would give them a box.
    if ((item->stateMask & TVIS_STATEIMAGEMASK) && it->data(0, Qt::CheckStateRole).isValid()) {
        const bool checked = (bits & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
        it->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        // Kept equal to the box, as on insert; change the two together.
        it->setData(0, kTreeCheckRole, checked);
    }
    return TRUE;
}

}  // namespace

// Handles a tree view's messages in stages: images, then the messages common to controls, then the
// switch, with DefWindowProcW for the rest. Callers know items by handles, which s.items maps to
// the Qt items, so a handle is resolved before the item is touched.
LRESULT TreeViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Must come first: an insert or set with image indices is re-sent from there and enters this
    // procedure again. On that inner pass the result is empty and the switch below does the work.
    if (const auto images = TreeViewImageMessage(*w, msg, wParam, lParam)) return *images;
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    State& s = St(*w);
    auto* v = qobject_cast<QTreeWidget*>(q);
    switch (msg) {
    case TVM_SETBKCOLOR: {
        // The old colour; -1 (the system's) until one was set.
        const QVariant old = v->property("pelidorBkColor");
        QPalette pal = v->palette();
        const auto c = static_cast<COLORREF>(lParam);
        pal.setColor(QPalette::Base, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        v->setPalette(pal);
        // TVM_GETBKCOLOR answers from this property, not from the palette, which is how it can
        // tell a set colour from the default.
        v->setProperty("pelidorBkColor", static_cast<uint>(c));
        return old.isValid() ? static_cast<LRESULT>(old.toUInt()) : -1;
    }
    case TVM_GETBKCOLOR: {
        const QVariant c = v->property("pelidorBkColor");
        return c.isValid() ? static_cast<LRESULT>(c.toUInt()) : -1;
    }
    case TVM_INSERTITEMW: {
        const auto* ins = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
        if (!ins) return 0;
        QTreeWidgetItem* parent = ins->hParent == TVI_ROOT || !ins->hParent ? nullptr : TreeItem(s, ins->hParent);
        // Null and TVI_ROOT both mean top level. Another handle that does not resolve fails the
        // insert, rather than letting the item land at top level.
        if (ins->hParent && ins->hParent != TVI_ROOT && !parent) return 0;
        // Filled in before it joins the widget, as an item outside a tree emits no change signals.
        auto* it = new QTreeWidgetItem;
        if (ins->item.mask & TVIF_TEXT) it->setText(0, Q(ins->item.pszText));
        if (ins->item.mask & TVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(ins->item.lParam));
        Silent quiet(s);
        if (w->style & TVS_CHECKBOXES) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, Qt::Unchecked);
            it->setData(0, kTreeCheckRole, false);
        }
        const int n = parent ? parent->childCount() : v->topLevelItemCount();
        // Appending is the default, kept when the insert-after value is neither TVI_FIRST nor a
        // known item. After a sibling at index 2, the new item goes to 3.
        int at = n;
        if (ins->hInsertAfter == TVI_FIRST) at = 0;
        else if (QTreeWidgetItem* after = TreeItem(s, ins->hInsertAfter))
            at = (parent ? parent->indexOfChild(after) : v->indexOfTopLevelItem(after)) + 1;
        if (parent) parent->insertChild(at, it);
        else v->insertTopLevelItem(at, it);
        // Handles come from a counter that deleting and clearing leave alone, so an old handle
        // does not come to name a newer item.
        const ULONG_PTR h = ++s.nextItem;
        s.items[h] = it;
        return static_cast<LRESULT>(h);
    }
    case TVM_DELETEITEM: {
        auto h = reinterpret_cast<HTREEITEM>(lParam);
        Silent quiet(s);
        if (h == TVI_ROOT || !h) {
            v->clear();
            // clear() has deleted the items, so entries left in the map would point to freed
            // memory.
            s.items.clear();
            return TRUE;
        }
        QTreeWidgetItem* it = TreeItem(s, h);
        if (!it) return FALSE;
        // Comes before the delete, while the item and its children still exist; deleting a
        // QTreeWidgetItem deletes its children as well.
        ForgetTree(s, it);
        delete it;
        return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(s.items.size());
    case TVM_SELECTITEM: {
        QTreeWidgetItem* it = TreeItem(s, reinterpret_cast<HTREEITEM>(lParam));
        // A null lParam is a valid request that clears the current item or the drop target. Only a
        // non-null handle that does not resolve fails.
        if (!it && lParam) return FALSE;
        if (wParam == TVGN_DROPHILITE) {
            SetDropHilite(*v, s, it);
            return TRUE;
        }
        v->setCurrentItem(it);
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info) return 0;
        return reinterpret_cast<LRESULT>(HitTestTree(*v, s, *info));
    }
    case TVM_EXPAND: {
        QTreeWidgetItem* it = TreeItem(s, reinterpret_cast<HTREEITEM>(lParam));
        if (!it) return FALSE;
        // The two low bits choose the action and higher flags are dropped: 0x8001 acts as 1, a
        // plain collapse. Values other than expand and collapse toggle.
        const UINT code = static_cast<UINT>(wParam) & 3;
        it->setExpanded(code == TVE_EXPAND ? true : code == TVE_COLLAPSE ? false : !it->isExpanded());
        return TRUE;
    }
    case TVM_GETNEXTITEM: {
        QTreeWidgetItem* it = TreeItem(s, reinterpret_cast<HTREEITEM>(lParam));
        QTreeWidgetItem* out = nullptr;
        switch (wParam) {
        case TVGN_ROOT: out = v->topLevelItem(0); break;
        case TVGN_CARET: out = v->currentItem(); break;
        case TVGN_DROPHILITE: out = DropHilite(*v, s); break;
        // Without an item, the first top-level item counts as the root's child.
        case TVGN_CHILD: out = it ? it->child(0) : v->topLevelItem(0); break;
        case TVGN_PARENT: out = it ? it->parent() : nullptr; break;
        case TVGN_NEXT:
        case TVGN_PREVIOUS:
            if (it) {
                // No bounds test is needed: Qt returns null for an index outside the list, so
                // stepping back from index 0 asks for -1 and ends the walk. Top-level items have
                // no parent() and are stepped through the widget instead.
                const int d = wParam == TVGN_NEXT ? 1 : -1;
                if (QTreeWidgetItem* p = it->parent()) out = p->child(p->indexOfChild(it) + d);
                else out = v->topLevelItem(v->indexOfTopLevelItem(it) + d);
            }
            break;
        default: break;
        }
        return reinterpret_cast<LRESULT>(TreeHandle(s, out));
    }
    case TVM_INSERTLISTCOLUMNW: {
        const auto* c = reinterpret_cast<const TVCOLUMNW*>(lParam);
        if (!c) return -1;
        // Columns are appended: a tree list's header is built once, left to right.
        QTreeWidgetItem* header = v->headerItem();
        // The count is kept apart because a QTreeWidget already starts with one column. The first
        // insert takes over column 0 and leaves the widget's count alone; the second finds at = 1
        // and raises it to 2.
        const int at = v->property("pelidorListColumns").toInt();
        if (at > 0) v->setColumnCount(at + 1);
        header->setText(at, Q(c->pszText));
        v->setColumnWidth(at, c->cx);
        v->setProperty("pelidorListColumns", at + 1);
        v->setHeaderHidden(false);
        return at;
    }
    case TVM_SETLISTTEXTW:
    case TVM_GETLISTTEXTW: {
        auto* item = reinterpret_cast<TVITEMW*>(lParam);
        QTreeWidgetItem* it = item ? TreeItem(s, item->hItem) : nullptr;
        const int column = static_cast<int>(wParam);
        // The limit is the widget's own count, not the inserted columns, so column 0, the item's
        // text, can be reached before a header exists.
        if (!it || column < 0 || column >= v->columnCount()) return FALSE;
        if (msg == TVM_SETLISTTEXTW) it->setText(column, Q(item->pszText));
        else CopyOut(it->text(column), item->pszText, item->cchTextMax);
        return TRUE;
    }
    case TVM_GETLISTCOLUMNCOUNT: return v->property("pelidorListColumns").toInt();
    case TVM_GETITEMW:
    case TVM_SETITEMW: return ItemMessage(s, msg, reinterpret_cast<TVITEMW*>(lParam));
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
