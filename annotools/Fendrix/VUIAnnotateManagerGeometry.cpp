// The services the manager gives its objects: point conversions, drawing aids, geometry,
// ratios, the tool cursor, option reads and the units of lengths and areas.
#include "Fendrix/VUIAnnotateManager.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIWholeAnnotateManager.h"
#include "Wendril/EXResMngr.h"
#include "api/annotation/AnnotationToolIds.h"
#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/IVParameter.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/StudyListRequestIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <vector>

namespace vuiannotatemanagergeometry {

using Point = CVPoint3D<double>;

// The match is exact and case-sensitive, unlike NameIn. Units named here have their points
// converted by the view parameter's own answer and not by a viewing matrix.
bool IsFlat(const CString& unit)
{
    return unit == L"2D" || unit == L"FMX" || unit == L"Mammo";
}

// Ignores case, so "mpr" and "MPR" are the same unit here. An empty unit matches none of the names
// the callers pass.
bool NameIn(const CString& unit, std::initializer_list<LPCWSTR> names)
{
    for (LPCWSTR name : names)
        if (unit.CompareNoCase(name) == 0)
            return true;
    return false;
}

// A point converted by the flat view's own answer to the given id; the origin when it has none.
Point FlatConvert(IVParameter* params, unsigned int id, int index, const Point& point)
{
    // GetParam works on untyped buffers, so the point travels as plain arrays of three doubles: in
    // carries the question, out receives the answer.
    double in[3] = {point.x, point.y, point.z};
    double out[3] = {0, 0, 0};
    // An answer of zero or less counts as none. The caller then gets the origin and cannot tell it
    // from a point that really converts to the origin.
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, id, index), out, in) <= 0)
        return Point(0, 0, 0);
    return Point(out[0], out[1], out[2]);
}

// A point through a view matrix that may carry a perspective: divided by w where w is not 1.
Point Transformed(const CVMatrix4D& matrix, const Point& point)
{
    // The fourth coordinate is 1 so that the translation part of the matrix takes effect on the
    // point.
    const CVVect4D v = matrix * CVVect4D(point.x, point.y, point.z, 1.0);
    // With w at 0 there is nothing to divide by, and with w at 1 the division would change
    // nothing. A product of (20, 40, 10) with w = 2 takes the division below and gives (10, 20,
    // 5).
    if (v.w == 0.0 || v.w == 1.0)
        return Point(v.x, v.y, v.z);
    return Point(v.x / v.w, v.y / v.w, v.z / v.w);
}

} // namespace vuiannotatemanagergeometry

// Takes a point of the view to the image or volume, the reverse of VP2IP. Flat units ask the
// parameter for the conversion; the others go through the inverse of the viewing matrix. The
// origin stands for "no conversion", so a caller that must tell the two apart has to check the
// view and its parameter first.
CVPoint3D<double> CVUIAnnotateManager::IP2VP(CVPoint3D<double> point)
{
    using vuiannotatemanagergeometry::Point;
    IVParameter* params = ViewParameter();
    // The view is needed as well as the parameter, because the matrix is addressed by the view's
    // FU index.
    if (params == nullptr || m_view == nullptr)
        return Point(0, 0, 0);
    const int index = ImageIndex();
    const CString unit = UnitName();
    if (vuiannotatemanagergeometry::IsFlat(unit)) {
        return vuiannotatemanagergeometry::FlatConvert(params, corbant::kImage2DViewToImage, index, point);
    }
    // There is no way back from this unit's view to the volume here: the answer is the origin,
    // although VP2IP does convert in the other direction.
    if (unit == L"Endo")
        return Point(0, 0, 0);
    CVMatrix4D matrix;
    params->GetParam(CVParamIDGen::GenID(CString(), m_view->GetFUIndex(), corbant::kViewing3DMatrix, index), &matrix,
                     nullptr);
    // VP2IP applies the same matrix uninverted, so both must read it under the same id, FU index
    // and image index for a point to survive the round trip.
    return vuiannotatemanagergeometry::Transformed(matrix.Inverse(), point);
}

// Flat units address whole pixels by their corner, so the centre lies half a pixel further: (10,
// 20) becomes (10.5, 20.5). The z value is left as it is.
CVPoint3D<double> CVUIAnnotateManager::PixelCentre(CVPoint3D<double> pixel)
{
    // Outside the flat units the coordinates are not pixel indices of an image, and the point goes
    // back unchanged.
    if (!vuiannotatemanagergeometry::IsFlat(UnitName()))
        return pixel;
    return CVPoint3D<double>(pixel.x + 0.5, pixel.y + 0.5, pixel.z);
}

