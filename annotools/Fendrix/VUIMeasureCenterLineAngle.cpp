/*
 * Measures the angle between two centre lines, each built from two drawn lines, and shows it in
 * one text box. Points 0 to 3 and 6 to 9 are placed by hand; 4, 5 and 10, 11 are the computed
 * ends, and m_construction tells CalcCenterLine which pair to renew. Placing runs through two
 * rounds of four points, with m_status minus kFirstPressed as the index of the point in hand and a
 * first commit between the rounds. Edits go to the working copies until CommitEdit, and
 * UpdateImgData rebuilds the window points from the recorded ones. m_boxByHand and m_loaded decide
 * whether the box still follows the figure.
 */
#include "Fendrix/VUIMeasureCenterLineAngle.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIMeasureCenterLine.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <algorithm>

namespace vuimeasurecenterlineangle {

using Point = CVPoint3D<double>;

Point Moved(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, 0);
}

// The segment over its one-pixel shadow (none without a shadow pen).
void PenSegment(CDC* dc, const Point& a, const Point& b, CPen* shadow, CPen* pen)
{
    // The shadow is drawn first, so that the line itself covers it where they overlap. LineTo
    // moves the current position, hence the second MoveTo.
    if (shadow != nullptr) {
        dc->SelectObject(shadow);
        dc->MoveTo(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1);
        dc->LineTo(static_cast<int>(b.x) + 1, static_cast<int>(b.y) + 1);
    }
    dc->SelectObject(pen);
    dc->MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
    dc->LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
}

} // namespace vuimeasurecenterlineangle

CVUIMeasureCenterLineAngle::CVUIMeasureCenterLineAngle(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureClinical(manager, id, annotatekind::kCenterLineAngle, 12, corbant::kOptionMeasurementAngle, true)
{
    Reset();
    // Remembers which text form was last in force, so Update can tell when the option changes.
    // Without a manager the full form, 0, is assumed.
    m_simpleAngle = m_manager != nullptr ? m_manager->GetShowSimpleCobbangle() : 0;
}

CVUIMeasureCenterLineAngle::~CVUIMeasureCenterLineAngle() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureCenterLineAngle::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureCenterLineAngle>(m_manager, id);
}

bool CVUIMeasureCenterLineAngle::Creating() const
{
    // The statuses between the two ranges would stand for P4 and P5, which are computed and not
    // placed, so they do not count as placing.
    return (m_status >= kFirstPressed && m_status <= kPlacingP3) ||
           (m_status >= kSecondWaiting && m_status <= kPlacingP9);
}

// ---- geometry and text ----

void CVUIMeasureCenterLineAngle::CalcCenterLine(std::vector<Point>& set) const
{
    const int e = static_cast<int>(m_ratio * 20.0);
    // Renews one centre line and leaves the other alone. With m_construction at 0 nothing is
    // computed, so it has to be set before the call.
    if (m_construction == kFirstConstruction)
        CVUIMeasureCenterLine::CalcCenterLine(set[0], set[1], set[2], set[3], e, set[4], set[5]);
    else if (m_construction == kSecondConstruction)
        CVUIMeasureCenterLine::CalcCenterLine(set[6], set[7], set[8], set[9], e, set[10], set[11]);
}

CString CVUIMeasureCenterLineAngle::GetCenterAngleText(const std::vector<Point>& set)
{
    // A centre line without a direction has no angle.
    if (CVUIMeasureCenterLine::MidpointsCoincide(set[0], set[1], set[2], set[3]) ||
        CVUIMeasureCenterLine::MidpointsCoincide(set[6], set[7], set[8], set[9]))
        return CString();
    // The points of both centre lines must be current, as the angle is taken from indices 4, 5, 10
    // and 11 and not from the drawn lines.
    double a = 0.0;
    if (!MeasureLinesAngle(set[4], set[5], set[10], set[11], a))
        return CString();
    // Brings the angle to 90 degrees or less, so the direction in which a line was drawn does not
    // matter. For a = 30, m is first 150 and then 30, giving "@30(150)" or, in the simple form,
    // "@30"; for a = 120, m is 60 at once and the full text is "@60(120)".
    double m = 180 - a;
    if (m > 90)
        m = 180 - m;
    CString text;
    if (m_manager->GetShowSimpleCobbangle() != 0)
        text.Format(L"@%.0f", m);
    else
        text.Format(L"@%.0f(%.0f)", m, 180 - m);
    return text;
}

