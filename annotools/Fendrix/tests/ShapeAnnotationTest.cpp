// Circles, ellipses, rectangles, target marks, points, lines and curves drawn through the
// annotation layer as the view hands it the mouse, and their elements in the parameter.
#include "AnnotateFixture.h"

#include "Fendrix/VUIAnnotateCircle.h"
#include "Fendrix/VUIAnnotateCurve.h"
#include "Fendrix/VUIAnnotateEllipse.h"
#include "Fendrix/VUIAnnotateFreehand.h"
#include "Fendrix/VUIAnnotateInterpolated.h"
#include "Fendrix/VUIAnnotateLine2D.h"
#include "Fendrix/VUIAnnotateMultipleCircle.h"
#include "Fendrix/VUIAnnotatePoint.h"
#include "Fendrix/VUIAnnotatePolyline.h"
#include "ui/User.h"
#include "Fendrix/VUIAnnotateRectangle.h"
#include "Fendrix/VUIAnnotateText.h"
#include "api/annotation/AnnotationParamIds.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Menu.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace shapeannotationtest {

using annotatetest::CellView;
using annotatetest::Host;
using annotatetest::ViewParam;

constexpr unsigned int kLeft = MK_LBUTTON;
constexpr unsigned int kRight = MK_RBUTTON;

int Drag(CellView& view, unsigned int flags, POINT from, POINT to)
{
    CVUIWholeAnnotateManager& layer = *view.layer;
    if (layer.StartDragging(flags, &from) < 2)
        layer.CreateAnnotate(flags, &from);
    layer.Dragging(flags, &to);
    return layer.EndDragging(flags, &to);
}

void Hover(CellView& view, POINT at)
{
    view.layer->Dragging(0, &at);
}

ANNOTATE_GRAPHIC_OBJECT* Graphic(ViewParam& param, int position)
{
    ANNOTATE_INFO* element = param.Images(0).GetAt(position);
    return element != nullptr ? dynamic_cast<ANNOTATE_GRAPHIC_OBJECT*>(element->record) : nullptr;
}

template <typename T>
T* Object(CellView& view, int index)
{
    return dynamic_cast<T*>(view.Manager().GetObjectAt(index));
}

class ShapeTest : public ::testing::Test {
protected:
    void Choose(unsigned int tool) { host.Choose(10200, tool); }
    void SelectionTool() { host.Choose(10100, 10101); }
    Host host;
    ViewParam param;
};

// Window = image * 2 + (10, 20).
TEST_F(ShapeTest, ACircleHasTheDragAsItsDiameterAndIsStoredAsCentreAndRim)
{
    auto view = host.View(param);
    Choose(corbant::kToolCircle);
    EXPECT_EQ(Drag(*view, kLeft, {10, 10}, {21, 10}), 2);
    auto* circle = Object<CVUIAnnotateCircle>(*view, 0);
    ASSERT_NE(circle, nullptr);
    EXPECT_DOUBLE_EQ(circle->GetCentre().x, 15.0);
    EXPECT_DOUBLE_EQ(circle->GetCentre().y, 10.0);
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 5.0);
    ASSERT_EQ(param.Count(0), 1);
    ANNOTATE_GRAPHIC_OBJECT* graphic = Graphic(param, 0);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->graphicType, 4);
    EXPECT_EQ(graphic->filled, 0);
    auto* shape = dynamic_cast<ANNOTATE_GRAPHIC_OBJECT_CIRCLE*>(graphic->shape);
    ASSERT_NE(shape, nullptr);
    EXPECT_DOUBLE_EQ(shape->p[0].x, 2.5);
    EXPECT_DOUBLE_EQ(shape->p[0].y, -5.0);
    EXPECT_DOUBLE_EQ(shape->p[1].x, 5.0);
}

TEST_F(ShapeTest, ClicksWithoutADragLeaveNothing)
{
    auto view = host.View(param);
    for (unsigned int tool : {corbant::kToolCircle, corbant::kToolRectangle, corbant::kToolMultipleCircle}) {
        Choose(tool);
        Drag(*view, kLeft, {100, 100}, {100, 100});
        EXPECT_EQ(view->Manager().GetObjectCount(), 0) << tool;
        EXPECT_EQ(param.Count(0), 0) << tool;
    }
    // The target mark wants the release 2 pixels away in x or y.
    Choose(corbant::kToolMultipleCircle);
    Drag(*view, kLeft, {100, 100}, {101, 101});
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    Drag(*view, kLeft, {100, 100}, {102, 100});
    ASSERT_EQ(view->Manager().GetObjectCount(), 1);
    EXPECT_DOUBLE_EQ(Object<CVUIAnnotateMultipleCircle>(*view, 0)->GetRadius(), 2.0);
}

