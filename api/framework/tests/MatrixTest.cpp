/*
 * Checks the 4x4 matrix class against numpy over fixed and pseudo-random matrices, and pins down
 * by hand the conventions that a numeric comparison would not explain. For the comparison, every
 * matrix is written out as text with the same operands, the script answers with one flat list, and
 * a cursor walks through that list operation by operation. The order of the checks must therefore
 * match the order in which the script writes its results. The remaining tests cover singular
 * input, rotation sense and units, composition order and the 3x3 and translation parts.
 */
#include "api/framework/VMatrix4D.h"
#include "NumpyOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {

struct MatrixCase {
    const char* name;
    double a[16];
};

// The constructor with sixteen arguments takes the numbers row by row, while the one taking a
// pointer reads them column by column. Passing the array straight to the latter would give the
// transpose.
CVMatrix4D FromRows(const double* v)
{
    return CVMatrix4D(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                      v[13], v[14], v[15]);
}

std::vector<double> Flat(const CVMatrix4D& m)
{
    std::vector<double> v;
    for (const auto& row : m.m)
        v.insert(v.end(), row, row + 4);
    return v;
}

// Relative to the largest entry of what numpy gave.
void ExpectNear(const std::vector<double>& ours, const double* expected, size_t count, const std::string& what)
{
    // The scale never drops below 1, so small results are held to an absolute 1e-12. If the
    // largest expected entry is 500, each entry may be off by 5e-10.
    double scale = 1.0;
    for (size_t i = 0; i < count; ++i)
        scale = std::max(scale, std::fabs(expected[i]));
    for (size_t i = 0; i < count; ++i)
        EXPECT_NEAR(ours[i], expected[i], 1e-12 * scale) << what << " [" << i << "]";
}

std::vector<MatrixCase> Cases()
{
    // The singular rows are zeros and rank three, whose second row is twice its first. In the ill
    // conditioned row the determinant is only about 1e-15, which tests where the line to singular
    // is drawn.
    std::vector<MatrixCase> cases = {
        {"identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"zeros", {0}},
        {"affine", {2, 0, 0, 5, 0, 3, 0, -7, 0, 0, 4, 1.5, 0, 0, 0, 1}},
        {"rank three", {1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 1, 0}},
        {"ill conditioned", {1, 1, 0, 0, 1, 1 + 1e-15, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"projective", {0.5, -1.25, 3, 0, 2, 0.75, -0.5, 1, 0, 4, 1, -2, 0.1, 0.2, 0.3, 1}},
    };
    // A fixed seed makes the engine's sequence repeatable, so a failing random case comes back on
    // the next run of the same build.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    for (int i = 0; i < 6; ++i) {
        MatrixCase c{"random", {}};
        for (double& x : c.a)
            x = value(random);
        cases.push_back(c);
    }
    return cases;
}

} // namespace

