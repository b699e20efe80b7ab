/*
 * Runs the life of a figure of two lines and three text boxes: placing it by mouse, editing,
 * selecting and exchanging it as a record. Settled screen positions are in m_points and m_boxes,
 * the copies of a running drag in m_working and m_workBoxes, and image positions in m_image and
 * m_imageBoxes. While the figure is created, presses and moves place points and each release
 * advances m_status from kFirstPressed to kDone. Later, a hover stores m_hitCode, a press takes
 * the working copies, drags change only those, and the release settles them and measures again.
 * UpdateImgData rebuilds the screen side from the image side.
 */
#include "Fendrix/VUIMeasureCobbAngle.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "ui/User.h"

#include <cmath>

namespace vuimeasurecobbangle {

using Point = CVPoint3D<double>;

// The edges count as inside. first has to be the top-left corner; with the corners swapped no
// point would match.
bool Inside(const Point& first, const Point& second, const POINT& p)
{
    return first.x <= p.x && p.x <= second.x && first.y <= p.y && p.y <= second.y;
}

} // namespace vuimeasurecobbangle

CVUIMeasureCobbAngle::CVUIMeasureCobbAngle(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureCobbAngle(manager, id, annotatekind::kCobb)
{
}

CVUIMeasureCobbAngle::CVUIMeasureCobbAngle(CVUIAnnotateManager* manager, int id, int kind)
    : CVUIMeasureBoxTexts(manager, id, kind, 4, corbant::kOptionMeasurementAngle, true)
{
    m_fill.applicable = 0;
    // During construction this call runs this class's own Reset, even when a derived tool is being
    // built.
    Reset();
    m_simpleAngle = m_manager != nullptr ? m_manager->GetShowSimpleCobbangle() : 0;
}

CVUIMeasureCobbAngle::~CVUIMeasureCobbAngle() = default;

// Builds this class itself, so a derived tool has to override it to get siblings of its own type.
std::unique_ptr<CVUIMeasureTool> CVUIMeasureCobbAngle::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureCobbAngle>(m_manager, id);
}

// ---- record exchange ----

// The boxes' image corners are refreshed after every change of the current ones, so they
// equal what a conversion of the current corners would give.
ANNOTATE_BASIC* CVUIMeasureCobbAngle::MakeRecord(const std::vector<Point>& points, const Point* /*box*/,
                                                 const CString& /*text*/, int status)
{
    // The record is allocated here and never freed here, so it passes to the caller.
    auto* record = new ANNOTATE_MEASURE_COBB_ANGLE();
    for (int i = 0; i < 4; ++i)
        record->p[i] = points[static_cast<size_t>(i)];
    // The record holds one array of ten points: 0 to 3 are the line ends, then two corners for
    // each box. Box 2 is at 8 and 9. ReadRecord relies on the same layout.
    for (int k = 0; k < 3; ++k) {
        record->p[4 + 2 * k] = m_imageBoxes[k][0];
        record->p[5 + 2 * k] = m_imageBoxes[k][1];
        record->texts[k] = m_texts[k];
    }
    // A selection belongs to the running session, so a selected figure is stored as done.
    record->status = status == kSelected ? kDone : status;
    return record;
}

bool CVUIMeasureCobbAngle::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point* /*box*/,
                                      CString& /*text*/)
{
    // The cast gives null for a null record and for one of another type; both are refused before
    // anything is changed.
    const auto* cobb = dynamic_cast<const ANNOTATE_MEASURE_COBB_ANGLE*>(record);
    if (cobb == nullptr)
        return false;
    points.assign(cobb->p, cobb->p + 4);
    for (int k = 0; k < 3; ++k) {
        m_imageBoxes[k][0] = cobb->p[4 + 2 * k];
        m_imageBoxes[k][1] = cobb->p[5 + 2 * k];
        // An empty text in the record leaves the present one in place.
        if (!cobb->texts[k].IsEmpty())
            m_texts[k] = cobb->texts[k];
    }
    return true;
}

