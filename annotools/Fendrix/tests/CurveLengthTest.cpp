// The curve length drawn click by click on a cell: its text boxes and their lengths against
// numpy, a dragged point moving its own box and length, the record's text
// positions and a record short of them, and the curve of one click.
#include "AnnotateFixture.h"

#include "Fendrix/VUIMeasureCurve2D.h"
#include "api/framework/tests/TestLookups.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace curvelengthtest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

constexpr unsigned int kLeft = MK_LBUTTON;
constexpr unsigned int kRight = MK_RBUTTON;

class CurveLength : public ::testing::Test {
protected:
    CurveLength()
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        // Pixel Spacing 0.5\0.4: 0.4 between columns, 0.5 between rows.
        param.spacing = {0.4, 0.5};
        host.Choose(10200, corbant::kToolCurve);
        view = host.View(param);
    }
    void Click(POINT at, unsigned int flags = kLeft)
    {
        CVUIWholeAnnotateManager& layer = *view->layer;
        layer.Dragging(0, &at);
        if (layer.StartDragging(flags, &at) < 2 && flags == kLeft && view->Manager().GetObjectCount() == 0)
            layer.CreateAnnotate(flags, &at);
        layer.EndDragging(flags, &at);
    }
    // Clicks every point but the last, where a right click ends the curve: the point that
    // followed the pointer there is kept.
    CVUIMeasureCurve2D* Draw(const std::vector<POINT>& points)
    {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            Click(points[i]);
        Click(points.back(), kRight);
        return dynamic_cast<CVUIMeasureCurve2D*>(view->Manager().GetObjectAt(0));
    }
    std::vector<double> Lengths(CVUIMeasureCurve2D& curve) { return curve.GetLengths(); }

    Host host;
    ScopedLookups lookups;
    ViewParam param;
    std::unique_ptr<CellView> view;
};

std::string Numpy(const std::string& expression)
{
    std::string output;
    testkit::RunPython("-c " + testkit::Quote("import numpy as np\nprint(" + expression + ")"), &output);
    return output;
}

TEST_F(CurveLength, ATwoPointCurvesBoxReadsNumpysLength)
{
    CVUIMeasureCurve2D* curve = Draw({{30, 40}, {230, 190}});
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetCurveMode(), CVUICurve::kModePlaced);
    ASSERT_EQ(curve->GetCurve().GetNumPoint(), 2);
    ASSERT_EQ(curve->GetTextBoxCount(), 2);
    ASSERT_EQ(Lengths(*curve).size(), 2u);
    // window = image * 2 + (10, 20): 100 columns and 75 rows apart.
    char ours[32];
    std::snprintf(ours, sizeof ours, "%.6f\n", Lengths(*curve)[1]);
    EXPECT_EQ(std::string(ours), Numpy("'%.6f' % np.hypot(0.4 * 100, 0.5 * 75)"));
    // Box 1 sits 10 pixels right of and below its point and shows the length.
    const CRect box = curve->GetTextBox(1)->GetPosition();
    EXPECT_EQ(box.left, 240);
    EXPECT_EQ(box.top, 200);
    EXPECT_FALSE(curve->GetTextBox(1)->GetTextValue().IsEmpty());
    ASSERT_EQ(param.Count(0), 1);
    const auto* record = dynamic_cast<const ANNOTATE_MEASURE_CURVE*>(param.Images(0).GetAt(0)->record);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(param.Images(0).GetAt(0)->kind, annotatekind::kCurve);
    ASSERT_EQ(record->labels.size(), 1u);
    EXPECT_DOUBLE_EQ(record->labels[0]->z, Lengths(*curve)[1]);
}

TEST_F(CurveLength, BoxesRisePointByPointAndADraggedPointMovesItsOwnBoxAndLength)
{
    CVUIMeasureCurve2D* curve = Draw({{30, 40}, {130, 60}, {230, 40}, {330, 90}});
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->GetCurve().GetNumPoint(), 4);
    ASSERT_EQ(curve->GetTextBoxCount(), 4);
    const std::vector<double> before = Lengths(*curve);
    ASSERT_EQ(before.size(), 4u);
    for (size_t i = 1; i < before.size(); ++i)
        EXPECT_GT(before[i], before[i - 1]) << i;
    // The last point dragged down with the selection tool: the spline bends a little all
    // along, the last span most.
    host.Choose(10100, 10101);
    POINT at{330, 90};
    POINT to{330, 150};
    CVUIWholeAnnotateManager& layer = *view->layer;
    layer.Dragging(0, &at);
    ASSERT_EQ(curve->GetHitPart(), CVUICurve::kHitPoint);
    layer.StartDragging(kLeft, &at);
    layer.Dragging(kLeft, &to);
    layer.EndDragging(kLeft, &to);
    const std::vector<double> after = Lengths(*curve);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_NEAR(after[1], before[1], 0.5);
    EXPECT_GT(after[3] - before[3], 10.0);
    // Its box followed it; the others stayed.
    EXPECT_EQ(curve->GetTextBox(3)->GetPosition().top, 160);
    EXPECT_EQ(curve->GetTextBox(2)->GetPosition().top, 50);
}

TEST_F(CurveLength, ARecordShortOfTextPositionsGetsItsMissingBoxesMade)
{
    Draw({{30, 40}, {130, 60}, {230, 40}});
    ASSERT_EQ(param.Count(0), 1);
    auto* record = dynamic_cast<ANNOTATE_MEASURE_CURVE*>(param.Images(0).GetAt(0)->record);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->labels.size(), 2u);
    record->labels.pop_back();
    view->Manager().SyncAnnotate();
    auto* rebuilt = dynamic_cast<CVUIMeasureCurve2D*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetCurve().GetNumPoint(), 3);
    EXPECT_EQ(rebuilt->GetTextBoxCount(), 3);
    // Without any position the boxes are made as new ones and measured.
    record = dynamic_cast<ANNOTATE_MEASURE_CURVE*>(param.Images(0).GetAt(0)->record);
    record->labels.clear();
    view->Manager().SyncAnnotate();
    rebuilt = dynamic_cast<CVUIMeasureCurve2D*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetTextBoxCount(), 3);
    EXPECT_EQ(rebuilt->GetLengths().size(), 3u);
}

// Escape after one click leaves too little and drops the curve; a right click keeps both the
// click and the point that followed the pointer, however close.
TEST_F(CurveLength, OneClickThenEscapeDropsTheCurveAndARightClickKeepsBothPoints)
{
    Click({30, 40});
    CVUIWholeAnnotateManager& layer = *view->layer;
    layer.KeyDown(27, 1, 0);
    EXPECT_EQ(param.Count(0), 0);
    const CVUIMeasureCurve2D* dropped = dynamic_cast<CVUIMeasureCurve2D*>(view->Manager().GetObjectAt(0));
    if (dropped != nullptr) {
        EXPECT_NE(dropped->GetCurveMode(), CVUICurve::kModePlaced);
    }

    CVUIMeasureCurve2D* curve = Draw({{30, 40}, {30, 40}});
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetCurveMode(), CVUICurve::kModePlaced);
    EXPECT_EQ(curve->GetCurve().GetNumPoint(), 2);
    EXPECT_EQ(param.Count(0), 1);
    ASSERT_EQ(Lengths(*curve).size(), 2u);
    EXPECT_EQ(Lengths(*curve)[1], 0.0);
}

} // namespace curvelengthtest