TEST_F(ShapeTest, ALevelDragKeepsARectangleOfZeroHeightInTheOrderDrawn)
{
    auto view = host.View(param);
    Choose(corbant::kToolRectangle);
    Drag(*view, kLeft, {200, 120}, {100, 120});
    auto* rectangle = Object<CVUIAnnotateRectangle>(*view, 0);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->GetFirst().x, 200);
    EXPECT_EQ(rectangle->GetSecond().x, 100);
    ANNOTATE_GRAPHIC_OBJECT* graphic = Graphic(param, 0);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->graphicType, 6);
}

TEST_F(ShapeTest, DraggingTheTopHandleUpGrowsTheCircleByHalfTheDrag)
{
    auto view = host.View(param);
    Choose(corbant::kToolCircle);
    Drag(*view, kLeft, {100, 150}, {180, 150});  // centre (140, 150), radius 40
    SelectionTool();
    Hover(*view, {140, 110});
    auto* circle = Object<CVUIAnnotateCircle>(*view, 0);
    ASSERT_EQ(circle->GetHitPart(), 5);
    Drag(*view, kLeft, {140, 110}, {140, 100});
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 45.0);
    EXPECT_DOUBLE_EQ(circle->GetCentre().y, 145.0);  // the bottom stays at 190
    EXPECT_DOUBLE_EQ(circle->GetCentre().y + circle->GetRadius(), 190.0);
}

TEST_F(ShapeTest, HitPartsOfTheShapes)
{
    auto view = host.View(param);
    Choose(corbant::kToolRectangle);
    Drag(*view, kLeft, {100, 100}, {200, 160});
    Choose(corbant::kToolCircle);
    Drag(*view, kLeft, {250, 100}, {330, 100});  // centre (290, 100), radius 40
    SelectionTool();
    auto* rectangle = Object<CVUIAnnotateRectangle>(*view, 0);
    auto* circle = Object<CVUIAnnotateCircle>(*view, 1);
    struct Case {
        CVUIAnnotateShape* shape;
        POINT at;
        int part;
    };
    const Case cases[] = {
        {rectangle, {102, 101}, 5},  // first corner
        {rectangle, {101, 158}, 8},  // (first x, second y)
        {rectangle, {198, 102}, 6},  // (second x, first y)
        {rectangle, {199, 159}, 7},  // second corner
        {rectangle, {150, 104}, 9},  // on the border within h/2
        {rectangle, {150, 106}, 0},  // inside, past h/2
        {rectangle, {150, 130}, 0},
        {circle, {290, 61}, 5},
        {circle, {251, 100}, 6},
        {circle, {290, 139}, 7},
        {circle, {329, 100}, 8},
        {circle, {290 + 28, 100 + 28}, 9},  // 39.6 from the centre
        {circle, {290, 100}, 0},
    };
    for (const Case& c : cases) {
        POINT at = c.at;
        EXPECT_EQ(c.shape->HitTest(&at), c.part) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ShapeTest, TheTargetMarksHandleSetsTheRadiusAtOnce)
{
    auto view = host.View(param);
    Choose(corbant::kToolMultipleCircle);
    Drag(*view, kLeft, {100, 100}, {140, 130});
    auto* mark = Object<CVUIAnnotateMultipleCircle>(*view, 0);
    ASSERT_NE(mark, nullptr);
    EXPECT_DOUBLE_EQ(mark->GetCentre().x, 100.0);
    EXPECT_DOUBLE_EQ(mark->GetRadius(), 50.0);
    ASSERT_EQ(param.Count(0), 1);
    EXPECT_EQ(param.Images(0).GetAt(0)->kind, annotatekind::kMultipleCircle);
    SelectionTool();
    Hover(*view, {150, 100});
    ASSERT_EQ(mark->GetHitPart(), 8);
    // Two move events at the same place: the radius is the handle's distance, not half-way.
    POINT press{150, 100};
    POINT to{160, 100};
    view->layer->StartDragging(kLeft, &press);
    view->layer->Dragging(kLeft, &to);
    view->layer->Dragging(kLeft, &to);
    view->layer->EndDragging(kLeft, &to);
    EXPECT_DOUBLE_EQ(mark->GetRadius(), 60.0);
    // Anywhere on the disc hits it.
    POINT between{120, 100};
    EXPECT_EQ(mark->HitTest(&between), 9);
}

TEST_F(ShapeTest, APointIsLeftByAClickAndHitOnlyWithTheSelectionTool)
{
    auto view = host.View(param);
    Choose(corbant::kToolPoint);
    EXPECT_EQ(Drag(*view, kLeft, {50, 60}, {50, 60}), 2);
    ASSERT_EQ(param.Count(0), 1);
    ANNOTATE_GRAPHIC_OBJECT* graphic = Graphic(param, 0);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->graphicType, 1);
    auto* point = Object<CVUIAnnotatePoint>(*view, 0);
    POINT near{54, 64};
    EXPECT_EQ(point->HitTest(&near), 0);  // the point tool is still chosen
    SelectionTool();
    EXPECT_EQ(point->HitTest(&near), 5);
    POINT off{55, 60};
    EXPECT_EQ(point->HitTest(&off), 0);
    // A drag moves it at once; the record follows at the release.
    Hover(*view, {50, 60});
    Drag(*view, kLeft, {50, 60}, {80, 90});
    EXPECT_DOUBLE_EQ(point->GetPoint().x, 80.0);
    auto* shape = dynamic_cast<ANNOTATE_GRAPHIC_OBJECT_POINT*>(Graphic(param, 0)->shape);
    ASSERT_NE(shape, nullptr);
    EXPECT_DOUBLE_EQ(shape->p0.x, 35.0);
}

