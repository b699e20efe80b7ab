// The segmentation component of a view: its tool tables, the events it lets through, the
// shared brush width, the conversions and the statistics of the current object against numpy.
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariablesManager.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/VStateVariables.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "api/segmentation/VBasicSegmentExManager.h"
#include "api/segmentation/VParamBasicSegment.h"
#include "api/segmentation/VSegmentInfo.h"
#include "testkit/TestKit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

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
            ++held;
            *static_cast<unsigned char**>(value) = mask.empty() ? nullptr : mask.data();
            static_cast<int*>(extra)[0] = maskWidth;
            static_cast<int*>(extra)[1] = height;
            if (mask.empty())
                --held;
            return 2;
        case 10101: return *static_cast<double*>(value) = zoom, 2;
        case 10059: return *static_cast<CVMatrix4D*>(value) = volumeToRaw, 2;
        case 10060: return *static_cast<CVMatrix4D*>(value) = rawToImage, 2;
        default: return 0;
        }
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) >= 51001 && CVParamIDGen::FetchID(id) <= 51050)
            return segment.SetParam(id, value, extra);
        if (CVParamIDGen::FetchID(id) == 10471 && CVParamIDGen::FetchParamIndex(id) == 3)
            --held;
        return 2;
    }
    int width = 64;
    int height = 64;
    int maskWidth = 64;
    std::vector<std::int16_t> pixels;
    std::vector<unsigned char> mask;
    double zoom = 1.0;
    int held = 0;
    CVMatrix4D volumeToRaw;
    CVMatrix4D rawToImage;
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

TEST(SegmentComponent, TheBoxTextOfTwoPixels)
{
    for (const wchar_t* name : {L"2D", L"MPR"}) {
        ComponentScene s(name);
        s.scene.Volume()->SetVolumeGeometry(0.5, 0.5, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1));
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
        const std::wstring lines = L"Area : 0.50 mm\u00B2\r\nMin : 10.00\r\nMax : 20.00\r\nAvg : 15.00\r\nSD : 5.00\r\n";
        const std::wstring want = std::wstring(name) == L"2D" ? lines : L"(Approximated)\r\n" + lines;
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(s.component->MakeAnalysis2Text())), want);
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
    MaskScene() : env("segment_masks"), scene(16, 12, 6), view(L"MPR")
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
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 80, 40);
    memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 80, 40, RGB(0, 0, 0));
    ::ReleaseDC(nullptr, screen.Detach());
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
