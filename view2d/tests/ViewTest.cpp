/*
 * Builds 2D views against the fake host and checks their components, layouts, paging, scrolling
 * and geometry without a real viewer. The fixture stores a parameter set in the host's relation
 * manager; a view finds it through the lookup, and the tests change or read the same set to steer
 * the view and see what it did. Settings must be registered before a view is constructed, because
 * they are read then and again only on a notice. Child views follow the 36 fixed components, so
 * index 36 is the first cell.
 */
#include "TestHost.h"

#include "Fendrix/VUIDisplayMsg.h"
#include "Fendrix/VUIMeasureCalibration.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VSubject.h"
#include "api/render2d/V2DUIDisplayImage.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VUIMpegControl.h"
#include "api/render2d/VWnd.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DUICapture.h"
#include "api/render2d/V2DUIObjectPick.h"
#include "view2d/V2DView.h"
#include "view2d/VUIDisplayOutline.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The "2D" settings as plain values.
class Settings2D : public CVProperties {
public:
    // An id that is not in the map returns 0 and leaves out untouched, so the view keeps its own
    // default. Values are written as int, which suits only properties that are read as int.
    int GetProperty(UINT id, void* out, void* in) override
    {
        const auto it = values.find(id);
        if (it == values.end() || out == nullptr)
            return 0;
        *static_cast<int*>(out) = it->second;
        return 2;
    }
    std::map<UINT, int> values;
};

// The host is declared first and so outlives the settings and the set, to which it holds plain
// pointers.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = std::make_unique<CV2DParamSet>(0);
        host.relations.SetParamSet(1, set.get(), 0);
    }
    // The settings object is destroyed before the host, so it is taken out of the property manager
    // first. This runs for every test, including those that never called UseSettings.
    void TearDown() override { host.properties.RemoveProperties(&settings); }
    // Numbers the images from 0 on each call, so a set should be filled by a single call. The test
    // does not delete the images after passing them to AppendImage.
    void AddImages(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(10400, &valid, nullptr);
            set->AppendImage(image);
        }
    }
    // Sets the page layout directly in the parameter set, as two ints with rows first, without
    // going through a view.
    void Page(int rows, int cols)
    {
        int page[2] = {rows, cols};
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10000, -1), page, nullptr);
    }
    // The -1 is what a test sees if GetParam writes nothing, so a missing value is not mistaken
    // for a start at image 0.
    int Start()
    {
        int start = -1;
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &start, nullptr);
        return start;
    }
    void StartAt(int index) { set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &index, nullptr); }
    void UseSettings() { host.properties.AddProperties(L"2D", &settings); }

    plimsortest::Host host;
    Settings2D settings;
    std::unique_ptr<CV2DParamSet> set;
};

TEST_F(ViewTest, CarriesTheThirtySixComponentsInAttachOrder)
{
    CV2DView view(0);
    // ASSERT, because the lines below index up to component 35. Other tests also count children
    // from 36 upwards, so a component added or removed here shifts them all.
    ASSERT_EQ(view.GetComponentCount(), 36);
    EXPECT_NE(dynamic_cast<CVUIMpegControl*>(view.GetComponent(0)), nullptr);
    // Both sides are brought to the same base type, so the comparison is between addresses of the
    // same part of the object.
    EXPECT_EQ(static_cast<CVComposite*>(view.State().GetDisplayMsg()), view.GetComponent(1));
    EXPECT_EQ(static_cast<CVComposite*>(view.State().GetDisplayImage()), view.GetComponent(33));
    EXPECT_NE(dynamic_cast<CV2DUIObjectPick*>(view.GetComponent(34)), nullptr);
    EXPECT_EQ(static_cast<CVComposite*>(view.State().GetCapture()), view.GetComponent(35));
    EXPECT_NE(dynamic_cast<CVUIDisplayOutline*>(view.GetComponent(6)), nullptr);
    EXPECT_NE(dynamic_cast<CVUIMeasureCalibration*>(view.GetComponent(18)), nullptr);
    EXPECT_EQ(static_cast<CVComposite*>(view.State().GetCineControl()), view.GetComponent(14));
}

