/*
 * Answers geometric questions about a plane, such as sides, crossings, clipping and transforms,
 * and stores it as XML text. Nearly all of it rests on CalcFomula, whose result is a true distance
 * only while the normal has length 1. The constructors see to that, and TransformPlane and
 * GetCenterPlane build their results through them. LoadParam and RotatePlane write the members
 * directly, so there the normal keeps the length that the text or the matrix gives it.
 */
#include "api/framework/VPlane.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/ZeltoTrace.h"
#include "xml/MsXml.h"

#include <cmath>
#include <cstdio>

namespace vplane {
constexpr double kSideTolerance = 0.0001;

CString FormatVector(const CVVect4D& v)
{
    CString text;
    text.Format(L"%lf %lf %lf %lf", v.x, v.y, v.z, v.w);
    return text;
}

// Starts from the current components, so a text such as "1 2" sets x and y and keeps z and w.
void ReadVector(const IXMLDOMNodePtr& node, LPCWSTR name, CVVect4D& v)
{
    const IXMLDOMNodePtr child = node->selectSingleNode(name);
    if (!child)
        return;
    double values[4] = {v.x, v.y, v.z, v.w};
    // Only what scans is replaced, in order.
    std::swscanf(static_cast<LPCWSTR>(child->Gettext()), L"%lf %lf %lf %lf", &values[0], &values[1],
                 &values[2], &values[3]);
    v = CVVect4D(values);
}
} // namespace vplane

CVPlane::CVPlane() = default;

CVPlane::CVPlane(CVVect4D normal, CVVect4D orientation) : m_normal(normal), m_orientation(orientation)
{
    m_normal.w = 0.0;
    // A zero normal stays zero: every point then lies on the plane, and no side test, crossing
    // or distance turns into not-a-number.
    if (m_normal.Normalize() == 0)
        ZeltoTraceEx(L"CVPlane: the normal (%g, %g, %g) has no direction\n", m_normal.x, m_normal.y, m_normal.z);
}

CVPlane::CVPlane(double nx, double ny, double nz, double ox, double oy, double oz)
    : CVPlane(CVVect4D(nx, ny, nz, 0.0), CVVect4D(ox, oy, oz, 1.0))
{
}

CVPlane CVPlane::operator=(const CVPlane& other)
{
    m_normal = other.m_normal;
    m_orientation = other.m_orientation;
    return *this;
}

double CVPlane::CalcFomula(CVVect4D p) const
{
    return m_normal * (p - m_orientation);
}

double CVPlane::GetDistance(CVVect4D p) const
{
    return std::fabs(CalcFomula(p));
}

int CVPlane::InWhichSide(CVVect4D p) const
{
    const double f = CalcFomula(p);
    return f > vplane::kSideTolerance ? 1 : f < -vplane::kSideTolerance ? -1 : 0;
}

CVVect4D CVPlane::GetProjectionPoint(CVVect4D p) const
{
    return p - m_normal * CalcFomula(p);
}

int CVPlane::GetIntersectionVector(CVVect4D p, CVVect4D d, CVVect4D* out) const
{
    // The rate at which f changes along d. For the plane z = 0, p at z = 5 and d = (0, 0, -1), k
    // is -1 and t is 5. As k grows with the length of d, a very short d also counts as parallel.
    const double k = d * m_normal;
    if (std::fabs(k) < vplane::kSideTolerance)
        return 0;
    const double t = ((m_orientation - p) * m_normal) / k;
    *out = p + d * t;
    return 1;
}

int CVPlane::GetIntersectionLine(CVVect4D a, CVVect4D b, CVVect4D* out) const
{
    const int sa = InWhichSide(a), sb = InWhichSide(b);
    if (sa == 0 && sb == 0)
        return -1;
    if (sa * sb > 0)
        return 0;
    const CVVect4D ab = b - a;
    // Equals -f(a) / (f(b) - f(a)): ends at z = -1 and z = 3 against the plane z = 0 give 1 / 4.
    // An end within the tolerance counts as on the plane, so t can fall slightly outside 0 to 1.
    const double t = (m_normal * (m_orientation - a)) / (m_normal * ab);
    out->x = a.x + ab.x * t;
    out->y = a.y + ab.y * t;
    out->z = a.z + ab.z * t;
    return 1;
}

int CVPlane::GetIntersectionRect(const CVVect4D* corners, CVVect4D* out) const
{
    int crossings = 0;
    for (int i = 0; i < 4; ++i) {
        const CVVect4D& a = corners[i];
        const CVVect4D& b = corners[(i + 1) % 4];
        CVVect4D hit;
        const int result = GetIntersectionLine(a, b, &hit);
        if (result == -1) {
            out[0] = a;
            out[1] = b;
            return 2;
        }
        // Further crossings are counted but not stored, so out needs room for two points only. It
        // may have been written to even when the answer is 0.
        if (result == 1) {
            if (crossings < 2)
                out[crossings] = hit;
            ++crossings;
        }
    }
    return crossings == 2 ? 2 : 0;
}

