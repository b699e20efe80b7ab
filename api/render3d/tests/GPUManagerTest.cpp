// The graphics-card manager on Mesa's llvmpipe under Xvfb: without a vendor list the adapter is
// not accepted; with a list holding glxinfo's ids (in the "0x%08x" form, exactly) it is, and a
// 512 x 512 x 300 volume fills one slot of 256-cubed textures whose read-back equals numpy's
// reduction of the kept slices, object textures holding 255 and then an object's mask as numpy
// reduces it; the screen saver setting is left
// alone; a missing GL library gives the processor path; copies of a set keep their own
// references.
#include "gpu/tests/UnderXvfb.h"
#include "testkit/PythonServer.h"
#include "ObjectVolumeFixture.h"

#include "api/host/ObjectIds.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IXLogManager.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/instance/LVolume.h"
#include "api/render3d/VGPUManager.h"
#include "api/render3d/VGPURenderer.h"
#include "api/render3d/VHalfVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/tests/VolumeRecord.h"

#include <algorithm>
#include "api/study/tests/SliceStudy.h"
#include "Ostrel/LData.h"
#include "base/CodePage.h"
#include "gpu/GpuDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the graphics-card manager against sources outside it: adapter ids from glxinfo, texture
// contents from numpy scripts and screen saver state from xset. The fixture registers a recording
// log, a fake system information object and the manager under test, then points the program folder
// at an empty directory where a test may put a vendor list. That list and the library name have to
// be in place before the manager first looks at the adapter. Volume tests then create a set, fill
// its textures, read them back and compare bytes. Tests that need a display hand over to a rerun
// under Xvfb when started outside it.
class RecordingLog : public IXLogManager {
public:
    int WriteLog(int level, int, LPCWSTR, LPCWSTR where, LPCWSTR message) override
    {
        // An entry is level, source and message joined by blanks, such as "3 CVGPUManager GPU is
        // not available". Expected texts that start with a number therefore check the level as
        // well.
        entries.push_back(std::to_string(level) + " " + base::ToNarrow(where) + " " + base::ToNarrow(message));
        return 1;
    }
    // Matches any part of an entry, so a short text can cover several messages at once.
    bool Has(const std::string& text) const
    {
        for (const std::string& e : entries)
            if (e.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> entries;
};

// A loaded volume whose voxel (x, y, k) is (7x + 13y + 31k) mod 2000 - 1024.
class FormulaVolume {
public:
    FormulaVolume(int nx, int ny, int nz)
        : study(SliceStudy::OneSeries(nz)), unit(study.get(), CString(L"9.9"), CString(), 1, 1, -1), slices(nx, ny, nz)
    {
        // The start values lie at the opposite ends of the short range, and the two tests below
        // are separate ifs, so the first voxel sets both bounds.
        int lowest = 32767;
        int highest = -32768;
        for (int k = 0; k < nz; ++k) {
            short* slice = slices.Slice(k).data();
            for (int y = 0; y < ny; ++y)
                for (int x = 0; x < nx; ++x) {
                    // Voxel (1, 2, 3) gives 7 + 26 + 93 = 126 and so -898. The results stay within
                    // -1024 to 975, which fits a short. The numpy script is given only the
                    // volume's size, so it has to build the same formula itself: change both
                    // together.
                    const int v = (x * 7 + y * 13 + k * 31) % 2000 - 1024;
                    slice[static_cast<size_t>(y) * nx + x] = static_cast<short>(v);
                    if (v < lowest)
                        lowest = v;
                    if (v > highest)
                        highest = v;
                }
        }
        unit.SetRawVolume(0, 0, 0, slices.Record(lowest, highest), 0);
    }
    CVVolumeData* Volume() { return unit.GetVolumeData(); }

    // Members are built in this order: unit takes the raw pointer of study, so study has to come
    // first and is destroyed after it.
    std::unique_ptr<SliceStudy> study;
    CVDataUnit unit;
    TestVolumeRecord slices;
};

class GPUManagerTest : public ::testing::Test {
protected:
    GPUManagerTest()
    {
        // The folder carries the test's name and is emptied first, so a vendor list left by an
        // earlier run or another test cannot decide the result.
        folder = fs::path(PELIDOR_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The same folder WriteVendorList writes to; the value ends in a slash.
        system.texts[corbant::kSystemInfoProgramFolder] = CString((folder.wstring() + L"/").c_str());
        lookups.SetGlobal(corbant::kGlobalLogManager, static_cast<IXLogManager*>(&log));
        lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
        lookups.SetViewer(corbant::kViewerGPUManager, static_cast<IVGPUManager*>(&manager));
    }
    // The vendor list with the adapter's ids as glxinfo gives them, in the form asked.
    void WriteVendorList(const char* form)
    {
        std::string report;
        // A failed ASSERT leaves only this helper, and the calling test goes on without a list.
        ASSERT_EQ(testkit::RunTool("glxinfo -B", &report), 0);
        char vendor[32];
        char device[32];
        // The id 0xABC becomes "0x00000abc" with "0x%08x" and "0x00000ABC" with "0x%08X". The list
        // is compared as text, so the form decides whether the adapter is found.
        std::snprintf(vendor, sizeof vendor, form, gputest::GlxinfoId(report, "Vendor"));
        std::snprintf(device, sizeof device, form, gputest::GlxinfoId(report, "Device"));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Initialize reads it. A foreign vendor stands first, which makes the manager look past
        // the first entry.
        std::ofstream(folder / "VendorListForGPU.xml")
            << "<VendorListForGPU><vendor id='0x10de'><device id='0x00000191'/></vendor><vendor id='" << vendor
            << "'><device id='" << device << "'/></vendor></VendorListForGPU>";
    }

    fs::path folder;
    ScopedLookups lookups;
    RecordingLog log;
    SystemInfoFake system;
    CVGPUManager manager;
};

// The bytes a numpy script of the test data writes to out; empty (and a failure) when it fails.
std::vector<std::uint8_t> NumpyBytes(const char* script, const std::string& arguments, const fs::path& out)
{
    // Holds what the script prints and is shown only when it fails; the bytes themselves come from
    // the file out. Callers compare sizes before contents, so an empty result stops them there.
    std::string output;
    const fs::path path = fs::path(PELIDOR_TEST_DATA) / script;
    if (testkit::RunPython(testkit::Quote(path) + " " + arguments, &output) != 0) {
        ADD_FAILURE() << output;
        return {};
    }
    return testkit::ReadFileBytes<std::vector<std::uint8_t>>(out);
}

// The text is only compared with itself before and after a test, so its wording does not matter.
std::string ScreenSaverState()
{
    std::string state;
    testkit::RunTool("xset q | grep -A2 'Screen Saver'", &state);
    return state;
}

} // namespace

TEST_F(GPUManagerTest, WithoutAVendorListTheSoftwareAdapterIsNotAccepted)
{
    // Outside Xvfb the test ends here with the rerun; none of the checks below happen in this
    // process.
    if (!gputest::InsideXvfb())
        return gputest::RerunUnderXvfb();
    const std::string saver = ScreenSaverState();
    // The folder is still empty, so there is no list at all.
    EXPECT_EQ(manager.Initialize(), 0);
    EXPECT_TRUE(log.Has("3 CVGPUManager GPU is not available"));
    EXPECT_EQ(manager.IsGPUAvailable(), 0);
    FormulaVolume volume(16, 16, 8);
    EXPECT_EQ(manager.CreateHalfVolume(volume.Volume(), 1), 0);
    EXPECT_EQ(manager.SetRawVolume(volume.Volume()), 0);
    EXPECT_TRUE(log.Has("1 CVGPUManager Set GPU Volume Fail:9.9"));
    // Upper-case digits do not match the adapter either (llvmpipe's ids have no leading zeros
    // to leave out).
    WriteVendorList("0x%08X");
    EXPECT_EQ(manager.Initialize(), 0);
    // Opening the stream truncates the file, so the list is now XML cut off inside a tag.
    // Initialize has to answer 0 for it, as it does for a missing list.
    std::ofstream(folder / "VendorListForGPU.xml") << "<VendorListForGPU><vendor id=";
    EXPECT_EQ(manager.Initialize(), 0);
    EXPECT_EQ(ScreenSaverState(), saver);
    EXPECT_EQ(manager.Uninitialize(), 1);
}

TEST_F(GPUManagerTest, ListedAdapterHoldsTheVolumeInOneSlot)
{
    if (!gputest::InsideXvfb())
        return gputest::RerunUnderXvfb();
    const std::string saver = ScreenSaverState();
    WriteVendorList("0x%08x");
    ASSERT_EQ(manager.Initialize(), 1);
    EXPECT_TRUE(log.Has("GPU is available"));
    EXPECT_EQ(manager.IsNVidiaGPU(), 0);
    EXPECT_EQ(CVGPURenderer().IsDeviceLost(), 0);

    FormulaVolume volume(512, 512, 300);
    ASSERT_EQ(manager.CreateHalfVolume(volume.Volume(), 1), 1);
    EXPECT_TRUE(log.Has("3 CVGPUManager Create GPU Data:9.9"));
    // A second request for a series already held succeeds too, and the set is found at index 0.
    EXPECT_EQ(manager.CreateHalfVolume(volume.Volume(), 1), 1);
    ASSERT_EQ(manager.FindHalfVolume(L"9.9"), 0);
    CVHalfVolume* set = manager.GetSubVolumeInfo(L"9.9");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSlotCount(), 1);
    // 506 is 2 x 253, with 2 being the reduction factor SlotArithmetic expects for this size. That
    // is more than the 300 slices of the volume, in keeping with the single slot.
    EXPECT_EQ(set->GetZLengthInRVSForSlot(), 506);
    std::vector<std::uint8_t> object;
    ASSERT_TRUE(set->GetObjectTexture(0)->ReadBack(object));
    EXPECT_EQ(object.size(), 256u * 256 * 256);
    // One byte per voxel, 255 throughout, until an object's mask is set.
    EXPECT_EQ(std::count(object.begin(), object.end(), 255), static_cast<std::ptrdiff_t>(object.size()));

    ASSERT_EQ(manager.SetRawVolume(volume.Volume()), 1);
    std::vector<std::uint8_t> slot;
    ASSERT_TRUE(set->GetVolumeTexture(0)->ReadBack(slot));
    const fs::path expected = folder / "slot0.u16";
    const std::vector<std::uint8_t> numpy = NumpyBytes("half_volume_expect.py", testkit::Quote(expected) + " 512 512 300", expected);
    ASSERT_EQ(numpy.size(), slot.size());
    EXPECT_TRUE(numpy == slot);

    // An object's mask, written through the object's write lock, reaches the object textures.
    ObjectLayout layout;
    lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
    CVVolumeObject* segments = volume.unit.GetVolumeObject();
    int position = -1;
    ASSERT_EQ(segments->SetParam(30114, &position, nullptr), 2);
    ObjectMask* mask = nullptr;
    // Get with 30140 takes the write lock and hands out the mask; Set with 30140 gives it back.
    // The pointer is used only between the two, which is why written keeps a copy for numpy.
    segments->GetParam(30140, &mask, nullptr);
    ASSERT_NE(mask, nullptr);
    std::vector<unsigned char> written(static_cast<size_t>(512) * 512 * 300);
    for (int z = 0; z < 300; ++z) {
        unsigned char* slice = mask->GetSlice(z);
        unsigned char* copy = written.data() + static_cast<size_t>(z) * 512 * 512;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                // Keeps the low six bits, so values run from 0 to 63. Voxel (10, 20, 30) gives 30
                // + 100 + 210 = 340, and 340 & 63 is 20.
                const auto bits = static_cast<unsigned char>((x * 3 + y * 5 + z * 7) & 0x3F);
                slice[static_cast<size_t>(y) * 512 + x] = bits;
                copy[static_cast<size_t>(y) * 512 + x] = bits;
            }
    }
    // The lock goes back before the manager is asked to take over the object.
    segments->SetParam(30140, nullptr, nullptr);
    EXPECT_EQ(manager.SetObjectVolume(segments), 1);
    std::vector<std::uint8_t> objectSlot;
    ASSERT_TRUE(set->GetObjectTexture(0)->ReadBack(objectSlot));
    const fs::path maskFile = folder / "mask.raw";
    const fs::path objectExpected = folder / "object0.u8";
    WriteBytes(maskFile, written);
    // Unlike the volume script, this one reads the voxels from a file, so the mask pattern above
    // can change without touching it.
    const std::vector<std::uint8_t> numpyObject = NumpyBytes(
        "half_object_expect.py", testkit::Quote(maskFile) + " " + testkit::Quote(objectExpected) + " 512 512 300", objectExpected);
    ASSERT_EQ(numpyObject.size(), objectSlot.size());
    EXPECT_TRUE(numpyObject == objectSlot);
    // A mask given back lets the next writer in at once.
    segments->GetParam(30140, &mask, nullptr);
    EXPECT_NE(mask, nullptr);
    segments->SetParam(30140, nullptr, nullptr);