void CVUIMeasureCenterLineAngle::UpdateText(int which)
{
    // The tool has a single text, so any other index has nothing to renew.
    if (which != -1 && which != 6)
        return;
    const CString text = GetCenterAngleText(m_points);
    if (text.IsEmpty())
        return;
    const CSize size = GetTextSize(text);
    // The search starts at 0, so points left of the window do not pull the box out of it.
    int right = 0;
    for (const Point& p : m_points)
        right = std::max(right, static_cast<int>(p.x));
    const int top = static_cast<int>((m_points[10].y + m_points[5].y) * 0.5 - static_cast<int>(size.cy) / 2);
    // The box is positioned only while points are placed: 20 pixels right of the rightmost point,
    // centred between the heights of P5 and P10. With the rightmost x at 300, heights of 100 and
    // 140 and a text 20 high, top is 120 - 10 = 110 and the box starts at (320,110).
    if (m_status > kSelected)
        m_box[0] = Point(right + 20, top, 0);
    m_box[1] = vuimeasurecenterlineangle::Moved(m_box[0], size.cx, size.cy);
    if (m_manager != nullptr)
        m_manager->AdjustBBPosition(&m_box[0], &m_box[1]);
    // Copied after the adjustment, so a following drag starts from the box as it is shown.
    TakeWorkingBox();
    m_text = text;
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureCenterLineAngle::MakeRecord(const std::vector<Point>& points, const Point box[2],
                                                       const CString& text, int /*status*/)
{
    auto* record = new ANNOTATE_MEASURE_CENTER_LINE_ANGLE();
    for (size_t i = 0; i < 12; ++i)
        record->p[i] = points[i];
    // The box corners follow the twelve points in the same array; ReadRecord takes them from the
    // same two slots.
    record->p[12] = box[0];
    record->p[13] = box[1];
    record->texts[0] = text;
    return record;
}

bool CVUIMeasureCenterLineAngle::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2],
                                            CString& text)
{
    // Fails for null and for a record of another kind, before an output parameter is changed.
    const auto* angle = dynamic_cast<const ANNOTATE_MEASURE_CENTER_LINE_ANGLE*>(record);
    if (angle == nullptr)
        return false;
    points.assign(angle->p, angle->p + 12);
    box[0] = angle->p[12];
    box[1] = angle->p[13];
    text = angle->texts[0];
    return true;
}

int CVUIMeasureCenterLineAngle::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || m_manager == nullptr)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Read into a local, because ReadRecord hands over an empty text too and that must not
        // erase m_text.
        CString text;
        if (!ReadRecord(info->record, m_image, m_imageBox, text))
            return 0;
        if (!text.IsEmpty())
            m_text = text;
        // A text of the other form than option 12034 asks for is made anew.
        const bool full = m_text.Find(L'(') >= 0;
        // The bracket marks the full form. If the option asks for the simple one, a recorded
        // "@30(150)" is emptied here and made again as "@30" further down.
        if ((m_simpleAngle != 0 && full) || (m_simpleAngle == 0 && !full))
            m_text.Empty();
        // Comes after the text check, as it fits the box to m_text; with an emptied text the
        // recorded corners are kept until UpdateText measures the new one.
        UpdateImgData(1);
        m_status = kDone;
        // Marks the box as placed by the record, so MoveHandle leaves it where it is when points
        // are dragged.
        m_loaded = 1;
        SetProperty(&info->property);
    }
    // Runs with m_status at kDone, so the new text is put at the recorded first corner.
    if (m_text.IsEmpty()) {
        if (m_caliFlag != 0)
            LookUpRegion(Point(static_cast<int>(m_working[4].x), static_cast<int>(m_working[4].y), 0));
        UpdateText(-1);
    }
    return 2;
}

