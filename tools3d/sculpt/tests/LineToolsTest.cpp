// The line sculpt tools on a 3D view of a test unit: their widening grids, the anchored line
// and its re-projection, the wheel on the centre handle, and the cut along the line.
#include "SculptFixture.h"

#include "sculpt/VUISculptLineCurve.h"
#include "sculpt/VUISculptLineFreehand.h"

#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace line_tools_test {

using namespace sculpttest;
using tool3d::SculptRecorder;

constexpr unsigned int kLeft = 1, kRight = 2;

// The tools with their line width set directly, as the wheel would.
template <class Tool>
class Widened : public Tool {
public:
    using Tool::Tool;
    void SetWidth(int width) { this->m_lineWidth = width; }
};

class LineTools : public SculptWorld {
protected:
    LineTools()
    {
        // Volume to view: shifted, a pixel a unit (the test unit's volume keeps its units).
        parameter.toView = CVMatrix4D(1, 0, 0, 20, 0, 1, 0, 15, 0, 0, 1, 0, 0, 0, 0, 1);
    }
    template <class Tool>
    Tool* Add()
    {
        auto* tool = new Tool(&view);
        view.AddComponent(tool);
        group.tool = Tool::kAttribute;
        tool->Update(nullptr, CVParamIDGen::GenID(CString(), 0, Tool::kAttribute, 0));
        return tool;
    }
    std::vector<SculptRecorder::Request> Lines() const
    {
        std::vector<SculptRecorder::Request> lines;
        for (const auto& r : sculpt.requests)
            if (r.kind == "line")
                lines.push_back(r);
        return lines;
    }
    // A curve of two clicks finished by a right click at its third point, which it keeps:
    // anchored.
    void DrawCurve(CVUISculptLineCurve* curve)
    {
        POINT a{40, 60}, b{100, 70}, c{160, 60};
        curve->Select(&a);
        curve->StartDragging(kLeft, &a);
        curve->Dragging(0, &b);
        curve->Select(&b);
        curve->StartDragging(kLeft, &b);
        curve->Dragging(0, &c);
        curve->StartDragging(kRight, &c);
        ASSERT_EQ(curve->EndDragging(kRight, &c), 8);
        ASSERT_EQ(curve->GetCurve().GetNumPoint(), 3);
        ASSERT_TRUE(curve->IsAnchored());
    }
    // A freehand line of three clicked vertices, finished by a double click: anchored.
    void DrawFreehand(CVUISculptLineFreehand* line)
    {
        POINT a{40, 60}, b{100, 60}, c{160, 60};
        line->Select(&a);
        line->StartDragging(kLeft, &a);
        line->EndDragging(kLeft, &a);
        line->Dragging(0, &b);
        line->Select(&b);
        line->Dragging(0, &c);
        line->Select(&c);
        ASSERT_EQ(line->DClick(kLeft, CPoint(c.x, c.y)), 5);
        ASSERT_TRUE(line->IsAnchored());
    }
    // The view point of an RVS point.
    CVVect4D ViewOf(const CVVect4D& rvs)
    {
        CVCoordinateConverter* converter = unit.GetVolumeData()->GetCoordinateConverter();
        const CVVect4D nvs = converter->ConvertRVStoNVS(CVVect4D(rvs.x, rvs.y, rvs.z));
        return parameter.toView * CVVect4D(nvs.x, nvs.y, nvs.z);
    }
};

TEST_F(LineTools, OffsetGridsByWidthAndZoom)
{
    struct Case {
        bool curve;
        int width;
        double zoom;
        int side;
        double spacing;
    };
    const Case cases[] = {
        {true, 2, 1.0, 3, 1.0},  {false, 2, 1.0, 3, 1.0},  {true, 3, 2.0, 4, 1.0},  {false, 3, 2.0, 2, 2.0},
        {true, 1, 0.5, 4, 0.5},  {false, 1, 0.5, 4, 0.5},  {true, 1, 4.0, 2, 1.0},  {false, 1, 4.0, 1, 4.0},
        {true, 2, 0.0, 3, 1.0},  {false, 2, -1.0, 3, 1.0},
    };
    Widened<CVUISculptLineCurve> curve(&view);
    Widened<CVUISculptLineFreehand> freehand(&view);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.curve ? "curve" : "freehand") << " width " << c.width << " zoom " << c.zoom);
        curve.SetWidth(c.width);
        freehand.SetWidth(c.width);
        int n = 0;
        const std::unique_ptr<CVPoint2D<double>[]> offsets(c.curve ? curve.MakeOffsetList(c.zoom, n)
                                                                     : freehand.MakeOffsetList(c.zoom, n));
        ASSERT_EQ(n, c.side * c.side);
        const double half = (c.side - 1) * c.spacing / 2;
        for (int r = 0; r < c.side; ++r)
            for (int k = 0; k < c.side; ++k) {
                EXPECT_DOUBLE_EQ(offsets[r * c.side + k].x, k * c.spacing - half);
                EXPECT_DOUBLE_EQ(offsets[r * c.side + k].y, r * c.spacing - half);
            }
    }
}

