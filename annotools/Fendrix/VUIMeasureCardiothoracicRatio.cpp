/*
 * Measures two distances from a midline and one free line, and shows their lengths and ratio in a
 * text box. Points 0 and 1 are the midline, 2 and 4 the border points with their perpendicular
 * feet in 3 and 5, and 6 and 7 the thorax line. Placing walks through the status values: PlaceStep
 * sets the points of the current step, a release moves on, and the last release builds the text
 * and commits. Later drags change the working copies until CommitEdit takes them over. The text is
 * measured from the image points, so these are refreshed before it is built.
 */
#include "Fendrix/VUIMeasureCardiothoracicRatio.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vuimeasurecardiothoracicratio {

using Point = CVPoint3D<double>;

Point Shifted(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, 0);
}

// The lines of a text: carriage returns dropped, a line ending at a line feed or the text's end.
std::vector<CString> TextLines(const CString& text)
{
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r')
            continue;
        if (c == L'\n') {
            lines.push_back(line);
            line.Empty();
            continue;
        }
        line += c;
    }
    // A trailing line feed adds no empty line, while an empty line in the middle is kept: "a\n\nb"
    // gives three lines, "a\n" one.
    if (!line.IsEmpty())
        lines.push_back(line);
    return lines;
}

} // namespace vuimeasurecardiothoracicratio

CVUIMeasureCardiothoracicRatio::CVUIMeasureCardiothoracicRatio(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureCardiothoracicRatio(manager, id, annotatekind::kCTRatio, 8)
{
}

CVUIMeasureCardiothoracicRatio::CVUIMeasureCardiothoracicRatio(CVUIAnnotateManager* manager, int id, int kind,
                                                               int pointCount)
    : CVUIMeasureClinical(manager, id, kind, pointCount, corbant::kOptionMeasurementLine2D, true)
{
    m_boxHit = kHitBox;
    // Called from a constructor, this runs this class's Reset even when a derived tool is being
    // built, so a derived tool has to do its own resetting.
    Reset();
}

CVUIMeasureCardiothoracicRatio::~CVUIMeasureCardiothoracicRatio() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureCardiothoracicRatio::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureCardiothoracicRatio>(m_manager, id);
}

CVUIMeasureCardiothoracicRatio::Point CVUIMeasureCardiothoracicRatio::GetProjectionPoint(const Point line[2],
                                                                                         Point point)
{
    return GetPerpendicularFoot(point, line[0], line[1]);
}

// The foot on the midline of the same set: callers pass m_points while placing and m_working while
// editing, so the foot fits the line as it then stands.
CVUIMeasureCardiothoracicRatio::Point CVUIMeasureCardiothoracicRatio::Foot(const std::vector<Point>& set, int i) const
{
    const Point line[2] = {set[0], set[1]};
    return GetProjectionPoint(line, set[static_cast<size_t>(i)]);
}

CSize CVUIMeasureCardiothoracicRatio::GetMultiLineTextSize(const CString& text)
{
    if (text.IsEmpty())
        return CSize(0, 0);
    const CSize whole = TextSize(text, L"");
    if (whole.cx == 0 && whole.cy == 0)
        return CSize(0, 0);
    const std::vector<CString> lines = vuimeasurecardiothoracicratio::TextLines(text);
    LONG widest = 0;
    for (const CString& line : lines)
        if (!line.IsEmpty())
            widest = std::max(widest, TextSize(line, L"").cx);
    // The height measured for the whole text counts as the height of one line: 16 with three lines
    // gives 48. DrawMultiLineText steps down by the text's height in the same way, so keep the two
    // in step.
    return CSize(widest, whole.cy * static_cast<LONG>(lines.size()));
}

// ---- the text ----

