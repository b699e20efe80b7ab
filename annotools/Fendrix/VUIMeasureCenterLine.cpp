/*
 * Measures two drawn lines and the centre line through their midpoints, from placing four points
 * with the mouse to selecting, editing, drawing and storing them. The settled state sits in
 * m_points, m_boxes and m_texts; a drag changes the working copies, which CommitEdit or
 * ArrangeThis takes over. m_image and m_imageBoxes hold the recorded positions, from which
 * UpdateImgData rebuilds both window sets. While points are placed, m_status minus kFirstPressed
 * is the index of the point in hand. Texts have to be made before m_status drops to kDone, because
 * the boxes are positioned beside their lines only until then.
 */
#include "Fendrix/VUIMeasureCenterLine.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <cmath>

namespace vuimeasurecenterline {

using Point = CVPoint3D<double>;

Point Moved(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, 0);
}

Point Midpoint(const Point& a, const Point& b)
{
    return Point((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, 0);
}

bool Inside(const Point& first, const Point& second, const POINT& p)
{
    return first.x <= p.x && p.x <= second.x && first.y <= p.y && p.y <= second.y;
}

} // namespace vuimeasurecenterline

CVUIMeasureCenterLine::CVUIMeasureCenterLine(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureBoxTexts(manager, id, annotatekind::kCenterLine, 6, corbant::kOptionMeasurementLine2D, true)
{
    // During construction this virtual call runs this class's own Reset, not one of a further
    // derived class.
    Reset();
}

CVUIMeasureCenterLine::~CVUIMeasureCenterLine() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureCenterLine::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureCenterLine>(m_manager, id);
}

// ---- geometry ----

bool CVUIMeasureCenterLine::MidpointsCoincide(const Point& a0, const Point& a1, const Point& b0, const Point& b1)
{
    const Point m1 = vuimeasurecenterline::Midpoint(a0, a1);
    const Point m2 = vuimeasurecenterline::Midpoint(b0, b1);
    // This limit has to equal the one in CalcCenterLine: the angle tool asks here whether a centre
    // line has a direction before it measures one.
    return std::hypot(m2.x - m1.x, m2.y - m1.y) < 1e-5;
}

void CVUIMeasureCenterLine::CalcCenterLine(const Point& a0, const Point& a1, const Point& b0, const Point& b1, int e,
                                           Point& p4, Point& p5)
{
    const Point m1 = vuimeasurecenterline::Midpoint(a0, a1);
    const Point m2 = vuimeasurecenterline::Midpoint(b0, b1);
    const double d = std::hypot(m2.x - m1.x, m2.y - m1.y);
    // Coinciding midpoints give no direction: the centre line is the one midpoint.
    if (d < 1e-5) {
        p4 = p5 = m1;
        return;
    }
    // (ux, uy) has length 1, so e is a distance in pixels however far apart the midpoints are. The
    // lines (0,0)-(0,20) and (100,0)-(100,20) have the midpoints (0,10) and (100,10), so d = 100
    // and ux = 1; with e = 20 that gives P4 = (-20,10) and P5 = (120,10).
    const double ux = (m2.x - m1.x) / d;
    const double uy = (m2.y - m1.y) / d;
    p4 = Point(m1.x - e * ux, m1.y - e * uy, 0);
    p5 = Point(m2.x + e * ux, m2.y + e * uy, 0);
}

CVUIMeasureCenterLine::Point CVUIMeasureCenterLine::SlideOnLine(const Point& p, const Point& p4, const Point& p5,
                                                                double x, double y)
{
    // An upright line would divide by zero in the slope below, so here just the height follows the
    // pointer.
    if (std::fabs(p5.x - p4.x) < 0.0001)
        return Point(p.x, y, 0);
    const double k = (p5.y - p4.y) / (p5.x - p4.x);
    // The foot of the perpendicular from (x, y), solved for its x. With p4 = (0,0), p5 = (10,10)
    // and the pointer at (10,0), k is 1 and nx = (0 + 10 - 0) / 2 = 5, so the result is (5,5).
    const double nx = (k * k * p4.x + x - k * (p4.y - y)) / (k * k + 1);
    return Point(nx, p4.y + k * (nx - p4.x), 0);
}