int CVUIMeasureCenterLineAngle::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The settled and the working points start out equal again, whatever a running edit had
    // changed.
    for (size_t i = 0; i < 12; ++i)
        m_points[i] = m_working[i] = m_manager->VP2IP(m_image[i]);
    m_box[0] = m_manager->VP2IP(m_imageBox[0]);
    m_box[1] = m_manager->VP2IP(m_imageBox[1]);
    if (!m_text.IsEmpty()) {
        // The size of the text depends on the font and not on the image, so the second corner is
        // fitted in window pixels and then written back to m_imageBox.
        FitTextCorners(0);
        m_imageBox[1] = m_manager->IP2VP(m_box[1]);
    }
    return 2;
}

void CVUIMeasureCenterLineAngle::UpdateAnnotateValue()
{
    UpdateText(-1);
}

void CVUIMeasureCenterLineAngle::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line,
                                                 const _ANNOTATE_PROPERTY_FONT* font,
                                                 const _ANNOTATE_PROPERTY_FILL* fill,
                                                 const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // Follows the base call, so the box is fitted after the new font has been passed on.
    FitTextCorners(0);
    SetParamAnnotate(0);
}

int CVUIMeasureCenterLineAngle::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int visible = m_visible;
    CVUIMeasureTool::Reset();
    m_visible = visible;
    // No centre line is chosen after a reset; CalcCenterLine does nothing until BeginCreate, a
    // release or a drag picks one.
    m_construction = 0;
    return 0;
}

int CVUIMeasureCenterLineAngle::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    // This parameter asks for a fresh measurement and reports 2. A changed text form is handled
    // below and reports 0.
    if (CVParamIDGen::FetchID(packedId) == 10800) {
        UpdateText(-1);
        return 2;
    }
    if (m_manager != nullptr && m_manager->GetShowSimpleCobbangle() != m_simpleAngle) {
        // The new form is stored first, so the next notification does not repeat the work. The
        // text then has to be made before UpdateImgData, which fits the box to it.
        m_simpleAngle = m_manager->GetShowSimpleCobbangle();
        UpdateText(-1);
        UpdateImgData(1);
    }
    return 0;
}

// ---- selection and hit test ----

int CVUIMeasureCenterLineAngle::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    // The lines of both constructions and the box give 4, the point handles 3.
    return hit >= kHitFirst && hit <= kHitBox ? 4 : 3;
}

int CVUIMeasureCenterLineAngle::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    // Point handles do not count here, so within a multiple selection the figure cannot be
    // reshaped by one of its points.
    return hit >= kHitFirst && hit <= kHitBox ? 4 : 0;
}

int CVUIMeasureCenterLineAngle::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if (m_status > kSelected)
        return kHitCreating;
    // The box wins over handles and handles win over lines, so small targets stay reachable where
    // they lie on a line.
    if (HitsTextBox(*point))
        return kHitBox;
    const int handle = HandleAt(*point, 0, 12);
    if (handle >= 0)
        return kHitP0 + handle;
    for (size_t i = 0; i < 12; i += 2)
        if (HitTestLine(*point, m_points[i], m_points[i + 1]) != 0)
            return i < 6 ? kHitFirst : kHitSecond;
    return 0;
}

int CVUIMeasureCenterLineAngle::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    return hit != 0 && hit != kHitCreating ? 100 : 0;
}

int CVUIMeasureCenterLineAngle::SelectionPress(unsigned int flags)
{
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    // Done before the working copy is taken, so that the drag starts from the adjusted box.
    if (m_hitCode == kHitBox && m_manager != nullptr)
        m_manager->AdjustBBPosition(&m_box[0], &m_box[1]);
    TakeWorkingPoints();
    TakeWorkingBox();
    // The working text starts as the settled one, and MoveHandle replaces it only when a new angle
    // can be formed.
    m_workText = m_text;
    m_status = kSelected;
    int result = 0;
    if (m_hitCode != 0)
        result = m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
    if (m_caliFlag != 0)
        LookUpRegion(Point(m_lastX, m_lastY, 0));
    return result;
}

