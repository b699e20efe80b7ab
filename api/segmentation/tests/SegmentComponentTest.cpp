// The segmentation component of a view: its tool tables, the events it lets through, the
// shared brush width, the conversions and the statistics of the current object against numpy.
#include "api/framework/CropParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/framework/IVObserver.h"
#include "api/render2d/VUIBasicSegBrush.h"
#include "api/render2d/VUIBasicSegCurve.h"
#include "api/render2d/VUIBasicSegRect.h"
#include "api/render2d/VUIBasicSegSeed.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/render2d/VView.h"
#include "api/framework/VStateVariables.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "api/render3d/VBasicSegmentExManager.h"
#include "api/segmentation/VParamBasicSegment.h"
#include "api/segmentation/VSegmentInfo.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace segmentcomponenttest {

class SegmentView : public CVView {
public:
    explicit SegmentView(const wchar_t* fuName) : CVView(1) { m_fuName = fuName; }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    DWORD GetToolAttribute(DWORD* group) override
    {
        if (group != nullptr)
            *group = 0;
        return attribute;
    }
    DWORD attribute = 12201;
};

// The view's cell 1 + 2: the slice image, its mask (held between 10470 and 10471), the zoom
// and the two matrices.
class SliceParam : public CVParameter {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        const int index = CVParamIDGen::FetchParamIndex(id);
        if (param >= 51001 && param <= 51050)
            return segment.GetParam(id, value, extra);
        if (param == 10419 && index == -1)
            return *static_cast<int*>(value) = 2, 2;
        if (index != 3)
            return 0;
        switch (param) {
        case 10411: {
            auto* image = static_cast<_IMAGE_2D*>(value);
            image->bytesPerPixel = 2;
            image->width = width;
            image->height = height;
            auto* copy = new unsigned char[pixels.size() * 2];
            std::memcpy(copy, pixels.data(), pixels.size() * 2);
            image->pixels = copy;
            return 2;
        }
        case 10470:
            TakeMask();
            ++held;
            *static_cast<unsigned char**>(value) = mask.empty() ? nullptr : mask.data();
            static_cast<int*>(extra)[0] = maskWidth;
            static_cast<int*>(extra)[1] = height;
            if (mask.empty()) {
                --held;
                GiveMaskBack();
            }
            return 2;
        case 10101: return *static_cast<double*>(value) = zoom, 2;
        case corbant::kCellTextBand:
            if (footBand < 0)
                return 0;
            return *static_cast<int*>(value) = footBand, 2;
        case corbant::kCellTopTextBand:
            if (topBand < 0)
                return 0;
            return *static_cast<int*>(value) = topBand, 2;
        case 10051:
            if (!hasPlane)
                return 0;
            return *static_cast<CVMatrix4D*>(value) = plane, 2;
        case 32013: return *static_cast<CVVect4D*>(value) = centre, 2;
        case 10059: return *static_cast<CVMatrix4D*>(value) = volumeToRaw, 2;
        case 10060: return *static_cast<CVMatrix4D*>(value) = rawToImage, 2;
        case corbant::kCropEnable:
            return *static_cast<int*>(value) = voiOn, 2;
        case corbant::kCropMask:
            *static_cast<const unsigned char**>(value) = voiOn != 0 ? voiKept.data() : nullptr;
            return 2;
        default: return 0;
        }
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) >= 51001 && CVParamIDGen::FetchID(id) <= 51050)
            return segment.SetParam(id, value, extra);
        if (CVParamIDGen::FetchID(id) == 10471 && CVParamIDGen::FetchParamIndex(id) == 3) {
            --held;
            GiveMaskBack();
        }
        if (CVParamIDGen::FetchID(id) == corbant::kCropMask && CVParamIDGen::FetchParamIndex(id) == 3)
            ++voiGivenBack;
        if (CVParamIDGen::FetchID(id) == 32013 && value != nullptr)
            centre = *static_cast<CVVect4D*>(value);
        if (CVParamIDGen::FetchID(id) == 32023 && value != nullptr)
            moved = *static_cast<int*>(value) + 1;
        return 2;
    }
    // With a real lock the mask is held as a 2D image's is, between 10470 and the same
    // thread's 10471, so that a renderer thread can read it beside the commands.
    void TakeMask()
    {
        if (!realLock)
            return;
        maskLock.lock();
        holder = std::this_thread::get_id();
        ++depth;
    }
    void GiveMaskBack()
    {
        if (!realLock || holder.load() != std::this_thread::get_id() || depth == 0)
            return;
        if (--depth == 0)
            holder = std::thread::id();
        maskLock.unlock();
    }
    bool realLock = false;
    std::recursive_mutex maskLock;
    std::atomic<std::thread::id> holder{};
    int depth = 0;
    int width = 64;
    int height = 64;
    int maskWidth = 64;
    std::vector<std::int16_t> pixels;
    std::vector<unsigned char> mask;
    double zoom = 1.0;
    // The cell's text bands at its foot and top, unanswered while negative.
    int footBand = -1;
    int topBand = -1;
    int held = 0;
    CVMatrix4D volumeToRaw;
    CVMatrix4D rawToImage;
    // An MPR cell's plane and its centre in normalised volume coordinates.
    bool hasPlane = false;
    CVMatrix4D plane;
    CVVect4D centre{0.5, 0.5, 0.5};
    int moved = 0;
    // The data's volume of interest: its switch and its bits over the volume (most significant
    // bit first), and how often the mask was handed back.
    int voiOn = 0;
    std::vector<unsigned char> voiKept;
    int voiGivenBack = 0;
    CVParamBasicSegment segment{0, 0};
};

class SliceRelations : public IVRelationManager {
public:
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? param : nullptr; }
    IVData* GetData(IVRelationEntity*, int index) override { return index == 0 ? unit : nullptr; }
    CVParameter* param = nullptr;
    IVData* unit = nullptr;
};

struct ComponentScene {
    explicit ComponentScene(const wchar_t* fuName = L"2D") : env("segment_component"), scene(8, 8, 2), view(fuName)
    {
        env.lookups.SetViewer(corbant::kViewerSegmentManager, &manager);
        env.lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        relations.param = &param;
        relations.unit = scene.unit.get();
        param.volumeToRaw.LoadIdentity();
        param.rawToImage.LoadIdentity();
        component = std::make_unique<CVUIBasicSegmentManager>(&view);
    }
    ~ComponentScene() { component.reset(); }
    ObjectLookups env;
    ObjectScene scene;
    SegmentView view;
    SliceParam param;
    SliceRelations relations;
    CVBasicSegmentExManager manager;
    std::unique_ptr<CVUIBasicSegmentManager> component;
};

} // namespace segmentcomponenttest

using namespace segmentcomponenttest;

