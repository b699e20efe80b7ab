/*
 * Measures two lines drawn on an image and labels them with the length of the first divided by
 * that of the second. Placing is driven by m_status: the press, move and release handlers carry it
 * from kFirstPressed to kDone, and the last release calls Commit. Editing begins in
 * SelectionPress, which fills working copies; EditDrag changes those copies, and CommitEdit takes
 * them over and measures again. Positions exist both as image points and as window points, and
 * UpdateImgData derives the window ones from the image ones.
 */
#include "Fendrix/VUIMeasureRatio.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

CVUIMeasureRatio::CVUIMeasureRatio(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureClinical(manager, id, annotatekind::kRatio, 4, corbant::kOptionMeasurementAngle, false)
{
    // The region is looked up only where line B starts.
    m_caliFlag = 0;
    Reset();
}

CVUIMeasureRatio::~CVUIMeasureRatio() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureRatio::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureRatio>(m_manager, id);
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureRatio::MakeRecord(const std::vector<Point>& points, const Point box[2], const CString& text,
                                             int status)
{
    // The new record is handed to the caller and no pointer to it is kept here. Slots 0 to 3 hold
    // the line ends and slots 4 and 5 the box corners, the layout ReadRecord expects.
    auto* record = new ANNOTATE_MEASURE_RATIO();
    for (size_t i = 0; i < 4; ++i)
        record->p[i] = points[i];
    record->p[4] = box[0];
    record->p[5] = box[1];
    record->texts[0] = text;
    // Selection is a state of the view, so a selected ratio is stored as a finished one.
    record->status = status == kSelected ? kDone : status;
    return record;
}

bool CVUIMeasureRatio::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text)
{
    // A null record or one of another kind fails the cast, and the outputs are then left
    // untouched.
    const auto* ratio = dynamic_cast<const ANNOTATE_MEASURE_RATIO*>(record);
    if (ratio == nullptr)
        return false;
    points.assign(ratio->p, ratio->p + 4);
    box[0] = ratio->p[4];
    box[1] = ratio->p[5];
    text = ratio->texts[0];
    return true;
}

int CVUIMeasureRatio::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || m_manager == nullptr)
        return 0;
    {
        // UpdateImgData takes the same lock again further down, which works because the mutex is
        // recursive.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        CString text;
        if (!ReadRecord(info->record, m_image, m_imageBox, text))
            return 0;
        // A text stored in the record is shown as it is and not measured again.
        if (!text.IsEmpty())
            m_workText = m_text = text;
        UpdateImgData(1);
        m_status = kDone;
        SetProperty(&info->property);
    }
    // With no text to show, the ratio is measured here. The window points must already be set by
    // the UpdateImgData call above, because the lengths are taken from them.
    if (m_text.IsEmpty()) {
        // The box stays where the record put it.
        m_boxByHand = 1;
        UpdateRatioText(-1);
        UpdateImgData(1);
        FitTextCorners(0);
        m_imageBox[0] = m_manager->IP2VP(m_box[0]);
        m_imageBox[1] = m_manager->IP2VP(m_box[1]);
    }
    return 2;
}

int CVUIMeasureRatio::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    // The stored image points are the source and the window points the result, so window changes
    // that were not written back to m_image are overwritten here.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < 4; ++i)
        m_points[i] = m_working[i] = m_manager->VP2IP(m_image[i]);
    m_box[0] = m_manager->VP2IP(m_imageBox[0]);
    m_box[1] = m_manager->VP2IP(m_imageBox[1]);
    // The text has its own size in window pixels, whatever the zoom. The box is therefore fitted
    // again after the conversion, and the second corner goes back to image coordinates to match.
    if (!m_text.IsEmpty()) {
        FitTextCorners(0);
        m_imageBox[1] = m_manager->IP2VP(m_box[1]);
    }
    return 2;
}

void CVUIMeasureRatio::UpdateAnnotateValue()
{
    UpdateRatioText(-1);
}

void CVUIMeasureRatio::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                       const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // A new font can change the size of the text, so the box corners are fitted after the
    // properties are set.
    FitTextCorners(0);
    SetParamAnnotate(0);
}

