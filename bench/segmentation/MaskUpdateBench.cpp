// The segmentation layer's slice-mask rebuild (command 101: the threshold window over a
// 512 x 512 slice, then each pixel's object bits gathered from the volume mask through an
// oblique plane), beside numpy doing the same window and gather, timed in one Python process.
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"
#include "common/TimedPeer.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/study/VDataStudyInfo.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace maskupdatebench {

// Side of the square slice image, then side and depth of the volume. The first number of each pair
// is for the short pass.
const int kSide = benchkit::SmokeOr(64, 512);
const int kVolume = benchkit::SmokeOr(32, 256);
const int kDepth = benchkit::SmokeOr(16, 64);
constexpr int kLow = 100, kHigh = 900;

// A study with one CT series and one instance per volume slice, built from XML text in memory.
class BenchStudy : public CVDataStudyInfo {
public:
    explicit BenchStudy(int count)
    {
        // The series UID 9.9 must match the one Scene passes to CVDataUnit. Instance UIDs count
        // from 9.9.0, image numbers from 1.
        std::wstring xml = L"<series><series_instance_uid>9.9</series_instance_uid><modality>CT</modality><series_key>4</series_key>";
        for (int i = 0; i < count; ++i)
            xml += L"<instance><sop_instance_uid>9.9." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
                   std::to_wstring(i + 1) + L"</image_no><frame_info>1</frame_info></instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(CString(xml.c_str()));
        Record().SetStudyUID(L"9");
        Record().SetStudyKey(L"1.2.3");
        CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
    }
};

class BenchView : public CVView {
public:
    BenchView() : CVView(0) { m_fuName = L"MPR"; }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
};

// The slice image, its mask and the oblique plane of the view's one cell.
class BenchSlice : public CVParameter {
public:
    // Answers the segmentation component's questions about the slice. 2 means answered, and an
    // unknown id gives 0, unlike the -1 that BenchStates returns for an unknown key.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kView2DFirstImage: return *static_cast<int*>(value) = 0, 2;
        case corbant::kImage2DPixels: {
            auto* image = static_cast<_IMAGE_2D*>(value);
            image->bytesPerPixel = 2;
            image->width = kSide;
            image->height = kSide;
            // Each request gets its own array from new[], and nothing here keeps the pointer, so
            // it belongs to the caller. The allocation and the copy count towards the time of the
            // command that asks.
            auto* copy = new unsigned char[pixels.size() * 2];
            std::memcpy(copy, pixels.data(), pixels.size() * 2);
            image->pixels = copy;
            return 2;
        }
        // The mask is lent in place, not copied: the rebuild writes into this vector, and
        // BM_MaskUpdate_Corbant counts its bits afterwards. The extra argument receives width and
        // height as two ints.
        case corbant::kImage2DByteMask:
            *static_cast<unsigned char**>(value) = mask.data();
            static_cast<int*>(extra)[0] = kSide;
            static_cast<int*>(extra)[1] = kSide;
            return 2;
        case corbant::kImage2DVolumeToRaw: return *static_cast<CVMatrix4D*>(value) = volumeToRaw, 2;
        default: return 0;
        }
    }
    int SetParam(std::uint64_t, void*, void*) override { return 2; }
    std::vector<std::int16_t> pixels;
    std::vector<unsigned char> mask;
    CVMatrix4D volumeToRaw;
};

// The volume object builds its mask only under a layout manager.
class BenchLayout : public IVLayoutManager {
public:
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
};

// The threshold window of the view's segmentation settings.
class BenchStates : public CVStateVariables {
public:
    int EnableState(int, int) override { return 0; }
    // For id 12200 the value argument is an input, the key of the setting, and the answer goes to
    // extra. Key 12251 gives the lower bound 100 and key 12252 the upper bound 900.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (id != 12200 || value == nullptr || extra == nullptr)
            return 0;
        const unsigned int key = *static_cast<unsigned int*>(value);
        if (key != 12251 && key != 12252)
            return -1;
        *static_cast<int*>(extra) = key == 12251 ? kLow : kHigh;
        return 2;
    }
};

// Returns the same slice and data unit whatever entity or index is asked for.
class BenchRelations : public IVRelationManager {
public:
    CVParameter* GetParamSet(IVRelationEntity*, int) override { return param; }
    IVData* GetData(IVRelationEntity*, int) override { return unit; }
    CVParameter* param = nullptr;
    IVData* unit = nullptr;
};

// Raw pixel -> voxel: turned 30 degrees in the slice and 20 degrees out of it, half a voxel a pixel.
const double kRawToVoxel[4][4] = {
    {0.5 * 0.866025403784, -0.5 * 0.5 * 0.939692620786, 0.5 * 0.5 * 0.342020143326, 20},
    {0.5 * 0.5, 0.5 * 0.866025403784 * 0.939692620786, -0.5 * 0.866025403784 * 0.342020143326, 10},
    {0, 0.5 * 0.342020143326, 0.5 * 0.939692620786, kDepth / 3.0},
    {0, 0, 0, 1}};

