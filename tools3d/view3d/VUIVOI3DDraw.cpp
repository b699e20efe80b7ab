// The VOI's picture: each plane cut with the crop box's faces, front faces solid and the others
// dotted, and the screen segments that the hit tests use until the next drawing.
#include "view3d/VUIVOI3D.h"

#include "api/framework/CropParamIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPlane.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <vector>

namespace voi3ddraw {

// The state id under which Draw shows the rotation centre even while m_showCentre is 0.
constexpr unsigned int kCenter = 10804;
constexpr int kCentreRadius = 5;
constexpr double kOutlineReach = 3.0;
// Sum of the x and y distances in pixels, not a straight distance: ends 3 and 3 apart still join,
// 4 and 3 do not.
constexpr int kChainReach = 6;

// The crop box's faces by corner index, each wound so its right-hand normal points outwards.
constexpr int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {1, 2, 6, 5}, {0, 4, 7, 3}, {0, 1, 5, 4}, {3, 7, 6, 2}};

// Rounds half away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3; a bare cast would
// pull negative coordinates towards 0.
int Pixel(double v) { return static_cast<int>(std::lround(v)); }

} // namespace voi3ddraw

// A perspective camera's matrix carries the depth in w: the point on the screen is divided by
// it; an affine one leaves w at 1.
CVVect4D CVUIVOI3D::Project(const CVMatrix4D& m, const CVVect4D& p)
{
    // Setting w to 1 makes the matrix's translation apply in full, whatever w the caller's point
    // carries.
    CVVect4D point = p;
    point.w = 1.0;
    CVVect4D s = m * point;
    // A w within 1e-12 of zero is not divided by, since the quotient would blow up; a w of exactly
    // 1 needs no division.
    if (std::fabs(s.w) > 1e-12 && s.w != 1.0) {
        s.x /= s.w;
        s.y /= s.w;
        s.z /= s.w;
    }
    s.w = 1.0;
    return s;
}