int CVUIMeasureCobbAngle::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (info == nullptr || m_manager == nullptr)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        Point unused[2];
        CString none;
        if (!ReadRecord(info->record, m_image, unused, none))
            return 0;
        // An angle text of the other form than option 12034 now asks for is made anew.
        const bool full = m_texts[2].Find(L'(') >= 0;
        // The parenthesis tells the forms apart: "@30.00(330.00)" is full, "@30" is simple.
        // Emptying the text makes the loop below measure it again.
        if ((m_simpleAngle != 0 && full) || (m_simpleAngle == 0 && !full))
            m_texts[2].Empty();
        // Has to come before the loop, because the texts are measured on m_points, which this call
        // fills from m_image.
        UpdateImgData(1);
        m_status = kDone;
        SetProperty(&info->property);
    }
    for (int k = 0; k < 3; ++k) {
        // A text of "0.00" is treated like a missing one and measured again.
        if (!m_texts[k].IsEmpty() && m_texts[k] != L"0.00")
            continue;
        // A line's units come from the region under its first point: P0 for box 0, P2 for box 1.
        // The angle needs no units.
        if (k < 2 && m_caliFlag != 0)
            LookUpRegion(Point(static_cast<int>(m_working[2 * k].x), static_cast<int>(m_working[2 * k].y), 0));
        UpdateText(k);
        UpdateImgData(1);
        m_workBoxes[k][0] = m_boxes[k][0];
        m_workBoxes[k][1] = m_boxes[k][1];
        m_imageBoxes[k][0] = m_manager->IP2VP(m_boxes[k][0]);
        m_imageBoxes[k][1] = m_manager->IP2VP(m_boxes[k][1]);
    }
    return 2;
}

// Derives all screen positions from the image ones, for example after a change of view. The
// working copies are overwritten too, so an unfinished drag is dropped.
int CVUIMeasureCobbAngle::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    // The lock is recursive because SetAnnotateInfo calls this while it already holds it.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < 4; ++i)
        m_points[i] = m_working[i] = m_manager->VP2IP(m_image[i]);
    for (int k = 0; k < 3; ++k) {
        m_boxes[k][0] = m_manager->VP2IP(m_imageBoxes[k][0]);
        m_boxes[k][1] = m_manager->VP2IP(m_imageBoxes[k][1]);
        if (m_texts[k].IsEmpty())
            continue;
        // A text's size is in screen pixels and does not follow the image's scale, so only the
        // top-left corner is taken from the image. The other corner is fitted and then converted
        // back, which keeps the stored box equal to the shown one.
        FitBoxToText(k);
        m_imageBoxes[k][1] = m_manager->IP2VP(m_boxes[k][1]);
    }
    return 2;
}

void CVUIMeasureCobbAngle::UpdateAnnotateValue()
{
    UpdateText(-1);
}

void CVUIMeasureCobbAngle::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                           const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    // A new font can change the size of every text, so each box that has one is fitted again.
    for (int k = 0; k < 3; ++k)
        if (!m_texts[k].IsEmpty())
            FitBoxToText(k);
    SetParamAnnotate(0);
}

void CVUIMeasureCobbAngle::FitBoxToText(int k)
{
    const CSize size = GetTextSize(m_texts[k]);
    m_boxes[k][1] = Shifted(m_boxes[k][0], size.cx, size.cy);
    m_workBoxes[k][0] = m_boxes[k][0];
    m_workBoxes[k][1] = m_boxes[k][1];
}

// ---- selection ----

int CVUIMeasureCobbAngle::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    // The boxes and the lines, codes 9 to 12, give 4; other hits, such as the points with codes 5
    // to 8, give 3.
    return hit >= kHitBox0 && hit <= kHitLine ? 4 : 3;
}

// Answers from the hit code of the last mouse event and does no hit test of its own.
int CVUIMeasureCobbAngle::IsSelected()
{
    if (m_status == kNew || m_status > kSelected || m_hitCode == 0)
        return 0;
    return SelectionCode(m_hitCode);
}

// All four line ends have to lie in the rectangle; the text boxes do not count. PtInRect leaves
// out the right and bottom edges.
int CVUIMeasureCobbAngle::IsThisInRect(CRect rect)
{
    if (m_status == kNew || m_status > kSelected)
        return 0;
    for (const Point& p : m_points)
        if (!::PtInRect(&rect, POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)}))
            return 0;
    return 1;
}

int CVUIMeasureCobbAngle::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    // A multi-selected figure answers only for its boxes and lines. A hit on a single point gives
    // 0.
    return hit >= kHitBox0 && hit <= kHitLine ? 4 : 0;
}