// Takes a point of the image or volume to the view. It has three routes: the parameter's answer
// for flat units, the camera's answer for "Endo", and the viewing matrix for the rest. Without a
// view or its parameter the result is the origin.
CVPoint3D<double> CVUIAnnotateManager::VP2IP(CVPoint3D<double> point)
{
    using vuiannotatemanagergeometry::Point;
    IVParameter* params = ViewParameter();
    if (params == nullptr || m_view == nullptr)
        return Point(0, 0, 0);
    const int index = ImageIndex();
    const CString unit = UnitName();
    if (vuiannotatemanagergeometry::IsFlat(unit)) {
        return vuiannotatemanagergeometry::FlatConvert(params, corbant::kImage2DImageToView, index, point);
    }
    // This unit is served by a camera projection, not by the viewing matrix. The request is not
    // tied to an image, hence the index of -1.
    if (unit == L"Endo") {
        double in[3] = {point.x, point.y, point.z};
        // The answer buffer has four slots although the point uses the first three; keep the size
        // when changing this call. The zeros make the origin the result if nothing is written.
        double out[4] = {0, 0, 0, 0};
        params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kCameraVolumeToImage, -1), out, in);
        return Point(out[0], out[1], out[2]);
    }
    // The matrix belongs to one view and one image: the FU index picks the view's set and the
    // image index the entry in it.
    CVMatrix4D matrix;
    params->GetParam(CVParamIDGen::GenID(CString(), m_view->GetFUIndex(), corbant::kViewing3DMatrix, index), &matrix,
                     nullptr);
    return vuiannotatemanagergeometry::Transformed(matrix, point);
}

namespace vuiannotatemanagergeometry {

// Shared by curves and freehand lines. It needs GetNumPoint, GetPointAt, Reset and AddPoint from
// the line type, and a callable that maps one point.
template <typename Line, typename Convert>
int ConvertLine(const Line& source, Line& target, Convert convert)
{
    // The converted points are collected first, so source and target may be the same object:
    // resetting the target earlier would wipe the points still to be read.
    std::vector<CVPoint3D<double>> points;
    points.reserve(static_cast<size_t>(source.GetNumPoint()));
    for (int i = 0; i < source.GetNumPoint(); ++i)
        points.push_back(convert(source.GetPointAt(i)));
    // Whatever the target held is dropped, so the result has exactly as many added points as the
    // source had, in the same order. An empty source leaves an empty target.
    target.Reset();
    for (const CVPoint3D<double>& p : points)
        target.AddPoint(p);
    return 2;
}

} // namespace vuiannotatemanagergeometry

// View to image for a whole curve, point by point through IP2VP. The answer is 2 when converted
// and 0 when there is no view parameter.
int CVUIAnnotateManager::ICurve2VCurve(const CVCurve& source, CVCurve& target)
{
    // Checked before the conversion starts, so that a failure leaves the target as it was instead
    // of filling it with origins.
    if (ViewParameter() == nullptr)
        return 0;
    return vuiannotatemanagergeometry::ConvertLine(source, target,
                                                   [this](const CVPoint3D<double>& p) { return IP2VP(p); });
}

// Image to view for a whole curve. Unlike ICurve2VCurve it also has the target make its sample
// points, in the coordinates of the view.
int CVUIAnnotateManager::VCurve2ICurve(const CVCurve& source, CVCurve& target)
{
    if (ViewParameter() == nullptr)
        return 0;
    vuiannotatemanagergeometry::ConvertLine(source, target, [this](const CVPoint3D<double>& p) { return VP2IP(p); });
    // This has to come after the conversion, since ConvertLine resets the target and puts the new
    // points in.
    target.MakeSamplePoint(1.0);
    return 2;
}

// The same steps as ICurve2VCurve on a freehand line: 0 with the target untouched when there is no
// parameter, else 2.
int CVUIAnnotateManager::IFreehand2VFreehand(const CVFreehandLine& source, CVFreehandLine& target)
{
    if (ViewParameter() == nullptr)
        return 0;
    return vuiannotatemanagergeometry::ConvertLine(source, target,
                                                   [this](const CVPoint3D<double>& p) { return IP2VP(p); });
}

// No sampling step follows here, unlike VCurve2ICurve: the freehand line is used with just its
// converted points.
int CVUIAnnotateManager::VFreehand2IFreehand(const CVFreehandLine& source, CVFreehandLine& target)
{
    if (ViewParameter() == nullptr)
        return 0;
    return vuiannotatemanagergeometry::ConvertLine(source, target,
                                                   [this](const CVPoint3D<double>& p) { return VP2IP(p); });
}

