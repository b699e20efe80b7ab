/*
 * Lets the user shift, turn, thicken and recentre a volume of interest bounded by two planes.
 * StartDragging picks an operation, Dragging hands each mouse step to DoAction, and the Do methods
 * read the matrix, planes and centre anew from the root view's parameter set, change local copies
 * and write them back. m_last holds the previous mouse point, so the work is done in small
 * relative steps. Wheel, keys and thickness parameters reach the same planes through MovePlane and
 * ChangeThickness. In batch state 1 the drag calls go to the Scout methods instead.
 */
#include "view3d/VUIVOI3D.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPlane.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/User.h"

#include <algorithm>
#include <cmath>

namespace voi3d {

constexpr unsigned int kDefaultState = 10101;
// These four serve as state ids, drag operations and parameter ids alike. GetCursorMode tests them
// as one range from kMove to kCenter, so they must stay consecutive.
constexpr unsigned int kMove = 10801;
constexpr unsigned int kRotate = 10802;
constexpr unsigned int kThickness = 10803;
constexpr unsigned int kCenter = 10804;
constexpr unsigned int kBatchSwitch = 45009;
constexpr UINT kOptionVOIColour = 12090;
constexpr double kTurnPerPixel = 0.0015;
constexpr double kTrackballDepth = -200.0;
constexpr double kFacing = 1e-6;
constexpr double kClosest = 0.01;

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

// With w at 0 a matrix turns and scales the vector but does not translate it, which is what a
// mouse step or a normal needs.
CVVect4D Direction(double x, double y, double z) { return CVVect4D(x, y, z, 0.0); }

} // namespace voi3d

// Slows DoThickness to a quarter of the mouse step; DoMove follows the mouse with a factor of 1.
const double CVUIVOI3D::S_VOI_SENSITIVITY = 0.25;

CVUIVOI3D::CVUIVOI3D() : CVUIComponent(0)
{
    SetBatchViewType(5);
}

CVUIVOI3D::~CVUIVOI3D() = default;

CVView* CVUIVOI3D::RootView() { return dynamic_cast<CVView*>(GetRoot()); }