// ---- placing ----

bool CVUIMeasureCenterLineAngle::RegionAt(const Point& point)
{
    if (m_manager == nullptr)
        return false;
    const CPoint at(static_cast<int>(point.x), static_cast<int>(point.y));
    return m_manager->GetCaliInfo(at, m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) != 0;
}

void CVUIMeasureCenterLineAngle::SetPoints(int first, const Point& point)
{
    // Later points are set too, in both sets, so a half that is not yet placed collapses into one
    // spot.
    for (size_t i = static_cast<size_t>(first); i < 12; ++i)
        m_points[i] = m_working[i] = point;
}

int CVUIMeasureCenterLineAngle::BeginCreate(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    SetPoints(0, at);
    m_status = kFirstPressed;
    m_hitCode = kHitCreating;
    // Chosen at the first press. While it keeps this value, DrawLines shows no preview of the
    // second construction in the waiting status.
    m_construction = kFirstConstruction;
    if (m_caliFlag != 0)
        RegionAt(at);
    return 2;
}

int CVUIMeasureCenterLineAngle::PressWhileCreating(const POINT& point)
{
    if (!Creating())
        return 0;
    const Point at(point.x, point.y, 0);
    switch (m_status) {
    // Three statuses wait for the press that starts a further line: P2, P6 and P8 are its first
    // points. In the others the release alone fixes the point.
    case kFirstPressed + 2:
        SetPoints(2, at);
        m_caliFlag = RegionAt(at) ? 1 : 0;
        break;
    case kSecondWaiting:
        SetPoints(6, at);
        // Set again for the second round, because MoveWhileCreating ignores a held button while
        // m_hitCode is 0. From here on DrawLines previews P6 and P7 as well, since m_construction
        // has changed.
        m_hitCode = kHitCreating;
        m_construction = kSecondConstruction;
        if (m_caliFlag != 0)
            RegionAt(at);
        break;
    case kSecondWaiting + 2:
        SetPoints(8, at);
        m_caliFlag = RegionAt(at) ? 1 : 0;
        break;
    default:
        break;
    }
    return 2;
}

int CVUIMeasureCenterLineAngle::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    if (!Creating())
        return 0;
    const bool held = (flags & MK_LBUTTON) != 0;
    if (held && m_hitCode == 0)
        return 0;
    // Without a button the point being placed follows the mouse; the waiting statuses hold still.
    const bool placing = (m_status - kFirstPressed) % 2 == 1;
    if (held || placing)
        SetPoints(m_status - kFirstPressed, Point(point.x, point.y, 0));
    UpdateVolData();
    return 2;
}

int CVUIMeasureCenterLineAngle::ReleaseWhileCreating(const POINT& point)
{
    if (!Creating())
        return 0;
    const Point at(point.x, point.y, 0);
    if (m_status == kPlacingP3) {
        // Sets P3 alone: P4 and P5 come from CalcCenterLine, which needs m_construction set first
        // and fills m_points, so the ends are copied to m_working by hand.
        m_points[3] = m_working[3] = at;
        m_construction = kFirstConstruction;
        CalcCenterLine(m_points);
        m_working[4] = m_points[4];
        m_working[5] = m_points[5];
        // Jumps over the statuses that would stand for P4 and P5, so the next press lands on P6.
        m_status = kSecondWaiting;
        // The first construction is kept even when the second is never placed.
        return Commit();
    }
    if (m_status == kPlacingP9) {
        m_points[9] = m_working[9] = at;
        m_construction = kSecondConstruction;
        CalcCenterLine(m_points);
        m_working[10] = m_points[10];
        m_working[11] = m_points[11];
        // Must run before kDone, as UpdateText positions the box only while m_status is above
        // kSelected.
        UpdateText(-1);
        m_status = kDone;
        return Commit();
    }
    SetPoints(m_status - kFirstPressed, at);
    // The last status of each round was handled above, so this step cannot leave the round.
    ++m_status;
    UpdateVolData();
    return 2;
}

