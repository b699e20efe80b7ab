// The annotation manager of a cell: drawing arrows with the mouse, their elements in the
// annotation parameter, rebuilding, selection, removal, the clipboard and the popup menu.
#include "AnnotateFixture.h"

#include "Fendrix/VUIAnnotateArrow.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "Fendrix/VUIAnnotateStraightArrow.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <string>

namespace annotatemanagertest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

constexpr unsigned int kLeft = MK_LBUTTON;
constexpr unsigned int kRight = MK_RBUTTON;

// A press the view's own components did not take, then the drag and the release, as the
// 2D view hands them on.
int Drag(CellView& view, unsigned int flags, POINT from, POINT to)
{
    CVUIWholeAnnotateManager& layer = *view.layer;
    // An answer below 2 means that no existing object took the press, and only then is a new one
    // begun. With the selection tool on a hovered arrow the press is taken, so the same helper
    // moves it instead of drawing.
    if (layer.StartDragging(flags, &from) < 2)
        layer.CreateAnnotate(flags, &from);
    layer.Dragging(flags, &to);
    return layer.EndDragging(flags, &to);
}

void Hover(CellView& view, POINT at)
{
    // A move without buttons is what selects the object under the mouse. Tests that press on an
    // arrow hover over it first, since the press acts on that selection.
    view.layer->Dragging(0, &at);
}

// As the host keeps plain pointers to param, it is declared first and destroyed last; each test
// gets a fresh pair with an empty annotation set.
class ManagerTest : public ::testing::Test {
protected:
    Host host;
    ViewParam param;
};

TEST_F(ManagerTest, DragDrawsAnArrowWhoseElementHoldsTheImagePointsHeadFirst)
{
    auto view = host.View(param);
    EXPECT_EQ(Drag(*view, kLeft, {110, 120}, {210, 180}), 2);
    ASSERT_EQ(param.Count(0), 1);
    const ANNOTATE_INFO* element = param.Images(0).GetAt(0);
    EXPECT_EQ(element->kind, annotatekind::kArrow);
    // Ids count from 0 in an empty image.
    EXPECT_EQ(element->id, 0);
    const ANNOTATE_ANNOTATION_ARROW* arrow = param.ArrowAt(0, 0);
    ASSERT_NE(arrow, nullptr);
    // window = image * 2 + (10, 20)
    EXPECT_DOUBLE_EQ(arrow->p[0].x, 50.0);
    EXPECT_DOUBLE_EQ(arrow->p[0].y, 50.0);
    EXPECT_DOUBLE_EQ(arrow->p[1].x, 100.0);
    EXPECT_DOUBLE_EQ(arrow->p[1].y, 80.0);
    // The value 4 is the unselected state, which is also what a selected arrow is written with.
    EXPECT_EQ(arrow->status, 4);
    // The manager's object and the parameter's element are two separate things that have to stay
    // in step, so the tests check both counts.
    EXPECT_EQ(view->Manager().GetObjectCount(), 1);
    // The next arrow takes the last id plus one.
    Drag(*view, kLeft, {30, 30}, {60, 90});
    EXPECT_EQ(param.Images(0).GetAt(1)->id, 1);
}

TEST_F(ManagerTest, UnfinishedDrawingsLeaveNothing)
{
    auto view = host.View(param);
    struct Case {
        const char* what;
        unsigned int flags;
        POINT to;
    };
    // Pressing and releasing at the same point gives an arrow without length, which is dropped at
    // the release, before an element is written.
    const Case cases[] = {{"click without movement", kLeft, {100, 100}}};
    for (const Case& c : cases) {
        Drag(*view, c.flags, {100, 100}, c.to);
        EXPECT_EQ(param.Count(0), 0) << c.what;
        EXPECT_EQ(view->Manager().GetObjectCount(), 0) << c.what;
    }
    // A right release while drawing drops the arrow.
    POINT from{100, 100};
    POINT to{150, 150};
    // The arrow is begun directly with CreateAnnotate and not through Drag, because the press and
    // the release here carry different buttons.
    view->layer->CreateAnnotate(kLeft, &from);
    view->layer->Dragging(kLeft, &to);
    // The release counts as handled, 2, although its arrow is thrown away; the result alone
    // doesn't tell whether something was stored.
    EXPECT_EQ(view->layer->EndDragging(kRight, &to), 2);
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    EXPECT_EQ(param.Count(0), 0);
    // A press outside the cell, a right press and another tool create nothing.
    POINT outside{401, 10};
    EXPECT_EQ(view->layer->CreateAnnotate(kLeft, &outside), 2) << "the right edge still belongs to the cell";
    view->Manager().Reset();
    POINT far{500, 10};
    EXPECT_EQ(view->layer->CreateAnnotate(kLeft, &far), 2);
    EXPECT_EQ(view->Manager().StartDragging(kLeft, &far), 0);
    view->Manager().Reset();
    // The left button together with the right one does not start a drawing either.
    EXPECT_EQ(view->layer->CreateAnnotate(kLeft | kRight, &from), 0);
    host.Choose(10100, 10102);
    EXPECT_EQ(view->layer->CreateAnnotate(kLeft, &from), 0);
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
}

