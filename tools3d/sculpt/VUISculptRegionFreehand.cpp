/*
 * Builds a region outline from a traced line and sends the cut for the side under the pointer.
 * While the line grows, Select() and Dragging() let IntersectTest() close it on itself through
 * StopGenerating(); a line finished without that goes from EndDragging() or DClick() to
 * DivideTwoRegion(), which joins or extends its ends. Once m_divided is set, moves pick a side and
 * a right press cuts and clears. Traced points can lie very close together, so these tests measure
 * over stretches of about 10 pixels or more. m_anchor holds the line in the volume for
 * reprojection and is refreshed after edits.
 */
#include "sculpt/VUISculptRegionFreehand.h"

#include "api/render2d/VView.h"
#include "sculpt/SculptLineCut.h"
#include "sculpt/SculptOutline.h"
#include "ui/Rgn.h"

#include <cmath>

namespace {

constexpr double kReach = 10.0;       // segments shorter than this are lengthened before a test
constexpr double kParallel = 1e-6;    // slopes closer than this never cross

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

double Apart(POINT a, POINT b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

} // namespace

CVUISculptRegionFreehand::CVUISculptRegionFreehand(CVView* view)
    : CVSculptRegionTool(view)
{
    m_lineWidth = 2;
    Reset();
}

CVUISculptRegionFreehand::~CVUISculptRegionFreehand() { m_anchor.Reset(); }

int CVUISculptRegionFreehand::Reset()
{
    m_anchor.Reset();
    m_division.Clear(true);
    m_divided = 0;
    return CVUIFreehandPolyLine::Reset();
}

int CVUISculptRegionFreehand::Wheel(unsigned int flags, short delta, CPoint point)
{
    // Calls CVUIComponent directly, so any wheel handling of the freehand line class stays out of
    // this tool.
    return Active() ? CVUIComponent::Wheel(flags, delta, point) : 0;
}

int CVUISculptRegionFreehand::Draw(CDC* dc)
{
    if (!m_visible)
        return 0;
    if (m_divided && m_hit != 2)
        DrawSlantingLine(dc);
    return CVUIFreehandPolyLine::Draw(dc);
}

void CVUISculptRegionFreehand::UpdateMouseCursor()
{
    if (m_mode == 1)
        m_frame.ChangeCursor(sculpt::kCursorDrawing);
    else if (m_mode == 2)
        m_frame.ChangeCursor(m_hit != 0 ? sculpt::kCursorOver : m_divided ? sculpt::kCursorInside : sculpt::kCursorDrawing);
}

std::vector<POINT> CVUISculptRegionFreehand::Pixels() const
{
    // One pixel for each line point, none dropped, so an index into this list is also an index
    // into the line; fractions are cut towards zero.
    std::vector<POINT> pixels;
    for (int i = 0; i < m_line.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = m_line.GetPointAt(i);
        pixels.push_back({static_cast<LONG>(p.x), static_cast<LONG>(p.y)});
    }
    return pixels;
}

double CVUISculptRegionFreehand::Distance(int a, int b) const
{
    const CVPoint3D<double> p = m_line.GetPointAt(a), q = m_line.GetPointAt(b);
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

int CVUISculptRegionFreehand::Select(POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    m_closedByClick = 0;
    const int result = CVUIFreehandPolyLine::Select(point);
    if (result != 0 && m_line.GetNumPoint() >= 3 && m_mode != 2 && IntersectTest()) {
        UpdateVolFP();
        m_closedByClick = 1;
        return 1;
    }
    return result;
}

// Closes the line when its end comes within a pixel of the start, or else when its last stretch
// crosses an earlier one inside the view. Returns 1 once closed, even if StopGenerating() got no
// rectangle to divide.
int CVUISculptRegionFreehand::IntersectTest()
{
    const int n = m_line.GetNumPoint();
    const CRect view = m_view != nullptr ? m_view->GetPosition() : CRect();
    if (n >= 3 && (m_mode == 1 || m_mode == 2)) {
        // In mode 1 the last point is passed over and the one before it stands for the end: with
        // 20 points, 18 is compared with 0 rather than 19.
        const int e = m_mode == 1 ? n - 2 : n - 1;
        if (Distance(0, e) < 1.0) {
            const CVPoint3D<double> p = m_line.GetPointAt(0), q = m_line.GetPointAt(e);
            StopGenerating(0, n - 1, CPoint(static_cast<int>(std::lround((p.x + q.x) / 2)),
                                            static_cast<int>(std::lround((p.y + q.y) / 2))));
            return 1;
        }
    }
    const std::vector<POINT> pixels = Pixels();
    for (int i = 0; i < n - 4; ++i) {
        int k = i + 1;
        // Widens the stretch from i until it spans 10 pixels: points 3 pixels apart in a straight
        // row give distances 3, 6, 9 and 12, so k = i + 4.
        while (Distance(i, k) < kReach && k + 1 <= n - 3)
            ++k;
        if (Distance(i, k) < kReach || k > n - 3)
            continue;
        int j = n - 2;
        while (Distance(n - 1, j) < kReach && j - 1 >= k + 1)
            --j;
        // The two stretches must not overlap or share a pixel at k and j, since a common end would
        // count as a crossing.
        if (Distance(n - 1, j) < kReach || j < k + 1 || Same(CVSculptOutline::At(pixels, k), CVSculptOutline::At(pixels, j)))
            continue;
        const POINT first[2] = {CVSculptOutline::At(pixels, i), CVSculptOutline::At(pixels, k)}, last[2] = {CVSculptOutline::At(pixels, n - 1), CVSculptOutline::At(pixels, j)};
        CVPoint2D<double> x;
        if (CVSculptOutline::Intersect(first, last, kParallel, &x) && x.x >= 0 && x.x <= view.Width() && x.y >= 0 &&
            x.y <= view.Height()) {
            StopGenerating(k, j, CPoint(static_cast<int>(std::lround(x.x)), static_cast<int>(std::lround(x.y))));
            return 1;
        }
    }
    return 0;
}

void CVUISculptRegionFreehand::StopGenerating(int start, int end, CPoint point)
{
    FinishExcludeLastPt();
    if (!m_division.ComputeRectangle(m_frame))
        return;
    // The indices were counted before the line was finished, so they are clamped to the points
    // left: the 19 passed for a 20-point line becomes 18 if one point went.
    const int last = m_line.GetNumPoint() - 1;
    DivideTwoRegion_ClosedPath(std::min(start, last), std::min(end, last), point);
    m_divided = 1;
}

int CVUISculptRegionFreehand::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    if ((flags & sculpt::kRight) && m_divided) {
        m_divided = 0;
        if (StartSculpt(*point)) {
            if (CVSculptFrame::SculptManager() == nullptr)
                return 0;
            m_cutSent = 1;
            m_division.SendCut(m_frame);
        }
        m_line.Reset();
        m_anchor.Reset();
        m_division.DropMask();
        return 2;
    }
    return (flags & sculpt::kLeft) ? CVUIFreehandPolyLine::StartDragging(flags, point) : 0;
}

int CVUISculptRegionFreehand::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    if (!(flags & sculpt::kLeft))
        m_hit = HitTest(point);
    UpdateMouseCursor();
    const int result = CVUIFreehandPolyLine::Dragging(flags, point);
    if (m_divided) {
        // A moved outline divides anew; otherwise the pointer picks a side.
        if (result == 10) {
            UpdateVolFP();
            DivideTwoRegion();
        } else {
            ChangeMaskPlane(*point);
        }
        return 2;
    }
    // Lets a traced line close itself in mid-drag by the same test as for clicks; the anchor is
    // written only when it did.
    if (result == 2 && (flags & sculpt::kLeft) && m_line.GetNumPoint() > 3 && IntersectTest())
        UpdateVolFP();
    return result;
}

