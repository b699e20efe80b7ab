// The colour points under the transfer-function graph: the bar, markers dragged along the
// density axis, points added from the bar and recoloured with the colour picker, deleted from
// the menu; the end points fixed.
#include "OTFGraphFixture.h"

#include "otf/VDlgOTFColorPicker.h"
#include "otf/VUIOTFColor.h"

#include "api/framework/VDib.h"
#include "base/PtrArray.h"

#include <functional>

namespace otfcolortest {

using otfgraphtest::GraphBed;

// Component 5 of the view has to be the colour component, because the cast result is dereferenced
// at once.
CVUIOTFColor& Colours(GraphBed& bed)
{
    return *dynamic_cast<CVUIOTFColor*>(bed.view->GetComponent(5));
}

// Reads the stored points, not the component's own, so the tests see what was really written.
// GetParam fills the array with copies that belong to the caller, hence the delete for each one.
std::vector<int> Densities(GraphBed& bed)
{
    CPtrArray copies;
    bed.params->GetParam(CVOTFView::CurrentId(bed.params, 10208), &copies, nullptr);
    std::vector<int> out;
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        auto* p = static_cast<_OTFCOLORINFO*>(copies.GetAt(i));
        out.push_back(p->position);
        delete p;
    }
    return out;
}

// Has to be called before the click or command that opens the picker, since that call does not
// return until the modal dialog has ended.
void WhenPickerRuns(std::function<void(CVDlgOTFColorPicker&)> act)
{
    otfgraphtest::WhenDialogRuns<CVDlgOTFColorPicker>(std::move(act));
}

void Pick(CVDlgOTFColorPicker& picker, int button, UINT end)
{
    // Sends the command a real click on the swatch would send, so the dialog's own handler runs
    // before it is ended with the wanted result.
    picker.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgOTFColorPicker::kFirstColour + button, BN_CLICKED), 0);
    picker.EndDialog(static_cast<int>(end));
}

constexpr int kMarkerY = 300 - 28, kBarY = 300 - 42;

// The range so that every colour point's marker lies on the view.
void ShowAllPoints(GraphBed& bed)
{
    // Needs at least one stored point, as front and back are taken unchecked. The margin of 60
    // densities on each side keeps the end markers off the view's border.
    const std::vector<int> d = Densities(bed);
    bed.SetRange(d.front() - 60, d.back() + 60);
}

} // namespace otfcolortest

TEST(OTFColours, BarAndMarkers)
{
    using namespace otfcolortest;
    GraphBed bed;
    ShowAllPoints(bed);
    CVUIOTFColor& colours = Colours(bed);
    ASSERT_NE(colours.GetBar(), nullptr);
    ASSERT_GE(colours.GetPointCount(), 4);
    const int n = colours.GetPointCount();
    // Columns whose density lies outside the table are black; inside, the table's colour.
    const CVDib& bar = *colours.GetBar();
    const int low = bed.Int(10217), high = bed.Int(10218), first = bed.Int(10221), last = bed.Int(10222);
    // The graph is 600 columns wide, so s is the density step per column: a range 1200 wide gives
    // 2, and column 13 stands for low + 26.
    const double s = (high - low) / 600.0;
    float* table = nullptr;
    bed.params->GetParam(CVOTFView::CurrentId(bed.params, 10207), &table, nullptr);
    for (int x = 0; x < 600; x += 13) {
        // The product is truncated before low is added, unlike in the drag and click tests below.
        // For negative densities the two differ: with x * s = 9.5 and low = -20 this gives -11,
        // while truncating the sum gives -10.
        const int d = static_cast<int>(x * s) + low;
        const unsigned char* p = bar.GetBMPImage() + 4 * x;
        if (d < first || d > last) {
            EXPECT_EQ(p[0] + p[1] + p[2], 0) << x;
        } else {
            // A bar pixel is four bytes in blue, green, red order, so p[2] is red; it is compared
            // with the last of the four floats the table holds for each density.
            EXPECT_EQ(p[2], static_cast<int>(table[4 * (d - first) + 3] * 255)) << x;
        }
    }
    ASSERT_EQ(bed.DrawGraph(), 2);
    for (int i = 0; i < n; ++i) {
        const int x = colours.MarkerX(i);
        if (x < 0 || x >= 600)
            continue;
        EXPECT_EQ(bed.Pixel(x, 300 - 28), CVUIOTFColor::ColourOf(colours.GetPoint(i))) << i;
        POINT apex{x, kMarkerY};
        // Only inner markers are hit.
        EXPECT_EQ(colours.HitTest(&apex), i == 0 || i == n - 1 ? 0 : 1) << i;
    }
}