// Elements as a presentation state or a kept annotation text hands them back.
TEST_F(ShapeTest, ElementsBecomeObjectsAndBadOnesAreRefused)
{
    auto view = host.View(param);
    CVUIAnnotateManager& manager = view->Manager();
    const auto add = [&](int graphicType, ANNOTATE_BASIC* shape, int filled) {
        ANNOTATE_INFO info;
        info.kind = annotatekind::kGraphic;
        auto* graphic = new ANNOTATE_GRAPHIC_OBJECT();
        graphic->graphicType = graphicType;
        graphic->filled = filled;
        graphic->shape = shape;
        info.record = graphic;
        const int result = manager.AddNewAnnotateUI(0, &info, 0);
        CVParamAnnotate2D::ReleaseRecord(&info);
        return result;
    };
    auto* circle = new ANNOTATE_GRAPHIC_OBJECT_CIRCLE();
    circle->p[0] = {20, 30, 0};
    circle->p[1] = {30, 30, 0};
    EXPECT_EQ(add(4, circle, 1), 2);
    auto* ellipse = new ANNOTATE_GRAPHIC_OBJECT_ELLIPSE();
    ellipse->p[0] = {20, 30, 0};
    ellipse->p[1] = {60, 50, 0};
    ellipse->rotation = 0.5;
    EXPECT_EQ(add(5, ellipse, 0), 2);
    EXPECT_EQ(add(4, new ANNOTATE_GRAPHIC_OBJECT_POINT(), 0), 0);   // a circle needs its circle record
    EXPECT_EQ(add(6, new ANNOTATE_GRAPHIC_OBJECT_RECTANGLE(), 2), 0);  // filled is 0 or 1
    EXPECT_EQ(add(1, new ANNOTATE_GRAPHIC_OBJECT_POINT(), -1), 0);
    EXPECT_EQ(add(9, new ANNOTATE_GRAPHIC_OBJECT_POINT(), 0), 0);   // no such graphic type
    ASSERT_EQ(manager.GetObjectCount(), 2);
    auto* shown = Object<CVUIAnnotateCircle>(*view, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_DOUBLE_EQ(shown->GetCentre().x, 50.0);
    EXPECT_DOUBLE_EQ(shown->GetRadius(), 20.0);
    auto* turned = Object<CVUIAnnotateEllipse>(*view, 1);
    ASSERT_NE(turned, nullptr);
    EXPECT_DOUBLE_EQ(turned->GetRotation(), 0.5);
    // Handed back, the circle keeps its fill.
    ANNOTATE_INFO out;
    int type = 0;
    int graphicType = 0;
    shown->GetAnnotateInfo(type, graphicType, &out);
    EXPECT_EQ(graphicType, 4);
    auto* back = dynamic_cast<ANNOTATE_GRAPHIC_OBJECT*>(out.record);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->filled, 1);
    CVParamAnnotate2D::ReleaseRecord(&out);
}