int CVUIMeasureRatio::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The base Reset would otherwise decide the visibility; saving it keeps a hidden ratio hidden.
    const int visible = m_visible;
    CVUIMeasureTool::Reset();
    m_visible = visible;
    return 0;
}

// ---- lengths and text ----

double CVUIMeasureRatio::MeasureSegment(const Point& p, const Point& q)
{
    if (m_manager == nullptr)
        return 0.0;
    double length = 0.0;
    // The ends are window points and the measurement wants image points, hence the conversion. A
    // failed measurement gives 0, which GetRatioText turns into an empty text.
    if (MeasureImageLine(m_manager->IP2VP(Point(p.x, p.y, 0)), m_manager->IP2VP(Point(q.x, q.y, 0)), length,
                         m_caliFlag) == 0)
        return 0.0;
    return length;
}

CString CVUIMeasureRatio::GetRatioText(double a, double b)
{
    CString text;
    // Written as a negated comparison so that a NaN product is rejected too. Lengths 30 and 12
    // give 360, pass, and yield "Ratio: 2.50"; a length of 0 gives 0 and an empty text.
    if (!(a * b >= 0.000001))
        return text;
    text.Format(L"Ratio: %.2f", a / b);
    return text;
}

void CVUIMeasureRatio::UpdateRatioText(int which)
{
    // The lengths come before the text because the text is built from the stored m_lengthA and
    // m_lengthB. A call with 0 or 1 refreshes one length and leaves the shown text alone.
    if (which == 0 || which == -1)
        m_lengthA = MeasureSegment(m_points[0], m_points[1]);
    if (which == 1 || which == -1)
        m_lengthB = MeasureSegment(m_points[2], m_points[3]);
    if (which != 2 && which != -1)
        return;
    const CString text = GetRatioText(m_lengthA, m_lengthB);
    // Without a valid ratio the previous text and box stay.
    if (text.IsEmpty())
        return;
    const CSize size = GetTextSize(text);
    // Until the user moves the box it follows B's end, centred on it vertically. With the end at
    // (200, 100) and a text of 80 x 16 the box runs from (210, 92) to (290, 108).
    if (m_boxByHand == 0) {
        m_box[0] = Point(m_points[3].x + 10, m_points[3].y - static_cast<int>(size.cy) / 2, 0);
        m_box[1] = Point(m_box[0].x + size.cx, m_box[0].y + size.cy, 0);
    }
    m_text = text;
}

// ---- hit test and selection ----

int CVUIMeasureRatio::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    // While points are being placed, any pointer position counts as a hit, so the geometry is not
    // tested.
    if (m_status > kSelected)
        return kHitCreating;
    if (HitsTextBox(*point))
        return kHitBox;
    // The line ends are tested before the lines because they lie on them; otherwise a press on an
    // end could drag the whole figure. Handle 2, the start of B, becomes 5 + 2 = 7.
    const int handle = HandleAt(*point, 0, 4);
    if (handle >= 0)
        return kHitStartA + handle;
    if (HitTestLine(*point, m_points[0], m_points[1]) != 0 || HitTestLine(*point, m_points[2], m_points[3]) != 0)
        return kHitLine;
    return 0;
}

int CVUIMeasureRatio::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    return hit == kHitBox || hit == kHitLine ? 4 : 3;
}

int CVUIMeasureRatio::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    // In a multiple selection the box and the lines answer, but the single points do not.
    const int hit = HitTest(&point);
    return hit == kHitBox || hit == kHitLine ? 4 : 0;
}

int CVUIMeasureRatio::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    // m_creating is set by BeginCreate and cleared by SelectionPress, so it still marks a ratio
    // that has been finished but not yet pressed again.
    if (hit != 0 && m_creating == 0)
        return 100;
    // The double click that ends a new ratio on B's end keeps it.
    if (hit == kHitEndB && m_creating != 0)
        return 2;
    return 0;
}

int CVUIMeasureRatio::SelectionPress(unsigned int flags)
{
    m_creating = 0;
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    if (m_hitCode == kHitBox && m_manager != nullptr)
        m_manager->AdjustBBPosition(&m_box[0], &m_box[1]);
    // Dragging works on these copies. Both lengths are copied as well, because MoveHandle measures
    // just the line whose end moves and takes the other length from here.
    TakeWorkingPoints();
    TakeWorkingBox();
    m_workText = m_text;
    m_workLengthA = m_lengthA;
    m_workLengthB = m_lengthB;
    m_status = kSelected;
    if (m_hitCode == 0)
        return 0;
    return m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
}