TEST(SegmentComponent, ToolTablesAsTheAttributesGiveThem)
{
    struct Row {
        int attribute, command, type, cursor;
    };
    const Row rows[] = {{12201, 101, 202, 30013}, {12202, 103, 203, 30016}, {12203, 103, 204, 30015},
                        {12204, 103, 207, 30017}, {12205, 103, 210, 30018}, {12206, 105, 205, 30011},
                        {12207, 104, 206, 30014}, {12208, 102, 202, 30012}, {12270, 0, 0, 30061},
                        {12273, 0, 0, 30064},     {12281, 0, 0, 30065},     {12257, 0, 0, 0},
                        {12200, 0, 0, 0},         {12299, 0, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(CVUIBasicSegmentManager::GetCommandFromAttrib(r.attribute), r.command) << r.attribute;
        EXPECT_EQ(CVUIBasicSegmentManager::GetTypeFromAttrib(r.attribute), r.type) << r.attribute;
        EXPECT_EQ(CVUIBasicSegmentManager::GetCursorFromAttrib(r.attribute), r.cursor) << r.attribute;
    }
    for (int command : {101, 102, 103, 104, 105})
        EXPECT_EQ(CVUIBasicSegmentManager::IsPropagatable(command), command == 101 || command == 103) << command;
}

TEST(SegmentComponent, EventsReachNothingOutsideItsToolsOrBeforeTheVolume)
{
    ComponentScene s;
    EXPECT_EQ(s.manager.GetComponentCount(), 1);
    POINT point{3, 3};
    for (DWORD attribute : {0u, 12200u, 12299u, 30000u}) {
        s.view.attribute = attribute;
        EXPECT_EQ(s.component->IsValidToolAttribute(), 0) << attribute;
        EXPECT_EQ(s.component->StartDragging(1, &point), 0);
        EXPECT_EQ(s.component->Dragging(1, &point), 0);
        EXPECT_EQ(s.component->EndDragging(1, &point), 0);
        EXPECT_EQ(s.component->Wheel(4, 120, CPoint(3, 3)), 0);
        EXPECT_EQ(s.component->KeyDown(37, 1, 0), 0);
        EXPECT_EQ(s.component->HitTest(&point), 0);
    }
    s.view.attribute = 12298;
    EXPECT_EQ(s.component->IsValidToolAttribute(), 1);
    // No data unit: no volume.
    s.relations.unit = nullptr;
    EXPECT_EQ(s.component->IsValidToolAttribute(), 0);
}

TEST(SegmentComponent, BrushWidthByShiftWheelAndInImagePixels)
{
    ComponentScene s;
    s.view.attribute = 12206;
    int width = 0;
    EXPECT_EQ(s.component->GetBrushWidth(&width, 0), 20);
    // One notch forward narrows by one; never below 3 by the wheel.
    EXPECT_EQ(s.component->Wheel(4, 120, CPoint(0, 0)), 2);
    EXPECT_EQ(s.manager.GetBrushWidth(), 19);
    for (int i = 0; i < 30; ++i)
        s.component->Wheel(4, 120, CPoint(0, 0));
    EXPECT_EQ(s.manager.GetBrushWidth(), 3);
    s.component->Wheel(4, -240, CPoint(0, 0));
    EXPECT_EQ(s.manager.GetBrushWidth(), 5);
    // Without shift the wheel is not the brush's.
    s.component->Wheel(0, -120, CPoint(0, 0));
    EXPECT_EQ(s.manager.GetBrushWidth(), 5);
    s.component->SetBrushWidth(50);
    s.component->Wheel(4, -120, CPoint(0, 0));
    EXPECT_EQ(s.manager.GetBrushWidth(), 50);
    for (const auto& c : {std::pair<int, int>{0, 1}, {100, 50}, {-7, 1}, {27, 27}}) {
        s.component->SetBrushWidth(c.first);
        EXPECT_EQ(s.manager.GetBrushWidth(), c.second) << c.first;
    }
    s.component->SetBrushWidth(25);
    for (const auto& c : {std::pair<double, int>{2.0, 13}, {0.5, 50}, {100.0, 1}, {0.0, 1}}) {
        s.param.zoom = c.first;
        EXPECT_EQ(s.component->GetBrushWidth(&width, 1), c.second) << c.first;
    }
}

TEST(SegmentComponent, ConversionsThroughTheViewMatrices)
{
    ComponentScene s;
    s.param.rawToImage = CVMatrix4D(2, 0, 0, 10, 0, 2, 0, 20, 0, 0, 1, 0, 0, 0, 0, 1);
    s.param.volumeToRaw = CVMatrix4D(1, 0, 0, -3, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1);
    const CVPoint3D<double> view = s.component->VP2IP(CVPoint3D<double>(1, 2, 0));
    EXPECT_DOUBLE_EQ(view.x, 12);
    EXPECT_DOUBLE_EQ(view.y, 24);
    const CVPoint3D<double> raw = s.component->IP2VP(view);
    EXPECT_DOUBLE_EQ(raw.x, 1);
    EXPECT_DOUBLE_EQ(raw.y, 2);
    const CVPoint3D<double> voxel = s.component->VP2VP3D(CVPoint3D<double>(1, 2, 0));
    EXPECT_DOUBLE_EQ(voxel.x, 4);
    EXPECT_DOUBLE_EQ(voxel.z, 5);
    CPtrArray points;
    CVPoint3D<double> a(0, 0, 0), b(1, 1, 0);
    points.Add(&a);
    points.Add(&b);
    EXPECT_EQ(s.component->VP2IP(&points), 1);
    EXPECT_DOUBLE_EQ(b.x, 12);
    EXPECT_EQ(s.component->IP2VP(&points), 1);
    EXPECT_DOUBLE_EQ(b.x, 1);
    EXPECT_EQ(s.component->VP2IP(static_cast<CPtrArray*>(nullptr)), 0);
}

TEST(SegmentComponent, StatisticsOfTheObjectEqualNumpys)
{
    ComponentScene s(L"MPR");
    std::mt19937 random(7);
    s.param.pixels.resize(64 * 64);
    s.param.mask.resize(64 * 64);
    for (auto& v : s.param.pixels)
        v = static_cast<std::int16_t>(static_cast<int>(random() % 2200) - 1100);
    for (auto& m : s.param.mask)
        m = static_cast<unsigned char>(random() % 16);
    const fs::path folder = s.env.folder;
    WriteBytes(folder / "pixels.raw", std::vector<unsigned char>(reinterpret_cast<unsigned char*>(s.param.pixels.data()),
                                                                  reinterpret_cast<unsigned char*>(s.param.pixels.data()) + 64 * 64 * 2));
    WriteBytes(folder / "mask.raw", s.param.mask);
    const std::string script =
        "import numpy as np,sys\n"
        "p=np.fromfile(sys.argv[1]+'/pixels.raw','<i2').astype(np.int64)\n"
        "m=np.fromfile(sys.argv[1]+'/mask.raw',np.uint8)\n"
        "v=p[((m&2)!=0)&((m&8)==0)&(p>=-1000)]\n"
        "print('%.6f %.6f %.6f %.6f %.6f'%(v.size*0.49,v.min(),v.max(),v.mean(),v.std()))\n";
    std::ofstream(folder / "stats.py") << script;
    std::string out;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote((folder / "stats.py").string()) + " " + testkit::Quote(folder.string()), &out), 0);
    double area = 0, minimum = 0, maximum = 0, mean = 0, deviation = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf %lf %lf %lf", &area, &minimum, &maximum, &mean, &deviation), 5);

    s.component->CallAnalysisCalculator();
    EXPECT_EQ(s.param.held, 0);
    EXPECT_NEAR(s.component->GetStatistic(CVUIBasicSegmentManager::kArea), area, 1e-6);
    EXPECT_EQ(s.component->GetStatistic(CVUIBasicSegmentManager::kMinimum), minimum);
    EXPECT_EQ(s.component->GetStatistic(CVUIBasicSegmentManager::kMaximum), maximum);
    EXPECT_NEAR(s.component->GetStatistic(CVUIBasicSegmentManager::kMean), mean, 1e-6);
    EXPECT_NEAR(s.component->GetStatistic(CVUIBasicSegmentManager::kDeviation), deviation, 1e-6);
    const CString text = s.component->MakeAnalysis2Text();
    EXPECT_EQ(text.Find(L"(Approximated)\r\nArea : "), 0);

    // Sizes apart, no mask: nothing counted, the mask given back.
    s.param.maskWidth = 32;
    s.component->CallAnalysisCalculator();
    EXPECT_EQ(s.param.held, 0);
    EXPECT_EQ(s.component->GetStatistic(CVUIBasicSegmentManager::kArea), 0.0);
    s.param.maskWidth = 64;
    s.param.mask.clear();
    s.component->CallAnalysisCalculator();
    EXPECT_EQ(s.param.held, 0);
    EXPECT_EQ(s.component->GetStatistic(CVUIBasicSegmentManager::kMean), 0.0);
}

namespace segmentcomponenttest {

// Two pixels of an object and a protected one in the box: its text, the area as given.
void TwoPixelsText(ComponentScene& s, const wchar_t* name, const wchar_t* area)
{
    s.param.pixels.assign(64 * 64, 0);
    s.param.mask.assign(64 * 64, 0);
    s.param.pixels[5] = 10;
    s.param.pixels[70] = 20;
    s.param.pixels[71] = 30;
    s.param.pixels[72] = -1001; // below the volume's minimum: padding
    s.param.mask[5] = 0x02;
    s.param.mask[70] = 0x03;
    s.param.mask[71] = 0x0A; // protected
    s.param.mask[72] = 0x02;
    s.component->CallAnalysisCalculator();
    const std::wstring lines = L"Area : " + std::wstring(area) +
                               L" mm\u00B2\r\nMin : 10.00\r\nMax : 20.00\r\nAvg : 15.00\r\nSD : 5.00\r\n";
    const std::wstring want = std::wstring(name) == L"2D" ? lines : L"(Approximated)\r\n" + lines;
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(s.component->MakeAnalysis2Text())), want);
}

} // namespace segmentcomponenttest

TEST(SegmentComponent, TheBoxTextOfTwoPixels)
{
    using segmentcomponenttest::TwoPixelsText;
    for (const wchar_t* name : {L"2D", L"MPR"}) {
        ComponentScene s(name);
        s.scene.Volume()->SetVolumeGeometry(0.5, 0.5, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1));
        TwoPixelsText(s, name, L"0.50");
        // A pixel 0.6 mm wide and 0.8 mm high.
        s.scene.Volume()->SetVolumeGeometry(0.6, 0.5, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), 0.8);
        TwoPixelsText(s, name, L"0.96");
    }
}

TEST(SegmentComponent, TheAreaCountsThePixelsOfTheImageTheyWereCountedOn)
{
    using segmentcomponenttest::TwoPixelsText;
    // Voxels 0.8 mm wide, 0.6 mm high and 1.5 mm apart; each reslice's pixels as the cell
    // resamples them (volume voxels to the slice image's pixels), two of them counted.
    const double c = std::cos(0.4), n = std::sin(0.4);
    const struct {
        const char* what;
        CVMatrix4D volumeToRaw;
        const wchar_t* area;
    } rows[] = {
        // Axial, 0.4 mm pixels: 2 x 0.16.
        {"axial at twice the columns", CVMatrix4D(2, 0, 0, -1, 0, 1.5, 0, 0, 0, 0, 1, -2, 0, 0, 0, 1), L"0.32"},
        // Coronal, 0.5 mm pixels across the columns and down the slices: 2 x 0.25.
        {"coronal", CVMatrix4D(1.6, 0, 0, 0, 0, 0, 3.0, 0, 0, 1.2, 0, -4, 0, 0, 0, 1), L"0.50"},
        // Axial turned 0.4 rad in the slice, 0.7 mm pixels: 2 x 0.49.
        {"turned", CVMatrix4D(c * 0.8 / 0.7, -n * 0.6 / 0.7, 0, 0, n * 0.8 / 0.7, c * 0.6 / 0.7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1),
         L"0.98"},
        // A matrix that maps no plane: the volume's own pixels, 2 x 0.48.
        {"singular", CVMatrix4D(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), L"0.96"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ComponentScene s(L"MPR");
        s.scene.Volume()->SetVolumeGeometry(0.8, 1.5, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), 0.6);
        s.param.volumeToRaw = row.volumeToRaw;
        TwoPixelsText(s, L"MPR", row.area);
    }
}

namespace segmentcomponenttest {

// The view's segmentation settings (group 12200).
class SegmentStates : public CVStateVariables {
public:
    int EnableState(int, int) override { return 0; }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 12200 || value == nullptr || extra == nullptr)
            return 0;
        const unsigned int key = *static_cast<unsigned int*>(value);
        const auto found = settings.find(key);
        if (found == settings.end())
            return -1;
        *static_cast<int*>(extra) = found->second;
        return 2;
    }
    std::map<unsigned int, int> settings{{12251, -10}, {12252, 0}, {12254, 20}, {12255, 0}};
};