TEST_F(ShapeTest, LevelAndUprightLinesAreHitBesideTheirBody)
{
    auto view = host.View(param);
    ANNOTATE_INFO info;
    info.kind = annotatekind::kLine;
    auto* record = new ANNOTATE_ANNOTATION_LINE();
    // Window (10, 10)-(10, 50) and (10, 10)-(50, 10).
    record->p[0] = {0, -5, 0};
    record->p[1] = {0, 15, 0};
    info.record = record;
    ASSERT_EQ(view->Manager().AddNewAnnotateUI(0, &info, 0), 2);
    record->p[1] = {20, -5, 0};
    ASSERT_EQ(view->Manager().AddNewAnnotateUI(1, &info, 0), 2);
    CVParamAnnotate2D::ReleaseRecord(&info);
    auto* upright = Object<CVUIAnnotateLine2D>(*view, 0);
    auto* level = Object<CVUIAnnotateLine2D>(*view, 1);
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(level, nullptr);
    struct Case {
        CVUIAnnotateLine2D* line;
        POINT at;
        int part;
    };
    const Case cases[] = {{upright, {12, 30}, 7}, {upright, {10, 30}, 7}, {upright, {16, 30}, 0},
                          {level, {14, 10}, 5},   {level, {15, 10}, 7},   {level, {30, 13}, 7},
                          {level, {30, 16}, 0},   {level, {49, 11}, 6}};
    for (const Case& c : cases) {
        POINT at = c.at;
        EXPECT_EQ(c.line->HitTest(&at), c.part) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ShapeTest, ACurveEndedByARightClickTakesItsLineEndStyleFromTheMenuCommands)
{
    auto view = host.View(param);
    Choose(corbant::kToolCurveAnnotation);
    CVUIWholeAnnotateManager& layer = *view->layer;
    POINT first{100, 100};
    POINT second{200, 140};
    POINT third{260, 100};
    if (layer.StartDragging(kLeft, &first) < 2)
        layer.CreateAnnotate(kLeft, &first);
    layer.EndDragging(kLeft, &first);
    layer.Dragging(0, &second);
    layer.StartDragging(kLeft, &second);
    layer.EndDragging(kLeft, &second);
    layer.Dragging(0, &third);
    layer.StartDragging(kRight, &third);
    layer.EndDragging(kRight, &third);
    auto* curve = Object<CVUIAnnotateCurve>(*view, 0);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetCurveMode(), CVUICurve::kModePlaced);
    ASSERT_EQ(param.Count(0), 1);
    auto* record = dynamic_cast<ANNOTATE_ANNOTATION_CURVE*>(param.Images(0).GetAt(0)->record);
    ASSERT_NE(record, nullptr);
    // Two clicks and the right click's place, where the point that followed the pointer stays.
    ASSERT_EQ(record->curve.GetNumPoint(), 3);
    ASSERT_EQ(curve->GetCurve().GetNumPoint(), 3);
    EXPECT_EQ(curve->GetCurve().GetPointAt(1).x, 200.0);
    EXPECT_EQ(curve->GetCurve().GetPointAt(2).x, 260.0);
    EXPECT_EQ(curve->GetCurve().GetPointAt(2).y, 100.0);
    EXPECT_EQ(record->curve.GetPointAt(2).x, 125.0) << "stored on the image: (window - (10, 20)) / 2";
    EXPECT_EQ(record->curve.GetPointAt(2).y, 40.0);
    EXPECT_EQ(record->headStyle, CVUIAnnotateCurve::kPlain);
    // The command of the curve's own menu reaches only the curve whose menu was opened.
    curve->SetPopupMenuOwner();
    EXPECT_EQ(curve->Update(nullptr, CVParamIDGen::GenID(CString(), 0, corbant::kAnnotateLineEndBoth, 0)), 2);
    EXPECT_EQ(curve->GetHeadStyle(), CVUIAnnotateCurve::kBoth);
    record = dynamic_cast<ANNOTATE_ANNOTATION_CURVE*>(param.Images(0).GetAt(0)->record);
    EXPECT_EQ(record->headStyle, CVUIAnnotateCurve::kBoth);
    EXPECT_EQ(curve->Update(nullptr, CVParamIDGen::GenID(CString(), 0, corbant::kAnnotateLineEndStart, 0)), 2);
    EXPECT_EQ(curve->GetHeadStyle(), CVUIAnnotateCurve::kBoth);
}

TEST_F(ShapeTest, AFreehandStrokeOfTwoPointsIsDroppedALongerOneKept)
{
    auto view = host.View(param);
    Choose(corbant::kToolFreehand);
    Drag(*view, kLeft, {100, 100}, {120, 100});  // the press and one point 20 pixels on
    EXPECT_EQ(view->Manager().GetObjectCount(), 0);
    CVUIWholeAnnotateManager& layer = *view->layer;
    POINT at{100, 100};
    if (layer.StartDragging(kLeft, &at) < 2)
        layer.CreateAnnotate(kLeft, &at);
    for (int k = 1; k <= 10; ++k) {
        at = POINT{100 + 10 * k, 100 + 3 * k};
        layer.Dragging(kLeft, &at);
    }
    EXPECT_EQ(layer.EndDragging(kLeft, &at), 2);
    auto* freehand = Object<CVUIAnnotateFreehand>(*view, 0);
    ASSERT_NE(freehand, nullptr);
    EXPECT_EQ(freehand->GetMode(), 3);
    ASSERT_EQ(param.Count(0), 1);
    ANNOTATE_GRAPHIC_OBJECT* graphic = Graphic(param, 0);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->graphicType, 7);
    auto* shape = dynamic_cast<ANNOTATE_GRAPHIC_OBJECT_FREEHAND*>(graphic->shape);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->line.GetNumPoint(), freehand->GetLine().GetNumPoint());
    EXPECT_DOUBLE_EQ(shape->line.GetPointAt(0).x, 45.0);
}

