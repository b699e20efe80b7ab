// List boxes: the messages of their family.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"

#include <QListWidget>

#include <algorithm>

namespace ui::detail {

// Answers a list box message from the QListWidget behind the window, taking count before the
// message changes anything. A window without a widget, and a message with no case here, go to
// DefWindowProcW.
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Messages common to the controls are tried first; an engaged result ends the message even
    // when its value is 0.
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    State& s = St(*w);
    auto* l = qobject_cast<QListWidget*>(q);
    const int count = l->count();
    // Through INT_PTR a row of -1 sent as a WPARAM comes back as -1, which several cases below
    // rely on.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
    case LB_ADDSTRING: {
        Silent quiet(s);
        const QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
        int at = count;
        // Equal texts are passed over, so a new one lands after them: adding apple to Apple,
        // cherry gives row 1.
        if (w->style & LBS_SORT)
            for (at = 0; at < count && QString::compare(l->item(at)->text(), text, Qt::CaseInsensitive) <= 0; ++at) {}
        l->insertItem(at, text);
        return at;
    }
    case LB_INSERTSTRING: {
        Silent quiet(s);
        const int at = index < 0 || index > count ? count : index;
        l->insertItem(at, Q(reinterpret_cast<LPCWSTR>(lParam)));
        return at;
    }
    case LB_DELETESTRING: {
        if (index < 0 || index >= count) return LB_ERR;
        Silent quiet(s);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete l->takeItem(index);
        // Read anew, since count still holds the number before the removal.
        return l->count();
    }
    case LB_RESETCONTENT: { Silent quiet(s); l->clear(); return 0; }
    case LB_GETCOUNT: return count;
    case LB_SETCURSEL: {
        Silent quiet(s);
        // A row out of range clears the selection as well; only -1, the request for no selection,
        // is answered with 0.
        if (index < 0 || index >= count) {
            l->setCurrentRow(-1);
            l->clearSelection();
            return index == -1 ? 0 : LB_ERR;
        }
        l->setCurrentRow(index);
        return index;
    }
    case LB_GETCURSEL: {
        const int r = l->currentRow();
        // The current row can be unselected, for LB_SETCARETINDEX moves it without touching the
        // selection.
        return r >= 0 && l->item(r)->isSelected() ? r : LB_ERR;
    }
    case LB_GETTEXT:
        if (index < 0 || index >= count) return LB_ERR;
        return CopyOut(l->item(index)->text(), reinterpret_cast<LPWSTR>(lParam), -1);
    case LB_GETTEXTLEN: return index < 0 || index >= count ? LB_ERR : l->item(index)->text().size();
    case LB_SETITEMDATA:
        if (index < 0 || index >= count) return LB_ERR;
        l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(lParam));
        return 0;
    case LB_GETITEMDATA:
        if (index < 0 || index >= count) return LB_ERR;
        return static_cast<LRESULT>(l->item(index)->data(Qt::UserRole).value<qlonglong>());
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        const QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
        // Starts on the row after index, wraps round and tries index last: with 4 rows and index 2
        // the order is 3, 0, 1, 2. Index -1 starts at row 0.
        for (int k = 0; k < count; ++k) {
            const int i = (index + 1 + k) % std::max(1, count);
            const QString t = l->item(i)->text();
            // Case is ignored throughout; LB_FINDSTRINGEXACT needs the whole text to match, the
            // other two are content with a prefix.
            const bool hit = msg == LB_FINDSTRINGEXACT ? t.compare(text, Qt::CaseInsensitive) == 0
                                                       : t.startsWith(text, Qt::CaseInsensitive);
            if (!hit) continue;
            if (msg == LB_SELECTSTRING) { Silent quiet(s); l->setCurrentRow(i); }
            return i;
        }
        return LB_ERR;
    }
    case LB_SETSEL: {
        Silent quiet(s);
        const int i = static_cast<int>(lParam);
        for (int k = 0; k < count; ++k)
            if (i == -1 || k == i) l->item(k)->setSelected(wParam != 0);
        return 0;
    }
    case LB_GETSEL: return static_cast<int>(lParam) >= 0 && lParam < count ? l->item(static_cast<int>(lParam))->isSelected() : LB_ERR;
    case LB_GETSELCOUNT: return static_cast<LRESULT>(l->selectedItems().size());
    case LB_GETSELITEMS: {
        auto* out = reinterpret_cast<INT*>(lParam);
        int n = 0;
        // Writes the selected rows in ascending order, at most wParam of them, and returns how
        // many were written.
        for (int k = 0; k < count && n < static_cast<int>(wParam); ++k)
            if (l->item(k)->isSelected()) out[n++] = k;
        return n;
    }
    case LB_GETTOPINDEX: { QListWidgetItem* it = l->itemAt(1, 1); return it ? l->row(it) : 0; }
    case LB_SETTOPINDEX: if (index >= 0 && index < count) l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop); return 0;
    case LB_GETITEMHEIGHT:
        // A fixed-height box answers with the height that was set, a variable one with the row's
        // own size hint; without either, the height is measured from the first row or the font.
        if (s.listItemHeight > 0 && !(w->style & LBS_OWNERDRAWVARIABLE)) return s.listItemHeight;
        if ((w->style & LBS_OWNERDRAWVARIABLE) && index >= 0 && index < count) {
            const QVariant h = l->item(index)->data(Qt::SizeHintRole);
            if (h.isValid()) return h.toSize().height();
        }
        return count ? l->visualItemRect(l->item(0)).height() : l->fontMetrics().height();
    case LB_SETITEMHEIGHT: {
        const int height = LOWORD(static_cast<DWORD_PTR>(lParam));
        if (height <= 0 || height > 255) return LB_ERR;
        if (w->style & LBS_OWNERDRAWVARIABLE) {
            if (index < 0 || index >= count) return LB_ERR;
            l->item(index)->setData(Qt::SizeHintRole, QSize(0, height));
        } else {
            s.listItemHeight = height;
        }
        l->doItemsLayout();
        return 0;
    }
    case LB_GETITEMRECT: {
        if (index < 0 || index >= count || !lParam) return LB_ERR;
        // QRect::right() is one less than left plus width, so the RECT edges are summed: left 0
        // and width 100 give right 100, not 99.
        const QRect r = l->visualItemRect(l->item(index));
        *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        QListWidgetItem* it = l->itemAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return it ? l->row(it) : MAKELONG(static_cast<WORD>(count), 1);
    }
    // The caret is the row that has the focus rectangle: the current row.
    case LB_GETCARETINDEX: return count == 0 ? 0 : std::max(0, l->currentRow());
    case LB_SETCARETINDEX: {
        if (index < 0 || index >= count) return LB_ERR;
        Silent quiet(s);
        l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
