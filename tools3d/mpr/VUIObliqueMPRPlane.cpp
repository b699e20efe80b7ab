// The oblique tool's plane: the cut line clipped to the image, the plane's corners in the
// volume, their orientation, scrolling along the normal and the exchange with the unit.
#include "mpr/VUIObliqueMPR.h"

#include "api/framework/MPRParamIds.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "mpr/MPRPointArray.h"
#include "mpr/MPRToolLookups.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VView.h"
#include "api/render3d/VCoordinateConverter.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace obliquemprplane {

constexpr double kPi = 3.14159265358979323846;

CVVect4D Vect(const CVPoint3D<double>& p)
{
    return CVVect4D(p.x, p.y, p.z, 1.0);
}

// Drops w without dividing by it, so this suits matrices that leave w at 1.
CVPoint3D<double> Point(const CVVect4D& v)
{
    return CVPoint3D<double>(v.x, v.y, v.z);
}

// The signed axes of the two edges, the second's secondary axis when both share one; false
// for an edge of no length.
bool EdgeAxes(const CVPoint3D<double>* c, double scale, int& a, int& b)
{
    // The depth is scaled before the edges are normalised, so the factor can change which axis an
    // edge follows most.
    CVVect4D u(c[1].x - c[0].x, c[1].y - c[0].y, (c[1].z - c[0].z) * scale);
    CVVect4D v(c[2].x - c[0].x, c[2].y - c[0].y, (c[2].z - c[0].z) * scale);
    if (u.Normalize() == 0 || v.Normalize() == 0)
        return false;
    a = u.GetPrincipalAxisWithSign();
    b = v.GetPrincipalAxisWithSign();
    // ReCalcSample tells the pair of axes by the sum of their numbers: 3 is axes 1 and 2, 4 is 1
    // and 3, 5 is 2 and 3. This works only for two different axes, as 2 and 2 would also make 4.
    if (std::abs(a) == std::abs(b))
        b = v.GetSecondaryAxisWithSign(a);
    return true;
}

} // namespace obliquemprplane

int CVUIObliqueMPR::CalcIntersectPt(CVPoint2D<double>* ends, CPoint p, double offset)
{
    using namespace obliquemprplane;
    IVParameter* params = mpr::ParamsOf(m_pView);
    double x[2] = {0.0, 0.0}, y[2] = {0.0, 0.0};
    if (params != nullptr) {
        params->GetParam(FUId(corbant::kViewing3DExtentU), x, nullptr);
        params->GetParam(FUId(corbant::kViewing3DExtentV), y, nullptr);
    }
    // An image of no extent, or a line beside it, has no cut: the unit keeps its last plane
    // rather than one made up of fallback points.
    if (!(x[0] < x[1]) || !(y[0] < y[1]))
        return 0;
    double a = CVUIOblique::m_angle + offset;
    // Brings a turned angle back below 180, so that 100 turned by 80 meets the test for a
    // horizontal line. Angles below 0 stay as they are; the tangent repeats every 180 degrees.
    if (a >= 180.0)
        a -= 180.0;
    // Level and upright lines are solved apart: the general case divides by the slope, which is
    // nearly 0 here, and the tangent has no value at 90.
    if (a == 0.0) {
        if (p.y < y[0] || p.y > y[1])
            return 0;
        ends[0] = CVPoint2D<double>{x[0], static_cast<double>(p.y)};
        ends[1] = CVPoint2D<double>{x[1], static_cast<double>(p.y)};
        return 1;
    }
    if (a == 90.0) {
        if (p.x < x[0] || p.x > x[1])
            return 0;
        ends[0] = CVPoint2D<double>{static_cast<double>(p.x), y[0]};
        ends[1] = CVPoint2D<double>{static_cast<double>(p.x), y[1]};
        return 1;
    }
    // Slope in image coordinates, where y grows downwards. At 45 degrees it is -1: through (100,
    // 100) on an image from 0 to 511 the line meets the left edge at (0, 200) and the top at (200,
    // 0).
    const double t = std::tan((180.0 - a) * kPi / 180.0);
    CVPoint2D<double> found[2];
    int count = 0;
    // Keeps the first two hits, left and right edges before top and bottom. They are collected
    // apart from the result, so the caller's ends stay untouched when fewer than two are found.
    auto take = [&](double px, double py, bool inside) {
        if (count < 2 && inside)
            found[count++] = CVPoint2D<double>{px, py};
    };
    for (const double edge : {x[0], x[1]}) {
        const double py = p.y + t * (edge - p.x);
        take(edge, py, y[0] <= py && py <= y[1]);
    }
    for (const double edge : {y[0], y[1]}) {
        const double px = p.x + (edge - p.y) / t;
        take(px, edge, x[0] <= px && px <= x[1]);
    }
    if (count < 2)
        return 0;
    ends[0] = found[0];
    ends[1] = found[1];
    return 1;
}