TEST_F(ViewTest, ReadsTheSettingsAtCreation)
{
    // Created before the settings are registered, so it shows the defaults. Every value set
    // afterwards leads to a result other than the default, except where the default is not
    // checked.
    CV2DView without(0);
    EXPECT_EQ(without.GetSyncAllFlag(), 1);
    EXPECT_EQ(without.State().GetConfiguredPageIndicatorWidth(), 0);
    EXPECT_EQ(without.State().GetRButtonMode(), 0);
    settings.values = {{12122, 0}, {10131, 1}, {10138, 1}, {10200, 3}, {10240, 2}};
    UseSettings();
    CV2DView with(0);
    EXPECT_EQ(with.GetSyncAllFlag(), 0);
    EXPECT_EQ(with.State().GetConfiguredPageIndicatorWidth(), 20);
    EXPECT_EQ(with.State().GetIgnorePaddingValue(), 1);
    EXPECT_EQ(with.State().GetRButtonMode(), 3);
    EXPECT_EQ(with.State().GetLRButtonMode(), 2);
}

// For each accepted layout, checks the number of added children and the page size stored in the
// set. 1 x 1 adds none, as the view is then its own single cell. A zero on either side is refused
// with -1, while -1 x -1 is accepted as 1 x 1.
TEST_F(ViewTest, LayoutsMakeOneChildViewPerCellAndTellThePage)
{
    AddImages(20);
    const struct {
        int rows, cols, answer, children, pageRows, pageCols;
    } cases[] = {
        {2, 2, 2, 4, 2, 2}, {3, 3, 2, 9, 3, 3}, {1, 1, 2, 0, 1, 1}, {2, 3, 2, 6, 2, 3},
        // the product passes, rows and columns are taken as 1
        {-1, -1, 2, 0, 1, 1},
        {0, 5, -1, 0, 1, 1},
        {5, 0, -1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        CV2DView view(0);
        EXPECT_EQ(view.SetViewLayout(c.rows, c.cols, 0), c.answer) << c.rows << "x" << c.cols;
        EXPECT_EQ(view.GetComponentCount() - 36, c.children) << c.rows << "x" << c.cols;
        if (c.answer == 2) {
            int page[2] = {0, 0};
            set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10423, -1), page, nullptr);
            // Compares only the number of cells on the page: 2 x 3 gives 6, and a swapped 3 x 2
            // would pass as well.
            EXPECT_EQ(page[0] * page[1], c.pageRows * c.pageCols) << c.rows << "x" << c.cols;
        }
        // The set is shared by all the cases, so the page goes back to 1 x 1 before the next view
        // is built on it.
        Page(1, 1);
    }
}

TEST_F(ViewTest, ChildViewsTakeTheSyncFlagAndTheirImages)
{
    AddImages(8);
    CV2DView view(0);
    view.SetViewLayout(2, 2, 0);
    // Set after the layout, so the flag has to reach children that already exist.
    view.SetSyncAllFlag(0);
    for (int i = 36; i < view.GetComponentCount(); ++i)
        EXPECT_EQ(dynamic_cast<CVView*>(view.GetComponent(i))->GetSyncAllFlag(), 0);
    CVDib bitmap(CSize(8, 4), 24);
    _DISPLAY_INFO info;
    info.dib = &bitmap;
    EXPECT_EQ(view.Geometry().SetDibInfo(2, info), 2);
    // Index -1 means the view itself, which has no picture because the one above went to a cell.
    EXPECT_EQ(view.Geometry().GetDib(-1), nullptr);
    ASSERT_NE(view.Geometry().GetDib(2), nullptr);
    EXPECT_EQ(view.Geometry().GetDib(6), view.Geometry().GetDib(2)); // modulo the cell count
    EXPECT_EQ(view.Geometry().GetDib(1), nullptr);
    EXPECT_EQ(view.Geometry().SetDibInfo(17, info), 2); // no such cell
}

TEST_F(ViewTest, TheFirstCellSaysWhichImageItsPictureIsOf)
{
    AddImages(8);
    CV2DView view(0);
    EXPECT_FALSE(view.Geometry().IsShowingImage(0)) << "no picture yet";
    _DISPLAY_INFO info;
    // Only the image number is filled in; IsShowingImage goes by that and needs no bitmap.
    info.image = 4;
    // Without children the view is its own first cell, and -1 addresses it.
    view.Geometry().SetDibInfo(-1, info);
    EXPECT_TRUE(view.Geometry().IsShowingImage(4));
    EXPECT_FALSE(view.Geometry().IsShowingImage(5));
    view.SetViewLayout(2, 2, 0);
    EXPECT_FALSE(view.Geometry().IsShowingImage(4)) << "the new cells have no picture yet";
    info.image = 6;
    view.Geometry().SetDibInfo(1, info);
    EXPECT_FALSE(view.Geometry().IsShowingImage(6)) << "the second cell's picture";
    info.image = 5;
    view.Geometry().SetDibInfo(0, info);
    EXPECT_TRUE(view.Geometry().IsShowingImage(5));
}