// Finds the volume point under a view position on the current plane. A view position has no depth
// of its own, so the depth is borrowed from the plane's centre. The caller's point is changed: its
// z becomes that depth.
CVPoint3D<double> CVUIAnnotateManager::GetVolumePointOn2D(CVPoint3D<double>& point)
{
    using vuiannotatemanagergeometry::Point;
    IVParameter* params = ViewParameter();
    // Matrix and plane centre are both read with the root view's FU index and this component's id,
    // so that they describe the same plane.
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    if (params == nullptr || root == nullptr)
        return Point(0, 0, 0);
    CVMatrix4D matrix;
    double centre[3] = {0, 0, 0};
    params->GetParam(CVParamIDGen::GenID(CString(), root->GetFUIndex(), corbant::kViewing3DMatrix, GetComponentID()),
                     &matrix, nullptr);
    params->GetParam(CVParamIDGen::GenID(CString(), root->GetFUIndex(), corbant::kMPRPlaneCentre, GetComponentID()),
                     centre, nullptr);
    // The centre is taken into view space just for its z. If it lands at depth 12, a mouse
    // position (100, 80) becomes (100, 80, 12), and the inverse matrix then takes that to the
    // volume.
    point.z = (matrix * Point(centre[0], centre[1], centre[2])).z;
    return matrix.Inverse() * Point(point.x, point.y, point.z);
}

// On MPR views the point on the current plane; on the renderings the volume's first visible
// voxel under the mouse, else the point on the view plane there.
CVPoint3D<double> CVUIAnnotateManager::GetSurfacePoint(CVPoint3D<double>& point)
{
    using vuiannotatemanagergeometry::Point;
    using vuiannotatemanagergeometry::Transformed;
    // A plane has no surface to search for, so the depth of the plane decides and no ray is
    // needed.
    if (RootUnitName() == L"MPR")
        return GetVolumePointOn2D(point);
    IVParameter* params = ViewParameter();
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    // A missing relation manager or data unit gives null here and is no failure: the method then
    // falls back to the view plane.
    auto* unit =
        relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (params == nullptr || root == nullptr)
        return Point(0, 0, 0);
    CVMatrix4D matrix;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kViewing3DMatrix, GetComponentID()), &matrix, nullptr);
    // The fallback is prepared before the search: the point at view depth 0 under the mouse. The
    // three ways of missing the volume below share it.
    const Point onPlane = Transformed(matrix.Inverse(), Point(point.x, point.y, 0));
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    // The buffer goes in holding the mouse position and comes back holding the volume point, so it
    // must be filled before the request. The view parameter goes along as the input.
    double found[3] = {point.x, point.y, point.z};
    if (object == nullptr ||
        object->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kVolObjRayPointA, GetComponentID()), found,
                         params) == 0)
        return onPlane;
    const Point hit(found[0], found[1], found[2]);
    // The hit is projected back to the view to check it against the mouse, with 2 units allowed on
    // each axis. For a mouse at (100, 100), a hit shown at (101.5, 99) is kept and one at (103,
    // 100) is refused.
    const Point shown = Transformed(matrix, hit);
    // A point the ray did not reach stands elsewhere than under the mouse.
    if (std::fabs(shown.x - point.x) > 2 || std::fabs(shown.y - point.y) > 2)
        return onPlane;
    // The caller's z is updated on a true hit alone. With the fallback it keeps the value it came
    // in with.
    point.z = shown.z;
    return hit;
}

// Tells whether a volume point should be shown in the present view. It answers 1 or 0, not the 2
// that other methods here use for success.
int CVUIAnnotateManager::IsVisibleVoxel(CVPoint3D<double> point)
{
    IVParameter* params = ViewParameter();
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    if (params == nullptr || root == nullptr)
        return 0;
    // On a plane the point counts as visible when it lies in the plane, which is judged by
    // comparing view depths.
    if (RootUnitName() == L"MPR") {
        double centre[3] = {0, 0, 0};
        params->GetParam(CVParamIDGen::GenID(L"MPR", root->GetFUIndex(), corbant::kMPRPlaneCentre, GetComponentID()),
                         centre, nullptr);
        // VP2IP puts the plane's centre into view space, where z is the distance along the line of
        // sight. With the plane at 12.0, a point at 12.4 is visible and one at 12.5 is not.
        const double shown = VP2IP(CVPoint3D<double>(centre[0], centre[1], centre[2])).z;
        return std::fabs(shown - VP2IP(point).z) < 0.5 ? 1 : 0;
    }
    // No depth test is made outside the planes: points are hidden on "Endo" and shown on the other
    // units, even when something lies in front of them.
    return RootUnitName() == L"Endo" ? 0 : 1;
}