// Loaded lines are resampled at once, so the selection tool picks them on their line.
TEST_F(ShapeTest, LoadedFreehandAndInterpolatedLinesKeepTheirClosedAndFilledFlags)
{
    auto view = host.View(param);
    ANNOTATE_INFO info;
    info.kind = annotatekind::kGraphic;
    auto* graphic = new ANNOTATE_GRAPHIC_OBJECT();
    graphic->graphicType = 7;
    graphic->filled = 1;
    auto* line = new ANNOTATE_GRAPHIC_OBJECT_FREEHAND();
    for (const CVPoint3D<double>& p : {CVPoint3D<double>(20, 20, 0), CVPoint3D<double>(60, 20, 0),
                                       CVPoint3D<double>(60, 60, 0), CVPoint3D<double>(20, 20, 0)})
        line->line.AddPoint(p);
    line->fillApplicable = 1;
    graphic->shape = line;
    info.record = graphic;
    ASSERT_EQ(view->Manager().AddNewAnnotateUI(0, &info, 0), 2);
    CVParamAnnotate2D::ReleaseRecord(&info);
    auto* freehand = Object<CVUIAnnotateFreehand>(*view, 0);
    ASSERT_NE(freehand, nullptr);
    EXPECT_EQ(freehand->IsClosed(), 1);
    SelectionTool();
    POINT onLine{90, 60};  // image (40, 20), on the first side
    EXPECT_EQ(freehand->HitTest(&onLine), 2);
    ANNOTATE_INFO out;
    int type = 0;
    int graphicType = 0;
    freehand->GetAnnotateInfo(type, graphicType, &out);
    auto* back = dynamic_cast<ANNOTATE_GRAPHIC_OBJECT*>(out.record);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->filled, 1);
    EXPECT_EQ(static_cast<ANNOTATE_GRAPHIC_OBJECT_FREEHAND*>(back->shape)->fillApplicable, 1);
    CVParamAnnotate2D::ReleaseRecord(&out);

    ANNOTATE_INFO curveInfo;
    curveInfo.kind = annotatekind::kGraphic;
    auto* curveGraphic = new ANNOTATE_GRAPHIC_OBJECT();
    curveGraphic->graphicType = 3;
    curveGraphic->filled = 1;
    auto* curve = new ANNOTATE_GRAPHIC_OBJECT_INTERPOLATED();
    for (const CVPoint3D<double>& p : {CVPoint3D<double>(100, 20, 0), CVPoint3D<double>(140, 40, 0),
                                       CVPoint3D<double>(100, 60, 0), CVPoint3D<double>(100, 20, 0)})
        curve->curve.AddPoint(p);
    curve->closed = 1;
    curveGraphic->shape = curve;
    curveInfo.record = curveGraphic;
    ASSERT_EQ(view->Manager().AddNewAnnotateUI(1, &curveInfo, 0), 2);
    curveGraphic->filled = 2;
    EXPECT_EQ(view->Manager().AddNewAnnotateUI(2, &curveInfo, 0), 0);
    CVParamAnnotate2D::ReleaseRecord(&curveInfo);
    auto* interpolated = Object<CVUIAnnotateInterpolated>(*view, 1);
    ASSERT_NE(interpolated, nullptr);
    EXPECT_EQ(interpolated->IsClosed(), 1);
    EXPECT_EQ(interpolated->IsFilled(), 1);
    EXPECT_EQ(interpolated->GetCurve().GetNumPoint(), 4);
    EXPECT_EQ(view->Manager().GetObjectCount(), 2);
}

TEST(TextObject, OrientationFollowsTheOrderOfTheBoxCorners)
{
    struct Case {
        double x0, y0, x1, y1;
        int orientation, rotated;
    };
    const Case cases[] = {{100, 100, 300, 150, 0, 0},   {100, 100, 110, 200, 270, 1}, {100, 200, 300, 100, 90, 0},
                          {100, 200, 110, 100, 90, 0},  {300, 200, 100, 100, 180, 0}, {110, 200, 100, 100, 90, 1},
                          {300, 100, 100, 150, 0, 1},   {300, 100, 290, 300, 270, 0}, {100, 200, 300, 190, 180, 1}};
    for (const Case& c : cases) {
        int rotated = -1;
        EXPECT_EQ(CVUIAnnotateText::Orientation(c.x0, c.y0, c.x1, c.y1, rotated), c.orientation) << c.x0 << "," << c.y0;
        EXPECT_EQ(rotated, c.rotated) << c.x0 << "," << c.y0;
    }
}

TEST(TextObject, LinesAreLaidOutByTheJustification)
{
    struct Case {
        int justification, left, right;
    };
    for (const Case& c : {Case{3, 140, 260}, Case{2, 180, 300}, Case{0, 100, 220}}) {
        int left = 0;
        int right = 0;
        CVUIAnnotateText::LineSpan(100, 300, {80, 120}, c.justification, left, right);
        EXPECT_EQ(left, c.left) << c.justification;
        EXPECT_EQ(right, c.right) << c.justification;
    }
    const CRect box(100, 100, 200, 140);
    EXPECT_EQ(CVUIAnnotateText::NearestPoint(box, CPoint(150, 300)), CPoint(150, 140));
    EXPECT_EQ(CVUIAnnotateText::NearestPoint(box, CPoint(0, 0)), CPoint(100, 100));
    EXPECT_EQ(CVUIAnnotateText::NearestPoint(box, CPoint(400, 120)), CPoint(200, 120));
}

