// The VOI as a batch tool: the scout view with its angle drag, the parallel and rotating series
// written image by image for the unit to render, and one compass scout per rotating image.
#include "view3d/VUIVOI3D.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VMultiParam.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPlane.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/CursorIds.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VRenderer.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <memory>

namespace voi3dbatch {

constexpr double kPi = 3.14159265358979323846;
// 15 degrees in radians. DrawBatchLines puts a base corner of the marker this far to either side
// of the image's angle, so the triangle opens 30 degrees at its tip.
constexpr double kMarkerSpread = 0.2617993877991494;
constexpr unsigned int kBatchProgress = 10419;
constexpr unsigned int kVRRotation = 10055;
constexpr unsigned int kScoutImage = 45001;
constexpr unsigned int kBatchSwitch = 45009;
constexpr UINT kShowBatchBar = 45015;
constexpr UINT kHideBatchBar = 45016;
constexpr COLORREF kCompass = RGB(237, 138, 17);
constexpr COLORREF kFan = RGB(248, 248, 17);
constexpr COLORREF kMarker = RGB(10, 245, 245);
constexpr COLORREF kFrame = RGB(0, 0, 255);

// The lookup can give null, so each caller tests the result before using it.
IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

void Trace(const wchar_t* text)
{
    if (auto* log = static_cast<IXLogManager*>(GetGlobalObjectUI2(corbant::kGlobalLogManager)))
        log->WriteLog(2, 2, L"Gorvane", L"CVUIVOI3D", text);
}

// A unit vector along a patient axis with its letter: +x is left, +y posterior and +z head.
// DrawCompass turns it with w = 0, so a translation in the matrix has no effect on it.
struct Direction {
    double x, y, z;
    const wchar_t* letter;
};

// The four patient directions the compass shows for a principal axis of the view.
const Direction* DirectionsOf(int axis)
{
    // Static tables, so the returned pointer stays valid after the call. Each holds the four
    // directions lying in the plane across the given axis; the pair along that axis would project
    // to almost no length.
    static const Direction axial[4] = {{0, -1, 0, L"A"}, {0, 1, 0, L"P"}, {1, 0, 0, L"L"}, {-1, 0, 0, L"R"}};
    static const Direction coronal[4] = {{0, 0, 1, L"H"}, {0, 0, -1, L"F"}, {1, 0, 0, L"L"}, {-1, 0, 0, L"R"}};
    static const Direction sagittal[4] = {{0, -1, 0, L"A"}, {0, 1, 0, L"P"}, {0, 0, 1, L"H"}, {0, 0, -1, L"F"}};
    return axis == 2 ? axial : axis == 1 ? coronal : sagittal;
}

} // namespace voi3dbatch

// Stores the series with one interval set and the other zero, and the later code tells the two
// kinds of series apart by that. For example (20, 5.0, 1) gives 20 images 5 degrees apart with
// m_axisFlag 1. Type 0 leaves m_axisFlag as it was, and an unknown type changes no setting but
// still redraws.
int CVUIVOI3D::SetBatchVOIInfo(int count, double value, int type)
{
    if (type == 0) {
        CVUIBatch::SetBatchMPRInfo(count, value, 0.0);
    } else if (type == 1 || type == 2) {
        CVUIBatch::SetBatchMPRInfo(count, 0.0, value);
        m_axisFlag = type == 1 ? 1 : 0;
    }
    if (CVView* root = RootView())
        root->ReDrawView(-1);
    return 2;
}

// Rebuilds the type from the intervals and m_axisFlag, the reverse of SetBatchVOIInfo: a positive
// parallel interval gives 0, otherwise flag 1 gives 1 and flag 0 gives 2.
int CVUIVOI3D::GetBatchVOIInfo(int& count, double& value, int& type)
{
    count = m_nBatchNumber;
    value = GetRotatingInterval() > 0.0 ? GetRotatingInterval() : GetParallelInterval();
    type = GetParallelInterval() > 0.0 ? 0 : m_axisFlag <= 0 ? 2 : 1;
    return 2;
}

