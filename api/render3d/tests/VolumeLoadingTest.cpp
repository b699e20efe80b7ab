// The volume's order to the loader and the installing of the loader's record: geometry, range,
// tables and instance rows taken from the record, the notices to the data unit's parameters,
// the layout's progress commands, and what a second or broken record changes.
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVLoader.h"
#include "api/render3d/tests/VolumeCoreFixture.h"
#include "api/render3d/tests/VolumeRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

class ProgressLayout : public IVLayoutManager {
public:
    int DoCommand(UINT id, void* p1, void* p2, void*) override
    {
        if (id == 8200)
            values.emplace_back(*static_cast<int*>(p1), *static_cast<int*>(p2));
        return 0;
    }
    std::vector<std::pair<int, int>> values;
};

// Records the volume notices it gets.
class NoticeParam : public CVParameter {
public:
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int which = CVParamIDGen::FetchID(id);
        if (which == 10416 || which == 10417) {
            notices.push_back(which);
            if (which == 10417)
                newSamples = value != nullptr ? *static_cast<const unsigned char* const*>(value) : nullptr;
            return 2;
        }
        return CVParameter::SetParam(id, value, extra);
    }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10480 && value != nullptr) {
            *static_cast<int*>(value) = wantsNotices;
            return 2;
        }
        return CVParameter::GetParam(id, value, extra);
    }
    int wantsNotices = 0;
    std::vector<unsigned int> notices;
    const unsigned char* newSamples = nullptr;
};

class NoticeRelations : public CoreRelations {
public:
    CVParameter* GetFirstParamSetOfData(IVRelationEntity* entity) override
    {
        cursor = 0;
        return GetNextParamSetOfData(entity);
    }
    CVParameter* GetNextParamSetOfData(IVRelationEntity* entity) override
    {
        if (entity != data || cursor >= params.size())
            return nullptr;
        return params[cursor++];
    }
    std::vector<CVParameter*> params;
    size_t cursor = 0;
};

// Answers the volume order as told, handing back a record at once when it has one.
class OrderLoader : public IVLoader {
public:
    int Request(int, void*, CString&, CString&, void**, int, int, int) override { return 0; }
    int ReleaseRequest(int, void**, CString*, int) override { return 0; }
    int Request3D(void* series, CString& callerId, CString&, void** volume, CString, CString) override
    {
        orders.push_back(callerId);
        asked = series;
        *volume = immediate;
        immediate = nullptr;
        if (whileAsked)
            whileAsked();
        return answer;
    }
    std::function<void()> whileAsked;
    int answer = 1;
    CLVolume* immediate = nullptr;
    void* asked = nullptr;
    std::vector<CString> orders;
};

struct LoadingScene {
    explicit LoadingScene(int slices = 11, const std::wstring& modality = L"CT") : volume(4, 4, slices, modality)
    {
        volume.lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        volume.lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        volume.lookups.SetViewer(corbant::kViewerLoader, static_cast<IVLoader*>(&loader));
        relations.data = volume.unit.get();
        relations.params = {&first, &second};
    }
    CVVolumeData* Data() { return volume.Volume(); }
    // Before the volume, so that they outlive its study's records.
    ProgressLayout layout;
    NoticeRelations relations;
    OrderLoader loader;
    NoticeParam first;
    NoticeParam second;
    CoreVolume volume;
};

} // namespace