TEST(Matrix4D, OperationsEqualNumpyOverTableOfMatrices)
{
    const auto cases = Cases();
    const double b[16] = {1, -2, 0.5, 3, 4, 0, -1, 2, 0.25, 7, 1, -3, 0, 1, 2, 1};
    const double v[4] = {1.5, -2, 3, 1};
    const double degrees = 37.5, radians = 1.1, wa = 3.5, wb = -1.25;
    const double axis[3] = {1, -2, 0.5};
    std::ostringstream input;
    // Seventeen significant digits bring a double back unchanged from text; with the default six,
    // both sides would work on different numbers.
    input.precision(17);
    for (const auto& c : cases) {
        for (double x : c.a)
            input << x << ' ';
        for (double x : b)
            input << x << ' ';
        for (double x : v)
            input << x << ' ';
        input << degrees << ' ' << axis[0] << ' ' << axis[1] << ' ' << axis[2] << ' ' << radians << ' '
              << wa << ' ' << wb << '\n';
    }
    const std::vector<double> expected = RunNumpyOracle("matrix_oracle.py", input.str());
    // One term per block, in the order the loop reads them: product, vector, determinant, singular
    // flag, inverse, three axis rotations, vector rotation, Warp2D, the two scales, column order.
    // That makes 136 values per case.
    const size_t perCase = 16 + 4 + 1 + 1 + 16 + 3 * 16 + 16 + 16 + 2 + 16;
    ASSERT_EQ(expected.size(), perCase * cases.size()) << "numpy oracle failed";

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const double* e = expected.data() + perCase * i;
        const CVMatrix4D a = FromRows(cases[i].a);
        ExpectNear(Flat(a * FromRows(b)), e, 16, "product");
        e += 16;
        const CVVect4D av = a * CVVect4D(v);
        ExpectNear({av.x, av.y, av.z, av.w}, e, 4, "matrix-vector");
        e += 4;
        ExpectNear({a.GetDet()}, e, 1, "determinant");
        e += 1;
        // The oracle decides which cases are singular, and TryInverse has to agree with it.
        const bool singular = e[0] != 0.0;
        e += 1;
        CVMatrix4D inverse;
        EXPECT_EQ(a.TryInverse(inverse), singular ? 0 : 1);
        if (!singular) {
            ExpectNear(Flat(a.Inverse()), e, 16, "inverse");
            ExpectNear(Flat(inverse), e, 16, "checked inverse");
        }
        // The inverse block is present for singular cases too, so the cursor moves on whether or
        // not it was compared. Moving it inside the branch would shift every later check.
        e += 16;
        for (int ax = 0; ax < 3; ++ax, e += 16) {
            // Each axis starts from a fresh copy, since Rotate changes the matrix in place and the
            // turns would otherwise add up.
            CVMatrix4D r = a;
            r.Rotate(ax, degrees);
            ExpectNear(Flat(r), e, 16, "rotate about axis " + std::to_string(ax));
        }
        CVMatrix4D q = a;
        q.Rotate(CVVect4D(axis[0], axis[1], axis[2]), radians);
        ExpectNear(Flat(q), e, 16, "rotate about a vector");
        e += 16;
        ExpectNear(Flat(a.Warp2D(wa, wb)), e, 16, "Warp2D");
        e += 16;
        // The scales are compared only where the upper left 2x2 block is clearly invertible. For
        // rank three it gives 1 * 4 - 2 * 2 = 0, and the comparison is skipped while the cursor
        // still advances.
        if (std::fabs(a.m[0][0] * a.m[1][1] - a.m[0][1] * a.m[1][0]) > 1e-9)
            ExpectNear({a.CalcuSx(), a.CalcuSy()}, e, 2, "CalcuSx, CalcuSy");
        e += 2;
        // The same sixteen numbers go through the pointer constructor here, so the expected block
        // is the transpose of a.
        ExpectNear(Flat(CVMatrix4D(cases[i].a)), e, 16, "column order");
    }
}

TEST(Matrix4D, SingularInverseKeepsItsStatedResult)
{
    const double zeros[16] = {};
    const CVMatrix4D z = FromRows(zeros);
    for (double value : Flat(z.Inverse()))
        EXPECT_EQ(value, 0.0);
    CVMatrix4D untouched;
    // The output gets a recognisable content first, so any write by a failing TryInverse would
    // show in the comparison.
    untouched.Translate(1, 2, 3);
    const CVMatrix4D before = untouched;
    EXPECT_EQ(z.TryInverse(untouched), 0);
    EXPECT_EQ(untouched == before, 1);

    // Rank three: the adjugate over 1e-11, reported only by the checked form.
    const double rank3[16] = {1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 5, 0, 1, 0};
    const CVMatrix4D r = FromRows(rank3);
    CVMatrix4D out;
    EXPECT_EQ(r.TryInverse(out), 0);
    const CVMatrix4D stated = r.Inverse();
    EXPECT_TRUE(std::isfinite(stated.m[0][0]));
}

