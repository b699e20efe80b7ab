// The volume's order to the loader and the installing of the loader's record: geometry, range,
// tables and instance rows taken from the record, the notices to the data unit's parameters,
// the layout's progress commands, and what a second or broken record changes.
#include "api/host/ObjectIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVLoader.h"
#include "api/render3d/tests/VolumeCoreFixture.h"
#include "api/render3d/tests/VolumeRecord.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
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

// The loader's frames hold modality values and its record the range less the first slice's
// intercept (a CT's air, -1000, as 24): the volume's range is the samples', so that a transfer
// function's table reaches air and the blocks' ranges (made from the samples) lie inside it.
TEST(VolumeLoading, TheRangeIsTheSamplesOwnWhateverTheIntercept)
{
    for (const double intercept : {-1024.0, 0.0, 1000.0}) {
        LoadingScene scene(11);
        TestVolumeRecord slices(4, 4, 11);
        CLVolume* record = slices.Record(24, 1064);
        record->SetIntercept(intercept);
        ASSERT_EQ(scene.volume.unit->SetRawVolume(0, 0, 0, record, 1), 2);
        EXPECT_EQ(scene.Data()->GetMinValue(), 24 + static_cast<int>(intercept)) << intercept;
        EXPECT_EQ(scene.Data()->GetMaxValue(), 1064 + static_cast<int>(intercept)) << intercept;
        EXPECT_DOUBLE_EQ(scene.Data()->GetPostIntercept(), intercept);
    }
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

// An oblique stack whose instances are listed out of their order in space (as a series whose
// numbers do not follow its positions, or a volume of part of a series): every corner voxel
// lies in the patient where numpy, stacking the slices by their positions on the normal, puts it.
TEST(VolumeLoading, AnObliqueVolumesCornersLieWhereNumpyPutsThem)
{
    namespace fs = std::filesystem;
    constexpr int kColumns = 5, kRows = 4, kSlices = 11;
    constexpr double kPixel = 0.5, kInterval = 2.5;
    LoadingScene scene(kSlices);
    // Turned 25 degrees about z and 15 about x: the normal still mainly along z.
    const double cz = std::cos(25 * M_PI / 180), sz = std::sin(25 * M_PI / 180);
    const double cx = std::cos(15 * M_PI / 180), sx = std::sin(15 * M_PI / 180);
    const double row[3] = {cz, sz, 0.0};
    const double column[3] = {-sz * cx, cz * cx, sx};
    const double normal[3] = {row[1] * column[2] - row[2] * column[1], row[2] * column[0] - row[0] * column[2],
                              row[0] * column[1] - row[1] * column[0]};
    const double origin[3] = {-30.0, 12.5, 80.0};
    // Instance i of the data unit holds slice place[i] of the stack.
    const int place[kSlices] = {6, 0, 9, 3, 10, 1, 8, 4, 2, 7, 5};
    std::vector<std::vector<short>> pixels(kSlices, std::vector<short>(kColumns * kRows, 0));
    std::vector<std::unique_ptr<CLData>> frames;
    auto record = std::make_unique<CLVolume>(kSlices);
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "oblique_corners";
    fs::create_directories(folder);
    std::ofstream geometry(folder / "geometry.txt");
    geometry.precision(17);
    geometry << kColumns << " " << kRows << " " << kPixel << "\n";
    for (double v : row)
        geometry << v << " ";
    for (double v : column)
        geometry << v << " ";
    geometry << "\n";
    for (int i = 0; i < kSlices; ++i) {
        double at[3];
        for (int a = 0; a < 3; ++a)
            at[a] = origin[a] + place[i] * kInterval * normal[a];
        scene.volume.unit->GetInstanceInfo(static_cast<unsigned int>(i))
            ->GetFrameInfo(0)
            ->Set3DPosition(CVPoint3D<double>(at[0], at[1], at[2]));
        geometry << at[0] << " " << at[1] << " " << at[2] << "\n";
        auto frame = std::make_unique<CLData>();
        frame->m_pPixels = reinterpret_cast<BYTE*>(pixels[static_cast<size_t>(i)].data());
        frame->m_nColumns = kColumns;
        frame->m_nRows = kRows;
        frame->m_nBitsAllocated = 16;
        frame->m_nSamplesPerPixel = 1;
        frame->m_dColumnSpacing = frame->m_dRowSpacing = kPixel;
        for (int a = 0; a < 3; ++a) {
            frame->m_dOrientation[a] = row[a];
            frame->m_dOrientation[3 + a] = column[a];
            frame->m_dPosition[a] = at[a];
        }
        record->AddSlice(frame.get(), i + 1);
        record->SetSliceIndex(i, i);
        frames.push_back(std::move(frame));
    }
    geometry.close();
    ASSERT_EQ(record->ComputeSpacing(), 1);
    record->SetMinMax(0, 1);
    ASSERT_EQ(scene.volume.unit->SetRawVolume(0, 0, 0, record.release(), 1), 2);
    CVVolumeData* data = scene.Data();
    ASSERT_EQ(data->IsVolumeLoaded(), 1);
    EXPECT_NEAR(data->GetSliceInterval(), kInterval, 1e-9);

    const fs::path script = folder / "corners.py";
    std::ofstream(script) << R"PY(
import sys
import numpy as np
lines = open(sys.argv[1]).read().split('\n')
columns, rows, pixel = lines[0].split()
columns, rows, pixel = int(columns), int(rows), float(pixel)
iop = np.array(lines[1].split(), dtype=float)
ipp = np.array([l.split() for l in lines[2:] if l.strip()], dtype=float)
row, col = iop[:3], iop[3:]
n = np.cross(row, col)
stack = ipp[np.argsort(ipp @ n, kind='stable')]
for k in (0, len(stack) - 1):
    for j in (0, rows - 1):
        for i in (0, columns - 1):
            p = stack[k] + i * pixel * row + j * pixel * col
            print(i, j, k, '%.9f %.9f %.9f' % tuple(p))
)PY";
    std::string output;
    ASSERT_EQ(testkit::RunPython(testkit::Quote(script) + " " + testkit::Quote(folder / "geometry.txt"),
                                 &output),
              0)
        << output;
    std::istringstream corners(output);
    int checked = 0;
    const CVCoordinateConverter* converter = data->GetCoordinateConverter();
    for (int i, j, k; corners >> i >> j >> k;) {
        double expected[3];
        corners >> expected[0] >> expected[1] >> expected[2];
        const CVVect4D p = converter->ConvertRVStoPCS(CVVect4D(i, j, k, 1.0));
        SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k));
        EXPECT_NEAR(p.x, expected[0], 1e-6);
        EXPECT_NEAR(p.y, expected[1], 1e-6);
        EXPECT_NEAR(p.z, expected[2], 1e-6);
        ++checked;
    }
    EXPECT_EQ(checked, 8);
}

