/*
 * Measures the signed horizontal offset between the centre of two upper lines and the middle of a
 * third line, from six placed points. UpdateBalanceGeometry turns the working points into a
 * derived figure of six points, MakeBalanceText measures its horizontal part, and
 * UpdateBalanceLabel places the text. The derived figure is not stored in the record, so it has to
 * be computed again after the working points change and before the text is made. Placing counts
 * m_status up by one per release; editing changes working copies until CommitEdit.
 */
#include "Fendrix/VUIMeasureSpineBalance.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "api/framework/VParamIDGen.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <cmath>

namespace vuimeasurespinebalance {

using Point = CVPoint3D<double>;

bool IsUnset(const Point& p)
{
    // All zeros is the mark for a derived point that has not been computed; the constructor sets
    // it.
    return p.x == 0 && p.y == 0 && p.z == 0;
}

// A minus sign before each value of a length text ("12.00mm" or "3.00mm, 4.00mm").
CString Negated(const CString& text)
{
    CString out = L"-" + text;
    // The first value gets its sign from the line above, the later ones here: "3.00mm, 4.00mm"
    // becomes "-3.00mm, -4.00mm".
    out.Replace(L", ", L", -");
    return out;
}

} // namespace vuimeasurespinebalance

CVUIMeasureSpineBalance::CVUIMeasureSpineBalance(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureClinical(manager, id, annotatekind::kSpineBalance, 6, corbant::kOptionMeasurementLine2D, true)
{
    for (Point& g : m_geometry)
        g = Point(0, 0, 0);
}

std::unique_ptr<CVUIMeasureTool> CVUIMeasureSpineBalance::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureSpineBalance>(m_manager, id);
}

ANNOTATE_BASIC* CVUIMeasureSpineBalance::MakeRecord(const std::vector<Point>& points, const Point box[2],
                                                    const CString& text, int status)
{
    auto* record = new ANNOTATE_MEASURE_SPINE_BALANCE();
    // Slots 0 to 5 are the three lines as pairs of ends, slots 6 and 7 the box corners. ReadRecord
    // relies on the same order.
    for (size_t i = 0; i < 6; ++i)
        record->p[i] = points[i];
    record->p[6] = box[0];
    record->p[7] = box[1];
    record->texts[0] = text;
    record->status = status == kSelected ? kDone : status;
    return record;
}

bool CVUIMeasureSpineBalance::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2],
                                         CString& text)
{
    const auto* balance = dynamic_cast<const ANNOTATE_MEASURE_SPINE_BALANCE*>(record);
    if (balance == nullptr)
        return false;
    points.assign(balance->p, balance->p + 6);
    box[0] = balance->p[6];
    box[1] = balance->p[7];
    text = balance->texts[0];
    return true;
}

int CVUIMeasureSpineBalance::UpdateImgData(int force)
{
    const int result = CVUIMeasureClinical::UpdateImgData(force);
    // Must follow the base call, which brings the points up to date; the derived figure is
    // computed from them.
    UpdateBalanceGeometry();
    return result;
}

void CVUIMeasureSpineBalance::UpdateAnnotateValue()
{
    UpdateBalanceLabel();
}

// ---- geometry and label ----

void CVUIMeasureSpineBalance::UpdateBalanceGeometry()
{
    // Reads m_working, so the figure follows a drag before it is committed.
    const std::vector<Point>& w = m_working;
    // Ends (100, 100), (140, 100), (100, 140), (140, 140) give v = (120, 120). A third line from
    // (150, 300) to (190, 320) gives s = (170, 310), so m = 215 and the measured part runs from
    // (120, 215) to (170, 215).
    const Point v((w[0].x + w[1].x + w[2].x + w[3].x) / 4, (w[0].y + w[1].y + w[2].y + w[3].y) / 4, m_geometry[0].z);
    const Point s((w[4].x + w[5].x) / 2, (w[4].y + w[5].y) / 2, m_geometry[5].z);
    const double m = (v.y + s.y) / 2;
    m_geometry[0] = v;
    // The two uprights reach 50 pixels past the middle height, so with v above s they overlap
    // around the horizontal part: in the example one ends at y = 265, the other at 165.
    m_geometry[1] = Point(v.x, m + 50, m_geometry[1].z);
    m_geometry[2] = Point(v.x, m, m_geometry[2].z);
    m_geometry[3] = Point(s.x, m, m_geometry[3].z);
    m_geometry[4] = Point(s.x, m - 50, m_geometry[4].z);
    m_geometry[5] = s;
}

