// The converter's matrices on small volumes: the centre voxel at the origin of gantry space
// and at the middle of normalised space, the tilt as a shear, and flat or direction-less
// input kept finite.
#include "api/render3d/VCoordinateConverter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace coordinateconvertertest {

void ExpectVectNear(const CVVect4D& got, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-12) << what;
    EXPECT_NEAR(got.y, y, 1e-12) << what;
    EXPECT_NEAR(got.z, z, 1e-12) << what;
}

void Build(CVCoordinateConverter& c, CVVect4D row, CVVect4D column, CVVect4D slice, double zRatio, int cx, int cy, int cz)
{
    EXPECT_EQ(c.SetGantryInfo(row, column, slice, zRatio, cx, cy, cz), 1);
    EXPECT_EQ(c.SetNormalizeInfo(cx, cy, cz), 1);
}

} // namespace coordinateconvertertest

TEST(CoordinateConverterTest, TheCentreVoxelIsTheOriginAndTheMiddleOfTheUnitCube)
{
    using namespace coordinateconvertertest;
    CVCoordinateConverter c;
    Build(c, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), 1.0, 3, 3, 3);
    ExpectVectNear(c.ConvertRVStoGCS(CVVect4D(1, 1, 1, 1)), 0, 0, 0, "gantry");
    ExpectVectNear(c.ConvertGCStoNVS(c.ConvertRVStoGCS(CVVect4D(1, 1, 1, 1))), 0.5, 0.5, 0.5, "normalised");
    ExpectVectNear(c.ConvertGCStoNVS(c.ConvertRVStoGCS(CVVect4D(2, 2, 2, 1))), 1, 1, 1, "far corner");
    ExpectVectNear(c.ConvertGCStoRVS(CVVect4D(0, 0, 0, 1)), 1, 1, 1, "back");

    // Without tilt the z scale is the z ratio; a row direction of no length is x.
    CVCoordinateConverter zero;
    Build(zero, CVVect4D(0, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 2), 2.5, 3, 3, 3);
    const CVMatrix4D m = zero.GetMatrixRVStoGCS();
    EXPECT_NEAR(m.m[0][0], 1.0, 1e-12);
    EXPECT_NEAR(m.m[2][2], 2.5, 1e-12);
    EXPECT_NEAR(m.m[0][2], 0.0, 1e-12);

    // A tilt along the column shears z into y and shortens the z scale by cos squared.
    CVCoordinateConverter tilted;
    const double t = 15.0 * std::acos(-1.0) / 180.0;
    Build(tilted, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, std::sin(t), std::cos(t)), 2.0, 3, 3, 3);
    const CVMatrix4D shear = tilted.GetMatrixRVStoGCS();
    EXPECT_NEAR(shear.m[1][2], std::tan(t) * 2.0 * std::cos(t) * std::cos(t), 1e-12);
    EXPECT_NEAR(shear.m[2][2], 2.0 * std::cos(t) * std::cos(t), 1e-12);
}

TEST(CoordinateConverterTest, AFlatVolumeStaysFinite)
{
    using namespace coordinateconvertertest;
    for (const auto& dims : {std::array<int, 3>{4, 4, 1}, std::array<int, 3>{1, 1, 1}}) {
        CVCoordinateConverter c;
        Build(c, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), 1.0, dims[0], dims[1], dims[2]);
        const CVMatrix4D m = c.GetMatrixGCStoNVS();
        for (const auto& row : m.m)
            for (const double v : row)
                EXPECT_TRUE(std::isfinite(v));
        const CVVect4D back = c.ConvertNVStoGCS(c.ConvertGCStoNVS(CVVect4D(0.5, 0.5, 0, 1)));
        EXPECT_NEAR(back.x, 0.5, 1e-12);
        EXPECT_NEAR(back.y, 0.5, 1e-12);
    }
    CVCoordinateConverter none;
    EXPECT_EQ(none.RefreshConverter(), 0);
}