int CVUIMeasureCobbAngle::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    // The offset is subtracted: (5,-3) moves the figure by (-5,3). Only the working copies move;
    // ArrangeThis makes the move final.
    for (Point& p : m_working)
        p = Shifted(p, -offset.x, -offset.y);
    for (auto& box : m_workBoxes)
        for (Point& c : box)
            c = Shifted(c, -offset.x, -offset.y);
    return 2;
}

int CVUIMeasureCobbAngle::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    m_points = m_working;
    for (int k = 0; k < 3; ++k) {
        m_boxes[k][0] = m_workBoxes[k][0];
        m_boxes[k][1] = m_workBoxes[k][1];
        m_texts[k] = m_workTexts[k];
    }
    return 2;
}

int CVUIMeasureCobbAngle::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The base reset would otherwise decide the visibility, so the present value is carried across
    // it.
    const int visible = m_visible;
    CVUIMeasureTool::Reset();
    m_visible = visible;
    for (int k = 0; k < 3; ++k) {
        m_boxes[k][0] = m_boxes[k][1] = m_imageBoxes[k][0] = m_imageBoxes[k][1] = Point(0, 0, 0);
        m_texts[k].Empty();
        m_workTexts[k].Empty();
    }
    return 0;
}

int CVUIMeasureCobbAngle::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (CVParamIDGen::FetchID(packedId) == 10800) {
        UpdateText(-1);
        return 2;
    }
    // m_simpleAngle remembers the form the texts were last made in, so the work is done only when
    // the option has really changed.
    if (m_manager != nullptr && m_manager->GetShowSimpleCobbangle() != m_simpleAngle) {
        m_simpleAngle = m_manager->GetShowSimpleCobbangle();
        UpdateText(-1);
        UpdateImgData(1);
    }
    return 0;
}

// ---- hit test ----

int CVUIMeasureCobbAngle::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    // While the figure is being created every position is a hit, wherever the mouse is.
    if (m_status > kSelected)
        return kHitCreating;
    // Boxes are tested before points and lines, so a box lying over a line end wins. The corners
    // are adjusted as in the drawing, so the area tested is the one on screen.
    for (int k = 0; k < 3; ++k) {
        Point first = m_boxes[k][0];
        Point second = m_boxes[k][1];
        if (m_manager != nullptr)
            m_manager->AdjustBBPosition(&first, &second);
        if (m_texts[k].IsEmpty() || !vuimeasurecobbangle::Inside(first, second, *point))
            continue;
        if (k == 2)
            return kHitBox2;
        if (m_manager == nullptr || m_manager->GetShowCobbangleValue() == 0)
            return 0;
        return kHitBox0 + k;
    }
    const float t = HandleTolerance(m_ratio);
    for (int i = 0; i < 4; ++i) {
        const Point& p = m_points[static_cast<size_t>(i)];
        // The handle is a square around the point, and a distance equal to the tolerance is
        // already outside.
        if (std::fabs(static_cast<float>(static_cast<int>(p.x) - point->x)) < t &&
            std::fabs(static_cast<float>(static_cast<int>(p.y) - point->y)) < t)
            return kHitP0 + i;
    }
    // Both lines share one code, because dragging either of them moves the whole figure.
    if (HitTestLine(*point, m_points[0], m_points[1]) != 0 || HitTestLine(*point, m_points[2], m_points[3]) != 0)
        return kHitLine;
    return 0;
}

// ---- mouse ----

void CVUIMeasureCobbAngle::SetAllPoints(int first, const Point& point)
{
    // Points not yet placed lie on the cursor with the current one. Starting at 1 leaves P0 where
    // it was set.
    for (size_t i = static_cast<size_t>(first); i < 4; ++i)
        m_points[i] = m_working[i] = point;
}

int CVUIMeasureCobbAngle::BeginCreate(const POINT& point)
{
    SetAllPoints(0, Point(point.x, point.y, 0));
    m_status = kFirstPressed;
    // A non-zero hit code is needed here, since MoveWhileCreating ignores moves with the button
    // held when it is 0.
    m_hitCode = kHitCreating;
    m_justCreated = 1;
    if (m_caliFlag != 0)
        LookUpRegion(Point(point.x, point.y, 0));
    return 2;
}

