/*
 * Shows a text record over an image and lets its box and anchor be dragged. The record holds image
 * points and is the master copy; UpdateImgData derives the window points from it, and a drag
 * changes the window points and writes them back. Draw splits the text into lines, picks a level
 * or turned layout from the order of the box corners, and leaves the covered rectangle in m_drawn,
 * which the leader and the hit test then use. A recursive mutex guards the record and the
 * geometry, so methods that hold it can call others that take it again.
 */
#include "Fendrix/VUIAnnotateText.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

CVUIAnnotateText::CVUIAnnotateText(CVUIAnnotateManager* manager, int id) : CVUIComponent(0), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kTextObject;
    m_multiSelected = 0;
    m_fill.applicable = 0;
    m_font.applicable = 1;
    m_textBox.applicable = 1;
    m_status = kDone;
    Show(1);
    // The text font and text-box options and the annotation line colour: a state's texts carry
    // none of them.
    m_textBox.boxShown = 0;
    if (m_manager != nullptr) {
        // Each option is read into a copy and taken over only on success, so a failed read leaves
        // the member as it was.
        _ANNOTATE_PROPERTY_FONT font = m_font;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationText, &font) != 0)
            m_font = font;
        _ANNOTATE_PROPERTY_TEXTBOX box = m_textBox;
        if (m_manager->GetOptionProperty(corbant::kOptionMeasurementBox, &box) != 0) {
            m_textBox = box;
            // The option has just replaced the whole structure, this flag included, so it is set
            // again.
            m_textBox.applicable = 1;
        }
        _ANNOTATE_PROPERTY_LINE line = m_line;
        if (m_manager->GetOptionProperty(corbant::kOptionAnnotationLine2D, &line) != 0)
            m_line = line;
    }
    m_ratio = m_manager != nullptr ? m_manager->GetMoniterRatio() : 1.0F;
}

CVUIAnnotateText::~CVUIAnnotateText() = default;

int CVUIAnnotateText::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    auto* record = info != nullptr ? dynamic_cast<ANNOTATE_TEXT_OBJECT*>(info->record) : nullptr;
    // A record with neither box nor anchor has no place to stand and is refused, as is a record of
    // another type. The element then keeps what it had.
    if (record == nullptr || m_manager == nullptr || (record->hasBox == 0 && record->hasAnchor == 0))
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_record = *record;
    }
    // A font that is not applicable or has no positive size would spoil the text, so the one from
    // the options stays.
    if (info->property.font.applicable != 0 && info->property.font.size > 0)
        SetProperty(&info->property);
    // The window points still belong to the previous record until this call.
    UpdateImgData(1);
    return 2;
}

// Must run whenever the record or the image-to-window mapping changes, since drawing and hit
// testing use only the window points kept here.
int CVUIAnnotateText::UpdateImgData(int /*force*/)
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A text without a box stands beside its anchor.
    m_anchor = m_manager->VP2IP(m_record.p2);
    // Without a box both corners fall on the anchor. That empty box makes HitTest use m_drawn and
    // makes DrawLevelLines take the width of the widest line.
    m_boxTopLeft = m_record.hasBox != 0 ? m_manager->VP2IP(m_record.p0) : m_anchor;
    m_boxBottomRight = m_record.hasBox != 0 ? m_manager->VP2IP(m_record.p1) : m_anchor;
    return 2;
}

CRect CVUIAnnotateText::ShownBox() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_drawn;
}

int CVUIAnnotateText::IsRemovable()
{
    return m_hitPart != kNone || m_multiSelected != 0 ? 1 : 0;
}

// Answers only for an element that is part of a multiple selection.
int CVUIAnnotateText::HitTestThis(CPoint point)
{
    return m_multiSelected != 0 && HitTest(&point) != kNone ? 4 : 0;
}

