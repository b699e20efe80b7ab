/*
 * Cuts the unit cube, which stands for the volume in normalized coordinates, with the plane of the
 * current scout image and draws the cut over the 3D view. Update reacts to two events of the state
 * variables: one recomputes m_plane, the other decides through m_enabled whether the outline takes
 * part at all. Draw takes the plane from the scout manager's source image again before drawing,
 * and HitTest later measures against that stored plane. A drag turns the pointer into a patient
 * point, finds the view's nearest frame and hands it to the scout manager, from which the next
 * Draw picks up its plane.
 */
#include "Gorvane/VUI3DScoutLine.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>

namespace scoutline {

// Corners 0 to 3 lie at z 0 and 4 to 7 at z 1 in the same x, y order, so corner n + 4 is directly
// above corner n.
constexpr int kCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// The corner order matters: (second - first) x (third - second) points out of the cube. Face 0,
// for example, runs (0,0,0), (0,1,0), (1,1,0) and gives (0,0,-1). Outline tells front from back by
// this winding, so a reordered face would swap solid and dotted.
constexpr int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {1, 2, 6, 5}, {0, 4, 7, 3}, {0, 1, 5, 4}, {3, 7, 6, 2}};
// Pixels, measured at right angles to the segment.
constexpr double kHitDistance = 5.0;
constexpr int kSubjectStateVariables = 13;

IVScoutManager* Scouts()
{
    return static_cast<IVScoutManager*>(GetViewerObjectUI2(corbant::kViewerScoutManager));
}

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

// The source data unit and its frame index; -1 when the manager gives none.
CVDataUnit* ScoutSource(IVScoutManager* scouts, int& frameIndex)
{
    // Set before the call, so a missing manager leaves -1 and the callers' test for a negative
    // index holds.
    frameIndex = -1;
    return scouts != nullptr ? scouts->GetSourceImage(&frameIndex) : nullptr;
}

// A data unit's series: its own, else its first instance's.
CVDataSeriesInfo* SeriesOf(CVDataUnit* unit)
{
    if (CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo())
        return series;
    CVDataInstanceInfo* first = unit->GetInstanceInfo(0u);
    return first != nullptr ? first->GetParentSeries() : nullptr;
}

// Goes from the frame to its instance and back to that instance's frame 0, so all frames of a
// multi-frame instance share one position and orientation here. A negative index or a gap in the
// chain gives null.
CVDataFrameInfo* FirstFrameOf(CVDataUnit* unit, int frameIndex)
{
    CVDataFrameInfo* frame = frameIndex >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(frameIndex)) : nullptr;
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    return instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
}

// With w 1 a matrix applies its translation too; directions are built with w 0 instead.
CVVect4D Point(const CVPoint3D<double>& p)
{
    return CVVect4D(p.x, p.y, p.z, 1.0);
}

} // namespace scoutline

CVUI3DScoutLine::CVUI3DScoutLine() : CVUIComponent(0)
{
    // Nothing is drawn or dragged until a source event in Update turns this on.
    m_enabled = 0;
}

CVUI3DScoutLine::~CVUI3DScoutLine() = default;

void CVUI3DScoutLine::GetVolumeBoundingPlanes(CVVect4D faces[6][4])
{
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 4; ++c) {
            const int* corner = scoutline::kCorners[scoutline::kFaces[f][c]];
            faces[f][c] = CVVect4D(corner[0], corner[1], corner[2], 1.0);
        }
}

IVRelationEntity* CVUI3DScoutLine::ViewEntity()
{
    return dynamic_cast<CVView*>(GetRoot());
}

CVParameter* CVUI3DScoutLine::ViewParameter()
{
    IVRelationManager* relations = scoutline::Relations();
    IVRelationEntity* view = ViewEntity();
    return relations != nullptr && view != nullptr ? relations->GetParamSet(view, 0) : nullptr;
}

CVDataUnit* CVUI3DScoutLine::ViewDataUnit()
{
    IVRelationManager* relations = scoutline::Relations();
    IVRelationEntity* view = ViewEntity();
    return relations != nullptr && view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(view, 0)) : nullptr;
}