TEST_F(ManagerTest, RebuildFromTheParameterFollowsThePageAndSkipsKindsWithoutClass)
{
    auto view = host.View(param);
    Drag(*view, kLeft, {110, 120}, {210, 180});
    // A presentation state's graphic object has no class among this library's objects.
    ANNOTATE_INFO memo;
    memo.kind = annotatekind::kGraphic;
    memo.id = 7;
    memo.record = new ANNOTATE_GRAPHIC_OBJECT();
    // The element goes straight into the image's set, and the manager is not told. That is why two
    // elements stand beside one object until the next SyncAnnotate.
    param.Images(0).SetParam(CVParamIDGen::GenID(CString(), 0, 11101, 0), &memo, nullptr);
    // The record is deleted as soon as the call returns, so the set has to hold a copy of its own
    // for the rebuild that follows.
    delete memo.record;
    memo.record = nullptr;
    ASSERT_EQ(param.Count(0), 2);
    ASSERT_EQ(view->Manager().GetObjectCount(), 1);
    // The rebuild makes the arrow again and passes over the graphic object without failing; its
    // element remains in the parameter.
    EXPECT_EQ(view->Manager().SyncAnnotate(), 2);
    EXPECT_EQ(view->Manager().GetObjectCount(), 1);
    // Paging away shows the other image's (none); paging back shows the arrow again.
    param.base = 1;
    EXPECT_EQ(view->Manager().SyncAnnotate(), 2) << "objects were dropped";
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    // With nothing to drop and nothing to build the answer is 0, so 2 can be read as a change in
    // what is shown.
    EXPECT_EQ(view->Manager().SyncAnnotate(), 0);
    param.base = 0;
    view->Manager().SyncAnnotate();
    ASSERT_EQ(view->Manager().GetObjectCount(), 1);
    auto* arrow = dynamic_cast<CVUIAnnotateArrow*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(arrow, nullptr);
    // The window points are computed afresh from the stored image points: 50 * 2 + 10 = 110 for
    // the start's x and 80 * 2 + 20 = 180 for the end's y.
    EXPECT_DOUBLE_EQ(arrow->GetStart().x, 110.0);
    EXPECT_DOUBLE_EQ(arrow->GetEnd().y, 180.0);
    // Without a view parameter the objects go and nothing is built.
    host.relations.params.clear();
    EXPECT_EQ(view->Manager().SyncAnnotate(), 0);
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
}

TEST_F(ManagerTest, SelectMoveAndDeleteWithTheSelectionTool)
{
    auto view = host.View(param);
    Drag(*view, kLeft, {100, 100}, {200, 100});
    // This pair is the selection tool. Until it is chosen, a press draws and hovering selects
    // nothing.
    host.Choose(10100, 10101);
    EXPECT_EQ(view->Manager().IsSelectStatus(), 1);
    // The point is 2 pixels below the line at y 100, inside the hit tolerance of 5 and far from
    // both ends, so the body is hit and not a handle.
    Hover(*view, {150, 102});
    EXPECT_EQ(view->layer->IsSelected(), 4) << "the body under the mouse";
    // Dragging the body by (20, 30) shifts both ends alike: the start goes from (100, 100) to
    // (120, 130), the end from x 200 to 220. The expected values turn these window points into
    // image points.
    Drag(*view, kLeft, {150, 102}, {170, 132});
    const ANNOTATE_ANNOTATION_ARROW* moved = param.ArrowAt(0, 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->p[0].x, (120.0 - 10) / 2);
    EXPECT_DOUBLE_EQ(moved->p[0].y, (130.0 - 20) / 2);
    EXPECT_DOUBLE_EQ(moved->p[1].x, (220.0 - 10) / 2);
    EXPECT_EQ(moved->status, 4) << "a selected arrow is stored unselected";
    // Delete removes the selected arrow and its element; with nothing selected it passes on.
    Hover(*view, {170, 132});
    EXPECT_EQ(view->layer->KeyDown(46, 1, 0), 2);
    EXPECT_EQ(param.Count(0), 0);
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    // The arrow is gone, so the key is not used up and 0 lets others handle it.
    EXPECT_EQ(view->layer->KeyDown(46, 1, 0), 0);
    // Escape after a finished arrow removes nothing: arrows are not cancelable.
    host.Choose(10200, 10201);
    Drag(*view, kLeft, {10, 10}, {40, 40});
    EXPECT_EQ(view->Manager().CancelAnnotateDrawing(), 0);
    EXPECT_EQ(param.Count(0), 1);
}