void CVUIMeasureCenterLine::Recenter(std::vector<Point>& set) const
{
    // Overwrites the last two of six points, so an end that was slid along the line by hand
    // returns to the standard reach. The cast drops the fraction: a ratio of 1.33 gives 26.6 and
    // so 26 pixels.
    CalcCenterLine(set[0], set[1], set[2], set[3], static_cast<int>(m_ratio * 20.0), set[4], set[5]);
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureCenterLine::MakeRecord(const std::vector<Point>& points, const Point* /*box*/,
                                                  const CString& /*text*/, int /*status*/)
{
    auto* record = new ANNOTATE_MEASURE_CENTER_LINE();
    for (size_t i = 0; i < 6; ++i)
        record->p[i] = points[i];
    // Slots 6 to 11 of p hold the boxes, two corners each, so box 2 lies in p[10] and p[11];
    // ReadRecord relies on the same layout. The corners come from m_imageBoxes, as the box
    // parameter has room for one box, so m_imageBoxes must be up to date before a record is made.
    for (int k = 0; k < 3; ++k) {
        record->p[6 + 2 * k] = m_imageBoxes[k][0];
        record->p[7 + 2 * k] = m_imageBoxes[k][1];
        record->texts[k] = m_texts[k];
    }
    return record;
}

bool CVUIMeasureCenterLine::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point* /*box*/,
                                       CString& /*text*/)
{
    // A null record or one of another kind fails the cast, and the tool is left untouched.
    const auto* line = dynamic_cast<const ANNOTATE_MEASURE_CENTER_LINE*>(record);
    if (line == nullptr)
        return false;
    points.assign(line->p, line->p + 6);
    for (int k = 0; k < 3; ++k) {
        m_imageBoxes[k][0] = line->p[6 + 2 * k];
        m_imageBoxes[k][1] = line->p[7 + 2 * k];
        // An empty recorded text does not erase the present one. What is still empty after this is
        // measured by SetAnnotateInfo.
        if (!line->texts[k].IsEmpty())
            m_texts[k] = line->texts[k];
    }
    return true;
}

int CVUIMeasureCenterLine::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || m_manager == nullptr)
        return 0;
    {
        // UpdateImgData locks m_lock a second time on this thread, which works because the mutex
        // is recursive.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        Point unused[2];
        CString none;
        if (!ReadRecord(info->record, m_image, unused, none))
            return 0;
        // Has to follow ReadRecord, as it converts the positions just stored in m_image and
        // m_imageBoxes. Since m_status is kDone before a text is made, UpdateText keeps the first
        // corner from the record and does not place the box anew.
        UpdateImgData(1);
        m_status = kDone;
        SetProperty(&info->property);
    }
    for (int k = 0; k < 3; ++k) {
        // Recorded texts are shown as they were stored. A missing one is measured, with the region
        // looked up at the first point of its segment: P0, P2 or P4.
        if (!m_texts[k].IsEmpty())
            continue;
        if (m_caliFlag != 0)
            LookUpRegion(m_working[static_cast<size_t>(2 * k)]);
        UpdateText(k);
    }
    return 2;
}

void CVUIMeasureCenterLine::FitBox(int k)
{
    if (m_texts[k].IsEmpty())
        return;
    // The first corner stays and the second follows from the text size, so this has to run
    // whenever the text or its font changes.
    const CSize size = GetTextSize(m_texts[k]);
    m_boxes[k][1] = vuimeasurecenterline::Moved(m_boxes[k][0], size.cx, size.cy);
    m_workBoxes[k][0] = m_boxes[k][0];
    m_workBoxes[k][1] = m_boxes[k][1];
}

int CVUIMeasureCenterLine::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Both window sets are overwritten, so a working position that was not yet taken over into
    // m_image is replaced here.
    for (size_t i = 0; i < 6; ++i)
        m_points[i] = m_working[i] = m_manager->VP2IP(m_image[i]);
    for (int k = 0; k < 3; ++k) {
        m_boxes[k][0] = m_manager->VP2IP(m_imageBoxes[k][0]);
        m_boxes[k][1] = m_manager->VP2IP(m_imageBoxes[k][1]);
        if (m_texts[k].IsEmpty())
            continue;
        // A text does not grow with the image, so the second corner is measured again in window
        // pixels and then converted back, which keeps m_imageBoxes in step with the box on screen.
        FitBox(k);
        m_imageBoxes[k][1] = m_manager->IP2VP(m_boxes[k][1]);
    }
    return 2;
}

