/*
 * Carries the behaviour that measuring tools inherit, with m_status choosing the path mouse input
 * takes. StartDragging begins a new tool, continues one being created, or starts an edit from the
 * hit code that an earlier buttonless move left behind. An edit changes working copies; the left
 * release makes them current, converts them to image points and stores the record. A stored record
 * or a new view transform goes the other way, through UpdateImgData, which rebuilds window points
 * from image points. The manager supplies coordinate conversion, options, calibration regions and
 * storage, while text, geometry and record layout come from the derived tool's overrides.
 */
#include "Fendrix/VUIMeasureTool.h"
#include "Fendrix/VUIAnnotateCopy.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/Brush.h"
#include "ui/ClientDC.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <cmath>
#include <memory>
#include <utility>

namespace vuimeasuretool {

using Point = CVPoint3D<double>;

// Stands in for an empty text when the box is sized, so a tool without a result yet still gets a
// box with some extent.
constexpr LPCWSTR kDrawSample = L"000.00(000.00)";
// Used by PlaceTextBox outside an edit, again only while the shown text is empty.
constexpr LPCWSTR kPlaceSample = L"00000.00mm";

// Compares exactly and ignores z, so two points that differ only in depth count as the same.
bool SamePoint(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y;
}

Point Offset(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, p.z);
}

// The comparison is case-sensitive. For these units SetParamAnnotate stores under the parent's or
// the popup's component instead of the view's own.
bool IsFlatUnit(const CString& unit)
{
    return unit == L"2D" || unit == L"Mammo" || unit == L"FMX";
}

// Selects GDI objects into a device context and puts the old ones back when it goes.
class DCState {
public:
    // SaveDC records the whole context state, not just the objects, so text colour and background
    // mode set within the scope are undone too.
    explicit DCState(CDC* dc) : m_dc(dc), m_saved(dc->SaveDC()) {}
    // An object still selected into a context must not be deleted, so pens, brushes and fonts have
    // to outlive this guard: declare them before it, or release them after its scope.
    ~DCState() { m_dc->RestoreDC(m_saved); }
    DCState(const DCState&) = delete;
    DCState& operator=(const DCState&) = delete;

private:
    CDC* m_dc;
    int m_saved;
};

// Coordinates are truncated toward zero, so 10.9 draws at 10. LineTo leaves out the final pixel,
// as GDI does.
void Segment(CDC* dc, double x0, double y0, double x1, double y1)
{
    dc->MoveTo(static_cast<int>(x0), static_cast<int>(y0));
    dc->LineTo(static_cast<int>(x1), static_cast<int>(y1));
}

// The segment p..q offset by o, with end ticks of half-vector t and a middle tick of half that.
void TickedSegment(CDC* dc, const Point& p, const Point& q, double tx, double ty, double o)
{
    Segment(dc, p.x + o, p.y + o, q.x + o, q.y + o);
    // (-ty, tx) is (tx, ty) turned by a right angle, which makes the tick perpendicular to the
    // segment. For p (0,0), q (100,0) and t (10,0) this tick runs from (0,10) to (0,-10), and the
    // middle one from (50,5) to (50,-5).
    Segment(dc, p.x - ty + o, p.y + tx + o, p.x + ty + o, p.y - tx + o);
    Segment(dc, q.x - ty + o, q.y + tx + o, q.x + ty + o, q.y - tx + o);
    const double mx = (p.x + q.x) / 2;
    const double my = (p.y + q.y) / 2;
    Segment(dc, mx - ty / 2 + o, my + tx / 2 + o, mx + ty / 2 + o, my - tx / 2 + o);
}

} // namespace vuimeasuretool

// The point count is fixed here for the tool's life, and SetAnnotateInfo refuses a record with
// another count. The manager is held but not owned. With a null manager the options stay unread
// and the ratio stays 1.
CVUIMeasureTool::CVUIMeasureTool(CVUIAnnotateManager* manager, int id, int kind, int pointCount, UINT lineOption,
                                 bool calibrated)
    : CVUIComponent(0), m_manager(manager), m_points(static_cast<size_t>(pointCount)),
      m_working(static_cast<size_t>(pointCount)), m_image(static_cast<size_t>(pointCount))
{
    m_id = id;
    m_type = kind;
    m_boxByHand = 0;
    m_multiSelected = 0;
    m_fill.applicable = 0;
    m_font.applicable = 1;
    m_textBox.applicable = 1;
    m_textBox.boxShown = 0;
    // During construction a virtual call resolves to this class's Reset, so an override in a
    // derived tool does not run here.
    Reset();
    ReadOption(corbant::kOptionMeasurementBox, &m_textBox);
    ReadOption(lineOption, &m_line);
    ReadOption(corbant::kOptionMeasurementText, &m_font);
    // A nonzero flag only makes the tool try calibration; LookUpRegion clears it when no region is
    // found under the point it is given.
    if (calibrated && m_manager != nullptr)
        m_caliFlag = m_manager->InitializeUSCalibration();
    m_ratio = m_manager != nullptr ? m_manager->GetMoniterRatio() : 1.0F;
    m_scaleX = m_scaleY = 0.0F;
    m_caliRect.SetRectEmpty();
    m_regionOutline = 0;
    m_handlesDrawn = 0;
}

