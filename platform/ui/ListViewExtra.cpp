// List views: sub-item rectangles, the visible page, colours, column formats and images, image
// lists, item images and the header window made with the list.
#include "ui/ListViewConst.h"
#include "ui/HeaderCtrl.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/ListViewExtra.h"

#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>
#include <QTreeWidget>

namespace ui::detail {

namespace list_view_extra {

// Both roles are kept in column 0 of an item and lie above Qt::UserRole, which holds the item's
// lParam.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kCheckRole = Qt::UserRole + 2; // the check state last told to the parent

QColor Qc(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The widget is kept at one column or more, so the list's own number, which can be 0, has a
// separate property; while it is unset it reads as 0.
int Columns(QTreeWidget* v) { return v->property("pelidorColumns").toInt(); }

// Where the viewport's origin lies in the list's client coordinates.
QPoint ViewportOrigin(WindowObj& w, QTreeWidget* v) { return v->viewport()->mapTo(v, QPoint(0, 0)) - w.client.topLeft(); }

// The right and bottom of a RECT lie one past the last pixel, unlike those of a QRect.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Takes the height of the first row as laid out; with no rows, or none laid out yet, it estimates
// from the font.
int RowHeight(QTreeWidget* v)
{
    if (v->topLevelItemCount() > 0) {
        const QRect r = v->visualItemRect(v->topLevelItem(0));
        if (r.height() > 0) return r.height();
    }
    return v->fontMetrics().height() + 4;
}

// The row's band over all columns, or one column's part of it, in client coordinates.
std::optional<QRect> CellRect(WindowObj& w, QTreeWidget* v, int row, int column, bool wholeRow)
{
    // The max lets column 0 pass in a list that has no columns yet.
    if (row < 0 || row >= v->topLevelItemCount() || column < 0 || column >= std::max(1, Columns(v))) return std::nullopt;
    const QRect band = v->visualItemRect(v->topLevelItem(row));
    QHeaderView* h = v->header();
    const int height = band.height() > 0 ? band.height() : RowHeight(v);
    // A row without a visual rectangle is placed by arithmetic, reading the scroll value as a
    // number of rows: row 5 at scroll value 2 with 20 pixel rows has its top at 60.
    const int top = band.height() > 0 ? band.top() : (row - v->verticalScrollBar()->value()) * height;
    int left = h->sectionViewportPosition(column), width = h->sectionSize(column);
    if (wholeRow) {
        left = h->sectionViewportPosition(0);
        width = 0;
        // The sum takes in columns that are scrolled out of view, so the band can be wider than
        // the viewport.
        for (int c = 0; c < h->count(); ++c) width += h->sectionSize(c);
    }
    // The numbers so far are viewport coordinates; the shift to client coordinates comes last,
    // once for all of them.
    return QRect(left, top, width, height).translated(ViewportOrigin(w, v));
}

// Moves the texts of every column after `column` one to the left and drops the last one.
void RemoveColumn(QTreeWidget* v, int column)
{
    const int columns = Columns(v);
    auto shift = [&](QTreeWidgetItem* it) {
        // The order has to be ascending, so that each text is read before it is overwritten:
        // deleting column 1 of 3 copies column 2 into 1.
        for (int k = column; k + 1 < columns; ++k) it->setText(k, it->text(k + 1));
    };
    shift(v->headerItem());
    for (int r = 0; r < v->topLevelItemCount(); ++r) shift(v->topLevelItem(r));
    // The remaining widths are saved before the column count changes, then set by new position:
    // 50, 80, 30 without column 1 becomes 50, 30.
    std::vector<int> widths;
    for (int k = 0; k < columns; ++k)
        if (k != column) widths.push_back(v->columnWidth(k));
    // The widget keeps one column even when the list's last one goes; the property below then says
    // 0.
    v->setColumnCount(std::max(1, columns - 1));
    for (std::size_t k = 0; k < widths.size(); ++k) v->setColumnWidth(static_cast<int>(k), widths[k]);
    v->setProperty("pelidorColumns", columns - 1);
}

void ApplyColors(QTreeWidget* v, const ListViewExtra& x)
{
    QPalette pal = v->palette();
    // Set for all three groups, so that the colours stay the same when the window loses focus or
    // is disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, Qc(x.bk));
        pal.setColor(g, QPalette::Text, Qc(x.text));
    }
    v->setPalette(pal);
}

// Tells the parent with LVN_ITEMCHANGED that a row's check box changed, by comparing the box with
// the state last told. The numbers are state images: 0 for no box, 1 for unchecked, 2 for checked.
void NotifyCheck(WindowObj& w, QTreeWidgetItem* item)
{
    auto* v = TreeOf(w);
    if (!v || !item || St(w).silent) return;
    const QVariant last = item->data(0, kCheckRole);
    const int now = item->data(0, Qt::CheckStateRole).isValid() ? (item->checkState(0) == Qt::Checked ? 2 : 1) : 0;
    // With nothing told yet, a box counts as unchecked before: a ticked one gives 2 against 1 and
    // a notice, an empty one 1 against 1 and none.
    const int before = last.isValid() ? last.toInt() : (now ? 1 : 0);
    if (now == before) return;
    {
        // Storing the role makes the widget signal a change again; Silent makes that nested call
        // return at the top.
        Silent quiet(St(w));
        item->setData(0, kCheckRole, now);
    }
    NMLISTVIEW nm{};
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = v->indexOfTopLevelItem(item);
    nm.uChanged = LVIF_STATE;
    nm.uNewState = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(now));
    nm.uOldState = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(before));
    nm.lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).value<qlonglong>());
    NotifyParentNm(w, &nm.hdr);
}