TEST(VolumeLoading, TheRecordGivesGeometryRangeTablesAndRows)
{
    LoadingScene scene(11);
    TestVolumeRecord slices(4, 4, 11, 0.5, 2.5);
    CLVolume* record = slices.Record(-40000, 40000);
    record->SetRescale(1, 1.0, -1024.0);
    ASSERT_EQ(scene.volume.unit->SetRawVolume(7, 7, 7, record, 1), 2);
    CVVolumeData* data = scene.Data();
    EXPECT_EQ(data->IsVolumeLoaded(), 1);
    EXPECT_DOUBLE_EQ(data->GetRatioZ(), 5.0);
    int cx = 0, cy = 0, cz = 0;
    data->GetVolumeDimension(cx, cy, cz);
    EXPECT_EQ(cx, 4) << "the record's size, not the arguments";
    EXPECT_EQ(cz, 51);
    EXPECT_EQ(data->GetMinValue(), -32767);
    EXPECT_EQ(data->GetMaxValue(), 32767);
    EXPECT_EQ(data->IsCompleteVolume(), 1);
    EXPECT_DOUBLE_EQ(data->GetRescaleIntercept(), -1024.0);
    EXPECT_EQ(data->GetRawVolume(0, 0, 0), static_cast<const void*>(slices.Slice(0).data()));
    // Slice k's samples lie Z[k] bytes after slice 0's; the guards read 0.
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(data->GetRawSamples() + data->GetZIndexTable64()[k],
                  reinterpret_cast<const unsigned char*>(slices.Slice(k).data()));
    EXPECT_EQ(data->GetXIndexTable()[-1], 0);
    EXPECT_EQ(data->GetZIndexTable()[11 + 2], 0);
    EXPECT_EQ(data->GetInstanceIndex(3), 3);
    EXPECT_EQ(data->GetInstanceIndex(-1), -1);
    EXPECT_EQ(data->GetInstanceIndex(11), -1);
    // Started, then the notices: reset and new volume to each related parameter.
    ASSERT_FALSE(scene.layout.values.empty());
    EXPECT_EQ(scene.layout.values.front(), std::make_pair(1, -1));
    EXPECT_EQ(scene.first.notices, (std::vector<unsigned int>{10416, 10417}));
    EXPECT_EQ(scene.second.notices, (std::vector<unsigned int>{10416, 10417}));
    EXPECT_EQ(scene.first.newSamples, data->GetRawSamples());

    // A second record changes nothing and stays the caller's.
    TestVolumeRecord other(8, 8, 3);
    std::unique_ptr<CLVolume> again(other.Record());
    EXPECT_EQ(scene.volume.unit->SetRawVolume(0, 0, 0, again.get(), 1), 2);
    EXPECT_EQ(data->GetVolX(), 4);
    EXPECT_EQ(scene.first.notices.size(), 2u);
}

// Slices at one place make no 3D volume: the record takes the pixel spacing as their interval,
// which is 0 when the slices name none (the record itself reads such pixels as 1 mm). The load is
// reported finished at once and only the parameters that ask for them get the notices.
TEST(VolumeLoading, SlicesWithoutIntervalAnnounceOnlyToParametersThatAsk)
{
    LoadingScene scene(6);
    scene.second.wantsNotices = 1;
    TestVolumeRecord slices(4, 4, 6, 0.0, 0.0);
    ASSERT_EQ(scene.volume.unit->SetRawVolume(0, 0, 0, slices.Record(), 1), 2);
    CVVolumeData* data = scene.Data();
    EXPECT_EQ(data->IsVolumeLoaded(), 1);
    EXPECT_DOUBLE_EQ(data->GetSliceInterval(), 0.0);
    EXPECT_TRUE(std::isfinite(data->GetRatioZ()));
    EXPECT_EQ(data->GetVolZ(), 1) << "every slice on one plane";
    EXPECT_EQ(scene.layout.values, (std::vector<std::pair<int, int>>{{1, -1}, {1, 1000}}));
    EXPECT_TRUE(scene.first.notices.empty());
    EXPECT_EQ(scene.second.notices, (std::vector<unsigned int>{10416, 10417}));
    EXPECT_EQ(scene.second.newSamples, data->GetRawSamples());
    EXPECT_EQ(data->StopVolumeProcessing(), 0) << "the processing lock was given back";
}