CVUIMeasureTool::~CVUIMeasureTool() = default;

void CVUIMeasureTool::ReadOption(UINT option, void* out)
{
    if (m_manager != nullptr)
        m_manager->GetOptionProperty(option, out);
}

// ---- annotation side ----

ANNOTATE_INFO* CVUIMeasureTool::MakeInfo(bool fromImagePoints)
{
    // The caller takes over the returned pointer. With fromImagePoints the stored image points go
    // in as they are, so they must be up to date; otherwise the current window points are
    // converted afresh with z set to 0, and the members stay unchanged.
    auto info = std::make_unique<ANNOTATE_INFO>();
    std::vector<Point> points = m_image;
    Point box[2] = {m_imageBox[0], m_imageBox[1]};
    if (!fromImagePoints) {
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = ImagePointOf(Point(m_points[i].x, m_points[i].y, 0));
        // Despite their names, IP2VP is used here and throughout to go from window to image, and
        // VP2IP from image to window.
        for (int c = 0; c < 2; ++c)
            box[c] = m_manager->IP2VP(Point(m_box[c].x, m_box[c].y, 0));
    }
    info->kind = m_type;
    info->id = m_id;
    info->record = MakeRecord(points, box, m_text, m_status);
    GetProperty(&info->property);
    return info.release();
}

int CVUIMeasureTool::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    // Returns 0 and leaves the tool's points, box, text and status as they were when the info, its
    // record or the manager is missing, or when the record is of another kind or has another
    // number of points.
    if (info == nullptr || info->record == nullptr || m_manager == nullptr)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // The record is read into locals first, so a rejected one cannot leave the tool half
        // changed.
        std::vector<Point> points = m_image;
        Point box[2];
        CString text;
        if (!ReadRecord(info->record, points, box, text) || points.size() != m_image.size())
            return 0;
        m_image = points;
        m_imageBox[0] = box[0];
        m_imageBox[1] = box[1];
        if (!text.IsEmpty())
            m_text = m_workText = text;
        m_status = kDone;
        SetProperty(&info->property);
    }
    // Window and working points must be rebuilt before the next two steps: the region lookup reads
    // m_working[0], and MeasureText measures the working copies.
    UpdateImgData(1);
    if (m_caliFlag != 0)
        LookUpRegion(Point(static_cast<int>(m_working[0].x), static_cast<int>(m_working[0].y), 0));
    // A record without text gets one measured now, after the region lookup, because the region's
    // scales affect the result.
    if (m_text.IsEmpty())
        m_text = m_workText = MeasureText();
    return 2;
}

void CVUIMeasureTool::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr || m_manager == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    std::unique_ptr<ANNOTATE_INFO> made(MakeInfo(false));
    // Takes ownership of the caller's previous record so that it is deleted on return. The
    // exchange then moves the new record out of the temporary info, leaving null there, so only
    // the caller's info refers to it.
    const std::unique_ptr<ANNOTATE_BASIC> replaced(info->record);
    info->record = std::exchange(made->record, nullptr);
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
}

int CVUIMeasureTool::IsRemovable()
{
    // Handles count only if the latest drawing pass put them there, since Draw clears
    // m_handlesDrawn before calling DrawByStatus.
    return (m_status > 3 && m_hitCode != 0) || m_multiSelected != 0 || m_handlesDrawn != 0 ? 1 : 0;
}

int CVUIMeasureTool::IsCancelable()
{
    return m_status > 5 ? 1 : 0;
}

