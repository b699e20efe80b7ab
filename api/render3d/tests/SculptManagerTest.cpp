// Sculpting through the sculpt manager and its undo: a view along z clears the shown bits of
// every voxel that projects into the 0 square of a region image; an oblique view cuts along
// numpy's sheared rows; an excavation point cuts 30 voxels; a line beside the volume cuts
// nothing; undo twice brings the sculpted mask back; operation undo restores a target.
#include "api/render3d/tests/ObjectVolumeFixture.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VSculptManager.h"
#include "base/PtrArray.h"

#include <cmath>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int kSculptW = 40, kSculptH = 32, kSculptD = 36;

// The view's parameter set: its Viewing matrix maps NVS to the view, crop off.
class SculptView : public CVParameter {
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

class SculptRelations : public IVRelationManager {
public:
    CVParameter* GetParamSet(int id, int index) override { return id == 7 && index == 0 ? view : nullptr; }
    IVData* GetData(int id, int index) override { return id == 7 && index == 0 ? data : nullptr; }
    CVParameter* view = nullptr;
    IVData* data = nullptr;
};

class SculptTest : public ::testing::Test {
protected:
    SculptTest() : env(::testing::UnitTest::GetInstance()->current_test_info()->name()), scene(kSculptW, kSculptH, kSculptD)
    {
        relations.view = &view;
        relations.data = scene.unit.get();
        env.lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        // View coordinates are voxel coordinates: Viewing = NVS -> RVS.
        view.viewing = scene.Volume()->GetCoordinateConverter()->GetMatrixNVStoRVS();
        // Slots 0 and 1 shown, slot 2 hidden; every voxel starts inside all of them.
        int slot = -1;
        scene.object->SetParam(30114, &slot, nullptr);
        scene.object->SetParam(30114, &slot, nullptr);
        unsigned char shown = 0x03;
        scene.object->SetParam(30104, &shown, nullptr);
        start = scene.ReadMask();
    }
    unsigned char At(const std::vector<unsigned char>& m, int x, int y, int z) const
    {
        return m[static_cast<size_t>(z) * kSculptW * kSculptH + static_cast<size_t>(y) * kSculptW + x];
    }

    ObjectLookups env;
    ObjectScene scene;
    SculptView view;
    SculptRelations relations;
    CVSculptManager sculpt;
    std::vector<unsigned char> start;
};

TEST_F(SculptTest, ARegionAlongZClearsTheShownBitsOfItsColumns)
{
    unsigned char shown = 0;
    scene.object->GetParam(30104, &shown, nullptr);
    ASSERT_EQ(shown, 0x03);
    std::vector<BYTE> region(static_cast<size_t>(kSculptW) * kSculptH, 255);
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 20; ++x)
            region[static_cast<size_t>(y) * kSculptW + x] = 0;
    EXPECT_EQ(sculpt.DoSculpt(region.data(), CSize(kSculptW, kSculptH), 7, CVPoint2D<int>{0, 0}), 1);
    EXPECT_TRUE(env.log.Has("CVSculptManager Dosculpt Start"));
    const std::vector<unsigned char> cut = scene.ReadMask();
    for (int z = 0; z < kSculptD; ++z)
        for (int y = 0; y < kSculptH; ++y)
            for (int x = 0; x < kSculptW; ++x) {
                const bool inside = x >= 10 && x < 20 && y >= 5 && y < 15;
                const unsigned char expected = inside ? At(start, x, y, z) & ~0x03 : At(start, x, y, z);
                ASSERT_EQ(At(cut, x, y, z), expected) << x << " " << y << " " << z;
            }

    // Undo brings the mask back; undo again acts as redo.
    EXPECT_EQ(scene.object->SetParam(10913, nullptr, nullptr), 2);
    EXPECT_EQ(scene.ReadMask(), start);
    EXPECT_TRUE(env.log.Has("SetParam MV_SCULPT_UNDO End"));
    EXPECT_EQ(scene.object->SetParam(10913, nullptr, nullptr), 2);
    EXPECT_EQ(scene.ReadMask(), cut);
    // Any object operation empties the store.
    int position = 1;
    scene.object->SetParam(30116, &position, nullptr);
    EXPECT_NE(scene.object->SetParam(10913, nullptr, nullptr), 2);

