// The unit's caster on its own threads: a newer camera cancels a pass that holds it up and its
// picture comes next; an interactive pass that followed a cancelled one is never cancelled; the
// unit's halt ends a pass stuck in its rows. Every wait is for a state the caster reaches.
#include "api/framework/VParamIDGen.h"
#include "api/framework/VDib.h"
#include "api/render3d/tests/ParamFixture.h"
#include "testkit/TestKit.h"
#include "units3d/view/CameraOrbit.h"
#include "units3d/vr/V3DUnitCaster.h"
#include "units3d/common/V3DUnitParam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace v3dunitcaster_test {

constexpr int kSize = 32;

// The camera's place along x names a request: the pictures say which camera they show.
double Tag(IVParameter* snapshot)
{
    double place[9] = {};
    if (snapshot != nullptr)
        snapshot->GetParam(CVParamIDGen::GenID(L"VR", 0, 34003, 0), place, nullptr);
    return place[0];
}

// The unit's caster with a flat transfer function, a hook in the rows of a pass (on the worker
// that takes its last segment) and a record of the pictures it hands over.
class WatchedCaster : public CV3DUnitCaster {
public:
    WatchedCaster() : CV3DUnitCaster(L"VR") {}
    ~WatchedCaster() override { Halt(); }

    struct Picture {
        double tag;
        int level;
    };
    std::vector<Picture> Pictures()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_pictures;
    }
    bool Shown(double tag, int level)
    {
        for (const Picture& p : Pictures())
            if (p.tag == tag && p.level == level)
                return true;
        return false;
    }
    int RenderOneSegment(int segment, int count) override
    {
        // The last segment always has rows: it takes the remainder when they are fewer than the
        // segments.
        if (segment == count - 1 && inRows)
            inRows(Tag(CurrentEntry().object));
        return CV3DUnitCaster::RenderOneSegment(segment, count);
    }
    // Recorded once the camera has the picture.
    int ArrangeRendering() override
    {
        const int result = CV3DUnitCaster::ArrangeRendering();
        const std::lock_guard<std::mutex> lock(m_lock);
        m_pictures.push_back(Picture{Tag(CurrentEntry().object), CurrentEntry().level});
        return result;
    }
    std::function<void(double)> inRows;

protected:
    bool FetchColorTable(CVDataUnit*, float* table, int count) override
    {
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c)
                table[4 * i + c] = i > 0 ? 0.05f : 0.0f;
        return true;
    }

private:
    std::mutex m_lock;
    std::vector<Picture> m_pictures;
};

// A cube of value 1000 in the middle of an empty volume, seen by the unit's camera.
class UnitCasterTest : public ::testing::Test {
protected:
    UnitCasterTest() : relation(kSize, kSize, kSize, 1.0, 1.0)
    {
        voxels.assign(static_cast<size_t>(kSize) * kSize * kSize, 0);
        std::vector<long long> offsets;
        for (int z = 0; z < kSize; ++z) {
            offsets.push_back(2LL * z * kSize * kSize);
            for (int y = 8; y < 24; ++y)
                for (int x = 8; x < 24; ++x)
                    if (z >= 8 && z < 24)
                        voxels[(static_cast<size_t>(z) * kSize + y) * kSize + x] = 1000;
        }
        relation.Volume()->SetSamples(reinterpret_cast<const unsigned char*>(voxels.data()), kSize, kSize, 2, 0, 1000,
                                      offsets);
        relation.relations.parameter = &camera;
        relation.Relate(&camera, 64, 48);
    }
    // The camera at x = tag, looking at the cube's centre.
    IVParameter* Camera(double tag)
    {
        double place[9] = {tag, -80, 0, -tag / 80.0, 1, 0, 0, 0, 1};
        camera.SetParam(34003, place, nullptr);
        return camera.Duplicate();
    }
    bool Cancelled() { return caster.IsCanceled() != 0; }

    std::vector<short> voxels;
    VolumeRelation relation;
    CV3DUnitParam camera;
    WatchedCaster caster;
};

} // namespace v3dunitcaster_test

using namespace v3dunitcaster_test;

TEST_F(UnitCasterTest, ANewerCameraCancelsThePassThatHoldsItUp)
{
    ASSERT_TRUE(caster.Prepare());
    // The first camera's pass is held in its rows until it is told to stop; the one after it
    // runs on, even once a third camera waits and it has overrun its budget.
    std::atomic<bool> firstInRows{false}, firstCancelled{false}, secondInRows{false}, thirdAsked{false};
    std::atomic<bool> secondCancelled{false};
    caster.inRows = [&](double tag) {
        if (tag == 1.0) {
            firstInRows = true;
            firstCancelled = testkit::WaitUntil([&] { return Cancelled(); }, std::chrono::seconds(30));
        } else if (tag == 2.0) {
            secondInRows = true;
            const auto start = std::chrono::steady_clock::now();
            testkit::WaitUntil([&] {
                return thirdAsked.load() && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(150);
            });
            secondCancelled = Cancelled();
        }
    };
    caster.Request(Camera(1.0), false);
    ASSERT_TRUE(testkit::WaitUntil([&] { return firstInRows.load(); }));
    caster.Request(Camera(2.0), false);
    ASSERT_TRUE(testkit::WaitUntil([&] { return secondInRows.load(); }));
    EXPECT_TRUE(firstCancelled.load());
    caster.Request(Camera(3.0), false);
    thirdAsked = true;
    // The newest camera's picture comes, and then its refinement.
    ASSERT_TRUE(testkit::WaitUntil([&] { return caster.Shown(3.0, 2); })) << caster.Pictures().size();
    EXPECT_FALSE(secondCancelled.load());
    EXPECT_FALSE(caster.Shown(1.0, 1));
    EXPECT_FALSE(caster.Shown(1.0, 2));
    EXPECT_TRUE(caster.Shown(2.0, 1));
    EXPECT_TRUE(caster.Shown(3.0, 1));
    EXPECT_GE(camera.GetPictureCount(), 3);
}