CVParameter* CVUIVOI3D::ViewParameter()
{
    // Looked up on every call and not kept, so callers must expect null whenever the manager or
    // root view is absent.
    IVRelationManager* relations = voi3d::Relations();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

CWnd* CVUIVOI3D::ViewWindow()
{
    IVRelationManager* relations = voi3d::Relations();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

CVCoordinateConverter* CVUIVOI3D::GetCoordinateConverter()
{
    IVRelationManager* relations = voi3d::Relations();
    CVView* root = RootView();
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    return volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
}

bool CVUIVOI3D::ReadMatrix(CVMatrix4D& m)
{
    CVParameter* parameter = ViewParameter();
    // A result of 2 is what this class takes for a successful read, here and in the other Read
    // methods.
    return parameter != nullptr && parameter->GetParam(corbant::kViewing3DMatrix, &m, nullptr) == 2;
}

bool CVUIVOI3D::ReadOperatingMatrix(CVMatrix4D& m)
{
    if (!ReadMatrix(m))
        return false;
    // A bottom row of 0, 0, 0, 1 means no perspective divide, so the matrix can be used as it is.
    if (m.m[3][0] == 0.0 && m.m[3][1] == 0.0 && m.m[3][2] == 0.0 && m.m[3][3] == 1.0)
        return true;
    // A perspective camera: its divided map made affine about the VOI's centre, where a drag
    // works, so that the steps and turns keep their screen meaning.
    CVVect4D c(0.5, 0.5, 0.5, 1.0);
    // The middle of the volume, 0.5 on each axis, is the start value in case there is no parameter
    // set to read a centre from.
    ReadCentre(c);
    c.w = 1.0;
    const CVVect4D q = m * c;
    // A centre in the plane of the camera cannot be divided by w; the negated test refuses NaN
    // too.
    if (!(std::fabs(q.w) > 1e-12))
        return false;
    const double at[3] = {q.x, q.y, q.z};
    const double centre[3] = {c.x, c.y, c.z};
    CVMatrix4D local;
    double length[3] = {0.0, 0.0, 0.0};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            // The derivative of the divided map at the centre, by the quotient rule. With an
            // element of 200, a divided position of 100, a perspective element of 0.5 and w of 2,
            // it is (200 - 100 * 0.5) / 2 = 75.
            local.m[r][k] = (m.m[r][k] - at[r] / q.w * m.m[3][k]) / q.w;
            length[r] += local.m[r][k] * local.m[r][k];
        }
    // The camera's depth comes in its own units; the turns need it in pixels like x and y.
    const double depth = std::sqrt(length[2]);
    // Stretches the depth row to the mean length of the x and y rows: lengths 300 and 500 with a
    // depth length of 2 give 400 / 2 = 200. A depth row of almost no length is left alone.
    const double scale = depth > 1e-15 ? (std::sqrt(length[0]) + std::sqrt(length[1])) / 2.0 / depth : 1.0;
    for (int k = 0; k < 3; ++k)
        local.m[2][k] *= scale;
    for (int r = 0; r < 3; ++r) {
        // The translation is whatever remains once the linear part has acted on the centre, so the
        // centre lands exactly where the perspective map puts it, with its depth scaled like the
        // row above.
        double placed = at[r] / q.w * (r == 2 ? scale : 1.0);
        for (int k = 0; k < 3; ++k)
            placed -= local.m[r][k] * centre[k];
        local.m[r][3] = placed;
    }
    m = local;
    return true;
}

bool CVUIVOI3D::ReadPlanes(CVPlane* planes)
{
    CVParameter* parameter = ViewParameter();
    return parameter != nullptr && parameter->GetParam(corbant::kCropPlanes, planes, nullptr) == 2;
}

bool CVUIVOI3D::ReadCentre(CVVect4D& centre)
{
    CVParameter* parameter = ViewParameter();
    return parameter != nullptr && parameter->GetParam(corbant::kCropRotateCentre, &centre, nullptr) == 2;
}

bool CVUIVOI3D::ReadState(unsigned int& group, unsigned int& id)
{
    // False means there is no state set and leaves both outputs untouched. Once a set is found the
    // outputs are zeroed first and the result is true.
    auto* manager = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    CVView* root = RootView();
    CVStateVariables* states = manager != nullptr && root != nullptr ? manager->GetStateVariable(root->GetStateName()) : nullptr;
    if (states == nullptr)
        return false;
    group = 0;
    id = 0;
    states->GetParam(1, &group, &id);
    return true;
}

// The live key state is asked as well, since KeyDown has no mouse flags and passes 0.
bool CVUIVOI3D::IsCtrl(unsigned int flags) { return (flags & MK_CONTROL) != 0 || GetKeyState(VK_CONTROL) < 0; }

int CVUIVOI3D::CheckVOIOnOff()
{
    CVParameter* parameter = ViewParameter();
    int on = 0;
    if (parameter == nullptr || parameter->GetParam(corbant::kCropEnable, &on, nullptr) != 2 || on == 0)
        return 0;
    CVView* root = RootView();
    // During batch control or cine an enabled VOI counts as on only while the batch reports state
    // 1; with no batch object it counts as off.
    if (root != nullptr && (root->IsShowBatchControl() != 0 || root->GetCineFlag() != 0)) {
        CVUIBatch* batch = root->GetUIBatch();
        return batch != nullptr && batch->GetBatchState() == 1 ? 1 : 0;
    }
    return 1;
}

int CVUIVOI3D::GetVOIType()
{
    CVParameter* parameter = ViewParameter();
    if (parameter == nullptr)
        return 0;
    // Slab is assumed when a parameter set exists but gives no mode; without a set the result is
    // 0.
    int type = corbant::kCropModeSlab;
    parameter->GetParam(corbant::kCropMode, &type, nullptr);
    return type;
}

int CVUIVOI3D::GetLineColor(COLORREF& colour)
{
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectUI2(corbant::kViewerPropertyManager));
    CVProperties* options = manager != nullptr ? manager->GetProperties(CString(L"OPTION")) : nullptr;
    COLORREF value = RGB(100, 100, 255);
    // On failure the caller's colour is not touched, so it can hold a default beforehand.
    if (options == nullptr || options->GetProperty(voi3d::kOptionVOIColour, &value, nullptr) != 2)
        return 0;
    colour = value;
    return 1;
}