// ---- drawing aids ----

void CVUIAnnotateManager::DrawModifyPoint(CDC* dc, CVPoint3D<double> point)
{
    if (dc == nullptr)
        return;
    // Half the side of the handle, scaled with the monitor and cut to whole pixels twice: ratio 1
    // gives 8 / 2 = 4, ratio 1.5 gives 12 / 2 = 6, and ratio 1.2 gives 9 / 2 = 4.
    const int h = static_cast<int>(GetMoniterRatio() * 8) / 2;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    // The two scopes are declared after the pen and so end before it. A GDI pen must not be
    // deleted while it is still selected into a device context.
    const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(WHITE_BRUSH));
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    dc->Rectangle(static_cast<int>(point.x - h), static_cast<int>(point.y - h), static_cast<int>(point.x + h),
                  static_cast<int>(point.y + h));
}

// Draws a cross of one-pixel lines around the point. The coordinates are those of the device
// context; nothing is converted here.
void CVUIAnnotateManager::DrawCrossLine(CDC* dc, CVPoint3D<double> point, int half, COLORREF colour)
{
    if (dc == nullptr)
        return;
    CPen pen(PS_SOLID, 1, colour);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    // LineTo leaves out its end pixel, so the start is moved in by one to keep the arms equal.
    // With x = 100 and half = 5 the line covers 96 to 104, four pixels on either side.
    dc->MoveTo(x - half + 1, y);
    dc->LineTo(x + half, y);
    dc->MoveTo(x, y - half + 1);
    dc->LineTo(x, y + half);
}

// Draws a filled disc, with the radius taken in device units and not scaled by the monitor ratio.
void CVUIAnnotateManager::DrawCircle(CDC* dc, CVPoint3D<double> point, int radius, COLORREF colour)
{
    if (dc == nullptr)
        return;
    CBrush brush(colour);
    // The outline has the colour of the fill, because otherwise the pen already selected in the
    // context would draw a rim around the disc.
    CPen pen(PS_SOLID, 1, colour);
    const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    dc->Ellipse(x - radius, y + radius, x + radius, y - radius);
}

// ---- geometry ----

int CVUIAnnotateManager::HitTestLine(POINT mouse, const CVPoint3D<double>* ends)
{
    // The pointer must lead to two points, the ends of the segment; just the null case can be
    // caught here.
    if (ends == nullptr)
        return 0;
    const CVPoint3D<double>& a = ends[0];
    const CVPoint3D<double>& b = ends[1];
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double d = 0.0;
    // With both ends on the same spot there is no direction to measure from, and both slopes below
    // would divide zero by zero. The distance to the spot is used.
    if (dx == 0 && dy == 0) {
        d = std::hypot(mouse.x - a.x, mouse.y - a.y);
    } else if (std::fabs(dy) < std::fabs(dx)) {
        // The slope is taken along the longer axis, which keeps it below 1 and the divisor away
        // from zero. From (0, 0) to (10, 5) the slope is 0.5; a mouse at (4, 5) is 3 off
        // vertically, which is about 2.7 across the line.
        const double m = dy / dx;
        d = std::fabs(a.y + m * (mouse.x - a.x) - mouse.y) / std::sqrt(m * m + 1);
    } else {
        // The same formula with x and y exchanged, for steep lines. An exact diagonal comes here
        // too, with a slope of 1 or -1.
        const double m = dx / dy;
        d = std::fabs(a.x + m * (mouse.y - a.y) - mouse.x) / std::sqrt(m * m + 1);
    }
    // Cut to whole pixels: 5 at ratio 1 and 7 at ratio 1.5.
    const int tolerance = static_cast<int>(GetMoniterRatio() * 5);
    // This distance is to the endless line, so the box test below must still cut it at the ends.
    // On a level segment from x = 10 to x = 50, a mouse at x = 53 is on the line but outside the
    // box, and so no hit.
    if (d > tolerance)
        return 0;
    // The box of a level or upright segment has no height or width: there the tolerance
    // stands in for it, or such a segment could only be hit exactly on it.
    const bool inX = std::fabs(dx) <= tolerance || (mouse.x >= std::min(a.x, b.x) && mouse.x <= std::max(a.x, b.x));
    const bool inY = std::fabs(dy) <= tolerance || (mouse.y >= std::min(a.y, b.y) && mouse.y <= std::max(a.y, b.y));
    if (dx == 0 && dy == 0)
        return mouse.x == a.x && mouse.y == a.y ? 2 : 0;
    return inX && inY ? 2 : 0;
}