TEST_F(ManagerTest, HoverWithoutTheSelectionToolShowsNoHandles)
{
    auto view = host.View(param);
    Drag(*view, kLeft, {100, 100}, {200, 100});
    Hover(*view, {100, 100});
    EXPECT_EQ(view->layer->IsSelected(), 0);
    // Whether an object can be removed depends on the selection as well as on its kind: the same
    // arrow answers 0 here and 1 once the selection tool hovers over it.
    EXPECT_EQ(view->Manager().GetObjectAt(0)->IsRemovable(), 0);
    host.Choose(10100, 10101);
    Hover(*view, {100, 100});
    // The mouse is exactly on the arrow's start, and there the handle wins over the body, giving 3
    // and not 4.
    EXPECT_EQ(view->layer->IsSelected(), 3) << "a handle";
    EXPECT_EQ(view->Manager().GetObjectAt(0)->IsRemovable(), 1);
}

TEST_F(ManagerTest, RightClickOnASelectedArrowOpensTheMenuAndItsCommandsComeBack)
{
    auto view = host.View(param);
    Drag(*view, kLeft, {100, 100}, {200, 100});
    // A second arrow, 100 pixels lower, makes the selected index 1 below meaningful; with one
    // arrow, 0 might be a leftover.
    Drag(*view, kLeft, {100, 200}, {200, 200});
    host.Choose(10100, 10101);
    // Nothing under the mouse: no menu, nothing selected, the view's own menu follows.
    Hover(*view, {300, 280});
    POINT empty{300, 280};
    // The right press and release both have to answer 0 here, otherwise the view would not go on
    // to its own menu.
    EXPECT_EQ(view->layer->StartDragging(kRight, &empty), 0);
    EXPECT_EQ(view->layer->EndDragging(kRight, &empty), 0);
    EXPECT_EQ(view->Manager().GetSelectedIndex(), -1);
    EXPECT_EQ(view->Manager().GetPopupFlag(), 0);
    Hover(*view, {150, 200});
    POINT on{150, 200};
    view->layer->StartDragging(kRight, &on);
    // The menu belongs to the release: 2 tells the view that the click is used up, and the popup
    // flag stays at 1 until a command comes back through Update.
    EXPECT_EQ(view->layer->EndDragging(kRight, &on), 2);
    EXPECT_EQ(view->Manager().GetSelectedIndex(), 1);
    EXPECT_EQ(view->Manager().GetPopupFlag(), 1);
    // "Delete all in this image" comes back as 11119 and empties this image only.
    param.Images(3).AddElement(new ANNOTATE_INFO());
    // The work has two steps in this order: the parameter empties its set, then Update hears of
    // the same id and drops the manager's objects. Doing only the first would leave arrows on
    // screen that have no element behind them.
    param.Images(0).SetParam(CVParamIDGen::GenID(CString(), 0, 11119, 0), nullptr, nullptr);
    EXPECT_EQ(view->Manager().Update(&param, CVParamIDGen::GenID(CString(), 0, 11119, 0)), 2);
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    EXPECT_EQ(param.Count(3), 1);
    EXPECT_EQ(view->Manager().GetPopupFlag(), 0);
}

TEST(AnnotateMenuTest, HoldsTheFiveCommandsWithTheirTexts)
{
    fendrixpopup::OwnedMenu bar(fendrixpopup::LoadAnnotateMenu());
    HMENU popup = ::GetSubMenu(bar.Get(), 0);
    ASSERT_NE(popup, nullptr);
    std::vector<std::pair<UINT, std::wstring>> items;
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
        wchar_t text[64] = {};
        ::GetMenuStringW(popup, static_cast<UINT>(i), text, 63, MF_BYPOSITION);
        // Separators carry no command and are left out of items, but GetMenuItemCount counts them:
        // five commands and two separators make the 7 checked below.
        if ((::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) == 0)
            items.emplace_back(::GetMenuItemID(popup, i), text);
    }
    const std::vector<std::pair<UINT, std::wstring>> expected = {{40000, L"Delete"},
                                                                 {40001, L"Delete all in this image"},
                                                                 {40002, L"Delete all in this series"},
                                                                 {40005, L"Properties.."},
                                                                 {40003, L"Copy"}};
    // Comparing the vectors also fixes the order, in which 40005 stands before 40003.
    EXPECT_EQ(items, expected);
    EXPECT_EQ(::GetMenuItemCount(popup), 7);
}

