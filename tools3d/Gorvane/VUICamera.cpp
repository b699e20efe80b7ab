/*
 * Shows a camera inside the volume as a dot, two rings and an arrow over the 3D view, and lets the
 * mouse flip or turn its direction or place it. ScreenTransform supplies the matrix from volume to
 * screen on which drawing, hit tests and direction changes all rest. Moving without a button
 * records in m_ringHover whether the outer ring is under the pointer, and the next left press
 * reads it. Draw sets m_colorFlag from the side the camera looks to, and turning the camera uses
 * that flag to stay on the same half of its sphere. IsValidToolAttribute must run before m_toolId
 * is read, since it refreshes it.
 */
#include "Gorvane/VUICamera.h"

#include "Gorvane/View3DOverlayLookups.h"
#include "Gorvane/VolumeBoxFaces.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <climits>
#include <cmath>

namespace camera3d {

// Arrow and ring sizes are lengths in the volume's space, added to the position before the matrix
// is applied, so they grow and shrink with the zoom.
constexpr double kLine = 24.0;
constexpr double kInnerRing = 24.0;
constexpr double kOuterRing = 28.0;
// The same size as the inner ring, so the sphere that catches the ray matches what is drawn.
constexpr int kSphere = 24;
// Twice the sphere's radius.
constexpr double kRayBack = 48.0;
// Pixels, unlike the sizes above.
constexpr double kRingTolerance = 2.0;
// Pi / 6, or 30 degrees, to either side of the arrow's shaft.
constexpr double kHalfAngle = 0.5235987755982988;

// The enabling ids let the camera react to the mouse; the secondary ones just set m_secondaryTool.
struct ToolSet {
    const wchar_t* name;
    int enabling[2];
    int secondary[2];
};
constexpr ToolSet kTools[] = {{L"Endo", {10701, 10702}, {10706, 10707}}, {L"Colon", {12901, 12902}, {12905, 12907}}};
// The tool under which a left press or drag places the camera (the unit's hook).
constexpr int kPositionTool = 10702;

bool IsFinite(const CVVect4D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A screen coordinate an int holds.
bool IsPixel(double v) { return std::isfinite(v) && std::fabs(v) < static_cast<double>(INT_MAX / 4); }

CVVect4D Point(const CVPoint3D<double>& p) { return CVVect4D(p.x, p.y, p.z, 1.0); }

// Gives the zero vector for a length that is zero, infinite or not a number; the negated
// comparison catches the last. Callers test the result with IsZero, whose exact comparison works
// because these zeros are written and not computed.
CVVect4D Unit(CVVect4D v)
{
    v.w = 0.0;
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0) || !std::isfinite(length))
        return CVVect4D(0, 0, 0, 0);
    return CVVect4D(v.x / length, v.y / length, v.z / length, 0.0);
}

bool IsZero(const CVVect4D& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; }

// The outer ring's radius for a size around the camera: the screen x-offset of a point that far
// along the direction that moves along the screen's x axis.
double RingRadius(const CVMatrix4D& m, const CVVect4D& p, const CVVect4D& s0, double size)
{
    // The first matrix row is the direction in which screen x grows fastest, so the offset is the
    // row's length times the size, however the volume is turned. With a row of (2,0,0) and size 28
    // the radius is 56 pixels.
    const CVVect4D q = Unit(CVVect4D(m.m[0][0], m.m[0][1], m.m[0][2], 0.0));
    const CVVect4D at = m * CVVect4D(p.x + size * q.x, p.y + size * q.y, p.z + size * q.z, 1.0);
    return std::fabs(at.x - s0.x);
}

} // namespace camera3d

CVUICamera::CVUICamera(CString name, CVView* view, int fuIndex)
    : CVUIComponent(0), m_view(view), m_fuIndex(fuIndex), m_name(std::move(name))
{
    // Leaves view, index and name, set just before, as they are.
    Reset();
}

CVUICamera::CVUICamera(CString name) : CVUIComponent(0), m_name(std::move(name)) {}

// The component id goes to the base class here because the assignment does not copy it.
CVUICamera::CVUICamera(const CVUICamera& other) : CVUIComponent(const_cast<CVUICamera&>(other).GetComponentID())
{
    *this = other;
}