// ---- placing ----

void CVUIMeasureRatio::SetPoints(int first, const Point& point)
{
    // The points after the one being placed are moved along with it, so those not placed yet hold
    // no old position.
    for (size_t i = static_cast<size_t>(first); i < 4; ++i)
        m_points[i] = m_working[i] = point;
}

int CVUIMeasureRatio::BeginCreate(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    SetPoints(0, at);
    m_hitCode = kHitCreating;
    m_status = kFirstPressed;
    m_creating = 1;
    if (m_caliFlag != 0)
        LookUpRegion(at);
    return 2;
}

int CVUIMeasureRatio::PressWhileCreating(const POINT& point)
{
    if (m_status > kPlacingEndB)
        return 0;
    if (m_status == kLineADone && m_manager != nullptr) {
        SetPoints(2, Point(point.x, point.y, 0));
        // The lookup also fills the units, scales and rectangle of the region. Its outcome becomes
        // the flag that MeasureSegment passes on for both lines.
        m_caliFlag =
            m_manager->GetCaliInfo(CPoint(point.x, point.y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) != 0 ? 1
                                                                                                                    : 0;
    }
    return 2;
}

int CVUIMeasureRatio::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    const Point at(point.x, point.y, 0);
    const bool held = (flags & MK_LBUTTON) != 0;
    if (held && m_hitCode == 0)
        return 0;
    switch (m_status) {
    case kFirstPressed:
        // Dragging before the first release carries the whole collapsed figure along; without the
        // button, nothing is moved in this state.
        if (held)
            SetPoints(0, at);
        break;
    case kPlacingEndA:
        SetPoints(1, at);
        break;
    case kLineADone:
        if (held)
            m_points[2] = m_working[2] = at;
        break;
    case kPlacingEndB:
        m_points[3] = m_working[3] = at;
        if (!held && (m_points[3].x != m_points[2].x || m_points[3].y != m_points[2].y))
            UpdateRatioText(2);
        break;
    default:
        return 0;
    }
    UpdateVolData();
    return 2;
}

int CVUIMeasureRatio::ReleaseWhileCreating(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    switch (m_status) {
    case kFirstPressed:
        SetPoints(0, at);
        m_status = kPlacingEndA;
        return 2;
    case kPlacingEndA:
        m_points[1] = m_working[1] = at;
        // Line B lies on line A until the press that starts it.
        m_points[2] = m_points[0];
        m_points[3] = m_points[1];
        UpdateRatioText(0);
        m_status = kLineADone;
        return 2;
    case kLineADone:
        m_points[2] = m_working[2] = at;
        m_points[3] = m_points[2];
        m_status = kPlacingEndB;
        UpdateRatioText(2);
        return 2;
    case kPlacingEndB:
        m_points[3] = m_working[3] = at;
        m_status = kDone;
        // A was measured before B's press looked up the region: both are measured again with
        // the flag that lookup set, so that the ratio never divides real units by pixels.
        UpdateRatioText(-1);
        return Commit();
    default:
        return 0;
    }
}

// ---- editing ----

int CVUIMeasureRatio::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    MoveHandle(point.x, point.y);
    UpdateVolData();
    return 2;
}