int CVUIMeasureCenterLineAngle::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        m_hitCode = HitTest(point);
        // A right click while placing returns 100 and keeps the points; on a selected tool it puts
        // the working copies back instead.
        if (m_status > kSelected)
            return 100;
        if (m_status == kSelected)
            RestoreWorking();
        return 0;
    }
    return CVUIMeasureClinical::EndDragging(flags, point);
}

// ---- editing ----

int CVUIMeasureCenterLineAngle::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    MoveHandle(point);
    UpdateVolData();
    return 2;
}

void CVUIMeasureCenterLineAngle::MoveHandle(const POINT& point)
{
    using vuimeasurecenterlineangle::Moved;
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    const int hit = m_hitCode;
    const int i = hit - kHitP0;
    // Stays 0 when no drawn line moves, and then neither a centre line nor the text is renewed
    // below.
    int construction = 0;
    auto moveBox = [&] {
        m_workBox[0] = Moved(m_workBox[0], dx, dy);
        m_workBox[1] = Moved(m_workBox[1], dx, dy);
    };
    if (hit >= kHitP0 && hit <= kHitP11) {
        // The centre-line ends follow their lines.
        const bool end = i == 4 || i == 5 || i == 10 || i == 11;
        if (!end) {
            m_working[static_cast<size_t>(i)] = Point(point.x, point.y, 0);
            construction = i < 6 ? kFirstConstruction : kSecondConstruction;
        }
    } else if (hit == kHitFirst || hit == kHitSecond) {
        // Moves the six points of one half, so the angle changes neither with dx nor with dy, but
        // the box may have to follow.
        const size_t first = hit == kHitFirst ? 0 : 6;
        for (size_t k = first; k < first + 6; ++k)
            m_working[k] = Moved(m_working[k], dx, dy);
        // A box placed by hand keeps its distance to the half that is moved.
        if (m_boxByHand != 0)
            moveBox();
        construction = hit == kHitFirst ? kFirstConstruction : kSecondConstruction;
    } else if (hit == kHitBox) {
        moveBox();
        // A press on the box without a movement does not count as placing it by hand. After a real
        // one the box stops following the figure, and the mark from loading is no longer needed.
        if (dx != 0 || dy != 0) {
            m_boxByHand = 1;
            m_loaded = 0;
        }
    }
    if (construction != 0) {
        m_construction = construction;
        // Has to precede the text, which is measured on the ends computed here.
        CalcCenterLine(m_working);
        const CString text = GetCenterAngleText(m_working);
        // If a centre line has lost its direction there is no angle, and the last working text and
        // box stay.
        if (!text.IsEmpty()) {
            // A box that was dragged or came with a record keeps its place; only its text changes.
            if (m_boxByHand == 0 && m_loaded == 0) {
                const CSize size = GetTextSize(text);
                const double top = (m_working[10].y + m_working[5].y) * 0.5 - static_cast<int>(size.cy) / 2;
                m_workBox[0] = Moved(Point(m_workBox[0].x, top, 0), dx, dy);
                m_workBox[1] = Moved(m_workBox[0], size.cx, size.cy);
            }
            m_workText = text;
        }
    }
    // Set even when nothing moved, so the next step is measured from the present pointer.
    m_lastX = point.x;
    m_lastY = point.y;
}

void CVUIMeasureCenterLineAngle::CommitEdit()
{
    // UpdateText measures m_points, so the working points are taken over first. It keeps the first
    // corner of the box, as the tool is no longer being placed, and fits the second to the text.
    m_points = m_working;
    m_box[0] = m_workBox[0];
    m_box[1] = m_workBox[1];
    m_workText.Empty();
    UpdateText(-1);
}

// ---- drawing ----