int CVUIVOI3D::Show(int show)
{
    m_shown = show;
    return 2;
}

int CVUIVOI3D::HitTest(POINT* point)
{
    if (point == nullptr || CheckVOIOnOff() == 0)
        return 0;
    // A running centre drag counts as a hit wherever the mouse is, so a fast move of more than 5
    // pixels does not lose the mark.
    if (m_centreDrag != 0)
        return 1;
    CVMatrix4D m;
    CVVect4D centre;
    if (!ReadMatrix(m) || !ReadCentre(centre))
        return 0;
    const CVVect4D c = Project(m, centre);
    // The reach is a square, not a circle: both offsets must be below 5, so (4, 4) hits and (5, 0)
    // does not.
    return std::fabs(point->x - c.x) < 5.0 && std::fabs(point->y - c.y) < 5.0 ? 1 : 0;
}

int CVUIVOI3D::GetCursorMode(unsigned int flags, POINT point)
{
    unsigned int group = 0;
    unsigned int id = 0;
    if (!ReadState(group, id))
        return 0;
    // In the default state the mouse position chooses, and the order decides overlaps: the centre
    // with Ctrl comes before the thickness line, and that before a move. m_centreHit must be
    // fresh, so StartDragging and Dragging run HitTest before they come here.
    if (id == voi3d::kDefaultState) {
        if (m_centreHit == 1 && IsCtrl(flags))
            return voi3d::kCenter;
        if (GetVOIType() == corbant::kCropModeSlab && IsOnLine3(point) != 0)
            return voi3d::kThickness;
        if (IsOnPlane(point) != 0 || IsInside(point) != 0)
            return voi3d::kMove;
        return 0;
    }
    ReadState(group, id);
    // When one of the four tool states is active, that tool applies wherever the mouse is; other
    // states give no operation.
    return id >= voi3d::kMove && id <= voi3d::kCenter ? static_cast<int>(id) : 0;
}

void CVUIVOI3D::UpdateMouseCursor(int operation)
{
    unsigned short cursor = 0;
    switch (operation) {
    case voi3d::kMove: cursor = 346; break;
    case voi3d::kRotate: cursor = 347; break;
    case voi3d::kThickness: cursor = 348; break;
    case voi3d::kCenter: cursor = 317; break;
    // An operation of 0 leaves the present cursor alone instead of resetting it.
    default: return;
    }
    SetBatchCursor(cursor);
}

void CVUIVOI3D::SetBatchCursor(unsigned short cursor)
{
    auto* window = dynamic_cast<CVWnd*>(ViewWindow());
    CVView* root = RootView();
    if (window == nullptr || root == nullptr)
        return;
    root->SetCursorFlag(1);
    window->ChangeMouseCursor(cursor, GetLibraryModuleUI2());
}

int CVUIVOI3D::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || ViewWindow() == nullptr)
        return 0;
    const CRect place = GetPosition();
    if (point->x < place.left || point->x > place.right || point->y < place.top || point->y > place.bottom)
        return 0;
    // Batch state 1 is handed over before the VOI check, so the scout drag works without an
    // enabled VOI.
    if (m_nBatchState == 1)
        return ScoutStart(*point);
    if (CheckVOIOnOff() == 0)
        return 0;
    m_centreHit = HitTest(point);
    int operation = 0;
    // The right button rotates, and only with Ctrl held in the default state; otherwise it starts
    // nothing.
    if ((flags & MK_RBUTTON) != 0) {
        unsigned int group = 0;
        unsigned int id = 0;
        if (ReadState(group, id) && id == voi3d::kDefaultState && IsCtrl(flags))
            operation = voi3d::kRotate;
    } else {
        operation = GetCursorMode(flags, *point);
    }
    m_operation = operation;
    // A centre operation away from the mark still starts a drag, but DoAction ignores it for as
    // long as m_centreHit is 0.
    if (m_centreHit == 1 && operation == static_cast<int>(voi3d::kCenter))
        m_centreDrag = 1;
    else if (operation == 0)
        return 0;
    UpdateMouseCursor(operation);
    m_last = *point;
    m_dragFlag = 1;
    return 2;
}