// Sets up the Qt header's sizing and then, for a report list with column headers, hooks up check
// changes and creates the header as a child window where the Qt header lies.
void MakeHeader(WindowObj& w)
{
    auto* v = TreeOf(w);
    if (!v) return;
    // Columns keep the widths they are given, the last one too.
    v->header()->setStretchLastSection(false);
    v->header()->setMinimumSectionSize(0);
    // The low two style bits hold the view type, so they are compared as a number and not tested
    // as a flag.
    if ((w.style & LVS_NOCOLUMNHEADER) || (w.style & 3) != LVS_REPORT) return;
    const HWND list = w.hwnd;
    // The hook keeps the window handle, not the WindowObj, and looks it up at each change, so it
    // does nothing once the window is gone. The check box is in column 0; changes in other columns
    // are ignored.
    QObject::connect(v, &QTreeWidget::itemChanged, [list](QTreeWidgetItem* item, int column) {
        if (WindowObj* x = FindWindowObj(list); x && column == 0) NotifyCheck(*x, item);
    });
    const QRect g = v->header()->geometry().translated(-w.client.topLeft());
    const HWND header = CreateWindowExW(0, L"SysHeader32", L"", WS_CHILD | WS_VISIBLE, g.x(), g.y(), g.width(), g.height(),
                                        list, nullptr, nullptr, nullptr);
    // Creating a window runs other window code, so the list is looked up again instead of relying
    // on w.
    if (WindowObj* again = FindWindowObj(list)) Extra(*again).header = header;
}

// Lets the basic procedure handle the item first and then adds the image number, kept in a role of
// the row. The basic procedure's result is returned unchanged.
LRESULT ItemImageMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ListViewExtra& x = Extra(w);
    const HWND hwnd = w.hwnd;
    auto* item = reinterpret_cast<LVITEMW*>(lParam);
    const LRESULT r = ListViewProc(hwnd, msg, wParam, lParam);
    // Looked up again for the same reason as in MakeHeader: the call above may have run code that
    // ended the window.
    WindowObj* again = FindWindowObj(hwnd);
    auto* v = again ? TreeOf(*again) : nullptr;
    (void)x;
    if (!v || !item || !(item->mask & LVIF_IMAGE) || item->iSubItem != 0) return r;
    // An insert's result is the row the item really got, which need not be the iItem asked for.
    const int row = msg == LVM_INSERTITEMW ? static_cast<int>(r) : item->iItem;
    if (row < 0 || row >= v->topLevelItemCount()) return r;
    QTreeWidgetItem* it = v->topLevelItem(row);
    if (msg == LVM_GETITEMW) {
        const QVariant image = it->data(0, kImageRole);
        // -1 stands for a row whose image was never set, since 0 is a valid image number.
        item->iImage = image.isValid() ? image.toInt() : -1;
    } else {
        Silent quiet(St(*again));
        it->setData(0, kImageRole, item->iImage);
    }
    return r;
}

} // namespace list_view_extra