CString CVUIMeasureCardiothoracicRatio::MakeMeasureText()
{
    if (m_manager == nullptr || GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr)
        return CString();
    double a = 0.0;
    double b = 0.0;
    double t = 0.0;
    const int first = MeasureImageLine(m_image[2], m_image[3], a, m_caliFlag);
    MeasureImageLine(m_image[4], m_image[5], b, m_caliFlag);
    MeasureImageLine(m_image[6], m_image[7], t, m_caliFlag);
    m_manager->ApplyMagFactor(&a);
    m_manager->ApplyMagFactor(&b);
    m_manager->ApplyMagFactor(&t);
    const double c = a + b;
    CString text;
    // Three forms: the looked-up unit when m_caliFlag is set with Cm and no second unit, the
    // manager's unit when the flag is clear and the first line returned 1, and "pt" otherwise. The
    // first line's result decides for both lengths.
    if (m_caliFlag != 0 && m_unitX == L"Cm" && m_unitY.IsEmpty())
        text.Format(L"C: %.2f%s\nT: %.2f%s", c * m_scaleX, m_unitX.GetString(), t * m_scaleX, m_unitX.GetString());
    else if (m_caliFlag == 0 && first == 1)
        text.Format(L"C: %s\nT: %s", m_manager->GetCobbangleMeasureUnit(c, 1).GetString(),
                    m_manager->GetCobbangleMeasureUnit(t, 1).GetString());
    else
        text.Format(L"C: %.2fpt\nT: %.2fpt", c, t);
    // A thoracic width of no length has no ratio to show.
    if (t > 0.0) {
        // With a = 60, b = 80 and t = 280 the ratio is 140 * 100 / 280, shown as 50.00%. It uses
        // the unscaled lengths, since m_scaleX would cancel out.
        CString ratio;
        ratio.Format(L"\nC/T: %.2f%%", c * 100 / t);
        text += ratio;
    }
    return text;
}

// ---- record exchange ----

ANNOTATE_BASIC* CVUIMeasureCardiothoracicRatio::MakeRecord(const std::vector<Point>& points, const Point box[2],
                                                           const CString& text, int status)
{
    auto* record = new ANNOTATE_MEASURE_CT_RATIO();
    for (size_t i = 0; i < 8; ++i)
        record->p[i] = points[i];
    // Slots 8 and 9 carry the box; ReadRecord has to use the same layout.
    record->p[8] = box[0];
    record->p[9] = box[1];
    record->texts[0] = text;
    // Being selected belongs to the screen, not to the record: a selected tool is stored as done.
    record->status = status == kSelected ? kDone : status;
    return record;
}

bool CVUIMeasureCardiothoracicRatio::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2],
                                                CString& text)
{
    const auto* ratio = dynamic_cast<const ANNOTATE_MEASURE_CT_RATIO*>(record);
    if (ratio == nullptr)
        return false;
    points.assign(ratio->p, ratio->p + 8);
    box[0] = ratio->p[8];
    box[1] = ratio->p[9];
    text = ratio->texts[0];
    return true;
}

int CVUIMeasureCardiothoracicRatio::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CString text;
    // The record is read straight into the image points and image box; the window points follow in
    // UpdateImgData. The lock is recursive because UpdateImgData takes it again.
    if (!ReadRecord(info->record, m_image, m_imageBox, text))
        return 0;
    if (!text.IsEmpty())
        m_text = text;
    UpdateImgData(1);
    // The region first: a text rebuilt here takes the region's units on an ultrasound image.
    if (m_caliFlag != 0)
        LookUpRegion(Point(static_cast<int>(m_points[0].x), static_cast<int>(m_points[0].y), 0));
    if (m_text.IsEmpty()) {
        m_text = MeasureText();
        // The box was fitted before the text existed, so it is fitted again to the new one.
        UpdateImgData(1);
    }
    m_status = kDone;
    SetProperty(&info->property);
    return 2;
}

void CVUIMeasureCardiothoracicRatio::FitBox()
{
    const CSize size = GetMultiLineTextSize(m_text);
    // The top-left corner is the anchor and the other corner follows from the text. The working
    // box is brought along so that both copies agree on the new size.
    m_box[1] = vuimeasurecardiothoracicratio::Shifted(m_box[0], size.cx, size.cy);
    TakeWorkingBox();
}