// The matrix may be used only when this returns true; 2 is the answer taken as a successful read.
bool CVUI3DScoutLine::ReadMatrix(unsigned int id, CVMatrix4D& matrix)
{
    CVParameter* parameter = ViewParameter();
    return parameter != nullptr && parameter->GetParam(CVParamIDGen::GenID(CString(), 0, id, 0), &matrix, nullptr) == 2;
}

int CVUI3DScoutLine::CrossLinkOfPane()
{
    IVRelationManager* relations = scoutline::Relations();
    auto* layout = static_cast<IVLayoutManager*>(GetViewerObjectUI2(corbant::kViewerLayoutManager));
    if (relations == nullptr || layout == nullptr)
        return 0;
    CVWnd* window = ViewEntity() != nullptr ? relations->GetWnd(ViewEntity(), 0) : nullptr;
    HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
    // Stays 0, meaning no cross link, when the layout manager writes no value.
    int value = 0;
    layout->GetValue(corbant::kQueryMonitorValueOfWindow, &value, &handle);
    return value;
}

// Needs both the scout line switch of the manager and the cross link of this pane. The result is
// brought down to 0 or 1 because the drag methods compare it with 1.
int CVUI3DScoutLine::IsEnableCrossLink()
{
    IVScoutManager* scouts = scoutline::Scouts();
    if (scouts == nullptr || scouts->GetScoutLine() == 0)
        return 0;
    return CrossLinkOfPane() != 0 ? 1 : 0;
}

// Study group, study UID, modality and body part must all agree, so two series of one study with
// different modalities do not match. A missing study or series on either side counts as a
// different exam.
bool CVUI3DScoutLine::SameExam(CVDataUnit* source, CVDataUnit* view)
{
    CVDataStudyInfo* a = source->GetBaseStudy();
    CVDataStudyInfo* b = view->GetBaseStudy();
    CVDataSeriesInfo* sa = scoutline::SeriesOf(source);
    CVDataSeriesInfo* sb = scoutline::SeriesOf(view);
    return a != nullptr && b != nullptr && sa != nullptr && sb != nullptr &&
           a->Record().GetStudyGroupID() == b->Record().GetStudyGroupID() && a->GetStudyUID() == b->GetStudyUID() &&
           sa->GetModality() == sb->GetModality() && sa->GetBodyPart() == sb->GetBodyPart();
}

int CVUI3DScoutLine::Update(CVSubject* subject, std::uint64_t packedId)
{
    // The packed id says just that the event variable changed; which event it was is read from the
    // state manager below and unpacked in its turn.
    if (subject == nullptr || subject->GetSubjectType() != scoutline::kSubjectStateVariables ||
        CVParamIDGen::FetchID(packedId) != 2)
        return 0;
    CVDataUnit* view = ViewDataUnit();
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    IVScoutManager* scouts = scoutline::Scouts();
    if (ViewParameter() == nullptr || view == nullptr || states == nullptr || scouts == nullptr)
        return 0;
    // Starts at 0 so that a failed read ends in the default case.
    unsigned int event = 0;
    states->GetParam(2, &event, nullptr);
    int frameIndex = -1;
    CVDataUnit* source = scoutline::ScoutSource(scouts, frameIndex);
    switch (CVParamIDGen::FetchID(event)) {
    case gorvane::kScoutEventImage:
        return ProcessScoutIndex(source, frameIndex);
    case gorvane::kScoutEventSource:
        // The three tests narrow the flag: a source must exist, the pane must be cross linked and
        // both images must belong to the same exam. The result is 2 for switching off as well as
        // for switching on.
        m_enabled = source != nullptr ? 1 : 0;
        if (CrossLinkOfPane() == 0)
            m_enabled = 0;
        if (source != nullptr && !SameExam(source, view))
            m_enabled = 0;
        return 2;
    default:
        return 0;
    }
}