TEST_F(ShapeTest, ATextObjectIsPickedOnItsBoxAndAnchorAndKeepsItsBox)
{
    auto view = host.View(param);
    ANNOTATE_INFO info;
    info.kind = annotatekind::kTextObject;
    auto* record = new ANNOTATE_TEXT_OBJECT();
    record->hasBox = 1;
    record->boxFromPresentationState = 1;
    record->p0 = {50, 40, 0};   // window (110, 100)
    record->p1 = {100, 60, 0};  // window (210, 140)
    record->hasAnchor = 1;
    record->anchorVisible = 1;
    record->p2 = {150, 100, 0};  // window (310, 220)
    record->text = L"two\nlines";
    info.record = record;
    ASSERT_EQ(view->Manager().AddNewAnnotateUI(0, &info, 0), 2);
    CVParamAnnotate2D::ReleaseRecord(&info);
    auto* text = dynamic_cast<CVUIAnnotateText*>(view->Manager().GetObjectAt(0));
    ASSERT_NE(text, nullptr);
    POINT inBox{150, 120};
    POINT onAnchor{313, 218};
    POINT away{250, 180};
    EXPECT_EQ(text->HitTest(&inBox), 0);  // not with a drawing tool
    SelectionTool();
    EXPECT_EQ(text->HitTest(&inBox), CVUIAnnotateText::kBox);
    EXPECT_EQ(text->HitTest(&onAnchor), CVUIAnnotateText::kAnchor);
    EXPECT_EQ(text->HitTest(&away), 0);
    EXPECT_EQ(text->DClick(kLeft, CPoint(150, 120)), 100);
    EXPECT_EQ(text->DClick(kLeft, CPoint(250, 180)), 0);
    // A group move takes the anchor only.
    text->SetMultiSelected(1);
    EXPECT_EQ(text->MoveThis(CPoint(-10, 0)), 2);
    EXPECT_DOUBLE_EQ(text->GetAnchor().x, 320.0);
    ANNOTATE_INFO out;
    int type = 0;
    int graphicType = 0;
    text->GetAnnotateInfo(type, graphicType, &out);
    auto* back = dynamic_cast<ANNOTATE_TEXT_OBJECT*>(out.record);
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->p0.x, 50.0);
    EXPECT_DOUBLE_EQ(back->p1.y, 60.0);
    EXPECT_EQ(back->boxFromPresentationState, 1);
    EXPECT_DOUBLE_EQ(back->p2.x, 155.0);
    CVParamAnnotate2D::ReleaseRecord(&out);
}

TEST(TextObject, TurnedLayoutsStepTheLinesAcrossOrUpTheBox)
{
    // Corners (x0, y0, x1, y1) as the record orders them; line height 10; lines of 30 x 10, 20 x 10.
    struct Case {
        CRect corners;
        int orientation, rotated;
        CRect second, covered;
    };
    const std::vector<CSize> lines = {CSize(30, 10), CSize(20, 10)};
    const Case cases[] = {
        {CRect(100, 100, 110, 300), 270, 1, CRect(100, 100, 90, 300), CRect(80, 100, 110, 300)},
        {CRect(100, 200, 300, 100), 90, 0, CRect(110, 200, 120, 100), CRect(100, 170, 120, 200)},
        {CRect(300, 200, 100, 100), 180, 0, CRect(300, 190, 100, 180), CRect(270, 180, 300, 200)},
        {CRect(300, 100, 100, 150), 0, 1, CRect(100, 110, 300, 120), CRect(100, 100, 300, 170)},
    };
    for (const Case& c : cases) {
        int rotated = -1;
        ASSERT_EQ(CVUIAnnotateText::Orientation(c.corners.left, c.corners.top, c.corners.right, c.corners.bottom, rotated),
                  c.orientation);
        ASSERT_EQ(rotated, c.rotated);
        EXPECT_EQ(CVUIAnnotateText::TurnedLineRect(c.orientation, c.rotated, c.corners, 10, 1), c.second)
            << c.orientation;
        EXPECT_EQ(CVUIAnnotateText::TurnedTextRect(c.orientation, c.rotated, c.corners, lines), c.covered)
            << c.orientation;
    }
}

// The ink of a text object drawn on black.
struct TextInk {
    int minX = 100000, minY = 100000, maxX = -1, maxY = -1;
};