// Works on the corners in place. An edge of no length has no axis, so such corners are left as
// they are and the result is still 1.
int CVUIObliqueMPR::ReCalcSample(CVPoint3D<double>* c, double scale)
{
    using namespace obliquemprplane;
    int a = 0, b = 0;
    if (!EdgeAxes(c, scale, a, b))
        return 1;
    const int s = std::abs(a) + std::abs(b);
    // Puts the edge on the lower axis first: axes 3 and 1 make the sum 4 with 3 in front, so the
    // edges change places.
    if ((s == 3 && std::abs(a) == 2) || (s == 4 && std::abs(a) == 3) || (s == 5 && std::abs(a) == 3))
        std::swap(c[1], c[2]);
    // The axes are taken again after the swap, because a shared axis is resolved in favour of
    // whichever edge is first.
    if (!EdgeAxes(c, scale, a, b))
        return 1;
    const int t = std::abs(a) + std::abs(b);
    const bool flipFirst = (t == 3 && a == -1) || (t == 4 && a == -1) || (t == 5 && a == -2);
    const bool flipSecond = (t == 3 && b == 2) || ((t == 4 || t == 5) && b == -3);
    // Reverses the first edge without moving the plane: the origin goes to its far end and the
    // third corner to the opposite corner of the parallelogram. Corners (10,0,0), (0,0,0),
    // (10,0,5) become (0,0,0), (10,0,0), (0,0,5).
    if (flipFirst) {
        const CVPoint3D<double> c0 = c[0], c1 = c[1], c2 = c[2];
        c[0] = c1;
        c[1] = c0;
        c[2] = CVPoint3D<double>(c1.x + c2.x - c0.x, c1.y + c2.y - c0.y, c1.z + c2.z - c0.z);
    }
    // Reverses the second edge in the same way. It reads the corners afresh, so it builds on the
    // first reversal when both apply.
    if (flipSecond) {
        const CVPoint3D<double> c0 = c[0], c1 = c[1], c2 = c[2];
        c[0] = c2;
        c[1] = CVPoint3D<double>(c2.x + c1.x - c0.x, c2.y + c1.y - c0.y, c2.z + c1.z - c0.z);
        c[2] = c0;
    }
    return 1;
}

// The clipped line gives the first edge and the volume's depth in the view the second. Corners go
// from view coordinates through NVS to GCS, are oriented there and then go on to RVS.
bool CVUIObliqueMPR::PlaneCorners(CPoint centre, double angleOffset, CVPoint3D<double> corners[3])
{
    using namespace obliquemprplane;
    IVParameter* params = mpr::ParamsOf(m_pView);
    CVPoint2D<double> ends[2];
    if (params == nullptr || CalcIntersectPt(ends, centre, angleOffset) == 0)
        return false;
    CVCoordinateConverter* converter = mpr::ConverterOf(m_pView);
    if (converter == nullptr)
        return false;
    double z[2] = {0.0, 0.0};
    params->GetParam(FUId(corbant::kViewing3DExtentW), z, nullptr);
    CVMatrix4D toView;
    params->GetParam(FUId(corbant::kViewing3DMatrix), &toView, nullptr);
    CVMatrix4D toNvs;
    // A view matrix without an inverse leaves no way back to the volume, so there is no plane.
    if (toView.TryInverse(toNvs) == 0)
        return false;
    const CVMatrix4D toGantry = converter->GetMatrixNVStoGCS() * toNvs;
    corners[0] = Point(toGantry * CVVect4D(ends[0].x, ends[0].y, z[0], 1.0));
    corners[1] = Point(toGantry * CVVect4D(ends[1].x, ends[1].y, z[0], 1.0));
    corners[2] = Point(toGantry * CVVect4D(ends[0].x, ends[0].y, z[1], 1.0));
    // Has to come before the step to RVS, since the axes that decide the order are those of GCS.
    ReCalcSample(corners, 1.0);
    const CVMatrix4D toRvs = converter->GetMatrixGCStoRVS();
    for (int i = 0; i < 3; ++i)
        corners[i] = Point(toRvs * Vect(corners[i]));
    return true;
}

// Writes nothing when the line misses the image, so the unit keeps its last plane; the batch
// version writes a zero plane in that case.
int CVUIObliqueMPR::MakeSamplePoint()
{
    using namespace obliquemprplane;
    IVParameter* params = mpr::ParamsOf(m_pView);
    CVPoint3D<double> corners[3];
    if (m_enabled == 0 || params == nullptr || !PlaneCorners(m_centre, 0.0, corners))
        return 0;
    mpr::PointArray plane;
    for (const CVPoint3D<double>& c : corners)
        plane.Add(c);
    int one = 1;
    params->SetParam(MPRId(corbant::kMPRPlaneFlag), &m_planeFlag, nullptr);
    params->SetParam(MPRId(corbant::kMPRPlane), &plane.array, &one);
    params->SetParam(OwnerId(corbant::kMPRKeptValueB), &one, nullptr);
    return 2;
}