TEST_F(ViewTest, WithoutParameterLayoutsAreRefused)
{
    // Switched off before the view is built, so it never gets a relation manager.
    host.withRelations = false;
    CV2DView view(0);
    EXPECT_EQ(view.SetViewLayout(2, 2, 0), -1);
    EXPECT_EQ(view.GetComponentCount(), 36);
    EXPECT_EQ(view.ToggleMaximizedLayout(2, 2, 0), -1);
    EXPECT_EQ(view.ApplyViewLayout(2, 2), -1);
    EXPECT_EQ(view.GetPageCount(), -1);
    EXPECT_EQ(view.GetCurrentPage(), -1);
    // The refusals differ: layouts and page queries answer -1, whereas GoToPage still answers 2
    // and WheelSequence 0.
    EXPECT_EQ(view.GoToPage(1), 2);
    EXPECT_EQ(view.WheelSequence(-120), 0);
}

TEST_F(ViewTest, SavedLayoutFollowsTheSingleCellSwitches)
{
    AddImages(20);
    // With nothing saved (0 x 0) the new layout itself is saved. Otherwise going to a single cell
    // saves the layout being left, 3 x 3 in the third case, and leaving 2 x 2 for 3 x 3 saves 1 x
    // 1.
    const struct {
        int savedRows, savedCols, fromRows, fromCols, toRows, toCols, wantRows, wantCols;
    } cases[] = {
        {0, 0, 1, 1, 3, 3, 3, 3},
        {0, 0, 3, 3, 1, 1, 1, 1},
        {2, 2, 3, 3, 1, 1, 3, 3},
        {2, 2, 2, 2, 3, 3, 1, 1},
    };
    for (const auto& c : cases) {
        CV2DView view(0);
        view.SetViewLayout(c.fromRows, c.fromCols, 0);
        // Comes after the first layout, because SetViewLayout changes the saved layout itself.
        view.SetSavedLayout(c.savedRows, c.savedCols);
        view.SetViewLayout(c.toRows, c.toCols, 0);
        int rows = 0, cols = 0;
        view.Geometry().GetSavedLayout(rows, cols);
        EXPECT_EQ(rows, c.wantRows) << c.fromRows << " to " << c.toRows;
        EXPECT_EQ(cols, c.wantCols) << c.fromRows << " to " << c.toRows;
    }
}

// Notes the pane window's ignore-draw flag when the view is first repositioned.
class IgnoreFlagWatchingView : public CV2DView {
public:
    using CV2DView::CV2DView;
    using CV2DView::SetPosition;
    // Records only the first call after window is set, since seen is then no longer negative. The
    // using declaration above keeps the base's other SetPosition overloads visible, which this
    // override would otherwise hide.
    int SetPosition(RECT* rect, int flag) override
    {
        if (window != nullptr && seen < 0)
            seen = window->GetIgnoreDrawFlag();
        return CV2DView::SetPosition(rect, flag);
    }
    CVWnd* window = nullptr;
    int seen = -1;
};

TEST_F(ViewTest, IgnoreDrawFlagIsClearedWhileRepositioningOnlyWhenNeitherSavedValueMatches)
{
    AddImages(20);
    CVWnd window;
    host.relations.paneWindow = &window;
    // From 2 x 2 the saved layout becomes 1 x 1; each saved value is compared with its own
    // side of the new layout.
    const struct {
        // The saved 1 x 1 is compared side by side: 3 x 3 matches neither value, so the flag is
        // seen as 0. For 2 x 1 the columns match and for 1 x 3 the rows, and one match is enough
        // to leave it at 1.
        int toRows, toCols, seen;
    } cases[] = {
        {3, 3, 0},
        {2, 1, 1},
        {1, 3, 1},
        {1, 1, 1},
    };
    for (const auto& c : cases) {
        IgnoreFlagWatchingView view(0);
        view.SetViewLayout(2, 2, 0);
        window.SetIgnoreDrawFlag(1);
        // Given only now, so the repositioning done by the 2 x 2 layout is not recorded.
        view.window = &window;
        view.SetViewLayout(c.toRows, c.toCols, 0);
        EXPECT_EQ(view.seen, c.seen) << c.toRows << "x" << c.toCols;
        // Whatever was seen during the change, the flag must be back at 1 afterwards.
        EXPECT_EQ(window.GetIgnoreDrawFlag(), 1) << c.toRows << "x" << c.toCols;
    }
    // The window is local to this test while the host lives longer, so the pointer is taken back.
    host.relations.paneWindow = nullptr;
}