int CVUIMeasureTool::IsThisInRect(CRect rect)
{
    if (m_status < 1 || m_status > 5)
        return 0;
    // Every point must lie inside; a partly covered tool does not count. PtInRect excludes the
    // right and bottom edges, so a point at x equal to rect.right is outside. The text box plays
    // no part.
    for (const Point& p : m_points)
        if (!::PtInRect(&rect, POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)}))
            return 0;
    return 1;
}

int CVUIMeasureTool::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    // A part without a selection code still reports its raw hit code, so 0 means that nothing was
    // hit.
    const int code = SelectionCode(hit);
    return code != 0 ? code : hit;
}

int CVUIMeasureTool::SetMultiSelected(int flag)
{
    // Clearing the flag changes nothing else: the status stays as it is until UnSelectAll or a
    // press that misses the tool. Setting it takes fresh working copies, which MoveThis needs as
    // its starting place.
    m_multiSelected = flag;
    if (flag != 0) {
        m_status = kSelected;
        m_workText = m_text;
        TakeWorkingPoints();
        TakeWorkingBox();
    }
    return 0;
}

int CVUIMeasureTool::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    // The offset is subtracted, so (-5, 0) moves the tool 5 pixels to the right. Only working
    // copies move, each call adding to the last, until ArrangeThis makes them current.
    for (Point& p : m_working)
        p = vuimeasuretool::Offset(p, -offset.x, -offset.y);
    for (Point& c : m_workBox)
        c = vuimeasuretool::Offset(c, -offset.x, -offset.y);
    return 2;
}

// The group's new place is stored at once, so it survives a page change.
int CVUIMeasureTool::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_points = m_working;
    m_box[0] = m_workBox[0];
    m_box[1] = m_workBox[1];
    m_text = m_workText;
    Commit();
    return 2;
}

CVUIAnnotate* CVUIMeasureTool::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    // The copy is built from a snapshot of the current window points, not of the stored image
    // points. The lock covers only the snapshot and is released before the manager is asked to
    // adopt the copy.
    std::unique_ptr<ANNOTATE_INFO> info;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        info.reset(MakeInfo(false));
    }
    CVUIMeasureTool* copy = AdoptAnnotateCopy(m_manager, MakeSibling(id), info.get());
    CVParamAnnotate2D::ReleaseElement(info.release());
    return copy;
}

void CVUIMeasureTool::UpdateAnnotateValue()
{
    // MeasureText reads the working copies, so these must match the current points for the shown
    // text to be right. The working text is left alone.
    m_text = MeasureText();
}

void CVUIMeasureTool::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                      const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // Text extent depends on the font just applied, so the bottom-right corner is recomputed while
    // the top-left stays where it was.
    const CSize size = TextSize(m_text, vuimeasuretool::kDrawSample);
    m_box[1] = vuimeasuretool::Offset(m_box[0], size.cx, size.cy);
    SetParamAnnotate(0);
}

int CVUIMeasureTool::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    PointsFromImage();
    const CSize size = TextSize(m_text, vuimeasuretool::kDrawSample);
    // Text keeps its pixel size when the view is zoomed, so the bottom-right corner comes from the
    // text's extent, not from its old image point. When no window can be measured the size is 0 by
    // 0, and the old corner and working box are kept.
    if (size.cx > 0 || size.cy > 0) {
        m_box[1] = vuimeasuretool::Offset(m_box[0], size.cx, size.cy);
        m_imageBox[1] = m_manager->IP2VP(m_box[1]);
        TakeWorkingBox();
    }
    return 2;
}

void CVUIMeasureTool::PointsFromImage()
{
    // UpdateImgData already holds this lock when it calls here, which is why the mutex has to be
    // recursive.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < m_points.size(); ++i)
        m_points[i] = m_working[i] = m_manager->VP2IP(m_image[i]);
    m_box[0] = m_manager->VP2IP(m_imageBox[0]);
}

CVUIMeasureTool::Point CVUIMeasureTool::ImagePointOf(const Point& window)
{
    return m_manager->IP2VP(window);
}

int CVUIMeasureTool::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The reverse of UpdateImgData: window points are the source and image points the result. It
    // has to run after window points change and before SetParamAnnotate, which stores the image
    // points.
    for (size_t i = 0; i < m_points.size(); ++i)
        m_image[i] = ImagePointOf(m_points[i]);
    for (int c = 0; c < 2; ++c)
        m_imageBox[c] = m_manager->IP2VP(m_box[c]);
    return 2;
}