void CVUIMeasureCenterLine::UpdateAnnotateValue()
{
    UpdateText(-1);
}

void CVUIMeasureCenterLine::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                            const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    // The new font is passed on first, so that FitBox measures the texts after the change.
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    for (int k = 0; k < 3; ++k)
        FitBox(k);
    SetParamAnnotate(0);
}

int CVUIMeasureCenterLine::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Visibility is carried over the base reset, so a reset tool is shown or hidden as before.
    const int visible = m_visible;
    CVUIMeasureTool::Reset();
    m_visible = visible;
    for (int k = 0; k < 3; ++k) {
        m_boxes[k][0] = m_boxes[k][1] = m_imageBoxes[k][0] = m_imageBoxes[k][1] = Point(0, 0, 0);
        m_workBoxes[k][0] = m_workBoxes[k][1] = Point(0, 0, 0);
        m_texts[k].Empty();
        m_workTexts[k].Empty();
    }
    return 0;
}

// ---- texts ----

bool CVUIMeasureCenterLine::RegionAt(const Point& point)
{
    if (m_manager == nullptr)
        return false;
    // The calibration lookup works on whole pixels, so fractions are cut off. Several callers
    // ignore the result and call this for the calibration members it hands to GetCaliInfo.
    const CPoint at(static_cast<int>(point.x), static_cast<int>(point.y));
    return m_manager->GetCaliInfo(at, m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) != 0;
}

CString CVUIMeasureCenterLine::CenterText(const std::vector<Point>& set)
{
    // The two lengths part when an end is dragged: with midpoints 100 pixels apart and e = 20 the
    // drawn line is 140 long, and pulling P5 out by 10 makes it 150 while the midpoint distance
    // stays 100.
    const CString drawn = GetLineLengthText(set[4], set[5]);
    const CString between = GetLineLengthText(vuimeasurecenterline::Midpoint(set[0], set[1]),
                                              vuimeasurecenterline::Midpoint(set[2], set[3]));
    // A failed length has nothing to show: the text stays as it was.
    if (drawn.IsEmpty() || between.IsEmpty())
        return CString();
    return drawn + L"(" + between + L")";
}

void CVUIMeasureCenterLine::UpdateLineText(int k)
{
    const Point& a = m_points[static_cast<size_t>(2 * k)];
    const Point& b = m_points[static_cast<size_t>(2 * k + 1)];
    // The region is looked up at the line's first point before the length is formatted, and
    // m_caliFlag changes even when no text results.
    m_caliFlag = RegionAt(a) ? 1 : 0;
    const CString text = GetLineLengthText(a, b);
    if (text.IsEmpty())
        return;
    const CSize size = GetTextSize(text);
    // While points are placed the box goes 5 pixels right of the line's second point, centred on
    // its height; later its first corner stays where it was put. For b = (100,50) and a text of 40
    // x 15 the halved height is 7, so the box runs from (105,43) to (145,58).
    if (m_status > kSelected)
        m_boxes[k][0] = Point(b.x + 5, b.y - static_cast<int>(size.cy) / 2, 0);
    m_boxes[k][1] = vuimeasurecenterline::Moved(m_boxes[k][0], size.cx, size.cy);
    m_workBoxes[k][0] = m_boxes[k][0];
    m_workBoxes[k][1] = m_boxes[k][1];
    m_texts[k] = text;
}

void CVUIMeasureCenterLine::UpdateCenterText()
{
    m_caliFlag = RegionAt(m_points[4]) ? 1 : 0;
    const CString text = CenterText(m_points);
    if (text.IsEmpty())
        return;
    const CSize size = GetTextSize(text);
    Point* box = m_boxes[2];
    if (m_status > kSelected)
        box[0] = Point(m_points[5].x + 5, m_points[5].y - static_cast<int>(size.cy) / 2, 0);
    box[1] = vuimeasurecenterline::Moved(box[0], size.cx, size.cy);
    // The adjustment may shift both corners, so the working box is copied after it and both sets
    // agree.
    if (m_manager != nullptr)
        m_manager->AdjustBBPosition(&box[0], &box[1]);
    m_workBoxes[2][0] = box[0];
    m_workBoxes[2][1] = box[1];
    m_texts[2] = text;
}

