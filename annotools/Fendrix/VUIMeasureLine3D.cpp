/*
 * Measures a distance between two surface points picked on a 3D rendering, and lets its ends be
 * adjusted on the reslices. Window points (m_points, with m_working for drags) are converted to
 * volume points (m_image), which travel with text, status and marked end in a record stored as a
 * view parameter. UpdateImgData reads that record back, so tools with the same id and kind can
 * follow each other. Committing converts the points, stores the record and then moves the reslice
 * planes to the marked end. The lock m_lock guards the volume points while they are converted,
 * stored or replaced.
 */
#include "Fendrix/VUIMeasureLine3D.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateCopy.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/OptionIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/User.h"

#include <cmath>
#include <memory>
#include <utility>

namespace vuimeasureline3d {

using Point = CVPoint3D<double>;

// COLORREF holds blue in the high byte and red in the low one, so this is cyan and the marked
// colour below is magenta.
constexpr COLORREF kPresetColour = 0xFFFF00;
constexpr COLORREF kMarkedColour = 0xFF00FF;

// Depth counts here, because an end dragged on a reslice gets the plane's depth as its z.
bool Differs(const Point& a, const Point& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

void Segment(CDC* dc, double x0, double y0, double x1, double y1, double o)
{
    dc->MoveTo(static_cast<int>(x0 + o), static_cast<int>(y0 + o));
    dc->LineTo(static_cast<int>(x1 + o), static_cast<int>(y1 + o));
}

// The tick across the end e of half-vector (tx, ty).
void EndTick(CDC* dc, const Point& e, double tx, double ty, double o)
{
    // Turning (tx, ty) by 90 degrees gives (-ty, tx) and its opposite. For a horizontal segment
    // with (10, 0) the tick runs from 10 pixels below the end to 10 above, 20 in all.
    Segment(dc, e.x - ty, e.y + tx, e.x + ty, e.y - tx, o);
}

// Fixed ticks: 10 pixels along the segment, turned across it.
void TickOf(const Point& p, const Point& q, double& tx, double& ty)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // From (0, 0) to (30, 40) the length is 50 and the half-vector (6, 8). Coinciding ends give
    // (0, 0), which avoids a division by zero and leaves the tick without extent.
    tx = length > 0 ? 10 * dx / length : 0.0;
    ty = length > 0 ? 10 * dy / length : 0.0;
}

} // namespace vuimeasureline3d

CVUIMeasureLine3D::CVUIMeasureLine3D(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureTool(manager, id, annotatekind::kMeasureLine3D, 2, corbant::kOptionMeasurementLine3D, false)
{
    m_enabled = 1;
    m_boxHit = kHitBox;
    // The option replaces the preset when it is set.
    m_line.colour = vuimeasureline3d::kPresetColour;
    if (m_manager != nullptr)
        m_manager->GetOptionProperty(corbant::kOptionMeasurementLine3D, &m_line);
    m_markedEnd = 0;
    m_handlesDrawn = 0;
}

CVUIMeasureLine3D::~CVUIMeasureLine3D() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureLine3D::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureLine3D>(m_manager, id);
}

ANNOTATE_BASIC* CVUIMeasureLine3D::MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                                              int status)
{
    auto* record = new ANNOTATE_MEASURE_LINE();
    record->p[0] = points[0];
    record->p[1] = points[1];
    record->p[2] = box[0];
    record->p[3] = box[1];
    record->text = text;
    record->status = status;
    // A copy's record carries no mark; CopyThis sets m_copying for that purpose. Otherwise the
    // mark goes along, so that other views can show it.
    record->furtherValue = m_copying ? 0 : m_markedEnd;
    return record;
}

// Status and marked end are not handed out here; callers that need them take them from the record
// themselves.
bool CVUIMeasureLine3D::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2],
                                   CString& text)
{
    const auto* line = dynamic_cast<const ANNOTATE_MEASURE_LINE*>(record);
    if (line == nullptr)
        return false;
    points = {line->p[0], line->p[1]};
    box[0] = line->p[2];
    box[1] = line->p[3];
    text = line->text;
    return true;
}

