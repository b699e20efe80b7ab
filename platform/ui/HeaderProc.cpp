// The header window of a list view. It lies over the list's Qt header, which keeps the column
// widths and the scroll offset: the window paints that header unless its owner paints it, and
// hands the mouse to it, so that columns resize and click as the list's own.
#include "ui/HeaderCtrl.h"
#include "ui/ListViewConst.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/ListViewExtra.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

namespace ui::detail {

namespace header_proc {

// Keeps the header window over the Qt header when the list lays itself out.
class HeaderFollower : public QObject {
public:
    HeaderFollower(HWND header, QObject* parent) : QObject(parent), m_header(header) {}

protected:
    // Only watches: returning false lets the Qt header handle the event as usual.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::Resize || t == QEvent::Move || t == QEvent::Show) Follow(static_cast<QWidget*>(o));
        return false;
    }

private:
    void Follow(QWidget* qtHeader) const
    {
        WindowObj* h = FindWindowObj(m_header);
        WindowObj* list = h ? FindWindowObj(h->parent) : nullptr;
        if (!list) return;
        // The Qt header's geometry is relative to the list widget, while SetWindowPos expects the
        // parent's client coordinates, so the client origin is subtracted. With the client at (2,
        // 2), a header at (2, 2) goes to (0, 0).
        const QRect g = qtHeader->geometry().translated(-list->client.topLeft());
        // Skips the move when nothing changed, as several events can report the same geometry.
        if (g == h->rect) return;
        SetWindowPos(m_header, nullptr, g.x(), g.y(), g.width(), g.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Kept as a handle and looked up on each use, so a destroyed window is noticed instead of
    // being reached through a stale pointer.
    HWND m_header;
};

// Goes from the header to its parent window and then to that window's tree. The optional out
// parameter receives the parent even when it has no tree, or null when there is no parent.
QTreeWidget* ListOf(HWND header, WindowObj** list = nullptr)
{
    WindowObj* h = FindWindowObj(header);
    WindowObj* l = h ? FindWindowObj(h->parent) : nullptr;
    if (list) *list = l;
    return l ? TreeOf(*l) : nullptr;
}

// Runs on WM_CREATE, when the parent list must already have its tree; without one nothing is
// connected.
void Attach(WindowObj& h)
{
    WindowObj* list = nullptr;
    QTreeWidget* v = ListOf(h.hwnd, &list);
    if (!v) return;
    QHeaderView* qh = v->header();
    qh->setSectionsClickable(true);
    // The Qt header is the filter's parent and so deletes it.
    qh->installEventFilter(new HeaderFollower(h.hwnd, qh));
    const HWND header = h.hwnd, listHwnd = list->hwnd;
    // Captures handles by value because the lambda outlives this call. The list is repainted too,
    // since its columns shift along with the header.
    auto repaint = [header, listHwnd] {
        InvalidateRect(header, nullptr, FALSE);
        InvalidateRect(listHwnd, nullptr, FALSE);
    };
    QObject::connect(qh, &QHeaderView::sectionResized, qh, repaint);
    QObject::connect(v->horizontalScrollBar(), &QScrollBar::valueChanged, qh, repaint);
    // Turns a Qt click into the column-click notification sent to the list's parent. The list is
    // looked up at click time, and iItem is -1 because no row is involved.
    QObject::connect(qh, &QHeaderView::sectionClicked, qh, [listHwnd](int column) {
        WindowObj* l = FindWindowObj(listHwnd);
        if (!l) return;
        NMLISTVIEW nm{};
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = column;
        NotifyParentNm(*l, &nm.hdr);
    });
    if (h.widget) h.widget->raise();
}

void PaintQtHeader(WindowObj& h)
{
    PAINTSTRUCT ps;
    BeginPaint(h.hwnd, &ps);
    // Header, window and surface are looked up after BeginPaint. If one is missing, drawing is
    // skipped but EndPaint still closes the paint.
    QHeaderView* qh = QtHeaderOf(h.hwnd);
    WindowObj* again = FindWindowObj(h.hwnd);
    if (qh && again && EnsureSurface(*again)) {
        QImage pixels = again->surface->View();
        QPainter p(&pixels);
        p.translate(again->client.topLeft());
        // DrawChildren alone is passed, so the header's viewport, which shows the sections, is
        // drawn without the window background flag.
        qh->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    EndPaint(h.hwnd, &ps);
}

// Rebuilds a window mouse message as a Qt event and sends it synchronously to the header's
// viewport, where Qt does its own resizing and click detection.
void ForwardMouse(WindowObj& h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    QHeaderView* qh = QtHeaderOf(h.hwnd);
    if (!qh) return;
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    if (msg == WM_LBUTTONDOWN) type = QEvent::MouseButtonPress, button = Qt::LeftButton;
    else if (msg == WM_LBUTTONUP) type = QEvent::MouseButtonRelease, button = Qt::LeftButton;
    else if (msg == WM_LBUTTONDBLCLK) type = QEvent::MouseButtonDblClick, button = Qt::LeftButton;
    Qt::MouseButtons held = (wParam & MK_LBUTTON) ? Qt::LeftButton : Qt::NoButton;
    // Qt expects the button being released to be absent from the held buttons, whatever wParam
    // says.
    if (type == QEvent::MouseButtonRelease) held = Qt::NoButton;
    const QPointF at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Message coordinates are relative to the whole header, but the viewport is the receiver and
    // needs its own.
    const QPointF local = qh->viewport()->mapFrom(qh, at.toPoint());
    QMouseEvent e(type, local, local, qh->viewport()->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(qh->viewport(), &e);
    if (IsWindow(h.hwnd)) InvalidateRect(h.hwnd, nullptr, FALSE);
}

// The position includes the scroll offset, so left is negative for a column scrolled partly out of
// view. An index outside the header gives no rectangle.
std::optional<QRect> SectionRect(QHeaderView* qh, int index)
{
    if (!qh || index < 0 || index >= qh->count()) return std::nullopt;
    return QRect(qh->sectionViewportPosition(index), 0, qh->sectionSize(index), qh->height());
}

} // namespace header_proc

QHeaderView* QtHeaderOf(HWND header)
{
    QTreeWidget* v = header_proc::ListOf(header);
    return v ? v->header() : nullptr;
}

LRESULT HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* h = FindWindowObj(hwnd);
    if (!h) return 0;
    WindowObj* list = nullptr;
    QTreeWidget* v = header_proc::ListOf(hwnd, &list);
    // Narrowing through the signed type keeps an index of -1 negative, so the range checks below
    // reject it.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    // The number of columns comes from a property on the tree, not from Qt's own column count;
    // without a tree it is 0 and item requests fail.
    const int count = v ? v->property("pelidorColumns").toInt() : 0;
    switch (msg) {
    case WM_CREATE: header_proc::Attach(*h); return 0;
    case WM_PAINT: header_proc::PaintQtHeader(*h); return 0;
    // Reports the background as erased, leaving all drawing to WM_PAINT.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: header_proc::ForwardMouse(*h, msg, wParam, lParam); return 0;
    case HDM_GETITEMCOUNT: return count;
    case HDM_GETITEMRECT: {
        // A negative index is caught in SectionRect. The right edge is left plus width because
        // RECT excludes it, whereas QRect::right() is one less: a section at 40 that is 60 wide
        // ends at 100.
        const auto r = index < count ? header_proc::SectionRect(v ? v->header() : nullptr, index) : std::nullopt;
        if (!r || !lParam) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = RECT{r->left(), r->top(), r->left() + r->width(), r->top() + r->height()};
        return TRUE;
    }
    case HDM_GETITEMW: {
        auto* item = reinterpret_cast<HDITEMW*>(lParam);
        if (!item || !v || !list || index < 0 || index >= count) return FALSE;
        const ListViewExtra& x = Extra(*list);
        const auto at = static_cast<std::size_t>(index);
        if (item->mask & HDI_TEXT) CopyOut(v->headerItem()->text(index), item->pszText, item->cchTextMax);
        // The list's justification bits have the same values as the header's, so they pass through
        // unchanged. A column without a stored format counts as left-aligned.
        if (item->mask & HDI_FORMAT) item->fmt = (at < x.formats.size() ? (x.formats[at] & LVCFMT_JUSTIFYMASK) : HDF_LEFT) | HDF_STRING;
        // A column without a stored image reports -1.
        if (item->mask & HDI_IMAGE) item->iImage = at < x.columnImages.size() ? x.columnImages[at] : -1;
        if (item->mask & HDI_WIDTH) item->cxy = v->columnWidth(index);
        return TRUE;
    }
    case HDM_SETITEMW: {
        const auto* item = reinterpret_cast<const HDITEMW*>(lParam);
        if (!item || !v || index < 0 || index >= count) return FALSE;
        if (item->mask & HDI_TEXT) v->headerItem()->setText(index, Q(item->pszText));
        if (item->mask & HDI_WIDTH) v->setColumnWidth(index, item->cxy);
        // Needed for a text change; a width change also triggers the repaint connected in Attach.
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace ui::detail