// The corner order gives the direction and the proportions decide whether it is turned. From (0,
// 0) to (100, 20) the result is 0, not rotated; from (0, 0) to (20, 100) the width 20 is under
// half the height, so it is 270, rotated. Two equal corners give 0, not rotated, so a text without
// a box is laid out level.
int CVUIAnnotateText::Orientation(double x0, double y0, double x1, double y1, int& rotated)
{
    const double w = std::fabs(x0 - x1);
    const double h = std::fabs(y0 - y1);
    int orientation = 0;
    bool upright = false;
    if (x1 >= x0 && y0 <= y1) {
        upright = w < h / 2;
        orientation = upright ? 270 : 0;
    } else if (x1 >= x0) {
        upright = h < w / 2;
        orientation = upright ? 180 : 90;
    } else if (y0 > y1) {
        upright = w < h / 2;
        orientation = upright ? 90 : 180;
    } else {
        upright = h < w / 2;
        orientation = upright ? 0 : 270;
    }
    rotated = upright ? 1 : 0;
    return orientation;
}

void CVUIAnnotateText::LineSpan(int x0, int x1, const std::vector<int>& widths, int justification, int& left,
                                int& right)
{
    // Justification 2 is right, 3 is centred and any other value is left. In a box from 0 to 100,
    // widths 40 and 60 span 40 to 100 on the right, 20 to 80 centred and 0 to 60 on the left. A
    // line wider than the box sticks out: centred, 120 runs from -10 to 110.
    if (justification == 2) {
        left = x1;
        for (int l : widths)
            left = std::min(left, x1 - l);
        right = x1;
    } else if (justification == 3) {
        // Started inside out so that the first line sets both ends; this needs at least one width.
        left = x1;
        right = x0;
        for (int l : widths) {
            const int start = x0 + (x1 - x0 - l) / 2;
            left = std::min(left, start);
            right = std::max(right, start + l);
        }
    } else {
        left = x0;
        right = x0;
        for (int l : widths)
            right = std::max(right, x0 + l);
    }
}

CPoint CVUIAnnotateText::NearestPoint(const CRect& r, CPoint to)
{
    const CPoint points[8] = {{r.left, r.top},
                              {r.right, r.top},
                              {r.right, r.bottom},
                              {r.left, r.bottom},
                              {(r.left + r.right) / 2, r.top},
                              {r.right, (r.top + r.bottom) / 2},
                              {(r.left + r.right) / 2, r.bottom},
                              {r.left, (r.top + r.bottom) / 2}};
    CPoint best = points[0];
    double nearest = std::hypot(points[0].x - to.x, points[0].y - to.y);
    for (const CPoint& p : points) {
        const double d = std::hypot(p.x - to.x, p.y - to.y);
        // The strict comparison keeps the earlier point on a tie, so a corner wins over an edge
        // middle at the same distance.
        if (d < nearest) {
            nearest = d;
            best = p;
        }
    }
    return best;
}

int CVUIAnnotateText::HitTest(POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_manager->IsSelectStatus() == 0)
        return kNone;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The corners may come in any order, because their order carries the orientation. They are
    // sorted here, or PtInRect would miss every point of a turned box.
    const CRect box(static_cast<int>(std::min(m_boxTopLeft.x, m_boxBottomRight.x)),
                    static_cast<int>(std::min(m_boxTopLeft.y, m_boxBottomRight.y)),
                    static_cast<int>(std::max(m_boxTopLeft.x, m_boxBottomRight.x)),
                    static_cast<int>(std::max(m_boxTopLeft.y, m_boxBottomRight.y)));
    // An empty box falls back on the rectangle of the last draw, so such a text cannot be hit by
    // its lines before it has been drawn once.
    const CRect drawn = box.IsRectEmpty() ? m_drawn : box;
    if (!drawn.IsRectEmpty() && drawn.PtInRect(*point))
        return kBox;
    // At ratio 1 the anchor is hit up to 4 pixels away on each axis. The box is tested first, so
    // it wins where the two overlap.
    const int t = static_cast<int>(5 * m_ratio);
    if (m_record.hasAnchor != 0 && m_record.anchorVisible != 0 &&
        std::abs(static_cast<int>(m_anchor.x) - point->x) < t && std::abs(static_cast<int>(m_anchor.y) - point->y) < t)
        return kAnchor;
    return kNone;
}

