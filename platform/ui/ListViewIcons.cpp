// The icon mode of list views (LVS_ICON with a normal image list): the rows laid out as cells
// of the image list's picture size, each name centred under its picture, flowing left to right
// and wrapping. The cells are a view over the list's own rows and selection, so every item
// message and notification of the list holds as it does in the other modes.
#include "ui/ImageList.h"
#include "ui/ListViewConst.h"
#include "ui/WinStyles.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/ListViewExtra.h"
#include "ui/detail/TreeViewImages.h"

#include <QEvent>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace ui::detail {

namespace list_view_icons {

constexpr int kImageRole = Qt::UserRole + 1; // as the list's item images keep it
constexpr int kGap = 8;

QColor Rgb(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QSize PictureSize(HIMAGELIST images)
{
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    return QSize(std::max(1, cx), std::max(1, cy));
}

// One cell: the item's picture of the list's normal image list, its name under it.
class IconCell : public QStyledItemDelegate {
public:
    IconCell(HWND list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        WindowObj* w = FindWindowObj(m_list);
        if (!w) return;
        const ListViewExtra& x = Extra(*w);
        const QSize picture = PictureSize(x.images[LVSIL_NORMAL]);
        const QRect cell = option.rect;
        const QRect place(cell.left() + (cell.width() - picture.width()) / 2, cell.top() + kGap / 2, picture.width(),
                          picture.height());
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QVariant image = index.data(kImageRole);
        if (image.isValid() && image.toInt() >= 0)
            painter->drawImage(place.topLeft(), ImageListPicture(x.images[LVSIL_NORMAL], image.toInt()));
        const QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
        if (selected) {
            painter->setPen(QPen(highlight, 2));
            painter->drawRect(place.adjusted(-1, -1, 1, 1));
        }
        const QRect label(cell.left(), place.bottom() + 2, cell.width(), cell.bottom() - place.bottom() - 2);
        if (selected) painter->fillRect(label, highlight);
        painter->setPen(selected ? option.palette.color(QPalette::Active, QPalette::HighlightedText) : Rgb(x.text));
        painter->drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                        cell.width() - 2));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        WindowObj* w = FindWindowObj(m_list);
        const QSize picture = w ? PictureSize(Extra(*w).images[LVSIL_NORMAL]) : QSize(32, 32);
        return QSize(picture.width() + kGap, picture.height() + option.fontMetrics.height() + kGap);
    }

private:
    HWND m_list;
};

// Keeps the cells over the whole list as it moves and resizes.
class FollowList : public QObject {
public:
    FollowList(QWidget* cells, QObject* parent) : QObject(parent), m_cells(cells) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (m_cells && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            m_cells->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QPointer<QWidget> m_cells;
};

QListView* CellsOf(QTreeWidget* v) { return v->findChild<QListView*>(QStringLiteral("pelidorIconCells")); }

void Notify(HWND list, UINT code)
{
    if (WindowObj* x = FindWindowObj(list)) {
        NMHDR hdr{nullptr, 0, code};
        NotifyParentNm(*x, &hdr);
    }
}

QListView* MakeCells(WindowObj& w, QTreeWidget* v)
{
    const HWND list = w.hwnd;
    auto* cells = new QListView(v);
    cells->setObjectName(QStringLiteral("pelidorIconCells"));
    cells->setModel(v->model());
    cells->setSelectionModel(v->selectionModel());
    cells->setSelectionMode(v->selectionMode());
    cells->setViewMode(QListView::IconMode);
    cells->setMovement(QListView::Static);
    cells->setResizeMode(QListView::Adjust);
    cells->setWrapping(true);
    cells->setFlow(QListView::LeftToRight);
    cells->setUniformItemSizes(true);
    cells->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cells->setItemDelegate(new IconCell(list, cells));
    cells->setContextMenuPolicy(Qt::CustomContextMenu);
    cells->setFrameShape(QFrame::NoFrame);
    cells->setPalette(v->palette());
    cells->setAutoFillBackground(true);
    QObject::connect(cells, &QListView::clicked, [list](const QModelIndex&) { Notify(list, NM_CLICK); });
    QObject::connect(cells, &QListView::doubleClicked, [list](const QModelIndex&) { Notify(list, NM_DBLCLK); });
    QObject::connect(cells, &QListView::customContextMenuRequested, [list, cells](const QPoint& at) {
        // A right click selects the item under it, as the list's rows do.
        const QModelIndex index = cells->indexAt(at);
        if (index.isValid()) cells->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        Notify(list, NM_RCLICK);
    });
    v->installEventFilter(new FollowList(cells, cells));
    cells->setGeometry(v->rect());
    cells->show();
    cells->raise();
    return cells;
}

} // namespace list_view_icons

using namespace list_view_icons;

void UpdateListIconMode(WindowObj& w)
{
    auto* v = TreeOf(w);
    if (!v) return;
    const ListViewExtra& x = Extra(w);
    const bool icons = (w.style & LVS_TYPEMASK) == LVS_ICON && x.images[LVSIL_NORMAL] != nullptr && x.paintsItself == 0;
    QListView* cells = CellsOf(v);
    // The cells stay with the list once made (a command of their own menu may take the image
    // list away while they still handle the click): without pictures they only hide.
    if (!icons) {
        if (cells) cells->hide();
        return;
    }
    if (!cells) cells = MakeCells(w, v);
    if (!cells->isVisible()) {
        cells->show();
        cells->raise();
    }
    const QSize picture = PictureSize(x.images[LVSIL_NORMAL]);
    cells->setIconSize(picture);
    cells->setGridSize(QSize(picture.width() + kGap, picture.height() + cells->fontMetrics().height() + kGap));
    QPalette pal = v->palette();
    pal.setColor(QPalette::Base, Rgb(x.bk));
    pal.setColor(QPalette::Window, Rgb(x.bk));
    cells->setPalette(pal);
    cells->viewport()->update();
}

std::optional<QRect> ListIconCellRect(WindowObj& w, int row)
{
    auto* v = TreeOf(w);
    QListView* cells = v ? CellsOf(v) : nullptr;
    if (!cells || row < 0 || row >= v->topLevelItemCount()) return std::nullopt;
    const QRect r = cells->visualRect(v->model()->index(row, 0));
    return QRect(cells->viewport()->mapTo(v, r.topLeft()) - w.client.topLeft(), r.size());
}

}  // namespace ui::detail
