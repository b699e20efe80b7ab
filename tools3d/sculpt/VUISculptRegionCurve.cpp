/*
 * Turns a clicked spline into two view regions and sends the cut for the picked one. Select()
 * closes the curve on its start or on a crossing; otherwise EndDragging() or DClick() calls
 * DivideTwoRegion() when drawing ends. Once m_divided is set, pointer moves pick a side and a
 * right press cuts and clears the outline. The geometry runs on sparse points, 32 to a control
 * segment, while m_anchor keeps the curve in the volume so that Update() can reproject it and
 * divide again; it has to be refreshed after an edit.
 */
#include "sculpt/VUISculptRegionCurve.h"

#include "api/render2d/VView.h"
#include "base/PtrArray.h"
#include "sculpt/SculptLineCut.h"
#include "sculpt/SculptOutline.h"
#include "ui/Rgn.h"

#include <cmath>

namespace {

constexpr int kPerSpan = 32; // sparse points of each control segment
// In square pixels, so ends less than about 14.1 pixels apart count as joined: an offset of (10,
// 9) gives 181 and closes, (10, 10) gives 200 and stays open.
constexpr int kClosedSquared = 200;

} // namespace

CVUISculptRegionCurve::CVUISculptRegionCurve(CVView* view)
    : CVSculptRegionTool(view)
{
    Reset();
}

CVUISculptRegionCurve::~CVUISculptRegionCurve() { m_anchor.Reset(); }

int CVUISculptRegionCurve::Reset()
{
    // Anchor, division and flag go together with the curve: a flag left set would make the next
    // right press try to cut.
    m_anchor.Reset();
    m_division.Clear(true);
    m_divided = 0;
    return CVUICurve::Reset();
}

int CVUISculptRegionCurve::Show(int show)
{
    m_visible = show;
    return 2;
}

int CVUISculptRegionCurve::HitTest(POINT* point) { return IsValidToolAttribute() ? CVUICurve::HitTest(point) : 0; }

int CVUISculptRegionCurve::Wheel(unsigned int flags, short delta, CPoint point)
{
    return Active() ? CVUICurve::Wheel(flags, delta, point) : 0;
}

int CVUISculptRegionCurve::Draw(CDC* dc)
{
    if (!m_visible)
        return 0;
    if (m_divided && m_hitPart != kHitCentre)
        DrawSlantingLine(dc);
    return CVUICurve::Draw(dc);
}

void CVUISculptRegionCurve::UpdateMouseCursor() { m_frame.ChangeCurveCursor(m_curveMode, m_hitPart, m_divided != 0); }

std::vector<POINT> CVUISculptRegionCurve::Sparse()
{
    CPtrArray sparse;
    m_curve.GetSparsePoint(&sparse);
    return CVSculptOutline::TakeTruncated(sparse);
}

int CVUISculptRegionCurve::Select(POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    m_closedByClick = 0;
    const int result = CVUICurve::Select(point);
    // The last point is dropped on closing, so the newest click counts as point n - 2: with n = 5,
    // point 3 is compared with point 0.
    const int n = m_curve.GetNumPoint();
    if (n <= 3 || m_curveMode != kModeDrawing)
        return result;
    const CVPoint3D<double> first = m_curve.GetPointAt(0), back = m_curve.GetPointAt(n - 2);
    if (std::sqrt((first.x - back.x) * (first.x - back.x) + (first.y - back.y) * (first.y - back.y) +
                  (first.z - back.z) * (first.z - back.z)) < 1.0) {
        StopGeneratingByClosing();
        m_closedByClick = 1;
        UpdateVolCurve();
        return 1;
    }
    if (CloseOnCrossing()) {
        UpdateVolCurve();
        return 1;
    }
    return result;
}