int CVUIAnnotateText::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_manager == nullptr)
        return 0;
    // The part hit here stays fixed for the whole drag, and m_last is the point from which the
    // first box step is measured.
    m_hitPart = HitTest(point);
    m_last = *point;
    return m_hitPart != kNone ? m_manager->SelectByPress(flags, m_id, m_multiSelected, m_status) : 0;
}

int CVUIAnnotateText::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_RBUTTON) != 0)
        return 0;
    // With no button down this is hovering: the part under the mouse is tracked for the highlight,
    // and 1 is returned only when it changes.
    if ((flags & MK_LBUTTON) == 0) {
        const int before = m_hitPart;
        m_hitPart = HitTest(point);
        return before != m_hitPart ? 1 : 0;
    }
    if (m_hitPart == kNone || m_manager == nullptr)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (m_hitPart == kBox) {
            // The box moves by the step since the last event, so it does not jump to the mouse;
            // the anchor, in the other branch, goes straight to the mouse.
            const double dx = point->x - m_last.x;
            const double dy = point->y - m_last.y;
            m_boxTopLeft = CVPoint3D<double>(m_boxTopLeft.x + dx, m_boxTopLeft.y + dy, 0);
            m_boxBottomRight = CVPoint3D<double>(m_boxBottomRight.x + dx, m_boxBottomRight.y + dy, 0);
            // Written back at once, because the next UpdateImgData rebuilds the window points from
            // the record and would undo the move.
            m_record.p0 = m_manager->IP2VP(m_boxTopLeft);
            m_record.p1 = m_manager->IP2VP(m_boxBottomRight);
            // A text without a box takes its place from p2, so p2 has to move for the text to
            // move.
            if (m_record.hasBox == 0)
                m_record.p2 = m_manager->IP2VP(m_boxTopLeft);
        } else {
            m_anchor = CVPoint3D<double>(point->x, point->y, 0);
            m_record.p2 = m_manager->IP2VP(m_anchor);
        }
        m_last = *point;
    }
    // Called after the block above has given up its lock; MakeInfo takes the lock again for its
    // copy.
    SetParamAnnotate(0);
    return 2;
}

int CVUIAnnotateText::EndDragging(unsigned int flags, POINT* /*point*/)
{
    if ((flags & MK_LBUTTON) == 0 || m_hitPart == kNone)
        return 0;
    SetParamAnnotate(0);
    return 2;
}

int CVUIAnnotateText::DClick(unsigned int /*flags*/, CPoint point)
{
    POINT p{point.x, point.y};
    return HitTest(&p) != kNone ? 100 : 0;
}

// A group move takes the anchor only; the box stays.
int CVUIAnnotateText::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0 || m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The offset is subtracted: an anchor at (50, 50) with offset (10, 0) goes to (40, 50).
    m_anchor = CVPoint3D<double>(m_anchor.x - offset.x, m_anchor.y - offset.y, 0);
    m_record.p2 = m_manager->IP2VP(m_anchor);
    return 2;
}

int CVUIAnnotateText::IsSelected()
{
    // Hovering sets m_hitPart too, so an element under the mouse also counts as selected.
    return m_hitPart != kNone ? 1 : 0;
}

int CVUIAnnotateText::UnSelectAll()
{
    // Clears the hit part only; m_multiSelected is left alone.
    m_hitPart = kNone;
    return 0;
}

int CVUIAnnotateText::Show(int show)
{
    m_visible = show;
    m_enabled = show;
    return 2;
}