void CVUIMeasureCenterLineAngle::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        // Lives in the inner block, so the selection ends before ReleaseFont gets the font.
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        if (m_status == kSelected) {
            static constexpr int kSegments[6][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}};
            DrawLines(dc);
            if (m_hitCode != 0)
                DrawPoints(dc, true);
            const MovingBox box{m_workBox, m_box, &m_workText, &m_text};
            // There is one text, so the six segments and the box go in a single call.
            DrawMovingLines(dc, kSegments, 6, true, &box);
        } else {
            // These are the statuses in which P1, P3, P7 or P9 follows the mouse.
            const bool placing = m_status == 7 || m_status == 9 || m_status == 13 || m_status == 15;
            if (placing && m_caliFlag != 0)
                DrawRegionOutline(dc);
            DrawLines(dc);
            if (m_hitCode != 0)
                DrawPoints(dc, false);
        }
    }
    ReleaseFont(font);
}

void CVUIMeasureCenterLineAngle::DrawLines(CDC* dc)
{
    using vuimeasurecenterlineangle::PenSegment;
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    CPen line(m_line.style, static_cast<int>(m_line.width * m_ratio), colour);
    // GDI dots a plain pen only at width 1, so the dotted pens do not grow with m_ratio as the
    // centre-line pen does.
    CPen helper(PS_DOT, 1, static_cast<COLORREF>(m_drawingPen.colour));
    CPen shadow(m_line.style, 1, RGB(0, 0, 0));
    CPen dottedShadow(PS_DOT, 1, RGB(0, 0, 0));
    CPen dotted(PS_DOT, 1, colour);
    const std::vector<Point>& p = m_points;
    const int saved = dc->SaveDC();
    // Leaves the gaps of the dotted pens clear, so the image shows through them.
    dc->SetBkMode(TRANSPARENT);
    const int s = m_status;
    if (s <= kSelected) {
        // Starts of the four drawn lines; 4 and 10 are left out because the centre lines get the
        // stronger pen and are drawn after, on top.
        for (size_t i : {0U, 2U, 6U, 8U})
            PenSegment(dc, p[i], p[i + 1], &dottedShadow, &dotted);
        PenSegment(dc, p[4], p[5], &shadow, &line);
        PenSegment(dc, p[10], p[11], &shadow, &line);
    } else if (s == 6 || s == 7) {
        PenSegment(dc, p[0], p[1], &dottedShadow, &helper);
    } else if (s == 8 || s == 9) {
        PenSegment(dc, p[0], p[1], &dottedShadow, &dotted);
        PenSegment(dc, p[2], p[3], &dottedShadow, &helper);
    } else if (s >= kSecondWaiting && s <= kPlacingP9) {
        // The first construction stands complete during the whole second round, with its centre
        // line already in the final pen.
        PenSegment(dc, p[0], p[1], &dottedShadow, &dotted);
        PenSegment(dc, p[2], p[3], &dottedShadow, &dotted);
        PenSegment(dc, p[4], p[5], &shadow, &line);
        if (s == 14 || s == 15) {
            PenSegment(dc, p[6], p[7], nullptr, &dotted);
            PenSegment(dc, p[8], p[9], &dottedShadow, &helper);
        } else if (s == 13 || m_construction == kSecondConstruction) {
            PenSegment(dc, p[6], p[7], nullptr, &helper);
        }
    }
    // Takes the local pens out of the DC before their destructors run, as GDI does not delete a
    // selected pen.
    dc->RestoreDC(saved);
    DrawTexts(dc, &m_box, &m_text, 0, 1, true);
}

void CVUIMeasureCenterLineAngle::DrawPoints(CDC* dc, bool handles)
{
    if (m_manager == nullptr)
        return;
    if (handles) {
        DrawHandles(dc, 0, 12);
        return;
    }
    const int radius = static_cast<int>(m_ratio * 2);
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    const bool done = m_status <= kSelected;
    for (size_t i = 0; i < 12; ++i) {
        // Circles appear line by line: P0 and P1 from status 8, P2 to P5 with the first
        // construction complete, P6 and P7 from 14, and P8 to P11 when the tool is done.
        bool shown = done;
        if (i < 2)
            shown = done || m_status >= 8;
        else if (i < 6)
            shown = done || m_status >= kSecondWaiting;
        else if (i < 8)
            shown = done || m_status >= 14;
        if (shown)
            m_manager->DrawCircle(dc, m_points[i], radius, colour);
    }
}
