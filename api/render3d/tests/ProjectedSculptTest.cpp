// The region sculpt under a perspective view against numpy (data/projected_sculpt_oracle.py):
// each voxel is projected towards the eye and cut where its pixel of the region is 0, only in
// the shown objects; with the eye inside the volume, the voxels behind it are left alone. A
// line is cut along the ray from the eye through each of its points, and a surface search
// follows the pixel's ray from the eye.
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "testkit/PythonServer.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VSculptManager.h"
#include "base/PtrArray.h"

#include <cmath>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int kW = 40, kH = 32, kD = 36;
constexpr int kRegionW = 64, kRegionH = 48;

class ProjectedView : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void*) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case 10051: *static_cast<CVMatrix4D*>(value) = viewing; return 2;
        case 10052: *static_cast<CVMatrix4D*>(value) = viewing.Inverse(); return 2;
        case 30004: *static_cast<int*>(value) = 0; return 2;
        default: return 0;
        }
    }
    CVMatrix4D viewing;
};

class ProjectedRelations : public IVRelationManager {
public:
    CVParameter* GetParamSet(int id, int index) override { return id == 3 && index == 0 ? view : nullptr; }
    IVData* GetData(int id, int index) override { return id == 3 && index == 0 ? data : nullptr; }
    CVParameter* view = nullptr;
    IVData* data = nullptr;
};

struct Camera {
    const char* name;
    double rows[4][4]; // voxels to view pixels, homogeneous
};

// A camera 30 voxels in front of the first slice, turned a little; and one standing inside
// the volume at slice 12, so that part of it lies behind the eye.
const Camera kCameras[] = {
    {"in front", {{25.3, 1.7, 14.2, 31.9}, {-0.9, 24.6, 11.7, 23.1}, {0.0, 0.0, 1.0, 0.0}, {0.013, -0.021, 1.0, 30.4}}},
    {"inside", {{18.1, 0.0, 20.0, -210.0}, {0.0, 17.7, 16.0, -150.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 1.0, -12.35}}},
};

class ProjectedSculptTest : public ::testing::TestWithParam<Camera> {
protected:
    ProjectedSculptTest() : env("projected_sculpt"), scene(kW, kH, kD)
    {
        relations.view = &view;
        relations.data = scene.unit.get();
        env.lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        int slot = -1;
        scene.object->SetParam(30114, &slot, nullptr);
        scene.object->SetParam(30114, &slot, nullptr);
        unsigned char shown = 0x05;
        scene.object->SetParam(30104, &shown, nullptr);
    }

    ObjectLookups env;
    ObjectScene scene;
    ProjectedView view;
    ProjectedRelations relations;
    CVSculptManager sculpt;
};

TEST_P(ProjectedSculptTest, EachVoxelTakesThePixelItsProjectionFallsIn)
{
    const Camera& camera = GetParam();
    view.viewing = CVMatrix4D(camera.rows) * scene.Volume()->GetCoordinateConverter()->GetMatrixNVStoRVS();
    // An ellipse and a bar cut from a region laid at (-5, 3) on the view.
    std::vector<BYTE> region(static_cast<size_t>(kRegionW) * kRegionH, 255);
    for (int j = 0; j < kRegionH; ++j)
        for (int i = 0; i < kRegionW; ++i) {
            const double ex = (i - 30) / 15.0, ey = (j - 20) / 10.0;
            if (ex * ex + ey * ey < 1.0 || (i >= 50 && i < 56 && j >= 4))
                region[static_cast<size_t>(j) * kRegionW + i] = 0;
        }
    const std::vector<unsigned char> before = scene.ReadMask();
    ASSERT_EQ(sculpt.DoSculpt(region.data(), CSize(kRegionW, kRegionH), 3, CVPoint2D<int>{-5, 3}), 1);
    const std::vector<unsigned char> after = scene.ReadMask();
    WriteBytes(env.folder / "region.bin", region);
    WriteBytes(env.folder / "before.bin", before);
    WriteBytes(env.folder / "after.bin", after);
    std::ostringstream arguments;
    arguments.precision(17);
    arguments << kW << ' ' << kH << ' ' << kD;
    for (const auto& row : camera.rows)
        for (double value : row)
            arguments << ' ' << value;
    arguments << ' ' << testkit::Quote(env.folder / "region.bin") << ' ' << kRegionW << ' ' << kRegionH << " -5 3 5 "
              << testkit::Quote(env.folder / "before.bin") << ' ' << testkit::Quote(env.folder / "after.bin");
    std::string output;
    const int code =
        testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "projected_sculpt_oracle.py") + " " + arguments.str(),
                           &output);
    ASSERT_EQ(code, 0) << output;
    std::istringstream counts(output.substr(output.find("ok") + 2));
    long cut = 0, doubtful = 0;
    counts >> cut >> doubtful;
    // The region must reach a good part of the volume, and the hidden object keeps every voxel.
    EXPECT_GT(cut, 2000) << output;
    for (size_t i = 0; i < static_cast<size_t>(kW) * kH * kD; ++i)
        ASSERT_EQ(after[i] & 0x02, before[i] & 0x02) << i;
}