int CVUISculptRegionFreehand::EndDragging(unsigned int flags, POINT* point)
{
    if (!Active())
        return 0;
    const int result = CVUIFreehandPolyLine::EndDragging(flags, point);
    if (result == 6) {
        UpdateVolFP();
        m_divided = DivideTwoRegion();
    }
    if (m_cutSent) {
        m_cutSent = 0;
        return 2;
    }
    return result;
}

int CVUISculptRegionFreehand::DClick(unsigned int flags, CPoint point)
{
    if (!Active())
        return 0;
    const int result = CVUIFreehandPolyLine::DClick(flags, point);
    UpdateVolFP();
    if (result == 5 || result == 6)
        m_divided = DivideTwoRegion();
    if (m_closedByClick) {
        m_closedByClick = 0;
        return 2;
    }
    return result;
}

int CVUISculptRegionFreehand::DivideTwoRegion_ClosedPath(int start, int end, CPoint point)
{
    m_division.SetRegions(CVSculptOutline::ClosedPath(Pixels(), start, end, point));
    return 1;
}

int CVUISculptRegionFreehand::DivideTwoRegion_OpenPath(CPoint start, CPoint end)
{
    bool sameSide = false;
    std::unique_ptr<CRgn> outline =
        CVSculptOutline::OpenPath(Pixels(), start, end, m_division.GetRectangle(), sameSide, true);
    m_division.SetRegions(std::move(outline), sameSide);
    return 1;
}