int CVUIMeasureTool::SetParamAnnotate(int flag)
{
    CVView* view = RootView();
    // Nothing is stored while the tool is not attached below a view, and 0 is returned.
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr)
        return 0;
    IVParameter* params = m_manager->ViewParameter();
    if (params == nullptr)
        return 0;
    CString unit;
    view->GetFUName(unit);
    int cell = view->GetComponentID();
    if (vuimeasuretool::IsFlatUnit(unit))
        cell = flag != 0 ? view->GetPopupComponentID() : GetParent()->GetComponentID();
    ANNOTATE_INFO* info = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // The record is built from the image points, so changes made only to window points are not
        // stored; Commit converts them first.
        info = MakeInfo(true);
    }
    return m_manager->StoreElement(view, cell, info);
}

int CVUIMeasureTool::Commit()
{
    UpdateVolData();
    SetParamAnnotate(0);
    return 2;
}

void CVUIMeasureTool::RestoreWorking()
{
    TakeWorkingPoints();
    TakeWorkingBox();
}

void CVUIMeasureTool::TakeWorkingPoints()
{
    // Also discards an edit under way, because the current points are not touched by MoveThis or
    // by a drag that moves only working copies.
    m_working = m_points;
}

void CVUIMeasureTool::TakeWorkingBox()
{
    m_workBox[0] = m_box[0];
    m_workBox[1] = m_box[1];
}

void CVUIMeasureTool::CommitWorkingCopies()
{
    m_points = m_working;
    m_box[0] = m_workBox[0];
    m_box[1] = m_workBox[1];
}

void CVUIMeasureTool::CommitEdit()
{
    // Changes window data and text only; EndDragging calls Commit afterwards to convert and store
    // them.
    CommitWorkingCopies();
    m_text = m_workText;
}

// ---- component side ----

int CVUIMeasureTool::Draw(CDC* dc)
{
    // A tool that is hidden or not yet started draws nothing and leaves m_handlesDrawn as it was.
    if (dc == nullptr || m_status == kNew || m_visible == 0)
        return 0;
    m_handlesDrawn = 0;
    vuimeasuretool::DCState state(dc);
    dc->SetBkMode(TRANSPARENT);
    DrawByStatus(dc);
    return 0;
}

int CVUIMeasureTool::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_manager == nullptr)
        return 0;
    // The hit code comes from the last move or right release, not from this press. It is dropped
    // when the selection tool is not chosen, so the press cannot start an edit.
    if (m_hitCode != 0 && SelectStatus() == 0)
        m_hitCode = 0;
    // Kept as the reference from which a tool can work out how far a later move has gone.
    m_lastX = point->x;
    m_lastY = point->y;
    int result = 0;
    // Statuses 1 to 3 fall through to the last branch and ignore the press, before the image
    // points are refreshed.
    if (m_status == kNew)
        result = BeginCreate(*point);
    else if (m_status >= kCreating)
        result = PressWhileCreating(*point);
    else if (m_status == kDone || m_status == kSelected)
        result = SelectionPress(flags);
    else
        return 0;
    if (result != 0)
        m_dragStarted = 1;
    UpdateVolData();
    return result;
}

int CVUIMeasureTool::SelectionPress(unsigned int flags)
{
    // A press that misses a tool outside a multi-selection deselects it. A multi-selected tool
    // goes on even without a hit, so its working copies are ready for a group move.
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    if (m_caliFlag != 0)
        LookUpRegion(m_points[0]);
    // The box is drawn at a position adjusted to the view, while m_box may still hold the
    // unadjusted one. Fixing m_box before the working copy is taken makes the drag start where the
    // box is seen.
    if (m_hitCode != 0 && m_hitCode == m_boxHit && m_manager != nullptr)
        m_manager->AdjustBBPosition(&m_box[0], &m_box[1]);
    TakeWorkingPoints();
    TakeWorkingBox();
    m_workText = m_text;
    m_status = kSelected;
    if (m_hitCode == 0)
        return 0;
    return m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
}

int CVUIMeasureTool::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_status == kNew || (flags & MK_RBUTTON) != 0)
        return 0;
    // Creating statuses get moves with or without the left button, so a line can follow the
    // pointer between clicks.
    if (m_status >= kCreating)
        return MoveWhileCreating(flags, *point);
    if ((flags & MK_LBUTTON) == 0) {
        // Hovering refreshes the hit code that the next press relies on. While the left button is
        // held the code stays fixed, so a drag keeps hold of the part it started on.
        m_hitCode = SelectStatus() != 0 ? HitTest(point) : 0;
        return 0;
    }
    return m_status == kSelected ? EditDrag(*point) : 0;
}