void CVUIMeasureCenterLine::UpdateText(int which)
{
    // With -1 the centre line comes last, so m_caliFlag ends up telling whether P4 lies in a
    // region.
    if (which == 0 || which == -1)
        UpdateLineText(0);
    if (which == 1 || which == -1)
        UpdateLineText(1);
    if (which == 2 || which == -1)
        UpdateCenterText();
}

// ---- selection ----

int CVUIMeasureCenterLine::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    // The centre line, the two drawn lines and the boxes give 4, the point handles 3.
    return hit >= kHitLine && hit <= kHitBox2 ? 4 : 3;
}

int CVUIMeasureCenterLine::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    // In a multiple selection a point handle does not count as a hit, so the tool can be caught by
    // a line or a box but not reshaped.
    return hit >= kHitLine && hit <= kHitBox2 ? 4 : 0;
}

void CVUIMeasureCenterLine::RestoreWorkingBoxes()
{
    for (int k = 0; k < 3; ++k) {
        m_workBoxes[k][0] = m_boxes[k][0];
        m_workBoxes[k][1] = m_boxes[k][1];
    }
}

int CVUIMeasureCenterLine::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    // Takes the working texts over as they are, where CommitEdit measures again from the moved
    // points.
    m_points = m_working;
    for (int k = 0; k < 3; ++k) {
        m_boxes[k][0] = m_workBoxes[k][0];
        m_boxes[k][1] = m_workBoxes[k][1];
        m_texts[k] = m_workTexts[k];
    }
    Commit();
    return 2;
}

int CVUIMeasureCenterLine::SelectionPress(unsigned int flags)
{
    // A press beside the tool ends its selection. A member of a multiple selection goes on even
    // without a hit, so that it has working copies to move along with the others.
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    // HitTest compared the pointer with an adjusted copy of the box. The stored box is adjusted in
    // the same way before the working copy is taken, so the drag starts from the place that was
    // hit.
    if (m_hitCode >= kHitBox0 && m_hitCode <= kHitBox2 && m_manager != nullptr) {
        const int k = m_hitCode - kHitBox0;
        m_manager->AdjustBBPosition(&m_boxes[k][0], &m_boxes[k][1]);
    }
    TakeWorkingPoints();
    TakeWorkingBoxes();
    m_status = kSelected;
    int result = 0;
    if (m_hitCode != 0)
        result = m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
    if (m_caliFlag != 0)
        LookUpRegion(Point(m_lastX, m_lastY, 0));
    return result;
}

// ---- hit test ----

int CVUIMeasureCenterLine::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    // While points are placed the pointer belongs to the tool wherever it is.
    if (m_status > kSelected)
        return kHitCreating;
    // Boxes are tried before handles and handles before lines, so a text lying over a line can
    // still be grabbed. A box without a text cannot be hit.
    for (int k = 0; k < 3; ++k) {
        Point first = m_boxes[k][0];
        Point second = m_boxes[k][1];
        if (m_manager != nullptr)
            m_manager->AdjustBBPosition(&first, &second);
        if (!m_texts[k].IsEmpty() && vuimeasurecenterline::Inside(first, second, *point))
            return kHitBox0 + k;
    }
    const int handle = HandleAt(*point, 0, 6);
    if (handle >= 0)
        return kHitP0 + handle;
    for (size_t i = 0; i < 6; i += 2)
        if (HitTestLine(*point, m_points[i], m_points[i + 1]) != 0)
            return kHitLine;
    return 0;
}

int CVUIMeasureCenterLine::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    return hit != 0 && hit != kHitCreating ? 100 : 0;
}

// ---- placing ----

void CVUIMeasureCenterLine::SetPoints(int first, const Point& point)
{
    // The points not yet placed pile up on the current one, so their segments have no length until
    // their turn comes.
    for (size_t i = static_cast<size_t>(first); i < 6; ++i)
        m_points[i] = m_working[i] = point;
}

int CVUIMeasureCenterLine::BeginCreate(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    SetPoints(0, at);
    m_status = kFirstPressed;
    m_hitCode = kHitCreating;
    if (m_caliFlag != 0)
        RegionAt(at);
    return 2;
}