int CVUIMeasureCardiothoracicRatio::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < m_points.size(); ++i)
        m_points[i] = m_working[i] = m_manager->VP2IP(m_image[i]);
    // Only the top-left corner comes from the image. The box's size depends on the text as
    // measured in the window, so the lower corner is worked out from the text and then written
    // back to the image box.
    m_box[0] = m_manager->VP2IP(m_imageBox[0]);
    FitBox();
    m_imageBox[1] = m_manager->IP2VP(m_box[1]);
    return 2;
}

void CVUIMeasureCardiothoracicRatio::UpdateAnnotateValue()
{
    m_text = MeasureText();
}

void CVUIMeasureCardiothoracicRatio::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line,
                                                     const _ANNOTATE_PROPERTY_FONT* font,
                                                     const _ANNOTATE_PROPERTY_FILL* fill,
                                                     const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // A new font can change the text's size, so the box is fitted again, starting from the end of
    // the thorax line and not from where it was dragged.
    m_box[0] = m_points[7];
    FitBox();
    SetParamAnnotate(0);
}

int CVUIMeasureCardiothoracicRatio::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int visible = m_visible;
    CVUIMeasureTool::Reset();
    m_visible = visible;
    return 2;
}

// ---- hit test and selection ----

int CVUIMeasureCardiothoracicRatio::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    // The order settles overlaps: the box wins over a point, and a point over the line it ends.
    // While placing, any position counts as kHitCreating.
    if (m_status > kSelected)
        return kHitCreating;
    if (HitsTextBox(*point))
        return kHitBox;
    const int handle = HandleAt(*point, 0, 8);
    if (handle >= 0)
        return kHitPoint0 + handle;
    for (size_t i = 0; i < 8; i += 2)
        if (HitTestLine(*point, m_points[i], m_points[i + 1]) != 0)
            return kHitLine;
    return 0;
}

int CVUIMeasureCardiothoracicRatio::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    // Codes 8 and 10 are the feet, points 3 and 5. They follow from other points and cannot be
    // moved alone, so they act like a line hit: a drag moves the whole tool.
    return hit == 8 || hit == 10 || hit == kHitLine || hit == kHitBox ? 4 : 3;
}

int CVUIMeasureCardiothoracicRatio::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    // In a group a hit on a point gives 0, as dragging it would reshape one tool instead of moving
    // the group.
    return hit == kHitLine || hit == kHitBox ? 4 : 0;
}

int CVUIMeasureCardiothoracicRatio::SetMultiSelected(int flag)
{
    CVUIMeasureClinical::SetMultiSelected(flag);
    // Makes DrawPointMarks show all eight handles, since a line hit picks no single pair.
    if (flag != 0)
        m_lastHit = kHitLine;
    return 0;
}

int CVUIMeasureCardiothoracicRatio::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    return hit != 0 && hit != kHitCreating ? 100 : 0;
}

int CVUIMeasureCardiothoracicRatio::SelectionPress(unsigned int flags)
{
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    TakeWorkingPoints();
    // Drawing shifts the box through AdjustBBPosition on copies only. A press on the box applies
    // the same adjustment to the stored one, so the drag starts from the place where the box is
    // seen.
    if (m_hitCode == m_boxHit && m_manager != nullptr)
        m_manager->AdjustBBPosition(&m_box[0], &m_box[1]);
    TakeWorkingBox();
    m_workText = m_text;
    m_status = kSelected;
    if (m_hitCode == 0)
        return 0;
    return m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status);
}

// ---- placing ----

void CVUIMeasureCardiothoracicRatio::SetPoints(int first, const Point& point)
{
    // The points still to come sit on the newest one, so every point has a value from the first
    // press on.
    for (size_t i = static_cast<size_t>(first); i < 8; ++i)
        m_points[i] = m_working[i] = point;
}