int CVUIMeasureTool::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    m_dragStarted = 0;
    // A right release never commits: it drops the working changes of a placed tool, and returns
    // 100 for one being created.
    if ((flags & MK_RBUTTON) != 0) {
        m_hitCode = HitTest(point);
        if (m_status >= kCreating)
            return 100;
        RestoreWorking();
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    // Commits even if nothing moved, which is harmless to the geometry because SelectionPress made
    // the working copies equal to the current ones.
    if (m_status == kSelected) {
        CommitEdit();
        m_regionOutline = 0;
        return Commit();
    }
    return m_status >= kCreating ? ReleaseWhileCreating(*point) : 0;
}

int CVUIMeasureTool::DClick(unsigned int /*flags*/, CPoint point)
{
    return HitTest(&point) != 0 ? 100 : 0;
}

int CVUIMeasureTool::IsSelected()
{
    if (m_status < 1 || m_status > 5)
        return 0;
    return SelectionCode(m_hitCode);
}

int CVUIMeasureTool::Select(POINT* /*point*/)
{
    return m_hitCode != 0 ? 2 : 0;
}

int CVUIMeasureTool::UnSelectAll()
{
    m_hitCode = 0;
    m_multiSelected = 0;
    // Returns 1 only when the status really changes. A tool in a creating status keeps that
    // status, though its hit code is cleared.
    if (m_status == kSelected) {
        m_status = kDone;
        return 1;
    }
    return 0;
}

int CVUIMeasureTool::Show(int show)
{
    m_visible = show;
    return 0;
}

int CVUIMeasureTool::Enable(int enable)
{
    m_enabled = enable;
    return 0;
}

int CVUIMeasureTool::Reset()
{
    // Returns the tool to its unstarted state and makes it visible again. The properties, ratio,
    // calibration values and hand-placed flag are kept.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto* points : {&m_points, &m_working, &m_image})
        for (Point& p : *points)
            p = Point(0, 0, 0);
    for (int c = 0; c < 2; ++c)
        m_box[c] = m_workBox[c] = m_imageBox[c] = Point(0, 0, 0);
    m_status = kNew;
    m_lastX = m_lastY = 0;
    m_dragStarted = 0;
    m_hitCode = 0;
    m_visible = 1;
    m_text.Empty();
    m_workText.Empty();
    return 0;
}

int CVUIMeasureTool::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    // Other IDs are ignored, as is a tool not yet started, which has no points to measure. Both
    // texts are replaced, so an edit under way shows the new value too.
    if (m_status == kNew || CVParamIDGen::FetchID(packedId) != 10800)
        return 0;
    m_text = m_workText = MeasureText();
    return 2;
}

// ---- shared steps ----

bool CVUIMeasureTool::OnSegment(const POINT& point, const Point& p, const Point& q, int t)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    double distance = 0.0;
    // Dividing by the longer axis keeps the slope within -1 to 1, so steep and vertical segments
    // need no special case. For (0,0) to (100,50) and point (50,28) the slope is 0.5 and the
    // distance is 3 / 1.118, about 2.7, a hit at tolerance 5.
    if (std::fabs(dy) < std::fabs(dx)) {
        const double s = dy / dx;
        distance = std::fabs(p.y + s * (point.x - p.x) - point.y) / std::sqrt(s * s + 1);
    } else if (dy != 0.0) {
        const double s = dx / dy;
        distance = std::fabs(p.x + s * (point.y - p.y) - point.x) / std::sqrt(s * s + 1);
    } else {
        // Both differences are zero, so the segment is a single point and the plain distance to it
        // decides.
        distance = std::hypot(point.x - p.x, point.y - p.y);
    }
    if (distance > t)
        return false;
    auto between = [](double v, double a, double b) { return (v >= a && v <= b) || (v >= b && v <= a); };
    // The distance above is to the endless line, so the ends are checked here, without tolerance:
    // on (0,0) to (100,50), point (104,52) fails. An axis the segment spans by no more than t is
    // skipped; otherwise (50,3) could never hit a level line at y 0.
    if (std::fabs(dx) > t && !between(point.x, p.x, q.x))
        return false;
    return !(std::fabs(dy) > t && !between(point.y, p.y, q.y));
}

