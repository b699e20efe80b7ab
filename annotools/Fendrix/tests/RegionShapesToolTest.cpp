// Ellipse, circle and freehand regions drawn with the mouse on a cell: creation and its
// refusals, handles and their drags, the freehand outline's closing, centre mark and text-box
// place, the texts' form before and after a recalculation, and their records.
#include "AnnotateFixture.h"

#include "Fendrix/VUIMeasureAreaCircle.h"
#include "Fendrix/VUIMeasureAreaEllipse.h"
#include "Fendrix/VUIMeasureAreaFreehand.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VTICManager.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace regionshapestooltest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

constexpr unsigned int kLeft = MK_LBUTTON;

class Regions : public ::testing::Test {
protected:
    Regions()
    {
        host.curves = &curves;
        lookups.SetViewer(corbant::kViewerRelationManager, &host.relations);
        lookups.SetViewer(corbant::kViewerPropertyManager, &host.properties);
        CXMsgBox::SetAnswerHook([this](const CString& text, int) {
            messages.push_back(text);
            return 1;
        });
        // Window = image, so that window points are the image's own numbers.
        param.zoom = 1.0;
        param.pan[0] = param.pan[1] = 0.0;
    }
    ~Regions() override { CXMsgBox::SetAnswerHook(nullptr); }

    void Press(CellView& view, POINT at)
    {
        if (view.layer->StartDragging(kLeft, &at) < 2)
            view.layer->CreateAnnotate(kLeft, &at);
    }
    int Stroke(CellView& view, const std::vector<POINT>& points)
    {
        Press(view, points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            POINT p = points[i];
            view.layer->Dragging(kLeft, &p);
        }
        POINT last = points.back();
        return view.layer->EndDragging(kLeft, &last);
    }

    Host host;
    ScopedLookups lookups;
    CVTICManager curves;
    ViewParam param;
    std::vector<CString> messages;
};


TEST_F(Regions, ACircleDraggedByItsDiameterHasItsHandlesAndKeepsTheOppositePoint)
{
    host.Choose(10200, corbant::kToolAreaCircle3D);
    auto view = host.View(param);
    Stroke(*view, {{100, 100}, {121, 100}});
    ASSERT_EQ(view->Manager().GetObjectCount(), 1);
    auto* circle = dynamic_cast<CVUIMeasureAreaCircle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->GetCentre().x, 110.0);
    EXPECT_DOUBLE_EQ(circle->GetCentre().y, 100.0);
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 10.0);
    // Handles: top, bottom, left, right.
    const struct {
        POINT at;
        int code;
    } handles[] = {{{110, 90}, 5}, {{110, 110}, 7}, {{100, 100}, 6}, {{120, 100}, 8}};
    for (const auto& h : handles) {
        POINT at = h.at;
        EXPECT_EQ(circle->HitTest(&at), h.code) << h.at.x << "," << h.at.y;
    }
    ASSERT_EQ(param.Count(0), 1);
    const auto* record = dynamic_cast<const ANNOTATE_MEASURE_AREA_CIRCLE*>(param.Images(0).GetAt(0)->record);
    ASSERT_NE(record, nullptr);
    // The image at the middles of the window pixels (window = image here).
    EXPECT_DOUBLE_EQ(record->p[0].x, 110.5);
    EXPECT_DOUBLE_EQ(record->p[1].x, 120.5);
    EXPECT_EQ(record->status, 4);

    // The top handle dragged to y = 80: radius 15 about y = 95, the bottom point stays.
    host.Choose(10100, 10101);
    POINT top{110, 90};
    POINT to{110, 80};
    view->layer->Dragging(0, &top);
    view->layer->StartDragging(kLeft, &top);
    view->layer->Dragging(kLeft, &to);
    EXPECT_DOUBLE_EQ(circle->GetWorkingRadius(), 15.0);
    EXPECT_DOUBLE_EQ(circle->GetWorkingCentre().y, 95.0);
    view->layer->EndDragging(kLeft, &to);
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 15.0);
    EXPECT_DOUBLE_EQ(circle->GetCentre().y + circle->GetRadius(), 110.0);

    // A zoom and pan move the circle with the image: its centre, image 110.5, on the window
    // pixel that shows it, 110.5 * 2 + 10.
    param.zoom = 2.0;
    param.pan[0] = 10;
    circle->UpdateImgData(1);
    EXPECT_DOUBLE_EQ(circle->GetCentre().x, 231.0);
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 30.0);
}

