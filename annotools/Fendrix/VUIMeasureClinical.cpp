/*
 * Keeps a clinical measurement's points and its two text boxes in three parallel sets: current
 * window coordinates, a working copy that moves change, and image coordinates that records carry.
 * Selecting seeds the working copy, moving shifts it alone, and arranging copies it back and
 * commits it. Loading goes the other way: a record fills the image set, from which the window
 * corners can then be derived. The drawing code compares working and current texts to decide what
 * to show as moving. Both texts are reached through an index k, so one loop serves the two.
 */
#include "Fendrix/VUIMeasureClinical.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"

#include <cmath>

namespace vuimeasureclinical {

using Point = CVPoint3D<double>;

void FillEllipse(CDC* dc, int left, int top, int right, int bottom, COLORREF colour)
{
    CRgn region;
    region.CreateEllipticRgn(left, top, right, bottom);
    CBrush brush(colour);
    dc->FillRgn(&region, &brush);
}

// The result's z is 0 whatever p carries, so shifted points stay in the window plane.
Point Shift(const Point& p, double dx, double dy)
{
    return Point(p.x + dx, p.y + dy, 0);
}

// Compares exactly, with no tolerance, and ignores z.
bool SameCorners(const Point* a, const Point* b)
{
    return a[0].x == b[0].x && a[0].y == b[0].y && a[1].x == b[1].x && a[1].y == b[1].y;
}

void SegmentAt(CDC* dc, const Point& a, const Point& b, int offset)
{
    // Coordinates are cut to whole pixels before the offset is added, so a shadow drawn with
    // offset 1 lies exactly one pixel right of and below its line.
    dc->MoveTo(static_cast<int>(a.x) + offset, static_cast<int>(a.y) + offset);
    dc->LineTo(static_cast<int>(b.x) + offset, static_cast<int>(b.y) + offset);
}

} // namespace vuimeasureclinical

CVUIMeasureClinical::Point CVUIMeasureClinical::GetPerpendicularFoot(const Point& p, const Point& l0, const Point& l1)
{
    // An upright line has no finite slope, so it is handled apart; this also keeps two coinciding
    // line points from dividing by zero.
    if (l1.x == l0.x)
        return Point(l0.x, p.y, 0);
    const double m = (l1.y - l0.y) / (l1.x - l0.x);
    // Intersects the line with its perpendicular through p. With l0 (0, 0), l1 (2, 2) and p (2,
    // 0), m is 1, x is (0 + 2 - 0) / 2 = 1 and y is 1.
    const double x = (m * m * l0.x + p.x - m * (l0.y - p.y)) / (m * m + 1);
    return Point(x, m * (x - l0.x) + l0.y, 0);
}

CSize CVUIMeasureClinical::GetTextSize(const CString& text)
{
    return TextSize(text, L"");
}

int CVUIMeasureClinical::HitTestLine(POINT point, const Point& a, const Point& b) const
{
    return OnSegment(point, a, b, LineTolerance(m_ratio)) ? 12 : 0;
}

void CVUIMeasureClinical::DrawEndPoints(CDC* dc, const Point& a, const Point& b, COLORREF colour)
{
    if (dc == nullptr || std::hypot(b.x - a.x, b.y - a.y) < 1.0)
        return;
    for (const Point* end : {&a, &b}) {
        const int x = static_cast<int>(end->x);
        const int y = static_cast<int>(end->y);
        // The black ellipse goes first and sits one pixel right and down, so a dark rim stays
        // visible there. For x = 100 it spans 98 to 104 and the coloured one 97 to 103.
        vuimeasureclinical::FillEllipse(dc, x - 2, y - 2, x + 4, y + 4, RGB(0, 0, 0));
        vuimeasureclinical::FillEllipse(dc, x - 3, y - 3, x + 3, y + 3, colour);
    }
}

// ---- multi-selection with both texts ----