int CVUIMeasureTool::HandleAt(const POINT& point, int first, int count) const
{
    // The comparison is strict: at ratio 1 the tolerance is 5, so a point 4 pixels away hits and
    // one 5 away does not. Where handles overlap, the lowest index wins.
    const float t = HandleTolerance(m_ratio);
    for (int i = first; i < first + count && i < GetPointCount(); ++i) {
        const Point& p = m_points[static_cast<size_t>(i)];
        if (std::fabs(static_cast<int>(p.x) - point.x) < t && std::fabs(static_cast<int>(p.y) - point.y) < t)
            return i;
    }
    return -1;
}

bool CVUIMeasureTool::HitsTextBox(const POINT& point)
{
    if (m_text.IsEmpty() || m_manager == nullptr)
        return false;
    Point tl = m_box[0];
    Point br = m_box[1];
    // Adjusts copies just as DrawTextBox does, so the area tested is where the text appears. The
    // frame's extra margin is not part of it.
    m_manager->AdjustBBPosition(&tl, &br);
    return point.x >= tl.x && point.x <= br.x && point.y >= tl.y && point.y <= br.y;
}

int CVUIMeasureTool::SelectStatus() const
{
    return m_manager != nullptr ? m_manager->IsSelectStatus() : 0;
}

CVView* CVUIMeasureTool::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

CRect CVUIMeasureTool::ViewRect() const
{
    CVView* view = m_manager != nullptr ? m_manager->GetParentView() : nullptr;
    return view != nullptr ? view->GetPosition() : CRect();
}

CSize CVUIMeasureTool::TextSize(const CString& text, LPCWSTR sample)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* view = RootView();
    CVWnd* window = relations != nullptr && view != nullptr ? relations->GetWnd(view, 0) : nullptr;
    // Callers must allow for a 0 by 0 result, which happens while the view has no window yet.
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return CSize(0, 0);
    CClientDC dc(window);
    if (dc.GetSafeHdc() == nullptr)
        return CSize(0, 0);
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    CSize size;
    {
        // The font is deselected at the end of this scope, before ReleaseFont gets it back.
        const CSelectedObject fontScope(dc.GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        size = dc.GetTextExtent(text.IsEmpty() ? CString(sample) : text);
    }
    ReleaseFont(font);
    return size;
}

int CVUIMeasureTool::MeasureImageLine(const Point& p, const Point& q, double& length, int unitSpacing)
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* view = RootView();
    // Returning 0 leaves length unset by this method, so callers must test the result before using
    // it.
    if (calculator == nullptr || view == nullptr || GetParent() == nullptr)
        return 0;
    CVPoint3D<double> points[2] = {p, q};
    return calculator->MeasureLine(static_cast<unsigned int>(view->GetRelationID()), GetParent()->GetComponentID(),
                                   points, &length, unitSpacing);
}

CString CVUIMeasureTool::LengthText(const Point& p, const Point& q)
{
    if (m_manager == nullptr)
        return CString();
    const Point ip = m_manager->IP2VP(Point(p.x, p.y, 0));
    const Point iq = m_manager->IP2VP(Point(q.x, q.y, 0));
    double length = 0.0;
    CString text;
    if (m_caliFlag == 0) {
        const int result = MeasureImageLine(ip, iq, length, 0);
        // 0 means no measurement. A result of 1 is formatted with a unit; any other is shown in
        // points, so 12.5 after magnification reads 12.50pt.
        if (result == 0)
            return CString();
        m_manager->ApplyMagFactor(&length);
        if (result == 1)
            return m_manager->GetCobbangleMeasureUnit(length, 1);
        text.Format(L"%.2fpt", length);
        return text;
    }
    // With no second unit and no second scale, one scale holds for the whole line: scale 0.05 and
    // length 40 pass 0.05 * 40 * 10 = 20 on to the formatter.
    if (m_unitY.IsEmpty() && m_scaleY == 0.0F) {
        if (MeasureImageLine(ip, iq, length, m_caliFlag) == 0)
            return CString();
        return m_manager->GetCobbangleMeasureUnit(m_scaleX * length * 10, 1);
    }
    double across = 0.0;
    double down = 0.0;
    // The axes have scales of their own, so a slanted length would mix them. The line is split
    // into a level and an upright leg from its first point: (10,10) to (40,50) measures (10,10) to
    // (40,10) and (10,10) to (10,50).
    if (MeasureImageLine(ip, Point(iq.x, ip.y, 0), across, m_caliFlag) == 0 ||
        MeasureImageLine(ip, Point(ip.x, iq.y, 0), down, m_caliFlag) == 0)
        return CString();
    // Format is variadic and needs raw character pointers. The temporary strings behind them live
    // until the end of this statement.
    text.Format(L"%s, %s", m_manager->GetCobbangleMeasureUnit(m_scaleX * across * 10, 1).GetString(),
                m_manager->GetCobbangleMeasureUnit(m_scaleY * down * 10, 1).GetString());
    return text;
}