CRect CVUIAnnotateText::TurnedLineRect(int orientation, int rotated, const CRect& c, int h, int k)
{
    // A rotated layout starts at the second corner's x instead of the first.
    const int x0 = rotated != 0 ? c.right : c.left;
    const int x1 = rotated != 0 ? c.left : c.right;
    switch (orientation) {
    case 90:
        return CRect(x0 + k * h, c.top, x0 + (k + 1) * h, c.bottom);
    case 180:
        return CRect(x0, c.top - k * h, x1, c.top - (k + 1) * h);
    case 270:
        return CRect(x0 - k * h, c.top, x0 - (k + 1) * h, c.bottom);
    default:
        return CRect(x0, c.top + k * h, x1, c.top + (k + 1) * h);
    }
}

CRect CVUIAnnotateText::TurnedTextRect(int orientation, int rotated, const CRect& c, const std::vector<CSize>& lines)
{
    const int startX = rotated != 0 ? c.right : c.left;
    const int startY = c.top;
    // The end point grows from here: line heights add up along the stepping direction, while
    // across it the longest line decides.
    int endX = c.left;
    int endY = rotated != 0 ? c.bottom : c.top;
    for (const CSize& line : lines) {
        switch (orientation) {
        case 90:
            endX += line.cy;
            // For 90, not rotated, from (10, 100) with two lines of 40 by 12 and 60 by 12, endX
            // reaches 34 and endY 40, so the covered rectangle is (10, 40) to (34, 100).
            endY = std::min(endY, startY - static_cast<int>(line.cx));
            break;
        case 180:
            endY -= line.cy;
            endX = std::min(endX, startX - static_cast<int>(line.cx));
            break;
        case 270:
            endX -= line.cy;
            endY = std::max(endY, startY + static_cast<int>(line.cx));
            break;
        default:
            endY += line.cy;
            endX = std::max(endX, startX + static_cast<int>(line.cx));
            break;
        }
    }
    CRect covered(startX, startY, endX, endY);
    // The end may lie left of or above the start, and PtInRect and IsRectEmpty need an ordered
    // rectangle.
    covered.NormalizeRect();
    return covered;
}

void CVUIAnnotateText::DrawLevelLines(CDC* dc, const std::vector<CString>& lines, COLORREF colour)
{
    const int left = static_cast<int>(std::min(m_boxTopLeft.x, m_boxBottomRight.x));
    const int right = static_cast<int>(std::max(m_boxTopLeft.x, m_boxBottomRight.x));
    const int top = static_cast<int>(std::min(m_boxTopLeft.y, m_boxBottomRight.y));
    // Measured with the font that Draw has already selected. The minimum of 1 keeps the lines
    // stepping down even if the measured height is 0.
    const int height = std::max(1, static_cast<int>(dc->GetTextExtent(m_record.text).cy));
    std::vector<int> widths;
    for (const CString& line : lines)
        widths.push_back(static_cast<int>(dc->GetTextExtent(line).cx));
    // A box of no width lays its lines out from its corner, as wide as they are.
    const int boxRight = right > left ? right : left + *std::max_element(widths.begin(), widths.end());
    int spanLeft = left;
    int spanRight = boxRight;
    LineSpan(left, boxRight, widths, m_record.justification, spanLeft, spanRight);
    // Covers the lines rather than the box, so the leader starts at the text itself.
    m_drawn = CRect(spanLeft, top, spanRight, top + height * static_cast<int>(lines.size()));
    for (size_t k = 0; k < lines.size(); ++k) {
        int x = left;
        if (m_record.justification == 2)
            x = boxRight - widths[k];
        else if (m_record.justification == 3)
            x = left + (boxRight - left - widths[k]) / 2;
        const int y = top + static_cast<int>(k) * height;
        // A black copy one pixel down and right comes first, then the coloured text over it, which
        // keeps it readable on bright images.
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(x + 1, y + 1, lines[k]);
        dc->SetTextColor(colour);
        dc->TextOut(x, y, lines[k]);
    }
}