// Rebuilds m_plane from the frame's geometry. Each early return leaves the former plane untouched.
int CVUI3DScoutLine::ProcessScoutIndex(CVDataUnit* unit, int frameIndex)
{
    CVDataFrameInfo* frame = unit != nullptr ? scoutline::FirstFrameOf(unit, frameIndex) : nullptr;
    if (frame == nullptr)
        return 0;
    CVDataUnit* view = ViewDataUnit();
    CVVolumeData* volume = view != nullptr ? view->GetVolumeData() : nullptr;
    if (volume == nullptr)
        return 0;
    // Row direction x column direction gives the image normal: (1,0,0) and (0,1,0) give (0,0,1).
    // Its w is 0 because a direction must not be translated.
    const CVVect4D normal = frame->GetOrientationX().CrossProduct(frame->GetOrientationY());
    const CVPlane patient(CVVect4D(normal.x, normal.y, normal.z, 0.0), scoutline::Point(frame->Get3DPosition()));
    // Taken from patient to normalized volume space, because Outline cuts the plane with a cube
    // whose sides run from 0 to 1.
    m_plane = patient.TransformPlane(volume->GetCoordinateConverter()->GetMatrixPCStoNVS());
    return 2;
}

// Cuts each face by itself, so a plane through the box gives one segment per face crossed, in face
// order and not as a joined polygon.
std::vector<CVUI3DScoutLine::Segment> CVUI3DScoutLine::Outline(const CVPlane& plane, const CVMatrix4D& toView)
{
    std::vector<Segment> segments;
    CVVect4D faces[6][4];
    GetVolumeBoundingPlanes(faces);
    for (const auto& face : faces) {
        CVVect4D ends[2];
        // Two ends are needed for a segment; a face that yields any other number adds nothing.
        if (plane.GetIntersectionRect(face, ends) != 2)
            continue;
        // Three corners in view space are enough to tell which way the face looks. With an
        // identity matrix the face at z 0 gives z -1 and is solid, the face at z 1 gives +1 and is
        // dotted, and the four sides give 0 and are dotted too.
        const CVVect4D p = toView * face[0];
        const CVVect4D q = toView * face[1];
        const CVVect4D r = toView * face[2];
        // The ends are rebuilt with w 1 so that the view matrix moves them as points.
        segments.push_back({toView * CVVect4D(ends[0].x, ends[0].y, ends[0].z, 1.0),
                            toView * CVVect4D(ends[1].x, ends[1].y, ends[1].z, 1.0),
                            (q - p).CrossProduct(r - q).z < 0.0});
    }
    return segments;
}

int CVUI3DScoutLine::Draw(CDC* dc)
{
    IVScoutManager* scouts = scoutline::Scouts();
    if (scouts == nullptr || IsEnableCrossLink() == 0 || m_enabled == 0)
        return 0;
    int frameIndex = -1;
    CVDataUnit* source = scoutline::ScoutSource(scouts, frameIndex);
    if (source != nullptr && frameIndex >= 0) {
        // Done at each paint, so the outline follows the source image even when no image event
        // came first, and HitTest works on the plane last drawn.
        ProcessScoutIndex(source, frameIndex);
        DrawPlane(dc, m_plane, 0);
    }
    return 2;
}

// Expects the plane in normalized volume space, as ProcessScoutIndex leaves it.
int CVUI3DScoutLine::DrawPlane(CDC* dc, CVPlane plane, int highlight)
{
    CVMatrix4D toView;
    if (dc == nullptr || !ReadMatrix(corbant::kViewing3DMatrix, toView))
        return 0;
    const COLORREF color = highlight != 0 ? RGB(220, 254, 129) : RGB(0, 255, 0);
    CPen solidPen(PS_SOLID, highlight != 0 ? 3 : 2, color);
    // Width 1 is needed here: GDI draws a PS_DOT pen of greater width as a solid line.
    CPen dottedPen(PS_DOT, 1, color);
    // Declared after both pens and so destroyed before them; a pen must not be deleted while it is
    // selected into a device context.
    const CSelectedObject penScope(dc->GetSafeHdc(), solidPen.GetSafeHandle());
    // Keeps the gaps of the dotted pen from being filled with the background colour.
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    for (const Segment& segment : Outline(plane, toView)) {
        dc->SelectObject(segment.solid ? &solidPen : &dottedPen);
        dc->MoveTo(static_cast<int>(segment.a.x), static_cast<int>(segment.a.y));
        dc->LineTo(static_cast<int>(segment.b.x), static_cast<int>(segment.b.y));
    }
    dc->SetBkMode(previousMode);
    return 2;
}

int CVUI3DScoutLine::Show(int show)
{
    m_visible = show;
    return 2;
}