void CVUIMeasureTool::PlaceTextBox(const Point& p, const Point& q, bool keeping)
{
    using vuimeasuretool::Offset;
    if (m_manager == nullptr)
        return;
    // A box the user has placed keeps its top-left corner; only its extent follows the text, for
    // the current and working copies separately.
    if (m_boxByHand != 0) {
        const CSize shown = TextSize(m_text, vuimeasuretool::kDrawSample);
        const CSize working = TextSize(m_workText, vuimeasuretool::kDrawSample);
        m_box[1] = Offset(m_box[0], shown.cx, shown.cy);
        m_workBox[1] = Offset(m_workBox[0], working.cx, working.cy);
        return;
    }
    const CSize size =
        keeping ? TextSize(m_workText, vuimeasuretool::kDrawSample) : TextSize(m_text, vuimeasuretool::kPlaceSample);
    const int cx = static_cast<int>(size.cx);
    const int cy = static_cast<int>(size.cy);
    const CRect view = ViewRect();
    const int width = view.right - view.left;
    // The text goes on the side of q that faces away from p, which keeps it off the line. With
    // equal x it goes to the right.
    const bool leftward = p.x > q.x;
    // The gap between the line's end and the text's side that faces it.
    const double gap = keeping ? (leftward ? 10 : 7) : (leftward ? 25 : 22) * m_ratio;
    Point anchor;
    if (keeping)
        anchor = Point(leftward ? q.x - cx - 10 : q.x + 7, q.y - cy / 2, 0);
    else
        anchor = Point(leftward ? q.x - cx - 25 * m_ratio : q.x + 22 * m_ratio, q.y - cy / 2, 0);
    // Where the text does not fit beside the end with its gap (and the box's 3 pixels), it
    // stands above the end: pushed back into the view beside it, it ran into the view's own
    // texts at the edge, such as the orientation label.
    const bool atLeft = leftward && q.x - gap - cx <= 3;
    // In a view 800 wide at ratio 1, outside an edit, q.x 700 and text 80 wide give 700 + 22 + 3 +
    // 80 = 805, not below 797, so the text does not fit beside the end. An exactly vertical line
    // meets neither condition.
    const bool atRight = p.x < q.x && q.x + gap + 3 + cx >= width - 3;
    if (atLeft || atRight) {
        anchor.y = q.y - cx / 2;
        if (keeping && atRight)
            anchor.x = q.x;
    }
    // The result goes into the current box even during an edit. The working box must then follow,
    // or CommitEdit would put the old position back on release.
    m_manager->CalcBBPosition(anchor, cx, cy, &m_box[0], &m_box[1], 0);
    if (keeping)
        TakeWorkingBox();
}

void CVUIMeasureTool::LookUpRegion(const Point& point)
{
    if (m_caliFlag == 0 || m_manager == nullptr)
        return;
    const CPoint at(static_cast<int>(point.x), static_cast<int>(point.y));
    // Once the flag is cleared, LengthText takes its uncalibrated path and ClampToRegion leaves
    // points alone.
    if (m_manager->GetCaliInfo(at, m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) == 0)
        m_caliFlag = 0;
}

bool CVUIMeasureTool::ClampToRegion(Point& point)
{
    // The rectangle starts out empty and is filled by LookUpRegion, so a lookup has to come before
    // any clamping.
    if (m_caliFlag == 0 || m_manager == nullptr)
        return false;
    return m_manager->AdjustPositionCali(&point, m_caliRect) != 0;
}

// ---- drawing aids ----

void CVUIMeasureTool::TickHalfVector(const Point& p, const Point& q, double& tx, double& ty)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double zoom = m_manager != nullptr ? m_manager->CalcZoomFactor() : 1.0;
    // The ratio counts twice, first truncated: at ratio 1.5 and zoom 1 this is 15 * 1.5 = 22.5. A
    // segment from (0,0) to (30,40) has length 50 and gets the half-vector (13.5, 18).
    const double half = zoom * static_cast<int>(10 * m_ratio) * m_ratio;
    // A line just started can have zero length; it gets no ticks instead of a division by zero.
    tx = length > 0 ? half * dx / length : 0.0;
    ty = length > 0 ? half * dy / length : 0.0;
}