int CVUIVOI3D::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    if (m_nBatchState == 1)
        return ScoutDrag(flags, *point);
    if (CheckVOIOnOff() == 0)
        return 0;
    m_centreHit = HitTest(point);
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) != 0) {
        // The operation chosen at the start is kept for the whole drag, even if the mouse leaves
        // the planes or Ctrl is released.
        if (m_operation == 0)
            return 0;
        UpdateMouseCursor(m_operation);
        // Must run before m_last is updated, because the steps are differences from it.
        DoAction(m_operation, point->x, point->y);
        m_last = *point;
        return 2;
    }
    UpdateMouseCursor(GetCursorMode(flags, *point));
    return 0;
}

int CVUIVOI3D::EndDragging(unsigned int flags, POINT* point)
{
    if (m_nBatchState == 1)
        return ScoutEnd();
    if (ViewWindow() == nullptr)
        return 0;
    m_centreDrag = 0;
    m_dragFlag = 0;
    if (point != nullptr && CheckVOIOnOff() != 0)
        UpdateMouseCursor(GetCursorMode(flags, *point));
    return 0;
}

int CVUIVOI3D::DoAction(int operation, int x, int y)
{
    switch (operation) {
    case voi3d::kMove: return DoMove(x, y);
    case voi3d::kRotate: return DoRotate(x, y);
    case voi3d::kThickness: return DoThickness(x, y);
    case voi3d::kCenter: return m_centreHit == 1 ? DoCenter(x, y) : 0;
    default: return 0;
    }
}

bool CVUIVOI3D::PlaneSteps(int x, int y, double scale, CVMatrix4D& m, CVPlane* planes, double* steps)
{
    // Turns a mouse step into one signed distance per plane along its own normal, in volume space.
    // Both planes and the matrix are handed back so that the caller works with the same values the
    // steps came from.
    if (!ReadOperatingMatrix(m) || !ReadPlanes(planes))
        return false;
    const int dx = x - m_last.x;
    const int dy = y - m_last.y;
    const CVMatrix4D back = m.Inverse3D();
    // Brings the screen step back into volume space, where the planes are kept.
    const CVVect4D d = back * voi3d::Direction(dx, dy, 0.0);
    const double k = std::abs(dx) > std::abs(dy) ? dx : dy;
    CVVect4D v = back * voi3d::Direction(0.0, 0.0, -1.0);
    v.z = -v.z;
    for (int i = 0; i < 2; ++i) {
        const CVVect4D n = planes[i].GetNormal();
        // Only the part of the step along the normal moves a plane. A product of 0.02 gives a step
        // of 0.02 in DoMove and of 0.005 in DoThickness.
        const double t = n.DotProduct(d);
        // A plane facing the viewer has no screen step along its normal: the drag's larger
        // component moves it along the view instead.
        steps[i] = std::fabs(t) < voi3d::kFacing ? n.DotProduct(v) * k : t * scale;
    }
    return true;
}

int CVUIVOI3D::DoMove(int x, int y)
{
    if (x == m_last.x && y == m_last.y)
        return 0;
    CVMatrix4D m;
    CVPlane planes[2];
    double t[2];
    CVVect4D centre;
    CVParameter* parameter = ViewParameter();
    if (parameter == nullptr || !PlaneSteps(x, y, 1.0, m, planes, t) || !ReadCentre(centre))
        return 0;
    // Normal and step change sign together, so planes with opposite normals still move the same
    // way and the slab keeps its thickness.
    for (int i = 0; i < 2; ++i)
        planes[i].MoveOrientation(planes[i].GetNormal() * t[i]);
    // The rotation centre travels with the first plane, so that a later turn is still made about
    // the slab.
    centre = centre + planes[0].GetNormal() * t[0];
    centre.w = 1.0;
    parameter->SetParam(corbant::kCropRotateCentre, &centre, nullptr);
    parameter->SetParam(corbant::kCropPlanes, planes, nullptr);
    return 2;
}

