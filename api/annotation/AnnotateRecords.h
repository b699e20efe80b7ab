// The annotation element that drawable objects, the annotation parameters, the clipboard and
// both stored forms exchange: kind, number, owner, frame, drawing style and one kind record.
// Records are made with new; an element owns its record (see the release rules of the
// 2D annotation parameter).
#pragma once

#include "api/framework/VCurve.h"
#include "api/framework/VFreehandLine.h"
#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <memory>
#include <vector>

using AnnotatePoint = CVPoint3D<double>;

struct CORBANT_EXPORT ANNOTATE_BASIC {
    virtual ~ANNOTATE_BASIC();
};

struct _ANNOTATE_PROPERTY_LINE {
    int applicable = 0;
    int colour = 0;
    int colourSet = 0;
    int width = 0;
    int style = 0;
    int lineParam1 = 0;
    int lineParam2 = 0;
};

struct _ANNOTATE_PROPERTY_FILL {
    int applicable = 0;
    int noFill = 0;
    int colour = 0;
    int colourSet = 0;
};

struct _ANNOTATE_PROPERTY_FONT {
    // 1 or 3 mean applicable; markings carry 3.
    int applicable = 0;
    int colour = 0;
    int colourSet = 0;
    int size = 0;
    CString faceName;
    int bold = 0;
    int italic = 0;
};

struct _ANNOTATE_PROPERTY_TEXTBOX {
    int applicable = 0;
    int boxShown = 0;
    int noFill = 0;
    int borderColour = 0;
    int borderColourSet = 0;
    int backgroundColour = 0;
    int backgroundColourSet = 0;
};

struct _ANNOTATE_PROPERTY {
    _ANNOTATE_PROPERTY_LINE line;
    _ANNOTATE_PROPERTY_FILL fill;
    _ANNOTATE_PROPERTY_FONT font;
    _ANNOTATE_PROPERTY_TEXTBOX textBox;
    int valid = 0;
};

struct ANNOTATE_INFO {
    int kind = 0;
    int id = 0;
    int ownerIdLow = 0;
    int ownerIdHigh = 0;
    int frameIndex = 0;
    _ANNOTATE_PROPERTY property;
    CString note1;
    CString note2;
    ANNOTATE_BASIC* record = nullptr;
};

// An element that goes with its record (and a graphic object's shape), as ReleaseElement frees it.
struct CORBANT_EXPORT AnnotateElementDeleter {
    void operator()(ANNOTATE_INFO* element) const;
};
using OwnedAnnotateElement = std::unique_ptr<ANNOTATE_INFO, AnnotateElementDeleter>;
CORBANT_EXPORT OwnedAnnotateElement NewAnnotateElement();

// Kind ids of the element.
namespace annotatekind {
constexpr int kTextBox = 1, kText3D = 2, kMemo = 3, kMarking = 4, kArrow = 7, kArrow3D = 8, kLine = 9,
              kMeasureLine = 11, kMeasureLine3D = 12, kAngle = 13, kCurve = 14, kCurve3D = 15,
              kAreaRectangle = 16, kAreaEllipse = 17, kAreaFreehand = 18, kGraphic = 19, kTextObject = 20,
              kCobb = 21, kCenterLine = 22, kCTRatio = 23, kLimbLD = 24, kProfile = 25, kTable = 26,
              kRatio = 28, kCenterLineAngle = 29, kMultipleCobb = 30, kMultipleCircle = 31,
              kAnnotationCurve = 32, kAreaCircle = 33, kStraightArrow = 34, kMeasureLine2 = 35,
              kSpineCobb = 36, kParallelLine = 37, kAcetabular = 38, kSpineBalance = 39,
              kPelvicIncidence = 40, kCTRatio2 = 41;
}

struct ANNOTATE_ANNOTATION : ANNOTATE_BASIC {
    AnnotatePoint p[3];
    CString text;
    int status = 0;
};

struct ANNOTATE_MEMO : ANNOTATE_BASIC {
    AnnotatePoint p[3];
    CString title;
    CString body;
    int status = 0;
};

struct ANNOTATE_MARKING : ANNOTATE_BASIC {
    AnnotatePoint p[2];
    CString text;
    int status = 0;
};

struct ANNOTATE_ANNOTATION_ARROW : ANNOTATE_BASIC {
    AnnotatePoint p[2];
    int status = 0;
};

struct ANNOTATE_ANNOTATION_LINE : ANNOTATE_BASIC {
    AnnotatePoint p[2];
    int status = 0;
};

struct ANNOTATE_MEASURE_LINE : ANNOTATE_BASIC {
    AnnotatePoint p[4];
    CString text;
    int status = 0;
    int furtherValue = 0;
};

struct ANNOTATE_MEASURE_ANGLE : ANNOTATE_BASIC {
    AnnotatePoint p[5];
    CString text;
    int status = 0;
};

struct ANNOTATE_MEASURE_CURVE : ANNOTATE_BASIC {
    CVCurve curve;
    int curveState = 0;
    // x, y and the length shown there. A shallow copy shares them; the last holder frees them.
    std::vector<std::shared_ptr<AnnotatePoint>> labels;
    int furtherValue = 0;
};

struct ANNOTATE_MEASURE_AREA_RECTANGLE : ANNOTATE_BASIC {
    CVVect4D c0{0, 0, 0, 0};
    CVVect4D c1{0, 0, 0, 0};
    AnnotatePoint p2;
    int status = 0;
    CString text;
};

struct ANNOTATE_MEASURE_AREA_ELLIPSE : ANNOTATE_MEASURE_AREA_RECTANGLE {};