TextInk DrawnInk(CVUIAnnotateText& text)
{
    constexpr int kSide = 400;
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    CBitmap bitmap;
    memory.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, kSide, kSide);
    memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, kSide, kSide, RGB(0, 0, 0));
    ::ReleaseDC(nullptr, screen.Detach());
    text.Draw(&memory);
    TextInk ink;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (memory.GetPixel(x, y) != RGB(0, 0, 0)) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

TEST_F(ShapeTest, ATurnedTextObjectDrawsItsLinesAcrossOrUpItsBox)
{
    auto view = host.View(param);
    struct Case {
        CVPoint3D<double> p0, p1;  // window (p * 2 + (10, 20))
    };
    // A tall narrow box from (110, 100) to (120, 220): 270, rotated, the lines from x 120 leftwards
    // along the top; a box from (210, 140) to (110, 100): 180, the second line above the first.
    const Case cases[] = {{{50, 40, 0}, {55, 100, 0}}, {{100, 60, 0}, {50, 40, 0}}};
    for (int k = 0; k < 2; ++k) {
        ANNOTATE_INFO info;
        info.kind = annotatekind::kTextObject;
        auto* record = new ANNOTATE_TEXT_OBJECT();
        record->hasBox = 1;
        record->p0 = cases[k].p0;
        record->p1 = cases[k].p1;
        record->text = L"HHHH\nHH";
        info.record = record;
        ASSERT_EQ(view->Manager().AddNewAnnotateUI(k, &info, 0), 2);
        CVParamAnnotate2D::ReleaseRecord(&info);
    }
    auto* tall = dynamic_cast<CVUIAnnotateText*>(view->Manager().GetObjectAt(0));
    auto* upside = dynamic_cast<CVUIAnnotateText*>(view->Manager().GetObjectAt(1));
    ASSERT_NE(tall, nullptr);
    ASSERT_NE(upside, nullptr);
    tall->Show(0);
    const TextInk up = DrawnInk(*upside);
    // Two lines upwards from the box's first corner: the covered rectangle is two lines high.
    const CRect covered = upside->ShownBox();
    const int h = covered.Height() / 2;
    ASSERT_GT(h, 3);
    EXPECT_EQ(covered.bottom, 140);
    EXPECT_EQ(covered.right, 210);
    EXPECT_GE(up.minX, 210);
    EXPECT_LT(up.minY, 140);
    EXPECT_GE(up.minY, 140 - h);
    EXPECT_LE(up.maxY, 140 + h + 1);
    upside->Show(0);
    tall->Show(1);
    const TextInk turned = DrawnInk(*tall);
    EXPECT_EQ(tall->ShownBox().right, 120);
    EXPECT_EQ(tall->ShownBox().top, 100);
    // Both lines on the box's top row of text, the second one line height left of the first.
    EXPECT_GE(turned.minY, 100);
    EXPECT_LE(turned.maxY, 100 + h + 1);
    EXPECT_GE(turned.minX, 120 - h);
    EXPECT_LE(turned.minX, 120 - h + 3);
}

TEST_F(ShapeTest, ALoadedClosedPolylineIsFilledOnlyWhenItsRecordSaysSo)
{
    auto view = host.View(param);
    for (int filled : {1, 0}) {
        ANNOTATE_INFO info;
        info.kind = annotatekind::kGraphic;
        auto* graphic = new ANNOTATE_GRAPHIC_OBJECT();
        graphic->graphicType = 2;
        graphic->filled = filled;
        auto* shape = new ANNOTATE_GRAPHIC_OBJECT_POLYLINE();
        // Window (110, 120), (210, 120), (210, 220), closed.
        for (const CVPoint3D<double>& p : {CVPoint3D<double>(50, 50, 0), CVPoint3D<double>(100, 50, 0),
                                           CVPoint3D<double>(100, 100, 0), CVPoint3D<double>(50, 50, 0)})
            shape->line.AddPoint(p);
        shape->fillApplicable = 1;
        graphic->shape = shape;
        info.record = graphic;
        ASSERT_EQ(view->Manager().AddNewAnnotateUI(filled, &info, 0), 2);
        CVParamAnnotate2D::ReleaseRecord(&info);
    }
    auto* full = Object<CVUIAnnotatePolyline>(*view, 0);
    auto* empty = Object<CVUIAnnotatePolyline>(*view, 1);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(empty, nullptr);
    _ANNOTATE_PROPERTY property;
    full->GetProperty(&property);
    // A filled graphic that carries no colour of its own (a head in a presentation state) is
    // filled in its line's colour.
    EXPECT_EQ(property.fill.colour, property.line.colour);
    const COLORREF inside = static_cast<COLORREF>(property.fill.colour) == RGB(0, 0, 0)
                                ? RGB(0, 128, 255) : static_cast<COLORREF>(property.fill.colour);
    property.fill.colour = inside;
    full->SetProperty(&property);
    empty->SetProperty(&property);
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    CBitmap bitmap;
    memory.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, 300, 300);
    memory.SelectObject(&bitmap);
    ::ReleaseDC(nullptr, screen.Detach());
    for (CVUIAnnotatePolyline* polyline : {full, empty}) {
        memory.FillSolidRect(0, 0, 300, 300, RGB(0, 0, 0));
        polyline->Draw(&memory);
        // Inside the triangle, and outside it beside its slanted side.
        EXPECT_EQ(memory.GetPixel(190, 150) == inside, polyline == full);
        EXPECT_EQ(memory.GetPixel(150, 190), RGB(0, 0, 0));
    }
}