// Copies the camera's own state, but the target keeps its component id. Both objects then point to
// the same view.
CVUICamera& CVUICamera::operator=(const CVUICamera& other)
{
    if (this != &other) {
        m_position = other.m_position;
        m_visible = other.m_visible;
        m_enabled = other.m_enabled;
        m_dragging = other.m_dragging;
        m_view = other.m_view;
        m_fuIndex = other.m_fuIndex;
        m_ringHover = other.m_ringHover;
        m_toolId = other.m_toolId;
        m_colorFlag = other.m_colorFlag;
        m_inside = other.m_inside;
        m_position = other.m_position;
        m_direction = other.m_direction;
        m_positionSet = other.m_positionSet;
        m_secondaryTool = other.m_secondaryTool;
        m_name = other.m_name;
    }
    return *this;
}

CVUICamera::~CVUICamera() = default;

int CVUICamera::Reset()
{
    m_visible = m_enabled = 0;
    m_ringHover = m_dragging = m_colorFlag = m_inside = 0;
    m_position = CVPoint3D<double>(0, 0, 0);
    // Not zero, so the camera has a valid direction from the start; m_positionSet is what holds
    // back the drawing.
    m_direction = CVVect4D(1, 0, 0, 0);
    m_positionSet = m_secondaryTool = 0;
    return 0;
}

int CVUICamera::Show(int show)
{
    m_visible = m_enabled = show;
    return 2;
}

int CVUICamera::Update(CVSubject*, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    return id == 34008 || id == 34009 ? 1 : 0;
}

// Looks up the tool set by the camera's name and the active tool by the root view's state. For
// L"Endo", state 10702 gives 1, while 10706 gives 0 and sets m_secondaryTool. With an unknown name
// or no state it returns 0 and leaves both members as they were.
int CVUICamera::IsValidToolAttribute()
{
    const camera3d::ToolSet* set = nullptr;
    for (const camera3d::ToolSet& tools : camera3d::kTools)
        if (m_name == tools.name)
            set = &tools;
    DWORD group = 0;
    DWORD state = 0;
    if (set == nullptr || !overlay3d::ReadState(overlay3d::RootViewOf(this), group, state))
        return 0;
    m_toolId = static_cast<int>(state);
    m_secondaryTool = m_toolId == set->secondary[0] || m_toolId == set->secondary[1] ? 1 : 0;
    return m_toolId == set->enabling[0] || m_toolId == set->enabling[1] ? 1 : 0;
}

// The outputs may already be filled when this returns false, so they are to be used only after
// true.
bool CVUICamera::ScreenTransform(CVMatrix4D& m, CVParameter** parameterOut, CVCoordinateConverter** converterOut)
{
    CVView* root = overlay3d::RootViewOf(this);
    CVParameter* parameter = overlay3d::ParameterOf(root);
    IVRelationManager* relations = overlay3d::Relations();
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    CVCoordinateConverter* converter = volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
    if (parameter == nullptr || converter == nullptr)
        return false;
    CVMatrix4D viewing;
    if (parameter->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, corbant::kViewing3DMatrix, GetComponentID()),
                            &viewing, nullptr) != 2)
        return false;
    // Read from right to left: volume space to normalized space first, then normalized space to
    // the screen.
    m = viewing * converter->GetMatrixGCStoNVS();
    if (parameterOut != nullptr)
        *parameterOut = parameter;
    if (converterOut != nullptr)
        *converterOut = converter;
    // A 3 x 3 part with no inverse folds the camera's neighbourhood onto a line: no place for it.
    CVVect4D probe;
    return volumebox::InverseDirection(m, CVVect4D(0, 0, 1, 0), probe);
}

// Gives the camera's place and the radius of its outer ring in pixels. It refuses under the same
// conditions as Draw for direction, matrix and plane, so a ring that these keep off the screen
// cannot be hit.
bool CVUICamera::ScreenCentre(CVVect4D& centre, double& ring)
{
    CVMatrix4D m;
    // A camera that looks nowhere is not drawn, so its rings take no hits.
    if (camera3d::IsZero(camera3d::Unit(m_direction)) || !ScreenTransform(m) || IsCamera_on_VisiblePlane() == 0)
        return false;
    const CVVect4D p = camera3d::Point(m_position);
    centre = m * p;
    ring = camera3d::RingRadius(m, p, centre, camera3d::kOuterRing);
    return camera3d::IsPixel(centre.x) && camera3d::IsPixel(centre.y) && camera3d::IsPixel(ring);
}

int CVUICamera::IsPointOnCameraCircle(CPoint point)
{
    CVVect4D centre;
    double ring = 0.0;
    if (!ScreenCentre(centre, ring))
        return 0;
    const double d = std::hypot(point.x - centre.x, point.y - centre.y);
    // A band of 2 pixels to either side of the ring: with radius 56, a distance of 54.5 hits and
    // 53.9 does not.
    return std::fabs(d - ring) < camera3d::kRingTolerance ? 1 : 0;
}

