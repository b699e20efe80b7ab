// The batch values the camera keeps for the VOI and the unit's batch tool window without a view.
#include "api/framework/IVObserver.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/voi/V3DUnitVOIBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct HeardIds : IVObserver {
    int Update(CVSubject*, std::uint64_t packedId) override
    {
        ids.push_back(CVParamIDGen::FetchID(packedId));
        return 0;
    }
    std::vector<unsigned int> ids;
};

} // namespace

TEST(V3DUnitVOIBatch, TheCameraKeepsTheSwitchAndTheProgressAndTellsOnlyTheSwitch)
{
    CV3DUnitParam camera;
    HeardIds heard;
    camera.Attach(&heard);
    int on = 7;
    int view = 7;
    ASSERT_EQ(camera.GetParam(45009, &on, &view), 2);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(view, 0);
    on = 1;
    view = 42;
    ASSERT_EQ(camera.SetParam(45009, &on, &view), 2);
    int progress = 5;
    const std::uint64_t progressId = CVParamIDGen::GenID(CString(), 0, 10419, -1);
    ASSERT_EQ(camera.SetParam(progressId, &progress, nullptr), 2);
    EXPECT_EQ(heard.ids, std::vector<unsigned int>{45009});
    on = view = progress = 0;
    camera.GetParam(45009, &on, &view);
    camera.GetParam(progressId, &progress, nullptr);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(view, 42);
    EXPECT_EQ(progress, 5);
    // Without a value nothing is read or stored, and the switch is not told.
    EXPECT_EQ(camera.SetParam(45009, nullptr, nullptr), 0);
    EXPECT_EQ(camera.GetParam(progressId, nullptr, nullptr), 0);
    EXPECT_EQ(heard.ids.size(), 1u);
    camera.Detach(&heard);
}

TEST(V3DUnitVOIBatch, WithoutAViewTheToolWindowTakesOnlyItsMessageAndMakesNothing)
{
    CV3DUnitParam camera;
    int changes = 0;
    CV3DUnitVOIBatch batch(nullptr, &camera, [&changes] { ++changes; });
    int two = 2;
    EXPECT_EQ(batch.Process(8310, &two, nullptr), 0);
    EXPECT_EQ(batch.Process(8307, &two, nullptr), 2);
    EXPECT_FALSE(batch.IsMaking());
    batch.ImageWritten(0);
    EXPECT_EQ(batch.Process(8307, nullptr, nullptr), 2);
    EXPECT_FALSE(batch.Toggle());
    int on = 0;
    camera.GetParam(45009, &on, nullptr);
    EXPECT_EQ(on, 0);
    // Each end shows the VOI's planes again: they went back to the start without notice.
    EXPECT_EQ(changes, 1);
}

TEST(V3DUnitVOIBatch, TheCameraKeepsACopyOfEachScoutUntilTheNextBatchStarts)
{
    CV3DUnitParam camera;
    HeardIds heard;
    camera.Attach(&heard);
    const auto scoutId = [](int index) { return CVParamIDGen::GenID(CString(L"VR"), 0, 45001, index); };
    for (int i = 0; i < 3; ++i) {
        // The writer frees its picture right after the write.
        auto written = std::make_unique<CVDib>(CSize(8 + i, 6), 32);
        std::fill_n(written->GetBMPImage(), written->GetImageBitSize(), static_cast<unsigned char>(40 * (i + 1)));
        ASSERT_EQ(camera.SetParam(scoutId(i), written.get(), nullptr), 2);
    }
    EXPECT_TRUE(heard.ids.empty()) << "a scout is no change of the view";
    for (int i = 0; i < 3; ++i) {
        CVDib read;
        ASSERT_EQ(camera.GetParam(scoutId(i), &read, nullptr), 2) << i;
        EXPECT_EQ(read.GetDimensions(), CSize(8 + i, 6));
        EXPECT_EQ(read.GetBMPImage()[5], 40 * (i + 1));
        ASSERT_NE(camera.BatchScout(i), nullptr);
    }
    // Another index and no picture are left alone.
    CVDib read;
    EXPECT_EQ(camera.GetParam(scoutId(3), &read, nullptr), 0);
    EXPECT_EQ(camera.GetParam(scoutId(-1), &read, nullptr), 0);
    EXPECT_EQ(camera.SetParam(scoutId(1), nullptr, nullptr), 0);
    // A new batch starts without the last one's scouts.
    CV3DUnitVOIBatch batch(nullptr, &camera, nullptr);
    int two = 2;
    batch.Process(8307, &two, nullptr);
    EXPECT_EQ(camera.GetParam(scoutId(0), &read, nullptr), 0);
    EXPECT_EQ(camera.BatchScout(2), nullptr);
    camera.Detach(&heard);
}