TEST_F(LineTools, TheCutWidensTheLineOnTheFrontPlaneAndClearsIt)
{
    for (const bool isCurve : {true, false}) {
        SCOPED_TRACE(isCurve ? "curve" : "freehand");
        sculpt.requests.clear();
        CVUIComponent* tool = nullptr;
        POINT centre{100, 60};
        if (isCurve) {
            auto* curve = Add<CVUISculptLineCurve>();
            DrawCurve(curve);
            centre = {100, 70};
            tool = curve;
        } else {
            auto* line = Add<CVUISculptLineFreehand>();
            DrawFreehand(line);
            tool = line;
        }
        // Away from the centre handle a right press cuts nothing.
        POINT away{40, 60};
        tool->Dragging(0, &away);
        EXPECT_EQ(tool->StartDragging(kRight, &away), 0);
        EXPECT_TRUE(Lines().empty());
        tool->Dragging(0, &centre);
        EXPECT_EQ(tool->StartDragging(kRight, &centre), 2);
        ASSERT_EQ(Lines().size(), 1u);
        EXPECT_EQ(Lines()[0].view, kViewId);
        // The release of the same click is the cut's.
        EXPECT_EQ(tool->EndDragging(kRight, &centre), 2);
        EXPECT_EQ(tool->EndDragging(kRight, &centre), 0);
        const std::vector<CVVect4D> points = Lines()[0].points;
        ASSERT_GT(points.size(), 100u);
        // Each point is on the front plane within the line's width (2, so one pixel each way)
        // of the drawn line, and the line's whole length is covered (samples a pixel apart).
        double least = 1e9, most = -1e9;
        for (const CVVect4D& p : points) {
            const CVVect4D v = ViewOf(p);
            EXPECT_NEAR(v.z, parameter.depth[0], 1e-9);
            if (!isCurve) {
                EXPECT_LE(std::fabs(v.y - 60), 1.0 + 1e-9);
            }
            least = std::min(least, v.x);
            most = std::max(most, v.x);
        }
        EXPECT_LE(least, 39.0 + 1e-9);
        EXPECT_GE(most, 160.0);
        // No two points of neighbouring samples are closer than the tolerance.
        const double tolerance = isCurve ? 0.5 : 0.1;
        for (std::size_t i = 0; i < points.size(); ++i)
            for (std::size_t j = i + 1; j < std::min(points.size(), i + 18); ++j) {
                const double dx = points[i].x - points[j].x, dy = points[i].y - points[j].y,
                             dz = points[i].z - points[j].z;
                EXPECT_GE(std::sqrt(dx * dx + dy * dy + dz * dz), tolerance) << i << " " << j;
            }
        // The line is gone: Escape has nothing left to clear.
        EXPECT_EQ(tool->KeyDown(27, 1, 0), 0);
        view.RemoveComponent(tool);
    }
}

TEST_F(LineTools, WithoutServicesACutSendsNothing)
{
    auto* curve = Add<CVUISculptLineCurve>();
    DrawCurve(curve);
    POINT centre{100, 70};
    // No sculpt manager: nothing cut, the line stays.
    Table().erase(corbant::kViewerSculptManager);
    EXPECT_EQ(curve->StartDragging(kRight, &centre), 0);
    EXPECT_TRUE(curve->IsAnchored());
    EXPECT_GT(curve->GetCurve().GetNumPoint(), 0);
    // No volume data: the line is cleared all the same, nothing sent.
    Table()[corbant::kViewerSculptManager] = static_cast<IVSculptManager*>(&sculpt);
    relations.unit = nullptr;
    EXPECT_EQ(curve->StartDragging(kRight, &centre), 2);
    EXPECT_FALSE(curve->IsAnchored());
    EXPECT_EQ(curve->GetCurve().GetNumPoint(), 0);
    EXPECT_TRUE(sculpt.requests.empty());
}

TEST_F(LineTools, TheWheelOnTheCentreHandleSetsTheWidth)
{
    auto* line = Add<CVUISculptLineFreehand>();
    DrawFreehand(line);
    POINT centre{100, 60}, away{20, 150};
    line->Dragging(0, &centre);
    struct Step {
        short delta;
        int width;
    };
    for (const Step& s : {Step{120, 3}, Step{120, 3}, Step{-120, 2}, Step{-120, 1}, Step{-120, 1}}) {
        EXPECT_EQ(line->Wheel(0, s.delta, CPoint(centre.x, centre.y)), 2);
        EXPECT_EQ(line->GetLineWidth(), s.width);
    }
    line->Dragging(0, &away);
    EXPECT_EQ(line->Wheel(0, 120, CPoint(away.x, away.y)), 0);
    EXPECT_EQ(line->GetLineWidth(), 1);
}

TEST_F(LineTools, TheAnchoredLineFollowsTheView)
{
    auto* curve = Add<CVUISculptLineCurve>();
    const auto reproject = CVParamIDGen::GenID(CString(), 0, 10104, 0);
    EXPECT_EQ(curve->Update(nullptr, reproject), 0); // nothing anchored
    DrawCurve(curve);
    parameter.toView = CVMatrix4D(1, 0, 0, 9, 0, 1, 0, -4, 0, 0, 1, 0, 0, 0, 0, 1) * parameter.toView;
    EXPECT_EQ(curve->Update(nullptr, reproject), 2);
    const CVPoint3D<double> first = curve->GetCurve().GetPointAt(0);
    EXPECT_NEAR(first.x, 49, 1e-9);
    EXPECT_NEAR(first.y, 56, 1e-9);
    relations.parameter = nullptr;
    EXPECT_EQ(curve->Update(nullptr, reproject), 0);
}

TEST_F(LineTools, CopiesKeepTheLineAndTheirOwnFrame)
{
    auto* line = Add<CVUISculptLineFreehand>();
    DrawFreehand(line);
    CVUISculptLineFreehand copy(*line);
    EXPECT_TRUE(copy.IsAnchored());
    EXPECT_EQ(copy.GetLine().GetNumPoint(), line->GetLine().GetNumPoint());
    EXPECT_EQ(copy.GetAnchor().GetNumPoint(), line->GetAnchor().GetNumPoint());
    CVUISculptLineCurve curve(&view), other(&view);
    other = curve;
    EXPECT_FALSE(other.IsAnchored());
    EXPECT_EQ(other.IsValidToolAttribute(), 0); // 10310 is current, not 10309
}

} // namespace line_tools_test