    // All 255 changes nothing; an unknown view changes nothing and answers 0.
    const std::vector<unsigned char> now = scene.ReadMask();
    std::vector<BYTE> keep(static_cast<size_t>(kSculptW) * kSculptH, 255);
    EXPECT_EQ(sculpt.DoSculpt(keep.data(), CSize(kSculptW, kSculptH), 7, CVPoint2D<int>{0, 0}), 1);
    EXPECT_EQ(sculpt.DoSculpt(region.data(), CSize(kSculptW, kSculptH), 8, CVPoint2D<int>{0, 0}), 0);
    EXPECT_EQ(scene.ReadMask(), now);
}

TEST_F(SculptTest, AnObliqueRegionCutsAlongTheShearedRows)
{
    // Rotated about y by 30 degrees: the principal axis stays z; each slice k reads the
    // region shifted by round(k * a) columns.
    CVMatrix4D rotate;
    rotate.Rotate(CVVect4D(0, 1, 0, 0), 30.0 * M_PI / 180.0);
    view.viewing = rotate * scene.Volume()->GetCoordinateConverter()->GetMatrixNVStoRVS();
    const CVMatrix4D m = rotate;
    std::vector<BYTE> region(static_cast<size_t>(kSculptW) * kSculptH, 255);
    for (int y = 8; y < 20; ++y)
        for (int x = 12; x < 22; ++x)
            region[static_cast<size_t>(y) * kSculptW + x] = 0;
    EXPECT_EQ(sculpt.DoSculpt(region.data(), CSize(kSculptW, kSculptH), 7, CVPoint2D<int>{0, 0}), 1);
    const std::vector<unsigned char> cut = scene.ReadMask();
    // A voxel is cut when its projection (x', y') = M (x, y, z) lies in the square; voxels
    // within one voxel of the square's edges may go either way.
    int wrong = 0;
    for (int z = 0; z < kSculptD; ++z)
        for (int y = 0; y < kSculptH; ++y)
            for (int x = 0; x < kSculptW; ++x) {
                const CVVect4D p = m * CVVect4D(x, y, z, 1);
                const bool inside = p.x >= 12 && p.x < 21 && p.y >= 8 && p.y < 19;
                const bool outside = p.x < 10.5 || p.x > 22.5 || p.y < 6.5 || p.y > 20.5;
                const bool cleared = (At(cut, x, y, z) & 0x03) == 0;
                if ((inside && !cleared) || (outside && cleared))
                    ++wrong;
            }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SculptTest, ExcavationCutsThirtyVoxelsAndALineBesideTheVolumeNothing)
{
    // Along +z: the ray leaves the volume box 30 units ahead; the dig starts two voxels before
    // the surface point, where the rendering's interpolation already shows the surface.
    CVVect4D point(5, 6, kSculptD - 30);
    CPtrArray points;
    points.Add(&point);
    EXPECT_EQ(sculpt.DoSculptPlane(7, &points), 1);
    const std::vector<unsigned char> cut = scene.ReadMask();
    int cleared = 0;
    for (int z = 0; z < kSculptD; ++z)
        for (int y = 0; y < kSculptH; ++y)
            for (int x = 0; x < kSculptW; ++x)
                if (At(cut, x, y, z) != At(start, x, y, z)) {
                    EXPECT_EQ(x, 5);
                    EXPECT_EQ(y, 6);
                    EXPECT_GE(z, kSculptD - 32);
                    ++cleared;
                }
    EXPECT_EQ(cleared, 32);

    CVVect4D beside(kSculptW + 20, 5, 3);
    CPtrArray line;
    line.Add(&beside);
    EXPECT_EQ(sculpt.DoSculptLine(7, &line), 1);
    EXPECT_EQ(scene.ReadMask(), cut);
    CVVect4D through(7, 9, 0);
    CPtrArray across;
    across.Add(&through);
    EXPECT_EQ(sculpt.DoSculptLine(7, &across), 1);
    const std::vector<unsigned char> lined = scene.ReadMask();
    for (int z = 0; z < kSculptD; ++z)
        EXPECT_EQ(At(lined, 7, 9, z), At(start, 7, 9, z) & ~0x03);
    EXPECT_EQ(sculpt.GetExcavationRadius(), 10);
}