// Brings m_nBatchState in line with the batch switch parameter. It returns 2 when the scout has
// just been opened; closing it, or finding nothing to do, returns 0.
int CVUIVOI3D::SwitchScout()
{
    CVParameter* parameter = ViewParameter();
    CVView* root = RootView();
    int enabled = 0;
    if (parameter == nullptr || root == nullptr || parameter->GetParam(corbant::kCropEnable, &enabled, nullptr) != 2 ||
        enabled == 0)
        return 0;
    // Both start at 0, so a switch that can't be read counts as off.
    int on = 0;
    int viewId = 0;
    parameter->GetParam(voi3dbatch::kBatchSwitch, &on, &viewId);
    if (m_nBatchState != 0) {
        if (on == 0) {
            m_nBatchState = 0;
            EnableBatchTool(0);
        }
        return 0;
    }
    // The switch carries the id of the view it is meant for, so other views ignore it. A batch
    // mode that is already set also keeps the scout from opening.
    if (root->GetBatchMode() != 0 || root->GetRelationID() != viewId || on == 0)
        return 0;
    // The scout has to be laid out first, because the compass radius is derived from its width.
    CalcScoutView(GetPosition(), 0);
    const CRect scout = GetScoutRect();
    // A 210 pixel wide scout gives a radius of 60. That leaves room outside the circle for the
    // letters at 1.2 times the radius and for the marker, which starts 12 pixels beyond it.
    m_compassRadius = static_cast<int>((scout.right - scout.left) / 3.5);
    m_nBatchState = 1;
    EnableBatchTool(1);
    root->ReDrawView(-1);
    return 2;
}

// Sets the view's batch mode and shows or hides the batch bar together. SwitchScout reads the mode
// back and opens the scout just while it is 0.
int CVUIVOI3D::EnableBatchTool(int on)
{
    CVView* root = RootView();
    if (root == nullptr)
        return 0;
    root->SetBatchMode(on != 0 ? 2 : 0);
    root->PrepareBatchControl(this, on != 0 ? voi3dbatch::kShowBatchBar : voi3dbatch::kHideBatchBar);
    return 2;
}

// Records the point from which ScoutDrag measures. While the view's cursor flag is set the cursor
// is left alone, here as in ScoutDrag and ScoutEnd.
int CVUIVOI3D::ScoutStart(POINT point)
{
    CVView* root = RootView();
    if (root != nullptr && root->GetCursorFlag() == 0)
        SetBatchCursor(308);
    m_last = point;
    return 0;
}

// Turns vertical mouse movement inside the scout into a change of the rotating interval: upwards
// widens it, downwards narrows it. Returns 2 when the interval changed and 0 otherwise.
int CVUIVOI3D::ScoutDrag(unsigned int flags, POINT point)
{
    CVView* root = RootView();
    const bool own = root != nullptr && root->GetCursorFlag() != 0;
    const CRect scout = GetScoutRect();
    // The border pixels count as outside. Leaving the scout or releasing the left button keeps
    // m_last, so a drag that comes back in is measured from the last accepted point.
    if ((flags & MK_LBUTTON) == 0 || point.x <= scout.left || point.x >= scout.right || point.y <= scout.top ||
        point.y >= scout.bottom) {
        if (!own)
            SetBatchCursor(308);
        return 0;
    }
    if (!own)
        SetBatchCursor(corbant::kCursorRotating);
    // Two pixels make one step, and the division truncates towards zero: from y = 100, moving to
    // 99 gives 0 and to 98 gives 1.
    const int step = (m_last.y - point.y) / 2;
    // Returning before m_last is updated lets slow movement add up; otherwise a drag of one pixel
    // at a time would never reach a step.
    if (step == 0 || OffsetBatchRotatingInterval(step) == 0)
        return 0;
    if (root != nullptr)
        root->UpdateBatchValue();
    m_last = point;
    return 2;
}

int CVUIVOI3D::ScoutEnd()
{
    CVView* root = RootView();
    if (root != nullptr && root->GetCursorFlag() == 0)
        SetBatchCursor(308);
    return 0;
}