using namespace list_view_extra;

// Creates the extra state on first use, so callers need no null check; the State owns it.
ListViewExtra& Extra(WindowObj& w)
{
    State& s = St(w);
    if (!s.listView) s.listView = std::make_shared<ListViewExtra>();
    return *s.listView;
}

// Finds the row at the viewport's origin; an empty list has none there and gives 0.
int ListTopIndex(QTreeWidget* v)
{
    QTreeWidgetItem* top = v->itemAt(QPoint(0, 0));
    return top ? v->indexOfTopLevelItem(top) : 0;
}

// The division drops a partly visible last row, and the inner max keeps it from dividing by zero.
int ListCountPerPage(QTreeWidget* v) { return std::max(0, v->viewport()->height() / std::max(1, RowHeight(v))); }

QTreeWidget* TreeOf(WindowObj& w) { return w.widget ? qobject_cast<QTreeWidget*>(w.widget.data()) : nullptr; }

// Keeps formats and columnImages in step with the columns by adding one entry to each at the same
// place.
void ListViewColumnInserted(WindowObj& w, int at, const LVCOLUMNW* column)
{
    ListViewExtra& x = Extra(w);
    // A place past the end is clamped: 5 with two formats stored becomes 2, which appends.
    const auto pos = static_cast<std::size_t>(std::clamp<int>(at, 0, static_cast<int>(x.formats.size())));
    x.formats.insert(x.formats.begin() + static_cast<std::ptrdiff_t>(pos), (column && (column->mask & LVCF_FMT)) ? column->fmt : LVCFMT_LEFT);
    x.columnImages.insert(x.columnImages.begin() + static_cast<std::ptrdiff_t>(pos), -1);
    if (x.header) InvalidateRect(x.header, nullptr, TRUE);
}