// A 16 x 12 x 6 volume with its current object, seen through a coronal slice at y = 3 with
// raw = (2x, 2z): slice pixel (i, j) is voxel (i / 2, 3, j / 2), rounded half up.
struct MaskScene {
    explicit MaskScene(int w = 16, int h = 12, int d = 6) : env("segment_masks"), scene(w, h, d), view(L"MPR")
    {
        env.lookups.SetViewer(corbant::kViewerSegmentManager, &manager);
        env.lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        env.lookups.SetViewer(corbant::kViewerStateVariablesManager, static_cast<CVStateVariablesManager*>(&stateManager));
        stateManager.AddStateVariable(&states, CString(L""));
        relations.param = &param;
        relations.unit = scene.unit.get();
        param.width = 32;
        param.height = 12;
        param.maskWidth = 32;
        param.pixels.resize(32 * 12);
        for (size_t i = 0; i < param.pixels.size(); ++i)
            param.pixels[i] = static_cast<std::int16_t>(static_cast<int>(i % 23) - 12);
        param.mask.assign(32 * 12, 0);
        param.rawToImage.LoadIdentity();
        param.volumeToRaw = CVMatrix4D(2, 0, 0, 0, 0, 0, 2, 0, 0, 1, 0, -3, 0, 0, 0, 1);
        component = std::make_unique<CVUIBasicSegmentManager>(&view);
    }
    ~MaskScene()
    {
        component.reset();
        stateManager.RemoveStateVariable(&states);
    }
    int ObjectSlot()
    {
        int position = -1, slot = -1;
        scene.object->GetParam(corbant::kVolObjTempPosition, &position, nullptr);
        scene.object->GetParam(corbant::kVolObjSlot, &slot, &position);
        return slot;
    }
    ObjectLookups env;
    ObjectScene scene;
    SegmentView view;
    SliceParam param;
    SliceRelations relations;
    SegmentStates states;
    CVStateVariablesManager stateManager;
    CVBasicSegmentExManager manager;
    std::unique_ptr<CVUIBasicSegmentManager> component;
};

} // namespace segmentcomponenttest

TEST(SegmentComponentMasks, ThresholdWindowAndToleranceMode)
{
    MaskScene s;
    s.param.mask[7] = 0x80;
    ASSERT_EQ(s.component->MaskUpdate(101, 0), 2);
    EXPECT_EQ(s.param.held, 0);
    for (size_t i = 0; i < s.param.mask.size(); ++i) {
        const int v = s.param.pixels[i];
        EXPECT_EQ(s.param.mask[i] & 0x01, v >= -10 && v <= 0 ? 1 : 0) << i;
    }
    // 101 cleared the whole mask first; 104 keeps the threshold bits as they were.
    EXPECT_EQ(s.param.mask[7] & 0x80, 0);
    const std::vector<unsigned char> thresholded = s.param.mask;
    s.states.settings[12251] = 100;
    ASSERT_EQ(s.component->MaskUpdate(104, 0), 2);
    for (size_t i = 0; i < s.param.mask.size(); ++i)
        ASSERT_EQ(s.param.mask[i] & 0x01, thresholded[i] & 0x01) << i;
    s.states.settings[12255] = 1;
    for (int command : {101, 102}) {
        ASSERT_EQ(s.component->MaskUpdate(command, 0), 2);
        for (unsigned char b : s.param.mask)
            ASSERT_EQ(b & 0x01, 0) << command;
    }
    // An image and a mask of other sizes: nothing changes, the mask is given back.
    s.param.maskWidth = 31;
    s.param.mask[0] = 0x41;
    EXPECT_EQ(s.component->MaskUpdate(101, 1), 0);
    EXPECT_EQ(s.param.mask[0], 0x41);
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentComponentMasks, SaveAndLoadPlaceTheSliceWhereNumpyDoes)
{
    MaskScene s;
    std::mt19937 random(3);
    for (unsigned char& b : s.param.mask)
        b = static_cast<unsigned char>(random() % 4 == 0 ? 0x02 : 0x00);
    const CSize size(32, 12);
    const CVMatrix4D rawToVoxel = s.param.volumeToRaw.Inverse();
    ASSERT_EQ(s.component->AnyMaskSave(s.param.mask.data(), size, rawToVoxel), 2);
    EXPECT_EQ(s.component->GetImageBackup(), s.param.mask);
    const int slot = s.ObjectSlot();
    ASSERT_GE(slot, 0);

    const fs::path folder = s.env.folder;
    WriteBytes(folder / "slice.raw", s.param.mask);
    std::vector<unsigned char> bits = s.scene.ReadMask();
    bits.resize(16 * 12 * 6);
    for (unsigned char& b : bits)
        b = static_cast<unsigned char>((b >> slot) & 1);
    WriteBytes(folder / "volume.raw", bits);
    // The inverse of 10059 in numpy, each pixel in row order (the last one written wins).
    const std::string script =
        "import numpy as np,sys\n"
        "f=sys.argv[1]\n"
        "m=np.fromfile(f+'/slice.raw',np.uint8).reshape(12,32)\n"
        "M=np.linalg.inv(np.array([[2,0,0,0],[0,0,2,0],[0,1,0,-3],[0,0,0,1]],float))\n"
        "v=np.zeros((6,12,16),np.uint8)\n"
        "for j in range(12):\n"
        " for i in range(32):\n"
        "  x,y,z,_=M@np.array([i,j,0,1.0])\n"
        "  x,y,z=int(x+0.5),int(y+0.5),int(z+0.5)\n"
        "  if 0<=x<16 and 0<=y<12 and 0<=z<6: v[z,y,x]=1 if m[j,i]&2 else 0\n"
        "got=np.fromfile(f+'/volume.raw',np.uint8).reshape(6,12,16)\n"
        "print(int((got!=v).sum()), int(v.sum()))\n";
    std::ofstream(folder / "place.py") << script;
    std::string out;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote((folder / "place.py").string()) + " " + testkit::Quote(folder.string()), &out), 0);
    int differing = -1, marked = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d", &differing, &marked), 2);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(marked, 10);

    // Loading gives back each pixel its voxel's bit: where two pixels share a voxel, the last.
    std::vector<unsigned char> loaded(32 * 12, 0x08);
    s.component->AnyMaskLoad(loaded.data(), size, rawToVoxel);
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 32; ++i) {
            const int x = static_cast<int>(i / 2.0 + 0.5), z = static_cast<int>(j / 2.0 + 0.5);
            const size_t p = static_cast<size_t>(j * 32 + i);
            if (x >= 16 || z >= 6) {
                ASSERT_EQ(loaded[p], 0x08) << i << "," << j; // outside the volume: left alone
                continue;
            }
            ASSERT_EQ(loaded[p], bits[static_cast<size_t>(x + 16 * (3 + 12 * z))] != 0 ? 0x02 : 0x00) << i << "," << j;
        }

    // Clearing the volume's object leaves no bit to load.
    EXPECT_EQ(s.component->ClearMaskVolume(), 2);
    s.component->AnyMaskLoad(loaded.data(), size, rawToVoxel);
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(loaded[static_cast<size_t>(j * 32 + i)] & 0x02, 0);
    EXPECT_EQ(s.component->AnyMaskSave(nullptr, size, rawToVoxel), 0);
}

TEST(SegmentComponentMasks, TheVolumeOfInterestProtectsTheVoxelsOutsideItWhileItIsOn)
{
    MaskScene s;
    // Kept: the voxels x + y + z even of the 16 x 12 x 6 volume, bit (0x80 >> n % 8) of byte n / 8.
    s.param.voiKept.assign(16 * 12 * 6 / 8, 0);
    const auto kept = [](int x, int y, int z) { return (x + y + z) % 2 == 0; };
    for (int z = 0; z < 6; ++z)
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                if (kept(x, y, z)) {
                    const int n = x + 16 * (y + z * 12);
                    s.param.voiKept[static_cast<size_t>(n / 8)] |= static_cast<unsigned char>(0x80 >> (n % 8));
                }
    s.param.voiOn = 1;
    ASSERT_EQ(s.component->MaskUpdate(104, 0), 2);
    EXPECT_EQ(s.param.voiGivenBack, 1);
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 32; ++i) {
            const int x = static_cast<int>(i / 2.0 + 0.5), z = static_cast<int>(j / 2.0 + 0.5);
            const unsigned char b = s.param.mask[static_cast<size_t>(j * 32 + i)];
            if (x >= 16 || z >= 6)
                ASSERT_EQ(b, 0) << i << "," << j; // outside the volume: left alone
            else
                ASSERT_EQ((b & 0x08) != 0, !kept(x, 3, z)) << i << "," << j;
        }
    // Switched off, no voxel is outside it: without protected objects nothing is red.
    s.param.voiOn = 0;
    ASSERT_EQ(s.component->MaskUpdate(104, 0), 2);
    for (unsigned char b : s.param.mask)
        ASSERT_EQ(b & 0x08, 0);
    EXPECT_EQ(s.param.voiGivenBack, 1);
    EXPECT_EQ(s.param.held, 0);
}

// A picture compatible with the screen's, that a component draws into as it would on a view.
struct MemoryCanvas {
    MemoryCanvas(int width, int height)
    {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        memory.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, width, height);
        memory.SelectObject(&bitmap);
        ::ReleaseDC(nullptr, screen.Detach());
    }
    CDC memory;
    CBitmap bitmap;
};

