// The length and angle texts of the clinical tools of lines and boxes, their framed boxes and
// the moving copies of an edit.
#include "Fendrix/VUIMeasureClinical.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"

#include <cmath>

namespace vuimeasureclinicaltexts {

using Point = CVPoint3D<double>;

// Compares exactly, z included. MeasureLinesAngle uses it to recognise a second line of no length.
bool SamePoint(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Ignores z, so only a shift in the screen plane counts. The comparison is exact, so the smallest
// shift is enough.
bool Moved(const Point& a, const Point& b)
{
    return a.x != b.x || a.y != b.y;
}

// Looked up on each call rather than kept, so callers test the result for null before they
// measure.
CVMeasureCalculator* Calculator()
{
    return static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
}

// The shadow goes first, one pixel right and down, so the coloured line covers it where they
// overlap. The pen stays selected in dc on return, so the caller has to restore the DC before that
// pen is destroyed.
void ShadowedSegment(CDC* dc, const Point& a, const Point& b, CPen* shadow, CPen* pen)
{
    dc->SelectObject(shadow);
    dc->MoveTo(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1);
    dc->LineTo(static_cast<int>(b.x) + 1, static_cast<int>(b.y) + 1);
    dc->SelectObject(pen);
    dc->MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
    dc->LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
}

} // namespace vuimeasureclinicaltexts

// Gives the slope in radians, between -pi/2 and pi/2. Swapping a and b gives the same angle: (0,0)
// to (10,10) and the reverse are both pi/4.
double CVUIMeasureClinical::GetLineAngle(const Point& a, const Point& b)
{
    const double dx = b.x - a.x;
    // Avoids the division by zero. Two equal points also end here and count as vertical.
    if (dx == 0.0)
        return M_PI / 2;
    return std::atan((b.y - a.y) / dx);
}

CString CVUIMeasureClinical::GetLineLengthText(const Point& a, const Point& b)
{
    if (vuimeasureclinicaltexts::Calculator() == nullptr || m_manager == nullptr)
        return CString();
    // Uncalibrated, a line reads as the frame's length text; calibrated, in the region's units.
    if (m_caliFlag == 0)
        return LengthText(a, b);
    const Point ia = m_manager->IP2VP(Point(a.x, a.y, 0));
    const Point ib = m_manager->IP2VP(Point(b.x, b.y, 0));
    CString text;
    double length = 0.0;
    // A region with neither a unit nor a scale for y has one unit for both directions, so the
    // line's direct length is scaled by m_scaleX.
    if (m_unitY.IsEmpty() && m_scaleY == 0.0F) {
        if (MeasureImageLine(ia, ib, length, m_caliFlag) == 0)
            return CString();
        text.Format(L"%.2f%s", m_scaleX * length, m_unitX.GetString());
        return text;
    }
    // With separate units per axis a direct length has no single unit, so the two legs are
    // measured instead. For ia (10,20) and ib (40,60) they run from ia to (40,20) and from ia to
    // (10,60).
    double across = 0.0;
    double down = 0.0;
    if (MeasureImageLine(ia, Point(ib.x, ia.y, 0), across, m_caliFlag) == 0 ||
        MeasureImageLine(ia, Point(ia.x, ib.y, 0), down, m_caliFlag) == 0)
        return CString();
    text.Format(L"%.2f%s, %.2f%s", m_scaleX * across, m_unitX.GetString(), m_scaleY * down, m_unitY.GetString());
    return text;
}

// Returns false with angle untouched when a needed object is absent. Once measuring starts, angle
// is set to 0 first, so callers should read it only after true.
bool CVUIMeasureClinical::MeasureLinesAngle(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                                            double& angle)
{
    CVMeasureCalculator* calculator = vuimeasureclinicaltexts::Calculator();
    CVView* view = RootView();
    if (calculator == nullptr || m_manager == nullptr || view == nullptr || GetParent() == nullptr)
        return false;
    CVPoint3D<double> points[4] = {m_manager->IP2VP(Point(p0.x, p0.y, 0)), m_manager->IP2VP(Point(p1.x, p1.y, 0)),
                                   Point(), Point()};
    // A second line of no length has no direction, so the screen's horizontal replaces it. Its two
    // points pass through IP2VP like the others, which keeps all four in image coordinates.
    if (vuimeasureclinicaltexts::SamePoint(p2, p3)) {
        points[2] = m_manager->IP2VP(Point(0, 0, 0));
        points[3] = m_manager->IP2VP(Point(10, 0, 0));
    } else {
        points[2] = m_manager->IP2VP(Point(p2.x, p2.y, 0));
        points[3] = m_manager->IP2VP(Point(p3.x, p3.y, 0));
    }
    angle = 0.0;
    return calculator->MeasureAngle2Lines(static_cast<unsigned int>(view->GetRelationID()),
                                          GetParent()->GetComponentID(), points, &angle, m_caliFlag) != 0;
}

CString CVUIMeasureClinical::GetAngleText(const Point& p0, const Point& p1, const Point& p2, const Point& p3)
{
    double a = 0.0;
    // A failed measurement has no angle to show.
    if (!MeasureLinesAngle(p0, p1, p2, p3, a))
        return CString();
    return FormatAngle(a);
}

// Takes degrees. For a = 150 the simple form gives "@30" and the full one "@30.00(330.00)"; the
// two full values add up to 360. For a = 60 the simple form folds 120 back to "@60", so it stays
// acute for any a from 0 to 180.
CString CVUIMeasureClinical::FormatAngle(double a)
{
    CString text;
    if (m_manager != nullptr && m_manager->GetShowSimpleCobbangle() != 0) {
        double x = 180 - a;
        if (x > 90)
            x = 180 - x;
        text.Format(L"@%.0f", x);
    } else {
        text.Format(L"@%.2f(%.2f)", 180 - a, a + 180);
    }
    return text;
}

// Draws the boxes from first up to but not including count, so count is the end of the index range
// and not the number of boxes drawn.
void CVUIMeasureClinical::DrawTexts(CDC* dc, const Point (*boxes)[2], const CString* texts, int first, int count,
                                    bool whiteShadow)
{
    if (m_manager == nullptr || dc == nullptr)
        return;
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SelectObject(&black);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    // The frame's margin around the text grows with the ratio and is cut to whole pixels: a ratio
    // of 1.5 gives 4.
    const int m = static_cast<int>(m_ratio * 3.0);
    CBrush fill(static_cast<COLORREF>(m_textBox.backgroundColour));
    CPen frame(m_line.style, static_cast<int>(m_line.width * m_ratio), static_cast<COLORREF>(m_textBox.borderColour));
    const COLORREF colour = static_cast<COLORREF>(m_font.colour);
    // A black text would merge with a black shadow, so a caller can ask for a white one. Other
    // text colours keep the black shadow.
    const COLORREF shadow = whiteShadow && colour == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    for (int k = first; k < count; ++k) {
        // An empty text loses its frame as well.
        if (texts[k].IsEmpty())
            continue;
        Point a = boxes[k][0];
        Point b = boxes[k][1];
        // Works on copies, so the adjusted position affects this drawing only and the caller's
        // boxes stay as they are.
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
        dc->SetTextColor(shadow);
        dc->TextOut(static_cast<int>(a.x) + 1, static_cast<int>(a.y) + 1, texts[k]);
        dc->SetTextColor(colour);
        dc->TextOut(static_cast<int>(a.x), static_cast<int>(a.y), texts[k]);
    }
    // Puts the earlier pen and brush back before the local ones are destroyed at the end of the
    // scope.
    dc->RestoreDC(saved);
}

// Draws the working copy of an edit over the settled figure. Each segment is a pair of indices
// into m_points and m_working, and box may be null when no text box moves along.
void CVUIMeasureClinical::DrawMovingLines(CDC* dc, const int (*segments)[2], int count, bool always,
                                          const MovingBox* box)
{
    using vuimeasureclinicaltexts::Moved;
    if (m_status != kSelected || m_manager == nullptr || dc == nullptr)
        return;
    CPen pen(m_drawingPen.style, static_cast<int>(m_drawingPen.width * m_ratio),
             static_cast<COLORREF>(m_drawingPen.colour));
    CPen shadow(m_drawingPen.style, 1, RGB(0, 0, 0));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    const int saved = dc->SaveDC();
    dc->SelectStockObject(BLACK_BRUSH);
    dc->SetBkMode(TRANSPARENT);
    for (int s = 0; s < count; ++s) {
        const size_t i = static_cast<size_t>(segments[s][0]);
        const size_t j = static_cast<size_t>(segments[s][1]);
        // One moved end is enough, since the whole segment then lies elsewhere. With always set,
        // unmoved segments are drawn too.
        if (always || Moved(m_working[i], m_points[i]) || Moved(m_working[j], m_points[j]))
            vuimeasureclinicaltexts::ShadowedSegment(dc, m_working[i], m_working[j], &shadow, &pen);
    }
    // The box appears when a corner has moved or its text differs, so a changed value shows even
    // if the box stayed in place.
    if (box != nullptr && !box->workingText->IsEmpty() &&
        (Moved(box->working[0], box->current[0]) || Moved(box->working[1], box->current[1]) ||
         *box->workingText != *box->text)) {
        Point a = box->working[0];
        Point b = box->working[1];
        m_manager->AdjustBBPosition(&a, &b);
        dc->SelectObject(&black);
        dc->Rectangle(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
        const COLORREF colour = static_cast<COLORREF>(m_font.colour);
        // The box is filled with the black brush selected above, so a black text is turned white
        // to stay readable.
        dc->SetTextColor(colour == 0 ? RGB(255, 255, 255) : colour);
        dc->TextOut(static_cast<int>(a.x), static_cast<int>(a.y), *box->workingText);
    }
    dc->RestoreDC(saved);
}