CString CVUIMeasureSpineBalance::MakeBalanceText()
{
    const CString text = LengthText(m_geometry[2], m_geometry[3]);
    // The length itself carries no sign. It is made negative when the third line's middle lies
    // left of the upper centre, as with s.x = 90 and v.x = 120.
    if (text.IsEmpty() || m_geometry[3].x >= m_geometry[2].x)
        return text;
    return vuimeasurespinebalance::Negated(text);
}

CString CVUIMeasureSpineBalance::MeasureText()
{
    // The figure is refreshed first because the text is measured from m_geometry and not from the
    // points.
    UpdateBalanceGeometry();
    return MakeBalanceText();
}

CVUIMeasureSpineBalance::Point CVUIMeasureSpineBalance::Anchor() const
{
    // The right end of the horizontal part. Both ends share the same height, so comparing x is
    // enough; for equal x either end is the same place.
    return m_geometry[2].x > m_geometry[3].x ? m_geometry[2] : m_geometry[3];
}

void CVUIMeasureSpineBalance::UpdateBalanceLabel()
{
    if (vuimeasurespinebalance::IsUnset(m_geometry[2]) || vuimeasurespinebalance::IsUnset(m_geometry[3]))
        return;
    const CString text = MakeBalanceText();
    if (text.IsEmpty())
        return;
    const CSize size = GetTextSize(text);
    // During placing the label sits 10 pixels right of the anchor. Afterwards its first corner is
    // kept, so a label moved by the user stays there and just its size follows the text.
    if (m_status > kSelected) {
        const Point anchor = Anchor();
        m_box[0] = Point(anchor.x + 10, anchor.y, 0);
    }
    m_box[1] = Point(m_box[0].x + size.cx, m_box[0].y + size.cy, 0);
    // The working box is brought in line, so a later drag starts from the box now shown.
    TakeWorkingBox();
    m_text = text;
}

// ---- mouse ----

int CVUIMeasureSpineBalance::SelectionCode(int hit) const
{
    if (hit == 0)
        return 0;
    // A range test, so it depends on the numeric order of the hit constants.
    return hit >= kHitHorizontal && hit <= kHitLabel ? 4 : 3;
}

int CVUIMeasureSpineBalance::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    return hit == kHitHorizontal || hit == kHitLabel ? 4 : 0;
}

int CVUIMeasureSpineBalance::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    if (m_status > kSelected)
        return kHitCreating;
    if (HitsTextBox(*point))
        return kHitLabel;
    // Points come before the lines they end, so that an end can be grabbed on its own.
    const int handle = HandleAt(*point, 0, 6);
    if (handle >= 0)
        return kHitP0 + handle;
    const Point& a = m_geometry[2];
    const Point& b = m_geometry[3];
    if (!vuimeasurespinebalance::IsUnset(a) && !vuimeasurespinebalance::IsUnset(b) &&
        static_cast<int>(a.x) - 1 <= point->x && point->x <= static_cast<int>(b.x) + 1 &&
        static_cast<int>(a.y) - 1 <= point->y && point->y <= static_cast<int>(b.y) + 1)
        return kHitHorizontal;
    // Line n owns points 2n and 2n + 1: line = 1 tests points 2 and 3.
    for (int line = 0; line < 3; ++line)
        if (HitTestLine(*point, m_points[static_cast<size_t>(2 * line)], m_points[static_cast<size_t>(2 * line + 1)]) !=
            0)
            return kHitLine1 + line;
    return 0;
}

void CVUIMeasureSpineBalance::SetFrom(int first, const Point& p)
{
    // Later points collapse onto the current one, which gives the derived figure usable input from
    // the first press on. Both arrays are written because drawing reads m_points and the geometry
    // reads m_working.
    for (size_t i = static_cast<size_t>(first); i < 6; ++i)
        m_points[i] = m_working[i] = p;
}

int CVUIMeasureSpineBalance::BeginCreate(const POINT& point)
{
    SetFrom(0, Point(point.x, point.y, 0));
    if (m_caliFlag != 0)
        LookUpRegion(Point(point.x, point.y, 0));
    m_status = kCreating;
    m_hitCode = kHitCreating;
    return 2;
}

