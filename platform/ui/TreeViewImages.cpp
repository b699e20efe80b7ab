/*
 * Gives tree items their icons from an image list. Inserts and sets that carry image indices are
 * sent a second time so that the tree's own procedure does the basic work; afterwards the indices
 * are stored on the item and its icon is rebuilt. The list handle lives in a widget property and
 * the indices in item data roles. An index of I_IMAGECALLBACK is put to the parent at each
 * refresh, and expanding or collapsing an item triggers one.
 */
#include "ui/CommonControls.h"
#include "ui/ImageList.h"
#include "ui/TreeViewConst.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/TreeViewImages.h"

#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

namespace ui::detail {

namespace tree_view_images {

// These roles share column 0 with the item's lParam at Qt::UserRole and its state bits at
// Qt::UserRole + 1, so the numbers must not collide.
constexpr int kImageRole = Qt::UserRole + 11;
constexpr int kSelectedRole = Qt::UserRole + 12;

HIMAGELIST ListOf(QTreeWidget* v) { return reinterpret_cast<HIMAGELIST>(v->property("pelidorImageList").value<qulonglong>()); }

// The image an item shows now: its own index, or the parent's answer for a callback.
int ImageNow(WindowObj& w, QTreeWidgetItem* it, bool selected)
{
    const QVariant own = it->data(0, selected ? kSelectedRole : kImageRole);
    if (!own.isValid()) return -1;
    if (own.toInt() != I_IMAGECALLBACK) return own.toInt();
    // Zeroed first, so a parent that leaves the index untouched yields image 0.
    NMTVDISPINFOW info{};
    info.hdr.code = TVN_GETDISPINFOW;
    info.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    info.item.hItem = TreeHandle(St(w), it);
    info.item.state = it->isExpanded() ? TVIS_EXPANDED : 0;
    info.item.lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qlonglong>());
    NotifyParentNm(w, &info.hdr);
    return selected ? info.item.iSelectedImage : info.item.iImage;
}

void Refresh(HWND hwnd, QTreeWidgetItem* it)
{
    WindowObj* w = FindWindowObj(hwnd);
    auto* v = w && w->widget ? qobject_cast<QTreeWidget*>(w->widget.data()) : nullptr;
    if (!v || !it || !it->data(0, kImageRole).isValid()) return;
    const HIMAGELIST list = ListOf(v);
    const int normal = ImageNow(*w, it, false);
    // The notice to the parent can run code that destroys the window, so the state is looked up
    // again by handle.
    if (!(w = FindWindowObj(hwnd))) return;
    // An item without a selected index shows its normal image in both states.
    const int selected = it->data(0, kSelectedRole).isValid() ? ImageNow(*w, it, true) : normal;
    QIcon icon;
    const QImage a = ImageListPicture(list, normal), b = ImageListPicture(list, selected);
    if (!a.isNull()) icon.addPixmap(QPixmap::fromImage(a), QIcon::Normal);
    if (!b.isNull()) icon.addPixmap(QPixmap::fromImage(b), QIcon::Selected);
    Silent quiet(St(*w));
    it->setIcon(0, icon);
}

void Connect(HWND hwnd, QTreeWidget* v)
{
    // Setting another image list comes through here again; without this mark each call would add
    // connections and repeat the refresh.
    if (v->property("pelidorImagesConnected").toBool()) return;
    v->setProperty("pelidorImagesConnected", true);
    // Captures the handle, not the WindowObj, so Refresh can find that the window is gone and
    // return.
    auto again = [hwnd](QTreeWidgetItem* it) { Refresh(hwnd, it); };
    QObject::connect(v, &QTreeWidget::itemExpanded, v, again);
    QObject::connect(v, &QTreeWidget::itemCollapsed, v, again);
}

} // namespace tree_view_images

std::optional<LRESULT> TreeViewImageMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* v = w.widget ? qobject_cast<QTreeWidget*>(w.widget.data()) : nullptr;
    if (!v) return std::nullopt;
    // Non-zero while this thread is re-sending an insert or set. The nested call then returns
    // empty, which lets the message reach the tree's own handling and stops the recursion.
    static thread_local int inner = 0;
    switch (msg) {
    case TVM_SETIMAGELIST: {
        if (wParam != TVSIL_NORMAL) return 0;
        const LRESULT old = static_cast<LRESULT>(v->property("pelidorImageList").value<qulonglong>());
        v->setProperty("pelidorImageList", QVariant::fromValue<qulonglong>(static_cast<qulonglong>(lParam)));
        int cx = 16, cy = 16;
        if (ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(lParam), &cx, &cy)) v->setIconSize(QSize(cx, cy));
        tree_view_images::Connect(w.hwnd, v);
        return old;
    }
    case TVM_GETIMAGELIST: return wParam == TVSIL_NORMAL ? static_cast<LRESULT>(v->property("pelidorImageList").value<qulonglong>()) : 0;
    case TVM_INSERTITEMW:
    case TVM_SETITEMW: {
        if (inner) return std::nullopt;
        const TVITEMW* item = nullptr;
        if (msg == TVM_INSERTITEMW) item = lParam ? &reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)->item : nullptr;
        else item = reinterpret_cast<const TVITEMW*>(lParam);
        if (!item || !(item->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))) return std::nullopt;
        const HWND hwnd = w.hwnd;
        const TVITEMW copy = *item;
        ++inner;
        const LRESULT r = SendMessageW(hwnd, msg, wParam, lParam);
        --inner;
        // Handlers run during the send may have destroyed the window, so w is not used past this
        // point.
        WindowObj* again = FindWindowObj(hwnd);
        if (!again) return r;
        // An insert returns the new item's handle, while a set returns only success, so there the
        // handle comes from the message.
        const HTREEITEM handle = msg == TVM_INSERTITEMW ? reinterpret_cast<HTREEITEM>(r) : copy.hItem;
        QTreeWidgetItem* it = TreeItem(St(*again), handle);
        if (!it) return r;
        {
            Silent quiet(St(*again));
            if (copy.mask & TVIF_IMAGE) it->setData(0, tree_view_images::kImageRole, copy.iImage);
            if (copy.mask & TVIF_SELECTEDIMAGE) it->setData(0, tree_view_images::kSelectedRole, copy.iSelectedImage);
        }
        tree_view_images::Refresh(hwnd, it);
        return r;
    }
    default: return std::nullopt;
    }
}

}  // namespace ui::detail