namespace voi3ddraw {

// Winding rule: non-zero winding number.
bool InPolygon(const std::vector<POINT>& polygon, double px, double py)
{
    // An edge counts only if it crosses the row of py, with its lower end included and its upper
    // end not, so a shared corner is not counted twice. For the square (0,0), (10,0), (10,10),
    // (0,10) and the point (5,5), the edge at x = 10 gives a cross of 50 and adds 1; the edge at x
    // = 0 runs back with a positive cross and adds nothing, so winding is 1.
    int winding = 0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const POINT& a = polygon[i];
        const POINT& b = polygon[(i + 1) % n];
        const double cross = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
        if (a.y <= py) {
            if (b.y > py && cross > 0)
                ++winding;
        } else if (b.y <= py && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// Works for corners in either turning order, as -1 counts like 1; three corners on one line
// contain no point.
bool InTriangle(POINT a, POINT b, POINT c, POINT p)
{
    return InPolygon({a, b, c}, p.x, p.y);
}

} // namespace voi3ddraw

// Returns 2 once the outlines are drawn, otherwise 0. Returns before the box test leave the
// segment lists of the last drawing as they are.
int CVUIVOI3D::Draw(CDC* dc)
{
    if (dc == nullptr || m_shown == 0 || CheckVOIOnOff() == 0)
        return 0;
    CVParameter* parameter = ViewParameter();
    CVMatrix4D m;
    CVPlane planes[2];
    if (parameter == nullptr || !ReadMatrix(m) || !ReadPlanes(planes))
        return 0;
    // Starts from the last colour, which stays in use when GetLineColor answers 0.
    COLORREF colour = m_lineColour;
    if (GetLineColor(colour) != 0)
        m_lineColour = colour;
    unsigned int group = 0;
    unsigned int id = 0;
    const bool hasState = ReadState(group, id);
    CVVect4D centre;
    // Comes before the box test, so the centre shows even for a box without extent, and the
    // outlines paint over it.
    if ((m_showCentre != 0 || (hasState && id == voi3ddraw::kCenter)) && ReadCentre(centre))
        DrawRotateCenter(dc, centre, m);
    // Minimum and maximum for x, y and z in turn; the unit cube stands in if GetParam writes
    // nothing.
    double box[6] = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0};
    parameter->GetParam(corbant::kCropApex, box, nullptr);
    // A box without extent holds nothing to outline, nor anything for the hit tests.
    if (!(box[1] > box[0] && box[3] > box[2] && box[5] > box[4])) {
        m_outlineCount[0] = m_outlineCount[1] = m_frontCount = m_frontShare = 0;
        return 0;
    }
    // Corners 0 to 3 go round the box at its lowest z and 4 to 7 repeat them at the highest.
    // kFaces depends on this order: its face {1, 2, 6, 5} holds the four corners at box[1].
    CVVect4D c[8] = {CVVect4D(box[0], box[2], box[4], 1.0), CVVect4D(box[1], box[2], box[4], 1.0),
                     CVVect4D(box[1], box[3], box[4], 1.0), CVVect4D(box[0], box[3], box[4], 1.0),
                     CVVect4D(box[0], box[2], box[5], 1.0), CVVect4D(box[1], box[2], box[5], 1.0),
                     CVVect4D(box[1], box[3], box[5], 1.0), CVVect4D(box[0], box[3], box[5], 1.0)};
    auto drawPlane = [&](const CVPlane& plane) {
        for (const auto& face : voi3ddraw::kFaces) {
            const CVVect4D corners[4] = {c[face[0]], c[face[1]], c[face[2]], c[face[3]]};
            DrawInterLine(dc, plane, corners, m);
        }
    };
    m_frontCount = 0;
    if (GetVOIType() == corbant::kCropModeSlab) {
        m_outlineCount[0] = 0;
        // DrawInterLine takes target 1 as list 0 and target 0 as list 1, so the target must be set
        // before each plane is drawn.
        m_outlineTarget = 1;
        drawPlane(planes[0]);
        // Splits m_front: entries below the share belong to the first plane, those from it on to
        // the second. IsInside pairs across this border.
        m_frontShare = m_frontCount;
        m_outlineCount[1] = 0;
        m_outlineTarget = 0;
        drawPlane(planes[1]);
    } else {
        const CVPlane middle = planes[0].GetCenterPlane(planes);
        m_outlineCount[0] = 0;
        m_outlineCount[1] = 0;
        m_outlineTarget = 1;
        drawPlane(middle);
        // With the share equal to the count there is no second group, so IsInside answers 0 in
        // this mode.
        m_frontShare = m_frontCount;
    }
    return 2;
}

// Cuts one face with the plane and returns how many of its four edges were hit. Only exactly two
// hits give a segment to draw and store.
int CVUIVOI3D::DrawInterLine(CDC* dc, const CVPlane& plane, const CVVect4D* q, const CVMatrix4D& m)
{
    CVVect4D hits[2];
    int crossings = 0;
    for (int i = 0; i < 4; ++i) {
        CVVect4D hit(0.0, 0.0, 0.0, 1.0);
        if (plane.GetIntersectionLine(q[i], q[(i + 1) % 4], &hit) == 1) {
            // hits has room for two points, while the count goes on so that a third hit is noticed
            // and the face dropped.
            if (crossings < 2)
                hits[crossings] = hit;
            ++crossings;
        }
    }
    if (crossings != 2)
        return crossings;
    const CVVect4D s0 = Project(m, q[0]);
    const CVVect4D s1 = Project(m, q[1]);
    const CVVect4D s2 = Project(m, q[2]);
    const CVVect4D a = s1 - s0;
    const CVVect4D b = s2 - s1;
    // The turning sense of the projected corners tells the side. Scaled by 100, face {0, 3, 2, 1}
    // of the unit cube gives a = (0, 100) and b = (100, 0), so -10000 and front; {4, 5, 6, 7}
    // gives 10000. An edge-on face gives 0 and counts as not front.
    const bool front = a.x * b.y - a.y * b.x < 0.0;
    const CVVect4D p0 = Project(m, hits[0]);
    const CVVect4D p1 = Project(m, hits[1]);
    const Segment segment{voi3ddraw::Pixel(p0.x), voi3ddraw::Pixel(p0.y), voi3ddraw::Pixel(p1.x), voi3ddraw::Pixel(p1.y)};
    if (dc != nullptr) {
        CPen pen;
        // GDI draws a dotted pen as dots only at width 1, hence the thinner line for the other
        // faces.
        pen.CreatePen(front ? PS_SOLID : PS_DOT, front ? 2 : 1, m_lineColour);
        const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
        const int mode = dc->SetBkMode(TRANSPARENT);
        dc->MoveTo(segment.x1, segment.y1);
        dc->LineTo(segment.x2, segment.y2);
        dc->SetBkMode(mode);
    }
    const int list = m_outlineTarget == 1 ? 0 : 1;
    // Segments beyond the array's end are still drawn, just not kept for the hit tests.
    if (m_outlineCount[list] < kMaxOutline)
        m_outline[list][m_outlineCount[list]++] = segment;
    if (front && m_frontCount < kMaxFront)
        m_front[m_frontCount++] = segment;
    return crossings;
}

void CVUIVOI3D::DrawRotateCenter(CDC* dc, const CVVect4D& centre, const CVMatrix4D& m)
{
    const CVVect4D s = Project(m, centre);
    const int x = voi3ddraw::Pixel(s.x);
    const int y = voi3ddraw::Pixel(s.y);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(200, 200, 255));
    CBrush brush;
    brush.CreateSolidBrush(RGB(100, 100, 200));
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
    const int mode = dc->SetBkMode(TRANSPARENT);
    const int r = voi3ddraw::kCentreRadius;
    dc->Ellipse(x - r, y - r, x + r, y + r);
    dc->SetBkMode(mode);
}