bool CVUISculptRegionCurve::CloseOnCrossing()
{
    const int n = m_curve.GetNumPoint();
    const CRect view = m_view != nullptr ? m_view->GetPosition() : CRect();
    // Segment n - 3 ends at the newest click and is tested against those before its neighbour,
    // with which it shares a control point. With n = 6, segment 3 is tested against segments 0 and
    // 1.
    for (int i = 0; i < n - 4; ++i) {
        CVPoint3D<double> at;
        CPoint indices;
        if (!GetIntersectionPtbyIndex(i, n - 3, &at, &indices))
            continue;
        if (at.x < 0 || at.x > view.Width() || at.y < 0 || at.y > view.Height())
            continue;
        m_curve.DeletePoint(n - 1);
        m_curve.MakeSamplePoint(1.0);
        m_curveMode = kModeEditable;
        const std::vector<POINT> sparse = Sparse();
        // The indices date from before the point was deleted, hence the range check. Indices (10,
        // 100) mean a crossing between samples 10 and 11 and between 100 and 101, so the outline
        // runs from 11 to 100 with sample 10 as its corner.
        if (m_division.ComputeRectangle(m_frame) && indices.x >= 0 && indices.x < static_cast<int>(sparse.size())) {
            DivideClosed(indices.x + 1, indices.y, CVSculptOutline::At(sparse, indices.x), sparse);
            m_divided = 1;
        }
        return true;
    }
    return false;
}

void CVUISculptRegionCurve::StopGeneratingByClosing()
{
    m_curve.DeletePoint(m_curve.GetNumPoint() - 1);
    m_curve.MakeSamplePoint(1.0);
    m_curveMode = kModeEditable;
    const std::vector<POINT> sparse = Sparse();
    // Without a view rectangle the curve stays closed for editing but undivided. With 97 samples
    // the path takes 1 to 95 and the first sample as corner; 0 and 96 would only double that
    // corner.
    if (sparse.empty() || !m_division.ComputeRectangle(m_frame))
        return;
    // From the start along the curve up to the last sparse point, which lies on the start.
    DivideClosed(1, static_cast<int>(sparse.size()) - 2, sparse.front(), sparse);
    m_divided = 1;
}

int CVUISculptRegionCurve::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    if ((flags & sculpt::kLeft) || ((flags & sculpt::kRight) && !m_divided))
        return CVUICurve::StartDragging(flags, point);
    if (!(flags & sculpt::kRight))
        return 0;
    m_divided = 0;
    if (StartSculpt(*point)) {
        if (CVSculptFrame::SculptManager() == nullptr)
            return 0;
        // Makes EndDragging() swallow the release of this button before it reaches the base, whose
        // curve is gone by then.
        m_cutSent = 1;
        m_division.SendCut(m_frame);
    }
    m_curve.Reset();
    m_anchor.Reset();
    m_division.DropMask();
    return 2;
}

int CVUISculptRegionCurve::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || !Active())
        return 0;
    // Not tested again while the left button is down, so the part grabbed is not lost here when
    // the pointer runs off it.
    if (!(flags & sculpt::kLeft))
        m_hitPart = CVUICurve::HitTest(point);
    UpdateMouseCursor();
    if (!m_divided)
        return CVUICurve::Dragging(flags, point);
    const int result = CVUICurve::Dragging(flags, point);
    // A moved control point or curve divides anew; otherwise the pointer picks a side.
    if (result == 14 || result == 15) {
        UpdateVolCurve();
        DivideTwoRegion();
    } else {
        ChangeMaskPlane(*point);
    }
    return 2;
}

int CVUISculptRegionCurve::EndDragging(unsigned int flags, POINT* point)
{
    if (!Active())
        return 0;
    if (m_cutSent) {
        m_cutSent = 0;
        return 2;
    }
    const int result = CVUICurve::EndDragging(flags, point);
    if ((result == 7 || result == 8) && !m_divided) {
        UpdateVolCurve();
        m_divided = DivideTwoRegion();
    } else if (result == 9) {
        m_divided = 0;
    }
    return result;
}

int CVUISculptRegionCurve::DClick(unsigned int flags, CPoint point)
{
    if (!Active())
        return 0;
    const int result = CVUICurve::DClick(flags, point);
    UpdateVolCurve();
    if ((result == 7 || result == 8) && !m_divided)
        m_divided = DivideTwoRegion();
    if (m_closedByClick) {
        m_closedByClick = 0;
        return 2;
    }
    return result;
}

int CVUISculptRegionCurve::DivideClosed(int start, int end, POINT point, const std::vector<POINT>& sparse)
{
    m_division.SetRegions(CVSculptOutline::ClosedPath(sparse, start, end, point));
    return 1;
}