TEST_F(ViewTest, MaximisingACellAndBack)
{
    AddImages(20);
    CV2DView view(0);
    view.SetViewLayout(2, 2, 0);
    // Asking for the layout already shown maximises one cell: the four children go and 36
    // components remain.
    EXPECT_EQ(view.ToggleMaximizedLayout(2, 2, 0), 2);
    EXPECT_TRUE(view.Geometry().IsMaximized());
    EXPECT_EQ(view.GetComponentCount(), 36);
    // A value other than 0, so the reset made by the next layout can be seen.
    view.State().SetMaximizedCell(3);
    EXPECT_EQ(view.SetViewLayout(2, 2, 0), 2);
    EXPECT_FALSE(view.Geometry().IsMaximized());
    EXPECT_EQ(view.State().GetMaximizedCell(), 0);
    EXPECT_EQ(view.GetComponentCount(), 40);
}

TEST_F(ViewTest, PageArithmetic)
{
    // Pages are (images - 1) / cells + 1, and the remainder is the last image's place on its page.
    // 25 images in 2 x 2 give 24 / 4 + 1 = 7 and remainder 0; 24 give 6 and 23 % 4 = 3. The
    // current page divides the start instead: 9 / 4 is page 2, remainder 1.
    const struct {
        int images, rows, cols, start, pages, remainder, page, pageRemainder;
    } cases[] = {
        {25, 2, 2, 0, 7, 0, 0, 0},
        {24, 2, 2, 0, 6, 3, 0, 0},
        {25, 2, 2, 9, 7, 0, 2, 1},
        {20, 3, 3, 18, 3, 1, 2, 0},
        {1, 1, 1, 0, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case needs a new set, as AddImages appends. Assigning it frees the old one, so the
        // relation is pointed at the new set straight away.
        set = std::make_unique<CV2DParamSet>(0);
        host.relations.SetParamSet(1, set.get(), 0);
        AddImages(c.images);
        Page(c.rows, c.cols);
        StartAt(c.start);
        CV2DView view(0);
        int remainder = -1;
        EXPECT_EQ(view.GetPageCount(&remainder), c.pages) << c.images;
        EXPECT_EQ(remainder, c.remainder) << c.images;
        EXPECT_EQ(view.GetCurrentPage(&remainder), c.page) << c.images;
        EXPECT_EQ(remainder, c.pageRemainder) << c.images;
    }
    CV2DParamSet empty(0);
    host.relations.SetParamSet(1, &empty, 0);
    CV2DView view(0);
    EXPECT_EQ(view.GetPageCount(), 0); // a data unit without images
    EXPECT_EQ(view.Geometry().GetPageIndicatorWidth(), 0);
    // The empty set is a local object, so the relation gets the fixture's set back before it goes.
    host.relations.SetParamSet(1, set.get(), 0);
}

TEST_F(ViewTest, GoToPageScrollsByTheDistance)
{
    AddImages(25);
    Page(2, 2);
    // Image 8 with four cells is the start of page 2. Going to page 0 moves back by 8, and page 3
    // starts at 12. A request for page -1 answers 2 but leaves the start at 0.
    StartAt(8);
    CV2DView view(0);
    EXPECT_EQ(view.GoToPage(0), 2);
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(view.GoToPage(-1), 2);
    EXPECT_EQ(Start(), 0);
    view.GoToPage(3);
    EXPECT_EQ(Start(), 12);
}

TEST_F(ViewTest, PagesAlongTheIndicatorTrack)
{
    settings.values = {{10131, 1}};
    UseSettings();
    AddImages(16);
    Page(2, 2);
    CV2DView view(0);
    // Without a window the strip spans the view: the track runs from top + 11 to bottom - 23.
    view.SetViewRectAndCellSize(0, -1, 100, 133);
    const CRect track = view.GetPageIndicatorTrack();
    ASSERT_EQ(track.top, 10);
    ASSERT_EQ(track.bottom, 110);
    // Sixteen images in 2 x 2 make four pages of 25 pixels each: y 34 is 24 pixels in and still
    // page 0, y 35 starts page 1. The end, y 110, would work out as page 4 and is held at 3.
    // Points off the track give -1.
    const struct {
        int y, page;
    } cases[] = {{10, 0}, {34, 0}, {35, 1}, {59, 1}, {60, 2}, {85, 3}, {110, 3}, {9, -1}, {111, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(view.GetPageAtPosition(CPoint(0, c.y)), c.page) << c.y;
    // Round trip: the middle of the thumb drawn for a page must map back to that page, so the two
    // calculations have to change together.
    for (int page = 0; page < 4; ++page) {
        StartAt(page * 4);
        EXPECT_EQ(view.GetPageAtPosition(view.GetPageThumbRect().CenterPoint()), page) << page;
    }
    EXPECT_EQ(view.Geometry().GetPageIndicatorWidth(), 20);
    EXPECT_EQ(view.GetPageIndicatorUnit(), 20);
    // Placing the view gave the strip the view's last 20 pixels.
    EXPECT_TRUE(view.IsInPageIndicator(CPoint(85, 50)));
    // The view is 100 wide, so the strip starts at x 80: 85 lies in it and 75 does not.
    EXPECT_FALSE(view.IsInPageIndicator(CPoint(75, 50)));
}

TEST_F(ViewTest, WheelModesScrollByImagesRowsOrPages)
{
    AddImages(40);
    // A negative delta moves forward. With 2 x 2 cells, mode 0 moves by one image, mode 1 by a row
    // of two and mode 2 by a page of four. The unknown mode 7 leaves the start alone, though the
    // call still answers 2.
    const struct {
        short delta;
        int mode, from, to;
    } cases[] = {
        {-120, 0, 10, 11}, {120, 0, 10, 9}, {-120, 1, 10, 12}, {120, 1, 10, 8},
        {-120, 2, 10, 14}, {120, 2, 10, 6}, {-120, 7, 10, 10},
    };
    CV2DView view(0);
    view.SetViewLayout(2, 2, 0);
    for (const auto& c : cases) {
        // One view serves all the cases, so the start is set again each time to undo the previous
        // scroll.
        StartAt(c.from);
        EXPECT_EQ(view.WheelScroll(c.delta, c.mode), 2);
        EXPECT_EQ(Start(), c.to) << c.delta << " mode " << c.mode;
    }
}

TEST_F(ViewTest, DragDeltas)
{
    // The sign is kept and large steps are cut, 30 to 13, while 0 and 2 pass unchanged. Damping
    // does not always shrink: 3 becomes 4.
    const struct {
        int in, out;
    } damp[] = {{7, 5}, {-7, -5}, {2, 2}, {-2, -2}, {3, 4}, {0, 0}, {30, 13}};
    for (const auto& c : damp)
        EXPECT_EQ(CV2DView::DampDragDelta(c.in), c.out) << c.in;
    POINT vertical = {3, -5};
    EXPECT_EQ(CV2DView::DominantDragDelta(&vertical), -5);
    // When x is the larger movement its sign is turned round, so 6 gives -6. The point passed in
    // is changed too, which a caller that uses it again must allow for.
    POINT horizontal = {6, 2};
    EXPECT_EQ(CV2DView::DominantDragDelta(&horizontal), -6);
    EXPECT_EQ(horizontal.x, -6);
}

TEST_F(ViewTest, CellsFollowTheBorderFormula)
{
    AddImages(20);
    CV2DView view(0);
    view.SetViewLayout(2, 2, 0);
    view.SetViewRectAndCellSize(0, 0, 404, 304);
    // Borders and gaps are 2 pixels: 2 + 199 + 2 + 199 + 2 = 404 across, and 2 + 149 + 2 + 149 + 2
    // = 304 down.
    EXPECT_EQ(view.GetCellRect(), CRect(0, 0, 199, 149));
    for (int i = 36; i < view.GetComponentCount(); ++i)
        EXPECT_EQ(dynamic_cast<CVView*>(view.GetComponent(i))->GetPosition(), CRect(0, 0, 199, 149));
    // Component 39 is the fourth cell, second row and second column. Its origin lies 2 + 199 + 2 =
    // 203 pixels across and 153 down, so (5, 5) becomes (208, 158). The root view adds no offset.
    POINT point = {5, 5};
    auto* fourth = dynamic_cast<CV2DView*>(view.GetComponent(39));
    fourth->Geometry().GetAbsolutePostion(&point);
    EXPECT_EQ(point.x, 5 + 201 + 2);
    EXPECT_EQ(point.y, 5 + 151 + 2);
    POINT rootPoint = {5, 5};
    view.Geometry().GetAbsolutePostion(&rootPoint);
    EXPECT_EQ(rootPoint.x, 5);
}

// A root view's one cell lies inside its 2-pixel border, in the view's own coordinates, where its
// image is fitted and mouse points are mapped from; what the view re-sends later as its cell (a
// cine bar shown or hidden) must be that cell, not the view.
TEST_F(ViewTest, TheOneCellOfARootViewLiesInsideItsBorder)
{
    AddImages(20);
    CV2DView view(0);
    view.SetViewLayout(2, 2, 0);
    auto* child = dynamic_cast<CV2DView*>(view.GetComponent(37));
    ASSERT_NE(child, nullptr);
    CV2DView root(0);
    root.SetViewLayout(1, 1, 0);
    // The root's cell is inset by 2 on each side, 540 x 434 giving 2 to 538 and 2 to 432. At 3 x 3
    // the far edges would fall at 1, before the near ones, so they are held at 2 and the cell is
    // empty rather than inverted. A child has no border of its own.
    const struct {
        CV2DView* view;
        RECT position;
        CRect cell;
    } cases[] = {
        {&root, {0, 0, 540, 434}, CRect(2, 2, 538, 432)},
        {&root, {0, 0, 540, 410}, CRect(2, 2, 538, 408)},
        {&root, {0, 0, 3, 3}, CRect(2, 2, 2, 2)},
        {child, {0, 0, 199, 149}, CRect(0, 0, 199, 149)},
    };
    for (const auto& c : cases) {
        // The table is const and SetPosition takes a pointer to a modifiable RECT, so it works on
        // a copy.
        RECT position = c.position;
        c.view->Geometry().SetPosition(&position, 0);
        EXPECT_EQ(c.view->GetCellRect(), c.cell) << (c.view == &root ? "root " : "child ") << position.bottom;
    }
}

TEST_F(ViewTest, InvalidatingCellsErasesTheirCine)
{
    AddImages(20);
    CV2DView view(0);
    view.SetViewLayout(2, 2, 0);
    auto* cell = dynamic_cast<CV2DView*>(view.GetComponent(37));
    cell->State().SetImageInvalid(0);
    // The layout may already have erased the cine, so the checks count from here and not from
    // zero.
    const int erased = cell->State().GetCineControl()->GetErasedCount();
    view.InvalidateCells(1, 0);
    EXPECT_EQ(cell->State().GetImageInvalid(), 1);
    EXPECT_EQ(cell->State().GetCineControl()->GetErasedCount(), erased + 1);
    // The count still stands one above the start, so this call erased nothing more in the cell.
    view.InvalidateCells(-1, 1);
    EXPECT_EQ(cell->State().GetCineControl()->GetErasedCount(), erased + 1);
}

} // namespace

namespace {

// Exists to give the subject the type number under which the view is notified in the test below.
class SettingsSubject : public CVSubject {
public:
    SettingsSubject() { m_subjectType = 14; }
};

TEST_F(ViewTest, TurningThePageIndicatorOffWidensTheView)
{
    settings.values = {{10131, 1}, {10200, 1}};
    UseSettings();
    AddImages(16);
    CV2DView view(0);
    view.SetViewLayout(2, 2, 0);
    CRect area(0, 0, 120, 50);
    view.Geometry().SetPosition(&area, 0);
    // The indicator takes 20 of the 120 pixels. ASSERT, because the width after the change means
    // nothing if the strip was not there before.
    ASSERT_EQ(view.GetPosition().Width(), 100);
    settings.values = {{10131, 0}, {10200, 4}};
    SettingsSubject subject;
    // Changing the map alone does not reach the view; this notice makes it read again. It names
    // only 10131, yet the new value of 10200 is taken over as well, and the strip's 20 pixels
    // return to the view without another SetPosition from the test.
    view.Geometry().Update(&subject, CVParamIDGen::GenID(L"2D", 10131));
    EXPECT_EQ(view.GetPosition().Width(), 120);
    EXPECT_EQ(view.State().GetRButtonMode(), 4);
    EXPECT_EQ(view.Geometry().GetPageIndicatorWidth(), 0);
}

} // namespace