TEST(Matrix4D, ConventionsCallersRelyOn)
{
    CVMatrix4D r;
    // The axis form takes degrees and axis 2 is z. A quarter turn carries +x to +y for a column
    // vector on the right.
    r.Rotate(2, 90);
    const CVVect4D turned = r * CVVect4D(1, 0, 0, 1);
    EXPECT_NEAR(turned.x, 0.0, 1e-15);
    EXPECT_NEAR(turned.y, 1.0, 1e-15);
    EXPECT_EQ(turned.w, 1.0);

    CVMatrix4D q;
    // The vector form takes radians, so a half pi about z must give the same matrix as 90 degrees
    // above.
    q.Rotate(CVVect4D(0, 0, 1), 3.141592653589793 / 2);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(q.m[i][j], r.m[i][j], 1e-15);

    CVMatrix4D ts;
    ts.Translate(1, 2, 3);
    // Later steps act on the result of earlier ones: the origin moves to (1, 2, 3) and is then
    // doubled to (2, 4, 6). With the opposite composition it would stay at (1, 2, 3).
    ts.Scale(2, 2, 2);
    const CVPoint3D<double> origin = ts * CVPoint3D<double>(0, 0, 0);
    EXPECT_EQ(origin.x, 2.0);
    EXPECT_EQ(origin.y, 4.0);
    EXPECT_EQ(origin.z, 6.0);

    double p[16];
    for (int i = 0; i < 16; ++i)
        p[i] = i;
    const CVMatrix4D columns(static_cast<const double*>(p));
    // The second number lands in row 1, column 0, and the fifth in row 0, column 1, which shows
    // the column order.
    EXPECT_EQ(columns.m[1][0], 1.0);
    EXPECT_EQ(columns.m[0][1], 4.0);

    CVMatrix4D plus, minus;
    plus.m[0][1] = 0.0;
    minus.m[0][1] = -0.0;
    // Matrix equality tells 0.0 from -0.0, unlike == on doubles, so results that are numerically
    // equal may still compare as different.
    EXPECT_EQ(plus == minus, 0);

    EXPECT_EQ(CVMatrix4D().GetPrincipalAxisWithSign(0), 3);
    EXPECT_EQ(CVMatrix4D().GetPrincipalAxis(1.0), 2);
}

TEST(Matrix4D, PartsAndSubMatrices)
{
    const CVMatrix4D m(2, 0, 0, 5, 0, 4, 0, 6, 0, 0, 8, 7, 0, 0, 0, 1);
    // Only the upper 3x3 block is inverted. The diagonal 2, 4, 8 becomes 0.5, 0.25, 0.125, and the
    // translation is dropped, not inverted.
    const CVMatrix4D inverse3 = m.Inverse3D();
    EXPECT_DOUBLE_EQ(inverse3.m[0][0], 0.5);
    EXPECT_DOUBLE_EQ(inverse3.m[1][1], 0.25);
    EXPECT_DOUBLE_EQ(inverse3.m[2][2], 0.125);
    EXPECT_EQ(inverse3.m[0][3], 0.0);
    EXPECT_EQ(m.GetRotateSubMatrix().m[0][3], 0.0);
    CVMatrix4D t;
    // Only the translation column is taken over; the diagonal of t keeps its 1 although m has 4
    // there.
    t.SetTranslateSubMatrix(m);
    EXPECT_EQ(t.m[1][3], 6.0);
    EXPECT_EQ(t.m[1][1], 1.0);
    CVMatrix4D transposed = m;
    transposed.Transpose();
    EXPECT_EQ(transposed.m[3][0], 5.0);
    // Three vectors fill the first three rows and the last row keeps its default, hence the 1 in
    // the corner.
    const CVMatrix4D rows(CVVect4D(1, 2, 3, 4), CVVect4D(5, 6, 7, 8), CVVect4D(9, 10, 11, 12));
    EXPECT_EQ(rows.GetVectY().w, 8.0);
    EXPECT_EQ(rows.m[3][3], 1.0);
    double x, y, z;
    m.TransformVect3D(1, 1, 1, &x, &y, &z);
    // The vector is transformed as a direction: x is 2 * 1 = 2, and the translation of 5 is not
    // added.
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(z, 8.0);
    const double singular[16] = {1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // A 3x3 block without an inverse gives the default matrix, so the result alone does not tell a
    // caller that inversion failed.
    EXPECT_EQ(FromRows(singular).Inverse3D() == CVMatrix4D(), 1);
}