int CVUIMeasureCenterLine::PressWhileCreating(const POINT& point)
{
    if (m_status > kPlacingP3)
        return 0;
    // Status 8 waits for the second line, whose first point is index 8 - 6 = 2. In the other
    // statuses a press changes nothing, as the release fixes the point.
    if (m_status == kLineOneDone) {
        const Point at(point.x, point.y, 0);
        SetPoints(2, at);
        m_caliFlag = RegionAt(at) ? 1 : 0;
    }
    return 2;
}

int CVUIMeasureCenterLine::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    if (m_status > kPlacingP3)
        return 0;
    const bool held = (flags & MK_LBUTTON) != 0;
    if (held && m_hitCode == 0)
        return 0;
    // The status gives the index: 6 is P0, 7 is P1, 8 is P2, 9 is P3. P1 and P3 follow the mouse
    // without a button; P0 and P2 move only while it is held, so P2 stays put until the second
    // line is pressed.
    if (held || m_status == kPlacingP1 || m_status == kPlacingP3)
        SetPoints(m_status - kFirstPressed, Point(point.x, point.y, 0));
    UpdateVolData();
    return 2;
}

int CVUIMeasureCenterLine::ReleaseWhileCreating(const POINT& point)
{
    if (m_status > kPlacingP3)
        return 0;
    const Point at(point.x, point.y, 0);
    // Four releases place the four points: the first three step the status from 6 to 9, and the
    // last one finishes the tool.
    if (m_status < kPlacingP3) {
        SetPoints(m_status - kFirstPressed, at);
        ++m_status;
        UpdateVolData();
        return 2;
    }
    // Sets P3 alone, as P4 and P5 are computed from the four placed points right after.
    m_points[3] = m_working[3] = at;
    Recenter(m_points);
    m_working[4] = m_points[4];
    m_working[5] = m_points[5];
    // Must come before kDone: UpdateLineText and UpdateCenterText position their boxes only while
    // m_status is above kSelected.
    UpdateText(-1);
    m_status = kDone;
    return Commit();
}

int CVUIMeasureCenterLine::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        m_hitCode = HitTest(point);
        if (m_status > kSelected)
            return 100;
        // The right button drops an unfinished edit by setting the working points and boxes back
        // to the settled ones.
        if (m_status == kSelected) {
            TakeWorkingPoints();
            RestoreWorkingBoxes();
        }
        return 0;
    }
    return CVUIMeasureClinical::EndDragging(flags, point);
}

// ---- editing ----

int CVUIMeasureCenterLine::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    MoveHandle(point);
    UpdateVolData();
    return 2;
}

void CVUIMeasureCenterLine::MoveHandle(const POINT& point)
{
    using vuimeasurecenterline::Moved;
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    const Point at(point.x, point.y, 0);
    auto moveBox = [&](int k) {
        m_workBoxes[k][0] = Moved(m_workBoxes[k][0], dx, dy);
        m_workBoxes[k][1] = Moved(m_workBoxes[k][1], dx, dy);
    };
    const int hit = m_hitCode;
    // Changes the working set alone; m_points keeps the old shape until CommitEdit, so both can be
    // drawn during the drag.
    if (hit >= kHitP0 && hit < kHitP4) {
        const int i = hit - kHitP0;
        m_working[static_cast<size_t>(i)] = at;
        // The box of a line hangs at its second point, so it goes along with P1 or P3 but stays
        // when P0 or P2 moves. Here i / 2 turns 1 into box 0 and 3 into box 1.
        if (i == 1 || i == 3)
            moveBox(i / 2);
        const int line = i / 2;
        const CString text =
            GetLineLengthText(m_working[static_cast<size_t>(2 * line)], m_working[static_cast<size_t>(2 * line + 1)]);
        if (!text.IsEmpty())
            m_workTexts[line] = text;
    } else if (hit == kHitP4 || hit == kHitP5) {
        Point& end = m_working[static_cast<size_t>(hit - kHitP0)];
        // A centre-line end can change the drawn length but not the direction, which the midpoints
        // decide.
        end = SlideOnLine(end, m_working[4], m_working[5], point.x, point.y);
    } else if (hit == kHitLine) {
        // A shift of the whole figure leaves the lengths as they are, so the texts are not made
        // again.
        for (Point& p : m_working)
            p = Moved(p, dx, dy);
        for (int k = 0; k < 3; ++k)
            moveBox(k);
    } else if (hit >= kHitBox0 && hit <= kHitBox2) {
        moveBox(hit - kHitBox0);
    }
    if (hit >= kHitP0 && hit <= kHitP5) {
        // The ends have to be computed before CenterText reads them. A dragged P4 or P5 skips
        // this, or it would jump back to its standard place.
        if (hit < kHitP4)
            Recenter(m_working);
        const CString text = CenterText(m_working);
        if (!text.IsEmpty()) {
            const CSize size = GetTextSize(text);
            m_workBoxes[2][0] = Point(m_working[5].x + 5, m_working[5].y - static_cast<int>(size.cy) / 2, 0);
            m_workBoxes[2][1] = Moved(m_workBoxes[2][0], size.cx, size.cy);
            m_workTexts[2] = text;
        }
    }
    // The next move takes its dx and dy from here; without this the boxes would run ahead of the
    // pointer.
    m_lastX = point.x;
    m_lastY = point.y;
}