int CVUIMeasureSpineBalance::PressWhileCreating(const POINT& point)
{
    // The first press of lines 2 and 3 starts them; the second presses of a line only end it.
    if (m_status == kCreating + 2 || m_status == kCreating + 4) {
        SetFrom(m_status - kCreating, Point(point.x, point.y, 0));
        m_caliFlag =
            m_manager->GetCaliInfo(CPoint(point.x, point.y), m_unitX, m_unitY, m_scaleX, m_scaleY, m_caliRect) != 0 ? 1
                                                                                                                    : 0;
    }
    return m_status <= kLastPoint ? 2 : 0;
}

int CVUIMeasureSpineBalance::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    const bool held = (flags & MK_LBUTTON) != 0;
    // Without a button only the second point of a line follows the pointer.
    if (!held && (m_status - kCreating) % 2 == 0)
        return 0;
    if (held && m_hitCode == 0)
        return 0;
    SetFrom(m_status - kCreating, Point(point.x, point.y, 0));
    UpdateBalanceGeometry();
    // The label appears once the last point is being placed, when the other five are fixed.
    if (m_status == kLastPoint)
        UpdateBalanceLabel();
    UpdateVolData();
    return 2;
}

int CVUIMeasureSpineBalance::ReleaseWhileCreating(const POINT& point)
{
    if (m_status < kCreating || m_status > kLastPoint)
        return 0;
    SetFrom(m_status - kCreating, Point(point.x, point.y, 0));
    UpdateBalanceGeometry();
    if (m_status < kLastPoint) {
        ++m_status;
        UpdateVolData();
        return 2;
    }
    // The label takes its place from the finished figure.
    UpdateBalanceLabel();
    m_status = kDone;
    UpdateBalanceLabel();
    return Commit();
}

int CVUIMeasureSpineBalance::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    const double dx = point.x - m_lastX;
    const double dy = point.y - m_lastY;
    auto shift = [&](Point& p) { p = Point(p.x + dx, p.y + dy, p.z); };
    const int hit = m_hitCode;
    // Stays true when the drag changes the figure, which then needs a new text and a label that
    // follows the anchor.
    bool shape = true;
    if (hit >= kHitP0 && hit < kHitP0 + 6) {
        m_working[static_cast<size_t>(hit - kHitP0)] = Point(point.x, point.y, 0);
    } else if (hit == kHitHorizontal) {
        // The whole figure and its label move together, so the offset and the text remain as they
        // were.
        for (Point& p : m_working)
            shift(p);
        shift(m_workBox[0]);
        shift(m_workBox[1]);
        UpdateBalanceGeometry();
        shape = false;
    } else if (hit >= kHitLine1 && hit < kHitLine1 + 3) {
        shift(m_working[static_cast<size_t>(2 * (hit - kHitLine1))]);
        shift(m_working[static_cast<size_t>(2 * (hit - kHitLine1) + 1)]);
    } else if (hit == kHitLabel) {
        shift(m_workBox[0]);
        shift(m_workBox[1]);
        m_boxByHand = 1;
        shape = false;
    }
    if (shape) {
        // m_anchor still holds the anchor of the previous step; it is needed to find how far this
        // step moved it.
        const Point before = m_anchor;
        UpdateBalanceGeometry();
        const CString text = MakeBalanceText();
        if (!vuimeasurespinebalance::IsUnset(m_geometry[2]) && !vuimeasurespinebalance::IsUnset(m_geometry[3]) &&
            !text.IsEmpty()) {
            const Point anchor = Anchor();
            const double ax = anchor.x - before.x;
            const double ay = anchor.y - before.y;
            // The label moves by the same amount as the anchor and so keeps its distance: an
            // anchor going from (170, 215) to (180, 218) shifts the box by (10, 3).
            m_workBox[0] = Point(m_workBox[0].x + ax, m_workBox[0].y + ay, 0);
            m_workBox[1] = Point(m_workBox[1].x + ax, m_workBox[1].y + ay, 0);
            // A label left of the anchor is put back beside it.
            if (anchor.x > m_workBox[0].x) {
                const CSize size = GetTextSize(text);
                m_workBox[0] = Point(anchor.x + 10, anchor.y, 0);
                m_workBox[1] = Point(anchor.x + 10 + size.cx, anchor.y + size.cy, 0);
            }
            m_workText = text;
        }
    }
    m_lastX = point.x;
    m_lastY = point.y;
    // Stored after each step, also after moves of the whole figure, so that the next step measures
    // from here.
    m_anchor = Anchor();
    UpdateVolData();
    return 2;
}