int CVUIMeasureClinical::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    // Points and texts are copied together so that a following move starts from what is on screen.
    // Clearing the flag leaves the status and the working copies as they are.
    if (flag != 0) {
        m_status = kSelected;
        TakeWorkingPoints();
        TakeWorkingTexts();
    }
    return 0;
}

int CVUIMeasureClinical::MoveThis(CPoint offset)
{
    if (m_multiSelected == 0)
        return 0;
    // The offset is subtracted: (5, 0) moves the figure 5 pixels left. Current points and boxes
    // keep their place until ArrangeThis.
    for (Point& p : m_working)
        p = vuimeasureclinical::Shift(p, -offset.x, -offset.y);
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 2; ++c)
            WorkCorners(k)[c] = vuimeasureclinical::Shift(WorkCorners(k)[c], -offset.x, -offset.y);
    return 2;
}

int CVUIMeasureClinical::ArrangeThis()
{
    if (m_multiSelected == 0)
        return 0;
    // Everything current must take its working value before Commit runs. The selection flag stays
    // set, so further moves can follow.
    m_points = m_working;
    CommitWorkingCorners();
    m_text = m_workText;
    m_text2 = m_workText2;
    Commit();
    return 2;
}

// ---- the two texts ----

void CVUIMeasureClinical::ClearTexts()
{
    for (int k = 0; k < 2; ++k) {
        for (int c = 0; c < 2; ++c)
            Corners(k)[c] = WorkCorners(k)[c] = ImageCorners(k)[c] = Point(0, 0, 0);
        TextRef(k).Empty();
        WorkTextRef(k).Empty();
    }
}

void CVUIMeasureClinical::TakeWorkingTexts()
{
    for (int k = 0; k < 2; ++k) {
        WorkCorners(k)[0] = Corners(k)[0];
        WorkCorners(k)[1] = Corners(k)[1];
        WorkTextRef(k) = TextRef(k);
    }
}

void CVUIMeasureClinical::CommitWorkingCorners()
{
    for (int k = 0; k < 2; ++k) {
        Corners(k)[0] = WorkCorners(k)[0];
        Corners(k)[1] = WorkCorners(k)[1];
    }
}

void CVUIMeasureClinical::TextCornersToImage()
{
    // IP2VP takes window coordinates to image ones here, and VP2IP takes them back.
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 2; ++c)
            ImageCorners(k)[c] = m_manager->IP2VP(Point(Corners(k)[c].x, Corners(k)[c].y, 0));
}

void CVUIMeasureClinical::TextCornersFromImage()
{
    for (int k = 0; k < 2; ++k) {
        for (int c = 0; c < 2; ++c)
            Corners(k)[c] = m_manager->VP2IP(ImageCorners(k)[c]);
        if (TextRef(k).IsEmpty())
            continue;
        // Only the top-left corner is kept as converted; the bottom-right is measured again from
        // the text. A top-left at (100, 50) with a text of 60 by 16 gives (160, 66), which is then
        // written back to the image corner so both sets agree.
        FitTextCorners(k);
        ImageCorners(k)[1] = m_manager->IP2VP(Corners(k)[1]);
    }
}

void CVUIMeasureClinical::FitTextCorners(int k)
{
    if (TextRef(k).IsEmpty())
        return;
    const CSize size = GetTextSize(TextRef(k));
    Corners(k)[1] = vuimeasureclinical::Shift(Corners(k)[0], size.cx, size.cy);
    WorkCorners(k)[0] = Corners(k)[0];
    WorkCorners(k)[1] = Corners(k)[1];
}

