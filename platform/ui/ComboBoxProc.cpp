// Combo boxes: the messages of their family.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace ui::detail {

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    State& s = St(*w);
    auto* c = qobject_cast<QComboBox*>(q);
    const int count = c->count();
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
    case CB_ADDSTRING: {
        Silent quiet(s);
        const QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
        int at = count;
        if (w->style & CBS_SORT)
            for (at = 0; at < count && QString::compare(c->itemText(at), text, Qt::CaseInsensitive) <= 0; ++at) {}
        c->insertItem(at, text);
        if (c->count() == 1 && !c->isEditable()) c->setCurrentIndex(-1);
        return at;
    }
    case CB_INSERTSTRING: {
        Silent quiet(s);
        const int at = index < 0 || index > count ? count : index;
        c->insertItem(at, Q(reinterpret_cast<LPCWSTR>(lParam)));
        return at;
    }
    case CB_DELETESTRING:
        if (index < 0 || index >= count) return CB_ERR;
        { Silent quiet(s); c->removeItem(index); }
        return c->count();
    case CB_RESETCONTENT: { Silent quiet(s); c->clear(); return 0; }
    case CB_GETCOUNT: return count;
    case CB_SETCURSEL: {
        Silent quiet(s);
        c->setCurrentIndex(index >= 0 && index < count ? index : -1);
        return index >= 0 && index < count ? index : CB_ERR;
    }
    case CB_GETCURSEL: return c->currentIndex();
    case CB_GETLBTEXT:
        if (index < 0 || index >= count) return CB_ERR;
        return CopyOut(c->itemText(index), reinterpret_cast<LPWSTR>(lParam), -1);
    case CB_GETLBTEXTLEN: return index < 0 || index >= count ? CB_ERR : c->itemText(index).size();
    case CB_SETITEMDATA:
        if (index < 0 || index >= count) return CB_ERR;
        c->setItemData(index, QVariant::fromValue<qlonglong>(lParam));
        return 0;
    case CB_GETITEMDATA:
        if (index < 0 || index >= count) return CB_ERR;
        return static_cast<LRESULT>(c->itemData(index).value<qlonglong>());
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: {
        const QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
        for (int k = 0; k < count; ++k) {
            const int i = (index + 1 + k) % std::max(1, count);
            const bool hit = msg == CB_FINDSTRINGEXACT ? c->itemText(i).compare(text, Qt::CaseInsensitive) == 0
                                                       : c->itemText(i).startsWith(text, Qt::CaseInsensitive);
            if (!hit) continue;
            if (msg == CB_SELECTSTRING) { Silent quiet(s); c->setCurrentIndex(i); }
            return i;
        }
        return CB_ERR;
    }
    case CB_SHOWDROPDOWN: if (wParam) c->showPopup(); else c->hidePopup(); return TRUE;
    case CB_GETDROPPEDSTATE: return c->view() && c->view()->isVisible();
    case CB_GETITEMHEIGHT:
        if (index == -1) return s.comboItemHeight ? s.comboItemHeight : std::max(1, w->rect.height() - 6);
        return c->fontMetrics().height() + 2;
    case CB_SETITEMHEIGHT:
        if (index == -1) {
            s.comboItemHeight = static_cast<int>(lParam);
            SetWindowPos(hwnd, nullptr, 0, 0, w->rect.width(), static_cast<int>(lParam) + 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case CB_LIMITTEXT: if (c->lineEdit()) c->lineEdit()->setMaxLength(wParam ? static_cast<int>(wParam) : 32767); return TRUE;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