void CVUIMeasureCardiothoracicRatio::PlaceStep(const Point& at)
{
    switch (m_status) {
    case kFirstPressed:
        SetPoints(0, at);
        break;
    case kPlacingMidline:
        SetPoints(1, at);
        break;
    case kFirstBorder:
    case kSecondBorder: {
        // The foot is renewed together with its border point, so the pair stays perpendicular to
        // the midline; border point 2 has its foot in 3, border point 4 in 5.
        const size_t i = m_status == kFirstBorder ? 2 : 4;
        m_points[i] = m_working[i] = at;
        m_points[i + 1] = m_working[i + 1] = Foot(m_points, static_cast<int>(i));
        break;
    }
    case kThoraxStart:
        SetPoints(6, at);
        break;
    case kThoraxEnd:
        m_points[7] = m_working[7] = at;
        break;
    default:
        break;
    }
}

int CVUIMeasureCardiothoracicRatio::BeginCreate(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    SetPoints(0, at);
    m_status = kFirstPressed;
    m_hitCode = kHitCreating;
    if (m_caliFlag != 0)
        LookUpRegion(at);
    return 2;
}

int CVUIMeasureCardiothoracicRatio::PressWhileCreating(const POINT& point)
{
    if (!Placing() || m_status == 9 || m_status == 11)
        return 0;
    PlaceStep(Point(point.x, point.y, 0));
    return 2;
}

int CVUIMeasureCardiothoracicRatio::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    if (!Placing() || m_status == 9 || m_status == 11)
        return 0;
    const bool held = (flags & MK_LBUTTON) != 0;
    if (held && m_hitCode == 0)
        return 0;
    // Without a button only the steps with a rubber band follow the mouse.
    if (!held && (m_status == kFirstPressed || m_status == kThoraxStart))
        return 0;
    PlaceStep(Point(point.x, point.y, 0));
    UpdateVolData();
    return 2;
}

int CVUIMeasureCardiothoracicRatio::ReleaseWhileCreating(const POINT& point)
{
    if (!Placing() || m_status == 9 || m_status == 11)
        return 0;
    // The point is set before the status moves on, because PlaceStep chooses the points by status.
    PlaceStep(Point(point.x, point.y, 0));
    switch (m_status) {
    case kFirstPressed:
    case kPlacingMidline:
    case kThoraxStart:
        ++m_status;
        return 2;
    case kFirstBorder:
    case kSecondBorder:
        // Two up passes over 9 and 11, which the creating handlers ignore; the drawing tables
        // count on the same numbers.
        m_status += 2;
        return 2;
    default:
        break;
    }
    // Reached after the last point only. The text is measured from image points, so they are
    // stored first, and the box can be sized only once the text exists.
    UpdateVolData();
    m_text = MakeMeasureText();
    const CSize size = GetMultiLineTextSize(m_text);
    m_manager->CalcBBPosition(m_points[7], static_cast<int>(size.cx), static_cast<int>(size.cy), &m_box[0], &m_box[1],
                              0);
    TakeWorkingBox();
    m_status = kDone;
    return Commit();
}

// ---- editing ----

int CVUIMeasureCardiothoracicRatio::Dragging(unsigned int flags, POINT* point)
{
    if (point != nullptr && m_manager != nullptr && (flags & (MK_LBUTTON | MK_RBUTTON)) == 0 &&
        (m_status == kDone || m_status == kSelected)) {
        if (SelectStatus() == 0) {
            m_hitCode = 0;
            return 0;
        }
        m_hitCode = HitTest(point);
        // m_lastHit outlives the hover, so a selected tool keeps its handles when the mouse
        // leaves; in a group it keeps the line hit from SetMultiSelected.
        if (m_hitCode != 0 && m_multiSelected == 0)
            m_lastHit = m_hitCode;
        return 0;
    }
    return CVUIMeasureClinical::Dragging(flags, point);
}

int CVUIMeasureCardiothoracicRatio::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    MoveSelectedPart(point);
    UpdateVolData();
    return 2;
}