TEST(OTFColours, DraggedPointPushesItsNeighbours)
{
    using namespace otfcolortest;
    // One target near each border, so point 2 is pushed against its neighbours on the right and
    // then, with a fresh graph, on the left.
    for (const int target : {590, 5}) {
        GraphBed bed;
        ShowAllPoints(bed);
        CVUIOTFColor& colours = Colours(bed);
        const std::vector<int> before = Densities(bed);
        const int n = static_cast<int>(before.size());
        const int x = colours.MarkerX(2);
        bed.Press(x, kMarkerY);
        EXPECT_EQ(colours.GetHitMarker(), 2);
        // Going there in two steps makes the drag push from an intermediate state as well, not
        // just from the press position.
        bed.Move(x + (target - x) / 2, kMarkerY);
        bed.Move(target, kMarkerY);
        bed.Release(target, kMarkerY);
        const std::vector<int> after = Densities(bed);
        ASSERT_EQ(static_cast<int>(after.size()), n);
        EXPECT_EQ(after.front(), before.front());
        EXPECT_EQ(after.back(), before.back());
        const int low = bed.Int(10217);
        const double s = (bed.Int(10218) - low) / 600.0;
        // The clamp is needed because the target column may stand for a density beyond the end
        // points, which stay fixed.
        EXPECT_EQ(after[2], std::clamp(static_cast<int>(target * s + low), before.front(), before.back()));
        // Compares inner points only, up to the pair n - 3 and n - 2. Equal densities are allowed,
        // since a pushed point may come to rest on the one pushing it.
        for (int i = 1; i + 2 < n; ++i)
            EXPECT_LE(after[static_cast<size_t>(i)], after[static_cast<size_t>(i) + 1]) << target << " " << i;
    }
}

TEST(OTFColours, BarClickAddsAPointOfThePickedColour)
{
    using namespace otfcolortest;
    GraphBed bed;
    ShowAllPoints(bed);
    CVUIOTFColor& colours = Colours(bed);
    const std::vector<int> before = Densities(bed);
    // Midway between markers 1 and 2, so an added point becomes index 2, which the checks below
    // rely on.
    const int x = (colours.MarkerX(1) + colours.MarkerX(2)) / 2;
    // Cancel: as before.
    WhenPickerRuns([](CVDlgOTFColorPicker& p) { Pick(p, 8, IDCANCEL); });
    bed.Click(x, kBarY);
    EXPECT_EQ(Densities(bed), before);
    // A swatch and OK: a point of that colour at the column's density.
    COLORREF shown = 0;
    WhenPickerRuns([&shown](CVDlgOTFColorPicker& p) {
        Pick(p, 8, IDOK);
        // Reading the colour after EndDialog works because the dialog object outlives its modal
        // loop.
        shown = p.GetColor();
    });
    bed.Click(x, kBarY);
    EXPECT_EQ(shown, CVDlgOTFColorPicker::TableColour(8));
    const std::vector<int> after = Densities(bed);
    ASSERT_EQ(after.size(), before.size() + 1);
    const int low = bed.Int(10217);
    const double s = (bed.Int(10218) - low) / 600.0;
    EXPECT_EQ(after[2], static_cast<int>(x * s + low));
    EXPECT_EQ(CVUIOTFColor::ColourOf(colours.GetPoint(2)), RGB(255, 0, 0));
    // At or past the last point's density nothing is added and no picker opens.
    bed.SetRange(after.back() - 100, after.back() + 500);
    // This range makes one column one density, so column 590 stands for 490 past the last point.
    // No picker action is registered for this click.
    bed.Click(590, kBarY);
    EXPECT_EQ(Densities(bed), after);
}