int CVUIVOI3D::IsOnLine3(POINT point) const
{
    const double px = point.x;
    const double py = point.y;
    for (int list = 0; list < 2; ++list)
        for (int i = 0; i < m_outlineCount[list]; ++i) {
            const Segment& s = m_outline[list][i];
            double distance = 0.0;
            // Ends are whole pixels, so this means equal x; the slope below would divide by zero.
            if (std::abs(s.x2 - s.x1) < 0.001) {
                distance = std::fabs(px - s.x2);
            } else {
                const double slope = static_cast<double>(s.y2 - s.y1) / (s.x2 - s.x1);
                // Distance to the endless line: for (0,0) to (10,10) and the point (6,4) it is 2 /
                // 1.414, about 1.41, within reach.
                distance = std::fabs(slope * (px - s.x1) + s.y1 - py) / std::sqrt(slope * slope + 1.0);
            }
            // One range is enough because a level segment has no y range and an upright one no x
            // range; a point beyond both is off the end.
            const bool betweenX = (px > s.x1 && px < s.x2) || (px > s.x2 && px < s.x1);
            const bool betweenY = (py > s.y1 && py < s.y2) || (py > s.y2 && py < s.y1);
            if (distance < voi3ddraw::kOutlineReach && (betweenX || betweenY))
                return 1;
        }
    return 0;
}

// Chains each list's segments end to end into a polygon and tests the point against it; fewer than
// three segments enclose nothing.
int CVUIVOI3D::IsOnPlane(POINT point) const
{
    for (int list = 0; list < 2; ++list) {
        const int count = m_outlineCount[list];
        if (count <= 2)
            continue;
        const Segment* segments = m_outline[list];
        std::vector<POINT> polygon = {POINT{segments[0].x1, segments[0].y1}, POINT{segments[0].x2, segments[0].y2}};
        // Only the first element becomes true, the rest false: segment 0 already started the
        // polygon.
        bool taken[kMaxOutline] = {true};
        auto near = [](const POINT& a, int x, int y) { return std::abs(a.x - x) + std::abs(a.y - y) <= voi3ddraw::kChainReach; };
        // A pass adds at least one segment while a fitting one is left, so count passes are enough
        // whatever order the faces came in.
        for (int pass = 0; pass < count; ++pass)
            for (int i = 0; i < count; ++i) {
                if (taken[i])
                    continue;
                const POINT last = polygon.back();
                if (near(last, segments[i].x1, segments[i].y1)) {
                    polygon.push_back(POINT{segments[i].x2, segments[i].y2});
                    taken[i] = true;
                } else if (near(last, segments[i].x2, segments[i].y2)) {
                    polygon.push_back(POINT{segments[i].x1, segments[i].y1});
                    taken[i] = true;
                }
            }
        if (polygon.size() > 2 && voi3ddraw::InPolygon(polygon, point.x, point.y))
            return 1;
    }
    return 0;
}

// Pairs each front segment of the first plane with each of the second. The three triangles fill
// the four-sided area between them whichever way round the second segment runs.
int CVUIVOI3D::IsInside(POINT point) const
{
    for (int i = 0; i < m_frontShare; ++i)
        for (int j = m_frontShare; j < m_frontCount; ++j) {
            const POINT p0{m_front[i].x1, m_front[i].y1};
            const POINT p1{m_front[i].x2, m_front[i].y2};
            const POINT q0{m_front[j].x1, m_front[j].y1};
            const POINT q1{m_front[j].x2, m_front[j].y2};
            if (voi3ddraw::InTriangle(p0, p1, q0, point) || voi3ddraw::InTriangle(p0, p1, q1, point) ||
                voi3ddraw::InTriangle(p0, q0, q1, point))
                return 1;
        }
    return 0;
}