int CVUIMeasureClinical::TextAt(const POINT& point)
{
    if (m_manager == nullptr)
        return 0;
    for (int k = 0; k < 2; ++k) {
        if (TextRef(k).IsEmpty())
            continue;
        // The adjustment works on copies, so the hit area follows the box as shown while the
        // stored corners stay unchanged. Edges count as inside, and where the boxes overlap the
        // first text wins.
        Point tl = Corners(k)[0];
        Point br = Corners(k)[1];
        m_manager->AdjustBBPosition(&tl, &br);
        if (point.x >= tl.x && point.x <= br.x && point.y >= tl.y && point.y <= br.y)
            return k + 1;
    }
    return 0;
}

void CVUIMeasureClinical::DrawTextFrames(CDC* dc)
{
    if (m_manager == nullptr || m_textBox.boxShown != 1)
        return;
    // The margin is cut to whole pixels: a ratio of 1.5 gives 4.
    const int grow = static_cast<int>(3 * m_ratio);
    CPen pen(m_line.style, m_line.width, static_cast<COLORREF>(m_textBox.borderColour));
    CBrush fill(static_cast<COLORREF>(m_textBox.backgroundColour));
    const int saved = dc->SaveDC();
    dc->SelectObject(&pen);
    if (m_textBox.noFill == 1)
        dc->SelectStockObject(HOLLOW_BRUSH);
    else
        dc->SelectObject(&fill);
    for (int k = 0; k < 2; ++k) {
        Point tl = Corners(k)[0];
        Point br = Corners(k)[1];
        m_manager->AdjustBBPosition(&tl, &br);
        CRect rect(static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x), static_cast<int>(br.y));
        rect.InflateRect(grow, grow);
        dc->Rectangle(&rect);
    }
    // Restoring deselects the pen and brush before their destructors run; GDI objects must not be
    // deleted while selected.
    dc->RestoreDC(saved);
}

void CVUIMeasureClinical::DrawShownTexts(CDC* dc)
{
    for (int k = 0; k < 2; ++k) {
        if (TextRef(k).IsEmpty())
            continue;
        // Where its frame and its hits are: kept inside the view, not run off its edge.
        Point tl = Corners(k)[0];
        Point br = Corners(k)[1];
        // Without a manager the stored corners are used unadjusted.
        if (m_manager != nullptr)
            m_manager->AdjustBBPosition(&tl, &br);
        DrawShadowText(dc, static_cast<int>(tl.x), static_cast<int>(tl.y), TextRef(k), 1);
    }
}

void CVUIMeasureClinical::DrawChangedTexts(CDC* dc)
{
    if (m_manager == nullptr)
        return;
    const COLORREF colour = static_cast<COLORREF>(m_font.colour);
    for (int k = 0; k < 2; ++k) {
        Point shown[2] = {Corners(k)[0], Corners(k)[1]};
        Point moving[2] = {WorkCorners(k)[0], WorkCorners(k)[1]};
        // Both rectangles are adjusted before they are compared, so a move that ends in the same
        // shown place does not count as a change. An empty working text is not a change in itself,
        // but a moved rectangle is.
        m_manager->AdjustBBPosition(&shown[0], &shown[1]);
        m_manager->AdjustBBPosition(&moving[0], &moving[1]);
        const CString& text = WorkTextRef(k);
        const bool changed = (!text.IsEmpty() && text != TextRef(k)) || !vuimeasureclinical::SameCorners(shown, moving);
        if (!changed)
            continue;
        CRect rect(static_cast<int>(moving[0].x), static_cast<int>(moving[0].y), static_cast<int>(moving[1].x),
                   static_cast<int>(moving[1].y));
        CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
        const int saved = dc->SaveDC();
        dc->SelectObject(&outline);
        dc->SelectStockObject(BLACK_BRUSH);
        dc->Rectangle(&rect);
        dc->SetBkMode(TRANSPARENT);
        // A black font would vanish on the black fill, so it turns white.
        dc->SetTextColor(colour == RGB(0, 0, 0) ? RGB(255, 255, 255) : colour);
        dc->TextOut(static_cast<int>(WorkCorners(k)[0].x), static_cast<int>(WorkCorners(k)[0].y), text);
        dc->RestoreDC(saved);
    }
}