TEST_F(Regions, ACircleReleasedOnItsPressIsDroppedAndTheManagerKeepsItsDiameter)
{
    host.Choose(10200, corbant::kToolAreaCircle3D);
    auto view = host.View(param);
    Stroke(*view, {{50, 50}, {50, 50}});
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    Stroke(*view, {{40, 40}, {60, 40}});
    ASSERT_EQ(view->Manager().GetObjectCount(), 1);
    auto* circle = dynamic_cast<CVUIMeasureAreaCircle*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(circle, nullptr);
    // The diameter from the circle's area: 2 sqrt(area / pi).
    const double area = circle->GetArea();
    EXPECT_GT(area, 0.0);
    EXPECT_NEAR(view->Manager().GetMeasureDiameter(), 2 * std::sqrt(area / M_PI), 1e-9);
    // "Properties.." with a new diameter of 40 pixels: the manager hands the circle a radius of
    // 20 window pixels about its centre.
    const CVUIMeasureTool::Point centre = circle->GetCentre();
    view->Manager().SetMeasureNewDiameter(40.0);
    EXPECT_EQ(view->Manager().SetMeasureNewRadius(0), 2);
    EXPECT_DOUBLE_EQ(circle->GetWorkingRadius(), 20.0);
    EXPECT_EQ(circle->RedrawWithResizeRadius(), 2);
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 20.0);
    EXPECT_DOUBLE_EQ(circle->GetCentre().x, centre.x);
    EXPECT_EQ(view->Manager().SetMeasureNewRadius(5), 0);
    // Without the calculator the conversions answer 0.
    host.withCalculator = false;
    EXPECT_EQ(circle->ConvertDiameterToRadius(1, 0, 20.0), 0.0);
    EXPECT_EQ(circle->ConvertRadiusToDiameter(1, 0), 0.0);
}

TEST_F(Regions, AnEllipseOnOneRowStaysItsTopHandleMovesOnlyTheTopAndARecordComesBack)
{
    host.Choose(10200, corbant::kToolAreaEllipse);
    auto view = host.View(param);
    Stroke(*view, {{30, 30}, {30, 30}});
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    Stroke(*view, {{30, 30}, {60, 30}});
    EXPECT_EQ(view->Manager().GetObjectCount(), 1);
    Stroke(*view, {{100, 100}, {160, 140}});
    ASSERT_EQ(view->Manager().GetObjectCount(), 2);
    auto* ellipse = dynamic_cast<CVUIMeasureAreaEllipse*>(view->Manager().GetObjectAt(1));
    ASSERT_NE(ellipse, nullptr);
    POINT top{130, 100};
    EXPECT_EQ(ellipse->HitTest(&top), CVUIMeasureAreaEllipse::kHitTop);
    host.Choose(10100, 10101);
    POINT to{130, 90};
    view->layer->Dragging(0, &top);
    view->layer->StartDragging(kLeft, &top);
    view->layer->Dragging(kLeft, &to);
    view->layer->EndDragging(kLeft, &to);
    EXPECT_EQ(ellipse->GetCorners(), CRect(100, 90, 160, 140));
    // Its record is the ellipse's kind and loads back.
    const ANNOTATE_INFO* element = param.Images(0).GetAt(1);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->kind, annotatekind::kAreaEllipse);
    EXPECT_NE(dynamic_cast<const ANNOTATE_MEASURE_AREA_ELLIPSE*>(element->record), nullptr);
    view->Manager().SyncAnnotate();
    auto* rebuilt = dynamic_cast<CVUIMeasureAreaEllipse*>(view->Manager().GetObjectAt(1));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetCorners(), CRect(100, 90, 160, 140));
}