// Tests against m_plane, with dotted segments skipped, so the back of the outline cannot be
// grabbed. Returns 2 for a hit, the value the drag methods compare with.
int CVUI3DScoutLine::HitTest(POINT* point)
{
    CVMatrix4D toView;
    if (point == nullptr || !ReadMatrix(corbant::kViewing3DMatrix, toView))
        return 0;
    const double px = point->x;
    const double py = point->y;
    for (const Segment& segment : Outline(m_plane, toView)) {
        if (!segment.solid)
            continue;
        const CVVect4D& a = segment.a;
        const CVVect4D& b = segment.b;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        // Solves along the longer axis, which keeps the slope at or below 1 and avoids dividing by
        // zero. The vertical gap is then scaled to the true distance: for (0,0) to (100,50) and
        // the pointer at (40,25), the line is at y 20, the gap is 5 and the distance 5 /
        // sqrt(1.25), about 4.47, a hit.
        if (std::fabs(dy) < std::fabs(dx)) {
            const double y = a.y + (px - a.x) * dy / dx;
            const double distance = std::fabs(y - py) / std::sqrt(1.0 + (dy / dx) * (dy / dx));
            if (distance <= scoutline::kHitDistance && px >= std::min(a.x, b.x) && px <= std::max(a.x, b.x))
                return 2;
        } else if (dy != 0.0) {
            // Reached for steep segments; the test for dy also drops a segment whose two ends
            // coincide.
            const double x = a.x + (py - a.y) * dx / dy;
            const double distance = std::fabs(x - px) / std::sqrt(1.0 + (dx / dy) * (dx / dy));
            if (distance <= scoutline::kHitDistance && py >= std::min(a.y, b.y) && py <= std::max(a.y, b.y))
                return 2;
        }
    }
    return 0;
}

// Sends a line through the pixel along the view's z axis, crosses it with the planes of the six
// faces and keeps the crossing with the smallest z that lies on the cube. The point is therefore
// on the front of the box and not on the scout plane.
int CVUI3DScoutLine::CalcCurPCSPosition(CPoint point, CVPoint3D<double>& patient)
{
    CVMatrix4D toView;
    CVMatrix4D toVolume;
    CVDataUnit* unit = ViewDataUnit();
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    if (!ReadMatrix(corbant::kViewing3DMatrix, toView) || !ReadMatrix(corbant::kViewing3DInverse, toVolume) ||
        volume == nullptr)
        return 0;
    // Marks that nothing was hit; a crossing at this depth or beyond is not accepted.
    constexpr double kNoDepth = 100000.0;
    double best = kNoDepth;
    CVVect4D faces[6][4];
    GetVolumeBoundingPlanes(faces);
    for (const auto& face : faces) {
        const CVVect4D normal = (face[0] - face[1]).CrossProduct(face[0] - face[2]);
        const CVPlane onView = CVPlane(CVVect4D(normal.x, normal.y, normal.z, 0.0), face[0]).TransformPlane(toView);
        // This face is seen edge on, so the line of sight has no single crossing with it.
        if (std::fabs(onView.GetNormal().z) < 0.00001)
            continue;
        CVVect4D hit;
        if (onView.GetIntersectionVector(CVVect4D(point.x, point.y, 0.0, 1.0), CVVect4D(0.0, 0.0, 1.0, 0.0), &hit) == 0)
            continue;
        const CVVect4D inside = toVolume * CVVect4D(point.x, point.y, hit.z, 1.0);
        // The planes have no borders, so the crossing is taken back into the cube to see whether
        // it lies on the face. The small margins absorb rounding: a point on the face at z 1 may
        // come back slightly above 1.
        const bool within = inside.x >= -0.001 && inside.x <= 1.0001 && inside.y >= -0.001 && inside.y <= 1.0001 &&
                            inside.z >= -0.001 && inside.z <= 1.0001;
        if (within && hit.z < best)
            best = hit.z;
    }
    if (best == kNoDepth)
        return 0;
    const CVVect4D nvs = toVolume * CVVect4D(point.x, point.y, best, 1.0);
    const CVVect4D pcs = volume->GetCoordinateConverter()->ConvertNVStoPCS(CVVect4D(nvs.x, nvs.y, nvs.z, 1.0));
    patient = CVPoint3D<double>{pcs.x, pcs.y, pcs.z};
    return 1;
}

