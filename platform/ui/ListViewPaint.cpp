// Painting of a list view's rows: through WM_PAINT, so that a list that paints itself replaces
// the viewport's painting, and through WM_DRAWITEM for owner-drawn lists.
#include "ui/ListViewConst.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/ListViewExtra.h"
#include "ui/detail/PaintUnderWay.h"

#include <QPainter>
#include <QTimer>
#include <QPaintEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace ui::detail {

namespace list_view_paint {

// What a list's paint showed of who paints its rows; the icon cells follow it once it changes.
void TellWhoPaints(WindowObj& w, bool native)
{
    if (!St(w).listView || Extra(w).paintsItself == (native ? 0 : 1)) return;
    Extra(w).paintsItself = native ? 0 : 1;
    const HWND hwnd = w.hwnd;
    // Not while the viewport paints: the cells are widgets over it.
    QTimer::singleShot(0, [hwnd] {
        if (WindowObj* again = FindWindowObj(hwnd)) UpdateListIconMode(*again);
    });
}

} // namespace list_view_paint

bool DispatchViewportPaint(HWND hwnd, QWidget* host, QWidget* viewport, QPaintEvent* e, const std::function<bool()>& native)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (w && !w->destroying && !EnsureSurface(*w)) list_view_paint::TellWhoPaints(*w, true);
    if (!w || w->destroying || !w->surface) return native();
    const PaintUnderWay painting(host);
    const QPoint at = viewport->mapTo(host, QPoint(0, 0));
    const QPoint toClient = at - w->client.topLeft();
    if (!w->painted) {
        w->painted = true;
        InvalidateWhole(*w, true);
    }
    w->update |= e->region().translated(toClient) & QRect(0, 0, w->client.width(), w->client.height());
    bool nativePainted = false;
    {
        NativeFrame frame{hwnd, WM_PAINT, [&] {
                              nativePainted = true;
                              return native();
                          }};
        PushNativeFrame(&frame);
        w->inPaint = true;
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        PopNativeFrame();
    }
    if (!(w = FindWindowObj(hwnd))) return true;
    w->inPaint = false;
    w->update = QRegion();
    list_view_paint::TellWhoPaints(*w, nativePainted);
    if (!nativePainted && w->surface) {
        QPainter p(viewport);
        p.drawImage(-at, w->surface->View());
    }
    return true;
}

namespace list_view_paint {

// The rows of an owner-drawn list: the parent draws each row onto the list's client area
// through WM_DRAWITEM; what landed there is shown over the row.
class OwnerDrawnRows : public QStyledItemDelegate {
public:
    OwnerDrawnRows(HWND list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        WindowObj* w = FindWindowObj(m_list);
        auto* v = w ? TreeOf(*w) : nullptr;
        if (!v || !(w->style & LVS_OWNERDRAWFIXED)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        if (index.column() != 0 || !w->parent) return;
        const QPoint origin = v->viewport()->mapTo(v, QPoint(0, 0)) - w->client.topLeft();
        QRect row = option.rect;
        row.setLeft(0);
        row.setRight(v->viewport()->width() - 1);
        const QRect client = row.translated(origin);
        HDC dc = GetDC(m_list);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = static_cast<UINT>(w->id);
        dis.itemID = static_cast<UINT>(index.row());
        dis.itemAction = ODA_DRAWENTIRE;
        if (option.state & QStyle::State_Selected) dis.itemState |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus) dis.itemState |= ODS_FOCUS;
        dis.hwndItem = m_list;
        dis.hDC = dc;
        dis.rcItem = RECT{client.left(), client.top(), client.right() + 1, client.bottom() + 1};
        dis.itemData = static_cast<ULONG_PTR>(index.data(Qt::UserRole).value<qlonglong>());
        const HWND parent = w->parent;
        SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        ReleaseDC(m_list, dc);
        if ((w = FindWindowObj(m_list)) && EnsureSurface(*w))
            painter->drawImage(row.topLeft(), w->surface->View(), client.translated(w->client.topLeft()));
    }

private:
    HWND m_list;
};

} // namespace list_view_paint

void UseOwnerDrawnRows(QTreeWidget* v, HWND list) { v->setItemDelegate(new list_view_paint::OwnerDrawnRows(list, v)); }

}  // namespace ui::detail