// Runs the whole series: state 2 and the unit's start signal, then room for the batch parameters,
// the scouts and the planes of each image. StopBatch later ends the run with state 3.
int CVUIVOI3D::ProcessMake()
{
    IVRelationManager* relations = voi3dbatch::Relations();
    CVParameter* parameter = ViewParameter();
    CVView* root = RootView();
    // A null root leaves tool null as well, so the test below also covers root for the rest of the
    // method.
    CVWndFUToolBase* tool = relations != nullptr && root != nullptr ? relations->GetToolWnd(root, 0) : nullptr;
    if (relations == nullptr || parameter == nullptr || tool == nullptr)
        return 0;
    voi3dbatch::Trace(L"ProcessMake Start.");
    m_nBatchState = 2;
    // Counts the full series as valid until StopBatch finds that it ended early.
    m_nValidBatchNumber = m_nBatchNumber;
    int two = 2;
    tool->Process(corbant::kFUToolBatchMaking, &two, nullptr);
    // Comes before the scouts and planes, which are written under one index per image.
    if (auto* batch = dynamic_cast<CVMultiParam*>(parameter))
        batch->PrepareBatchParam(m_nBatchNumber, -1, 0);
    if (GetRotatingInterval() > 0.0)
        MakeScoutImage();
    // Read before MakeBatch overwrites the planes. The flag keeps default planes from being
    // written back when this read fails.
    CVPlane start[2];
    const bool kept = ReadPlanes(start);
    if (MakeBatch() != 2) {
        // A failed series must not leave the VOI at its last image while the unit waits on.
        if (kept)
            parameter->SetParam(CVParamIDGen::GenID(root->GetStateName(), 0, corbant::kCropPlanesAlways, 0), start,
                                nullptr);
        // The same call with null data that StopBatch makes, here to end the making that was
        // announced above.
        tool->Process(corbant::kFUToolBatchMaking, nullptr, nullptr);
        voi3dbatch::Trace(L"ProcessMake End.");
        return 0;
    }
    voi3dbatch::Trace(L"ProcessMake End.");
    return 2;
}

// Writes one pair of planes per image index. A series with neither interval set fails on its first
// pass, which makes ProcessMake put the planes back and end the run.
int CVUIVOI3D::MakeBatch()
{
    CVParameter* parameter = ViewParameter();
    CVView* root = RootView();
    if (voi3dbatch::Relations() == nullptr || parameter == nullptr || root == nullptr)
        return 0;
    const CString name = root->GetStateName();
    CVPlane start[2];
    if (parameter->GetParam(CVParamIDGen::GenID(name, 0, corbant::kCropPlanes, 0), start, nullptr) != 2)
        return 0;
    const double parallel = GetParallelInterval();
    const double rotating = GetRotatingInterval();
    for (int i = 0; i < m_nBatchNumber; ++i) {
        CVPlane planes[2];
        parameter->GetParam(CVParamIDGen::GenID(name, 0, corbant::kCropPlanes, i), planes, nullptr);
        // A parallel image takes the planes read for its own index and moves them by one interval;
        // the parallel case wins if both intervals are set.
        if (parallel > 0.0) {
            if (MovePlaneBatch(planes, parallel) == 0)
                return 0;
        } else {
            if (rotating == 0.0)
                return 0;
            // Each rotating image starts again from the initial planes and turns by the full
            // angle, so rounding doesn't build up over the series. At 15 degrees, image 0 is
            // unturned and image 3 stands at 45.
            planes[0] = start[0];
            planes[1] = start[1];
            if (RotatePlaneBatch(planes, i * rotating, m_axisFlag == 0 ? 1 : 0) == 0)
                return 0;
        }
        parameter->SetParam(CVParamIDGen::GenID(name, 0, corbant::kCropPlanesAlways, i), planes, nullptr);
    }
    int quiet = 0;
    // Puts the starting planes back under index 0, replacing what the first pass of the loop wrote
    // there.
    parameter->SetParam(CVParamIDGen::GenID(name, 0, corbant::kCropPlanesAlways, 0), start, &quiet);
    return 2;
}