// The font is never turned: each line stays level and starts at its rectangle's left and top,
// the lines stepping across or up the box by the orientation.
void CVUIAnnotateText::DrawTurnedLines(CDC* dc, const std::vector<CString>& lines, int orientation, int rotated,
                                       COLORREF colour)
{
    // The corners keep their order here, since it says at which side the first line begins.
    const CRect corners(static_cast<int>(m_boxTopLeft.x), static_cast<int>(m_boxTopLeft.y),
                        static_cast<int>(m_boxBottomRight.x), static_cast<int>(m_boxBottomRight.y));
    const int height = std::max(1, static_cast<int>(dc->GetTextExtent(m_record.text).cy));
    std::vector<CSize> sizes;
    for (const CString& line : lines)
        sizes.push_back(dc->GetTextExtent(line));
    m_drawn = TurnedTextRect(orientation, rotated, corners, sizes);
    for (size_t k = 0; k < lines.size(); ++k) {
        const CRect at = TurnedLineRect(orientation, rotated, corners, height, static_cast<int>(k));
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(at.left + 1, at.top + 1, lines[k]);
        dc->SetTextColor(colour);
        dc->TextOut(at.left, at.top, lines[k]);
    }
}

int CVUIAnnotateText::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_manager == nullptr)
        return 0;
    // Held for the whole draw, so a drag on another thread cannot change the geometry between
    // layout and leader.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    std::vector<CString> lines;
    CString rest = m_record.text;
    // With the carriage returns gone, both line-end styles split alike: "A\r\nB" gives "A" and
    // "B".
    rest.Remove(L'\r');
    for (int at = rest.Find(L'\n'); at >= 0; at = rest.Find(L'\n')) {
        lines.push_back(rest.Left(at));
        rest = rest.Mid(at + 1);
    }
    // The remainder is added even when empty, so there is at least one line; DrawLevelLines relies
    // on that when it looks for the widest.
    lines.push_back(rest);
    CVView* parent = m_manager->GetParentView();
    CRect view = parent != nullptr ? parent->GetPosition() : CRect();
    CFont* font = GetFont(&view);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const bool hovered = m_hitPart != kNone;
    const COLORREF edge = hovered ? RGB(255, 0, 255) : RGB(255, 255, 255);
    {
        // This block ends before ReleaseFont, so fontScope is gone by the time the font is given
        // back.
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        // The border only where the state asked for it and text boxes are shown.
        if (m_record.boxFromPresentationState != 0 && m_record.hasBox != 0 && m_textBox.boxShown == 1) {
            const int left = static_cast<int>(std::min(m_boxTopLeft.x, m_boxBottomRight.x));
            const int right = static_cast<int>(std::max(m_boxTopLeft.x, m_boxBottomRight.x));
            const int top = static_cast<int>(std::min(m_boxTopLeft.y, m_boxBottomRight.y));
            const int bottom = static_cast<int>(std::max(m_boxTopLeft.y, m_boxBottomRight.y));
            // Two passes, the black shadow at offset 1 and then the edge colour at 0 on top of it.
            for (int offset = 1; offset >= 0; --offset) {
                CPen pen(PS_SOLID, 1, offset != 0 ? RGB(0, 0, 0) : edge);
                const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
                const CSelectedObject brushScope(dc->GetSafeHdc(), ::GetStockObject(HOLLOW_BRUSH));
                dc->Rectangle(left + offset, top + offset, right + offset, bottom + offset);
            }
        }
        const COLORREF colour = hovered ? RGB(255, 0, 255) : static_cast<COLORREF>(m_font.colour);
        int rotated = 0;
        const int orientation =
            Orientation(m_boxTopLeft.x, m_boxTopLeft.y, m_boxBottomRight.x, m_boxBottomRight.y, rotated);
        if (orientation == 0 && rotated == 0)
            DrawLevelLines(dc, lines, colour);
        else
            DrawTurnedLines(dc, lines, orientation, rotated, colour);
    }
    // Has to follow the text, because DrawAnchor reads the m_drawn that the layout has just set.
    if (m_record.hasAnchor != 0 && m_record.anchorVisible != 0)
        DrawAnchor(dc, edge);
    dc->SetBkMode(oldMode);
    ReleaseFont(font);
    return 2;
}