int CVUIMeasureLine3D::SelectionCode(int hit) const
{
    if (hit == kHitFirst || hit == kHitSecond)
        return 3;
    return hit == kHitSegment || hit == kHitBox ? 4 : 0;
}

// ---- the view's values ----

CString CVUIMeasureLine3D::Unit()
{
    CString unit;
    // Without a root view the name stays empty, which matches none of the unit names tested in
    // this class.
    if (CVView* view = RootView())
        view->GetFUName(unit);
    return unit;
}

// A reslice point is converted directly, while a point on the rendering has to be looked up on the
// surface. The manager is used unchecked, so callers test it first.
CVPoint3D<double> CVUIMeasureLine3D::VolumePoint(const Point& window)
{
    Point at = window;
    return OnSlices() ? m_manager->IP2VP(at) : m_manager->GetSurfacePoint(at);
}

bool CVUIMeasureLine3D::IsVisibleHere()
{
    if (m_manager == nullptr)
        return false;
    // Just the Endo unit needs the visibility test, and there both ends must be visible. Other
    // units count as visible even if an end is hidden.
    if (Unit() != L"Endo")
        return true;
    return m_manager->ViewParameter() != nullptr && m_manager->IsVisibleVoxel(m_image[0]) != 0 &&
           m_manager->IsVisibleVoxel(m_image[1]) != 0;
}

bool CVUIMeasureLine3D::SliceMatrix(CVMatrix4D& matrix)
{
    CVView* view = RootView();
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (view == nullptr || params == nullptr)
        return false;
    return params->GetParam(
               CVParamIDGen::GenID(CString(), view->GetFUIndex(), corbant::kViewing3DMatrix, m_manager->ImageIndex()),
               &matrix, nullptr) > 0;
}

// Depth is the z of the plane's centre after the view matrix. EndOnSlice applies the same matrix
// to an end, so the two values can be compared directly. On failure depth is left as it was.
bool CVUIMeasureLine3D::SliceDepth(double& depth)
{
    CVView* view = RootView();
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    CVMatrix4D matrix;
    if (view == nullptr || params == nullptr || !SliceMatrix(matrix))
        return false;
    double centre[3] = {0, 0, 0};
    if (params->GetParam(
            CVParamIDGen::GenID(L"MPR", view->GetFUIndex(), corbant::kMPRPlaneCentre, m_manager->ImageIndex()), centre,
            nullptr) <= 0)
        return false;
    depth = (matrix * Point(centre[0], centre[1], centre[2])).z;
    return true;
}

void CVUIMeasureLine3D::MoveSlicesToMarkedEnd()
{
    // A mark on the segment or the box names no single point, so the planes stay where they are.
    if (m_markedEnd != kHitFirst && m_markedEnd != kHitSecond)
        return;
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr)
        return;
    // The volume point is read here, so after a change of the window points ConvertPoints has to
    // run first; otherwise the planes would go to the old position.
    const Point& end = m_image[m_markedEnd == kHitFirst ? 0 : 1];
    double point[3] = {end.x, end.y, end.z};
    const int index = m_manager->ImageIndex();
    // All three planes get the same centre, so the chosen end becomes their common point.
    for (int unit = 0; unit < 3; ++unit) {
        int number = unit;
        params->SetParam(CVParamIDGen::GenID(CString(), unit, corbant::kMPRPlaneNumber, index), &number, nullptr);
        params->SetParam(CVParamIDGen::GenID(L"MPR", unit, corbant::kMPRPlaneCentre, index), point, nullptr);
    }
}

// ---- texts ----

// The calculator's failure gives no text: a zero length would read as a measurement.
CString CVUIMeasureLine3D::MeasureText()
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* view = RootView();
    if (calculator == nullptr || view == nullptr || m_manager == nullptr)
        return CString();
    // The working ends are measured, so a drag shows its new length before anything is committed.
    // Callers set m_working first.
    CVPoint3D<double> ends[2] = {VolumePoint(m_working[0]), VolumePoint(m_working[1])};
    double length = 0.0;
    if (calculator->MeasureLine(static_cast<unsigned int>(view->GetRelationID()), m_manager->GetComponentID(), ends,
                                &length, 0) == 0)
        return CString();
    // The factor is applied to the number before it is turned into text with its unit.
    m_manager->ApplyMagFactor(&length);
    return m_manager->GetCobbangleMeasureUnit(length, 1);
}