CVPlane CVPlane::GetCenterPlane(const CVPlane* planes) const
{
    const CVVect4D orientation = (planes[0].m_orientation + planes[1].m_orientation) / 2.0;
    const CVVect4D normal = planes[0].m_normal.z > 0.0 ? planes[0].m_normal : planes[1].m_normal;
    return CVPlane(normal, orientation);
}

double CVPlane::ComputeThicknessBetweenPlanes(const CVPlane* planes, CVMatrix4D m)
{
    const CVVect4D origin(0.0, 0.0, 0.0, 1.0);
    // The signed offsets cancel only when the two normals are opposed: z = 10 facing up gives -10,
    // z = 4 facing down gives 4, and the thickness is 6.
    return std::fabs(planes[0].TransformPlane(m).CalcFomula(origin) +
                     planes[1].TransformPlane(m).CalcFomula(origin));
}

CVPlane CVPlane::TransformPlane(CVMatrix4D m) const
{
    // Any direction not parallel to the normal n will do for h. With u = h x n and v = n x u, the
    // product u x v points along n again.
    CVVect4D h(0.0, 1.0, 0.0, 1.0);
    if (m_normal.IsParallel(h))
        h = CVVect4D(1.0, 1.0, 1.0, 1.0);
    const CVVect4D u = h.CrossProduct(m_normal);
    const CVVect4D v = m_normal.CrossProduct(u);
    const CVVect4D orientation = m * m_orientation;
    const CVVect4D u2 = m.TransformVect3D(u), v2 = m.TransformVect3D(v);
    return CVPlane(u2.CrossProduct(v2), orientation);
}

int CVPlane::MovePlane(CVVect4D v)
{
    m_orientation = m_orientation + v;
    return 1;
}

int CVPlane::RotatePlane(CVVect4D axis, double radians)
{
    CVMatrix4D m;
    m.Rotate(axis, radians);
    m_normal = m * m_normal;
    // The point turns with the normal, so the plane swings about the matrix's axis instead of
    // tilting in place.
    m_orientation = m * m_orientation;
    return 1;
}

int CVPlane::Clipping(CVVect4D* segment) const
{
    const int sa = InWhichSide(segment[0]), sb = InWhichSide(segment[1]);
    // At least one end lies on the plane. If the other is above, the segment collapses to the end
    // on the plane; otherwise it is kept whole, even when it lies in the plane.
    if (sa * sb == 0) {
        if (sb > 0) {
            segment[1] = segment[0];
            return 0;
        }
        if (sa > 0) {
            segment[0] = segment[1];
            return 0;
        }
        return 1;
    }
    if (sa * sb > 0)
        return sa < 0 ? 1 : 0;
    const CVVect4D d = segment[1] - segment[0];
    const double k = m_normal * d;
    if (std::fabs(k) < vplane::kSideTolerance)
        return 0;
    const double t = -CalcFomula(segment[0]) / k;
    const CVVect4D q = segment[0] + d * t;
    // The end above the plane is the one replaced, so the segment keeps its direction.
    segment[sa > 0 ? 0 : 1] = q;
    return 1;
}

CVPlane CVPlane::Flip() const
{
    CVPlane flipped(*this);
    flipped.m_normal.x = -m_normal.x;
    flipped.m_normal.y = -m_normal.y;
    flipped.m_normal.z = -m_normal.z;
    return flipped;
}

int CVPlane::SaveParam(IXMLDOMNodePtr* node) const
{
    if (node == nullptr || !*node)
        return 0;
    // A document node has no owner document, so it has to serve as the factory itself.
    IXMLDOMDocumentPtr document = (*node)->GetnodeType() == NODE_DOCUMENT
                                      ? IXMLDOMDocumentPtr(*node)
                                      : (*node)->GetownerDocument();
    IXMLDOMElementPtr normal = document->createElement(L"Normal");
    normal->Puttext(vplane::FormatVector(m_normal));
    (*node)->appendChild(normal);
    IXMLDOMElementPtr orientation = document->createElement(L"Orientation");
    orientation->Puttext(vplane::FormatVector(m_orientation));
    (*node)->appendChild(orientation);
    return 2;
}

int CVPlane::LoadParam(IXMLDOMNodePtr* node)
{
    if (node == nullptr || !*node)
        return 0;
    vplane::ReadVector(*node, L"Normal", m_normal);
    vplane::ReadVector(*node, L"Orientation", m_orientation);
    return 2;
}