// Handles a press on a finished figure. It uses m_manager without a test further down, relying on
// StartDragging to have checked it.
int CVUIMeasureCobbAngle::PressPlaced(unsigned int flags)
{
    m_justCreated = 0;
    // A press beside a figure that is not multi-selected ends its selection.
    if (m_hitCode == 0 && m_multiSelected == 0) {
        m_status = kDone;
        return 0;
    }
    // The box may be shown away from its stored place. The shown position is made the stored one
    // before the working copies are taken, so the drag starts where the user sees the box.
    if (m_hitCode >= kHitBox0 && m_hitCode <= kHitBox2 && m_manager != nullptr) {
        const int k = m_hitCode - kHitBox0;
        m_manager->AdjustBBPosition(&m_boxes[k][0], &m_boxes[k][1]);
    }
    TakeWorkingPoints();
    TakeWorkingBoxes();
    m_status = kSelected;
    if (m_hitCode == 0) {
        UpdateVolData();
        return 0;
    }
    // Ctrl toggles the multi-selection, and the manager's count has to change with each toggle to
    // stay in step.
    if ((flags & MK_CONTROL) != 0) {
        m_multiSelected = m_multiSelected != 0 ? 0 : 1;
        if (m_multiSelected != 0)
            m_manager->IncreaseMultiSelectCount();
        else
            m_manager->DecreaseMultiSelectCount();
        m_status = m_multiSelected != 0 ? kSelected : kDone;
    } else if (m_multiSelected == 0) {
        m_manager->ConfirmModifyStatus(m_id);
    }
    UpdateVolData();
    return 2;
}

int CVUIMeasureCobbAngle::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr || (flags & MK_RBUTTON) != 0)
        return 0;
    if (m_hitCode != 0 && SelectStatus() == 0)
        m_hitCode = 0;
    // MoveHandle measures its first step from this position.
    m_lastX = point->x;
    m_lastY = point->y;
    const Point at(point->x, point->y, 0);
    switch (m_status) {
    case kNew:
        BeginCreate(*point);
        break;
    case kDone:
    case kSelected:
        return PressPlaced(flags);
    case kLineOneDone:
        m_points[2] = m_points[3] = m_working[2] = m_working[3] = at;
        m_caliFlag =
            m_manager->GetCaliInfo(CPoint(point->x, point->y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) != 0
                ? 1
                : 0;
        break;
    default:
        if (m_status > kPlacingP3)
            return 0;
        break;
    }
    UpdateVolData();
    return 2;
}

int CVUIMeasureCobbAngle::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    const Point at(point.x, point.y, 0);
    const bool held = (flags & MK_LBUTTON) != 0;
    if (held && m_hitCode == 0)
        return 0;
    switch (m_status) {
    case kFirstPressed:
        // Until the first release the whole figure is still one point and follows the held cursor.
        if (held)
            SetAllPoints(0, at);
        break;
    case kPlacingP1:
        SetAllPoints(1, at);
        break;
    case kLineOneDone:
        if (held)
            m_points[2] = m_working[2] = at;
        break;
    case kPlacingP3:
        m_points[3] = m_working[3] = at;
        if (!held && (m_points[3].x != m_points[2].x || m_points[3].y != m_points[2].y))
            UpdateText(2);
        break;
    default:
        return 0;
    }
    UpdateVolData();
    return 2;
}

int CVUIMeasureCobbAngle::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    MoveHandle(point);
    UpdateVolData();
    return 2;
}

int CVUIMeasureCobbAngle::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr || (flags & MK_RBUTTON) != 0 || m_status == kNew)
        return 0;
    if (m_status >= kFirstPressed && m_status <= kPlacingP3)
        return MoveWhileCreating(flags, *point);
    if ((flags & MK_LBUTTON) == 0) {
        // Hovering keeps m_hitCode up to date; the next press reads it to know what was grabbed.
        if (m_status == kDone || m_status == kSelected)
            m_hitCode = SelectStatus() != 0 ? HitTest(point) : 0;
        return 0;
    }
    return EditDrag(*point);
}