// ---- hit test ----

int CVUIMeasureLine3D::HitTest(POINT* point)
{
    if (point == nullptr || m_enabled == 0 || m_status == kNew)
        return 0;
    if (m_status == kCreating)
        return kHitCreating;
    if (!IsVisibleHere())
        return 0;
    for (int i = 0; i < 2; ++i) {
        const Point& p = m_points[static_cast<size_t>(i)];
        // On a reslice an end can be grabbed only while the plane runs through it, the same test
        // that decides whether its handle is drawn.
        if (OnSlices() && !EndOnSlice(i))
            continue;
        // The tolerance is a square around the end, with its border excluded. Where both ends are
        // in reach, the first one wins.
        if (std::abs(static_cast<int>(p.x) - point->x) < kHitTolerance &&
            std::abs(static_cast<int>(p.y) - point->y) < kHitTolerance)
            return i == 0 ? kHitFirst : kHitSecond;
    }
    // The reslices show neither segment nor text box, so neither may be hit there.
    if (OnSlices())
        return 0;
    if (HitsTextBox(*point))
        return kHitBox;
    return OnSegment(*point, m_points[0], m_points[1], kHitTolerance) ? kHitSegment : 0;
}

int CVUIMeasureLine3D::IsRemovable()
{
    // Handles drawn on a reslice are enough for removal, even without a hit or a selection. Their
    // flag comes from the last pass of Draw that got as far as resetting it.
    return (m_status > 3 && m_hitCode != 0) || m_multiSelected != 0 || m_handlesDrawn != 0 ? 1 : 0;
}

int CVUIMeasureLine3D::Show(int show)
{
    if (m_enabled != 0)
        m_visible = show;
    return 0;
}

// ---- creation ----

int CVUIMeasureLine3D::BeginCreate(const POINT& point)
{
    // New lines start on the rendering, where the ends can be looked up on the surface; the
    // reslices serve for adjusting the ends.
    if (OnSlices())
        return 0;
    const Point at(point.x, point.y, 0);
    m_points = m_working = {at, at};
    m_box[0] = m_box[1] = m_workBox[0] = m_workBox[1] = at;
    m_hitCode = kHitCreating;
    m_status = kCreating;
    return 2;
}

int CVUIMeasureLine3D::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    if ((flags & MK_LBUTTON) == 0 || OnSlices())
        return 0;
    // The working end is set before MeasureText, which reads it. The box stays at the press point
    // until the release places it.
    m_working[1] = Point(point.x, point.y, 0);
    m_points[1] = m_working[1];
    m_text = m_workText = MeasureText();
    return 2;
}

void CVUIMeasureLine3D::PlaceBoxBesideEnd()
{
    const CSize size = TextSize(m_text, L"");
    // The box starts 5 pixels right of the second end and is centred on its height. With the end
    // at (100, 50) and a text of 40 by 15 it spans (105, 42) to (145, 57), as 42.5 is cut to 42.
    // The text must be set before this call, since it determines the size.
    m_box[0] = Point(m_points[1].x + 5, static_cast<int>(m_points[1].y - size.cy / 2.0), 0);
    m_box[1] = Point(m_box[0].x + size.cx, m_box[0].y + size.cy, 0);
    TakeWorkingBox();
}

int CVUIMeasureLine3D::ReleaseWhileCreating(const POINT& point)
{
    if (OnSlices())
        return 0;
    // An offset of 2 pixels on both axes is still a click and returns 100 without leaving
    // creation; 3 pixels on either axis make a line.
    if (std::fabs(m_points[0].x - point.x) <= 2 && std::fabs(m_points[0].y - point.y) <= 2)
        return 100;
    m_points[1] = m_working[1] = Point(point.x, point.y, 0);
    m_text = m_workText = MeasureText();
    PlaceBoxBesideEnd();
    m_hitCode = 0;
    // Status and mark are set before the commit because the record stores both, and because the
    // mark sends the reslices to the new second end.
    m_status = kDone;
    m_markedEnd = kHitSecond;
    return CommitToList();
}