    // A copy holds its own references: the manager's set still reads back after the copy goes.
    {
        CVHalfVolume copy(*set);
        EXPECT_EQ(copy.GetVolumeTexture(0), set->GetVolumeTexture(0));
    }
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(set->GetVolumeTexture(0)->ReadBack(again));
    EXPECT_TRUE(again == slot);

    // set came from the manager, so it is not used past this point.
    manager.DestroyHalfVolume(L"9.9");
    EXPECT_EQ(manager.FindHalfVolume(L"9.9"), -1);
    EXPECT_TRUE(log.Has("3 CVGPUManager Delete GPU Data:9.9"));
    EXPECT_EQ(ScreenSaverState(), saver);
    EXPECT_EQ(manager.Uninitialize(), 1);
    // A renderer made here answers 1 where one made after Initialize answered 0, so the answer
    // follows the shared device and not the renderer object.
    EXPECT_EQ(CVGPURenderer().IsDeviceLost(), 1);
}

TEST_F(GPUManagerTest, DeferredCheckRunsAtTheFirstQuestionOnly)
{
    if (!gputest::InsideXvfb())
        return gputest::RerunUnderXvfb();
    WriteVendorList("0x%08x");
    manager.InitializeOnFirstUse();
    // A series closed before any 3D view asked opens nothing.
    manager.DestroyHalfVolume(L"9.9");
    // "GPU is" begins both the available and the not available message, so its absence shows that
    // the check has not run either way.
    EXPECT_FALSE(log.Has("GPU is"));
    EXPECT_EQ(manager.IsGPUAvailable(), 1);
    EXPECT_TRUE(log.Has("GPU is available"));
    EXPECT_NE(manager.GetD3DDevice(), nullptr);
    EXPECT_EQ(manager.Uninitialize(), 1);

    // Closed unasked: still nothing opened.
    CVGPUManager unasked;
    unasked.InitializeOnFirstUse();
    EXPECT_EQ(unasked.Uninitialize(), 1);
    EXPECT_EQ(unasked.GetD3DDevice(), nullptr);
}