TEST_F(SculptTest, AReaderHoldingTheMaskMakesASculptWait)
{
    ObjectMask* mask = nullptr;
    scene.object->GetParam(30139, &mask, nullptr);
    ASSERT_NE(mask, nullptr);
    std::vector<BYTE> region(static_cast<size_t>(kSculptW) * kSculptH, 0);
    std::atomic<int> done{0};
    std::thread sculptor([&] {
        sculpt.DoSculpt(region.data(), CSize(kSculptW, kSculptH), 7, CVPoint2D<int>{0, 0});
        done = 1;
    });
    // While the read lock is held the voxels stay as they are.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(done.load(), 0);
        ASSERT_EQ(mask->GetSlice(3)[5], start[3 * kSculptW * kSculptH + 5]);
        std::this_thread::yield();
    }
    scene.object->SetParam(30139, nullptr, nullptr);
    sculptor.join();
    EXPECT_EQ(done.load(), 1);
    EXPECT_EQ(scene.ReadMask()[3 * kSculptW * kSculptH + 5], start[3 * kSculptW * kSculptH + 5] & ~0x03);
}

// The layout the object asks for its renderers just before it takes the mask for writing, while
// it holds its parameter lock to make the full mask of a ghost.
class RebuildingLayout : public ObjectLayout {
public:
    CVFunctionUnit* FindFUOfData(CVDataUnit*, CString) override
    {
        rebuilding = 1;
        return nullptr;
    }
    std::atomic<int> rebuilding{0};
};

TEST(MaskHoldTest, AReaderGivesTheMaskBackWhileTheMaskIsRebuilt)
{
    ObjectLookups env("rebuild");
    ObjectScene scene(16, 12, 6);
    RebuildingLayout layout;
    env.lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
    ASSERT_EQ(scene.object->Reset(1), 2);
    ObjectMask* read = nullptr;
    scene.object->GetParam(30139, &read, nullptr);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->IsContiguous(), 0); // a ghost, so that a writer rebuilds it
    std::atomic<ObjectMask*> written{nullptr};
    std::thread writer([&] {
        ObjectMask* mask = nullptr;
        scene.object->GetParam(30140, &mask, nullptr);
        written = mask;
        scene.object->SetParam(30140, nullptr, nullptr);
    });
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         layout.rebuilding == 0 && std::chrono::steady_clock::now() < end;)
        std::this_thread::yield();
    ASSERT_EQ(layout.rebuilding.load(), 1);
    // Giving the read lock back must not wait for the writer's parameter lock.
    auto release = std::async(std::launch::async, [&] { return scene.object->SetParam(30139, nullptr, nullptr); });
    if (release.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the reader could not give the mask back";
        std::_Exit(1);
    }
    EXPECT_EQ(release.get(), 2);
    writer.join();
    ASSERT_NE(written.load(), nullptr);
    EXPECT_EQ(written.load()->IsContiguous(), 0);
}

TEST_F(SculptTest, OperationUndoRestoresADifferenceTarget)
{
    int position = 1;
    int operation = 30144;
    const std::vector<unsigned char> before = scene.ReadMask();
    scene.object->SetParam(30149, &operation, &position); // then passed on, unanswered
    int positions[4] = {0, 2, 1, 0};
    ASSERT_EQ(scene.object->SetParam(30144, positions, nullptr), 2);
    EXPECT_NE(scene.ReadMask(), before);
    EXPECT_EQ(scene.object->SetParam(30148, nullptr, nullptr), 2);
    const std::vector<unsigned char> undone = scene.ReadMask();
    for (size_t i = 0; i < static_cast<size_t>(kSculptW) * kSculptH * kSculptD; ++i)
        ASSERT_EQ(undone[i] & 0x02, before[i] & 0x02) << i;
}

} // namespace

namespace {

TEST_F(SculptTest, ASearchBesideTheVolumeAnswersTheMiddleDepthUnderTheCursor)
{
    // The view is the voxel grid: the ray at x = -50 passes beside the volume.
    double point[3] = {-50.0, 5.0, 0.0};
    EXPECT_EQ(scene.object->GetParam(30121, point, &view), 0);
    const CVVect4D expected = scene.Volume()->GetCoordinateConverter()->ConvertRVStoNVS(
        CVVect4D(-50.0, 5.0, (kSculptD - 1) / 2.0, 1.0));
    EXPECT_NEAR(point[0], expected.x, 1e-9);
    EXPECT_NEAR(point[1], expected.y, 1e-9);
    EXPECT_NEAR(point[2], expected.z, 1e-9);
    // Without a view parameter nothing is searched.
    double none[3] = {1.0, 2.0, 3.0};
    EXPECT_EQ(scene.object->GetParam(30158, none, nullptr), 0);
    EXPECT_EQ(none[0], 1.0);
}

} // namespace