void CVUIMeasureCenterLine::CommitEdit()
{
    // The points go first, because UpdateText measures m_points. As the tool is no longer being
    // placed, it keeps the first corners just taken over and resizes the boxes to the new texts.
    m_points = m_working;
    for (int k = 0; k < 3; ++k) {
        m_boxes[k][0] = m_workBoxes[k][0];
        m_boxes[k][1] = m_workBoxes[k][1];
        m_workTexts[k].Empty();
    }
    UpdateText(-1);
}

// ---- drawing ----

void CVUIMeasureCenterLine::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        // The inner block ends this selection before ReleaseFont gets the font.
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        // During a selection the settled figure is drawn first and the working one over it.
        if (m_status == kSelected) {
            DrawLines(dc);
            if (m_hitCode != 0)
                DrawPoints(dc, true);
            DrawCenterMovingLines(dc);
        } else {
            if ((m_status == kPlacingP1 || m_status == kPlacingP3) && m_caliFlag != 0)
                DrawRegionOutline(dc);
            DrawLines(dc);
            if (m_hitCode != 0)
                DrawPoints(dc, false);
        }
    }
    ReleaseFont(font);
}

void CVUIMeasureCenterLine::DrawLines(CDC* dc)
{
    // A settled tool shows three solid lines. While placing, the line in hand is dotted and a
    // finished one solid; the centre line appears with the last release.
    if (m_status <= kSelected) {
        for (size_t i = 0; i < 6; i += 2)
            DrawStroke(dc, m_points[i], m_points[i + 1], Stroke::Solid);
    } else if (m_status == kFirstPressed || m_status == kPlacingP1) {
        DrawStroke(dc, m_points[0], m_points[1], Stroke::Dotted);
    } else if (m_status <= kPlacingP3) {
        DrawStroke(dc, m_points[0], m_points[1], Stroke::Solid);
        DrawStroke(dc, m_points[2], m_points[3], Stroke::Dotted);
    }
    DrawTexts(dc, m_boxes, m_texts, 0, 3, true);
}

void CVUIMeasureCenterLine::DrawPoints(CDC* dc, bool handles)
{
    if (m_manager == nullptr)
        return;
    if (handles) {
        DrawHandles(dc, 0, 6);
        return;
    }
    const int radius = static_cast<int>(m_ratio * 2);
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    for (size_t i = 0; i < 6; ++i) {
        // P0 and P1 get their circles once the first line is finished, the other four when the
        // whole tool is.
        const bool shown = i < 2 ? m_status != kFirstPressed && m_status != kPlacingP1 : m_status <= kSelected;
        if (shown)
            m_manager->DrawCircle(dc, m_points[i], radius, colour);
    }
}

void CVUIMeasureCenterLine::DrawCenterMovingLines(CDC* dc)
{
    static constexpr int kSegments[3][2] = {{0, 1}, {2, 3}, {4, 5}};
    for (int k = 0; k < 3; ++k) {
        const MovingBox box{m_workBoxes[k], m_boxes[k], &m_workTexts[k], &m_texts[k]};
        // One call takes one box, so the segments go with the first and the other two calls pass a
        // count of 0, which keeps the lines from being drawn three times.
        if (k == 0)
            DrawMovingLines(dc, kSegments, 3, true, &box);
        else
            DrawMovingLines(dc, kSegments, 0, true, &box);
    }
}