int CVUICamera::IsPointWithinCameraCircle(CPoint point)
{
    CVVect4D centre;
    double ring = 0.0;
    if (!ScreenCentre(centre, ring))
        return 0;
    return ring > std::hypot(point.x - centre.x, point.y - centre.y) ? 1 : 0;
}

int CVUICamera::HitTest(POINT* point)
{
    // The tool is checked first, so m_toolId is refreshed even when the pointer is off the ring.
    return point != nullptr && IsValidToolAttribute() != 0 && IsPointOnCameraCircle(CPoint(point->x, point->y)) != 0
               ? 1
               : 0;
}

// Puts origin + t * direction into the sphere's equation and solves the quadratic for t. From
// (0,0,-48) along (0,0,1) with radius 24 about the origin, a is 1, h -96, e 1728 and the
// discriminant 2304, so t is (96 - 48) / 2 = 24 and the point (0,0,-24).
int CVUICamera::FindCrossPtOfRaySphere(CVVect4D origin, CVVect4D direction, CVVect4D centre, int radius,
                                       CVVect4D& result)
{
    const CVVect4D& o = origin;
    const CVVect4D& r = direction;
    const CVVect4D& q = centre;
    const double a = r.x * r.x + r.y * r.y + r.z * r.z;
    // A ray of no length has no crossing to divide out.
    if (!(a > 0.0) || !std::isfinite(a))
        return 0;
    const double h = 2.0 * (r.x * (o.x - q.x) + r.y * (o.y - q.y) + r.z * (o.z - q.z));
    const double e = q.x * q.x + q.y * q.y + q.z * q.z + o.x * o.x + o.y * o.y + o.z * o.z -
                     2.0 * (q.x * o.x + q.y * o.y + q.z * o.z) - static_cast<double>(radius) * radius;
    const double disc = h * h - 4.0 * a * e;
    // Negative means the ray passes the sphere by; written this way, the test also stops a value
    // that is not a number.
    if (!(disc >= 0.0))
        return 0;
    // The smaller root is the side where the ray enters. A discriminant of almost zero is treated
    // as a touch with one root.
    const double t = disc <= 1e-10 ? -h / (2.0 * a) : (-h - std::sqrt(disc)) / (2.0 * a);
    result = CVVect4D(o.x + t * r.x, o.y + t * r.y, o.z + t * r.z, 1.0);
    return 1;
}

// Keeps the member and the view's parameter in step, so direction changes should go through here.
// The camera's name is part of the parameter id.
void CVUICamera::WriteDirection(CVParameter* parameter, CVVect4D direction)
{
    m_direction = direction;
    parameter->SetParam(CVParamIDGen::GenID(m_name, m_fuIndex, gorvane::kParamCameraDirection, GetComponentID()),
                        &direction, nullptr);
}

// Turns the camera toward the spot where the line of sight through the pointer enters the sphere
// around it. Returns 1 once the ray is valid, even if the direction then comes out as zero and is
// not written.
int CVUICamera::EditCamDirToCrossPtWithSphere(CPoint point)
{
    CVMatrix4D m;
    CVParameter* parameter = nullptr;
    CVCoordinateConverter* converter = nullptr;
    if (camera3d::IsZero(camera3d::Unit(m_direction)) || !ScreenTransform(m, &parameter, &converter))
        return 0;
    CVMatrix4D inverse;
    if (parameter->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, corbant::kViewing3DInverse, GetComponentID()),
                            &inverse, nullptr) != 2)
        return 0;
    if (IsCamera_on_VisiblePlane() == 0)
        return 0;
    // The way back from the screen: the viewing inverse leads to normalized space and the
    // converter from there to volume space.
    const CVMatrix4D k = converter->GetMatrixNVStoGCS() * inverse;
    const CVVect4D w = k * CVVect4D(point.x, point.y, 0.0, 1.0);
    // The ray runs against view z when the camera looks toward larger z. It then enters the sphere
    // on the large z side, so the new direction stays in the half the camera already looks into.
    const CVVect4D ray = camera3d::Unit(k.TransformVect3D(CVVect4D(0, 0, m_colorFlag == 1 ? -1.0 : 1.0, 0)));
    // A viewing inverse that gives no place or no way through the screen moves nothing.
    if (!camera3d::IsFinite(w) || camera3d::IsZero(ray))
        return 0;
    // Moved back by two radii so that the ray starts ahead of the sphere when the screen point
    // lies near the camera.
    const CVVect4D origin(w.x - camera3d::kRayBack * ray.x, w.y - camera3d::kRayBack * ray.y,
                          w.z - camera3d::kRayBack * ray.z, 1.0);
    CVVect4D cross;
    if (FindCrossPtOfRaySphere(origin, ray, camera3d::Point(m_position), camera3d::kSphere, cross) != 0) {
        const CVVect4D direction = camera3d::Unit(cross - camera3d::Point(m_position));
        if (!camera3d::IsZero(direction))
            WriteDirection(parameter, direction);
    } else {
        // The pointer is outside the sphere's outline, so there is no crossing to aim at.
        EditCamDirToPtImg(point);
    }
    return 1;
}