// Stores the centre in NVS rather than in pixels, so that UpdateDataOblCenter can place it again
// under another view matrix. The owner name goes with it, and ScrollImage acts only for the tool
// whose name is stored.
int CVUIObliqueMPR::SetObliqueToParam()
{
    using namespace obliquemprplane;
    IVParameter* params = mpr::ParamsOf(m_pView);
    if (params == nullptr)
        return 0;
    CVMatrix4D toView;
    params->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, corbant::kViewing3DMatrix, 0), &toView, nullptr);
    CVMatrix4D toNvs;
    if (toView.TryInverse(toNvs) == 0)
        return 0;
    const CVVect4D q = toNvs * CVVect4D(m_centre.x, m_centre.y, 0.0, 1.0);
    CString owner = GetOwnerName();
    params->SetParam(OwnerId(corbant::kMPRObliqueOwner), &owner, nullptr);
    double centre[3] = {q.x, q.y, q.z};
    params->SetParam(FUId(corbant::kMPRObliqueCentre), centre, nullptr);
    return 2;
}

int CVUIObliqueMPR::UpdateDataOblCenter(IVParameter* params)
{
    using namespace obliquemprplane;
    CVMatrix4D toView;
    params->GetParam(FUId(corbant::kViewing3DMatrix), &toView, nullptr);
    double q[3] = {0.0, 0.0, 0.0};
    params->GetParam(FUId(corbant::kMPRObliqueCentre), q, nullptr);
    const CVVect4D p = toView * CVVect4D(q[0], q[1], q[2], 1.0);
    m_centre = CPoint(static_cast<int>(p.x), static_cast<int>(p.y));
    // The exact position restarts from the whole pixel, dropping any fraction gathered by
    // scrolling.
    m_exactX = m_centre.x;
    m_exactY = m_centre.y;
    return 2;
}

void CVUIObliqueMPR::ClearObliqueLine()
{
    using namespace obliquemprplane;
    IVParameter* params = mpr::ParamsOf(m_pView);
    if (params == nullptr)
        return;
    CString empty;
    params->SetParam(OwnerId(corbant::kMPRObliqueOwner), &empty, nullptr);
    // Three corners at the origin are the cleared plane, the same one the batch writes for a plane
    // beside the image.
    mpr::PointArray cleared;
    for (int i = 0; i < 3; ++i)
        cleared.Add(CVPoint3D<double>(0.0, 0.0, 0.0));
    int one = 1;
    params->SetParam(MPRId(corbant::kMPRPlane), &cleared.array, &one);
    params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), 3, corbant::kMPRCleared, 0), nullptr, nullptr);
    Reset();
}

int CVUIObliqueMPR::ScrollImage(double d)
{
    using namespace obliquemprplane;
    IVParameter* params = mpr::ParamsOf(m_pView);
    if (params == nullptr || m_pView == nullptr || ReadOwner(params) != GetOwnerName())
        return 0;
    const CRect view = m_pView->GetPosition();
    const double r = std::fmod(180.0 - CVUIOblique::m_angle, 180.0);
    POINT a{}, b{};
    // Steep lines are solved for x and flat ones for y, which keeps the tangent near or below 1
    // and away from its pole at 90 degrees.
    if (r >= 46.0 && r <= 134.0) {
        const double t = std::tan((90.0 - r) * kPi / 180.0);
        a = POINT{static_cast<LONG>(m_centre.x + t * (0 - m_centre.y)), 0};
        b = POINT{static_cast<LONG>(m_centre.x + t * (view.Height() - m_centre.y)), static_cast<LONG>(view.Height())};
    } else {
        const double t = std::tan(r * kPi / 180.0);
        a = POINT{0, static_cast<LONG>(m_centre.y + t * (0 - m_centre.x))};
        b = POINT{static_cast<LONG>(view.Width()), static_cast<LONG>(m_centre.y + t * (view.Width() - m_centre.x))};
    }
    const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
    // A view of no size gives a line of no length, and the division below would make the centre
    // NaN.
    if (dx == 0.0F && dy == 0.0F)
        return 0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Moves at right angles to the line: an upright line goes right by d, a level one up by d. The
    // fraction is kept in the exact position, so steps of 0.4 from 100 reach pixel 101 at the
    // third step, where a truncated centre would never move.
    m_exactX += d * (dy / length);
    m_exactY -= d * (dx / length);
    m_centre = CPoint(static_cast<int>(m_exactX), static_cast<int>(m_exactY));
    SetObliqueToParam();
    MakeSamplePoint();
    return 1;
}
