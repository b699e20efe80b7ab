// A plane as a unit normal (w 0) and a point on it: f(p) = normal . (p - orientation) on x, y
// and z. Side tests use the tolerance 0.0001 in the caller's units. Only the constructors
// normalise the normal.
#pragma once

#include "api/framework/VVect4D.h"
#include "api/host/CorbantExport.h"

class CVMatrix4D;
class IXMLDOMNodePtr;

class CORBANT_EXPORT CVPlane {
public:
    CVPlane();
    CVPlane(CVVect4D normal, CVVect4D orientation);
    CVPlane(double nx, double ny, double nz, double ox, double oy, double oz);
    CVPlane(const CVPlane& other) = default;
    virtual ~CVPlane() = default;

    CVPlane operator=(const CVPlane& other);

    CVVect4D GetNormal() const { return m_normal; }
    CVVect4D GetOrientation() const { return m_orientation; }
    // Signed distance, positive on the side the normal points to.
    double CalcFomula(CVVect4D p) const;
    double GetDistance(CVVect4D p) const;
    // 1 above, -1 below, 0 on the plane within the tolerance.
    int InWhichSide(CVVect4D p) const;
    CVVect4D GetProjectionPoint(CVVect4D p) const;
    // 1 and the crossing of the line through p along d; 0 (out untouched) when parallel.
    int GetIntersectionVector(CVVect4D p, CVVect4D d, CVVect4D* out) const;
    // 1 and the crossing of segment a-b (out's w kept), 0 when both ends lie on one side,
    // -1 when the segment lies in the plane.
    int GetIntersectionLine(CVVect4D a, CVVect4D b, CVVect4D* out) const;
    // 2 and the two crossings of the four-corner polygon's edges (or the edge lying in the
    // plane), else 0.
    int GetIntersectionRect(const CVVect4D* corners, CVVect4D* out) const;
    CVPlane GetCenterPlane(const CVPlane* planes) const;
    static double ComputeThicknessBetweenPlanes(const CVPlane* planes, CVMatrix4D m);
    // Built from two in-plane directions, so that it stays right under non-uniform scaling.
    CVPlane TransformPlane(CVMatrix4D m) const;

    int MovePlane(CVVect4D v);
    int RotatePlane(CVVect4D axis, double radians);
    // Keeps the part of the segment on the side opposite to the normal; 1 when some part
    // below the plane remains, 0 otherwise.
    int Clipping(CVVect4D* segment) const;

    void SetOrientation(CVVect4D p) { m_orientation = p; }
    void MoveOrientation(CVVect4D d) { m_orientation = m_orientation + d; }
    CVPlane Flip() const;

    // "Normal" and "Orientation" children, four numbers each; 2, or 0 for a null node.
    int SaveParam(IXMLDOMNodePtr* node) const;
    // A missing or unreadable child leaves what it does not supply unchanged.
    int LoadParam(IXMLDOMNodePtr* node);

private:
    CVVect4D m_normal{0.0, 0.0, 1.0, 0.0};
    CVVect4D m_orientation{0.0, 0.0, 0.0, 1.0};
};