void CVUIMeasureClinical::DrawStroke(CDC* dc, const Point& a, const Point& b, Stroke stroke)
{
    int style = m_line.style;
    int width = static_cast<int>(m_line.width * m_ratio);
    COLORREF colour = static_cast<COLORREF>(m_line.colour);
    if (stroke == Stroke::Dotted) {
        style = PS_DOT;
        // GDI draws dotted pens only at a width of one pixel, so the ratio is not applied here.
        // The other strokes scale: width 3 at ratio 1.5 gives 4.
        width = 1;
        colour = static_cast<COLORREF>(m_drawingPen.colour);
    } else if (stroke == Stroke::Highlight) {
        style = m_drawingPen.style;
        width = static_cast<int>(m_drawingPen.width * m_ratio);
        colour = static_cast<COLORREF>(m_drawingPen.colour);
    }
    const int shadowStyle = stroke == Stroke::Solid ? m_line.style : stroke == Stroke::Dotted ? PS_DOT : style;
    CPen shadow(shadowStyle, 1, RGB(0, 0, 0));
    CPen pen(style, width, colour);
    const int saved = dc->SaveDC();
    // Transparent mode leaves the gaps of a broken line unpainted, so the image shows through.
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&shadow);
    vuimeasureclinical::SegmentAt(dc, a, b, 1);
    dc->SelectObject(&pen);
    vuimeasureclinical::SegmentAt(dc, a, b, 0);
    dc->RestoreDC(saved);
}

void CVUIMeasureClinical::FillPairRecord(ANNOTATE_POINTS_RECORD<10, 2>& record, const std::vector<Point>& points,
                                         int status)
{
    for (size_t i = 0; i < 6 && i < points.size(); ++i)
        record.p[i] = points[i];
    for (int k = 0; k < 2; ++k) {
        // Slots 0 to 5 hold points, 6 and 7 the first text's corners, 8 and 9 the second's. The
        // corners come from the image set, so that must be up to date before this call.
        record.p[6 + 2 * k] = ImageCorners(k)[0];
        record.p[7 + 2 * k] = ImageCorners(k)[1];
        record.texts[k] = TextRef(k);
    }
    // Selection is a passing state, so a selected figure is recorded as done.
    record.status = status == kSelected ? kDone : status;
}

int CVUIMeasureClinical::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    // Only a change of pixel spacing alters the measured values; other parameters are ignored.
    if (CVParamIDGen::FetchID(packedId) != corbant::kImage2DPixelSpacing)
        return 0;
    UpdateAnnotateValue();
    return 2;
}

int CVUIMeasureClinical::StoreInImage(size_t points, const Point (*boxes)[2], Point (*imageBoxes)[2], int count)
{
    if (m_manager == nullptr)
        return 0;
    // The lock covers the points and boxes together. Neither vector is resized here, so both must
    // already hold the requested number of points.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < points; ++i)
        m_image[i] = m_manager->IP2VP(Point(m_points[i].x, m_points[i].y, 0));
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < 2; ++c)
            imageBoxes[k][c] = m_manager->IP2VP(Point(boxes[k][c].x, boxes[k][c].y, 0));
    return 2;
}

void CVUIMeasureClinical::ReadPairRecord(const ANNOTATE_POINTS_RECORD<10, 2>& record)
{
    // Fills image coordinates only; the window corners need TextCornersFromImage afterwards. The
    // bound on m_image protects tools with fewer than six points.
    for (size_t i = 0; i < 6 && i < m_image.size(); ++i)
        m_image[i] = record.p[i];
    for (int k = 0; k < 2; ++k) {
        ImageCorners(k)[0] = record.p[6 + 2 * k];
        ImageCorners(k)[1] = record.p[7 + 2 * k];
        if (!record.texts[k].IsEmpty())
            TextRef(k) = record.texts[k];
    }
}