// ---- editing ----

// As the frame's press, but the points are not converted: a press alone must not move the
// reslices to the marked end.
int CVUIMeasureLine3D::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_manager == nullptr)
        return 0;
    // A hit code left over from an earlier hover must not start an edit once selection is switched
    // off.
    if (m_hitCode != 0 && SelectStatus() == 0)
        m_hitCode = 0;
    m_lastX = point->x;
    m_lastY = point->y;
    int result = 0;
    if (m_status == kNew || m_status == kCreating)
        result = BeginCreate(*point);
    else if (m_status == kDone || m_status == kSelected)
        result = SelectionPress(flags);
    if (result != 0)
        m_dragStarted = 1;
    return result;
}

int CVUIMeasureLine3D::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_status == kNew || (flags & MK_RBUTTON) != 0)
        return 0;
    // This relies on kCreating being numbered above kDone and kSelected, which are handled further
    // down; kNew has already returned.
    if (m_status >= kCreating)
        return MoveWhileCreating(flags, *point);
    if ((flags & MK_LBUTTON) != 0)
        return m_status == kSelected ? EditDrag(*point) : 0;
    if (SelectStatus() == 0) {
        m_hitCode = 0;
        return 0;
    }
    // The hit may also be 0, the segment or the box, so moving off an end clears its mark.
    // Hovering does not move the planes: StoreRecord only sends the record.
    m_hitCode = HitTest(point);
    const int marked = m_hitCode;
    // Hovering marks an end; on the reslices the record goes out at once so the rendering
    // shows the mark too.
    if (marked != m_markedEnd || OnSlices()) {
        m_markedEnd = marked;
        if (OnSlices())
            StoreRecord(false);
    }
    return 0;
}

int CVUIMeasureLine3D::EditDrag(const POINT& point)
{
    if (m_hitCode == kHitFirst || m_hitCode == kHitSecond) {
        double depth = 0.0;
        // Without the plane's depth the end could not be placed in the volume, so the drag is
        // refused and the working copies stay unchanged.
        if (OnSlices() && !SliceDepth(depth))
            return 0;
        m_working[m_hitCode == kHitFirst ? 0 : 1] = Point(point.x, point.y, OnSlices() ? depth : 0.0);
        // Only the working text changes; m_text keeps the committed length until the release, and
        // DrawMoving compares the two.
        m_workText = MeasureText();
        return 2;
    }
    if (m_hitCode != kHitSegment && m_hitCode != kHitBox)
        return 0;
    // Old minus new, then subtracted: a mouse going from 50 to 47 gives 3 and moves x back by 3.
    // The last position is updated below, so that each call adds just its own step.
    const double dx = m_lastX - point.x;
    const double dy = m_lastY - point.y;
    if (m_hitCode == kHitSegment)
        for (Point& p : m_working)
            p = Point(p.x - dx, p.y - dy, p.z);
    // The box goes along with a dragged segment too, but only dragging the box itself marks it as
    // placed by hand.
    for (Point& c : m_workBox)
        c = Point(c.x - dx, c.y - dy, c.z);
    if (m_hitCode == kHitBox && (dx != 0 || dy != 0))
        m_boxByHand = 1;
    m_lastX = point.x;
    m_lastY = point.y;
    return 2;
}

