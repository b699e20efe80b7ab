// A tree view with check boxes: the program's checks read back through the item state and tell
// the parent nothing; a box the user turns tells the parent with the item and both states.
#include "ui/TreeCtrl.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include <vector>

namespace {

class TreeParent : public CWnd {
public:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override
    {
        const auto* change = reinterpret_cast<const NMTVITEMCHANGE*>(lParam);
        if (change->hdr.code == TVN_ITEMCHANGED)
            changes.push_back(*change);
        *result = 0;
        return TRUE;
    }
    std::vector<NMTVITEMCHANGE> changes;
};

}  // namespace

TEST(TreeCheckBoxes, TheProgramsChecksAreSilentAndTheUsersAreTold)
{
    TreeParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Tree", WS_POPUP | WS_VISIBLE, 40, 40, 220, 220, nullptr, nullptr));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES, CRect(10, 10, 210, 210), &parent, 7));
    const HTREEITEM root = tree.InsertItem(L"All");
    const HTREEITEM child = tree.InsertItem(L"CT", root);
    tree.SetItemData(child, 42);
    AfxPumpPendingMessages();
    EXPECT_FALSE(tree.GetCheck(root)) << "a new item is unchecked";
    EXPECT_TRUE(tree.SetCheck(child, TRUE));
    EXPECT_TRUE(tree.GetCheck(child));
    EXPECT_FALSE(tree.GetCheck(root));
    tree.SetCheck(child, FALSE);
    EXPECT_FALSE(tree.GetCheck(child));
    EXPECT_TRUE(parent.changes.empty()) << "the program's own checks";

    // The user turns the child's box in the widget.
    tree.Expand(root, TVE_EXPAND);
    AfxPumpPendingMessages();
    QWidget* viewport = QApplication::widgetAt(QPoint(40 + 10 + 20, 40 + 10 + 4));
    ASSERT_NE(viewport, nullptr);
    auto* widget = qobject_cast<QTreeWidget*>(viewport->parentWidget());
    ASSERT_NE(widget, nullptr);
    widget->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(parent.changes.size(), 1u);
    EXPECT_EQ(parent.changes[0].hItem, child);
    EXPECT_EQ(parent.changes[0].uStateNew, INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(parent.changes[0].uStateOld, INDEXTOSTATEIMAGEMASK(1));
    EXPECT_EQ(parent.changes[0].lParam, 42);
    EXPECT_TRUE(tree.GetCheck(child));

    // Without the style an item has no box.
    CTreeCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 100), &parent, 8));
    const HTREEITEM item = plain.InsertItem(L"MR");
    plain.SetCheck(item, TRUE);
    EXPECT_FALSE(plain.GetCheck(item));
    plain.DestroyWindow();
    tree.DestroyWindow();
    parent.DestroyWindow();
}