// Moves both planes by the same distance along their normals, towards the same side of the view.
// Returns 1 on success and 0 if the converter or matrix isn't available, unlike the methods that
// return 2.
int CVUIVOI3D::MovePlaneBatch(CVPlane* planes, double mm)
{
    CVCoordinateConverter* converter = GetCoordinateConverter();
    CVMatrix4D m;
    if (converter == nullptr || planes == nullptr || !ReadOperatingMatrix(m))
        return 0;
    const CVMatrix4D toVolume = converter->GetMatrixPCStoNVS();
    // Converts millimetres to a volume distance by mapping two points and subtracting, which
    // cancels the matrix's translation. The length has no sign, so the sign of mm is put back
    // below.
    CVVect4D step = toVolume * CVVect4D(mm, 0.0, 0.0, 1.0) - toVolume * CVVect4D(0.0, 0.0, 0.0, 1.0);
    step.w = 0.0;
    const double length = step.Magnitude() * (mm >= 0.0 ? 1.0 : -1.0);
    // The view's depth axis in volume space, used as the common reference for the two normals.
    const CVVect4D w = m.Inverse3D() * CVVect4D(0.0, 0.0, 1.0, 0.0);
    for (int i = 0; i < 2; ++i) {
        const CVVect4D n = planes[i].GetNormal();
        // The normals of a slab may point in opposite ways. With dot products of 0.9 and -0.9 and
        // a length of 5, one plane moves +5 along its normal and the other -5 along its own, so
        // the slab shifts without changing thickness.
        planes[i].MoveOrientation(n * ((n.DotProduct(w) >= 0.0 ? 1.0 : -1.0) * length));
    }
    return 1;
}

// Turns both planes about the rotation centre, around the screen's horizontal axis if flag is
// nonzero and its vertical axis if it is zero. MakeBatch passes the opposite of m_axisFlag.
int CVUIVOI3D::RotatePlaneBatch(CVPlane* planes, double degrees, int flag)
{
    CVMatrix4D m;
    CVVect4D centre;
    if (planes == nullptr || !ReadOperatingMatrix(m) || !ReadCentre(centre))
        return 0;
    // The axis is the cross product of two view rays. With flag set, (0, 0, -200) and (0, 100,
    // -200) give +x; without it, (100, 0, -200) and (0, 0, -200) give +y.
    CVVect4D a = flag != 0 ? CVVect4D(0.0, 0.0, -200.0, 0.0) : CVVect4D(100.0, 0.0, -200.0, 0.0);
    CVVect4D b = flag != 0 ? CVVect4D(0.0, 100.0, -200.0, 0.0) : CVVect4D(0.0, 0.0, -200.0, 0.0);
    a.Normalize();
    b.Normalize();
    CVVect4D axis = a.CrossProduct(b);
    axis.w = 0.0;
    axis.Normalize();
    const CVMatrix4D back = m.Inverse();
    // Subtracting the mapped origin leaves the direction alone, without the translation of the
    // inverse matrix.
    CVVect4D inVolume = back * CVVect4D(axis.x, axis.y, axis.z, 1.0) - back * CVVect4D(0.0, 0.0, 0.0, 1.0);
    inVolume.w = 0.0;
    // A direction of zero length can't serve as an axis, so the turn is refused and the planes
    // stay untouched.
    if (inVolume.Normalize() == 0)
        return 0;
    CVMatrix4D turn;
    // The centre is moved to the origin, the turn made and the centre moved back; without the two
    // translations the slab would swing around the volume's origin. The angle goes in as radians
    // here, whereas DrawCompass passes 90.0 to the overload that takes an axis index.
    turn.Translate(-centre.x, -centre.y, -centre.z);
    turn.Rotate(inVolume, degrees * voi3dbatch::kPi / 180.0);
    turn.Translate(centre.x, centre.y, centre.z);
    planes[0] = planes[0].TransformPlane(turn);
    planes[1] = planes[1].TransformPlane(turn);
    return 1;
}