int CVUISculptRegionCurve::DivideOpen(POINT start, POINT end, const std::vector<POINT>& sparse)
{
    bool sameSide = false;
    // Kept as a statement of its own, because argument evaluation order is not fixed and sameSide
    // must be set before SetRegions() receives it.
    std::unique_ptr<CRgn> outline = CVSculptOutline::OpenPath(sparse, start, end, m_division.GetRectangle(), sameSide);
    m_division.SetRegions(std::move(outline), sameSide);
    return 1;
}

int CVUISculptRegionCurve::DivideTwoRegion_ClosedPath(int start, int end, CPoint point, CPtrArray* sparse)
{
    return DivideClosed(start, end, point, CVSculptOutline::Truncated(sparse));
}

int CVUISculptRegionCurve::DivideTwoRegion_OpenPath(CPoint start, CPoint end, CPtrArray* sparse)
{
    return DivideOpen(start, end, CVSculptOutline::Truncated(sparse));
}

int CVUISculptRegionCurve::CrossSparse(const POINT* segment, const std::vector<POINT>& sparse, int from, int to,
                                       POINT& at)
{
    // The range is clipped to the list, so one that starts past its end finds nothing. The first
    // hit wins and its point is cut to whole pixels; at stays unwritten when the result is -1.
    for (int s = std::max(0, from); s < to && s + 1 < static_cast<int>(sparse.size()); ++s) {
        const POINT other[2] = {CVSculptOutline::At(sparse, s), CVSculptOutline::At(sparse, s + 1)};
        CVPoint2D<double> x;
        if (CVSculptOutline::Intersect(segment, other, 0.0, &x)) {
            at = {static_cast<LONG>(x.x), static_cast<LONG>(x.y)};
            return s;
        }
    }
    return -1;
}

// Tries the closings in order: ends nearly joined, two control segments crossing, one extended end
// striking the curve, both extensions meeting. Only when none applies is the outline built as an
// open path. Returns 0 without a view rectangle or without samples.
int CVUISculptRegionCurve::DivideTwoRegion()
{
    if (!m_division.ComputeRectangle(m_frame))
        return 0;
    const std::vector<POINT> s = Sparse();
    const int e = static_cast<int>(s.size());
    if (e < 1)
        return 0;
    const POINT f = s.front(), g = s.back();
    if ((g.x - f.x) * (g.x - f.x) + (g.y - f.y) * (g.y - f.y) < kClosedSquared)
        return DivideClosed(1, e - 1, f, s);
    // The direction at each end is taken over up to five samples, since neighbours cut to whole
    // pixels can coincide. With 97 samples the start uses sample 5 and the end sample 91.
    const int k = e > 5 ? 5 : e - 1;
    const RECT border = m_division.GetRectangle();
    const POINT a = CVSculptOutline::Extend(f, CVSculptOutline::At(s, k), border);
    const POINT b = CVSculptOutline::Extend(g, CVSculptOutline::At(s, e - 1 - k), border);
    const int n = m_curve.GetNumPoint();
    if (n < 4)
        return DivideOpen(a, b, s);
    // Neighbouring segments share a control point, so j starts at i + 2; with n = 4 only segments
    // 0 and 2 are compared.
    for (int i = 0; i <= n - 4; ++i)
        for (int j = i + 2; j <= n - 2; ++j) {
            CVPoint3D<double> at;
            CPoint indices;
            if (GetIntersectionPtbyIndex(i, j, &at, &indices))
                return DivideClosed(indices.x + 1, indices.y, CVSculptOutline::At(s, indices.x), s);
        }
    // With n = 5 the start is tested from sample 64 up to 128 and the end from 0 up to 64, which
    // leaves out the segment each end belongs to and the one next to it.
    const POINT start[2] = {f, a}, end[2] = {g, b};
    POINT x;
    // The start's extension against control segments 2 on, the end's against those up to n - 4.
    if (const int hit = CrossSparse(start, s, 2 * kPerSpan, std::min((n - 1) * kPerSpan, e - 1), x); hit >= 0)
        return DivideClosed(0, hit, x, s);
    if (const int hit = CrossSparse(end, s, 0, std::min((n - 3) * kPerSpan, e - 1), x); hit >= 0)
        return DivideClosed(hit, e - 1, x, s);
    CVPoint2D<double> meet;
    if (!(f.x == g.x && f.y == g.y) && CVSculptOutline::Intersect(start, end, 0.0, &meet))
        return DivideClosed(0, e - 1, {static_cast<LONG>(meet.x), static_cast<LONG>(meet.y)}, s);
    return DivideOpen(a, b, s);
}