int CVUIMeasureSpineBalance::SelectionPress(unsigned int flags)
{
    // Sets the starting anchor for EditDrag; with an old one the first step would make the label
    // jump.
    m_anchor = Anchor();
    return CVUIMeasureClinical::SelectionPress(flags);
}

void CVUIMeasureSpineBalance::CommitEdit()
{
    CommitWorkingCopies();
    m_workText.Empty();
    UpdateBalanceGeometry();
    UpdateBalanceLabel();
}

// ---- drawing ----

void CVUIMeasureSpineBalance::DrawBalanceSegment(CDC* dc, const Point& a, const Point& b, CPen* shadow, CPen* pen)
{
    // The dark line goes first, one pixel right and down, so that the coloured one lies on top.
    // The pens stay selected; DrawBalanceBody undoes this with RestoreDC.
    dc->SelectObject(shadow);
    dc->MoveTo(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1);
    dc->LineTo(static_cast<int>(b.x) + 1, static_cast<int>(b.y) + 1);
    dc->SelectObject(pen);
    dc->MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
    dc->LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
}

void CVUIMeasureSpineBalance::DrawBalanceBody(CDC* dc)
{
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    const COLORREF helper = static_cast<COLORREF>(m_drawingPen.colour);
    CPen line(m_line.style, static_cast<int>(m_line.width * m_ratio), colour);
    CPen dotted(PS_DOT, 1, helper);
    CPen shadow(m_line.style, 1, RGB(0, 0, 0));
    CPen dottedShadow(PS_DOT, 1, RGB(0, 0, 0));
    // The saved state brings back the earlier pen at the end, before the local pens above are
    // destroyed.
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    const bool creating = m_status > kSelected;
    CPen* shadowPen = creating ? &dottedShadow : &shadow;
    CPen* pen = creating ? &dotted : &line;
    if (creating) {
        DrawBalanceSegment(dc, m_points[0], m_points[1], shadowPen, pen);
        DrawBalanceSegment(dc, m_points[2], m_points[3], shadowPen, pen);
    }
    // The end plates of the upper vertebrae show as their ends only once the figure is done.
    DrawEndPoints(dc, m_points[0], m_points[1], creating ? helper : colour);
    DrawEndPoints(dc, m_points[2], m_points[3], creating ? helper : colour);
    DrawBalanceSegment(dc, m_points[4], m_points[5], shadowPen, pen);
    // The derived figure is drawn as the pairs 0-1, 2-3 and 4-5, and while placing just for the
    // last point.
    if (!creating || m_status == kLastPoint)
        for (int g = 0; g < 6; g += 2)
            DrawBalanceSegment(dc, m_geometry[g], m_geometry[g + 1], shadowPen, pen);
    dc->RestoreDC(saved);
}

void CVUIMeasureSpineBalance::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        m_handlesDrawn = 0;
        DrawBalanceBody(dc);
        if (m_status == kLastPoint || m_status <= kSelected)
            DrawTextBox(dc);
        if (m_status == kDone && m_hitCode != 0 && m_manager != nullptr) {
            for (size_t i = 2; i < 6; ++i)
                m_manager->DrawCircle(dc, m_points[i], static_cast<int>(m_ratio * 2),
                                      static_cast<COLORREF>(m_line.colour));
        } else if (m_status == kSelected) {
            if (m_hitCode != 0)
                DrawHandles(dc, 0, 6);
            CPen pen(PS_DOT, 1, static_cast<COLORREF>(m_drawingPen.colour));
            CPen shadow(PS_DOT, 1, RGB(0, 0, 0));
            // The working points are drawn dotted to show where the three lines will go; m_points
            // keep the old position until CommitEdit.
            for (size_t i = 0; i < 6; i += 2)
                DrawBalanceSegment(dc, m_working[i], m_working[i + 1], &shadow, &pen);
            DrawChangedTexts(dc);
        } else if (m_caliFlag != 0) {
            DrawRegionOutline(dc);
        }
    }
    ReleaseFont(font);
}
