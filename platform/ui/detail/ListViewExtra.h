// What a list view keeps beside its Qt tree: the header window, column formats and images,
// colours and image lists; and the header window's procedure.
#pragma once

#include "ui/detail/Host.h"

#include <QAbstractScrollArea>

#include <map>
#include <optional>
#include <vector>

class QHeaderView;
class QPaintEvent;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui::detail {

struct ListViewExtra {
    HWND header = nullptr;
    std::vector<int> formats;      // LVCFMT_ of each column
    std::vector<int> columnImages; // LVCF_IMAGE of each column, -1 for none
    COLORREF bk = 0x00FFFFFF;
    COLORREF text = 0;
    COLORREF textBk = 0x00FFFFFF;
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
    int anchor = -1; // where Shift extends the selection from
    int nativeInput = 0; // the widget handles a mouse message: its changes are told once, after
    // Whether the list's window paints its rows itself (1) or leaves them to the widget (0), as
    // its first paint showed; -1 before it. Only a list of the widget's own rows shows icon cells.
    int paintsItself = -1;
    // The LVIS_SELECTED | LVIS_FOCUSED state each row's parent was last told of.
    std::map<const QTreeWidgetItem*, UINT> told;
};

ListViewExtra& Extra(WindowObj& w);
QTreeWidget* TreeOf(WindowObj& w);
// The list's messages beyond the basic item and column ones; empty when the basic procedure
// goes on.
std::optional<LRESULT> ListViewExtraMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam);
// Keeps format and image of a column the basic procedure inserted at `at`.
void ListViewColumnInserted(WindowObj& w, int at, const LVCOLUMNW* column);

// Keys of the list: moving the focus and the selection as a list view does.
std::optional<LRESULT> ListViewKeyMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam);
// The LVIS_SELECTED | LVIS_FOCUSED state of each row.
std::vector<UINT> ListRowStates(QTreeWidget* v);
// Brings the rows to the wanted states one by one: the parent hears LVN_ITEMCHANGING of each row
// that changes (and may refuse it), then LVN_ITEMCHANGED.
void ChangeListRowStates(HWND list, const std::vector<UINT>& wanted);
// After the widget changed selection or focus itself (the mouse): the parent hears of each row
// whose state differs from what it was told; a refused change is taken back.
void TellListRowStates(HWND list);
// A row goes away or every row does: forget what was told of it and move the anchor.
void ListRowsRemoved(WindowObj& w, int row, const QTreeWidgetItem* item);
void ListRowInserted(WindowObj& w, int row);
// Rows visible in the viewport, whole ones, and the first one shown.
int ListCountPerPage(QTreeWidget* v);
int ListTopIndex(QTreeWidget* v);

// Icon mode (LVS_ICON with a normal image list, on a list that leaves its painting to the
// widget): the cells shown over the rows, made or hidden as the style, the image list and the
// list's first paint say; a row's cell in client coordinates.
void UpdateListIconMode(WindowObj& w);
std::optional<QRect> ListIconCellRect(WindowObj& w, int row);

// Rows drawn by the parent for lists with LVS_OWNERDRAWFIXED.
void UseOwnerDrawnRows(QTreeWidget* v, HWND list);

LRESULT HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The Qt header whose columns a header window shows, null when the list is gone.
QHeaderView* QtHeaderOf(HWND header);

// Paints a scrolling control's viewport through WM_PAINT: a window that paints itself
// replaces the viewport's own painting.
bool DispatchViewportPaint(HWND hwnd, QWidget* host, QWidget* viewport, QPaintEvent* e, const std::function<bool()>& native);

// A host for scrolling controls whose items the window may paint itself.
template <typename Base>
class ScrollHost : public Host<Base> {
public:
    using Host<Base>::Host;

protected:
    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::Paint && this->Hwnd())
            return DispatchViewportPaint(this->Hwnd(), this, this->viewport(), static_cast<QPaintEvent*>(e),
                                         [this, e] { return Base::viewportEvent(e); });
        const QEvent::Type t = e->type();
        // The view's mouse is the window's: its messages come first, Qt's own handling is their
        // default processing.
        if (this->Hwnd() && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                             t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove)) {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPointF at = this->viewport()->mapTo(this, me->position().toPoint());
            QMouseEvent mapped(t, at, at, me->globalPosition(), me->button(), me->buttons(), me->modifiers());
            bool result = false;
            if (DispatchQtEvent(this->Hwnd(), this, &mapped, [this, e] { return Base::viewportEvent(e); }, &result))
                return result;
        }
        return Base::viewportEvent(e);
    }
};

}  // namespace ui::detail