// The leader from the nearest of the text's eight points to the anchor, its head on the
// anchor. A text lying on its anchor has no leader to draw.
void CVUIAnnotateText::DrawAnchor(CDC* dc, COLORREF colour)
{
    const CPoint anchor(static_cast<int>(m_anchor.x), static_cast<int>(m_anchor.y));
    const CPoint from = NearestPoint(m_drawn, anchor);
    // The direction runs from the anchor towards the text, so the head opens towards the text with
    // its tip on the anchor.
    double dx = from.x - m_anchor.x;
    double dy = from.y - m_anchor.y;
    const double length = std::hypot(dx, dy);
    // This also keeps the division below away from a zero length.
    if (length < 1.0)
        return;
    dx /= length;
    dy /= length;
    // At ratio 1 the head is 10 pixels long and about 3 wide to each side. With the anchor at (0,
    // 0) and the text straight to the right, its base corners are (10, 3) and (10, -3).
    const int size = static_cast<int>(10 * m_ratio);
    const double bx = m_anchor.x + size * dx;
    const double by = m_anchor.y + size * dy;
    const POINT head[3] = {{anchor.x, anchor.y},
                           {static_cast<LONG>(bx - dy * size / 3), static_cast<LONG>(by + dx * size / 3)},
                           {static_cast<LONG>(bx + dy * size / 3), static_cast<LONG>(by - dx * size / 3)}};
    for (int offset = 1; offset >= 0; --offset) {
        const COLORREF c = offset != 0 ? RGB(0, 0, 0) : colour;
        CPen pen(PS_SOLID, 1, c);
        CBrush brush(c);
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        dc->MoveTo(from.x + offset, from.y + offset);
        dc->LineTo(anchor.x + offset, anchor.y + offset);
        POINT shifted[3];
        for (int i = 0; i < 3; ++i)
            shifted[i] = POINT{head[i].x + offset, head[i].y + offset};
        dc->Polygon(shifted, 3);
    }
}

// Returns a new info with its own copy of the record, and the caller becomes its owner. The
// properties are not filled in; both callers do that with GetProperty.
ANNOTATE_INFO* CVUIAnnotateText::MakeInfo() const
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        info->record = new ANNOTATE_TEXT_OBJECT(m_record);
    }
    info->kind = m_type;
    info->id = m_id;
    return info.release();
}

void CVUIAnnotateText::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    // The two kinds are reported even when the caller passes no info.
    type = m_type;
    graphicType = m_graphicType;
    if (info == nullptr)
        return;
    std::unique_ptr<ANNOTATE_INFO> made(MakeInfo());
    if (info->record != nullptr) {
        ANNOTATE_INFO old;
        // The caller's old record is moved into a temporary info and released there, which leaves
        // the caller's other fields alone.
        old.record = std::exchange(info->record, nullptr);
        CVParamAnnotate2D::ReleaseRecord(&old);
    }
    // Taken out of made, so that the two infos never point at the same record when made is
    // destroyed.
    info->record = std::exchange(made->record, nullptr);
    GetProperty(&info->property);
}

int CVUIAnnotateText::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    // All checks come before MakeInfo, so an early return has no allocated info to lose.
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    // A nonzero flag stores to the cell of the view's popup, 0 to the manager's own cell; the drag
    // methods pass 0.
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    ANNOTATE_INFO* info = MakeInfo();
    GetProperty(&info->property);
    return m_manager->StoreElement(view, cell, info);
}