// Places a text box of the given size beside an anchor. The result says whether the box had to be
// pushed back inside the view, not whether it was placed: 0 is the normal answer.
int CVUIAnnotateManager::CalcBBPosition(CVPoint3D<double> anchor, int width, int height, CVPoint3D<double>* first,
                                        CVPoint3D<double>* second, int keepInside)
{
    if (first == nullptr || second == nullptr)
        return 0;
    // The box starts 3 right of and below the anchor. Anchor (100, 50) with a size of 80 by 20
    // gives corners (103, 53) and (183, 73). The z values are not set.
    first->x = anchor.x + 3;
    first->y = anchor.y + 3;
    second->x = first->x + width;
    second->y = first->y + height;
    return keepInside != 0 ? AdjustBBPosition(first, second) : 0;
}

// Moves the box back into the view with a margin of 3 on each side. It expects first to be the
// upper left corner and second the lower right.
int CVUIAnnotateManager::AdjustBBPosition(CVPoint3D<double>* first, CVPoint3D<double>* second)
{
    if (first == nullptr || second == nullptr || m_view == nullptr)
        return 0;
    const CRect r = m_view->GetPosition();
    bool moved = false;
    // Both corners move by the same amount, so the box is shifted and keeps its size.
    auto shift = [&](double dx, double dy) {
        first->x += dx;
        second->x += dx;
        first->y += dy;
        second->y += dy;
        moved = true;
    };
    if (first->x < r.left + 3)
        shift(r.left + 3 - first->x, 0);
    if (first->y < r.top + 3)
        shift(0, r.top + 3 - first->y);
    // Right and bottom are handled after left and top and so win when the box is larger than the
    // view: its far edges stay visible and the near ones run out. With the right edge at 500 and
    // the box ending at 520, the shift is 497 - 520 = -23.
    if (second->x > r.right - 3)
        shift(r.right - 3 - second->x, 0);
    if (second->y > r.bottom - 3)
        shift(0, r.bottom - 3 - second->y);
    return moved ? 2 : 0;
}

// Draws a dotted red frame and leaves what lies inside it as it is.
void CVUIAnnotateManager::DrawRegionLine(CDC* dc, CRect rect)
{
    if (dc == nullptr)
        return;
    CPen pen(PS_DOT, 1, RGB(255, 0, 0));
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    // Rectangle fills its inside with the selected brush; the hollow one keeps the picture under
    // the frame visible.
    const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(HOLLOW_BRUSH));
    // With an opaque background the gaps of the dotted pen would be filled with the background
    // colour. The old mode is put back after drawing, since the context belongs to the caller.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->Rectangle(&rect);
    dc->SetBkMode(oldMode);
}

// Clamps a single point into a rectangle with a margin of 3. The answer is 2 when the point was
// moved and 0 when it already lay inside or is null.
int CVUIAnnotateManager::AdjustPositionCali(CVPoint3D<double>* point, CRect r)
{
    if (point == nullptr)
        return 0;
    const CVPoint3D<double> before = *point;
    if (point->x < r.left + 3)
        point->x = r.left + 3;
    if (point->y < r.top + 3)
        point->y = r.top + 3;
    // The right and bottom limits are applied last, so they decide in a rectangle narrower than
    // both margins together.
    if (point->x > r.right - 3)
        point->x = r.right - 3;
    if (point->y > r.bottom - 3)
        point->y = r.bottom - 3;
    return before.x != point->x || before.y != point->y ? 2 : 0;
}

// Clamps to the view's own rectangle. A null point needs no test here, because AdjustPositionCali
// answers it with 0.
int CVUIAnnotateManager::AdjustPosition(CVPoint3D<double>* point)
{
    return m_view != nullptr ? AdjustPositionCali(point, m_view->GetPosition()) : 0;
}

// ---- ratios ----

double CVUIAnnotateManager::GetZoomFactor()
{
    // The zoom is stored per image, so the number of the first shown image is read first and this
    // component's id is added to it. With the first image 4 and id 2, the zoom of image 6 is read.
    IVParameter* params = ViewParameter();
    if (params == nullptr)
        return 0.0;
    int base = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &base, nullptr);
    // Stays 0 when the parameter gives no zoom, the same answer as without a parameter. A caller
    // that divides by the zoom has to rule this out.
    double zoom = 0.0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DZoom, base + GetComponentID()), &zoom, nullptr);
    return zoom;
}