TEST_F(Regions, AFreehandOutlineClosesItsCentreMarkAloneHitsAndItsBoxSitsByTheEnds)
{
    host.Choose(10200, corbant::kToolAreaFreehand);
    auto view = host.View(param);
    // A click, and a drag adding one point, leave nothing.
    EXPECT_EQ(Stroke(*view, {{10, 10}}), 2);
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    Stroke(*view, {{10, 10}, {20, 10}});
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);

    // Moves 2 pixels away append nothing, 3 pixels away append.
    Press(*view, {10, 10});
    ASSERT_EQ(view->Manager().GetObjectCount(), 1);
    auto* freehand = dynamic_cast<CVUIMeasureAreaFreehand*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(freehand, nullptr);
    POINT near{12, 10};
    view->layer->Dragging(kLeft, &near);
    EXPECT_EQ(freehand->GetOutline().GetNumPoint(), 1);
    POINT far{13, 10};
    view->layer->Dragging(kLeft, &far);
    EXPECT_EQ(freehand->GetOutline().GetNumPoint(), 2);
    for (POINT p : {POINT{20, 10}, POINT{20, 20}})
        view->layer->Dragging(kLeft, &p);
    POINT end{20, 20};
    view->layer->EndDragging(kLeft, &end);
    ASSERT_EQ(freehand->GetState(), 3);
    const CVFreehandLine& outline = freehand->GetOutline();
    ASSERT_EQ(outline.GetNumPoint(), 5);
    // Closed on its first point, the middle of the window pixel (10, 10).
    EXPECT_EQ(outline.GetPointAt(4).x, 10.5);
    EXPECT_EQ(outline.GetPointAt(4).y, 10.5);
    // The centre mark is point (5 - 1) / 2 = 2, (20, 10), hit within 15 pixels; the outline's
    // other points are not.
    POINT mark{20 + 15, 10};
    EXPECT_EQ(freehand->HitTest(&mark), 2);
    POINT beyond{20 + 16, 10};
    EXPECT_EQ(freehand->HitTest(&beyond), 0);
    POINT corner{20, 26};
    EXPECT_EQ(freehand->HitTest(&corner), 0);
    // Its samples lie in a rectangle round it, not in one that cuts it.
    EXPECT_EQ(freehand->IsThisInRect(CRect(0, 0, 40, 40)), 1);
    EXPECT_EQ(freehand->IsThisInRect(CRect(0, 0, 15, 40)), 0);
    // First (10, 10), last drawn (20, 20): the box at (23, 23).
    EXPECT_EQ(freehand->GetTextBoxAnchor(), CPoint(23, 23));
    ASSERT_NE(freehand->GetTextBox(), nullptr);

    // Stored with its image outline and status 3; GetAnnotateInfo leaves the text empty.
    ASSERT_EQ(param.Count(0), 1);
    const ANNOTATE_INFO* element = param.Images(0).GetAt(0);
    EXPECT_EQ(element->kind, annotatekind::kAreaFreehand);
    const auto* record = dynamic_cast<const ANNOTATE_MEASURE_AREA_FREEHAND*>(element->record);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->status, 3);
    EXPECT_EQ(record->outline.GetNumPoint(), 5);
    EXPECT_FALSE(record->text.IsEmpty());
    ANNOTATE_INFO info;
    int kind = 0;
    int graphic = 0;
    freehand->GetAnnotateInfo(kind, graphic, &info);
    const std::unique_ptr<ANNOTATE_BASIC> owned(info.record);
    EXPECT_EQ(kind, annotatekind::kAreaFreehand);
    EXPECT_TRUE(dynamic_cast<ANNOTATE_MEASURE_AREA_FREEHAND*>(info.record)->text.IsEmpty());
    // The region is filed with the curve manager.
    EXPECT_EQ(curves.GetTICArrayforSeriesKey(CString()).size(), 1u);
}

TEST_F(Regions, FreehandBoxPlacesAndTextsKeepTheirFormAfterARecalculation)
{
    const struct {
        std::vector<POINT> stroke;
        CPoint box;
    } cases[] = {
        {{{30, 10}, {40, 30}, {20, 20}}, CPoint(33, 23)},
        {{{10, 10}, {30, 40}, {10, 30}}, CPoint(13, 33)},
    };
    host.Choose(10200, corbant::kToolAreaFreehand);
    auto view = host.View(param);
    for (const auto& c : cases) {
        view->Manager().RemoveViewAnnotate();
        Stroke(*view, c.stroke);
        ASSERT_EQ(view->Manager().GetObjectCount(), 1);
        auto* freehand = dynamic_cast<CVUIMeasureAreaFreehand*>(view->Manager().GetObjectAt(0));
        ASSERT_NE(freehand, nullptr);
        EXPECT_EQ(freehand->GetTextBoxAnchor(), c.box);
    }
    // Without pixel spacing: "%.2fpt2" and "%.0fpt", and the same form after a recalculation.
    auto* freehand = dynamic_cast<CVUIMeasureAreaFreehand*>(view->Manager().GetObjectAt(0));
    const CString before = freehand->GetShownText();
    EXPECT_EQ(before.Find(L"Area : "), 0) << before.GetString();
    EXPECT_NE(before.Find(L"pt2"), -1);
    const int at = before.Find(L"Length : ");
    ASSERT_NE(at, -1);
    EXPECT_EQ(before.Mid(at).Find(L"."), -1) << before.GetString();
    freehand->UpdateAnnotateValue();
    EXPECT_EQ(freehand->GetShownText(), before);
    // With pixel spacing the unit of the options, in both.
    param.spacing = {0.5, 0.4};
    view->Manager().RemoveViewAnnotate();
    Stroke(*view, {{10, 10}, {30, 40}, {10, 30}});
    freehand = dynamic_cast<CVUIMeasureAreaFreehand*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(freehand, nullptr);
    const CString calibrated = freehand->GetShownText();
    EXPECT_NE(calibrated.Find(L"mm"), -1) << calibrated.GetString();
    freehand->UpdateAnnotateValue();
    EXPECT_EQ(freehand->GetShownText(), calibrated);
}

} // namespace regionshapestooltest