int CVUISculptRegionCurve::GetIntersectionPt(CPoint* first, CPoint* second, CVPoint2D<double>* out) const
{
    if (first == nullptr || second == nullptr)
        return 0;
    const POINT s1[2] = {first[0], first[1]}, s2[2] = {second[0], second[1]};
    return CVSculptOutline::Intersect(s1, s2, 0.0, out);
}

int CVUISculptRegionCurve::GetIntersectionPt(CVPoint3D<double>* first, CVPoint3D<double>* second,
                                             CVPoint3D<double>* out) const
{
    if (first == nullptr || second == nullptr)
        return 0;
    auto pixel = [](const CVPoint3D<double>& p) { return POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)}; };
    const POINT s1[2] = {pixel(first[0]), pixel(first[1])}, s2[2] = {pixel(second[0]), pixel(second[1])};
    CVPoint2D<double> at;
    if (!CVSculptOutline::Intersect(s1, s2, 0.0, &at))
        return 0;
    if (out != nullptr)
        *out = {at.x, at.y, 0.0};
    return 1;
}

int CVUISculptRegionCurve::GetIntersectionPtbyIndex(int a, int b, CVPoint3D<double>* out, CPoint* indices)
{
    m_curve.MakeSamplePoint(1.0);
    const std::vector<POINT> s = Sparse();
    const int e = static_cast<int>(s.size());
    // Sample 32b + 32 must exist: with 97 samples b = 2 needs sample 96 and passes, while b = 3 is
    // refused. Segment a must also be the earlier one.
    if (a < 0 || kPerSpan * a + kPerSpan >= e || kPerSpan * b + kPerSpan >= e || a >= b)
        return 0;
    for (int i = kPerSpan * a; i < kPerSpan * a + kPerSpan; ++i) {
        const POINT segment[2] = {CVSculptOutline::At(s, i), CVSculptOutline::At(s, i + 1)};
        POINT at;
        const int j = CrossSparse(segment, s, kPerSpan * b, kPerSpan * b + kPerSpan, at);
        if (j < 0)
            continue;
        CVPoint2D<double> exact;
        const POINT other[2] = {CVSculptOutline::At(s, j), CVSculptOutline::At(s, j + 1)};
        // CrossSparse() gives a point cut to whole pixels, so the crossing is computed again to
        // keep its fraction.
        CVSculptOutline::Intersect(segment, other, 0.0, &exact);
        if (out != nullptr)
            *out = {exact.x, exact.y, 0.0};
        if (indices != nullptr)
            *indices = CPoint(i, j);
        return 1;
    }
    return 0;
}

int CVUISculptRegionCurve::UpdateVolCurve() { return m_frame.LineToVolume(m_curve, m_anchor); }

int CVUISculptRegionCurve::UpdateImgCurve() { return m_frame.ReprojectLine(m_anchor, m_curve); }

int CVUISculptRegionCurve::StartSculptLine(CPtrArray* list)
{
    return CVSculptLineCut::AlongCurve(m_frame, m_curve, m_lineWidth, list);
}

CVPoint2D<double>* CVUISculptRegionCurve::MakeOffsetList(double zoom, int& count) const
{
    return CVSculptLineCut::CurveOffsets(zoom, m_lineWidth, count);
}

int CVUISculptRegionCurve::FindSamePoint(CVVect4D point, int count, double tolerance, CPtrArray* list) const
{
    return CVSculptLineCut::FindSamePoint(point, count, tolerance, list);
}

int CVUISculptRegionCurve::Update(CVSubject*, std::uint64_t packedId)
{
    CVSculptFrame::Actions actions;
    actions.isShown = [this] { return m_visible; };
    actions.show = [this](int show) { Show(show); };
    actions.reset = [this] { Reset(); };
    // The && binds before the ?:, so an undivided curve is not reprojected, and a failed
    // reprojection answers 0 without touching the division.
    actions.reproject = [this] { return m_divided && UpdateImgCurve() ? DivideTwoRegion() : 0; };
    actions.elevenFollowsAttribute = true;
    actions.reprojectWhenHidden = true;
    return m_frame.Update(packedId, actions);
}