double CVUIAnnotateManager::CalcZoomFactor()
{
    GetZoomFactor();
    return 1.0;
}

// The factor by which handles and hit tolerances grow with the monitor. Without a resource manager
// it is 1, which leaves sizes as written.
float CVUIAnnotateManager::GetMoniterRatio()
{
    auto* resources = static_cast<CEXResMngr*>(GetGlobalObjectUI1(corbant::kGlobalResMngrOrdinary));
    return resources != nullptr ? resources->GetZoom() : 1.0F;
}

// ---- cursor ----

WORD CVUIAnnotateManager::ToolCursor(int tool, const CString& unit)
{
    using vuiannotatemanagergeometry::NameIn;
    // These groups are not the ones of IsFlat: "MPR" belongs to both of them here, and the names
    // are compared without regard to case.
    const bool flat2D = NameIn(unit, {L"2D", L"MPR"});
    const bool flatAll = NameIn(unit, {L"2D", L"MPR", L"FMX", L"Mammo"});
    switch (tool) {
    case corbant::kToolArrow:
        return 300;
    case corbant::kToolText:
        return 302;
    case corbant::kToolMemo:
        return 301;
    // A result of 0 means "no cursor of its own": UpdateMouseCursor then leaves the window's
    // present cursor alone.
    case corbant::kToolKeyObject:
        return NameIn(unit, {L"Endo", L"FMX", L"MIP", L"MPR", L"VR"}) ? 336 : 0;
    case corbant::kToolArrow3D:
        return NameIn(unit, {L"VR", L"MPR"}) ? 300 : 336;
    case corbant::kToolText3D:
        return NameIn(unit, {L"VR", L"MPR"}) ? 302 : 336;
    // The same cursor, 336, is the answer of many cases here for a unit the tool does not apply
    // to.
    case corbant::kToolPlainCursor:
        return 336;
    case corbant::kToolPolyline:
    case corbant::kToolInterpolated:
    case corbant::kToolAreaFreehand:
    case corbant::kToolFreehand:
        return 16134;
    case corbant::kToolCircle:
    case corbant::kToolAreaEllipse:
        return 16133;
    case corbant::kToolRectangle:
    case corbant::kToolAreaRectangle:
    case corbant::kToolAreaRectangleStats:
        return 16127;
    case corbant::kToolLine:
        return 321;
    case corbant::kToolLine3D:
        return NameIn(unit, {L"VR"}) ? 323 : 336;
    case corbant::kToolAngle:
        return 324;
    case corbant::kToolCurve:
        return 320;
    case corbant::kToolCurve3D:
        return NameIn(unit, {L"VR"}) ? 322 : 336;
    case corbant::kToolCobbAngle:
        return 1010;
    case corbant::kToolCardiothoracicRatio:
        return flat2D ? 1011 : 336;
    case corbant::kToolLimbLength:
        return flat2D ? 1013 : 336;
    case corbant::kToolCenterLine:
        return flat2D ? 1009 : 336;
    case corbant::kToolProfile:
        return flatAll ? 1012 : 336;
    case corbant::kToolTable:
        return flatAll ? 1016 : 336;
    case corbant::kToolCalibration:
        return NameIn(unit, {L"2D", L"FMX"}) ? 1018 : 336;
    case corbant::kToolTorsiometer:
        return NameIn(unit, {L"2D"}) ? 1008 : 336;
    case corbant::kToolMarking:
        return 1084;
    case corbant::kToolLens:
        // The order is reversed for this tool: the units it works on get 0 and keep the cursor
        // they have, while the others get the plain one.
        return flatAll ? 0 : 336;
    case corbant::kToolVolumeMeasure:
        return NameIn(unit, {L"2D"}) ? 0 : 336;
    case corbant::kToolRatio:
        return 16135;
    case corbant::kToolCopyRegion:
        return 30019;
    case corbant::kToolCenterLineAngle:
        return 1101;
    case corbant::kToolMultipleCobbAngle:
        return 1106;
    case corbant::kToolMultipleCircle:
        return 1105;
    case corbant::kToolCurveAnnotation:
        return 1109;
    case corbant::kToolSpineCobbAngle:
        return 1119;
    case corbant::kToolParallelLine:
        return 1116;
    case corbant::kToolAcetabularAngle:
        return 1115;
    case corbant::kToolSpineBalance:
        return 1117;
    case corbant::kToolPelvicIncidenceAngle:
        return 1118;
    case corbant::kToolCardiothoracicRatio2:
        return flat2D ? 1121 : 336;
    case corbant::kToolLineOnVolume:
        return NameIn(unit, {L"VR", L"MPR"}) ? 321 : 336;
    default:
        return 0;
    }
}