// Answers the list-view messages beyond the basic ones. An empty optional leaves the message to
// the caller, while a value, 0 included, is the final result.
std::optional<LRESULT> ListViewExtraMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* v = TreeOf(w);
    if (!v) return std::nullopt;
    static thread_local int inner = 0; // the basic procedure's own round of an item message
    ListViewExtra& x = Extra(w);
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const int columns = Columns(v);
    switch (msg) {
    // The header is made while the list is being created, and the message then goes on to its
    // usual handling.
    case WM_CREATE: MakeHeader(w); return std::nullopt;
    // Without a header window the list's own handle is returned, which CListCtrl::GetHeaderCtrl
    // reads as none.
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(x.header ? x.header : w.hwnd);
    case LVM_INSERTITEMW:
    case LVM_SETITEMW:
    case LVM_GETITEMW: {
        // ItemImageMessage sends the same message through ListViewProc; the counter lets that
        // round pass on to the basic handling instead of starting over here.
        if (inner) return std::nullopt;
        ++inner;
        const LRESULT r = ItemImageMessage(w, msg, wParam, lParam);
        --inner;
        return r;
    }
    case LVM_GETSUBITEMRECT:
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return FALSE;
        // The rectangle brings the question in: left is the part wanted and, for a sub-item, top
        // is the column. Both must be read before the answer is written over them.
        const int column = msg == LVM_GETSUBITEMRECT ? r->top : 0;
        // LVIR_BOUNDS on column 0 means the whole row; with another part or column it is that
        // column's cell alone.
        const bool whole = column == 0 && r->left == LVIR_BOUNDS;
        // For column 0 a rectangle from ListIconCellRect wins, and CellRect serves when there is
        // none.
        const auto cell = column == 0 && ListIconCellRect(w, index) ? ListIconCellRect(w, index)
                                                                    : CellRect(w, v, index, column, whole);
        if (!cell) return FALSE;
        *r = ToRect(*cell);
        return TRUE;
    }
    case LVM_GETTOPINDEX: return ListTopIndex(v);
    case LVM_GETCOUNTPERPAGE: return ListCountPerPage(v);
    case LVM_ENSUREVISIBLE:
        if (index < 0 || index >= v->topLevelItemCount()) return FALSE;
        v->scrollToItem(v->topLevelItem(index));
        return TRUE;
    case LVM_GETBKCOLOR: return x.bk;
    case LVM_GETTEXTCOLOR: return x.text;
    case LVM_GETTEXTBKCOLOR: return x.textBk;
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
        (msg == LVM_SETBKCOLOR ? x.bk : msg == LVM_SETTEXTCOLOR ? x.text : x.textBk) = static_cast<COLORREF>(lParam);
        ApplyColors(v, x);
        UpdateListIconMode(w);
        return TRUE;
    case LVM_GETIMAGELIST: return (index >= 0 && index < 3) ? reinterpret_cast<LRESULT>(x.images[index]) : 0;
    case LVM_SETIMAGELIST: {
        if (index < 0 || index >= 3) return 0;
        // Only the handle is swapped: the old list is returned and not destroyed, so it stays with
        // whoever made it.
        const HIMAGELIST old = x.images[index];
        x.images[index] = reinterpret_cast<HIMAGELIST>(lParam);
        if (index == LVSIL_NORMAL) UpdateListIconMode(w);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETCOLUMNW: {
        auto* c = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (!c || index < 0 || index >= columns) return FALSE;
        const auto at = static_cast<std::size_t>(index);
        // mask is read as the list of wanted fields; the others are left as the caller had them. A
        // column with no stored format counts as left-aligned.
        if (c->mask & LVCF_FMT) c->fmt = at < x.formats.size() ? x.formats[at] : LVCFMT_LEFT;
        if (c->mask & LVCF_WIDTH) c->cx = v->columnWidth(index);
        if (c->mask & LVCF_TEXT) CopyOut(v->headerItem()->text(index), c->pszText, c->cchTextMax);
        if (c->mask & LVCF_SUBITEM) c->iSubItem = index;
        return TRUE;
    }
    case LVM_SETCOLUMNW: {
        const auto* c = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (!c || index < 0 || index >= columns) return FALSE;
        const auto at = static_cast<std::size_t>(index);
        if ((c->mask & LVCF_FMT) && at < x.formats.size()) x.formats[at] = c->fmt;
        if (c->mask & LVCF_WIDTH) v->setColumnWidth(index, c->cx);
        if (c->mask & LVCF_TEXT) v->headerItem()->setText(index, Q(c->pszText));
        // The header is a window of its own, so it has to be told to repaint when a column
        // changes.
        if (x.header) InvalidateRect(x.header, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: return (index >= 0 && index < columns) ? v->columnWidth(index) : 0;
    case LVM_SETCOLUMNWIDTH:
        if (index < 0 || index >= columns) return FALSE;
        v->setColumnWidth(index, static_cast<int>(lParam));
        return TRUE;
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= columns) return FALSE;
        RemoveColumn(v, index);
        // Both vectors lose the entry at the deleted column, or the later columns would take over
        // the format and image of their left neighbour.
        if (static_cast<std::size_t>(index) < x.formats.size()) x.formats.erase(x.formats.begin() + index);
        if (static_cast<std::size_t>(index) < x.columnImages.size()) x.columnImages.erase(x.columnImages.begin() + index);
        if (x.header) InvalidateRect(x.header, nullptr, TRUE);
        return TRUE;
    case WM_PAINT:
        // Painting into a context of the caller's: the widget keeps its rows, nothing is shown.
        if (wParam) return 0;
        return std::nullopt;
    default: return std::nullopt;
    }
}

}  // namespace ui::detail