// Compares a single coordinate, that of the main axis of the view's first frame. With axis 2, a
// wanted z of 12.4 and frames at 10, 12 and 14, the distances are 2.4, 0.4 and 1.6 and index 1 is
// returned.
int CVUI3DScoutLine::FindNearestFrameIndex(const CVPoint3D<double>& patient, CString& sopInstanceUID, int& frameNumber)
{
    sopInstanceUID.Empty();
    frameNumber = 0;
    CVDataUnit* unit = ViewDataUnit();
    CVDataFrameInfo* first = unit != nullptr ? unit->GetFrameInfo(0u) : nullptr;
    if (first == nullptr)
        return -1;
    const int axis = first->GetMainAxis();
    if (axis > 2)
        return -1;
    const double wanted = axis == 0 ? patient.x : axis == 1 ? patient.y : patient.z;
    // Also the limit: a frame 10000 or more away is never chosen.
    double best = 10000.0;
    int found = -1;
    const int count = unit->GetNumOfTotalFrames();
    for (int i = 0; i < count; ++i) {
        CVDataFrameInfo* frame = unit->GetFrameInfo(static_cast<unsigned int>(i));
        CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
        CVDataFrameInfo* head = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
        if (head == nullptr)
            continue;
        const CVPoint3D<double> p = head->Get3DPosition();
        const double distance = std::fabs(wanted - (axis == 0 ? p.x : axis == 1 ? p.y : p.z));
        // The strict comparison keeps the first of equally near frames. This decides among the
        // frames of one multi-frame instance, as they all use the position of its frame 0.
        if (distance < best) {
            best = distance;
            found = i;
            sopInstanceUID = instance->GetSOPInstanceUID();
            // Passed on counting from 1, while the returned index counts from 0.
            frameNumber = frame->GetFrameIndex() + 1;
        }
    }
    return found;
}

int CVUI3DScoutLine::StartDragging(unsigned int flags, POINT* point)
{
    IVScoutManager* scouts = scoutline::Scouts();
    int frameIndex = -1;
    // ScoutSource also fills frameIndex, so it has to come before the test of the index. Bit 1 of
    // the flags is the left button, and HitTest at the end rejects a null point as well.
    if (scouts == nullptr || IsEnableCrossLink() != 1 || m_enabled == 0 ||
        scoutline::ScoutSource(scouts, frameIndex) == nullptr || frameIndex < 0 || (flags & 1) == 0 ||
        HitTest(point) != 2)
        return 0;
    m_dragging = 1;
    return 2;
}

int CVUI3DScoutLine::Dragging(unsigned int flags, POINT* point)
{
    IVScoutManager* scouts = scoutline::Scouts();
    int frameIndex = -1;
    if (scouts == nullptr || point == nullptr || IsEnableCrossLink() != 1 || m_enabled == 0 ||
        scoutline::ScoutSource(scouts, frameIndex) == nullptr || frameIndex < 0)
        return 0;
    if ((flags & 1) != 0) {
        // A button pressed away from the outline has not set m_dragging, so moving it across the
        // view picks no frame.
        if (m_dragging == 0)
            return 0;
        CVPoint3D<double> patient{};
        CString uid;
        int frameNumber = 0;
        // Off the volume, or with no frame near enough, the source image stays as it is, yet the
        // drag still counts as handled.
        if (CalcCurPCSPosition(CPoint(point->x, point->y), patient) == 1) {
            const int nearest = FindNearestFrameIndex(patient, uid, frameNumber);
            if (nearest >= 0)
                scouts->SetSourceImage(nearest, uid, frameNumber);
        }
        return 2;
    }
    // No left button from here on: the pointer is just hovering, and the cursor changes only over
    // a solid segment.
    if (HitTest(point) != 2)
        return 0;
    if (auto* view = dynamic_cast<CVView*>(GetRoot())) {
        view->SetCursorFlag(1);
        IVRelationManager* relations = scoutline::Relations();
        if (CVWnd* window = relations != nullptr ? relations->GetWnd(view, 0) : nullptr)
            window->ChangeMouseCursor(gorvane::kScoutCursor, GetLibraryModuleUI2());
    }
    return 2;
}

int CVUI3DScoutLine::EndDragging(unsigned int, POINT*)
{
    m_dragging = 0;
    return 0;
}