int CVUIMeasureLine3D::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    // The right button cancels: a line under creation reports 100, a finished one gets its working
    // copies restored and nothing is stored.
    if ((flags & MK_RBUTTON) != 0) {
        m_hitCode = HitTest(point);
        if (m_status >= kCreating)
            return 100;
        RestoreWorking();
        return 0;
    }
    m_dragStarted = 0;
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status >= kCreating)
        return ReleaseWhileCreating(*point);
    if (m_status != kSelected)
        return 0;
    // This has to be found out before CommitWorkingCopies, after which the working and current
    // ends no longer tell whether the line moved.
    const bool still =
        !vuimeasureline3d::Differs(m_working[0], m_points[0]) && !vuimeasureline3d::Differs(m_working[1], m_points[1]);
    // A click on the segment without movement keeps it selected and marks it as a whole.
    // Everything else, a moved box included, is committed and ends the selection.
    if (m_hitCode == kHitSegment && still) {
        m_markedEnd = kHitSegment;
        m_workText = m_text;
    } else {
        CommitWorkingCopies();
        m_text = m_workText;
        m_hitCode = 0;
        m_status = kDone;
    }
    return CommitToList();
}

// ---- drawing ----

int CVUIMeasureLine3D::Draw(CDC* dc)
{
    if (dc == nullptr || m_status == kNew || !IsVisibleHere() || m_visible == 0)
        return 0;
    // Cleared on each pass and set again by DrawSliceHandles, so that IsRemovable does not go by
    // handles of an earlier slice position.
    m_handlesDrawn = 0;
    const CString unit = Unit();
    if (unit != L"VR" && unit != L"MPR")
        return 0;
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    dc->SelectObject(font);
    DrawByStatus(dc);
    // Restoring the context takes the font out of it before ReleaseFont gets the font; GDI objects
    // should not be given up while still selected.
    dc->RestoreDC(saved);
    ReleaseFont(font);
    return 2;
}

void CVUIMeasureLine3D::DrawByStatus(CDC* dc)
{
    // A reslice cuts the line at most in places, so it gets handles for the ends lying on the
    // plane and no segment or text.
    if (OnSlices()) {
        DrawSliceHandles(dc);
        return;
    }
    if (m_status == kDone || m_status == kCreating) {
        DrawSegment(dc, m_status == kCreating);
        return;
    }
    if (m_status != kSelected)
        return;
    DrawSegment(dc, false);
    DrawMoving(dc);
    if (m_hitCode != 0)
        DrawHandles(dc, 0, 2);
}

void CVUIMeasureLine3D::DrawSegment(CDC* dc, bool creating)
{
    using vuimeasureline3d::EndTick;
    using vuimeasureline3d::Segment;
    const Point& p = m_points[0];
    const Point& q = m_points[1];
    double tx = 0.0;
    double ty = 0.0;
    vuimeasureline3d::TickOf(p, q, tx, ty);
    // GDI draws dotted pens properly only at width 1, hence the fixed width during creation. A
    // finished line scales with the view: width 2 at ratio 1.5 gives 3.
    CPen line(creating ? PS_DOT : m_line.style, creating ? 1 : static_cast<int>(m_line.width * m_ratio),
              static_cast<COLORREF>(creating ? m_drawingPen.colour : m_line.colour));
    CPen shadow(m_drawingPen.style, 1, RGB(0, 0, 0));
    CPen marked(m_line.style, 3, vuimeasureline3d::kMarkedColour);
    // The black shadow lies one pixel to the lower right and is drawn first, so that the line
    // covers it where they overlap.
    dc->SelectObject(&shadow);
    Segment(dc, p.x, p.y, q.x, q.y, 1);
    EndTick(dc, p, tx, ty, 1);
    EndTick(dc, q, tx, ty, 1);
    dc->SelectObject(&line);
    Segment(dc, p.x, p.y, q.x, q.y, 0);
    dc->SelectObject(m_markedEnd == kHitFirst ? &marked : &line);
    EndTick(dc, p, tx, ty, 0);
    dc->SelectObject(m_markedEnd == kHitSecond ? &marked : &line);
    EndTick(dc, q, tx, ty, 0);
    // The last tick may have used the marked pen, which must not carry over into the text box.
    dc->SelectObject(&line);
    DrawTextBox(dc);
}