// Everything both benchmarks share. Member order matters: the study comes before the unit that
// takes its address, and the component comes last because it works on all the others.
struct Scene {
    Scene() : study(kDepth), unit(std::make_unique<CVDataUnit>(&study, CString(L"9.9"), CString(), 1, 1, -1))
    {
        // The managers are registered before the volume object is fetched, since it needs the
        // layout manager to build its mask.
        lookups.SetViewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        lookups.SetViewer(corbant::kViewerStateVariablesManager, static_cast<CVStateVariablesManager*>(&states));
        states.AddStateVariable(&window, CString(L""));
        // The volume's samples stay zero: the threshold window works on the separate slice image,
        // and only the volume's mask matters here.
        samples.assign(static_cast<std::size_t>(kVolume) * kVolume * kDepth, 0);
        // Byte offsets of the slices at 2 bytes a sample. With a side of 256, slice 1 starts at
        // 131072 and slice 2 at 262144.
        std::vector<long long> offsets;
        for (int k = 0; k < kDepth; ++k)
            offsets.push_back(2LL * kVolume * kVolume * k);
        unit->GetVolumeData()->SetVolumeGeometry(0.7, 0.7, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1));
        unit->GetVolumeData()->SetSamples(reinterpret_cast<const unsigned char*>(samples.data()), kVolume, kVolume, 2, 0, 1000, offsets);
        object = unit->GetVolumeObject();
        object->Reset(1);
        // The object is added first, then its position is asked for, and that position is the
        // input to the slot query. The slot picks the bit that the ball is written to below.
        object->SetParam(corbant::kVolObjTempAdd, nullptr, nullptr);
        int position = -1;
        object->GetParam(corbant::kVolObjTempPosition, &position, nullptr);
        object->GetParam(corbant::kVolObjSlot, &slot, &position);
        // The object: a ball in the volume.
        CVScatteredVolume<unsigned char>* mask = nullptr;
        // Getting this parameter lends the mask for writing, and setting the same id with null
        // after the loops ends the write. If no mask comes back, the ball is skipped and bits
        // stays empty.
        object->GetParam(corbant::kVolObjMaskWrite, &mask, nullptr);
        if (mask != nullptr) {
            bits.assign(samples.size(), 0);
            for (int z = 0; z < kDepth; ++z)
                for (int y = 0; y < kVolume; ++y)
                    for (int x = 0; x < kVolume; ++x) {
                        // Depth is weighted by 3, which flattens the ball to fit the shallow
                        // volume. At full size the radius is 256 / 3, about 85 voxels in x and y
                        // but only about 28 slices in z, inside the 64 available.
                        const double dx = x - kVolume / 2.0, dy = y - kVolume / 2.0, dz = (z - kDepth / 2.0) * 3;
                        const bool in = dx * dx + dy * dy + dz * dz < kVolume * kVolume / 9.0;
                        mask->GetSlice(z)[static_cast<std::size_t>(y) * kVolume + x] = in ? static_cast<unsigned char>(1u << slot) : 0;
                        // The same ball as plain 0 or 1 for numpy, x fastest and z slowest, which
                        // is the order the script's reshape(d, v, v) expects.
                        bits[static_cast<std::size_t>(x) + kVolume * (y + static_cast<std::size_t>(kVolume) * z)] = in ? 1 : 0;
                    }
            object->SetParam(corbant::kVolObjMaskWrite, nullptr, nullptr);
        }
        slice.pixels.resize(static_cast<std::size_t>(kSide) * kSide);
        // The values run from 0 to 1199. As 37 and 1200 share no factor they come up evenly, so
        // the window of 100 to 900 takes 801 in 1200, about two thirds of the pixels.
        for (std::size_t i = 0; i < slice.pixels.size(); ++i)
            slice.pixels[i] = static_cast<std::int16_t>((i * 37) % 1200);
        // Must hold kSide * kSide bytes, the size BenchSlice reports when it lends the mask.
        slice.mask.assign(slice.pixels.size(), 0);
        // The component asks for volume to raw, the inverse of the table. In the table's
        // direction, pixel (100, 0) lands at voxel (63.3, 35, 21.3) at full size.
        slice.volumeToRaw = CVMatrix4D(kRawToVoxel).Inverse();
        relations.param = &slice;
        relations.unit = unit.get();
        component = std::make_unique<CVUIBasicSegmentManager>(&view);
    }
    ~Scene()
    {
        // The component goes while the view, slice and lookups are alive. The window is then taken
        // out of the manager before either is destroyed.
        component.reset();
        states.RemoveStateVariable(&window);
    }
    ScopedLookups lookups;
    BenchLayout layout;
    BenchStates window;
    CVStateVariablesManager states;
    BenchStudy study;
    std::unique_ptr<CVDataUnit> unit;
    std::vector<short> samples;
    std::vector<unsigned char> bits;
    CVVolumeObject* object = nullptr;
    int slot = -1;
    BenchView view;
    BenchSlice slice;
    BenchRelations relations;
    std::unique_ptr<CVUIBasicSegmentManager> component;
};