// Changes only the working copies, so the settled figure stays on screen until EndDragging takes
// them over.
void CVUIMeasureCobbAngle::MoveHandle(const POINT& point)
{
    // The step is counted from the previous mouse event, so m_lastX and m_lastY have to be renewed
    // at the end of each call.
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    const Point at(point.x, point.y, 0);
    auto moveBox = [&](int k) {
        m_workBoxes[k][0] = Shifted(m_workBoxes[k][0], dx, dy);
        m_workBoxes[k][1] = Shifted(m_workBoxes[k][1], dx, dy);
    };
    // A failed measurement gives an empty text, and the last working text is then kept.
    auto replace = [&](int k, const CString& text) {
        if (!text.IsEmpty())
            m_workTexts[k] = text;
    };
    const int hit = m_hitCode;
    if (hit >= kHitP0 && hit <= kHitP3) {
        const int i = hit - kHitP0;
        m_working[static_cast<size_t>(i)] = at;
        const int line = i / 2;
        // A line's text is placed beside its second end, so the box follows only P1 or P3, and not
        // once the user has moved it by hand.
        if ((i == 1 || i == 3) && m_byHand[line] == 0)
            moveBox(line);
        replace(line, GetLineLengthText(m_working[static_cast<size_t>(2 * line)],
                                        m_working[static_cast<size_t>(2 * line + 1)]));
        replace(2, GetAngleText(m_working[0], m_working[1], m_working[2], m_working[3]));
    } else if (hit >= kHitBox0 && hit <= kHitBox2) {
        const int k = hit - kHitBox0;
        moveBox(k);
        // DrawMovingLines skips a box whose working text is empty, so the unchanged text is copied
        // for the drag.
        m_workTexts[k] = m_texts[k];
        // A click without movement does not count as placing by hand. Once set, the flag stops the
        // Place methods from moving this box.
        if (dx != 0 || dy != 0)
            m_byHand[k] = 1;
    } else if (hit == kHitLine) {
        for (Point& p : m_working)
            p = Shifted(p, dx, dy);
        for (int k = 0; k < 3; ++k)
            moveBox(k);
    }
    m_lastX = point.x;
    m_lastY = point.y;
}

// Each release fixes a point and moves on: P0, P1, P2, then P3, after which the figure is
// committed.
int CVUIMeasureCobbAngle::ReleaseWhileCreating(const POINT& point)
{
    const Point at(point.x, point.y, 0);
    switch (m_status) {
    case kFirstPressed:
        SetAllPoints(0, at);
        m_status = kPlacingP1;
        break;
    case kPlacingP1:
        m_points[1] = m_working[1] = at;
        m_points[2] = m_points[0];
        m_points[3] = m_points[1];
        m_status = kLineOneDone;
        UpdateText(0);
        break;
    case kLineOneDone:
        m_points[2] = m_working[2] = at;
        m_points[3] = m_points[2];
        m_status = kPlacingP3;
        UpdateText(2);
        break;
    case kPlacingP3:
        m_points[3] = m_working[3] = at;
        m_status = kDone;
        UpdateText(1);
        UpdateText(2);
        return Commit();
    default:
        return 0;
    }
    UpdateVolData();
    return 2;
}

int CVUIMeasureCobbAngle::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    // The right button gives up a running edit by setting the working copies back. During creation
    // it changes no point and returns 100.
    if ((flags & MK_RBUTTON) != 0) {
        m_hitCode = HitTest(point);
        if (m_status >= kFirstPressed && m_status <= kPlacingP3)
            return 100;
        RestoreWorking();
        for (int k = 0; k < 3; ++k) {
            m_workBoxes[k][0] = m_boxes[k][0];
            m_workBoxes[k][1] = m_boxes[k][1];
        }
        return 0;
    }
    if (m_status >= kFirstPressed && m_status <= kPlacingP3)
        return ReleaseWhileCreating(*point);
    if (m_status != kSelected)
        return 0;
    // The moved positions are settled first, because UpdateText measures m_points and not the
    // working copies.
    m_points = m_working;
    for (int k = 0; k < 3; ++k) {
        m_boxes[k][0] = m_workBoxes[k][0];
        m_boxes[k][1] = m_workBoxes[k][1];
        m_workTexts[k].Empty();
    }
    // Only the line that changed and the angle are measured again. Moving a box or the whole
    // figure leaves the values as they are.
    if (m_hitCode == kHitP0 || m_hitCode == kHitP0 + 1) {
        UpdateText(0);
        UpdateText(2);
    } else if (m_hitCode == kHitP0 + 2 || m_hitCode == kHitP3) {
        UpdateText(1);
        UpdateText(2);
    }
    return Commit();
}

int CVUIMeasureCobbAngle::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    // m_justCreated stays set until the next press on the finished figure, so a double click
    // before that does not return 100.
    if (hit != 0 && m_justCreated == 0)
        return 100;
    if (hit == kHitP3 && m_justCreated != 0)
        return 2;
    return 0;
}

CVUIMeasureCobbAngle::Point CVUIMeasureCobbAngle::Shifted(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, p.z);
}
