#include "ui/detail/OwnerDrawDelegate.h"

#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/GdiState.h"

#include <QListWidget>
#include <QPainter>

namespace ui::detail {

namespace owner_draw_delegate {

// Who draws the items: the list's parent, or for a combo box's drop list the box's parent.
struct OwnerDrawTarget {
    HWND owner = nullptr;
    UINT type = ODT_LISTBOX;
    UINT id = 0;
    HWND item = nullptr;
};

OwnerDrawTarget OwnerOf(WindowObj* list)
{
    OwnerDrawTarget t;
    if (!list) return t;
    if (const HWND box = St(*list).comboOwner) {
        WindowObj* b = FindWindowObj(box);
        if (!b) return t;
        return OwnerDrawTarget{b->parent, ODT_COMBOBOX, static_cast<UINT>(b->id), box};
    }
    return OwnerDrawTarget{list->parent, ODT_LISTBOX, static_cast<UINT>(list->id), list->hwnd};
}

}  // namespace owner_draw_delegate

using owner_draw_delegate::OwnerDrawTarget;
using owner_draw_delegate::OwnerOf;

int MeasureOwnerDrawnItem(HWND list, int item)
{
    WindowObj* w = FindWindowObj(list);
    const OwnerDrawTarget target = OwnerOf(w);
    if (!target.owner) return 0;
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = target.type;
    mis.CtlID = target.id;
    mis.itemID = static_cast<UINT>(std::max(0, item));
    mis.itemWidth = static_cast<UINT>(w->client.width());
    mis.itemHeight = w->widget ? static_cast<UINT>(w->widget->fontMetrics().height()) : 16u;
    if (auto* l = w->widget ? qobject_cast<QListWidget*>(w->widget.data()) : nullptr; l && item >= 0 && item < l->count())
        mis.itemData = static_cast<ULONG_PTR>(l->item(item)->data(Qt::UserRole).value<qlonglong>());
    SendMessageW(target.owner, WM_MEASUREITEM, static_cast<WPARAM>(target.id), reinterpret_cast<LPARAM>(&mis));
    return static_cast<int>(mis.itemHeight);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    WindowObj* w = FindWindowObj(m_list);
    if (!w) return QStyledItemDelegate::sizeHint(option, index);
    State& s = St(*w);
    if (!(w->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
        // A plain list draws its items itself, at the height the program set.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QVariant own = index.data(Qt::SizeHintRole);
        if (!own.isValid() && s.listItemHeight > 0) size.setHeight(s.listItemHeight);
        return size;
    }
    int height = s.listItemHeight;
    if (w->style & LBS_OWNERDRAWVARIABLE) {
        const QVariant measured = index.data(Qt::SizeHintRole);
        height = measured.isValid() ? measured.toSize().height() : MeasureOwnerDrawnItem(m_list, index.row());
    } else if (height <= 0) {
        height = s.listItemHeight = std::max(1, MeasureOwnerDrawnItem(m_list, -1));
    }
    return QSize(option.rect.width(), height);
}

// The owner draws in the list's client coordinates; what it drew over the item is shown.
void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    WindowObj* w = FindWindowObj(m_list);
    if (w && !(w->style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const OwnerDrawTarget target = OwnerOf(w);
    if (!target.owner) return;
    const QRect item = option.rect;
    const int width = item.right() + 1, height = item.bottom() + 1;
    if (width <= 0 || height <= 0) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (w->font) SelectObject(dc, w->font);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = target.type;
    dis.CtlID = target.id;
    dis.itemID = static_cast<UINT>(index.row());
    dis.itemAction = ODA_DRAWENTIRE;
    if (option.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) dis.itemState |= ODS_FOCUS;
    if (w->style & WS_DISABLED) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = target.item;
    dis.hDC = dc;
    dis.rcItem = RECT{item.left(), item.top(), item.right() + 1, item.bottom() + 1};
    dis.itemData = static_cast<ULONG_PTR>(index.data(Qt::UserRole).value<qlonglong>());
    SendMessageW(target.owner, WM_DRAWITEM, static_cast<WPARAM>(target.id), reinterpret_cast<LPARAM>(&dis));
    if (BitmapObj* b = FindBitmap(bitmap)) painter->drawImage(item.topLeft(), b->View(), item);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace ui::detail