// Gives the first later point at least 10 pixels from q, or -1 when the rest of the line stays
// within that reach.
int CVUISculptRegionFreehand::NextFar(const std::vector<POINT>& pixels, int q) const
{
    for (int e = q + 1; e < static_cast<int>(pixels.size()); ++e)
        if (Apart(CVSculptOutline::At(pixels, q), CVSculptOutline::At(pixels, e)) >= kReach)
            return e;
    return -1;
}

// Walks the line for a stretch that the start's extension strikes and closes the loop there, from
// first to the point before e. With first = 2 and a hit on the stretch 20 to 24, the outline takes
// 2 to 23 plus the crossing. Returns 0 as soon as a stretch would need the last point.
int CVUISculptRegionFreehand::DivideAtStartCrossing(const std::vector<POINT>& pixels, int first, const POINT* extension)
{
    const int n = static_cast<int>(pixels.size());
    int q = first + 1;
    // Points on first's own pixel are skipped, as the extension begins there and would touch them
    // at once.
    while (q < n && Same(CVSculptOutline::At(pixels, q), CVSculptOutline::At(pixels, first)))
        ++q;
    for (; q < n; ++q) {
        const int e = NextFar(pixels, q);
        if (e < 0 || e >= n - 1)
            return 0;
        const POINT segment[2] = {CVSculptOutline::At(pixels, q), CVSculptOutline::At(pixels, e)};
        CVPoint2D<double> x;
        if (CVSculptOutline::Intersect(extension, segment, kParallel, &x))
            return DivideTwoRegion_ClosedPath(first, e - 1, CPoint(static_cast<int>(x.x), static_cast<int>(x.y)));
    }
    return 0;
}

// Mirrors the start test: a hit on the stretch from q = 5 keeps points 6 to last and drops the
// tail before them. It gives up with 0 once q or q + 1 lies on the pixel of last, or the stretch
// reaches last - 1.
int CVUISculptRegionFreehand::DivideAtEndCrossing(const std::vector<POINT>& pixels, int last, const POINT* extension)
{
    for (int q = 0; q <= last - 2; ++q) {
        if (Same(CVSculptOutline::At(pixels, q), CVSculptOutline::At(pixels, last)) || Same(CVSculptOutline::At(pixels, q + 1), CVSculptOutline::At(pixels, last)))
            return 0;
        const int e = NextFar(pixels, q);
        if (e < 0 || e >= last - 1)
            return 0;
        const POINT segment[2] = {CVSculptOutline::At(pixels, q), CVSculptOutline::At(pixels, e)};
        CVPoint2D<double> x;
        if (CVSculptOutline::Intersect(extension, segment, kParallel, &x))
            return DivideTwoRegion_ClosedPath(q + 1, last, CPoint(static_cast<int>(x.x), static_cast<int>(x.y)));
    }
    return 0;
}