// Ends the series whether it finished or was interrupted, and hands the view over to the cine
// control.
int CVUIVOI3D::StopBatch()
{
    CVParameter* parameter = ViewParameter();
    IVRelationManager* relations = voi3dbatch::Relations();
    CVView* root = RootView();
    if (parameter == nullptr || root == nullptr)
        return 0;
    int reached = 0;
    parameter->GetParam(CVParamIDGen::GenID(CString(), 0, voi3dbatch::kBatchProgress, -1), &reached, nullptr);
    // The progress is an image index, so a finished series of 20 reads 19. If it reads 7, the
    // engine is stopped and restarted and the valid count drops to 7.
    if (reached < m_nBatchNumber - 1) {
        if (CVRenderer* engine = relations != nullptr ? relations->GetEngine(root, 0) : nullptr) {
            engine->Stop();
            engine->Start();
        }
        m_nValidBatchNumber = reached;
    }
    m_nBatchState = 3;
    if (CVWndFUToolBase* tool = relations != nullptr ? relations->GetToolWnd(root, 0) : nullptr)
        tool->Process(corbant::kFUToolBatchMaking, nullptr, nullptr);
    root->PrepareCineControl(1, 1);
    return 2;
}

// Draws one compass arm from the scout's centre and returns where its letter goes, at 1.2 times
// the radius. That point lacks the half width and height of the scout, which DrawCompass adds:
// with radius 60 and origin (0, 0), direction (1, 0) returns (72, 0). A null dc just computes the
// point.
CPoint CVUIVOI3D::DrawOneOritenationLine(CDC* dc, double dx, double dy, CPoint origin)
{
    CVVect4D u(dx, dy, 0.0, 0.0);
    // Normalising gives a foreshortened direction the full arm length too, so the letters stay on
    // one circle.
    u.Normalize();
    u = u * m_compassRadius;
    const CRect scout = GetScoutRect();
    const CPoint s(origin.x + scout.Width() / 2, origin.y + scout.Height() / 2);
    if (dc != nullptr) {
        dc->MoveTo(s.x, s.y);
        dc->LineTo(s.x + static_cast<int>(u.x), s.y + static_cast<int>(u.y + 0.5));
    }
    return CPoint(origin.x + static_cast<int>(1.2 * u.x + 0.5), origin.y + static_cast<int>(1.2 * u.y + 0.5));
}

// Shows the patient directions as seen along the axis of the series. Callers select the pen and a
// hollow brush and set centred text on a transparent background first.
void CVUIVOI3D::DrawCompass(CDC* dc, CPoint origin, const CVMatrix4D& rotation)
{
    const CRect scout = GetScoutRect();
    const int w = scout.Width();
    const int h = scout.Height();
    const int l = m_compassRadius;
    const CPoint centre(origin.x + w / 2, origin.y + h / 2);
    dc->Ellipse(centre.x - l, centre.y - l, centre.x + l, centre.y + l);
    CVMatrix4D k;
    // Tips the view by 90 degrees so that the axis RotatePlaneBatch turns about points at the
    // viewer and the fan of images lies flat in the compass.
    k.Rotate(m_axisFlag != 0 ? 0 : 1, 90.0);
    const CVMatrix4D q = k * rotation;
    // Chosen after the tip, so the letters suit the compass plane and not the plane of the view
    // itself.
    const voi3dbatch::Direction* directions = voi3dbatch::DirectionsOf(q.GetPrincipalAxis(1.0));
    for (int i = 0; i < 4; ++i) {
        const CVVect4D u = q * CVVect4D(directions[i].x, directions[i].y, directions[i].z, 0.0);
        const CPoint p = DrawOneOritenationLine(dc, u.x, u.y, origin);
        // TextOut places the top of the text by default, so 10 pixels are taken off to bring the
        // letter level with its arm.
        dc->TextOut(w / 2 + p.x, h / 2 - 10 + p.y, CString(directions[i].letter));
    }
}