// Chooses the cursor from what the mouse is over or, failing that, from the current tool. The root
// view's cursor flag lets the first component that decides have the last word until the flag is
// cleared again.
void CVUIAnnotateManager::UpdateMouseCursor()
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    auto* root = m_view != nullptr ? dynamic_cast<CVView*>(m_view->GetRoot()) : nullptr;
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    // A window can exist here only if root does, so root needs no test of its own. A flag that is
    // already set means the cursor has been decided.
    if (window == nullptr || root->GetCursorFlag() != 0)
        return;
    // The layer's selection state goes first when there is a layer; the manager's own state is
    // used only without one.
    const int hover = m_layer != nullptr ? m_layer->IsSelected() : IsSelected();
    WORD cursor = 0;
    if (hover != 0) {
        static constexpr WORD kHover[] = {317, 319, 325, 1104};
        // States 3 to 6 index the table, so state 4 gives cursor 319. Other non-zero states return
        // before the flag is set and leave the choice open to others.
        if (hover < 3 || hover > 6)
            return;
        cursor = kHover[hover - 3];
    } else {
        // Has to hold each tool that ToolCursor has a case for: a case added there without an
        // entry here has no effect on the cursor.
        static constexpr int kKnown[] = {corbant::kToolArrow,
                                         corbant::kToolText,
                                         corbant::kToolMemo,
                                         corbant::kToolKeyObject,
                                         corbant::kToolArrow3D,
                                         corbant::kToolText3D,
                                         corbant::kToolPlainCursor,
                                         corbant::kToolPolyline,
                                         corbant::kToolInterpolated,
                                         corbant::kToolCircle,
                                         corbant::kToolRectangle,
                                         corbant::kToolLine,
                                         corbant::kToolLine3D,
                                         corbant::kToolAngle,
                                         corbant::kToolCurve,
                                         corbant::kToolCurve3D,
                                         corbant::kToolAreaRectangle,
                                         corbant::kToolAreaEllipse,
                                         corbant::kToolAreaFreehand,
                                         corbant::kToolCobbAngle,
                                         corbant::kToolCardiothoracicRatio,
                                         corbant::kToolLimbLength,
                                         corbant::kToolCenterLine,
                                         corbant::kToolProfile,
                                         corbant::kToolTable,
                                         corbant::kToolCalibration,
                                         corbant::kToolTorsiometer,
                                         corbant::kToolMarking,
                                         corbant::kToolFreehand,
                                         corbant::kToolLens,
                                         corbant::kToolVolumeMeasure,
                                         corbant::kToolRatio,
                                         corbant::kToolCopyRegion,
                                         corbant::kToolCenterLineAngle,
                                         corbant::kToolMultipleCobbAngle,
                                         corbant::kToolMultipleCircle,
                                         corbant::kToolAreaRectangleStats,
                                         corbant::kToolCurveAnnotation,
                                         corbant::kToolSpineCobbAngle,
                                         corbant::kToolParallelLine,
                                         corbant::kToolAcetabularAngle,
                                         corbant::kToolSpineBalance,
                                         corbant::kToolPelvicIncidenceAngle,
                                         corbant::kToolCardiothoracicRatio2,
                                         corbant::kToolLineOnVolume};
        bool known = false;
        for (int tool : kKnown)
            known = known || tool == m_currentTool;
        // A tool outside the list returns without setting the flag, so another component may still
        // choose the cursor.
        if (!known)
            return;
        CString unit;
        root->GetFUName(unit);
        cursor = ToolCursor(m_currentTool, unit);
    }
    // The flag below is set even when the cursor is 0: keeping the present cursor is a decision
    // too.
    if (cursor != 0)
        window->ChangeMouseCursor(cursor, GetFendrixInstance());
    root->SetCursorFlag(1);
}

// ---- options and values ----

int CVUIAnnotateManager::GetOptionProperty(UINT id, void* out)
{
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    CVProperties* set = properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr;
    // The out pointer must lead to a variable of the option's own type, since it is passed on
    // untyped.
    if (set == nullptr || out == nullptr)
        return 0;
    // The property set reports success as 2; this turns it into a plain 1 or 0 for the callers.
    return set->GetProperty(id, out, nullptr) == 2 ? 1 : 0;
}

// For options held as an int. An option that cannot be read gives 0, the same as one that is set
// to 0.
int CVUIAnnotateManager::OptionValue(UINT id)
{
    int value = 0;
    return GetOptionProperty(id, &value) != 0 ? value : 0;
}