TEST(SegmentComponentMasks, EveryThirdViewPixelInTheColourOfItsByte)
{
    MaskScene s;
    s.view.attribute = 12202;
    s.param.rawToImage = CVMatrix4D(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const unsigned char kinds[] = {0x00, 0x01, 0x02, 0x08, 0x20, 0x0A, 0x03, 0x21, 0x22, 0x09};
    for (size_t i = 0; i < s.param.mask.size(); ++i)
        s.param.mask[i] = kinds[(i * 7 + i / 32) % std::size(kinds)];
    const auto colourOf = [](unsigned char b) -> COLORREF {
        if (b & 0x08) return 0x0000FF;
        if (b & 0x02) return 0xFF0000;
        if (b & 0x20) return 0xFFFF00;
        if (b & 0x01) return 0x00FF00;
        return 0;
    };
    MemoryCanvas canvas(80, 40);
    CDC& memory = canvas.memory;
    memory.FillSolidRect(0, 0, 80, 40, RGB(0, 0, 0));
    // The mouse is away from the view: the preview is drawn too.
    s.component->Draw(&memory);
    EXPECT_EQ(s.param.held, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            COLORREF want = 0;
            if (x % 3 == 0 && y % 3 == 0 && x < 62 && y < 22)
                want = colourOf(s.param.mask[static_cast<size_t>(static_cast<int>(y / 2.0 + 0.5) * 32 + static_cast<int>(x / 2.0 + 0.5))]);
            ASSERT_EQ(memory.GetPixel(x, y), want) << x << "," << y;
        }
    // Outside the segmentation tools nothing is drawn.
    memory.FillSolidRect(0, 0, 80, 40, RGB(0, 0, 0));
    s.view.attribute = 0;
    EXPECT_EQ(s.component->Draw(&memory), 0);
    EXPECT_EQ(memory.GetPixel(0, 0), 0u);
}

TEST(SegmentComponentCommands, ASeedGrowsTheWindowUndoClearsItAndAgainRestoresIt)
{
    MaskScene s;
    // A bright disc in the slice; the window takes only it.
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 32; ++i)
            s.param.pixels[static_cast<size_t>(j * 32 + i)] =
                static_cast<std::int16_t>((i - 12) * (i - 12) + (j - 6) * (j - 6) <= 16 ? 300 : 10);
    s.states.settings[12251] = 200;
    s.states.settings[12252] = 400;
    ASSERT_EQ(s.component->MaskUpdate(101, 0), 2);
    const std::vector<unsigned char> before = s.param.mask;
    CPtrArray seed;
    seed.Add(new CVPoint3D<double>(12, 6, 0));
    const int id = s.component->GetNewID();
    ASSERT_EQ(s.component->SavePoint2Param(1, 1, 0, id, 101, 202, &seed, nullptr, 0, nullptr), 2);
    SegFreePoints(seed);
    int count = 0;
    s.param.segment.GetParam(CVParamIDGen::GenID(L"", 0, MV_BASIC_SEGMENT_COUNT), &count, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_GT(s.component->CallSegmentModule(3, 0), 0);
    EXPECT_EQ(s.param.held, 0);
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 32; ++i) {
            const bool disc = (i - 12) * (i - 12) + (j - 6) * (j - 6) <= 16;
            ASSERT_EQ((s.param.mask[static_cast<size_t>(j * 32 + i)] & 0x02) != 0, disc) << i << "," << j;
        }
    EXPECT_GT(s.component->GetStatistic(CVUIBasicSegmentManager::kArea), 0.0);
    const std::vector<unsigned char> grown = s.param.mask;
    EXPECT_EQ(s.component->GetImageBackup(), grown);

    // The manager routes undo to this view; undo twice gives the grown mask back.
    EXPECT_EQ(s.manager.GetUndoComponent(), s.component.get());
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    EXPECT_EQ(s.param.mask, before);
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    EXPECT_EQ(s.param.mask, grown);
    // A mask tool attribute without an operation starts no step: undo still takes the grow back.
    EXPECT_EQ(s.component->CallSegmentModule(7, 12274), 0);
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    EXPECT_EQ(s.param.mask, before);
    EXPECT_EQ(s.param.held, 0);

    // An empty drawing is no request.
    CPtrArray none;
    EXPECT_EQ(s.component->SavePoint2Param(1, 1, 0, 9, 101, 202, &none, nullptr, 0, nullptr), 0);
    EXPECT_EQ(s.component->SavePoint2Param(1, 1, 0, 9, 999, 202, &none, nullptr, 0, nullptr), 0);
}

TEST(SegmentComponentCommands, AVolumeSeedMarksScipysComponent)
{
    MaskScene s;
    // Two blobs of 100 in a volume of 0; the window takes both, the seed lies in the first.
    const int w = 16, h = 12, d = 6;
    for (int z = 0; z < d; ++z)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool first = (x - 4) * (x - 4) + (y - 5) * (y - 5) + (z - 2) * (z - 2) <= 6;
                const bool second = x >= 10 && x <= 13 && y >= 2 && y <= 9;
                s.scene.samples[static_cast<size_t>(x + w * (y + h * z))] = static_cast<short>(first || second ? 100 : 0);
            }
    std::vector<long long> offsets;
    for (int k = 0; k < d; ++k)
        offsets.push_back(2LL * w * h * k);
    s.scene.Volume()->SetSamples(reinterpret_cast<const unsigned char*>(s.scene.samples.data()), w, h, 2, 0, 100, offsets);
    s.states.settings[12251] = 50;
    s.states.settings[12252] = 150;
    CPtrArray seed;
    seed.Add(new CVPoint3D<double>(4, 5, 2));
    ASSERT_EQ(s.component->SavePoint2Param(1, 1, 0, s.component->GetNewID(), 102, 202, &seed, nullptr, 0, nullptr), 2);
    SegFreePoints(seed);
    EXPECT_GT(s.component->CallSegmentModule(11, 0), 0);
    const int slot = s.ObjectSlot();
    ASSERT_GE(slot, 0);
    std::vector<unsigned char> bits = s.scene.ReadMask();
    bits.resize(static_cast<size_t>(w * h * d));
    for (unsigned char& b : bits)
        b = static_cast<unsigned char>((b >> slot) & 1);
    const fs::path folder = s.env.folder;
    WriteBytes(folder / "grown.raw", bits);
    WriteBytes(folder / "samples.raw", std::vector<unsigned char>(reinterpret_cast<unsigned char*>(s.scene.samples.data()),
                                                                   reinterpret_cast<unsigned char*>(s.scene.samples.data()) + w * h * d * 2));
    const std::string script =
        "import numpy as np,sys\n"
        "from scipy import ndimage\n"
        "f=sys.argv[1]\n"
        "v=np.fromfile(f+'/samples.raw','<i2').reshape(6,12,16)\n"
        "g=np.fromfile(f+'/grown.raw',np.uint8).reshape(6,12,16)\n"
        "lab,_=ndimage.label((v>=50)&(v<=150))\n"
        "want=(lab==lab[2,5,4]).astype(np.uint8)\n"
        "print(int((want!=g).sum()), int(want.sum()))\n";
    std::ofstream(folder / "grow3d.py") << script;
    std::string out;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote((folder / "grow3d.py").string()) + " " + testkit::Quote(folder.string()), &out), 0);
    int differing = -1, size = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d", &differing, &size), 2);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(size, 10);

    // The volume step is undone in the volume's object bit.
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    std::vector<unsigned char> after = s.scene.ReadMask();
    after.resize(bits.size());
    for (unsigned char b : after)
        ASSERT_EQ((b >> slot) & 1, 0);
    // 12277 and other attributes without an operation run nothing and start no step.
    EXPECT_EQ(s.component->CallSegmentModule(8, 12277), 0);
    EXPECT_EQ(s.manager.ExecuteUndo(), 2);
    after = s.scene.ReadMask();
    after.resize(bits.size());
    for (size_t i = 0; i < bits.size(); ++i)
        ASSERT_EQ((after[i] >> slot) & 1, bits[i]) << i;
}

TEST(SegmentSeedTool, PressAndReleaseSeedsADragMakesABox)
{
    MaskScene s;
    s.view.attribute = 12201;
    s.param.rawToImage = CVMatrix4D(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const auto latest = [&]() {
        SEG_INFO_CMD* copy = nullptr;
        s.param.segment.GetParam(CVParamIDGen::GenID(L"", 0, MV_BASIC_SEGMENT_TEMPLATE), &copy, nullptr);
        return std::unique_ptr<SEG_INFO_CMD>(copy);
    };
    struct Case {
        unsigned int pressFlags;
        POINT press, move;
        unsigned int tolerance;
        int drawType;
        int seeds;
        int reverse;
    };
    const Case cases[] = {
        {1, {24, 12}, {24, 12}, 0, 202, 1, 0},  // a click: a seed at the press point
        {1, {40, 30}, {42, 32}, 0, 202, 1, 0},  // two pixels is not yet a box
        {1, {10, 10}, {20, 16}, 0, 203, 2, 0},  // a drag: a seed box of both corners
        {1, {50, 10}, {60, 16}, 1, 202, 1, 0},  // tolerance mode: the drag is the tolerance's
        {0, {30, 12}, {30, 12}, 0, 202, 1, 1},  // a press without the left button erases
    };
    for (const Case& c : cases) {
        s.states.settings[12255] = static_cast<int>(c.tolerance);
        POINT press = c.press, move = c.move;
        const int before = s.component->GetComponentCount();
        EXPECT_EQ(s.component->StartDragging(c.pressFlags, &press), 2);
        ASSERT_EQ(s.component->GetComponentCount(), before + 1);
        s.component->Dragging(c.pressFlags, &move);
        EXPECT_EQ(s.component->EndDragging(c.pressFlags, &move), 2);
        const auto request = latest();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->kind, SEG_KIND_GROW);
        EXPECT_EQ(request->tool, c.drawType) << c.press.x << "," << c.move.x;
        EXPECT_EQ(request->reverse, c.reverse);
        const auto* grow = static_cast<SEG_INFO_GROW*>(request.get());
        ASSERT_EQ(grow->seeds.GetSize(), c.seeds);
        const auto* first = static_cast<CVPoint3D<double>*>(grow->seeds.GetAt(0));
        // Raw coordinates: the view shows the slice at twice its size.
        EXPECT_DOUBLE_EQ(first->x, c.press.x / 2.0);
        EXPECT_DOUBLE_EQ(first->y, c.press.y / 2.0);
        if (c.seeds == 2) {
            const auto* second = static_cast<CVPoint3D<double>*>(grow->seeds.GetAt(1));
            EXPECT_DOUBLE_EQ(second->x, c.move.x / 2.0);
        }
    }
    // A press on a finished seed's cross takes that seed instead of making a new one.
    POINT again{24, 12};
    const int seeds = s.component->GetComponentCount();
    EXPECT_EQ(s.component->StartDragging(1, &again), 2);
    EXPECT_EQ(s.component->GetComponentCount(), seeds);
    s.component->EndDragging(1, &again);
    // A right press creates nothing; it answers whether a drawing is selected.
    POINT p{5, 5};
    s.component->UnSelectAll();
    const int count = s.component->GetComponentCount();
    EXPECT_EQ(s.component->StartDragging(2, &p), 0);
    EXPECT_EQ(s.component->GetComponentCount(), count);
    // Undo as an action attribute is taken by the click, not by a tool.
    s.view.attribute = 12274;
    EXPECT_EQ(s.component->StartDragging(1, &p), 2);
    EXPECT_EQ(s.component->GetComponentCount(), count);
    // The volume seed is handed on in volume coordinates.
    s.view.attribute = 12208;
    s.states.settings[12255] = 0;
    POINT v{8, 4};
    EXPECT_EQ(s.component->StartDragging(1, &v), 2);
    EXPECT_EQ(s.component->EndDragging(1, &v), 2);
    const auto grow3d = latest();
    ASSERT_NE(grow3d, nullptr);
    EXPECT_EQ(grow3d->kind, SEG_KIND_GROW_3D);
    const auto* voxel = static_cast<CVPoint3D<double>*>(static_cast<_SEG_INFO_GROW_3D*>(grow3d.get())->seeds.GetAt(0));
    // raw (4, 2) is voxel (2, 3, 1) through the coronal slice.
    EXPECT_DOUBLE_EQ(voxel->x, 2);
    EXPECT_DOUBLE_EQ(voxel->y, 3);
    EXPECT_DOUBLE_EQ(voxel->z, 1);
}