// Draws one line per image of a rotating series and a marker at the image given by index.
void CVUIVOI3D::DrawBatchLines(CDC* dc, int index, CPoint origin)
{
    if (dc == nullptr)
        return;
    const int n = m_nBatchNumber;
    const double a = GetRotatingInterval();
    // An index outside the series marks the middle image: with 7 images at 15 degrees, -1 picks
    // image 3 at 45 degrees.
    const int k = index >= 0 && index < n ? index : n / 2;
    const CRect scout = GetScoutRect();
    const CPoint s(origin.x + scout.Width() / 2, origin.y + scout.Height() / 2);
    const double l = m_compassRadius;
    const int arrow = static_cast<int>(l / 3.5);
    const bool vertical = m_axisFlag != 0;
    CPen fan;
    fan.CreatePen(PS_SOLID, 1, voi3dbatch::kFan);
    // Declared after the pen, so the pen is deselected before it is destroyed.
    const CSelectedObject fanScope(dc->GetSafeHdc(), fan.GetSafeHandle());
    for (int j = 0; j < n; ++j) {
        const double theta = j * a * voi3dbatch::kPi / 180.0;
        dc->MoveTo(s.x, s.y);
        // Screen y grows downwards. For a vertical axis the fan starts pointing down and opens to
        // the right; otherwise it starts pointing left and opens upwards.
        if (vertical)
            dc->LineTo(s.x + static_cast<int>(l * std::sin(theta) + 0.5),
                       s.y + static_cast<int>(l * std::cos(theta) + 0.5));
        else
            dc->LineTo(s.x + static_cast<int>(0.5 - l * std::cos(theta)),
                       s.y + static_cast<int>(0.5 - l * std::sin(theta)));
    }
    const double theta = k * a * voi3dbatch::kPi / 180.0;
    const double r = l + 12.0;
    POINT corners[3];
    // Uses the same angle convention as the fan lines, so the marker stays in line with its image.
    // It returns an offset, which serves both the tip from the centre and the base from the tip.
    auto offset = [&](double reach, double angle) {
        return vertical ? CPoint(static_cast<int>(reach * std::sin(angle) + 0.5),
                                 static_cast<int>(reach * std::cos(angle) + 0.5))
                        : CPoint(static_cast<int>(0.5 - reach * std::cos(angle)),
                                 static_cast<int>(0.5 - reach * std::sin(angle)));
    };
    // The tip lies 12 pixels outside the circle and both base corners lie further out, so the
    // triangle points inwards. With radius 60 the tip is at 72 and the sides are 17 long.
    const CPoint tipOffset = offset(r, theta);
    const CPoint tip(s.x + tipOffset.x, s.y + tipOffset.y);
    corners[0] = tip;
    const CPoint left = offset(arrow, theta - voi3dbatch::kMarkerSpread);
    const CPoint right = offset(arrow, theta + voi3dbatch::kMarkerSpread);
    corners[1] = POINT{tip.x + left.x, tip.y + left.y};
    corners[2] = POINT{tip.x + right.x, tip.y + right.y};
    CPen markerPen;
    markerPen.CreatePen(PS_SOLID, 1, voi3dbatch::kMarker);
    CBrush markerBrush;
    markerBrush.CreateSolidBrush(voi3dbatch::kMarker);
    const CSelectedObject penScope(dc->GetSafeHdc(), markerPen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), markerBrush.GetSafeHandle());
    dc->Polygon(corners, 3);
}