TEST(OTFColours, PickerPreviewsAndCancelRestores)
{
    using namespace otfcolortest;
    GraphBed bed;
    ShowAllPoints(bed);
    CVUIOTFColor& colours = Colours(bed);
    const COLORREF initial = CVUIOTFColor::ColourOf(colours.GetPoint(2));
    // The column during is the point's colour while the picker is still open, and after is its
    // colour once the picker has closed. Only a preview changes the first, and only OK keeps the
    // change.
    const struct {
        const char* what;
        bool preview;
        UINT end;
        COLORREF during, after;
    } cases[] = {
        {"preview, OK", true, IDOK, RGB(0, 0, 255), RGB(0, 0, 255)},
        {"preview, Cancel", true, IDCANCEL, RGB(0, 0, 255), initial},
        {"no preview, Cancel", false, IDCANCEL, initial, initial},
        {"no preview, OK", false, IDOK, initial, RGB(0, 0, 255)},
    };
    for (const auto& c : cases) {
        COLORREF during = 0;
        WhenPickerRuns([&](CVDlgOTFColorPicker& p) {
            p.CheckDlgButton(CVDlgOTFColorPicker::kPreview, c.preview ? BST_CHECKED : BST_UNCHECKED);
            p.SendMessage(WM_COMMAND, MAKEWPARAM(CVDlgOTFColorPicker::kFirstColour + 28, BN_CLICKED), 0);
            // One selection must repaint the swatch exactly once.
            EXPECT_EQ(p.GetSwatchDraws(), 1);
            during = CVUIOTFColor::ColourOf(colours.GetPoint(2));
            p.EndDialog(static_cast<int>(c.end));
        });
        colours.SetContextMarker(2);
        EXPECT_EQ(bed.view->ProcessCommand(32774), 2);
        EXPECT_EQ(during, c.during) << c.what;
        EXPECT_EQ(CVUIOTFColor::ColourOf(colours.GetPoint(2)), c.after) << c.what;
        // Puts the colour back after the OK cases, so every case starts from the same one.
        colours.SetPointColor(2, initial);
    }
    // The colour already current: no repaint, no preview.
    int draws = -1;
    WhenPickerRuns([&](CVDlgOTFColorPicker& p) {
        p.SelectColor(initial);
        draws = p.GetSwatchDraws();
        p.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(colours.DClick(MK_LBUTTON, CPoint(colours.MarkerX(2), kMarkerY)), 2);
    EXPECT_EQ(draws, 0);
}

TEST(OTFColours, DeleteFromTheMenuKeepsTheEnds)
{
    using namespace otfcolortest;
    GraphBed bed;
    ShowAllPoints(bed);
    CVUIOTFColor& colours = Colours(bed);
    const std::vector<int> before = Densities(bed);
    const int n = static_cast<int>(before.size());
    // The two end points, then an index just past the last and one below zero: none of them may
    // remove anything.
    for (const int end : {0, n - 1, n, -1}) {
        colours.SetContextMarker(end);
        bed.view->ProcessCommand(32775);
        EXPECT_EQ(Densities(bed), before) << end;
    }
    colours.SetContextMarker(1);
    bed.view->ProcessCommand(32775);
    std::vector<int> want = before;
    want.erase(want.begin() + 1);
    EXPECT_EQ(Densities(bed), want);
}

TEST(OTFColours, FewPointsAndEmptyRangesNeverBreak)
{
    using namespace otfcolortest;
    // With at most two points there is no inner one, so nothing can be dragged or deleted and the
    // count must survive every step.
    for (const int count : {0, 1, 2}) {
        GraphBed bed;
        CPtrArray array;
        std::vector<_OTFCOLORINFO> points(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            points[static_cast<size_t>(i)].position = 100 * i;
            array.Add(&points[static_cast<size_t>(i)]);
        }
        bed.params->SetParam(CVOTFView::CurrentId(bed.params, 10208), &array, nullptr);
        int none = 0;
        bed.params->SetParam(CVParamIDGen::GenID(CString(), 10227), &none, nullptr);
        // In -100..300 density 100 lies at column 300, so with two points the press lands on the
        // last marker, which is fixed. The range 50..50 has no width and gives a density step of
        // 0.
        for (const auto& range : std::vector<std::pair<int, int>>{{-100, 300}, {50, 50}}) {
            bed.SetRange(range.first, range.second);
            CVUIOTFColor& colours = Colours(bed);
            EXPECT_EQ(colours.GetPointCount(), count);
            bed.DrawGraph();
            bed.Move(300, kMarkerY, 0);
            bed.Press(300, kMarkerY);
            bed.Move(320, kMarkerY);
            bed.Release(320, kMarkerY);
            colours.SetContextMarker(0);
            bed.view->ProcessCommand(32775);
            EXPECT_EQ(colours.SetPointColor(5, 0), 0);
            EXPECT_EQ(colours.GetPointCount(), count);
        }
    }
}