TEST_F(GPUManagerTest, MissingLibraryLeavesTheProcessor)
{
    if (!gputest::InsideXvfb())
        return gputest::RerunUnderXvfb();
    WriteVendorList("0x%08x");
    // The vendor list is valid here, so the failure below can only come from the library. The name
    // has to be set before Initialize, which is what loads it.
    manager.SetGLLibraryName("libGL-missing.so.1");
    EXPECT_EQ(manager.Initialize(), 0);
    EXPECT_TRUE(log.Has("3 CVGPUManager Can't find DirectX"));
    EXPECT_TRUE(log.Has("GPU is not available"));
    EXPECT_EQ(manager.GetD3DDevice(), nullptr);
    EXPECT_EQ(CVGPURenderer().IsDeviceLost(), 1);
}

TEST(HalfVolumeTest, SlotArithmetic)
{
    struct Case {
        int nx, ny, nz, factor;
    };
    // The expected factor equals the larger of width and height divided by 256, rounded up: 512
    // gives 2, 200 gives 1, 600 gives 3 and 256 gives 1.
    for (const Case& c : {Case{512, 512, 300, 2}, Case{200, 200, 100, 1}, Case{600, 300, 254, 3}, Case{256, 256, 253, 1}})
        EXPECT_EQ(CVHalfVolume::ReductionFactor(c.nx, c.ny, c.nz, 256, 256, 256), c.factor) << c.nx << " " << c.nz;
    CVHalfVolume set(nullptr);
    // Without a volume, both creating and loading answer 0.
    EXPECT_EQ(set.CreateHalfVolume(nullptr, 1, 256, 256, 256), 0);
    EXPECT_EQ(set.LoadVolume(nullptr), 0);
}