// Draws the compass and fan once per image, with the marker moved on each time, and stores each
// picture under its image index. It relies on m_compassRadius, which SwitchScout sets when it
// opens the scout.
int CVUIVOI3D::MakeScoutImage()
{
    IVRelationManager* relations = voi3dbatch::Relations();
    CVParameter* parameter = ViewParameter();
    CVView* root = RootView();
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (relations == nullptr || parameter == nullptr || window == nullptr)
        return 0;
    CVMatrix4D rotation;
    parameter->GetParam(CVParamIDGen::GenID(CString(L"VR"), 0, voi3dbatch::kVRRotation, 0), &rotation, nullptr);
    const CRect scout = GetScoutRect();
    const CSize size(scout.Width(), scout.Height());
    if (size.cx <= 0 || size.cy <= 0)
        return 0;
    // A window without a handle has no DC. The memory DC then follows the screen and the bitmap is
    // made with 32 bits per pixel.
    CDC* windowDC = window->GetSafeHwnd() != nullptr ? window->GetDC() : nullptr;
    CDC memory;
    memory.CreateCompatibleDC(windowDC);
    CBitmap bitmap;
    // Made from the window's DC, because a bitmap compatible with a fresh memory DC would be
    // monochrome.
    if (windowDC != nullptr)
        bitmap.CreateCompatibleBitmap(windowDC, size.cx, size.cy);
    else
        bitmap.Attach(::CreateBitmap(size.cx, size.cy, 1, 32, nullptr));
    for (int i = 0; i < m_nBatchNumber; ++i) {
        {
            const CSelectedObject bitmapScope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
            // One bitmap serves the whole series, so the previous image's marker has to be wiped
            // first.
            memory.FillSolidRect(0, 0, size.cx, size.cy, RGB(0, 0, 0));
            CPen pen;
            pen.CreatePen(PS_SOLID, 1, voi3dbatch::kCompass);
            const CSelectedObject penScope(memory.GetSafeHdc(), pen.GetSafeHandle());
            const CSelectedObject brushScope(memory.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
            const int mode = memory.SetBkMode(TRANSPARENT);
            const UINT align = memory.SetTextAlign(TA_CENTER);
            const COLORREF text = memory.SetTextColor(voi3dbatch::kCompass);
            // The bitmap has its own coordinates, so the origin is (0, 0) here, where DisplayScout
            // passes the scout's corner.
            DrawCompass(&memory, CPoint(0, 0), rotation);
            DrawBatchLines(&memory, i, CPoint(0, 0));
            memory.SetTextColor(text);
            memory.SetTextAlign(align);
            memory.SetBkMode(mode);
        }
        // Built after the inner block has deselected the bitmap, since GDI doesn't allow a
        // bitmap's bits to be read with GetDIBits while it is selected. The unique_ptr keeps
        // ownership, and the picture is destroyed at the end of each pass.
        auto picture = std::make_unique<CVDib>(&memory, &bitmap, size, 0, 0);
        parameter->SetParam(CVParamIDGen::GenID(CString(L"VR"), 0, voi3dbatch::kScoutImage, i), picture.get(), nullptr);
    }
    if (windowDC != nullptr)
        window->ReleaseDC(windowDC);
    return 2;
}

// Draws the scout straight into the view with the marker on the first image, using the same two
// drawing methods as the stored scouts.
void CVUIVOI3D::DisplayScout(CDC* dc)
{
    CVParameter* parameter = ViewParameter();
    if (dc == nullptr || voi3dbatch::Relations() == nullptr || parameter == nullptr)
        return;
    CVMatrix4D rotation;
    parameter->GetParam(CVParamIDGen::GenID(CString(L"VR"), 0, voi3dbatch::kVRRotation, 0), &rotation, nullptr);
    const CRect scout = GetScoutRect();
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, voi3dbatch::kCompass);
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    const int mode = dc->SetBkMode(TRANSPARENT);
    const UINT align = dc->SetTextAlign(TA_CENTER);
    const COLORREF text = dc->SetTextColor(voi3dbatch::kCompass);
    DrawCompass(dc, scout.TopLeft(), rotation);
    DrawBatchLines(dc, 0, scout.TopLeft());
    CPen frame;
    frame.CreatePen(PS_SOLID, 1, voi3dbatch::kFrame);
    {
        // The frame pen replaces the compass pen for this block and is deselected before the pen
        // object goes away.
        const CSelectedObject frameScope(dc->GetSafeHdc(), frame.GetSafeHandle());
        dc->MoveTo(scout.left, scout.top);
        dc->LineTo(scout.left, scout.bottom);
        dc->LineTo(scout.right - 1, scout.bottom);
        dc->LineTo(scout.right - 1, scout.top);
        dc->LineTo(scout.left, scout.top);
    }
    // The DC belongs to the caller, so its text colour, alignment and background mode are put
    // back.
    dc->SetTextColor(text);
    dc->SetTextAlign(align);
    dc->SetBkMode(mode);
}