void CVUIMeasureTool::DrawMeasureLine(CDC* dc, const Point& p, const Point& q, bool creating)
{
    // GDI draws dotted pens only at width 1, so the line being created ignores the configured
    // width.
    CPen line(creating ? PS_DOT : m_line.style, creating ? 1 : static_cast<int>(m_line.width * m_ratio),
              static_cast<COLORREF>(creating ? m_drawingPen.colour : m_line.colour));
    CPen shadow(m_drawingPen.style, 1, RGB(0, 0, 0));
    DrawTickedWithShadow(dc, p, q, &shadow, &line);
}

void CVUIMeasureTool::DrawTickedWithShadow(CDC* dc, const Point& p, const Point& q, CPen* shadow, CPen* pen)
{
    double tx = 0.0;
    double ty = 0.0;
    TickHalfVector(p, q, tx, ty);
    // The guard ends with this method, so the callers' pens are deselected before they are
    // destroyed.
    vuimeasuretool::DCState state(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(shadow);
    vuimeasuretool::TickedSegment(dc, p, q, tx, ty, 1);
    dc->SelectObject(pen);
    vuimeasuretool::TickedSegment(dc, p, q, tx, ty, 0);
}

void CVUIMeasureTool::DrawMovingLine(CDC* dc, const Point& p, const Point& q)
{
    CPen shadow(m_drawingPen.style, 1, RGB(0, 0, 0));
    CPen pen(m_drawingPen.style, 1, static_cast<COLORREF>(m_drawingPen.colour));
    DrawTickedWithShadow(dc, p, q, &shadow, &pen);
}

void CVUIMeasureTool::DrawBoxFrame(CDC* dc, const Point& topLeft, const Point& bottomRight, int inflate)
{
    if (m_textBox.boxShown == 0)
        return;
    CRect rect(static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), static_cast<int>(bottomRight.x),
               static_cast<int>(bottomRight.y));
    rect.InflateRect(inflate, inflate);
    // Pen and brush are declared before the guard, so they are destroyed after it has restored the
    // context.
    CPen pen(PS_SOLID, 1, static_cast<COLORREF>(m_textBox.borderColour));
    CBrush fill(static_cast<COLORREF>(m_textBox.backgroundColour));
    vuimeasuretool::DCState state(dc);
    dc->SelectObject(&pen);
    // Rectangle always fills with the selected brush; the hollow one lets the image show through.
    if (m_textBox.noFill != 0)
        dc->SelectStockObject(HOLLOW_BRUSH);
    else
        dc->SelectObject(&fill);
    dc->Rectangle(&rect);
}

void CVUIMeasureTool::DrawShadowText(CDC* dc, int x, int y, const CString& text, int shadowOffset)
{
    const COLORREF colour = static_cast<COLORREF>(m_font.colour);
    vuimeasuretool::DCState state(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colour == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    // The shadow has to be drawn first, or it would cover the text itself.
    dc->TextOut(x + shadowOffset, y + shadowOffset, text);
    dc->SetTextColor(colour);
    dc->TextOut(x, y, text);
}

void CVUIMeasureTool::DrawTextBox(CDC* dc)
{
    if (m_manager == nullptr)
        return;
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        vuimeasuretool::DCState state(dc);
        dc->SelectObject(font);
        const CSize size = TextSize(m_text, vuimeasuretool::kDrawSample);
        Point tl = m_box[0];
        Point br = vuimeasuretool::Offset(tl, size.cx, size.cy);
        // Only local corners are moved into the view. m_box keeps its own position, so drawing
        // never changes what is stored.
        m_manager->AdjustBBPosition(&tl, &br);
        DrawBoxFrame(dc, tl, br, static_cast<int>(3 * m_ratio));
        DrawShadowText(dc, static_cast<int>(tl.x), static_cast<int>(tl.y), m_text, 1);
    }
    ReleaseFont(font);
}

void CVUIMeasureTool::DrawHandles(CDC* dc, int first, int count)
{
    if (m_manager == nullptr)
        return;
    for (int i = first; i < first + count && i < GetPointCount(); ++i)
        m_manager->DrawModifyPoint(dc, m_points[static_cast<size_t>(i)]);
    // Makes IsRemovable answer 1 until a later Draw clears it.
    m_handlesDrawn = 1;
}

void CVUIMeasureTool::DrawRegionOutline(CDC* dc)
{
    if (m_manager != nullptr)
        m_manager->DrawRegionLine(dc, m_caliRect);
}