TEST_F(ManagerTest, CopyAndPasteGoToThePastingCellOnly)
{
    auto first = host.View(param, 0);
    ViewParam other;
    // Each view has its own parameter but both share the host and so its clipboard, which is how
    // an element can travel between them.
    auto second = host.View(other, 1);
    Drag(*first, kLeft, {100, 100}, {200, 150});
    host.Choose(10100, 10101);
    Hover(*first, {100, 100});
    POINT on{100, 100};
    first->layer->StartDragging(kLeft, &on);
    first->layer->EndDragging(kLeft, &on);
    // Copy works on the selected index, so it is set here explicitly and does not depend on what
    // the click left selected.
    first->Manager().SetSelectedIndex(0);
    EXPECT_EQ(first->Manager().CopyClipBoardAnnotate(), 2);
    ASSERT_EQ(host.clipboard.IsEmpty(), 0);
    // The second view's cell 1 pastes into its own image (base 0 + cell 1), whatever cell of
    // the first view opened a menu.
    first->SetPopupComponentID(0);
    EXPECT_EQ(second->layer->PasteClipBoardAnnotate(), 2);
    // Pasting twice must add two elements with their own ids, 0 and 1, not replace the first.
    EXPECT_EQ(second->layer->PasteClipBoardAnnotate(), 2);
    EXPECT_EQ(other.Count(1), 2);
    EXPECT_EQ(other.Count(0), 0);
    EXPECT_EQ(param.Count(0), 1);
    EXPECT_EQ(other.Images(1).GetAt(1)->id, 1);
    EXPECT_EQ(host.clipboard.IsEmpty(), 0) << "the clipboard keeps its element for more pastes";
    // A cell that closes leaves the clipboard alone.
    second.reset();
    EXPECT_EQ(host.clipboard.IsEmpty(), 0);
    // Copy without a clipboard stores nothing and frees what it made; paste answers 0.
    host.withClipboard = false;
    // The manager answers 2 for a copy even when there is no clipboard to hold it, so this result
    // doesn't prove that something was stored.
    EXPECT_EQ(first->Manager().CopyClipBoardAnnotate(), 2);
    EXPECT_EQ(first->Manager().PasteClipBoardAnnotate(), 0);
    host.withClipboard = true;
    // Here the clipboard exists but is empty, a different path from the missing one above, with
    // the same answer of 0.
    host.clipboard.Empty();
    EXPECT_EQ(first->layer->PasteClipBoardAnnotate(), 0);
}

TEST_F(ManagerTest, ViewWithoutParameterTakesEventsWithoutMakingAnything)
{
    // The view is built without Host::View, so no relation table knows it and parameter lookups
    // give null. The host itself is still installed, so the current tool is found and drawing can
    // begin.
    auto view = std::make_unique<CellView>();
    POINT at{50, 50};
    EXPECT_EQ(view->layer->CreateAnnotate(kLeft, &at), 2) << "drawn, but never stored";
    EXPECT_EQ(Drag(*view, kLeft, {50, 50}, {90, 90}), 2);
    EXPECT_EQ(view->Manager().RemoveViewAnnotate(), 0);
    // Without a parameter the conversion gives the origin, as it does for a view that has lost its
    // own.
    EXPECT_EQ(view->Manager().IP2VP(CVPoint3D<double>(5, 5, 0)).x, 0.0);
    EXPECT_EQ(view->layer->KeyDown(27, 1, 0), 0);
    EXPECT_EQ(view->Manager().PasteClipBoardAnnotate(), 0);
}

TEST_F(ManagerTest, NoStateGroupMeansNoEvents)
{
    auto view = host.View(param);
    // The view now asks for a state group that isn't there. Mouse and key events both give 0 and
    // pass on, since the manager can't tell which tool is active.
    host.states.RemoveStateVariable(host.tools);
    POINT at{50, 50};
    EXPECT_EQ(view->layer->CreateAnnotate(kLeft, &at), 0);
    EXPECT_EQ(view->Manager().KeyDown(46, 1, 0), 0);
    // The group is put back so that the host's destructor starts from the same state as in the
    // other tests.
    host.states.AddStateVariable(host.tools, L"2D");
}