namespace segmentcomponenttest {

// The segmentation parameter's notices reach the component, as the view passes them on.
class NoticeForwarder : public IVObserver {
public:
    int Update(CVSubject* subject, std::uint64_t packedId) override
    {
        return component != nullptr ? component->Update(subject, packedId) : 0;
    }
    CVUIBasicSegmentManager* component = nullptr;
};

// MaskScene whose templates run when the tools hand them on; a bright disc of radius 4 at
// (12, 6) in the slice, the window taking only it.
struct ToolScene : MaskScene {
    ToolScene()
    {
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < 32; ++i)
                param.pixels[static_cast<size_t>(j * 32 + i)] = static_cast<std::int16_t>(InDisc(i, j) ? 300 : 10);
        states.settings[12251] = 200;
        states.settings[12252] = 400;
        forwarder.component = component.get();
        param.segment.Attach(&forwarder);
        component->MaskUpdate(101, 0);
    }
    ~ToolScene() { param.segment.Detach(&forwarder); }
    static bool InDisc(int i, int j) { return (i - 12) * (i - 12) + (j - 6) * (j - 6) <= 16; }
    std::unique_ptr<SEG_INFO_CMD> Latest()
    {
        SEG_INFO_CMD* copy = nullptr;
        param.segment.GetParam(CVParamIDGen::GenID(L"", 0, MV_BASIC_SEGMENT_TEMPLATE), &copy, nullptr);
        return std::unique_ptr<SEG_INFO_CMD>(copy);
    }
    int TemplateCount()
    {
        int count = 0;
        param.segment.GetParam(CVParamIDGen::GenID(L"", 0, MV_BASIC_SEGMENT_COUNT), &count, nullptr);
        return count;
    }
    std::unique_ptr<SEG_INFO_CMD> TemplateAt(int index)
    {
        SEG_INFO_CMD* copy = nullptr;
        param.segment.GetParam(CVParamIDGen::GenID(L"", 0, MV_BASIC_SEGMENT_TEMPLATE), &copy, &index);
        return std::unique_ptr<SEG_INFO_CMD>(copy);
    }
    // A press, moves and a release with the same buttons.
    void Stroke(unsigned int flags, std::initializer_list<POINT> points)
    {
        std::vector<POINT> p(points);
        component->StartDragging(flags, &p.front());
        for (size_t i = 1; i + 1 < p.size(); ++i)
            component->Dragging(flags, &p[i]);
        component->EndDragging(flags, &p.back());
    }
    NoticeForwarder forwarder;
};

CVPoint3D<double> PointOf(const CPtrArray& list, int index) { return *static_cast<CVPoint3D<double>*>(list.GetAt(index)); }

} // namespace segmentcomponenttest