// Built on first use, before any timed loop. Both benchmarks read the same slice and the same ball
// from it.
Scene& SharedScene()
{
    static Scene scene;
    return scene;
}

void BM_MaskUpdate_Corbant(benchmark::State& state)
{
    Scene& s = SharedScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.component->MaskUpdate(101, 0));
    // Bit 0x02 marks object pixels in the slice mask, as the script's "* 2" does; bit 0x01 is the
    // threshold window. The count guards against timing a plane that misses the ball, where the
    // gather would have nothing to find.
    int object = 0;
    for (unsigned char b : s.slice.mask)
        object += (b & 0x02) != 0 ? 1 : 0;
    if (object == 0)
        state.SkipWithError("the plane met no object voxel");
    state.counters["object pixels"] = object;
}
BENCHMARK(BM_MaskUpdate_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaskUpdate_Numpy(benchmark::State& state)
{
    Scene& s = SharedScene();
    // Lives until the function returns, so the input files and the script are there for as long as
    // the peer runs.
    const benchkit::ScratchFolder folder("bench-segmentation-maskupdate");
    const std::string pixels = (folder.path() / "slice.i16").string();
    const std::string bits = (folder.path() / "bits.u8").string();
    // The temporary stream closes at the end of the statement, so the data is on disk before
    // Python opens it.
    std::ofstream(pixels, std::ios::binary)
        .write(reinterpret_cast<const char*>(s.slice.pixels.data()), static_cast<std::streamsize>(s.slice.pixels.size() * 2));
    std::ofstream(bits, std::ios::binary).write(reinterpret_cast<const char*>(s.bits.data()), static_cast<std::streamsize>(s.bits.size()));
    // The trailing commas are valid in a Python list. to_string keeps six decimals, so an entry is
    // off by at most 0.0000005, which over 511 pixels shifts a position by far less than a
    // hundredth of a voxel.
    std::string matrix = "[";
    for (const auto& row : kRawToVoxel)
        matrix += "[" + std::to_string(row[0]) + "," + std::to_string(row[1]) + "," + std::to_string(row[2]) + "," +
                  std::to_string(row[3]) + "],";
    matrix += "]";
    const std::string script = (folder.path() / "mask_peer.py").string();
    // Imports and file reading come before the clock starts. Adding 0.5 and truncating rounds to
    // the nearest voxel, and the lower limit is -1 because truncation takes values between -1 and
    // 0 to voxel 0. The matrix's third column is left out since the slice lies at raw z = 0. At
    // full size, rows from 247 on have left the volume in z: 0.171 * 247 + 21.33 + 0.5 is just
    // over 64.
    std::ofstream(script) << "import sys, time\n"
                             "import numpy as np\n"
                             "n, v, d = " << kSide << ", " << kVolume << ", " << kDepth << "\n"
                          << "img = np.fromfile(sys.argv[1], dtype='<i2').reshape(n, n)\n"
                             "vol = np.fromfile(sys.argv[2], dtype=np.uint8).reshape(d, v, v)\n"
                             "M = np.array(" << matrix << ")\n"
                          << "start = time.perf_counter()\n"
                             "mask = np.where((img >= " << kLow << ") & (img <= " << kHigh << "), 1, 0).astype(np.uint8)\n"
                          << "j, i = np.mgrid[0:n, 0:n]\n"
                             "p = [M[a, 0] * i + M[a, 1] * j + M[a, 3] + 0.5 for a in range(3)]\n"
                             "inside = (p[0] > -1) & (p[0] < v) & (p[1] > -1) & (p[1] < v) & (p[2] > -1) & (p[2] < d)\n"
                             "x, y, z = (np.trunc(c[inside]).astype(np.int64) for c in p)\n"
                             "mask[inside] |= vol[z, y, x] * 2\n"
                             "print(time.perf_counter() - start)\n";
    benchkit::RunTimedPeer(state, "/usr/bin/python3 '" + script + "' '" + pixels + "' '" + bits + "'", "numpy did not run");
}
// Each round starts a Python process whose start-up the printed time leaves out: a fixed count.
BENCHMARK(BM_MaskUpdate_Numpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchkit::SmokeOr(1, 15));

} // namespace maskupdatebench