int CVUIVOI3D::DoRotate(int x, int y)
{
    if (x == m_last.x && y == m_last.y)
        return 0;
    CVParameter* parameter = ViewParameter();
    CVView* root = RootView();
    CVMatrix4D m;
    CVPlane planes[2];
    CVVect4D centre;
    if (parameter == nullptr || root == nullptr || !ReadOperatingMatrix(m) || !ReadPlanes(planes) || !ReadCentre(centre))
        return 0;
    // Mouse points are taken relative to the middle of the view, as on a trackball.
    const CRect place = root->GetPosition();
    const int hx = place.Width() / 2;
    const int hy = place.Height() / 2;
    // Both points get the same depth, so each becomes a direction from one common origin, and
    // their cross product is the axis that carries the old direction towards the new.
    CVVect4D a = voi3d::Direction(m_last.x - hx, m_last.y - hy, voi3d::kTrackballDepth);
    CVVect4D b = voi3d::Direction(x - hx, y - hy, voi3d::kTrackballDepth);
    a.Normalize();
    b.Normalize();
    CVVect4D axis = a.CrossProduct(b);
    axis.w = 0.0;
    if (axis.Normalize() == 0)
        return 0;
    const double dx = x - m_last.x;
    const double dy = y - m_last.y;
    // The angle follows the length of the mouse path alone: a step of 3 by 4 pixels is 5 long and
    // turns by 0.0075.
    const double angle = std::sqrt(dx * dx + dy * dy) * voi3d::kTurnPerPixel;
    centre.w = 1.0;
    const CVVect4D c = m * centre;
    // The turn is made in view space about the place c of the centre: c goes to the origin, the
    // rotation follows, and c is put back. The inverse of m then returns the result to volume
    // space. The centre itself does not move in this, so it is not written.
    CVMatrix4D r = m;
    r.Translate(-c.x, -c.y, -c.z);
    r.Rotate(axis, angle);
    r.Translate(c.x, c.y, c.z);
    const CVMatrix4D back = m.Inverse();
    for (CVPlane& plane : planes) {
        CVVect4D normal = plane.GetNormal();
        // A normal must ignore the translations and takes w 0, while a point on the plane must
        // follow them and takes w 1.
        normal.w = 0.0;
        CVVect4D point = plane.GetOrientation();
        point.w = 1.0;
        CVVect4D turnedNormal = back * (r * normal);
        const CVVect4D turnedPoint = back * (r * point);
        // Clears what the matrix products may leave in w before the normal builds a new plane.
        turnedNormal.w = 0.0;
        plane = CVPlane(turnedNormal, turnedPoint);
    }
    parameter->SetParam(corbant::kCropPlanes, planes, nullptr);
    return 2;
}

int CVUIVOI3D::DoThickness(int x, int y)
{
    if (x == m_last.x && y == m_last.y)
        return 0;
    CVParameter* parameter = ViewParameter();
    CVMatrix4D m;
    CVPlane planes[2];
    double t[2];
    if (parameter == nullptr || !PlaneSteps(x, y, S_VOI_SENSITIVITY, m, planes, t))
        return 0;
    const CVVect4D origin(0.0, 0.0, 0.0, 1.0);
    // The difference of the signed distances tells which plane lies ahead; its sign flips when the
    // planes pass through each other.
    const double before = planes[1].GetDistance(origin) - planes[0].GetDistance(origin);
    planes[0].MoveOrientation(planes[0].GetNormal() * t[0]);
    // The opposite sign parts or closes planes with equal normals: steps of 0.01 on both change
    // the gap by 0.02.
    planes[1].MoveOrientation(planes[1].GetNormal() * -t[1]);
    const double after = planes[1].GetDistance(origin) - planes[0].GetDistance(origin);
    // Refuses a step that makes the planes cross, such as from 0.2 to -0.05, or come closer than
    // 0.01. Only local copies have moved, so the stored slab stays as it was.
    if (after * before < 0.0 || std::fabs(after) < voi3d::kClosest)
        return 0;
    double thickness = CalcThickness(planes);
    // The new thickness goes along as the second value of the planes parameter.
    parameter->SetParam(corbant::kCropPlanes, planes, &thickness);
    return 2;
}