// Mirrors the direction in depth: (10,5,3) on the screen becomes (10,5,-3), so the arrow keeps its
// heading in the picture while it changes between pointing into the screen and out of it.
void CVUICamera::FlipCameraDirByScreen(CPoint)
{
    CVMatrix4D m;
    CVParameter* parameter = nullptr;
    if (!ScreenTransform(m, &parameter))
        return;
    CVVect4D s = m.TransformVect3D(camera3d::Unit(m_direction));
    s.z = -s.z;
    const CVVect4D direction = camera3d::Unit(m.Inverse().TransformVect3D(s));
    // No direction to flip.
    if (camera3d::IsZero(direction))
        return;
    WriteDirection(parameter, direction);
    // Draw derives the flag again from the direction, except when that is almost parallel to the
    // screen; then the value set here remains.
    m_colorFlag = m_colorFlag == 1 ? 0 : 1;
}

void CVUICamera::DrawCircle(CPoint centre, int radius, COLORREF colour, CDC* dc)
{
    if (dc == nullptr)
        return;
    CPen pen(PS_SOLID, 3, colour);
    CBrush brush(colour);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
    dc->Ellipse(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

// Builds a triangle from the tip and two points 30 degrees to either side of the shaft. From (0,0)
// to (40,0) the size is 9 and the corners are (40,0), (33,-4) and (33,4).
bool CVUICamera::ArrowHead(CPoint from, CPoint tip, POINT corners[3])
{
    const double dx = from.x - tip.x;
    const double dy = from.y - tip.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Both ends are whole pixels, so this means that they coincide; the division below needs a
    // length.
    if (length < 0.1)
        return false;
    // The head shrinks with short arrows: length 8 gives 5.6, 15 gives 7 and 40 gives 9.
    const double size = length < 10 ? 0.7 * length : length < 20 ? 7.0 : 9.0;
    const double ux = dx / length;
    const double uy = dy / length;
    corners[0] = POINT{tip.x, tip.y};
    for (int k = 0; k < 2; ++k) {
        const double angle = k == 0 ? camera3d::kHalfAngle : -camera3d::kHalfAngle;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        corners[k + 1] = POINT{tip.x + static_cast<LONG>(std::trunc((ux * c - uy * s) * size)),
                               tip.y + static_cast<LONG>(std::trunc((ux * s + uy * c) * size))};
    }
    return true;
}

int CVUICamera::Draw(CDC* dc)
{
    CVMatrix4D m;
    if (dc == nullptr || m_positionSet == 0 || !ScreenTransform(m))
        return 0;
    const CVVect4D dir = camera3d::Unit(m_direction);
    // A camera that looks nowhere has no arrow to draw.
    if (camera3d::IsZero(dir) || IsCamera_on_VisiblePlane() == 0)
        return 0;
    const CVVect4D s = m.TransformVect3D(dir);
    // Close to zero the sign is just rounding, so the former flag stays and the colour does not
    // flicker.
    if (std::fabs(s.z) >= 1e-8)
        m_colorFlag = s.z > 0 ? 1 : 0;
    const COLORREF colour = m_colorFlag == 1 ? gorvane::kCameraBlue : gorvane::kCameraPink;
    const COLORREF ringColour = m_ringHover == 1 ? gorvane::kCameraRing : colour;
    const CVVect4D p = camera3d::Point(m_position);
    const CVVect4D s0 = m * p;
    // The tip is computed in the volume and then projected, so the arrow looks shorter the more it
    // points into or out of the screen.
    const CVVect4D st = m * CVVect4D(p.x + camera3d::kLine * dir.x, p.y + camera3d::kLine * dir.y,
                                     p.z + camera3d::kLine * dir.z, 1.0);
    const double inner = camera3d::RingRadius(m, p, s0, camera3d::kInnerRing);
    const double outer = camera3d::RingRadius(m, p, s0, camera3d::kOuterRing);
    // All values are checked before the first stroke: converting a double that an int cannot hold
    // is undefined, and a failure here leaves nothing half drawn.
    for (double v : {s0.x, s0.y, st.x, st.y, inner, outer})
        if (!camera3d::IsPixel(v))
            return 0;
    const CPoint at(static_cast<int>(s0.x), static_cast<int>(s0.y));
    const CPoint tip(static_cast<int>(st.x), static_cast<int>(st.y));
    const int r24 = static_cast<int>(inner);
    const int r28 = static_cast<int>(outer);
    DrawCircle(at, 2, colour, dc);
    {
        // Without the empty brush Ellipse would fill the rings and cover the volume.
        const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        const int previousMode = dc->SetBkMode(TRANSPARENT);
        {
            CPen dotted(PS_DOT, 1, colour);
            const CSelectedObject penScope(dc->GetSafeHdc(), dotted.GetSafeHandle());
            // GDI leaves out the right and bottom edge of the rectangle; the added 1 keeps the
            // ring centred on the camera's pixel.
            dc->Ellipse(at.x - r24, at.y - r24, at.x + 1 + r24, at.y + 1 + r24);
        }
        {
            CPen solid(PS_SOLID, 1, ringColour);
            const CSelectedObject penScope(dc->GetSafeHdc(), solid.GetSafeHandle());
            dc->Ellipse(at.x - r28, at.y - r28, at.x + 1 + r28, at.y + 1 + r28);
        }
        dc->SetBkMode(previousMode);
    }
    {
        CPen line(PS_SOLID, 3, colour);
        const CSelectedObject penScope(dc->GetSafeHdc(), line.GetSafeHandle());
        dc->MoveTo(at);
        dc->LineTo(tip);
    }
    POINT head[3];
    // Fails when the arrow points straight along the line of sight and both ends fall on one
    // pixel; the dot and rings are then all there is to see.
    if (ArrowHead(at, tip, head)) {
        CPen pen(PS_SOLID, 1, colour);
        CBrush brush(colour);
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        dc->Polygon(head, 3);
    }
    return 2;
}

void CVUICamera::AskRedraw()
{
    if (m_view != nullptr)
        m_view->ReDrawView(-1);
}

int CVUICamera::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || IsValidToolAttribute() == 0)
        return 0;
    // Bits 1 and 2 are the left and right button. A second button pressed during a drag is
    // ignored.
    if ((flags & 3) == 0 || m_dragging != 0)
        return 0;
    // Set before it is known whether the press does anything, so hover tracking pauses until
    // EndDragging even when 0 is returned.
    m_dragging = 1;
    const CPoint p(point->x, point->y);
    if ((flags & 1) != 0) {
        // The ring comes before the position tool, so a press on it flips the camera and does not
        // place it.
        if (m_ringHover == 1) {
            FlipCameraDirByScreen(p);
            return 2;
        }
        if (m_toolId == camera3d::kPositionTool) {
            EditCameraPositionWoPath(p);
            return 2;
        }
        return 0;
    }
    // Remembered for the whole drag: the camera keeps turning after the pointer leaves the ring,
    // provided the press began inside.
    m_inside = IsPointWithinCameraCircle(p);
    return m_inside == 1 ? 2 : 0;
}

int CVUICamera::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || IsValidToolAttribute() == 0 || m_visible == 0)
        return 0;
    const CPoint p(point->x, point->y);
    if (m_dragging == 0) {
        const int hover = HitTest(point);
        // A redraw is asked for just when the hover state changes, not at each mouse move.
        if (hover != m_ringHover) {
            m_ringHover = hover;
            AskRedraw();
        }
        return 0;
    }
    if ((flags & 1) != 0) {
        if (m_toolId != camera3d::kPositionTool)
            return 0;
        EditCameraPositionWoPath(p);
    } else if ((flags & 2) != 0) {
        // The tests run from left to right, so the direction is changed only if the press began
        // inside the ring and not on its line.
        if (m_inside == 0 || m_ringHover == 1 || EditCamDirToCrossPtWithSphere(p) == 0)
            return 0;
    } else {
        return 0;
    }
    AskRedraw();
    return 2;
}

int CVUICamera::EndDragging(unsigned int, POINT*)
{
    // m_inside may keep its old value, as the next right press sets it again.
    m_dragging = 0;
    return 0;
}