void CVUIMeasureRatio::MoveHandle(int x, int y)
{
    // The difference is old minus new, and shift subtracts it: from x = 100 to 107 dx is -7, and a
    // point at 50 goes to 57.
    const double dx = m_lastX - x;
    const double dy = m_lastY - y;
    const Point at(x, y, 0);
    auto shift = [&](Point& p) { p = Point(p.x - dx, p.y - dy, 0); };
    if (m_hitCode >= kHitStartA && m_hitCode <= kHitEndB) {
        m_working[static_cast<size_t>(m_hitCode - kHitStartA)] = at;
        if (m_hitCode <= kHitStartA + 1)
            m_workLengthA = MeasureSegment(m_working[0], m_working[1]);
        else
            m_workLengthB = MeasureSegment(m_working[2], m_working[3]);
        const CString text = GetRatioText(m_workLengthA, m_workLengthB);
        // If the dragged line shrinks to nothing there is no ratio, and the last valid text stays.
        if (!text.IsEmpty())
            m_workText = text;
    } else if (m_hitCode == kHitBox) {
        shift(m_workBox[0]);
        shift(m_workBox[1]);
        m_workText = m_text;
        // A press without movement must not pin the box, or it would stop following B's end.
        if (dx != 0 || dy != 0)
            m_boxByHand = 1;
    } else if (m_hitCode == kHitLine) {
        // Moving everything by the same amount leaves the lengths as they are, so the text is not
        // rebuilt.
        for (Point& p : m_working)
            shift(p);
        shift(m_workBox[0]);
        shift(m_workBox[1]);
    }
    m_lastX = x;
    m_lastY = y;
}

void CVUIMeasureRatio::CommitEdit()
{
    // UpdateRatioText measures m_points and not m_working, so the copies are committed first. Then
    // the changed length is measured, and the text last, since it needs both lengths.
    CommitWorkingCopies();
    if (m_hitCode == kHitStartA || m_hitCode == kHitStartA + 1)
        UpdateRatioText(0);
    else if (m_hitCode == kHitStartA + 2 || m_hitCode == kHitEndB)
        UpdateRatioText(1);
    if (m_hitCode >= kHitStartA && m_hitCode <= kHitEndB)
        UpdateRatioText(2);
}

// ---- drawing ----

void CVUIMeasureRatio::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        // The inner block ends fontScope before ReleaseFont runs; a font should not be released
        // while it is still selected into the device context.
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        if (m_status == kSelected) {
            DrawLines(dc);
            if (m_hitCode != 0)
                DrawHandles(dc, 0, 4);
            DrawRatioTextBox(dc);
            DrawRatioMovingLines(dc);
        } else {
            if ((m_status == kPlacingEndA || m_status == kPlacingEndB) && m_caliFlag != 0)
                DrawRegionOutline(dc);
            DrawLines(dc);
            DrawRatioTextBox(dc);
            if (m_hitCode != 0)
                DrawHandles(dc, 0, 4);
        }
    }
    ReleaseFont(font);
}

void CVUIMeasureRatio::DrawLines(CDC* dc)
{
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    const COLORREF helper = static_cast<COLORREF>(m_drawingPen.colour);
    // Finished lines are solid in the line colour. While placing, the line in progress is dotted
    // in the helper colour, and B is not drawn until A is done.
    if (m_status >= 1 && m_status <= kSelected) {
        DrawStroke(dc, m_points[0], m_points[1], Stroke::Solid);
        DrawStroke(dc, m_points[2], m_points[3], Stroke::Solid);
        DrawEndPoints(dc, m_points[0], m_points[1], colour);
        DrawEndPoints(dc, m_points[2], m_points[3], colour);
    } else if (m_status == kFirstPressed || m_status == kPlacingEndA) {
        DrawStroke(dc, m_points[0], m_points[1], Stroke::Dotted);
        DrawEndPoints(dc, m_points[0], m_points[1], helper);
    } else if (m_status == kLineADone || m_status == kPlacingEndB) {
        DrawStroke(dc, m_points[0], m_points[1], Stroke::Solid);
        DrawStroke(dc, m_points[2], m_points[3], Stroke::Dotted);
        DrawEndPoints(dc, m_points[0], m_points[1], colour);
        DrawEndPoints(dc, m_points[2], m_points[3], helper);
    }
}

void CVUIMeasureRatio::DrawRatioTextBox(CDC* dc)
{
    if (m_text.IsEmpty())
        return;
    DrawTexts(dc, &m_box, &m_text, 0, 1, false);
}

void CVUIMeasureRatio::DrawRatioMovingLines(CDC* dc)
{
    static constexpr int kSegments[2][2] = {{0, 1}, {2, 3}};
    const MovingBox box{m_workBox, m_box, &m_workText, &m_text};
    // The box is passed on just while it is the part being dragged; the struct lives on the stack
    // and is valid for this call alone.
    DrawMovingLines(dc, kSegments, 2, false, m_hitCode == kHitBox ? &box : nullptr);
}