void CVUIMeasureCardiothoracicRatio::MoveSelectedPart(const POINT& point)
{
    using vuimeasurecardiothoracicratio::Shifted;
    // The offset counts from the last mouse position, so m_lastX and m_lastY must be renewed at
    // the end, or each move would add the earlier ones again. From (100, 50) to (103, 48) the part
    // moves by 3 and -2.
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    const int hit = m_hitCode;
    if (hit == kHitPoint0 || hit == kHitPoint0 + 1) {
        Point& end = m_working[static_cast<size_t>(hit - kHitPoint0)];
        end = Shifted(end, dx, dy);
        // Turning the midline moves both feet while the border points stay, which changes both
        // distances.
        m_working[3] = Foot(m_working, 2);
        m_working[5] = Foot(m_working, 4);
    } else if (hit == kHitPoint0 + 2 || hit == kHitPoint0 + 4) {
        const size_t i = static_cast<size_t>(hit - kHitPoint0);
        m_working[i] = Shifted(m_working[i], dx, dy);
        m_working[i + 1] = Foot(m_working, static_cast<int>(i));
    } else if (hit == kHitPoint0 + 6 || hit == kHitPoint0 + 7) {
        Point& end = m_working[static_cast<size_t>(hit - kHitPoint0)];
        end = Shifted(end, dx, dy);
    } else if (hit == kHitBox) {
        m_workBox[0] = Shifted(m_workBox[0], dx, dy);
        m_workBox[1] = Shifted(m_workBox[1], dx, dy);
    } else if (hit == 8 || hit == 10 || hit == kHitLine) {
        // A foot or a line drags everything, box included; all points shift alike, so the feet
        // stay right without being computed again.
        for (Point& p : m_working)
            p = Shifted(p, dx, dy);
        m_workBox[0] = Shifted(m_workBox[0], dx, dy);
        m_workBox[1] = Shifted(m_workBox[1], dx, dy);
    }
    m_lastX = point.x;
    m_lastY = point.y;
}

void CVUIMeasureCardiothoracicRatio::CommitEdit()
{
    CommitWorkingCopies();
    const int hit = m_hitCode;
    // Moving a foot, a line or the box keeps every length.
    if (hit == 0 || hit == 8 || hit == 10 || hit == kHitLine || hit == kHitBox)
        return;
    UpdateVolData();
    m_text = MakeMeasureText();
}

int CVUIMeasureCardiothoracicRatio::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if ((flags & MK_RBUTTON) != 0) {
        m_hitCode = HitTest(point);
        if (Placing())
            return 100;
        if (m_status != kSelected)
            return 0;
        // A right release on a selected tool drops the edit: the working copies return to the
        // committed points.
        RestoreWorking();
        m_status = kDone;
        return 2;
    }
    return CVUIMeasureClinical::EndDragging(flags, point);
}

// ---- drawing ----

void CVUIMeasureCardiothoracicRatio::DrawByStatus(CDC* dc)
{
    DrawLinesAndText(dc);
    if (m_status == kDone) {
        if (m_hitCode != 0)
            DrawPointMarks(dc, false);
    } else if (m_status == kSelected) {
        static constexpr int kSegments[4][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}};
        DrawPointMarks(dc, true);
        const MovingBox box{m_workBox, m_box, &m_workText, &m_text};
        DrawMovingLines(dc, kSegments, 4, false, &box);
    } else {
        if (m_hitCode != 0)
            DrawPointMarks(dc, false);
        if (m_caliFlag != 0)
            DrawRegionOutline(dc);
    }
}

void CVUIMeasureCardiothoracicRatio::DrawLinesAndText(CDC* dc)
{
    static constexpr int kSolidAbove[4] = {7, 9, 11, 13};
    static constexpr int kDottedAbove[4] = {0, 7, 9, 11};
    const bool done = m_status == kDone || m_status == kSelected;
    for (int k = 0; k < 4; ++k) {
        const Point& a = m_points[static_cast<size_t>(2 * k)];
        const Point& b = m_points[static_cast<size_t>(2 * k + 1)];
        if (done || m_status > kSolidAbove[k])
            DrawStroke(dc, a, b, Stroke::Solid);
        else if (m_status > kDottedAbove[k])
            DrawStroke(dc, a, b, Stroke::Dotted);
        else
            break;
    }
    DrawMultiLineText(dc);
}

