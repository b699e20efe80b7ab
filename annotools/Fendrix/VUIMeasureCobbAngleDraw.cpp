// The Cobb angle's texts, their placement and its drawing.
#include "Fendrix/VUIMeasureCobbAngle.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

namespace vuimeasurecobbangledraw {

using Point = CVPoint3D<double>;


// An exact test with z included, used to find a second line that has no length.
bool SamePoint(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Fetched anew on each call; the callers return an empty text when it is null.
CVMeasureCalculator* Calculator()
{
    return static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
}

} // namespace vuimeasurecobbangledraw

// ---- texts ----

CString CVUIMeasureCobbAngle::GetLineLengthText(const Point& a, const Point& b)
{
    // An empty text stands for failure throughout, and PlaceLineText and MoveHandle then keep the
    // text they have.
    if (vuimeasurecobbangledraw::Calculator() == nullptr || m_manager == nullptr)
        return CString();
    // Uncalibrated, a line reads as the frame's length text; calibrated, in the region's units.
    if (m_caliFlag == 0)
        return LengthText(a, b);
    // The screen points become image points with z set to 0, since the calculator measures on the
    // image and not on the zoomed view.
    const Point ia = m_manager->IP2VP(Point(a.x, a.y, 0));
    const Point ib = m_manager->IP2VP(Point(b.x, b.y, 0));
    CString text;
    double length = 0.0;
    // Neither a unit nor a scale for y means that one unit serves both directions, and the direct
    // length is enough.
    if (m_unitY.IsEmpty() && m_scaleY == 0.0F) {
        if (MeasureImageLine(ia, ib, length, m_caliFlag) == 0)
            return CString();
        text.Format(L"%.2f%s", m_scaleX * length, m_unitX.GetString());
        return text;
    }
    // The axes have their own units, so the horizontal and vertical legs are measured apart. From
    // ia (10,20) to ib (40,60) the legs end at (40,20) and (10,60), and each is scaled by its own
    // factor.
    double across = 0.0;
    double down = 0.0;
    if (MeasureImageLine(ia, Point(ib.x, ia.y, 0), across, m_caliFlag) == 0 ||
        MeasureImageLine(ia, Point(ia.x, ib.y, 0), down, m_caliFlag) == 0)
        return CString();
    text.Format(L"%.2f%s, %.2f%s", m_scaleX * across, m_unitX.GetString(), m_scaleY * down, m_unitY.GetString());
    return text;
}

// Measures the angle between P0 P1 and P2 P3 on the image. The view and the parent component are
// needed too, as their ids tell the calculator which image is meant.
CString CVUIMeasureCobbAngle::GetAngleText(const Point& p0, const Point& p1, const Point& p2, const Point& p3)
{
    CVMeasureCalculator* calculator = vuimeasurecobbangledraw::Calculator();
    CVView* view = RootView();
    if (calculator == nullptr || m_manager == nullptr || view == nullptr || GetParent() == nullptr)
        return CString();
    CVPoint3D<double> points[4] = {m_manager->IP2VP(Point(p0.x, p0.y, 0)), m_manager->IP2VP(Point(p1.x, p1.y, 0)),
                                   Point(), Point()};
    // A second line of no length stands for the horizontal.
    if (vuimeasurecobbangledraw::SamePoint(p2, p3)) {
        // This pair is horizontal on the screen; after conversion it may be tilted in a rotated
        // image.
        points[2] = m_manager->IP2VP(Point(0, 0, 0));
        points[3] = m_manager->IP2VP(Point(10, 0, 0));
    } else {
        points[2] = m_manager->IP2VP(Point(p2.x, p2.y, 0));
        points[3] = m_manager->IP2VP(Point(p3.x, p3.y, 0));
    }
    double a = 0.0;
    // A failed measurement has no angle to show.
    if (calculator->MeasureAngle2Lines(static_cast<unsigned int>(view->GetRelationID()), GetParent()->GetComponentID(),
                                       points, &a, m_caliFlag) == 0)
        return CString();
    return FormatAngle(a);
}

// The full form shows 180 - a and its explement: a = 135 gives "@45.00(225.00)", whose values add
// up to 270 plus a - 135, that is 360 only through a itself.
CString CVUIMeasureCobbAngle::FormatAngle(double a)
{
    CString text;
    if (m_manager != nullptr && m_manager->GetShowSimpleCobbangle() != 0) {
        // Values above 90 are folded back: a = 70 gives 110 and then 70, while a = 135 gives 45
        // directly. The result is rounded to whole degrees.
        double x = 180 - a;
        if (x > 90)
            x = 180 - x;
        text.Format(L"@%.0f", x);
    } else {
        text.Format(L"@%.2f(%.2f)", 180 - a, a + 180);
    }
    return text;
}

void CVUIMeasureCobbAngle::UpdateText(int which)
{
    if (which == 0 || which == -1)
        PlaceLineText(0);
    if (which == 1 || which == -1)
        PlaceLineText(1);
    if (which == 2 || which == -1)
        PlaceAngleText();
}

// Measures line k, places its box beside the line's second end and stores the text. It works on
// the settled points, so a drag has to be settled first.
void CVUIMeasureCobbAngle::PlaceLineText(int k)
{
    const Point a = m_points[static_cast<size_t>(2 * k)];
    const Point b = m_points[static_cast<size_t>(2 * k + 1)];
    const CString text = GetLineLengthText(a, b);
    // After a failed measurement the former text and box both stay.
    if (text.IsEmpty())
        return;
    // A box the user has placed keeps its position; only its text is renewed.
    if (m_byHand[k] == 0) {
        const CRect view = ViewRect();
        // Keeps three pixels free at the right edge: a view 800 wide gives 797.
        const int limit = view.right - view.left - 3;
        const CSize size = GetTextSize(text);
        const int w = size.cx;
        const int h = size.cy;
        Point* box = m_boxes[k];
        if (a.x < b.x && b.x + w >= limit) {
            // A line running right whose text would reach the limit gets its box below the end
            // instead of level with it.
            box[0] = Point(b.x + 5, b.y + 5, 0);
            box[1] = Shifted(box[0], w, h + 5);
        } else if (a.x > b.x) {
            // For a line running left the bottom-right corner is fixed first and the box grows to
            // the left. With b (100,200) and a text of 60 by 16 it spans (45,176) to (105,192).
            box[1] = Point(b.x + 5, b.y - h / 2, 0);
            box[0] = Shifted(box[1], -w, -h);
        } else {
            // Otherwise, vertical lines included, the box starts five pixels right of the end and
            // is centred on its height: with the same numbers, (105,192) to (165,208).
            box[0] = Point(b.x + 5, b.y - h / 2, 0);
            box[1] = Shifted(box[0], w, h);
        }
    }
    m_texts[k] = text;
}

void CVUIMeasureCobbAngle::PlaceAngleText()
{
    const CString text = GetAngleText(m_points[0], m_points[1], m_points[2], m_points[3]);
    if (text.IsEmpty())
        return;
    if (m_byHand[2] == 0) {
        const CRect view = ViewRect();
        const int limit = view.right - view.left - 3;
        const CSize size = GetTextSize(text);
        const int w = size.cx;
        const int h = size.cy;
        const Point a = m_points[2];
        const Point b = m_points[3];
        Point* box = m_boxes[2];
        const Point* line2 = m_boxes[1];
        const bool creating = m_status >= kFirstPressed && m_status <= kPlacingP3;
        if (creating || m_byHand[1] != 0) {
            // No room at the right edge, so the box goes left of the line's start. In a view 800
            // wide, with a (700,100), b (780,120) and a text 60 wide, 840 passes 797 and the box
            // starts at (635,100).
            if (a.x <= b.x && b.x + w >= limit) {
                box[0] = Point(a.x - w - 5, a.y, 0);
                box[1] = Shifted(box[0], w, h + 5);
            } else if (a.x >= b.x && b.x - w <= 3) {
                // The mirrored case: the line runs left and its end is too near the left edge, so
                // the box goes to the right of the start.
                box[0] = Point(a.x + 5, a.y, 0);
                box[1] = Shifted(box[0], w, h + 5);
            } else if (a.x > b.x) {
                box[1] = Point(b.x + 5, b.y - h / 2, 0);
                box[0] = Shifted(box[1], -w, -h);
            } else {
                box[0] = Point(b.x + 5, b.y - h / 2, 0);
                box[1] = Shifted(box[0], w, h);
            }
        } else if (a.x < b.x && b.x + w >= limit) {
            box[0] = Point(a.x - w - 5, a.y - 10, 0);
            box[1] = Shifted(box[0], w, h + 5);
        } else if (a.x >= b.x && b.x - w <= 3) {
            box[0] = Point(a.x + 5, a.y - 10, 0);
            box[1] = Shifted(box[0], w, h + 5);
        } else if (a.x > b.x) {
            box[0] = Point(line2[1].x - w - 15, line2[1].y + 5, 0);
            box[1] = Shifted(box[0], w, h + 5);
        } else {
            box[0] = Point(line2[0].x, line2[1].y + 5, 0);
            box[1] = Shifted(box[0], w, h);
        }
    }
    m_texts[2] = text;
}

// ---- drawing ----

void CVUIMeasureCobbAngle::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    {
        // The inner scope puts the earlier font back before ReleaseFont gets this one, so it is no
        // longer selected in the DC by then.
        const CSelectedObject fontScope(dc->GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        // In an edit the settled figure is drawn first and the moving copies last, so the copies
        // lie on top.
        if (m_status == kSelected) {
            DrawLines(dc);
            if (m_hitCode != 0)
                DrawHandles(dc);
            DrawTexts(dc);
            DrawMovingLines(dc);
        } else {
            // The region's outline shows only while a line is being stretched, as a guide to the
            // area whose units apply.
            if ((m_status == kPlacingP1 || m_status == kPlacingP3) && m_caliFlag != 0)
                DrawRegionOutline(dc);
            DrawLines(dc);
            DrawTexts(dc);
            if (m_hitCode != 0)
                DrawHandles(dc);
        }
    }
    ReleaseFont(font);
}

// The shadow is drawn first, one pixel right and down, so that the line lies over it. Both pens
// belong to the caller, which restores the DC afterwards.
void CVUIMeasureCobbAngle::DrawSegment(CDC* dc, const Point& a, const Point& b, CPen* shadow, CPen* pen)
{
    dc->SelectObject(shadow);
    dc->MoveTo(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1);
    dc->LineTo(static_cast<int>(b.x) + 1, static_cast<int>(b.y) + 1);
    dc->SelectObject(pen);
    dc->MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
    dc->LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
}

void CVUIMeasureCobbAngle::DrawLines(CDC* dc)
{
    if (m_status > kPlacingP3)
        return;
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    const COLORREF helper = static_cast<COLORREF>(m_drawingPen.colour);
    CPen line(m_line.style, static_cast<int>(m_line.width * m_ratio), colour);
    // GDI draws a dotted pen as dots only at width 1, so this one does not grow with the ratio.
    CPen dotted(PS_DOT, 1, helper);
    CPen shadow(m_line.style, 1, RGB(0, 0, 0));
    CPen dottedShadow(PS_DOT, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    if (m_status <= kSelected) {
        DrawSegment(dc, m_points[0], m_points[1], &shadow, &line);
        DrawSegment(dc, m_points[2], m_points[3], &shadow, &line);
        DrawEndPoints(dc, m_points[0], m_points[1], colour);
        DrawEndPoints(dc, m_points[2], m_points[3], colour);
    } else if (m_status == kFirstPressed || m_status == kPlacingP1) {
        DrawSegment(dc, m_points[0], m_points[1], &dottedShadow, &dotted);
        DrawEndPoints(dc, m_points[0], m_points[1], helper);
    } else {
        DrawSegment(dc, m_points[0], m_points[1], &shadow, &line);
        DrawSegment(dc, m_points[2], m_points[3], &dottedShadow, &dotted);
        DrawEndPoints(dc, m_points[0], m_points[1], colour);
        DrawEndPoints(dc, m_points[2], m_points[3], helper);
    }
    // Takes the local pens out of the DC before they are destroyed.
    dc->RestoreDC(saved);
}

void CVUIMeasureCobbAngle::DrawHandles(CDC* dc)
{
    CVUIMeasureTool::DrawHandles(dc, 0, 4);
}

void CVUIMeasureCobbAngle::DrawTexts(CDC* dc)
{
    if (m_manager == nullptr)
        return;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SelectObject(&black);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    // Without the option the loop starts at 2, so only the angle is drawn.
    const int first = m_manager->GetShowCobbangleValue() != 0 ? 0 : 2;
    const int m = static_cast<int>(m_ratio * 3.0);
    CBrush fill(static_cast<COLORREF>(m_textBox.backgroundColour));
    CPen frame(m_line.style, static_cast<int>(m_line.width * m_ratio), static_cast<COLORREF>(m_textBox.borderColour));
    for (int k = first; k < 3; ++k) {
        Point a = m_boxes[k][0];
        Point b = m_boxes[k][1];
        // Adjusts copies, so drawing never changes the stored boxes. HitTest applies the same
        // adjustment.
        m_manager->AdjustBBPosition(&a, &b);
        if (m_textBox.boxShown == 1) {
            if (m_textBox.noFill == 1)
                dc->SelectStockObject(NULL_BRUSH);
            else
                dc->SelectObject(&fill);
            dc->SelectObject(&frame);
            dc->Rectangle(static_cast<int>(a.x) - m, static_cast<int>(a.y) - m, static_cast<int>(b.x) + m,
                          static_cast<int>(b.y) + m);
        }
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1, m_texts[k]);
        dc->SetTextColor(static_cast<COLORREF>(m_font.colour));
        dc->TextOut(static_cast<int>(a.x), static_cast<int>(a.y), m_texts[k]);
    }
    dc->RestoreDC(saved);
}

// Shows what a drag would give, drawn from the working copies. Nothing appears until something has
// moved, as unmoved copies would only cover the settled lines.
void CVUIMeasureCobbAngle::DrawMovingLines(CDC* dc)
{
    if (m_status != kSelected || m_manager == nullptr)
        return;
    CPen pen(m_drawingPen.style, static_cast<int>(m_drawingPen.width * m_ratio),
             static_cast<COLORREF>(m_drawingPen.colour));
    CPen shadow(m_drawingPen.style, 1, RGB(0, 0, 0));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SelectStockObject(BLACK_BRUSH);
    dc->SetBkMode(TRANSPARENT);
    auto moved = [](const Point& a, const Point& b) { return a.x != b.x || a.y != b.y; };
    for (int line = 0; line < 2; ++line) {
        const size_t i = static_cast<size_t>(2 * line);
        // Both ends are compared, so dragging one point draws its own line again and not the other
        // one.
        if (moved(m_working[i], m_points[i]) || moved(m_working[i + 1], m_points[i + 1]))
            DrawSegment(dc, m_working[i], m_working[i + 1], &shadow, &pen);
    }
    // Only the box that was grabbed gets a moving copy; boxes that follow a point or the whole
    // figure are not drawn here.
    if (m_hitCode >= kHitBox0 && m_hitCode <= kHitBox2) {
        const int k = m_hitCode - kHitBox0;
        // Comparing one corner is enough, because both corners of a dragged box move by the same
        // step.
        if (!m_workTexts[k].IsEmpty() &&
            (moved(m_workBoxes[k][0], m_boxes[k][0]) || m_workTexts[k] != m_texts[k])) {
            Point a = m_workBoxes[k][0];
            Point b = m_workBoxes[k][1];
            m_manager->AdjustBBPosition(&a, &b);
            dc->SelectObject(&black);
            dc->Rectangle(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
            const COLORREF colour = static_cast<COLORREF>(m_font.colour);
            // The box is filled black, so a black text is drawn white instead.
            dc->SetTextColor(colour == 0 ? RGB(255, 255, 255) : colour);
            dc->TextOut(static_cast<int>(a.x), static_cast<int>(a.y), m_workTexts[k]);
        }
    }
    dc->RestoreDC(saved);
}