TEST_F(ShapeTest, APolylineIsClickedVertexByVertexAndEndedByARightClick)
{
    auto view = host.View(param);
    Choose(corbant::kToolPolyline);
    CVUIWholeAnnotateManager& layer = *view->layer;
    const POINT clicks[] = {{100, 100}, {200, 100}, {200, 160}};
    for (POINT at : clicks) {
        if (layer.StartDragging(kLeft, &at) < 2)
            layer.CreateAnnotate(kLeft, &at);
        layer.EndDragging(kLeft, &at);
        POINT next{at.x + 5, at.y + 5};
        layer.Dragging(0, &next);
    }
    POINT last{120, 170};
    layer.Dragging(0, &last);
    layer.StartDragging(kRight, &last);
    EXPECT_EQ(layer.EndDragging(kRight, &last), 2);
    auto* polyline = Object<CVUIAnnotatePolyline>(*view, 0);
    ASSERT_NE(polyline, nullptr);
    ASSERT_EQ(polyline->ShownPoints().size(), 4U);
    EXPECT_EQ(polyline->IsClosed(), 0);
    ASSERT_EQ(param.Count(0), 1);
    auto* shape = dynamic_cast<ANNOTATE_GRAPHIC_OBJECT_POLYLINE*>(Graphic(param, 0)->shape);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->line.GetNumPoint(), 4);
    EXPECT_DOUBLE_EQ(shape->line.GetPointAt(3).x, 55.0);
    // One click and a right click leave too little: the line goes.
    POINT at{300, 200};
    if (layer.StartDragging(kLeft, &at) < 2)
        layer.CreateAnnotate(kLeft, &at);
    layer.StartDragging(kRight, &at);
    layer.EndDragging(kRight, &at);
    EXPECT_EQ(view->Manager().GetObjectCount(), 1);
}

TEST(CurveMenu, StyleItemsMarkTheCurrentStyle)
{
    EXPECT_EQ(CVUIAnnotateCurve::StyleItemText(3, CVUIAnnotateCurve::kPlain), CString(L"\u221A default (\u2500)"));
    EXPECT_EQ(CVUIAnnotateCurve::StyleItemText(0, CVUIAnnotateCurve::kPlain), CString(L"  Start (\u2190)"));
    EXPECT_EQ(CVUIAnnotateCurve::StyleItemText(2, CVUIAnnotateCurve::kBoth), CString(L"\u221A Both (\u2194)"));
    HMENU menu = CVUIAnnotateCurve::MakeStyleMenu(CVUIAnnotateCurve::kEnd);
    ASSERT_EQ(::GetMenuItemCount(menu), 4);
    const UINT ids[] = {51003, 51004, 51005, 51006};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(::GetMenuItemID(menu, i), ids[i]);
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, 1, text, 63, MF_BYPOSITION);
    EXPECT_EQ(CString(text), CString(L"\u221A End (\u2192)"));
    ::DestroyMenu(menu);
}

TEST(CurveMenu, HeadsPointAtTheTipAndVanishBelowAPixel)
{
    POINT corners[3];
    ASSERT_TRUE(CVUIAnnotateCurve::HeadCorners({30, 10, 0}, {10, 10, 0}, 12, corners));
    EXPECT_EQ(corners[0].x, 10);
    EXPECT_EQ(corners[1].x, 22);
    EXPECT_EQ(std::abs(corners[1].y - corners[2].y), 12);
    EXPECT_FALSE(CVUIAnnotateCurve::HeadCorners({10.5, 10.5, 0}, {10, 10, 0}, 12, corners));
}

TEST(Ellipse, BezierPointsOfAnUnturnedBoxRunRoundItsEdges)
{
    POINT points[13];
    CVUIAnnotateEllipse::BezierPoints(CRect(0, 0, 40, 20), 0.0, points);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[0].y, 10);
    EXPECT_EQ(points[3].x, 20);
    EXPECT_EQ(points[3].y, 0);
    EXPECT_EQ(points[6].x, 40);
    EXPECT_EQ(points[9].y, 20);
    EXPECT_EQ(points[12].x, points[0].x);
    // A quarter turn puts the left handle above the centre.
    CVUIAnnotateEllipse::BezierPoints(CRect(0, 0, 40, 20), M_PI / 2, points);
    EXPECT_EQ(points[0].x, 20);
    EXPECT_EQ(points[0].y, -10);
}

} // namespace shapeannotationtest