TEST(VolumeLoading, BadRecordsAndUnitsInstallNothing)
{
    {
        CVVolumeData orphan;
        TestVolumeRecord slices(4, 4, 5);
        std::unique_ptr<CLVolume> record(slices.Record());
        EXPECT_EQ(orphan.SetRawVolume(0, 0, 0, record.get(), 1), -1) << "no data unit";
        EXPECT_EQ(orphan.IsVolumeLoaded(), 0);
    }
    LoadingScene scene(5);
    EXPECT_EQ(scene.Data()->SetRawVolume(0, 0, 0, nullptr, 1), 2);
    EXPECT_EQ(scene.Data()->IsVolumeLoaded(), 0);
    // Slices of two sizes describe no volume: refused, the record taken all the same.
    TestVolumeRecord thin(4, 4, 1);
    TestVolumeRecord wide(6, 6, 1);
    auto mixed = std::make_unique<CLVolume>(2);
    mixed->AddSlice(thin.Frame(0), 1);
    mixed->AddSlice(wide.Frame(0), 2);
    EXPECT_EQ(scene.Data()->SetRawVolume(0, 0, 0, mixed.release(), 1), 0);
    EXPECT_EQ(scene.Data()->IsVolumeLoaded(), 0);
    EXPECT_TRUE(scene.first.notices.empty());
}

TEST(VolumeLoading, OrdersByTheLoadersAnswer)
{
    struct Case {
        const char* name;
        int slices;
        const wchar_t* modality;
        int answer;
        bool immediate;
        int result;
        bool asked;
        bool requested;
        std::vector<std::pair<int, int>> layout;
    };
    const Case cases[] = {
        {"three frames are no volume", 3, L"CT", 1, false, 0, false, false, {{1, 1000}}},
        {"an ultrasound is no volume", 6, L"US", 1, false, 0, false, false, {{1, 1000}}},
        {"accepted", 6, L"CT", 1, false, 1, true, true, {{1, 0}}},
        {"queued", 6, L"MR", 2, false, 1, true, false, {}},
        {"refused", 6, L"CT", 0, false, 0, true, false, {{1, 1000}}},
        {"no memory", 6, L"PT", 3, false, 0, true, false, {{1, 1000}}},
        {"unknown answer", 6, L"CT", 7, false, 0, true, false, {}},
        {"built at once", 6, L"CT", 1, true, 1, true, true, {{1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadingScene scene(c.slices, c.modality);
        TestVolumeRecord slices(4, 4, c.slices);
        scene.loader.answer = c.answer;
        scene.loader.immediate = c.immediate ? slices.Record() : nullptr;
        EXPECT_EQ(scene.Data()->SendVolumeORD(2, 3, 9, L"label"), c.result);
        EXPECT_EQ(!scene.loader.orders.empty(), c.asked);
        if (c.asked) {
            EXPECT_EQ(scene.loader.orders[0], CString(L"1/2/3/9"));
            EXPECT_EQ(scene.loader.asked, static_cast<void*>(scene.volume.unit->GetVolumeSeriesInfo()));
        }
        EXPECT_EQ(scene.Data()->IsVolumeRequested(), c.requested ? 1 : 0);
        EXPECT_EQ(scene.layout.values, c.layout);
        EXPECT_EQ(scene.Data()->IsVolumeLoaded(), c.immediate ? 1 : 0);
        if (c.requested) {
            const size_t before = scene.loader.orders.size();
            EXPECT_EQ(scene.Data()->SendVolumeORD(2, 3, 9, L"label"), 0) << "asked once";
            EXPECT_EQ(scene.loader.orders.size(), before);
        }
        EXPECT_EQ(scene.Data()->StopVolumeProcessing(), 0);
    }
}

TEST(VolumeLoading, OnlyAFailureWhileAskedTakesTheOrdersProgressBack)
{
    for (const bool during : {true, false}) {
        SCOPED_TRACE(during ? "failed while asked" : "an earlier failure");
        LoadingScene scene(6);
        if (during)
            scene.loader.whileAsked = [&] { scene.Data()->SetVolumeFailed(); };
        else
            scene.Data()->SetVolumeFailed();
        EXPECT_EQ(scene.Data()->SendVolumeORD(2, 3, 9, L"label"), 1);
        EXPECT_EQ(scene.Data()->IsVolumeRequested(), 1);
        using Told = std::vector<std::pair<int, int>>;
        EXPECT_EQ(scene.layout.values, (during ? Told() : Told{{1, 0}}));
    }
}