// Joins ends within 10 pixels; failing that, looks for the start's extension striking the line,
// then the end's, then both meeting, and falls back to an open outline between a and b. Returns 0
// for fewer than two points or without a view rectangle.
int CVUISculptRegionFreehand::DivideTwoRegion()
{
    const int n = m_line.GetNumPoint();
    if (n < 2 || !m_division.ComputeRectangle(m_frame))
        return 0;
    const std::vector<POINT> p = Pixels();
    if (Distance(0, n - 1) <= kReach)
        return DivideTwoRegion_ClosedPath(1, n - 2, p.front());
    // A box rather than a circle: an offset of (8, 8) is near, although the points are 11.3 pixels
    // apart.
    auto nearXY = [this](int a, int b) {
        const CVPoint3D<double> u = m_line.GetPointAt(a), v = m_line.GetPointAt(b);
        return std::fabs(u.x - v.x) < kReach && std::fabs(u.y - v.y) < kReach;
    };
    int first = 1;
    while (nearXY(0, first) && first < n - 3)
        ++first;
    // No direction can be taken from a point on the same pixel, so the far end of the line serves
    // instead; first = n - 1 also switches off the crossing tests below.
    if (Same(p.front(), CVSculptOutline::At(p, first)))
        first = n - 1;
    int last = n - 2;
    while (nearXY(n - 1, last) && last > 0)
        --last;
    if (Same(p.back(), CVSculptOutline::At(p, last)))
        last = 0;
    const RECT border = m_division.GetRectangle();
    const POINT a = CVSculptOutline::Extend(p.front(), CVSculptOutline::At(p, first), border);
    const POINT b = CVSculptOutline::Extend(p.back(), CVSculptOutline::At(p, last), border);
    if (n >= 4 && first < n - 1) {
        const POINT start[2] = {CVSculptOutline::At(p, first), a}, end[2] = {CVSculptOutline::At(p, last), b};
        if (DivideAtStartCrossing(p, first, start))
            return 1;
        if (last >= 2 && DivideAtEndCrossing(p, last, end))
            return 1;
        CVPoint2D<double> x;
        if (!Same(CVSculptOutline::At(p, first), CVSculptOutline::At(p, last)) && first < last && CVSculptOutline::Intersect(start, end, kParallel, &x))
            return DivideTwoRegion_ClosedPath(first, last, CPoint(static_cast<int>(x.x), static_cast<int>(x.y)));
    }
    return DivideTwoRegion_OpenPath(a, b);
}

int CVUISculptRegionFreehand::GetIntersectionPt(CPoint* first, CPoint* second, CVPoint2D<double>* out) const
{
    if (first == nullptr || second == nullptr)
        return 0;
    const POINT s1[2] = {first[0], first[1]}, s2[2] = {second[0], second[1]};
    return CVSculptOutline::Intersect(s1, s2, kParallel, out);
}

int CVUISculptRegionFreehand::GetIntersectionPtbyIndex(int a, int b, CVPoint2D<double>* out) const
{
    const std::vector<POINT> p = Pixels();
    const int n = static_cast<int>(p.size());
    // Takes plain neighbours a and a + 1, not stretches widened to 10 pixels as in
    // IntersectTest(); the last point starts no segment and is refused.
    if (a < 0 || b < 0 || a + 1 >= n || b + 1 >= n)
        return 0;
    const POINT s1[2] = {CVSculptOutline::At(p, a), CVSculptOutline::At(p, a + 1)}, s2[2] = {CVSculptOutline::At(p, b), CVSculptOutline::At(p, b + 1)};
    return CVSculptOutline::Intersect(s1, s2, kParallel, out);
}

int CVUISculptRegionFreehand::UpdateVolFP() { return m_frame.LineToVolume(m_line, m_anchor); }

int CVUISculptRegionFreehand::UpdateImgFP() { return m_frame.ReprojectLine(m_anchor, m_line); }

int CVUISculptRegionFreehand::StartSculptLine(CPtrArray* list)
{
    return CVSculptLineCut::AlongFreehand(m_frame, m_line, m_lineWidth, list);
}

CVPoint2D<double>* CVUISculptRegionFreehand::MakeOffsetList(double zoom, int& count) const
{
    return CVSculptLineCut::FreehandOffsets(zoom, m_lineWidth, count);
}

int CVUISculptRegionFreehand::FindSamePoint(CVVect4D point, int count, CPtrArray* list) const
{
    return CVSculptLineCut::FindSamePoint(point, count, CVSculptLineCut::kFreehandTolerance, list);
}

int CVUISculptRegionFreehand::Update(CVSubject*, std::uint64_t packedId)
{
    CVSculptFrame::Actions actions;
    actions.isShown = [this] { return m_visible; };
    actions.show = [this](int show) { Show(show); };
    actions.reset = [this] { Reset(); };
    actions.reproject = [this] {
        // Only a division of the current tool is redone, and only after the line itself was
        // projected again, since the outline is built from its pixels.
        return IsValidToolAttribute() && m_divided && UpdateImgFP() ? DivideTwoRegion() : 0;
    };
    // Has no condition of its own, so a line not yet divided is projected again too.
    actions.beforeShow = [this] { UpdateImgFP(); };
    actions.elevenFollowsAttribute = true;
    actions.reprojectWhenHidden = true;
    return m_frame.Update(packedId, actions);
}
