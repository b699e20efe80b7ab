#include "ui/detail/OwnerDrawDelegate.h"

#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/GdiState.h"

#include <QListWidget>
#include <QPainter>

namespace ui::detail {

int MeasureOwnerDrawnItem(HWND list, int item)
{
    WindowObj* w = FindWindowObj(list);
    if (!w || !w->parent) return 0;
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(w->id);
    mis.itemID = static_cast<UINT>(std::max(0, item));
    mis.itemWidth = static_cast<UINT>(w->client.width());
    mis.itemHeight = w->widget ? static_cast<UINT>(w->widget->fontMetrics().height()) : 16u;
    if (auto* l = w->widget ? qobject_cast<QListWidget*>(w->widget.data()) : nullptr; l && item >= 0 && item < l->count())
        mis.itemData = static_cast<ULONG_PTR>(l->item(item)->data(Qt::UserRole).value<qlonglong>());
    SendMessageW(w->parent, WM_MEASUREITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&mis));
    return static_cast<int>(mis.itemHeight);
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    WindowObj* w = FindWindowObj(m_list);
    if (!w) return QStyledItemDelegate::sizeHint(option, index);
    State& s = St(*w);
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
    if (!w || !w->parent) return;
    const QRect item = option.rect;
    const int width = item.right() + 1, height = item.bottom() + 1;
    if (width <= 0 || height <= 0) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (w->font) SelectObject(dc, w->font);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(w->id);
    dis.itemID = static_cast<UINT>(index.row());
    dis.itemAction = ODA_DRAWENTIRE;
    if (option.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) dis.itemState |= ODS_FOCUS;
    if (w->style & WS_DISABLED) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = m_list;
    dis.hDC = dc;
    dis.rcItem = RECT{item.left(), item.top(), item.right() + 1, item.bottom() + 1};
    dis.itemData = static_cast<ULONG_PTR>(index.data(Qt::UserRole).value<qlonglong>());
    SendMessageW(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
    if (BitmapObj* b = FindBitmap(bitmap)) painter->drawImage(item.topLeft(), b->View(), item);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace ui::detail