int CVUIVOI3D::DoCenter(int x, int y)
{
    CVParameter* parameter = ViewParameter();
    CVMatrix4D m;
    CVVect4D centre;
    if (parameter == nullptr || !ReadOperatingMatrix(m) || !ReadCentre(centre))
        return 0;
    centre.w = 1.0;
    // The centre slides in a plane through its old position that faces the viewer. The mouse point
    // has no depth of its own and is projected onto that plane, so the centre keeps its depth.
    const CVPlane through(CVVect4D(m.ViewVectX(), m.ViewVectY(), m.ViewVectZ(), 0.0), centre);
    CVVect4D moved = through.GetProjectionPoint(m.Inverse() * CVVect4D(x, y, 0.0, 1.0));
    moved.w = 1.0;
    parameter->SetParam(corbant::kCropRotateCentre, &moved, nullptr);
    return 2;
}

int CVUIVOI3D::DClick(unsigned int flags, CPoint point)
{
    unsigned int group = 0;
    unsigned int id = 0;
    // Applies in the centre tool state without Ctrl. DoCenter is called directly, so the centre
    // jumps to the click without having to be hit first.
    if (!ReadState(group, id) || group != 10800 || id != voi3d::kCenter || IsCtrl(flags))
        return 0;
    DoCenter(point.x, point.y);
    return 2;
}

int CVUIVOI3D::MovePlane(double mm)
{
    CVCoordinateConverter* converter = GetCoordinateConverter();
    CVParameter* parameter = ViewParameter();
    CVMatrix4D m;
    CVPlane planes[2];
    if (converter == nullptr || parameter == nullptr || !ReadOperatingMatrix(m) || !ReadPlanes(planes))
        return 0;
    const CVMatrix4D toVolume = converter->GetMatrixPCStoNVS();
    // Subtracting the mapped origin removes the translation and leaves the length of mm in volume
    // space. Where 250 mm map to 1, a value of -5 gives a length of -0.02 once its sign is put
    // back.
    CVVect4D step = toVolume * CVVect4D(mm, 0.0, 0.0, 1.0) - toVolume * CVVect4D(0.0, 0.0, 0.0, 1.0);
    step.w = 0.0;
    const double length = step.Magnitude() * (mm >= 0.0 ? 1.0 : -1.0);
    const CVVect4D w = m.Inverse3D() * voi3d::Direction(0.0, 0.0, 1.0);
    for (CVPlane& plane : planes) {
        const CVVect4D n = plane.GetNormal();
        // Normals may point either way, so each is compared with the view direction w; both planes
        // then move the same way in depth for one sign of mm.
        const double side = n.DotProduct(w) >= 0.0 ? 1.0 : -1.0;
        plane.MoveOrientation(n * (side * length));
    }
    parameter->SetParam(corbant::kCropPlanes, planes, nullptr);
    return 2;
}

double CVUIVOI3D::CalcThickness(const CVPlane* planes)
{
    CVCoordinateConverter* converter = GetCoordinateConverter();
    if (converter == nullptr || planes == nullptr)
        return 0.0;
    // Measured after mapping to patient space, so the result is in millimetres; without a
    // converter it is 0.
    return CVPlane::ComputeThicknessBetweenPlanes(planes, converter->GetMatrixNVStoPCS());
}

int CVUIVOI3D::ChangeThickness(double mm)
{
    CVCoordinateConverter* converter = GetCoordinateConverter();
    CVParameter* parameter = ViewParameter();
    CVPlane planes[2];
    if (converter == nullptr || parameter == nullptr || !ReadPlanes(planes))
        return 0;
    // The planes are worked on in patient space, because the wanted thickness is in millimetres
    // there.
    for (CVPlane& plane : planes)
        plane = plane.TransformPlane(converter->GetMatrixNVStoPCS());
    const CVVect4D first = planes[0].GetOrientation();
    const CVVect4D second = planes[1].GetOrientation();
    const double current = planes[1].GetDistance(first);
    const CVVect4D middle = (first + second) * 0.5;
    // Each plane takes half of the change: going from 10 to 16 moves both outward by 3, and a
    // negative value draws them together. The middle stays in place.
    const double w = (mm - current) * 0.5;
    // A thickness that is already met within 0.002 mm writes nothing.
    if (std::fabs(w) < 0.001)
        return 0;
    for (CVPlane& plane : planes) {
        // Outward is the direction from the middle to the plane's own point, so the two planes get
        // opposite directions whatever their normals are.
        CVVect4D out = plane.GetOrientation() - middle;
        out.w = 0.0;
        // Coinciding points give no direction to part the planes along.
        if (out.Normalize() == 0)
            return 0;
        plane.MoveOrientation(out * w);
        // Back to volume space, the form in which the parameter holds the planes.
        plane = plane.TransformPlane(converter->GetMatrixPCStoNVS());
    }
    parameter->SetParam(corbant::kCropPlanes, planes, nullptr);
    return 2;
}