TEST(SegmentDrawTools, RectangleAndEllipseAsTheirMouseTablesGiveThem)
{
    ToolScene s;
    s.view.attribute = 12202;
    // Dragged from right-bottom to left-top: corner 1 is the minimum.
    s.Stroke(1, {{24, 11}, {9, 5}, {2, 0}});
    auto rect = s.Latest();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->kind, SEG_KIND_ROI);
    EXPECT_EQ(rect->tool, 203);
    const auto* roi = static_cast<SEG_INFO_ROI*>(rect.get());
    ASSERT_EQ(roi->outline.GetSize(), 2);
    EXPECT_EQ(PointOf(roi->outline, 0), CVPoint3D<double>(2, 0, 0));
    EXPECT_EQ(PointOf(roi->outline, 1), CVPoint3D<double>(24, 11, 0));
    EXPECT_EQ(s.TemplateCount(), 1);
    auto* tool = dynamic_cast<CVUIBasicSegRect*>(s.component->GetComponent(0));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetState(), CVUIBasicSegRect::kFinished);
    // Hit codes of the finished rectangle (view = raw here).
    struct Hit {
        POINT p;
        int code;
    };
    for (const Hit& h : {Hit{{2, 0}, 5}, Hit{{24, 11}, 6}, Hit{{24, 0}, 8}, Hit{{2, 11}, 7}, Hit{{13, 1}, 4},
                         Hit{{3, 6}, 4}, Hit{{13, 6}, 0}, Hit{{30, 6}, 0}}) {
        POINT p = h.p;
        EXPECT_EQ(tool->HitTest(&p), h.code) << h.p.x << "," << h.p.y;
    }
    // Erased again by the delete key: the drawing was just made and is selected.
    EXPECT_EQ(s.component->KeyDown(46, 1, 0), 2);
    EXPECT_EQ(s.TemplateCount(), 0);
    // A press and release within two pixels is dropped: no template, no drawing left to
    // take the next press.
    s.Stroke(1, {{28, 8}, {29, 9}});
    EXPECT_EQ(s.TemplateCount(), 0);
    EXPECT_EQ(s.component->GetComponentCount(), 0);

    s.view.attribute = 12203;
    s.Stroke(1, {{4, 2}, {24, 10}});
    ASSERT_EQ(s.TemplateCount(), 1);
    const int id = s.Latest()->ownerValue;
    // Moved by its ring: handed on as a change of the same template.
    s.component->UnSelectAll();
    s.Stroke(1, {{19, 3}, {20, 4}, {21, 5}});
    EXPECT_EQ(s.TemplateCount(), 1);
    auto moved = s.TemplateAt(0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->ownerValue, id);
    EXPECT_EQ(moved->tool, 204);
    const auto* ellipse = static_cast<SEG_INFO_ROI*>(moved.get());
    EXPECT_EQ(PointOf(ellipse->outline, 0), CVPoint3D<double>(6, 4, 0));
    EXPECT_EQ(PointOf(ellipse->outline, 1), CVPoint3D<double>(26, 12, 0));
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentDrawTools, BrushFenceFreehandAndCurveHandOnTheirPoints)
{
    ToolScene s;
    s.view.attribute = 12206;
    s.component->SetBrushWidth(6);
    s.param.zoom = 2.0;
    s.Stroke(1, {{8, 6}, {12, 6}, {16, 6}});
    auto paint = s.Latest();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->kind, SEG_KIND_PAINT);
    EXPECT_EQ(paint->reverse, 0);
    EXPECT_EQ(static_cast<SEG_INFO_PAINT*>(paint.get())->penWidth, 3);
    EXPECT_EQ(static_cast<SEG_INFO_PAINT*>(paint.get())->outline.GetSize(), 3);
    // A stroke lives on in the mask only: its drawing and template went after it ran.
    EXPECT_EQ(s.component->GetComponentCount(), 0);
    EXPECT_EQ(s.TemplateCount(), 0);
    // Painted only inside the window.
    EXPECT_NE(s.param.mask[6 * 32 + 12] & 0x02, 0);
    EXPECT_EQ(s.param.mask[6 * 32 + 7] & 0x02, 0);
    // A stroke started without the left button erases.
    CVUIBasicSegBrush eraser(s.component.get(), 6);
    eraser.SetCommand(105);
    POINT a{6, 2}, b{8, 2};
    EXPECT_EQ(eraser.StartDragging(2, &a), 3);
    EXPECT_EQ(eraser.Dragging(2, &b), 2);
    EXPECT_EQ(eraser.EndDragging(2, &b), 2);
    EXPECT_EQ(eraser.GetEraseFlag(), 1);
    EXPECT_EQ(s.Latest()->reverse, 1);
    // A finished stroke does not start again.
    EXPECT_EQ(eraser.StartDragging(1, &a), 0);
    EXPECT_EQ(eraser.GetState(), CVUIBasicSegBrush::kFinished);

    s.view.attribute = 12207;
    s.Stroke(1, {{20, 0}, {20, 4}, {20, 8}, {20, 11}});
    auto fence = s.Latest();
    ASSERT_EQ(fence->kind, SEG_KIND_FENCE);
    // The release adds no point of its own.
    EXPECT_EQ(static_cast<SEG_INFO_FENCE*>(fence.get())->fencePoints.GetSize(), 3);
    EXPECT_EQ(s.component->GetComponentCount(), 0);

    s.view.attribute = 12204;
    s.Stroke(1, {{2, 2}, {10, 2}, {10, 9}, {2, 9}});
    auto outline = s.Latest();
    ASSERT_EQ(outline->kind, SEG_KIND_ROI);
    EXPECT_EQ(outline->tool, 207);
    const CPtrArray& closed = static_cast<SEG_INFO_ROI*>(outline.get())->outline;
    ASSERT_EQ(closed.GetSize(), 4);
    EXPECT_EQ(PointOf(closed, 3), PointOf(closed, 0));
    int regions = s.TemplateCount();
    // A closed stroke of two points is dropped and hands on nothing.
    s.Stroke(1, {{25, 5}, {26, 5}});
    EXPECT_EQ(s.TemplateCount(), regions);

    // The line's centre handle would take the curve's presses in this small slice.
    EXPECT_EQ(s.component->RemoveAllDraws(), 1);
    regions = s.TemplateCount();
    s.view.attribute = 12205;
    POINT p{2, 2};
    s.component->StartDragging(1, &p);
    s.component->EndDragging(1, &p);
    for (POINT q : {POINT{20, 2}, POINT{20, 10}, POINT{2, 10}}) {
        s.component->Dragging(0, &q);
        s.component->Select(&q);
        s.component->StartDragging(1, &q);
        s.component->EndDragging(1, &q);
    }
    EXPECT_EQ(s.TemplateCount(), regions);
    s.component->DClick(1, CPoint(2, 10));
    ASSERT_EQ(s.TemplateCount(), regions + 1);
    auto curve = s.Latest();
    EXPECT_EQ(curve->tool, 210);
    const auto* closedCurve = static_cast<SEG_INFO_ROI*>(curve.get());
    // The last click lay near the first point: the curve closed there.
    ASSERT_EQ(closedCurve->extraPoints.GetSize(), 4);
    EXPECT_EQ(PointOf(closedCurve->extraPoints, 1), CVPoint3D<double>(20, 2, 0));
    EXPECT_EQ(PointOf(closedCurve->extraPoints, 3), PointOf(closedCurve->extraPoints, 0));
    EXPECT_GT(closedCurve->outline.GetSize(), 4);
    // A curve dropped as too short hands nothing on.
    CVUIBasicSegCurve lone(s.component.get(), 1);
    lone.SetCommand(103);
    POINT r{25, 5};
    lone.Select(&r);
    lone.StartDragging(1, &r);
    EXPECT_EQ(lone.DClick(1, CPoint(25, 5)), 0);
    EXPECT_EQ(s.TemplateCount(), regions + 1);
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentComponentEvents, TextBoxDragLeaveDeleteAndReset)
{
    ToolScene s;
    s.view.attribute = 12202;
    s.component->SetTextBox(RECT{2, 2, 12, 8});
    POINT in{4, 4}, to{9, 7};
    EXPECT_EQ(s.component->StartDragging(1, &in), 2);
    EXPECT_EQ(s.component->Dragging(1, &to), 2);
    EXPECT_EQ(s.component->EndDragging(1, &to), 2);
    EXPECT_EQ(s.component->GetComponentCount(), 0);
    EXPECT_EQ(s.component->GetTextBox().left, 7);
    EXPECT_EQ(s.component->GetTextBox().top, 5);
    s.component->SetTextBox(RECT{0, 0, 0, 0});

    // The brush outline is taken away when the pointer leaves.
    EXPECT_EQ(s.component->Leave(), 0);
    s.view.attribute = 12206;
    EXPECT_EQ(s.component->Leave(), 2);

    // The delete key removes a selected drawing and erases its region.
    s.view.attribute = 12202;
    s.Stroke(1, {{6, 3}, {18, 9}});
    ASSERT_EQ(s.TemplateCount(), 1);
    EXPECT_NE(s.param.mask[6 * 32 + 12] & 0x02, 0);
    s.component->UnSelectAll();
    EXPECT_EQ(s.component->KeyDown(46, 1, 0), 0);
    POINT corner{6, 3};
    s.component->StartDragging(1, &corner);
    EXPECT_EQ(s.component->KeyDown(46, 1, 0), 2);
    EXPECT_EQ(s.component->GetComponentCount(), 0);
    EXPECT_EQ(s.TemplateCount(), 0);
    EXPECT_EQ(s.param.mask[6 * 32 + 12] & 0x02, 0);
    s.component->EndDragging(1, &corner);

    s.Stroke(1, {{6, 3}, {18, 9}});
    EXPECT_EQ(s.component->GetNewID(), 3);
    s.component->Reset();
    EXPECT_EQ(s.component->GetComponentCount(), 0);
    EXPECT_EQ(s.component->GetNewID(), 1);
    // Undo has nothing recorded after a reset.
    EXPECT_EQ(s.component->Undo(), 0);
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentComponentCommands, ASeedInsideAnotherRegionTakesItsPlaceAndUndoBringsItBack)
{
    ToolScene s;
    s.view.attribute = 12201;
    s.Stroke(1, {{9, 6}, {9, 6}});
    ASSERT_EQ(s.component->GetComponentCount(), 1);
    const int first = s.Latest()->ownerValue;
    EXPECT_NE(s.param.mask[6 * 32 + 12] & 0x02, 0);
    s.Stroke(1, {{14, 6}, {14, 6}});
    // The first seed stood in the region the second one chose: it went.
    ASSERT_EQ(s.component->GetComponentCount(), 1);
    ASSERT_EQ(s.TemplateCount(), 1);
    const int second = s.TemplateAt(0)->ownerValue;
    EXPECT_NE(second, first);
    EXPECT_EQ(dynamic_cast<CVBasicSegTemplate*>(s.component->GetComponent(0))->GetID(), second);
    EXPECT_EQ(s.component->Undo(), 2);
    ASSERT_EQ(s.component->GetComponentCount(), 1);
    EXPECT_EQ(dynamic_cast<CVBasicSegTemplate*>(s.component->GetComponent(0))->GetID(), first);
    ASSERT_EQ(s.TemplateCount(), 1);
    EXPECT_EQ(s.TemplateAt(0)->ownerValue, first);
    const auto* seed = dynamic_cast<CVUIBasicSegSeed*>(s.component->GetComponent(0));
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->GetFirstPoint(), CVPoint3D<double>(9, 6, 0));
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ((s.param.mask[static_cast<size_t>(j * 32 + i)] & 0x02) != 0, ToolScene::InDisc(i, j)) << i << "," << j;

    // A seed moved out of the disc grows nothing: its drawing goes with the changed template.
    s.Stroke(1, {{9, 6}, {28, 10}, {28, 10}});
    EXPECT_EQ(s.component->GetComponentCount(), 0);
    for (unsigned char b : s.param.mask)
        ASSERT_EQ(b & 0x02, 0);
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentComponentMasks, TolerancePreviewFollowsThePointerAndIsDrawnInCyan)
{
    ToolScene s;
    s.view.attribute = 12201;
    s.states.settings[12255] = 1;
    s.states.settings[12254] = 20;
    POINT over{12, 6};
    EXPECT_EQ(s.component->Dragging(0, &over), 2);
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ((s.param.mask[static_cast<size_t>(j * 32 + i)] & 0x20) != 0, ToolScene::InDisc(i, j)) << i << "," << j;
    MemoryCanvas canvas(40, 20);
    CDC& memory = canvas.memory;
    memory.FillSolidRect(0, 0, 40, 20, RGB(0, 0, 0));
    s.component->Draw(&memory);
    EXPECT_EQ(memory.GetPixel(12, 6), 0xFFFF00u);
    EXPECT_EQ(memory.GetPixel(24, 9), 0u);
    // Outside the slice the preview is only cleared.
    POINT away{35, 11};
    s.component->Dragging(0, &away);
    EXPECT_EQ(s.param.mask[6 * 32 + 12] & 0x20, 0);
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentComponentMasks, TheStatisticsBoxIsDrawnAndKeptInTheView)
{
    ToolScene s;
    s.view.attribute = 12201;
    s.view.SetPosition(CRect(0, 0, 120, 60));
    s.Stroke(1, {{12, 6}, {12, 6}});
    ASSERT_GT(s.component->GetStatistic(CVUIBasicSegmentManager::kArea), 0.0);
    s.component->SetTextBox(RECT{100, 4, 100, 4});
    MemoryCanvas canvas(120, 60);
    CDC& memory = canvas.memory;
    memory.FillSolidRect(0, 0, 120, 60, RGB(0, 0, 0));
    s.component->Draw(&memory);
    const RECT box = s.component->GetTextBox();
    EXPECT_GT(box.right, box.left);
    EXPECT_GT(box.bottom, box.top);
    // Past the right edge: the box moved back by the excess.
    EXPECT_LT(box.left, 100);
    int white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            white += memory.GetPixel(x, y) == 0xFFFFFFu ? 1 : 0;
    EXPECT_GT(white, 20);
    s.component->Draw(&memory);
    EXPECT_LE(s.component->GetTextBox().right, 120);
    // Without an object in the slice no box is drawn.
    s.component->CallSegmentModule(7, 12281);
    s.component->Draw(&memory);
    EXPECT_EQ(s.component->GetTextBox().right, -1);
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentComponentMasks, TheStatisticsBoxOfAReformattedCellStaysInThatCell)
{
    ToolScene s;
    s.view.attribute = 12201;
    s.Stroke(1, {{12, 6}, {12, 6}});
    ASSERT_GT(s.component->GetStatistic(CVUIBasicSegmentManager::kArea), 0.0);
    // The cell right of another, its slice stretched 8 x 12 times, rows bottom first (as a
    // reslice of the MPR unit is placed in its pane).
    CRect cell(300, 40, 556, 184);
    s.view.SetPosition(cell);
    s.param.rawToImage = CVMatrix4D(8, 0, 0, cell.left + 3.5, 0, -12, 0, cell.top + 11.5 * 12 - 0.5, 0, 0, 1, 0, 0, 0, 0, 1);
    MemoryCanvas canvas(600, 200);
    CDC& memory = canvas.memory;
    struct Row {
        RECT start;
        const char* where;
    };
    // Raw rows grow upward: the top is the larger y.
    const Row rows[] = {{{30, 6, 30, 6}, "past the right edge"},
                        {{-20, 30, -20, 30}, "left of and above the cell"},
                        {{4, 1, 4, 1}, "at the bottom"}};
    for (const Row& row : rows) {
        s.component->SetTextBox(row.start);
        int white = 0, outside = 0;
        // Already the first drawing stays in the cell.
        memory.FillSolidRect(0, 0, 600, 200, RGB(0, 0, 0));
        s.component->Draw(&memory);
        // The box is kept in whole slice pixels, rounded toward zero: it may pass the cell's
        // edge by a slice pixel and a half.
        CRect near = cell;
        near.InflateRect(12, 18);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 600; ++x)
                if (memory.GetPixel(x, y) == 0xFFFFFFu) {
                    ++white;
                    outside += near.PtInRect(CPoint(x, y)) ? 0 : 1;
                }
        EXPECT_GT(white, 20) << row.where;
        EXPECT_EQ(outside, 0) << row.where;
    }
    EXPECT_EQ(s.param.held, 0);
}

namespace segmentcomponenttest {

// The state variables' and data units' kind of subject.
class StateSubject : public CVSubject {
public:
    StateSubject() { m_subjectType = 13; }
};

} // namespace segmentcomponenttest

