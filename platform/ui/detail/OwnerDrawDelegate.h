// Items of an owner-drawn list box: measured once (fixed) or per item (variable) through
// WM_MEASUREITEM and painted by the owner through WM_DRAWITEM on a memory device context.
#pragma once

#include "ui/detail/WindowState.h"

#include <QStyledItemDelegate>

namespace ui::detail {

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(HWND list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    HWND m_list;
};

// The owner's WM_MEASUREITEM answer for an item (-1 for the one height of a fixed list).
int MeasureOwnerDrawnItem(HWND list, int item);

}  // namespace ui::detail
