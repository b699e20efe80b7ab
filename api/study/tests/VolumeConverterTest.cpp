// A volume's patient coordinates from a CT series that pydicom wrote: voxel (i, j, k) lies at
// slice k's position plus i pixel spacings along the row and j along the column, for an
// upright and for a tilted gantry, and the way back gives the voxel again.
#include "SliceStudy.h"
#include "StudyTestKit.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "api/render3d/tests/VolumeRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>


TEST(VolumeConverterTest, VoxelsLieWherePydicomsSlicesSay)
{
    // The script's output is read front to back: one spacing, six orientation numbers, three
    // numbers for each of the six slices, then three for each tested voxel. The slice count also
    // goes to the script, so both sides agree on where each group ends.
    const int slices = 6;
    for (const double tilt : {0.0, 15.0}) {
        SCOPED_TRACE(tilt);
        const std::filesystem::path folder = studytest::Scratch("ct_" + std::to_string(static_cast<int>(tilt)));
        std::string output;
        ASSERT_EQ(testkit::RunPython(testkit::Quote(std::filesystem::path(PELIDOR_TEST_DATA) / "ct_series.py") +
                                         " " + testkit::Quote(folder) + " " + std::to_string(tilt) + " " +
                                         std::to_string(slices),
                                     &output),
                  0)
            << output;
        std::istringstream in(output);
        double spacing = 0.0;
        double iop[6];
        in >> spacing;
        for (double& v : iop)
            in >> v;
        std::vector<CVVect4D> positions(slices);
        for (CVVect4D& p : positions)
            in >> p.x >> p.y >> p.z;

        auto study = SliceStudy::OneSeries(slices);
        CVDataUnit unit(study.get(), CString(L"9.9"), CString(), 3, 1, -1);
        ASSERT_EQ(unit.GetNumOfInstance(), slices);
        // Each frame takes the position pydicom read for its slice, in the script's order, before
        // the volume is asked for. The last loop of the test relies on this order.
        for (int k = 0; k < slices; ++k)
            unit.GetFrameInfo(static_cast<unsigned int>(k))
                ->Set3DPosition(CVPoint3D<double>(positions[k].x, positions[k].y, positions[k].z));
        CVVolumeData* volume = unit.GetVolumeData();
        std::vector<short> voxels;
        InstallTestSamples(volume, voxels, 8, 6, slices);
        const CVVect4D step = positions[1] - positions[0];
        const double pi = std::acos(-1.0);
        // The tilt is in degrees, hence the factor pi / 180. At tilt 0 the spacing passed is the
        // plain length of the step; at 15 degrees it is that length divided by 0.966, about 1.035
        // times it. The step vector itself is passed too, so the slant is not lost.
        volume->SetVolumeGeometry(spacing, step.Magnitude() / std::cos(tilt * pi / 180.0),
                                  CVVect4D(iop[0], iop[1], iop[2]), CVVect4D(iop[3], iop[4], iop[5]), step);
        const CVCoordinateConverter* converter = volume->GetCoordinateConverter();
        // With 8 columns, 6 rows and 6 slices these are the first voxel, the last one (7, 5, 5), a
        // middle one (3, 2, 3) and one off the diagonal. The table has to keep the order in which
        // the script prints its expected points, since each pass simply reads the next three
        // numbers.
        const int cases[4][3] = {{0, 0, 0}, {7, 5, slices - 1}, {3, 2, slices / 2}, {1, 4, 1}};
        for (const auto& c : cases) {
            CVVect4D expected;
            in >> expected.x >> expected.y >> expected.z;
            const CVVect4D voxel(c[0], c[1], c[2], 1.0);
            const CVVect4D patient = converter->ConvertRVStoPCS(voxel);
            EXPECT_NEAR(patient.x, expected.x, 0.001) << c[0] << " " << c[1] << " " << c[2];
            EXPECT_NEAR(patient.y, expected.y, 0.001) << c[0] << " " << c[1] << " " << c[2];
            EXPECT_NEAR(patient.z, expected.z, 0.001) << c[0] << " " << c[1] << " " << c[2];
            // The way back is held to 1e-6 because it is compared with the whole-numbered voxel
            // the test started from, not with numbers read from text.
            const CVVect4D back = converter->ConvertPCStoRVS(patient);
            EXPECT_NEAR(back.x, voxel.x, 1e-6);
            EXPECT_NEAR(back.y, voxel.y, 1e-6);
            EXPECT_NEAR(back.z, voxel.z, 1e-6);
            // Through normalised space the same.
            const CVVect4D viaNormal = converter->ConvertNVStoPCS(converter->ConvertRVStoNVS(voxel));
            EXPECT_NEAR(viaNormal.x, expected.x, 0.001);
            EXPECT_NEAR(viaNormal.z, expected.z, 0.001);
        }
        // Volume slice k has to come from frame k, so the volume kept the order of the positions
        // set above.
        for (int k = 0; k < slices; ++k)
            EXPECT_EQ(unit.GetFrameIndexFromVolumeIndex(static_cast<unsigned int>(k)), k);
    }
}