TEST(SegmentComponentUpdate, TheToolTurnsTheSegmentationOnAndOffAndSettingsRebuildTheMask)
{
    ToolScene s;
    StateSubject states;
    const auto enabled = [&]() {
        int value = -1;
        s.param.segment.GetParam(CVParamIDGen::GenID(L"", 0, MV_BASIC_SEGMENT_ENABLE), &value, nullptr);
        return value;
    };
    std::fill(s.param.mask.begin(), s.param.mask.end(), 0);
    s.view.attribute = 12201;
    EXPECT_EQ(s.component->Update(&states, CVParamIDGen::GenID(L"", 0, 12251u, 3)), 2);
    EXPECT_EQ(enabled(), 1);
    // Turned on, the slice mask was rebuilt: the window is shown.
    EXPECT_NE(s.param.mask[6 * 32 + 12] & 0x01, 0);
    s.view.attribute = 0;
    EXPECT_EQ(s.component->Update(&states, CVParamIDGen::GenID(L"", 0, 12251u, 3)), 2);
    EXPECT_EQ(enabled(), 0);
    s.view.attribute = 12203;
    EXPECT_EQ(s.component->Update(&states, CVParamIDGen::GenID(L"", 0, 12251u, 3)), 2);
    // With the tool on, a window change takes the threshold bits anew.
    s.states.settings[12252] = 250;
    EXPECT_EQ(s.component->Update(&states, CVParamIDGen::GenID(L"", 0, 12252u, 3)), 2);
    EXPECT_EQ(s.param.mask[6 * 32 + 12] & 0x01, 0);
    EXPECT_EQ(s.component->Update(&states, CVParamIDGen::GenID(L"", 0, 99999u, 3)), 0);
    EXPECT_EQ(s.component->Update(nullptr, CVParamIDGen::GenID(L"", 0, 12252u, 3)), 0);
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentComponentUpdate, ANewSliceClearsTheTemplatesAndUndoPutsTheirDrawingsBack)
{
    ToolScene s;
    s.view.attribute = 12201;
    s.Stroke(1, {{9, 6}, {9, 6}});
    ASSERT_EQ(s.TemplateCount(), 1);
    const std::uint64_t slice = CVParamIDGen::GenID(L"", 0, 10412, 3);
    EXPECT_EQ(s.component->Update(&s.param.segment, slice), 2);
    EXPECT_EQ(s.TemplateCount(), 0);
    EXPECT_EQ(s.component->GetComponentCount(), 0);
    // The grown region was written into the volume: the slice shows it again.
    EXPECT_NE(s.param.mask[6 * 32 + 12] & 0x02, 0);
    EXPECT_EQ(s.component->Undo(), 2);
    EXPECT_EQ(s.TemplateCount(), 1);
    ASSERT_EQ(s.component->GetComponentCount(), 1);
    // Another view's cell and other function units are not this component's.
    EXPECT_EQ(s.component->Update(&s.param.segment, CVParamIDGen::GenID(L"", 0, 10412, 4)), 0);
    EXPECT_EQ(s.component->Update(&s.param.segment, CVParamIDGen::GenID(L"", 1, 10412, 3)), 0);
    EXPECT_EQ(s.TemplateCount(), 1);

    // With automatic templates the seed is carried to the new slice.
    s.states.settings[12258] = 1;
    EXPECT_EQ(s.component->Update(&s.param.segment, slice), 2);
    ASSERT_EQ(s.TemplateCount(), 1);
    auto carried = s.TemplateAt(0);
    EXPECT_EQ(carried->kind, SEG_KIND_GROW);
    EXPECT_EQ(s.component->GetComponentCount(), 1);
    const CPtrArray& seeds = static_cast<SEG_INFO_GROW*>(carried.get())->seeds;
    ASSERT_EQ(seeds.GetSize(), 1);
    EXPECT_TRUE(ToolScene::InDisc(static_cast<int>(PointOf(seeds, 0).x), static_cast<int>(PointOf(seeds, 0).y)));
    EXPECT_NE(s.param.mask[6 * 32 + 12] & 0x02, 0);
    EXPECT_EQ(s.param.mask[6 * 32 + 28] & 0x02, 0);
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentComponentMasks, ArrowKeysStepAnMPRPlaneByOneVoxelAlongItsNormal)
{
    ToolScene s;
    s.view.attribute = 12201;
    // Without a plane (a 2D view) the keys are taken and nothing moves.
    EXPECT_EQ(s.component->KeyDown(39, 1, 0), 2);
    EXPECT_EQ(s.param.moved, 0);
    s.param.hasPlane = true;
    s.param.plane.LoadIdentity();
    EXPECT_EQ(s.component->KeyDown(39, 1, 0), 2);
    EXPECT_EQ(s.param.moved, 1);
    EXPECT_DOUBLE_EQ(s.param.centre.z, 0.5 + 1.0 / 6);
    EXPECT_DOUBLE_EQ(s.param.centre.x, 0.5);
    // A coronal plane: its normal is the volume's y, 12 voxels deep.
    s.param.plane = CVMatrix4D(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    s.param.centre = CVVect4D(0.5, 0.5, 0.5);
    EXPECT_EQ(s.component->KeyDown(37, 1, 0), 2);
    EXPECT_DOUBLE_EQ(s.param.centre.y, 0.5 - 1.0 / 12);
    EXPECT_DOUBLE_EQ(s.param.centre.z, 0.5);
}

TEST(SegmentDrawTools, TheBrushStrokeIsDrawnRedOrGreenOverTheImage)
{
    ToolScene s;
    s.view.SetPosition(CRect(0, 0, 40, 20));
    MemoryCanvas canvas(40, 20);
    CDC& memory = canvas.memory;
    for (const unsigned int flags : {1u, 2u}) {
        memory.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
        CVUIBasicSegBrush brush(s.component.get(), 5);
        brush.SetCommand(105);
        POINT a{5, 10}, b{30, 10};
        brush.StartDragging(flags, &a);
        brush.Dragging(flags, &b);
        EXPECT_EQ(brush.Draw(&memory), 2);
        // Painting is red, erasing green; white around the stroke is left as it was.
        EXPECT_EQ(memory.GetPixel(18, 10), flags == 1 ? 0x0000FFu : 0x00FF00u) << flags;
        EXPECT_EQ(memory.GetPixel(18, 10 + 1), flags == 1 ? 0x0000FFu : 0x00FF00u) << flags;
        EXPECT_EQ(memory.GetPixel(18, 17), 0xFFFFFFu);
    }
}

TEST(SegmentComponentCommands, ClearingWithoutTemplatesRecordsNoStep)
{
    ToolScene s;
    s.view.attribute = 12201;
    s.Stroke(1, {{9, 6}, {9, 6}});
    const std::vector<unsigned char> grown = s.param.mask;
    s.component->RemoveAllDraws();
    // Nothing to clear: the grow stays the step that undo takes back.
    EXPECT_EQ(s.component->CallSegmentModule(9, 0), 0);
    EXPECT_EQ(s.component->Undo(), 2);
    EXPECT_EQ(s.param.mask[6 * 32 + 12] & 0x02, 0);
    EXPECT_EQ(s.component->Undo(), 2);
    EXPECT_EQ(s.param.mask, grown);
    EXPECT_EQ(s.param.held, 0);
}

TEST(SegmentComponentLocks, ARendererReadsTheMaskWhileCommandsAndUndoChangeIt)
{
    // Built with ThreadSanitizer this is the lock-order check: the renderer takes only the
    // slice mask, the commands take it before the component's own lock and the volume's.
    ToolScene s;
    s.param.realLock = true;
    const auto objectCount = [](const unsigned char* mask, int width, int height) {
        int count = 0;
        for (int k = 0; k < width * height; ++k)
            count += (mask[k] & 0x02) != 0 ? 1 : 0;
        return count;
    };
    std::atomic<bool> done{false};
    std::atomic<bool> recording{true};
    std::atomic<int> reads{0};
    std::mutex seenLock;
    std::set<int> seen;
    std::thread renderer([&] {
        const std::uint64_t lock = CVParamIDGen::GenID(L"", 1, 10470, 3);
        const std::uint64_t unlock = CVParamIDGen::GenID(L"", 1, 10471, 3);
        while (!done.load() || reads.load() == 0) {
            unsigned char* mask = nullptr;
            int size[2] = {0, 0};
            s.param.GetParam(lock, &mask, size);
            if (mask == nullptr)
                continue;
            const int count = objectCount(mask, size[0], size[1]);
            s.param.SetParam(unlock, nullptr, nullptr);
            const std::lock_guard<std::mutex> guard(seenLock);
            if (recording.load())
                seen.insert(count);
            reads.fetch_add(1);
        }
    });
    // Every state a command or an undo leaves; the renderer, holding the mask, sees no other.
    std::set<int> left{objectCount(s.param.mask.data(), 32, 12)};
    const auto keep = [&] { left.insert(objectCount(s.param.mask.data(), 32, 12)); };
    s.view.attribute = 12201;
    for (int round = 0; round < 20; ++round) {
        // A seed click: the tool hands its template on and the component runs it.
        s.Stroke(1, {{12, 6}, {12, 6}});
        keep();
        s.component->CallAnalysisCalculator();
        for (int undo = 0; undo < 3; ++undo) {
            EXPECT_EQ(s.manager.ExecuteUndo(), 2);
            keep();
        }
        s.component->MaskUpdate(104, 1);
        keep();
        s.component->MaskUpdate(101, 1);
        keep();
    }
    // The volume's commands and their undo beside the renderer: a 3D seed in a block of the
    // window, a dilation of the object. Their slice states are not followed.
    recording = false;
    for (int z = 1; z < 5; ++z)
        for (int y = 2; y < 5; ++y)
            for (int x = 4; x < 9; ++x)
                s.scene.samples[static_cast<size_t>(x + 16 * (y + 12 * z))] = 300;
    std::vector<long long> offsets;
    for (int k = 0; k < 6; ++k)
        offsets.push_back(2LL * 16 * 12 * k);
    s.scene.Volume()->SetSamples(reinterpret_cast<const unsigned char*>(s.scene.samples.data()), 16, 12, 2, -1000, 999, offsets);
    for (int round = 0; round < 5; ++round) {
        CPtrArray seed;
        seed.Add(new CVPoint3D<double>(6, 3, 3));
        s.component->SavePoint2Param(1, 1, 0, s.component->GetNewID(), 102, 202, &seed, nullptr, 0, nullptr);
        SegFreePoints(seed);
        if (round == 0) {
            const int slot = s.ObjectSlot();
            int marked = 0;
            for (const unsigned char b : s.scene.ReadMask())
                marked += slot >= 0 && ((b >> slot) & 1) != 0 ? 1 : 0;
            EXPECT_GE(marked, 4 * 3 * 5);
        }
        s.component->CallSegmentModule(8, 12270);
        s.manager.ExecuteUndo();
        s.component->MaskUpdate(104, 1);
    }
    done = true;
    renderer.join();
    EXPECT_GT(reads.load(), 0);
    for (const int count : seen)
        EXPECT_EQ(left.count(count), 1u) << count;
    EXPECT_EQ(s.param.depth, 0);
}

// A reslice of 0.889 mm pixels over voxels of other shapes (rows high \ columns wide): a disc
// marked on it and written back fills its plane's voxels as numpy's disc does, and no other
// slice.
TEST(SegmentComponentMasks, ACoarserResliceFillsEveryVoxelOfItsPlane)
{
    struct Row {
        double high, wide;
    };
    const Row rows[] = {{0.6, 0.8}, {0.8, 0.6}, {0.5, 0.5}};
    constexpr int kSide = 100, kDepth = 3, kPixels = 64;
    constexpr double kPixel = 0.889, kRadius = 20.0, kCentre = 25.0;
    for (const Row& row : rows) {
        MaskScene s(kSide, kSide, kDepth);
        // Raw (i, j) stands (i, j) x 0.889 mm from the volume's first voxel, on slice 1.
        const CVMatrix4D volumeToRaw(row.wide / kPixel, 0, 0, 0, 0, row.high / kPixel, 0, 0, 0, 0, 1, -1, 0, 0, 0, 1);
        std::vector<unsigned char> mask(kPixels * kPixels, 0);
        for (int j = 0; j < kPixels; ++j)
            for (int i = 0; i < kPixels; ++i)
                if (std::hypot(i * kPixel - kCentre, j * kPixel - kCentre) <= kRadius)
                    mask[static_cast<size_t>(j * kPixels + i)] = 0x02;
        ASSERT_EQ(s.component->AnyMaskSave(mask.data(), CSize(kPixels, kPixels), volumeToRaw.Inverse()), 2);
        const int slot = s.ObjectSlot();
        ASSERT_GE(slot, 0);
        std::vector<unsigned char> bits = s.scene.ReadMask();
        bits.resize(static_cast<size_t>(kSide) * kSide * kDepth);
        for (unsigned char& b : bits)
            b = static_cast<unsigned char>((b >> slot) & 1);
        const fs::path folder = s.env.folder;
        WriteBytes(folder / "volume.raw", bits);
        // The disc's voxels by their centres; those that differ must lie within a reslice
        // pixel of its edge.
        const std::string script =
            "import numpy as np,sys\n"
            "f,hi,wi=sys.argv[1],float(sys.argv[2]),float(sys.argv[3])\n"
            "got=np.fromfile(f+'/volume.raw',np.uint8).reshape(3,100,100)\n"
            "y,x=np.mgrid[0:100,0:100]\n"
            "d=np.hypot(x*wi-25.0,y*hi-25.0)\n"
            "disc=d<=20.0\n"
            "off=(got[1]!=disc)&(np.abs(d-20.0)>0.889)\n"
            "print(int(disc.sum()),int(got[1].sum()),int(off.sum()),int(got[0].sum()+got[2].sum()))\n";
        std::ofstream(folder / "disc.py") << script;
        std::string out;
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote((folder / "disc.py").string()) + " " +
                                       testkit::Quote(folder.string()) + " " + std::to_string(row.high) + " " +
                                       std::to_string(row.wide),
                                   &out),
                  0);
        int disc = 0, got = 0, off = -1, others = -1;
        ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %d %d", &disc, &got, &off, &others), 4) << out;
        SCOPED_TRACE(std::to_string(row.high) + "\\" + std::to_string(row.wide));
        EXPECT_GT(disc, 2000);
        EXPECT_NEAR(got, disc, disc / 100.0);
        EXPECT_EQ(off, 0);
        EXPECT_EQ(others, 0);
    }
}