// The study list module writes its answer into the flag. Without the module the flag stays 0,
// which reads as "do not show".
int CVUIAnnotateManager::GetShowSUVValue()
{
    auto* studyList = static_cast<IXCommonModule*>(GetGlobalObjectUI1(corbant::kGlobalStudyListModule));
    int flag = 0;
    if (studyList != nullptr)
        studyList->Request(corbant::kStudyListShowSUV, nullptr, nullptr, &flag);
    return flag;
}

// Formats a length or an area, not an angle. The value comes in millimetres, or square millimetres
// when length is 0, and the measure unit option selects unit and precision.
CString CVUIAnnotateManager::GetCobbangleMeasureUnit(double value, int length)
{
    CString text;
    // An option that cannot be read arrives as 0 and so gives millimetres with two decimals.
    switch (OptionValue(corbant::kOptionMeasureUnit)) {
    case 1:
        // Adding 0.5 before the cut rounds to the nearest whole number: 12.6 becomes 13.1 and
        // prints as 13mm.
        text.Format(length != 0 ? L"%dmm" : L"%dmm2", static_cast<int>(value + 0.5));
        break;
    case 2:
        // A centimetre is 10 mm but a square centimetre is 100 mm2, hence two factors: a length of
        // 123.4 prints as 12.34cm and an area of 250 as 2.50cm2.
        text.Format(length != 0 ? L"%.2fcm" : L"%.2fcm2", length != 0 ? value * 0.1 : value * 0.01);
        break;
    case 3:
        text.Format(length != 0 ? L"%.1fcm" : L"%.1fcm2", length != 0 ? value * 0.1 : value * 0.01);
        break;
    case 4:
        // Converted first and rounded after: 126 mm gives 12.6, then 13.1, and prints as 13cm.
        text.Format(length != 0 ? L"%dcm" : L"%dcm2",
                    static_cast<int>((length != 0 ? value * 0.1 : value * 0.01) + 0.5));
        break;
    case 0:
        text.Format(length != 0 ? L"%.2fmm" : L"%.2fmm2", value);
        break;
    default:
        text.Format(L"%.2fmm", value);
        break;
    }
    return text;
}

namespace vuiannotatemanagergeometry {

// Finds the data instance of the image the view shows now, by way of the root view's data unit. It
// returns null as soon as one link of that chain is missing, so callers must test the result.
CVDataInstanceInfo* ShownInstance(CVUIAnnotateManager& manager, CVView* view)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    auto* root = view != nullptr ? dynamic_cast<CVView*>(view->GetRoot()) : nullptr;
    IVParameter* params = manager.ViewParameter();
    if (relations == nullptr || root == nullptr || params == nullptr)
        return nullptr;
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    if (unit == nullptr)
        return nullptr;
    int base = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), view->GetFUIndex(), corbant::kView2DFirstImage, -1), &base,
                     nullptr);
    // The view counts its instances from the first shown image, so both numbers are added:
    // instance 2 with a first image of 10 is number 12 of the data unit.
    const int index = view->GetInstanceIndex() + base;
    // Must be tested before the cast, which would turn -1 into a huge index.
    if (index < 0)
        return nullptr;
    CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(index));
    // An instance that has neither a volume series nor a parent series is treated as not there.
    if (instance == nullptr || (unit->GetVolumeSeriesInfo() == nullptr && instance->GetParentSeries() == nullptr))
        return nullptr;
    return instance;
}

} // namespace vuiannotatemanagergeometry

// Corrects a measured length in place for the magnification of the shown image. Without an
// instance the length stays uncorrected, and no error is reported.
void CVUIAnnotateManager::ApplyMagFactor(double* length)
{
    CVDataInstanceInfo* instance = vuiannotatemanagergeometry::ShownInstance(*this, m_view);
    if (length == nullptr || instance == nullptr)
        return;
    const double factor = instance->GetMagFactor();
    // A factor of zero or less cannot be applied and is ignored. With a factor of 2, a length of
    // 100 becomes 50.
    if (factor > 0)
        *length /= factor;
}

CVDataInstanceInfo* CVUIAnnotateManager::ShownInstance()
{
    // The namespace must be written out: inside the class the bare name finds this method, not the
    // helper.
    return vuiannotatemanagergeometry::ShownInstance(*this, m_view);
}

// An empty key means that no instance is shown.
CString CVUIAnnotateManager::GetInstKey()
{
    CVDataInstanceInfo* instance = vuiannotatemanagergeometry::ShownInstance(*this, m_view);
    return instance != nullptr ? instance->GetInstanceKey() : CString();
}