// Rows and columns keep their own spacing from the slices to the patient: a step along each
// voxel axis is as long in millimetres as the slices say; the aspect ratio gives the rows'
// height where there is no spacing.
TEST(VolumeLoading, RowsAndColumnsKeepTheirOwnSpacing)
{
    const struct {
        double column, row, horizontal, vertical, interval;
        double wide, high;  // the millimetres of a column's and a row's step
    } cases[] = {
        {0.8, 0.6, 0.0, 0.0, 1.5, 0.8, 0.6},
        {0.6, 0.8, 0.0, 0.0, 2.5, 0.6, 0.8},
        {0.5, 0.5, 0.0, 0.0, 1.5, 0.5, 0.5},
        {0.0, 0.0, 3.0, 4.0, 2.5, 1.0, 4.0 / 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " \\ " << c.column << ", aspect " << c.vertical << " \\ "
                                        << c.horizontal);
        LoadingScene scene(5);
        TestVolumeRecord slices(6, 4, 5, 1.0, c.interval);
        slices.SetSpacing(c.column, c.row, c.horizontal, c.vertical);
        ASSERT_EQ(scene.volume.unit->SetRawVolume(0, 0, 0, slices.Record(), 1), 2);
        CVVolumeData* data = scene.Data();
        EXPECT_DOUBLE_EQ(data->GetPixelSpace(), c.wide);
        EXPECT_DOUBLE_EQ(data->GetRowSpace(), c.high);
        const CVCoordinateConverter* converter = data->GetCoordinateConverter();
        const CVVect4D origin = converter->ConvertRVStoPCS(CVVect4D(0, 0, 0, 1));
        const double steps[3] = {(converter->ConvertRVStoPCS(CVVect4D(5, 0, 0, 1)) - origin).Magnitude() / 5,
                                 (converter->ConvertRVStoPCS(CVVect4D(0, 3, 0, 1)) - origin).Magnitude() / 3,
                                 (converter->ConvertRVStoPCS(CVVect4D(0, 0, 4, 1)) - origin).Magnitude() / 4};
        EXPECT_NEAR(steps[0], c.wide, 1e-9);
        EXPECT_NEAR(steps[1], c.high, 1e-9);
        EXPECT_NEAR(steps[2], c.interval, 1e-9);
        // The normalised cube's sides in patient millimetres: the volume's extent on each axis.
        const CVVect4D far = converter->ConvertNVStoPCS(CVVect4D(1, 1, 1, 1)) -
                             converter->ConvertNVStoPCS(CVVect4D(0, 0, 0, 1));
        EXPECT_NEAR(std::fabs(far.x), 5 * c.wide, 1e-9);
        EXPECT_NEAR(std::fabs(far.y), 3 * c.high, 1e-9);
        EXPECT_NEAR(std::fabs(far.z), 4 * c.interval, 1e-9);
    }
}