int CVUIVOI3D::Wheel(unsigned int /*flags*/, short delta, CPoint /*point*/)
{
    unsigned int group = 0;
    unsigned int id = 0;
    CVParameter* parameter = ViewParameter();
    if (CheckVOIOnOff() == 0 || parameter == nullptr || !ReadState(group, id))
        return 0;
    int step = 5;
    parameter->GetParam(corbant::kCropMoveByInterval, &step, nullptr);
    // An interval of 0 or less would stop the move or reverse it, so at least 1 mm is used.
    step = std::max(step, 1);
    MovePlane(delta >= 0 ? step : -step);
    return 2;
}

int CVUIVOI3D::KeyDown(unsigned int key, unsigned int /*repeat*/, unsigned int /*flags*/)
{
    unsigned int group = 0;
    unsigned int id = 0;
    // Arrow keys act only in the default state with Ctrl held; otherwise 0 is returned and nothing
    // moves.
    CVParameter* parameter = ViewParameter();
    if (CheckVOIOnOff() == 0 || parameter == nullptr || !ReadState(group, id) || id != voi3d::kDefaultState ||
        !IsCtrl(0))
        return 0;
    // The view window hands keys on with the modifiers in the high word.
    const unsigned int virtualKey = key & 0xFFFF;
    if (virtualKey != VK_UP && virtualKey != VK_DOWN && virtualKey != VK_LEFT && virtualKey != VK_RIGHT)
        return 0;
    int step = 5;
    parameter->GetParam(corbant::kCropMoveByInterval, &step, nullptr);
    step = std::max(step, 1);
    // Up and left step in the positive direction, like a wheel turn with a positive delta; down
    // and right go back.
    MovePlane(virtualKey == VK_UP || virtualKey == VK_LEFT ? step : -step);
    return 2;
}

int CVUIVOI3D::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    CVParameter* parameter = ViewParameter();
    if (parameter == nullptr)
        return 0;
    const unsigned int which = CVParamIDGen::FetchID(packedId);
    if (which == voi3d::kCenter) {
        m_showCentre = 1;
        return 2;
    }
    // The first other id after a centre change takes the mark away again and returns here, ahead
    // of the switch.
    if (m_showCentre != 0) {
        m_showCentre = 0;
        return 1;
    }
    switch (which) {
    case voi3d::kMove:
    case voi3d::kRotate:
    case voi3d::kThickness: return 1;
    case corbant::kCropEnable: {
        if (CheckVOIOnOff() == 0)
            return 0;
        CVPlane planes[2];
        if (!ReadPlanes(planes))
            return 2;
        // When the VOI is switched on, the thickness parameter is refreshed from the planes, so
        // that it agrees with the slab in use.
        double thickness = CalcThickness(planes);
        parameter->SetParam(corbant::kCropThickness, &thickness, nullptr);
        return 2;
    }
    case corbant::kCropThickness:
    case corbant::kCropThicknessText: {
        double thickness = 1.0;
        parameter->GetParam(corbant::kCropThickness, &thickness, nullptr);
        // Both ids read the same thickness value, and 1 mm is the least applied: a stored 0.4 is
        // treated as 1.
        ChangeThickness(std::max(thickness, 1.0));
        return 2;
    }
    case voi3d::kBatchSwitch: return SwitchScout();
    default: return 0;
    }
}