void CVUIMeasureLine3D::DrawMoving(CDC* dc)
{
    if (vuimeasureline3d::Differs(m_working[0], m_points[0]) || vuimeasureline3d::Differs(m_working[1], m_points[1]))
        DrawMovingLine(dc, m_working[0], m_working[1]);
    if (m_hitCode == kHitSegment || m_multiSelected != 0)
        return;
    // With the box in place and the text unchanged, a second copy would just cover the first.
    if (!vuimeasureline3d::Differs(m_workBox[0], m_box[0]) && m_workText == m_text)
        return;
    const CSize size = TextSize(m_workText, L"");
    Point tl = m_workBox[0];
    // The size comes from the working text, not from the stored lower corner, because the text may
    // grow or shrink during a drag.
    Point br(tl.x + size.cx, tl.y + size.cy, 0);
    m_manager->AdjustBBPosition(&tl, &br);
    CRect box(static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x), static_cast<int>(br.y));
    dc->FillSolidRect(&box, RGB(0, 0, 0));
    const COLORREF colour = static_cast<COLORREF>(m_font.colour);
    // Black text would vanish on the black fill, so a colour of 0 is drawn white.
    dc->SetTextColor(colour == 0 ? RGB(255, 255, 255) : colour);
    dc->TextOut(box.left, box.top, m_workText);
}

bool CVUIMeasureLine3D::EndOnSlice(int end)
{
    CVMatrix4D matrix;
    double depth = 0.0;
    if (!SliceMatrix(matrix) || !SliceDepth(depth))
        return false;
    // Committed volume points are compared, so a running drag does not change the answer. With the
    // plane at depth 12, an end at 12.4 is on it and one at 12.5 is not. If the view's values are
    // unavailable, the end counts as off the plane.
    return std::fabs((matrix * m_image[static_cast<size_t>(end)]).z - depth) < 0.5;
}

void CVUIMeasureLine3D::DrawSliceHandles(CDC* dc)
{
    for (int i = 0; i < 2; ++i) {
        if (EndOnSlice(i)) {
            m_manager->DrawModifyPoint(dc, m_points[static_cast<size_t>(i)]);
            m_handlesDrawn = 1;
        }
    }
}

// ---- record ----

void CVUIMeasureLine3D::ConvertPoints()
{
    // The volume points change under the same lock that StoreRecord takes for reading, so a record
    // cannot mix old and new ends. m_image must have at least as many entries as m_points.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < m_points.size(); ++i)
        m_image[i] = VolumePoint(m_points[i]);
    for (int c = 0; c < 2; ++c)
        m_imageBox[c] = VolumePoint(m_box[c]);
}

// Converts and moves the planes but stores no record; CommitToList does all three.
int CVUIMeasureLine3D::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    ConvertPoints();
    MoveSlicesToMarkedEnd();
    return 2;
}

int CVUIMeasureLine3D::CommitToList()
{
    if (m_manager == nullptr)
        return 2;
    // The record is built from the volume points, so they are converted before it is stored.
    ConvertPoints();
    SetParamAnnotate(0);
    MoveSlicesToMarkedEnd();
    return 2;
}

int CVUIMeasureLine3D::StoreRecord(bool fromWindowPoints)
{
    CVView* view = RootView();
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (view == nullptr || params == nullptr)
        return 0;
    auto info = std::make_unique<ANNOTATE_INFO>();
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        std::vector<Point> points = m_image;
        Point box[2] = {m_imageBox[0], m_imageBox[1]};
        // The points can be taken straight from the window instead; the stored volume points are
        // not changed by this.
        if (fromWindowPoints) {
            for (size_t i = 0; i < points.size(); ++i)
                points[i] = m_manager->IP2VP(m_points[i]);
            for (int c = 0; c < 2; ++c)
                box[c] = m_manager->IP2VP(m_box[c]);
        }
        info->kind = m_type;
        info->id = m_id;
        info->record = MakeRecord(points, box, m_text, m_status);
        GetProperty(&info->property);
    }
    // The lock ends with the block above: it covers the snapshot and is not held during the
    // parameter calls.
    m_manager->OwnerId(info->ownerIdLow, info->ownerIdHigh);
    const int index = m_manager->ImageIndex();
    int frame = 0;
    // Without a frame parameter the element keeps its default frame index.
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DFrameIndex, index), &frame, nullptr) > 0)
        info->frameIndex = frame;
    params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DElement, index), info.get(), nullptr);
    // The unique_ptr gives up the element here, so that it is not deleted a second time; until
    // then it frees it on an early exit.
    CVParamAnnotate2D::ReleaseElement(info.release());
    return 2;
}