TEST_F(ManagerTest, DoubleClickDeletesOnlyWithTheOptionInSelectStatus)
{
    auto view = host.View(param);
    Drag(*view, kLeft, {100, 100}, {200, 100});
    host.Choose(10100, 10101);
    // The option has no value yet and reads as off, so the double click on the arrow's body passes
    // on and the element stays.
    EXPECT_EQ(view->layer->DClick(kLeft, CPoint(150, 100)), 0);
    EXPECT_EQ(param.Count(0), 1);
    host.properties.options.values[12022] = 1;
    EXPECT_EQ(view->layer->DClick(kLeft, CPoint(150, 100)), 2);
    EXPECT_EQ(param.Count(0), 0);
}

TEST_F(ManagerTest, MultiSelectionMovesTheGroupTogether)
{
    auto view = host.View(param);
    Drag(*view, kLeft, {100, 100}, {200, 100});
    Drag(*view, kLeft, {100, 200}, {200, 200});
    host.Choose(10100, 10101);
    // The rectangle encloses both arrows, and both join the selection.
    EXPECT_EQ(view->Manager().MultiSelectbyRect(CRect(0, 0, 300, 300)), 2);
    EXPECT_EQ(view->Manager().GetMultiSelectedCount(), 2);
    // The press is on the first arrow alone, but the check is on the second: it must follow by the
    // same (10, 30), from (100, 200) to (110, 230).
    POINT grab{150, 100};
    POINT to{160, 130};
    // The group takes the press; the managers answer for the call.
    view->layer->StartDragging(kLeft, &grab);
    view->layer->Dragging(kLeft, &to);
    view->layer->EndDragging(kLeft, &to);
    auto* second = dynamic_cast<CVUIAnnotateArrow*>(view->Manager().GetObjectAt(1));
    EXPECT_DOUBLE_EQ(second->GetStart().x, 110.0);
    EXPECT_DOUBLE_EQ(second->GetStart().y, 230.0);
    // Any answer but 0 counts as handled here. Escape ends the group selection and deletes
    // nothing.
    EXPECT_EQ(view->layer->KeyDown(27, 1, 0) != 0, true);
    EXPECT_EQ(view->Manager().GetMultiSelectedCount(), 0);
}

TEST_F(ManagerTest, StraightArrowSnapsAndSnapsItsRecord)
{
    struct Case {
        CVPoint3D<double> moving;
        CVPoint3D<double> expected;
    };
    const CVPoint3D<double> fixed(10, 10, 0);
    // The longer offset from the fixed point picks the axis. From (10, 10), (30, 20) is 20 across
    // and 10 down, so it becomes horizontal with y 10, while (20, 30) becomes vertical with x 10.
    // At (25, 25) both offsets are 15, and the tie goes to horizontal.
    const Case cases[] = {{{30, 20, 0}, {30, 10, 0}}, {{20, 30, 0}, {10, 30, 0}}, {{25, 25, 0}, {25, 10, 0}}};
    for (const Case& c : cases) {
        const CVPoint3D<double> snapped = CVUIAnnotateStraightArrow::Snap(c.moving, fixed);
        EXPECT_EQ(snapped.x, c.expected.x);
        EXPECT_EQ(snapped.y, c.expected.y);
    }
    auto view = host.View(param);
    // The arrow is made on its own and not added to the manager's list, so nothing but
    // SetAnnotateInfo acts on it.
    CVUIAnnotateStraightArrow arrow(&view->Manager(), 0);
    ANNOTATE_INFO info;
    auto* record = new ANNOTATE_ANNOTATION_ARROW();
    record->p[0] = {0, 0, 0};
    record->p[1] = {40, 30, 0};
    record->status = 4;
    info.record = record;
    // The record is 40 across and 30 down, so its second point snaps to y 0. The change is written
    // into the caller's record as well as into the arrow, so stored data and drawing agree.
    EXPECT_EQ(arrow.SetAnnotateInfo(&info, 0), 2);
    EXPECT_EQ(record->p[1].y, 0.0);
    EXPECT_EQ(arrow.GetStoredEnd().y, 0.0);
    // The caller still owns the record after SetAnnotateInfo and has to free it.
    delete info.record;
}

} // namespace annotatemanagertest
