// The region sculpt under a perspective view against numpy (data/projected_sculpt_oracle.py):
// each voxel is projected towards the eye and cut where its pixel of the region is 0, only in
// the shown objects; with the eye inside the volume, the voxels behind it are left alone.
#include "api/render3d/tests/ObjectVolumeFixture.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VSculptManager.h"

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
    const int code = testkit::RunTool("/usr/bin/python3 " +
                                          testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "projected_sculpt_oracle.py") + " " +
                                          arguments.str(),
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

INSTANTIATE_TEST_SUITE_P(Cameras, ProjectedSculptTest, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<Camera>& info) {
                             return std::string(info.param.name) == "inside" ? std::string("EyeInside")
                                                                              : std::string("EyeInFront");
                         });

} // namespace
