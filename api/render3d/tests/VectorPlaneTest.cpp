/*
 * Checks the vector and plane arithmetic against small cases worked out by hand. Besides the
 * values, the tests look at the return codes and at what an output argument holds after a call
 * that finds nothing. Outputs are therefore often filled beforehand with numbers no correct result
 * would give. The plane tests mostly use the default plane, z = 0 facing +z, so that expected
 * values can be read off the z coordinates.
 */
#include "api/framework/VMatrix4D.h"
#include "api/framework/VPlane.h"
#include "api/framework/VVect4D.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Compares w as well, which the vector's own == leaves out: (1, 2, 3, 1) equals (1, 2, 3, 0)
// there.
void ExpectVect(const CVVect4D& v, double x, double y, double z, double w)
{
    EXPECT_NEAR(v.x, x, 1e-12);
    EXPECT_NEAR(v.y, y, 1e-12);
    EXPECT_NEAR(v.z, z, 1e-12);
    EXPECT_NEAR(v.w, w, 1e-12);
}
} // namespace

TEST(Vect4D, ArithmeticKeepsTheHomogeneousCoordinateAsStated)
{
    // The sum of two directions (w 0) comes back with w 1, while scaling keeps the w it was given.
    ExpectVect(CVVect4D(1, 2, 3, 0) + CVVect4D(4, 5, 6, 0), 5, 7, 9, 1);
    ExpectVect(CVVect4D(2, 4, 6, 0) * 0.5, 1, 2, 3, 0);
    ExpectVect(CVVect4D(1, 0, 0).CrossProduct(CVVect4D(0, 1, 0)), 0, 0, 1, 1);
    EXPECT_EQ(CVVect4D(1, 2, 3, 1) == CVVect4D(1, 2, 3, 0), 1);
    EXPECT_EQ(CVVect4D(1, 2, 3) != CVVect4D(1, 2, 4), 1);
    EXPECT_EQ(CVVect4D(1, 2, 3, 7)[3], 7.0);
    CVVect4D h(2, 4, 6, 2);
    EXPECT_EQ(h.ToCartesianCoord(), 1);
    ExpectVect(h, 1, 2, 3, 1);
}

// A zero vector, a direction taken as a position and a plane without a normal answer failure
// and keep their values: no infinity or not-a-number reaches the caller.
TEST(Vect4D, DegenerateValuesFailWithoutNotANumber)
{
    CVVect4D zero(0, 0, 0);
    EXPECT_EQ(zero.Normalize(), 0);
    ExpectVect(zero, 0, 0, 0, 1);
    // The length is 5, so 3 and 4 become 0.6 and 0.8; w stays 0.
    CVVect4D unit(0, 3, 4, 0);
    EXPECT_EQ(unit.Normalize(), 1);
    ExpectVect(unit, 0, 0.6, 0.8, 0);
    CVVect4D direction(1, 2, 3, 0);
    EXPECT_EQ(direction.ToCartesianCoord(), 0);
    ExpectVect(direction, 1, 2, 3, 0);

    const CVPlane flat(CVVect4D(0, 0, 0, 0), CVVect4D(1, 2, 3));
    ExpectVect(flat.GetNormal(), 0, 0, 0, 0);
    EXPECT_EQ(flat.CalcFomula(CVVect4D(5, 5, 5)), 0.0);
    CVVect4D out(7, 7, 7);
    EXPECT_EQ(flat.GetIntersectionVector(CVVect4D(0, 0, 0), CVVect4D(0, 0, 1), &out), 0);
    ExpectVect(out, 7, 7, 7, 1);
    const CVPlane moved = flat.TransformPlane(CVMatrix4D());
    EXPECT_FALSE(std::isnan(moved.GetNormal().x));
    EXPECT_FALSE(std::isnan(moved.CalcFomula(CVVect4D(1, 1, 1))));
}

TEST(Vect4D, AxesAndParallelTests)
{
    // x and y tie in magnitude, and the earlier axis wins. Unsigned answers count from 0; signed
    // ones count from 1 so that x can carry a sign too: 1 is +x, -2 is -y.
    const CVVect4D v(0.5, -0.5, 0.2);
    EXPECT_EQ(v.GetPrincipalAxis(), 0);
    EXPECT_EQ(v.GetPrincipalAxisWithSign(), 1);
    EXPECT_EQ(v.GetSecondaryAxisWithSign(1), -2);
    // With all components equal, the principal axis falls to x and the least one to z.
    EXPECT_EQ(CVVect4D(0, 0, 0).GetPrincipalAxisWithSign(), 1);
    EXPECT_EQ(CVVect4D(0, 0, 0).GetLeastPrincipalAxis(), 2);
    EXPECT_EQ(CVVect4D(0.00005, 0, -1).GetPrincipalAxisWithSign(), -3);
    EXPECT_EQ(CVVect4D(1, 0, 0).IsParallel(CVVect4D(-2, 0, 0)), 1);
    EXPECT_EQ(CVVect4D(1, 0, 0).IsParallel(CVVect4D(0, 0, 0)), 0);
    EXPECT_EQ(CVVect4D(1, 0, 0).IsParallel(CVVect4D(1, 0.05, 0)), 0);
}