// The statistics box of a reformatted cell keeps clear of the texts at the cell's top and foot,
// from wherever it starts; a cell too short for the text between them in the box's own font
// gets it in a smaller one.
TEST(SegmentComponentMasks, TheStatisticsBoxOfACellKeepsClearOfItsTexts)
{
    ToolScene s;
    s.view.attribute = 12201;
    s.Stroke(1, {{12, 6}, {12, 6}});
    ASSERT_GT(s.component->GetStatistic(CVUIBasicSegmentManager::kArea), 0.0);
    MemoryCanvas canvas(600, 320);
    CDC& memory = canvas.memory;
    struct Row {
        int height; // the cell's, which its slice's 12 rows fill
        RECT start;
        const char* where;
    };
    constexpr int kTop = 40, kFoot = 50;
    const Row rows[] = {{240, {2, 11, 2, 11}, "started in the top texts"},
                        {240, {2, 1, 2, 1}, "started in the foot's texts"},
                        {240, {2, 7, 2, 7}, "started between them"},
                        {144, {2, 6, 2, 6}, "on a cell short for both, in a smaller font"}};
    s.param.footBand = kFoot;
    s.param.topBand = kTop;
    for (const Row& row : rows) {
        CRect cell(300, 20, 556, 20 + row.height);
        const double scale = row.height / 12.0;
        s.view.SetPosition(cell);
        s.param.rawToImage = CVMatrix4D(8, 0, 0, cell.left + 3.5, 0, -scale, 0, cell.top + 11.5 * scale - 0.5, 0, 0, 1, 0,
                                        0, 0, 0, 1);
        s.component->SetTextBox(row.start);
        memory.FillSolidRect(0, 0, 600, 320, RGB(0, 0, 0));
        s.component->Draw(&memory);
        int white = 0, inTop = 0, inFoot = 0, outside = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 600; ++x) {
                // Smoothed glyphs: a small font's strokes are seldom wholly white.
                const COLORREF c = memory.GetPixel(x, y);
                if (GetRValue(c) <= 160 || GetGValue(c) <= 160 || GetBValue(c) <= 160)
                    continue;
                ++white;
                inTop += y < cell.top + kTop ? 1 : 0;
                inFoot += y >= cell.bottom - kFoot ? 1 : 0;
                outside += y >= cell.bottom + 1 || x < cell.left - 8 || x >= cell.right + 8 ? 1 : 0;
            }
        EXPECT_GT(white, 20) << row.where;
        EXPECT_EQ(inTop, 0) << row.where;
        EXPECT_EQ(outside, 0) << row.where;
        EXPECT_EQ(inFoot, 0) << row.where;
    }
    EXPECT_EQ(s.param.held, 0);
}

// The box's shadow and its text are one drawing: on a grey ground hardly a pixel of its white
// text has the bare ground one pixel right of and below it, where its shadow stands, wherever the box started
// and whether or not the cell has room for it between its texts; and it stays in the cell (by
// the slice pixel and a half its whole slice pixels may pass the edge).
TEST(SegmentComponentMasks, TheStatisticsBoxsShadowFollowsItsText)
{
    ToolScene s;
    s.view.attribute = 12201;
    s.Stroke(1, {{12, 6}, {12, 6}});
    ASSERT_GT(s.component->GetStatistic(CVUIBasicSegmentManager::kArea), 0.0);
    MemoryCanvas canvas(600, 320);
    CDC& memory = canvas.memory;
    struct Row {
        int height, top, foot; // the cell's height and its texts' bands
        RECT start;
        const char* where;
    };
    const Row rows[] = {{144, 40, 50, {2, 6, 2, 6}, "a cell too short for both bands"},
                        {144, 40, 50, {2, 11, 2, 11}, "a short cell, started at its top"},
                        {144, 0, 0, {2, 1, 2, 1}, "a short cell without texts, started at its foot"},
                        {240, 40, 50, {2, 1, 2, 1}, "a tall cell, started in its foot's texts"},
                        {240, 40, 50, {2, 11, 2, 11}, "a tall cell, started in its top texts"}};
    constexpr COLORREF kGround = RGB(96, 96, 96);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        s.param.footBand = row.foot;
        s.param.topBand = row.top;
        CRect cell(300, 20, 556, 20 + row.height);
        const double scale = row.height / 12.0;
        s.view.SetPosition(cell);
        s.param.rawToImage =
            CVMatrix4D(8, 0, 0, cell.left + 3.5, 0, -scale, 0, cell.top + 11.5 * scale - 0.5, 0, 0, 1, 0, 0, 0, 0, 1);
        s.component->SetTextBox(row.start);
        memory.FillSolidRect(0, 0, 600, 320, kGround);
        s.component->Draw(&memory);
        int white = 0, unshadowed = 0, outside = 0;
        CRect text, shadow; // the bright pixels' and the dark ones' bounds
        CRect near = cell;
        near.InflateRect(12, static_cast<int>(1.5 * scale));
        // Smoothed glyphs: a small font's strokes are seldom wholly white or black.
        const auto bright = [](COLORREF c) { return GetRValue(c) > 160 && GetGValue(c) > 160 && GetBValue(c) > 160; };
        const auto dark = [](COLORREF c) { return GetRValue(c) < 48 && GetGValue(c) < 48 && GetBValue(c) < 48; };
        for (int y = 0; y + 1 < 320; ++y)
            for (int x = 0; x + 1 < 600; ++x) {
                const COLORREF c = memory.GetPixel(x, y);
                if (bright(c) || dark(c)) {
                    outside += near.PtInRect(CPoint(x, y)) ? 0 : 1;
                    CRect& seen = dark(c) ? shadow : text;
                    seen = seen.IsRectNull()
                               ? CRect(x, y, x + 1, y + 1)
                               : CRect(std::min<int>(seen.left, x), std::min<int>(seen.top, y),
                                       std::max<int>(seen.right, x + 1), std::max<int>(seen.bottom, y + 1));
                }
                if (!bright(c))
                    continue;
                ++white;
                const COLORREF under = memory.GetPixel(x + 1, y + 1);
                unshadowed += under == kGround ? 1 : 0;
            }
        EXPECT_GT(white, 20);
        // The glyphs' last columns may rasterise a pixel apart from their shadow's, and the text
        // covers some of its shadow's edge.
        EXPECT_LT(unshadowed, white / 25) << unshadowed << " of " << white;
        EXPECT_NEAR(shadow.top, text.top + 1, 2);
        EXPECT_NEAR(shadow.bottom, text.bottom + 1, 2);
        EXPECT_NEAR(shadow.left, text.left + 1, 2);
        EXPECT_EQ(outside, 0);
    }
    EXPECT_EQ(s.param.held, 0);
}