// A line's cut through a camera: each point's voxels lie on the ray from the eye through it,
// from the eye on. The eye is where the view's x, y and w rows all vanish (Cramer's rule here).
TEST_P(ProjectedSculptTest, ALineIsCutAlongTheRayFromTheEye)
{
    const Camera& camera = GetParam();
    view.viewing = CVMatrix4D(camera.rows) * scene.Volume()->GetCoordinateConverter()->GetMatrixNVStoRVS();
    const auto& r = camera.rows;
    const double a[3][3] = {{r[0][0], r[0][1], r[0][2]}, {r[1][0], r[1][1], r[1][2]}, {r[3][0], r[3][1], r[3][2]}};
    const double b[3] = {-r[0][3], -r[1][3], -r[3][3]};
    auto det = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    double eye[3];
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = j == k ? b[i] : a[i][j];
        eye[k] = det(m) / det(a);
    }
    const double p[3] = {20.0, 15.0, 24.0};
    CPtrArray points;
    points.Add(new CVVect4D(p[0], p[1], p[2]));
    const std::vector<unsigned char> before = scene.ReadMask();
    ASSERT_EQ(sculpt.DoSculptLine(3, &points), 1);
    delete static_cast<CVVect4D*>(points.GetAt(0));
    const std::vector<unsigned char> after = scene.ReadMask();
    double d[3] = {p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d)
        c /= length;
    int cut = 0;
    for (int z = 0; z < kD; ++z)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = (static_cast<size_t>(z) * kH + y) * kW + x;
                if (after[i] == before[i])
                    continue;
                ++cut;
                const double v[3] = {x - eye[0], y - eye[1], z - eye[2]};
                const double t = v[0] * d[0] + v[1] * d[1] + v[2] * d[2];
                const double off[3] = {v[0] - t * d[0], v[1] - t * d[1], v[2] - t * d[2]};
                // Within half a voxel's diagonal of the ray, and never behind the eye.
                EXPECT_LE(std::sqrt(off[0] * off[0] + off[1] * off[1] + off[2] * off[2]), 0.87) << x << "," << y << "," << z;
                EXPECT_GE(t, -0.87) << x << "," << y << "," << z;
            }
    EXPECT_GT(cut, 10);
    EXPECT_NE(after[(24u * kH + 15u) * kW + 20u], before[(24u * kH + 15u) * kW + 20u]) << "the point's own voxel";
}

// A surface search through a camera follows the pixel's ray from the eye: whatever it answers
// (a hit, the ray's middle in the volume, or beside it the point at the centre's distance), the
// point projects back onto the pixel, in front of the eye.
TEST_P(ProjectedSculptTest, ASurfaceSearchFollowsThePixelsRayFromTheEye)
{
    const Camera& camera = GetParam();
    view.viewing = CVMatrix4D(camera.rows) * scene.Volume()->GetCoordinateConverter()->GetMatrixNVStoRVS();
    const CVMatrix4D toView(camera.rows);
    const CVVect4D centre = toView * CVVect4D((kW - 1) / 2.0, (kH - 1) / 2.0, (kD - 1) / 2.0, 1.0);
    const double pixels[][2] = {{31.0, 20.0}, {12.5, 40.25}, {-400.0, 300.0}};
    for (const auto& pixel : pixels) {
        double point[3] = {pixel[0], pixel[1], 0.0};
        scene.object->GetParam(30121, point, &view);
        const CVVect4D rvs = scene.Volume()->GetCoordinateConverter()->ConvertNVStoRVS(CVVect4D(point[0], point[1], point[2]));
        const CVVect4D back = toView * CVVect4D(rvs.x, rvs.y, rvs.z, 1.0);
        ASSERT_GT(std::abs(back.w), 1e-9) << pixel[0];
        EXPECT_NEAR(back.x / back.w, pixel[0], 1e-6) << pixel[0] << "," << pixel[1];
        EXPECT_NEAR(back.y / back.w, pixel[1], 1e-6) << pixel[0] << "," << pixel[1];
        EXPECT_EQ(back.w > 0, centre.w > 0) << "behind the eye: " << pixel[0] << "," << pixel[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, ProjectedSculptTest, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<Camera>& info) {
                             return std::string(info.param.name) == "inside" ? std::string("EyeInside")
                                                                              : std::string("EyeInFront");
                         });

} // namespace