TEST(Plane, EquationSidesAndIntersections)
{
    // At (1, 2, 3) the equation gives the signed height 3; GetDistance drops the sign, so z = -3
    // also gives 3.
    const CVPlane plane;
    EXPECT_EQ(plane.CalcFomula(CVVect4D(1, 2, 3)), 3.0);
    EXPECT_EQ(plane.GetDistance(CVVect4D(0, 0, -3)), 3.0);
    EXPECT_EQ(plane.InWhichSide(CVVect4D(5, 5, 0.00005)), 0);
    // A normal of length 2 with w 1 is stored as a unit direction with w 0.
    ExpectVect(CVPlane(CVVect4D(0, 0, 2, 1), CVVect4D(0, 0, 5)).GetNormal(), 0, 0, 1, 0);

    CVVect4D out(9, 9, 9, 9);
    EXPECT_EQ(plane.GetIntersectionVector(CVVect4D(1, 1, 1), CVVect4D(1, 0, 0), &out), 0);
    ExpectVect(out, 9, 9, 9, 9);
    // The line is unbounded both ways: 1 + 2t = 0 gives t = -0.5, behind the start point, and
    // still counts as a hit.
    EXPECT_EQ(plane.GetIntersectionVector(CVVect4D(1, 1, 1), CVVect4D(0, 0, 2), &out), 1);
    ExpectVect(out, 1, 1, 0, 1);

    // Here the two points are the ends of a segment: both above the plane give 0, both within the
    // tolerance of it give -1. The w of the output stays as the caller set it, here 5.
    CVVect4D hit(0, 0, 0, 5);
    EXPECT_EQ(plane.GetIntersectionLine(CVVect4D(0, 0, -1), CVVect4D(0, 0, 3), &hit), 1);
    ExpectVect(hit, 0, 0, 0, 5);
    EXPECT_EQ(plane.GetIntersectionLine(CVVect4D(0, 0, 1), CVVect4D(2, 0, 2), &hit), 0);
    EXPECT_EQ(plane.GetIntersectionLine(CVVect4D(0, 0, 0.00001), CVVect4D(1, 0, 0.00001), &hit), -1);

    // Hits follow the order of the edges: corner 1 to 2 crosses at x = 1, then corner 3 back to 0
    // crosses at x = 0.
    const CVVect4D square[4] = {CVVect4D(0, 0, -1), CVVect4D(1, 0, -1), CVVect4D(1, 0, 1), CVVect4D(0, 0, 1)};
    CVVect4D two[2];
    EXPECT_EQ(plane.GetIntersectionRect(square, two), 2);
    ExpectVect(two[0], 1, 0, 0, 1);
    ExpectVect(two[1], 0, 0, 0, 1);
}

TEST(Plane, ClippingTransformAndThickness)
{
    const CVPlane plane;
    // The end on the normal's side is pulled onto the plane; the end behind it stays.
    CVVect4D crossing[2] = {CVVect4D(0, 0, -2), CVVect4D(0, 0, 2)};
    EXPECT_EQ(plane.Clipping(crossing), 1);
    ExpectVect(crossing[1], 0, 0, 0, 1);
    ExpectVect(crossing[0], 0, 0, -2, 1);
    CVVect4D above[2] = {CVVect4D(0, 0, 1), CVVect4D(0, 0, 2)};
    EXPECT_EQ(plane.Clipping(above), 0);
    ExpectVect(above[0], 0, 0, 1, 1);
    // The answer is 0 as for a segment wholly above, yet the upper end is moved, so the segment
    // shrinks to a point.
    CVVect4D touching[2] = {CVVect4D(0, 0, 0), CVVect4D(0, 0, 2)};
    EXPECT_EQ(plane.Clipping(touching), 0);
    ExpectVect(touching[1], 0, 0, 0, 1);

    // The translation applies after the scale, so the plane's point lands at z = 10, not 20. The
    // normal keeps unit length in spite of the factor 2.
    CVMatrix4D m;
    m.Scale(1, 1, 2);
    m.Translate(0, 0, 10);
    const CVPlane moved = plane.TransformPlane(m);
    ExpectVect(moved.GetNormal(), 0, 0, 1, 0);
    ExpectVect(moved.GetOrientation(), 0, 0, 10, 1);

    // The arguments are the normal, then a point: two planes facing apart at z = 2 and z = 7,
    // hence 5.
    const CVPlane slab[2] = {CVPlane(0, 0, -1, 0, 0, 2), CVPlane(0, 0, 1, 0, 0, 7)};
    EXPECT_NEAR(CVPlane::ComputeThicknessBetweenPlanes(slab, CVMatrix4D()), 5.0, 1e-12);
    ExpectVect(plane.Flip().GetNormal(), 0, 0, -1, 0);
    CVPlane shifted;
    shifted.MoveOrientation(CVVect4D(1, 2, 3, 0));
    ExpectVect(shifted.GetOrientation(), 1, 2, 3, 1);
}

TEST(Plane, XmlFormRoundTripsAndLeavesWhatIsMissing)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr root = document->createElement(L"Plane");
    document->appendChild(root);
    IXMLDOMNodePtr node = root;
    EXPECT_EQ(CVPlane().SaveParam(&node), 2);
    EXPECT_EQ(root->selectSingleNode(L"Normal")->Gettext(), CString(L"0.000000 0.000000 1.000000 0.000000"));
    EXPECT_EQ(root->selectSingleNode(L"Orientation")->Gettext(), CString(L"0.000000 0.000000 0.000000 1.000000"));

    // The two numbers replace x and y of the old normal (0, 1, 0). With its element removed, the
    // orientation keeps the 4, 5, 6 it was built with.
    root->selectSingleNode(L"Normal")->Puttext(L"1 0");
    root->removeChild(root->selectSingleNode(L"Orientation"));
    CVPlane loaded(0, 1, 0, 4, 5, 6);
    EXPECT_EQ(loaded.LoadParam(&node), 2);
    ExpectVect(loaded.GetNormal(), 1, 0, 0, 0);
    ExpectVect(loaded.GetOrientation(), 4, 5, 6, 1);
    EXPECT_EQ(loaded.LoadParam(nullptr), 0);
    IXMLDOMNodePtr none;
    EXPECT_EQ(loaded.SaveParam(&none), 0);
}