struct ANNOTATE_MEASURE_AREA_FREEHAND : ANNOTATE_BASIC {
    CVFreehandLine outline;
    int status = 0;
    CString text;
    // (-1, -1, -1): there is none.
    AnnotatePoint p;
    // The far corner of the text's box as last drawn, in the same image pixels as p; (-1, -1,
    // -1) until the text has been drawn (a record read from the stored annotations).
    AnnotatePoint boxEnd{-1, -1, -1};
};

struct ANNOTATE_GRAPHIC_OBJECT : ANNOTATE_BASIC {
    int graphicType = 0;
    int filled = 0;
    // Owned, but freed by whoever destroys the record, not by this destructor.
    ANNOTATE_BASIC* shape = nullptr;
};

struct ANNOTATE_TEXT_OBJECT : ANNOTATE_BASIC {
    int hasBox = 0;
    int boxFromPresentationState = 0;
    AnnotatePoint p0;
    AnnotatePoint p1;
    CString text;
    int justification = 0;
    int hasAnchor = 0;
    int anchorVisible = 0;
    AnnotatePoint p2;
};

// Records of a fixed set of points and value texts.
template <int Points, int Texts>
struct ANNOTATE_POINTS_RECORD : ANNOTATE_BASIC {
    static constexpr int kPoints = Points;
    static constexpr int kTexts = Texts;
    AnnotatePoint p[Points];
    CString texts[Texts];
    int status = 0;
};

struct ANNOTATE_MEASURE_COBB_ANGLE : ANNOTATE_POINTS_RECORD<10, 3> {};
struct ANNOTATE_MEASURE_SPINE_COBB_ANGLE : ANNOTATE_POINTS_RECORD<10, 3> {
    int simpleMode = 0;
};
struct ANNOTATE_MEASURE_SPINE_PELVIC_INCIDENCE_ANGLE : ANNOTATE_POINTS_RECORD<10, 3> {};
struct ANNOTATE_MEASURE_CENTER_LINE : ANNOTATE_POINTS_RECORD<12, 3> {};
struct ANNOTATE_MEASURE_LIMB_LD : ANNOTATE_POINTS_RECORD<10, 2> {};
struct ANNOTATE_MEASURE_PARALLEL_LINE : ANNOTATE_POINTS_RECORD<10, 2> {};
struct ANNOTATE_MEASURE_ACETABULAR_ANGLE : ANNOTATE_POINTS_RECORD<14, 4> {};
struct ANNOTATE_MEASURE_CT_RATIO : ANNOTATE_POINTS_RECORD<10, 1> {};
struct ANNOTATE_MEASURE_CT_RATIO2 : ANNOTATE_POINTS_RECORD<12, 1> {};
struct ANNOTATE_MEASURE_RATIO : ANNOTATE_POINTS_RECORD<6, 1> {};
struct ANNOTATE_MEASURE_CENTER_LINE_ANGLE : ANNOTATE_POINTS_RECORD<14, 1> {};
struct ANNOTATE_MEASURE_SPINE_BALANCE : ANNOTATE_POINTS_RECORD<8, 1> {};

struct ANNOTATE_MEASURE_MULTIPLE_COBB_ANGLE : ANNOTATE_BASIC {
    // Two points per line, shared with copies; the last holder frees them.
    std::vector<std::shared_ptr<AnnotatePoint>> points;
    AnnotatePoint p;
    // One flag per pair of lines.
    std::vector<int> flags;
    int status = 0;
};

struct ANNOTATE_MULTIPLE_CIRCLE : ANNOTATE_BASIC {
    AnnotatePoint p[2];
};

struct ANNOTATE_ANNOTATION_CURVE : ANNOTATE_BASIC {
    CVCurve curve;
    int curveState = 0;
    // 101 arrow head at the start, 102 at the end, 103 at both.
    int headStyle = 0;
};

struct ANNOTATE_MEASURE_AREA_CIRCLE : ANNOTATE_BASIC {
    AnnotatePoint p[3];
    int status = 0;
    CString text;
};

struct ANNOTATE_MEASURE_PROFILE : ANNOTATE_BASIC {
    AnnotatePoint p[2];
    int status = 0;
};

struct ANNOTATE_MEASURE_TABLE : ANNOTATE_BASIC {
    AnnotatePoint p0;
    int status = 0;
};

struct ANNOTATE_GRAPHIC_OBJECT_POINT : ANNOTATE_BASIC {
    AnnotatePoint p0;
};

struct ANNOTATE_GRAPHIC_OBJECT_POLYLINE : ANNOTATE_BASIC {
    CVFreehandLine line;
    int fillApplicable = 0;
    int shapeParam = 0;
};

struct ANNOTATE_GRAPHIC_OBJECT_INTERPOLATED : ANNOTATE_BASIC {
    CVCurve curve;
    int closed = 0;
};

struct ANNOTATE_GRAPHIC_OBJECT_CIRCLE : ANNOTATE_BASIC {
    AnnotatePoint p[2];
};

struct ANNOTATE_GRAPHIC_OBJECT_ELLIPSE : ANNOTATE_BASIC {
    AnnotatePoint p[2];
    double rotation = 0.0;
};

struct ANNOTATE_GRAPHIC_OBJECT_RECTANGLE : ANNOTATE_BASIC {
    AnnotatePoint p[2];
};

struct ANNOTATE_GRAPHIC_OBJECT_FREEHAND : ANNOTATE_GRAPHIC_OBJECT_POLYLINE {};

// One element body of the annotation text cut into its head and style fields 1 to 20.
struct CLOB_INFO {
    CString head;
    CString fields[20];
};
