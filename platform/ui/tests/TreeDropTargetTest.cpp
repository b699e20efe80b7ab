// A tree view's hit test and drop-target mark, and a registered drop target seeing another
// window's drag: text dragged over the tree reaches the handlers at the tree's client point, a
// refused drag is ignored, and a target gone leaves the tree taking no drags.
#include "ui/OleDropTarget.h"
#include "ui/TreeCtrl.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QWidget>

#include <vector>

namespace {

class RecordingTarget : public COleDropTarget {
public:
    explicit RecordingTarget(CTreeCtrl& tree) : m_tree(tree) {}
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override
    {
        return OnDragOver(wnd, data, keyState, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint point) override
    {
        points.push_back(point);
        const bool text = data->IsDataAvailable(CF_UNICODETEXT) != FALSE;
        m_tree.SelectDropTarget(text ? m_tree.HitTest(point) : nullptr);
        return text ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { ++leaves; }
    std::vector<CPoint> points;
    int leaves = 0;

private:
    CTreeCtrl& m_tree;
};

bool Drag(QWidget* over, QPoint at, QEvent::Type type, const char* mime)
{
    QMimeData data;
    data.setData(QString::fromLatin1(mime), QByteArray("CT Bone"));
    QDragMoveEvent e(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier, type);
    e.ignore();
    QApplication::sendEvent(over, &e);
    return e.isAccepted();
}

}  // namespace

TEST(TreeDropTarget, HitTestAndDropMarkFollowTheDraggedText)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Tree", WS_POPUP | WS_VISIBLE, 40, 40, 220, 220, nullptr, nullptr));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 210), &parent, 7));
    const HTREEITEM first = tree.InsertItem(L"CT");
    const HTREEITEM second = tree.InsertItem(L"CT Bone");
    AfxPumpPendingMessages();

    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(CPoint(20, 4), &flags), first);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    EXPECT_EQ(tree.HitTest(CPoint(20, 190), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
    EXPECT_EQ(tree.HitTest(CPoint(20, 400), &flags), nullptr);
    EXPECT_EQ(flags, TVHT_BELOW);
    // The second row lies under the first: walk down until the hit test changes.
    int y = 4;
    while (y < 100 && tree.HitTest(CPoint(20, y)) == first)
        ++y;
    ASSERT_EQ(tree.HitTest(CPoint(20, y)), second);

    // The drop mark is not the selection.
    tree.SelectItem(first);
    EXPECT_TRUE(tree.SelectDropTarget(second));
    EXPECT_EQ(tree.GetDropHilightItem(), second);
    EXPECT_EQ(tree.GetSelectedItem(), first);
    EXPECT_TRUE(tree.SelectDropTarget(nullptr));
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);

    RecordingTarget target(tree);
    ASSERT_TRUE(target.Register(&tree));
    EXPECT_FALSE(target.Register(&tree));
    QWidget* viewport = QApplication::widgetAt(QPoint(40 + 10 + 20, 40 + 10 + y + 1));
    ASSERT_NE(viewport, nullptr);
    const QPoint local = viewport->mapFromGlobal(QPoint(40 + 10 + 20, 40 + 10 + y + 1));
    EXPECT_TRUE(Drag(viewport, local, QEvent::DragEnter, "text/plain"));
    ASSERT_EQ(target.points.size(), 1u);
    EXPECT_EQ(target.points[0], CPoint(20, y + 1));
    EXPECT_EQ(tree.GetDropHilightItem(), second);
    // Data without text is refused and leaves no mark.
    EXPECT_FALSE(Drag(viewport, local, QEvent::DragMove, "application/x-other"));
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(target.leaves, 1);

    target.Revoke();
    EXPECT_FALSE(Drag(viewport, local, QEvent::DragMove, "text/plain"));
    EXPECT_EQ(target.points.size(), 2u);
    tree.DestroyWindow();
    parent.DestroyWindow();
}