TEST_F(UnitCasterTest, ANewerCameraCancelsAFinalPass)
{
    ASSERT_TRUE(caster.Prepare());
    std::atomic<bool> finalInRows{false}, finalCancelled{false};
    caster.inRows = [&](double tag) {
        if (tag == 1.0) {
            finalInRows = true;
            finalCancelled = testkit::WaitUntil([&] { return Cancelled(); }, std::chrono::seconds(30));
        }
    };
    caster.Request(Camera(1.0), true);
    ASSERT_TRUE(testkit::WaitUntil([&] { return finalInRows.load(); }));
    caster.Request(Camera(2.0), false);
    ASSERT_TRUE(testkit::WaitUntil([&] { return caster.Shown(2.0, 2); }));
    EXPECT_TRUE(finalCancelled.load());
    EXPECT_FALSE(caster.Shown(1.0, 2));
}

TEST_F(UnitCasterTest, APassRendersAtTheSizeItsRequestWasMadeFor)
{
    // The view is resized on its own thread between the request and the pass that serves it:
    // the pass keeps the size it was asked for (the resize asks again), never reading the view.
    ASSERT_TRUE(caster.Prepare());
    std::atomic<bool> firstInRows{false}, resized{false};
    caster.inRows = [&](double tag) {
        if (tag == 1.0) {
            firstInRows = true;
            testkit::WaitUntil([&] { return resized.load(); }, std::chrono::seconds(30));
        }
    };
    caster.Request(Camera(1.0), false);
    ASSERT_TRUE(testkit::WaitUntil([&] { return firstInRows.load(); }));
    caster.Request(Camera(2.0), false);
    RECT larger{0, 0, 80, 60};
    relation.view.SetPosition(&larger, 0);
    resized = true;
    ASSERT_TRUE(testkit::WaitUntil([&] { return caster.Shown(2.0, 2); }));
    CVDib picture;
    int refined = -1;
    ASSERT_TRUE(camera.CopyPicture(picture, refined));
    EXPECT_EQ(picture.GetDimensions(), CSize(64, 48));
    caster.Request(Camera(3.0), true);
    ASSERT_TRUE(testkit::WaitUntil([&] { return caster.Shown(3.0, 2); }));
    ASSERT_TRUE(camera.CopyPicture(picture, refined));
    EXPECT_EQ(picture.GetDimensions(), CSize(80, 60));
}

TEST_F(UnitCasterTest, HaltingEndsAPassStuckInItsRows)
{
    ASSERT_TRUE(caster.Prepare());
    std::atomic<bool> inRows{false}, stopped{false};
    caster.inRows = [&](double) {
        inRows = true;
        stopped = testkit::WaitUntil([&] { return Cancelled(); }, std::chrono::seconds(30));
    };
    caster.Request(Camera(1.0), false);
    ASSERT_TRUE(testkit::WaitUntil([&] { return inRows.load(); }));
    caster.Halt();
    EXPECT_TRUE(stopped.load());
    EXPECT_TRUE(caster.Pictures().empty());
    // A request after the halt starts the threads again.
    caster.inRows = nullptr;
    caster.Request(Camera(2.0), false);
    EXPECT_TRUE(testkit::WaitUntil([&] { return caster.Shown(2.0, 2); }));
}

TEST_F(UnitCasterTest, ManySupersededPassesAndHaltsOnEveryCore)
{
    // For the thread checker: requests faster than the passes, a halt while they run, again.
    ASSERT_TRUE(caster.Prepare());
    std::atomic<int> wakes{0};
    camera.SetWake([&wakes] { ++wakes; });
    delete Camera(0.0);
    for (int round = 0; round < 3; ++round) {
        const long long before = camera.GetPictureCount();
        // As a drag does: the live camera turns and the view copies the latest picture while
        // the passes read their snapshots and hand over pictures and depth maps.
        CVDib shown;
        int refined = 0;
        for (int i = 0; i < 40; ++i) {
            units3d::OrbitCamera(camera, 3, i % 3 - 1);
            caster.Request(camera.Duplicate(), i % 10 == 9);
            camera.CopyPicture(shown, refined);
            if (i % 8 == 0)
                camera.SetWake([&wakes] { ++wakes; });
        }
        ASSERT_TRUE(testkit::WaitUntil([&] { return camera.GetPictureCount() > before; }));
        caster.Request(Camera(-1.0), false);
        // The unit lets go of its wake while pictures may still come, then halts.
        camera.SetWake(nullptr);
        caster.Halt();
        camera.SetWake([&wakes] { ++wakes; });
    }
    caster.Request(Camera(99.0), true);
    ASSERT_TRUE(testkit::WaitUntil([&] { return caster.Shown(99.0, 2); }));
    CVDib picture;
    int refined = -1;
    ASSERT_TRUE(camera.CopyPicture(picture, refined));
    EXPECT_EQ(refined, 1);
    EXPECT_EQ(picture.GetDimensions(), CSize(64, 48));
    EXPECT_GT(wakes.load(), 0);
    camera.SetWake(nullptr);
}