void CVUIMeasureCardiothoracicRatio::DrawMultiLineText(CDC* dc)
{
    if (m_manager == nullptr || m_status > kSelected || m_text.IsEmpty())
        return;
    Point tl = m_box[0];
    Point br = m_box[1];
    m_manager->AdjustBBPosition(&tl, &br);
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        const int saved = dc->SaveDC();
        dc->SetBkMode(TRANSPARENT);
        if (m_textBox.boxShown == 1) {
            const int m = static_cast<int>(3 * m_ratio);
            CPen pen(m_line.style, m_line.width, static_cast<COLORREF>(m_textBox.borderColour));
            CBrush fill(static_cast<COLORREF>(m_textBox.backgroundColour));
            dc->SelectObject(&pen);
            if (m_textBox.noFill == 1)
                dc->SelectStockObject(NULL_BRUSH);
            else
                dc->SelectObject(&fill);
            dc->Rectangle(static_cast<int>(tl.x) - m, static_cast<int>(tl.y) - m, static_cast<int>(br.x) + m,
                          static_cast<int>(br.y) + m);
        }
        const int h = static_cast<int>(dc->GetTextExtent(m_text).cy);
        const std::vector<CString> lines = vuimeasurecardiothoracicratio::TextLines(m_text);
        for (size_t k = 0; k < lines.size(); ++k) {
            const int y = static_cast<int>(tl.y) + static_cast<int>(k) * h;
            // The black copy one pixel right and down is a shadow, drawn first so that the
            // coloured text lies over it.
            dc->SetTextColor(RGB(0, 0, 0));
            dc->TextOut(static_cast<int>(tl.x) + 1, y + 1, lines[k]);
            dc->SetTextColor(static_cast<COLORREF>(m_font.colour));
            dc->TextOut(static_cast<int>(tl.x), y, lines[k]);
        }
        dc->RestoreDC(saved);
    }
    ReleaseFont(font);
}

void CVUIMeasureCardiothoracicRatio::DrawPointMarks(CDC* dc, bool handles)
{
    if (m_manager == nullptr)
        return;
    // While placing, pair k gets its marks from status kFrom[k] on: at 10, pairs 0 and 1. The 99
    // lies above the placing steps, so the thorax line gets its marks only once the tool is done.
    static constexpr int kFrom[4] = {8, 10, 12, 99};
    const int radius = static_cast<int>(2 * m_ratio);
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    for (int k = 0; k < 4; ++k) {
        if (m_status > kSelected && m_status < kFrom[k])
            continue;
        m_manager->DrawCircle(dc, m_points[static_cast<size_t>(2 * k)], radius, colour);
        m_manager->DrawCircle(dc, m_points[static_cast<size_t>(2 * k + 1)], radius, colour);
    }
    if (!handles)
        return;
    // The last hit, not the present one, picks the handles. A foot or a line falls to the last
    // branch and shows all eight, as dragging it moves the whole tool.
    const int h = m_lastHit;
    if (h == kHitBox) {
        Point tl = m_box[0];
        Point br = m_box[1];
        m_manager->AdjustBBPosition(&tl, &br);
        const double m = static_cast<int>(3 * m_ratio);
        for (const Point& c : {Point(tl.x - m, tl.y - m, 0), Point(br.x + m, br.y + m, 0), Point(tl.x - m, br.y + m, 0),
                               Point(br.x + m, tl.y - m, 0)})
            m_manager->DrawModifyPoint(dc, c);
        m_handlesDrawn = 1;
    } else if (h == 5 || h == 6) {
        CVUIMeasureTool::DrawHandles(dc, 0, 2);
    } else if (h == 7) {
        CVUIMeasureTool::DrawHandles(dc, 2, 2);
    } else if (h == 9) {
        CVUIMeasureTool::DrawHandles(dc, 4, 2);
    } else if (h == 11 || h == 12) {
        CVUIMeasureTool::DrawHandles(dc, 6, 2);
    } else {
        CVUIMeasureTool::DrawHandles(dc, 0, 8);
    }
}