int CVUIMeasureLine3D::SetParamAnnotate(int /*flag*/)
{
    return StoreRecord(false);
}

CVUIAnnotate* CVUIMeasureLine3D::CopyThis(int id)
{
    m_copying = true;
    CVUIAnnotate* copy = CVUIMeasureTool::CopyThis(id);
    m_copying = false;
    return copy;
}

void CVUIMeasureLine3D::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                        const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // The working box is taken again after the base has applied the properties, then the record is
    // stored so that it carries them.
    TakeWorkingBox();
    SetParamAnnotate(0);
}

int CVUIMeasureLine3D::UpdateImgData(int /*force*/)
{
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr)
        return 0;
    ANNOTATE_INFO info;
    // Id and kind are filled in before the call, as they tell which element is wanted.
    info.id = m_id;
    info.kind = m_type;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DElement, m_manager->ImageIndex()), &info,
                         nullptr) <= 0) {
        CVParamAnnotate2D::ReleaseRecord(&info);
        return 0;
    }
    std::vector<Point> points = m_image;
    Point box[2];
    CString text;
    const auto* record = dynamic_cast<const ANNOTATE_MEASURE_LINE*>(info.record);
    const bool read = record != nullptr && ReadRecord(record, points, box, text);
    if (read) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_image = points;
        m_imageBox[0] = box[0];
        m_imageBox[1] = box[1];
        m_text = m_workText = text;
        // Status and mark come from the record, so a selection or hover in one view shows in this
        // one.
        m_status = record->status;
        m_markedEnd = record->furtherValue;
        PointsFromImage();
        // The box keeps its upper left corner and gets its size from the text as drawn in this
        // view, since a converted lower corner need not fit the font here. The text and the window
        // points must be set first.
        const CSize size = TextSize(m_text, L"");
        m_box[1] = Point(m_box[0].x + size.cx, m_box[0].y + size.cy, 0);
        TakeWorkingBox();
    }
    // The record is gone after this, which is why the result depends on the flag and not on the
    // pointer.
    CVParamAnnotate2D::ReleaseRecord(&info);
    return read ? 2 : 0;
}

int CVUIMeasureLine3D::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    const auto* record = info != nullptr ? dynamic_cast<const ANNOTATE_MEASURE_LINE*>(info->record) : nullptr;
    if (m_enabled == 0 || record == nullptr || m_manager == nullptr)
        return 0;
    std::vector<Point> points = m_image;
    Point box[2];
    CString text;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        ReadRecord(record, points, box, text);
        m_image = points;
        m_imageBox[0] = box[0];
        m_imageBox[1] = box[1];
        // An empty text does not overwrite the current one; if that is empty too, the length is
        // measured at the end.
        if (!text.IsEmpty())
            m_text = m_workText = text;
        m_markedEnd = record->furtherValue;
        // A line set this way starts out finished whatever status the record holds, unlike in
        // UpdateImgData.
        m_status = kDone;
        PointsFromImage();
        const CSize size = TextSize(m_text, L"");
        m_box[1] = Point(m_box[0].x + size.cx, m_box[0].y + size.cy, 0);
        TakeWorkingBox();
        SetProperty(&info->property);
    }
    if (m_text.IsEmpty())
        m_text = m_workText = MeasureText();
    return 2;
}

// The texts stay: a reloaded tool keeps what it showed.
int CVUIMeasureLine3D::Reset()
{
    // Both texts are saved before the base's Reset runs and put back afterwards, so its effect on
    // them does not last.
    const CString text = m_text;
    const CString working = m_workText;
    CVUIMeasureTool::Reset();
    m_text = text;
    m_workText = working;
    return 0;
}
