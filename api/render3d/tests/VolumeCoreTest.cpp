// The volume core: the volume data's index tables, its 3D test and its slice ratio; the block
// value ranges and their octree; the shader's integrated, pair and shade tables; the renderer
// base's bands, regions and fixed-point samples; the processor ray caster. The numbers are
// checked against numpy and scipy on a 40-slice CT written and read back with pydicom, and on a
// sphere phantom; the edge cases of each class are checked on small volumes.
#include "VolumeCoreFixture.h"

#include "api/framework/VMatrix4D.h"
#include "api/render3d/VBlockData.h"
#include "api/render3d/VRayCaster.h"
#include "api/render3d/VShader.h"
#include "api/render3d/VShaderManager.h"
#include "base/CodePage.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "api/render3d/tests/VolumeRecord.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <thread>

namespace volumecoretest {

namespace fs = std::filesystem;

// A caster whose pass traces one ray per output pixel straight along +z.
class StraightCaster : public CVRayCaster {
public:
    // No part of the caster is mocked: the tests drive the real base class, and the overrides
    // below supply just the hooks a pass calls.
    StraightCaster() : CVRayCaster(0, 1) {}
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    // Makes a fresh queue entry current and runs Render on it. The entry is value-initialised, so
    // nothing but the level reaches the pass and no setting of an earlier pass carries over.
    int Pass(int level)
    {
        m_current = _THREAD_QUEUE{};
        m_current.level = level;
        return Render();
    }
    // Returns a field, so a test can refuse the preparation: with prepare = 0,
    // PassesTimeOnlyTheInteractiveLevel expects Pass to return 0.
    int PrepareRendering() override { return prepare; }
    int ArrangeRendering() override { return 1; }
    int CleanUPRendering() override { return 0; }
    // Traces the rows of one band and counts the rays that come back other than black. The rays
    // start at pixel centres, 3 in front of the volume, so x = 4 gives an origin of 4.5.
    int RenderOneSegment(int segment, int count) override
    {
        // The edges of the band are inclusive, which is why both loops use <=. A picture 7 wide
        // and 10 high in four segments has right = 6 and rows 0 to 1 in its first band.
        const CRect band = GetCurrentRegion(segment, count);
        for (int y = band.top; y <= band.bottom; ++y)
            for (int x = 0; x <= band.right; ++x)
                lastPixels += TraceRay(CVVect4D(0, 0, 1, 0), CVVect4D(x + 0.5, y + 0.5, -3), 0.0f) != 0 ? 1 : 0;
        return 1;
    }
    using CV3DRenderer::InitScene;
    // To be called before Pass or GetCurrentRegion, because the bands are cut from this size.
    void SetOutputSize(CSize size) { AllocImage(size); }
    int prepare = 1;
    // A running total over all passes and segments, which Pass does not reset; a test that wants
    // the count of one pass sets it to 0 first. It is atomic so that segments on different threads
    // may add to it.
    std::atomic<int> lastPixels{0};
};

std::string ReadAll(const fs::path& path)
{
    return testkit::ReadFileBytes(path);
}

template <typename T>
void WriteRaw(const fs::path& path, const T* data, size_t count)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(count * sizeof(T)));
}

fs::path Scratch(const std::string& name)
{
    // The process id keeps test processes that run side by side out of each other's folder. An id
    // can come round again, so whatever an earlier process left under the same name is removed
    // first.
    const fs::path folder = fs::temp_directory_path() / ("pelidor_volume_core_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Runs one command of the Python script on the files in the folder and returns what it printed.
// The exit code is checked with EXPECT because an ASSERT needs a void function; after a failure
// the caller goes on with the output it got, so callers first ASSERT that a figure is present.
std::string Oracle(const std::string& command, const fs::path& folder)
{
    std::string output;
    const int rc = testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "volume_core_oracle.py") +
                                          " " + command + " " + testkit::Quote(folder),
                                      &output);
    EXPECT_EQ(rc, 0) << output;
    return output;
}

// "name value" lines.
std::map<std::string, double> Figures(const std::string& output)
{
    // Reading stops at the first pair that does not parse, so a traceback in the output leaves the
    // map short or empty. A repeated name keeps its last value.
    std::map<std::string, double> figures;
    std::istringstream in(output);
    std::string name;
    double value = 0;
    while (in >> name >> value)
        figures[name] = value;
    return figures;
}

// A transfer function of the test's own over [lo, hi]: clear below a, a ramp to b, with
// colours that differ per channel.
std::vector<SHADE_COLOR> RampFunction(int lo, int hi, int a, int b)
{
    // Both ends of the range count, and value v lies at index v - lo: the range 0 to 255 needs 256
    // entries.
    std::vector<SHADE_COLOR> f(static_cast<size_t>(hi - lo + 1));
    for (int v = lo; v <= hi; ++v) {
        // The test against a comes first, so a == b gives a hard step and never divides by zero.
        // With a = 100 and b = 200 the value 150 has ramp 0.5, hence opacity 0.3 in the first
        // member and 0.55, 0.7 and 0.7 in the colours.
        const float ramp = v <= a ? 0.0f : v >= b ? 1.0f : static_cast<float>(v - a) / static_cast<float>(b - a);
        f[static_cast<size_t>(v - lo)] = SHADE_COLOR{0.6f * ramp, 0.3f + 0.5f * ramp, 0.9f - 0.4f * ramp, 0.7f};
    }
    return f;
}

// The shader of the range with the ramp function integrated as it stands.
void RampShader(CVShader& shader, int lo, int hi, int a, int b)
{
    // The range has to be set before the table is made: MakePreIntTable returns 0 on a shader
    // without one, as PairTableRefusesWideRangesAndKeepsTheLinearTable checks.
    shader.SetDensityRange(lo, hi);
    const std::vector<SHADE_COLOR> f = RampFunction(lo, hi, a, b);
    shader.MakePreIntTable(f.data(), nullptr, 1, 0, 0, 1.0);
}

// Copies the shade table out through its accessor into one contiguous array that WriteRaw can
// take.
std::vector<float> ShadeTableOf(const CVShader& shader)
{
    std::vector<float> shade(CVShader::kShadeEntries);
    for (int i = 0; i < CVShader::kShadeEntries; ++i)
        shade[static_cast<size_t>(i)] = shader.GetShade(i);
    return shade;
}

} // namespace volumecoretest

using namespace volumecoretest;

// ---- volume data ----

TEST(VolumeCoreData, ThreeDNeedsFourFramesOfAVolumeModality)
{
    // The first three cases pass at or just above four frames. Each of the others breaks one
    // condition alone: three frames, a modality that is not accepted, a pixel spacing of 0.
    struct Case {
        int slices;
        const wchar_t* modality;
        double spacing;
        int possible;
    } const cases[] = {{4, L"CT", 0.6, 1}, {5, L"MR", 0.6, 1}, {6, L"PT", 0.6, 1}, {3, L"CT", 0.6, 0},
                       {8, L"US", 0.6, 0}, {8, L"CT", 0.0, 0}};
    for (const Case& c : cases) {
        CoreVolume volume(8, 8, c.slices, c.modality);
        volume.Attach(0, 100, c.spacing, 1.0);
        EXPECT_EQ(volume.Volume()->Is3DPossible(), c.possible) << c.slices << " " << base::ToNarrow(c.modality);
        // Checked for the refused cases too: with a spacing of 0 a plain division of slice
        // interval by pixel spacing would be infinite.
        EXPECT_TRUE(std::isfinite(volume.Volume()->GetRatioZ()));
    }
}

// The extents 25, 9 and 11 all differ, so a table built with the wrong axis shows up as a wrong
// number.
TEST(VolumeCoreData, SliceRatioTablesAndRangeFollowTheGeometry)
{
    CoreVolume volume(25, 9, 11);
    // The value range is wider than a short on purpose: -40000 and 40000 have to come back as
    // -32767 and 32767. The spacing 0.5 and the interval 2.5 give the ratio 5.
    volume.Attach(-40000, 40000, 0.5, 2.5);
    CVVolumeData* data = volume.Volume();
    EXPECT_DOUBLE_EQ(data->GetRatioZ(), 5.0);
    // Eleven slices have ten gaps of 5 planes each, plus the first plane: 10 * 5 + 1 = 51.
    EXPECT_EQ(data->GetVolZ(), 51);
    EXPECT_EQ(data->GetMinValue(), -32767);
    EXPECT_EQ(data->GetMaxValue(), 32767);
    // The guard entries read 0 on both sides of every table.
    EXPECT_EQ(data->GetXIndexTable()[-1], 0);
    EXPECT_EQ(data->GetXIndexTable64()[-4], 0);
    EXPECT_EQ(data->GetZIndexTable()[11 + 2], 0);
    EXPECT_EQ(data->GetZIndexTable64()[11 + 3], 0);
    // The entries are byte offsets, not voxel counts: column 24 of 2-byte samples starts at byte
    // 48, and row 3 at 3 * 25 * 2 = 150.
    EXPECT_EQ(data->GetXIndexTable()[24], 48);
    EXPECT_EQ(data->GetYIndexTable()[3], 3 * 25 * 2);
    // This table follows the distance at which the slices really lie, while the contiguous one
    // assumes slices packed without a gap: 2 * 2 * 25 * 9 = 900 bytes for slice 2. Using one in
    // place of the other reads the wrong slice as soon as the stride differs from 25 * 9.
    EXPECT_EQ(data->GetZIndexTable()[2], 2 * 2 * volume.SliceStride());
    EXPECT_EQ(data->GetContiguousZIndexTable()[2], 2 * 2 * 25 * 9);
    // Column 3, row 2 and slice 1 add up to 6 + 100 + one slice stride in bytes.
    EXPECT_EQ(data->GetIndexTableSum(3, 2, 1), 3 * 2 + 2 * 50 + 2 * volume.SliceStride());
    data->SetInstanceIndices({4, 5, 6});
    data->SetInstanceIndex(1, 9);
    // There are three indices, so position 3 is past the end: the write is ignored, and reading
    // there or at -1 gives -1.
    data->SetInstanceIndex(3, 9);
    EXPECT_EQ(data->GetInstanceIndex(1), 9);
    EXPECT_EQ(data->GetInstanceIndex(-1), -1);
    EXPECT_EQ(data->GetInstanceIndex(3), -1);
}

// ---- blocks and octree ----

TEST(VolumeCoreBlocks, TablesPadToEightAndRepeatTheLastBlock)
{
    CoreVolume volume(25, 9, 5);
    volume.Attach(0, 10);
    // A result of 2 means the blocks are ready. The extents 25, 9 and 5 pad to 32, 16 and 8, which
    // at four voxels a block makes 8, 4 and 2 blocks.
    ASSERT_EQ(volume.Volume()->BlockInitialize(), 2);
    const CVBlockData* blocks = volume.Volume()->GetBlockData();
    EXPECT_EQ(blocks->GetPaddedX(), 32);
    EXPECT_EQ(blocks->GetBlockCountX(), 8);
    EXPECT_EQ(blocks->GetPaddedY(), 16);
    EXPECT_EQ(blocks->GetBlockCountZ(), 2);
    // Column 24 divided by 4 is block 6, the last one that holds a real column.
    EXPECT_EQ(blocks->GetXBlockTable()[24], 6);
    // Plain division would send columns 28 to 31 to block 7, which holds no voxel of the volume.
    // The padding and four entries beyond it repeat block 6 instead.
    for (int x = 25; x < 32 + 4; ++x)
        EXPECT_EQ(blocks->GetXBlockTable()[x], 6) << x;
    EXPECT_EQ(blocks->GetXBlockTable()[-1], 0);
    // The z entries are already multiplied by the blocks of one layer: slice 4 is in layer 1, and
    // 1 * 8 * 4 = 32.
    EXPECT_EQ(blocks->GetZBlockTable()[4], 8 * 4);
    EXPECT_EQ(volume.Volume()->BlockInitialize(), 2) << "made once";
}

// A packed range has its minimum in the low 16 bits and its maximum in the high 16. A constant
// volume shows whether padding or guard entries bring a foreign 0 into a block or an octree node;
// a single bright voxel shows how far a block looks.
TEST(VolumeCoreBlocks, ConstantAndSingleVoxelVolumes)
{
    {
        CoreVolume constant(12, 10, 9);
        for (short& v : constant.storage)
            v = 77;
        // The extents 12, 10 and 9 leave partly filled blocks on y and z, where a wrongly included
        // 0 would show as a minimum below 77.
        constant.Attach(77, 77);
        ASSERT_EQ(constant.Volume()->BlockInitialize(), 2);
        const CVBlockData* blocks = constant.Volume()->GetBlockData();
        for (int z = 0; z < 9; z += 4)
            for (int y = 0; y < 10; y += 4)
                for (int x = 0; x < 12; x += 4)
                    EXPECT_EQ(blocks->GetIsoMinmaxWORD(x, y, z), 77u | 77u << 16);
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(blocks->GetOctree().GetMinMax(5, 5, 5, level), 77u | 77u << 16) << level;
    }
    CoreVolume single(12, 12, 12);
    // Voxel 4 is the first of block 1 and also the fifth that block 0 looks at, because a sample
    // between voxels 3 and 4 is blended from both. Blocks 0 and 1 must therefore report 1000,
    // while the block starting at 8 must not. If block 0 missed it, a ray could skip a cell that
    // is partly bright.
    single.At(4, 4, 4) = 1000;
    single.Attach(0, 1000);
    ASSERT_EQ(single.Volume()->BlockInitialize(), 2);
    const CVBlockData* blocks = single.Volume()->GetBlockData();
    EXPECT_EQ(blocks->GetIsoMinmaxWORD(0, 0, 0) >> 16, 1000u);
    EXPECT_EQ(blocks->GetIsoMinmaxWORD(4, 4, 4) >> 16, 1000u);
    EXPECT_EQ(blocks->GetIsoMinmaxWORD(8, 8, 8) >> 16, 0u);
}

TEST(VolumeCoreBlocks, OneSliceAndNoSamples)
{
    CoreVolume empty(8, 8, 4);
    // Nothing has been attached yet, so there is nothing to fold and the result is 0 instead of 2.
    EXPECT_EQ(empty.Volume()->BlockInitialize(), 0) << "no samples";
    CoreVolume one(9, 7, 1);
    // The corner voxel lies in a block cut off by the volume on all three axes. Its other voxels
    // are 0, so the packed range is minimum 0 and maximum 5, or 5 << 16. Blocks are made even for
    // a volume that Is3DPossible refuses.
    one.At(8, 6, 0) = 5;
    one.Attach(0, 5);
    ASSERT_EQ(one.Volume()->BlockInitialize(), 2);
    EXPECT_EQ(one.Volume()->GetBlockData()->GetIsoMinmaxWORD(8, 6, 0), 5u << 16);
    EXPECT_EQ(one.Volume()->Is3DPossible(), 0);
}

TEST(VolumeCoreBlocks, FramesFurtherApartThan32BitsReach)
{
    // Two frames at each end of 3 GB of address space reserved without memory, as separately
    // allocated frames of a loader may lie: each block reads its own slices.
    constexpr size_t kSpan = size_t{3} << 30, kFrame = 4096;
    // PROT_NONE with MAP_NORESERVE claims addresses without committing memory for them, so the 3
    // GB span costs next to nothing. Touching a page before mprotect opens it would fault, so a
    // block that reads a wrong address between the two ends crashes the test instead of passing by
    // chance.
    void* reserved = mmap(nullptr, kSpan, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(reserved, MAP_FAILED);
    auto* low = static_cast<unsigned char*>(reserved);
    // The two high frames end exactly at the end of the reservation. mprotect needs a page-aligned
    // start, which whole 4096-byte frames give on 4 KB pages.
    unsigned char* high = low + kSpan - 2 * kFrame;
    ASSERT_EQ(mprotect(low, 2 * kFrame, PROT_READ | PROT_WRITE), 0);
    ASSERT_EQ(mprotect(high, 2 * kFrame, PROT_READ | PROT_WRITE), 0);
    unsigned char* frames[8] = {low, low + kFrame, high, high + kFrame};
    for (int k = 0; k < 4; ++k) {
        auto* voxels = reinterpret_cast<short*>(frames[k]);
        // The frames hold 100, 200, 300 and 400. Just 128 bytes of each are voxels, so consecutive
        // slices are not contiguous even within a pair.
        std::fill(voxels, voxels + 8 * 8, static_cast<short>(100 * (k + 1)));
    }
    // Offsets are bytes from the first frame and need 64 bits: the third is 3 * 2^30 - 8192 =
    // 3221217280, above the signed 32-bit limit of 2147483647, and would turn negative if it were
    // cut.
    std::vector<long long> offsets;
    for (int k = 0; k < 4; ++k)
        offsets.push_back(frames[k] - frames[0]);
    CVVolumeData volume;
    ASSERT_EQ(volume.SetSamples(frames[0], 8, 8, 2, 100, 400, offsets), 2);
    ASSERT_EQ(volume.BlockInitialize(), 2);
    // The one layer of blocks folds all four slices.
    EXPECT_EQ(volume.GetBlockData()->GetIsoMinmaxWORD(0, 0, 0), 100u | 400u << 16);
    // The volume reads the frames in place, so they are unmapped after the last lookup and not
    // before.
    munmap(reserved, kSpan);
}

// ---- shader ----

TEST(VolumeCoreShader, ColoursAndBlocksOfTheIntegratedTable)
{
    CVShader shader;
    shader.SetDensityRange(0, 255);
    const std::vector<SHADE_COLOR> f = RampFunction(0, 255, 100, 200);
    ASSERT_EQ(shader.MakePreIntTable(f.data(), nullptr, 1, 0, 0, 1.0), 1);
    // An interval of no length has to return the function's own entry, here opacity 0.6 * 0.5 =
    // 0.3.
    const SHADE_COLOR c = shader.GetColor(150, 150);
    EXPECT_NEAR(c.a, f[150].a, 1e-5);
    EXPECT_NEAR(c.r, f[150].r, 1e-5);
    EXPECT_EQ(shader.IsTransparent(0, 100), 1);
    // The ramp is still 0 at 100, and 101 has opacity 0.006. One barely visible value at the end
    // of the interval must be enough to keep a block from being skipped.
    EXPECT_EQ(shader.IsTransparent(0, 101), 0);
    // Values beyond the range are held to it.
    const SHADE_COLOR below = shader.GetColor(-5000, -4000);
    EXPECT_EQ(below.a, 0.0f);
    const SHADE_COLOR above = shader.GetColor(9000, 9000);
    EXPECT_NEAR(above.a, f[255].a, 1e-5);
    // Both ends are held to 0, where the function is clear. They also lie below the short range,
    // so they must be clamped before any narrowing.
    EXPECT_EQ(shader.IsTransparent(-70000, -60000), 1);
    std::vector<SHADE_COLOR> copy(256);
    // The second argument is the room in the caller's array. One entry too few is refused as a
    // whole, not filled in part.
    EXPECT_EQ(shader.GetPreIntTable(copy.data(), 255), 0);
    EXPECT_EQ(shader.GetPreIntTable(copy.data(), 256), 1);

    CVShaderManager manager;
    manager.SetDensityRange(0, 255);
    manager[2].MakePreIntTable(f.data(), nullptr, 1, 0, 0, 1.0);
    // Bit n of the mask shows shader n, so this shows shader 2, the one that was just given a
    // table.
    manager.InitScene(1u << 2);
    // The type is 0 when no shown shader has anything visible in the range and 1 when one has: 0
    // to 90 stays below the ramp, 90 to 250 reaches into it.
    EXPECT_EQ(manager.GetBlockType(0, 90), 0);
    EXPECT_EQ(manager.GetBlockType(90, 250), 1);
    EXPECT_EQ(manager.IsTransparent(-10, 100), 1);
    EXPECT_NEAR(manager.GetColor(150).a, f[150].a, 1e-5);
    // The mask now shows shader 0, which has no table. Even the full range counts as empty,
    // although shader 2 still holds its function.
    manager.InitScene(1u);
    EXPECT_EQ(manager.GetBlockType(0, 255), 0) << "the shader with the function is hidden";
}

TEST(VolumeCoreShader, ShadeTableAndThreshold)
{
    CVShader shader;
    CVMatrix4D identity;
    // The light points along z and the view is not rotated, so the three gradient components can
    // be compared with the light directly.
    shader.MakeShadeTable(identity, 1.0, CVVect4D(0, 0, 1, 0));
    const SHADE_COLOR white{1, 1, 1, 1};
    // Along the light the entry is 1.0, across it 0.2.
    EXPECT_NEAR(shader.Shading(white, 0, 0, 50).r, 1.0f, 1e-5);
    EXPECT_NEAR(shader.Shading(white, 50, 0, 0).r, 0.2f, 1e-5);
    // Gradients up to 20 leave the colour as it is, although across the light they would otherwise
    // darken it to 0.2. A shading change in nearly uniform areas would make noise visible.
    EXPECT_EQ(shader.Shading(white, 0, 20, 0).r, 1.0f) << "D = 20 is not shaded";
    EXPECT_NEAR(shader.Shading(white, 21, 0, 0).r, 0.2f, 1e-5) << "D = 21 is";
    // The first two entries hold 1.0, the factor that leaves a colour unchanged.
    EXPECT_EQ(shader.GetShade(0), 1.0f);
    EXPECT_EQ(shader.GetShade(1), 1.0f);
}

// A pair table has an entry for each front and back value, so its size is the square of the range:
// 65536 values would need over four thousand million entries. The refusal must leave the linear
// table working, and a lookup in the missing pair table must return a clear colour.
TEST(VolumeCoreShader, PairTableRefusesWideRangesAndKeepsTheLinearTable)
{
    CVShader wide;
    wide.SetDensityRange(-32768, 32767);
    std::vector<SHADE_COLOR> f(65536, SHADE_COLOR{0.5f, 0.5f, 0.5f, 0.5f});
    ASSERT_EQ(wide.MakePreIntTable(f.data(), nullptr, 1, 0, 0, 1.0), 1);
    EXPECT_EQ(wide.Make2DTable(f.data()), 0);
    EXPECT_EQ(wide.GetColorLum2D(0, 10).a, 0.0f);
    EXPECT_NEAR(wide.GetColor(100, 100).a, 0.5f, 1e-5);

    CVShader narrow;
    narrow.SetDensityRange(0, 15);
    std::vector<SHADE_COLOR> g(16, SHADE_COLOR{0.25f, 0.2f, 0.4f, 0.6f});
    ASSERT_EQ(narrow.Make2DTable(g.data()), 1);
    // The tolerance is one step of an 8-bit channel.
    EXPECT_NEAR(narrow.GetColorLum2D(3, 3).a, 0.25f, 1.0 / 255);
    // Any interval of equal samples composites to the opacity of one sample.
    for (int d = 1; d < 15; ++d) {
        // Opacity belongs to one sample distance, however many values the interval crosses.
        // Accumulating 0.25 once per crossed value would climb towards 1 as d grows. The next line
        // runs the intervals downwards, since a ray can meet falling values as well as rising
        // ones.
        EXPECT_NEAR(narrow.GetColorLum2D(0, d).a, 0.25f, 2.0 / 255) << d;
        EXPECT_NEAR(narrow.GetColorLum2D(15, 15 - d).a, 0.25f, 2.0 / 255) << d;
    }
    CVShader none;
    EXPECT_EQ(none.MakePreIntTable(g.data(), nullptr, 1, 0, 0, 1.0), 0) << "no range, no table";
}

// ---- renderer base and caster ----

TEST(VolumeCoreRenderer, BandsLimitsAndRegions)
{
    StraightCaster caster;
    caster.SetOutputSize(CSize(7, 10));
    // Band s starts at s * 10 / 4 rounded down, which gives 0, 2, 5 and 7. Each band ends one row
    // before the next begins, so no row is traced twice or left out when the height does not
    // divide evenly.
    const int expected[4][2] = {{0, 1}, {2, 4}, {5, 6}, {7, 9}};
    for (int s = 0; s < 4; ++s) {
        const CRect band = caster.GetCurrentRegion(s, 4);
        EXPECT_EQ(band.top, expected[s][0]);
        EXPECT_EQ(band.bottom, expected[s][1]);
        EXPECT_EQ(band.right, 6);
    }
    EXPECT_EQ(CV3DRenderer::GetTimeLimit(1), 0.1);
    EXPECT_EQ(CV3DRenderer::GetTimeLimit(2), 1.0);
    EXPECT_EQ(CV3DRenderer::GetTimeLimit(3), 0.0);
    const CVVect4D points[2] = {CVVect4D(1.2, 3.7, 0), CVVect4D(4.5, -0.5, 0)};
    // The rectangle grows outwards to whole pixels: x from 1.2 to 4.5 gives 1 to 5, and y from
    // -0.5 to 3.7 gives -1 to 4. Rounding towards zero would lose the row at -1.
    const CRect roi = CV3DRenderer::GetImageROI(CVMatrix4D(), points, 2);
    EXPECT_EQ(CRect(roi), CRect(1, -1, 5, 4));
    // Without points there is no smallest or largest value to take, so the result is the empty
    // rectangle.
    EXPECT_EQ(CRect(CV3DRenderer::GetImageROI(CVMatrix4D(), points, 0)), CRect(0, 0, 0, 0));
    EXPECT_EQ(caster.InitScene(CRect(0, 0, 7, 10), 3), 0);
    EXPECT_EQ(caster.InitScene(CRect(0, 0, 7, 10), 2), 1);
    // A matrix that collapses the view gives no not-a-number direction.
    CVMatrix4D flat(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    // The direction comes out of this matrix with length 0, and dividing it by that length would
    // be 0 / 0. A not-a-number direction would spread into the position of every sample along a
    // ray.
    const CVVect4D d = caster.GetRayDirection(flat);
    EXPECT_FALSE(std::isnan(d.x) || std::isnan(d.y) || std::isnan(d.z));
}

TEST(VolumeCoreRenderer, FixedPointSamplesAtVoxelsAndBetweenSlices)
{
    CoreVolume volume(8, 8, 6);
    for (int k = 0; k < 6; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                volume.At(x, y, k) = static_cast<short>(k == 2 ? 100 : k == 3 ? 200 : 10 * x + y);
    volume.Attach(0, 200);
    StraightCaster caster;
    ASSERT_EQ(caster.InitVolume(), 2);
    // Coordinates have 15 fraction bits, so 5 << 15 is exactly column 5. Slice 0 holds 10 * x + y,
    // hence 53; swapped axes would give 35.
    EXPECT_EQ(caster.GetTLSample(5 << 15, 3 << 15, 0), 53);
    // Adding 0x4000 is half a voxel, so z is 2.5, midway between the slice of 100 and the slice of
    // 200.
    EXPECT_EQ(caster.GetTLSample(1 << 15, 1 << 15, (2 << 15) + 0x4000), 150);
    // The float form takes its lanes in reverse: lane 3 is x, lane 2 is y, lane 1 is z, and lane 0
    // is not a coordinate. Its weights are scaled by 32767 instead of 32768, hence the tolerance
    // of 1.
    const float between[4] = {0, 2.5f, 1, 1};
    EXPECT_NEAR(caster.GetTLSample(between), 150, 1);
    // Far outside the volume the reads stay inside it.
    const float far[4] = {0, 1e9f, -1e9f, 3e4f};
    (void)caster.GetTLSample(far);
    int g[3];
    EXPECT_EQ(caster.GetGradient(far, g), 1);
}

// The sampler as first written: every corner read through the index tables one by one, each
// axis clamped with branches; the fast sampler must give the same bits at every point.
class ReferenceSampler {
public:
    // Takes the sample view once, at construction. The volume needs its samples by then and has to
    // outlive the sampler.
    explicit ReferenceSampler(CVVolumeData& volume) : view(volume.GetSampleView()) {}
    // An axis outside the volume is held to its first or last voxel and given the fraction 0, so
    // no blend with a neighbour takes place there. The two weights add up to 0x8000: a coordinate
    // of 2.5 gives index 2 and the weights 0x4000 and 0x4000.
    int Fixed(int x, int y, int z) const
    {
        const int c[3] = {x, y, z};
        Cell cell{};
        for (int a = 0; a < 3; ++a) {
            // The shift rounds down, so a coordinate of -1, just below zero, has index -1 and
            // counts as outside. The float form differs here.
            const int index = c[a] >> 15;
            const bool inside = index >= 0 && index < Extent(a);
            // The inner max keeps the upper bound from falling below 0 on an empty axis;
            // std::clamp is undefined when its bounds are reversed.
            cell.i[a] = std::clamp(index, 0, std::max(0, Extent(a) - 1));
            cell.upper[a] = inside ? c[a] & 0x7FFF : 0;
            cell.lower[a] = 0x8000 - cell.upper[a];
        }
        return Sample(cell);
    }
    int Float(const float position[4]) const
    {
        // Brings the reversed lanes into x, y, z order, so that axis a means the same here as in
        // Extent.
        const float c[3] = {position[3], position[2], position[1]};
        Cell cell{};
        for (int a = 0; a < 3; ++a) {
            // fmax returns its other operand when one is not a number, so such a coordinate
            // becomes -32768 and ends at the first voxel. The bounds also make the cast to int
            // below defined for infinities and huge values.
            const float v = std::fmin(std::fmax(c[a], -32768.0f), 32767.0f);
            // The cast rounds towards zero, so -0.5 has whole = 0 and counts as inside. Its
            // fraction is negative: upper becomes -16383 and lower 49150, which extrapolates from
            // the first two voxels instead of holding the first. The fast sampler has to show the
            // same behaviour.
            const int whole = static_cast<int>(v);
            const bool inside = whole >= 0 && whole < Extent(a);
            cell.i[a] = inside ? whole : whole < 0 || Extent(a) < 1 ? 0 : Extent(a) - 1;
            cell.upper[a] = inside ? static_cast<int>((v - static_cast<float>(whole)) * 32767.0f) : 0;
            // The weights add up to 32767 here and to 0x8000 in Fixed, so the two forms may differ
            // by a unit at the same point and are compared separately.
            cell.lower[a] = 32767 - cell.upper[a];
        }
        return Sample(cell);
    }

private:
    struct Cell {
        int i[3], lower[3], upper[3];
    };
    int Extent(int axis) const { return axis == 0 ? view.columns : axis == 1 ? view.rows : view.slices; }
    // memcpy reads the two bytes without any demand on the alignment or type of the address.
    short At(int x, int y, int z) const
    {
        short v = 0;
        std::memcpy(&v, view.samples + view.x[x] + view.y[y] + view.z[z], sizeof v);
        return v;
    }
    // The 32-bit sum as the processor's multiply-adds leave it.
    static int Wrapped(long long a, long long b, int lower, int upper)
    {
        // The sum is formed in 64 bits and then cut to 32, since signed overflow would be
        // undefined. Adding 0x4000 rounds to nearest before the shift. For a = 32767, b = -32768
        // and a fraction of -0.75 the weights are 57342 and -24575; the sum is about 2684 million,
        // beyond the signed 32-bit limit, and wraps to about -1611 million, or -49157 after the
        // shift.
        return static_cast<int>(static_cast<std::uint32_t>(a * lower + b * upper + 0x4000)) >> 15;
    }
    // Holds the blend to the range of a short, as a value on its way to the next axis must be: the
    // wrapped -49157 becomes -32768.
    static int Blend(int a, int b, int lower, int upper) { return std::clamp(Wrapped(a, b, lower, upper), -32768, 32767); }
    int Sample(const Cell& c) const
    {
        int alongX[4];
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k picks the row and bit 1 the slice, so entries 0 and 1 belong to the lower
            // slice and 2 and 3 to the upper. In the last cell an index plus one equals the
            // extent, so the index tables need a readable entry past their end even though its
            // weight may be 0.
            const int y = c.i[1] + (k & 1), z = c.i[2] + (k >> 1);
            alongX[k] = Blend(At(c.i[0], y, z), At(c.i[0] + 1, y, z), c.lower[0], c.upper[0]);
        }
        const int y0 = Blend(alongX[0], alongX[1], c.lower[1], c.upper[1]);
        const int y1 = Blend(alongX[2], alongX[3], c.lower[1], c.upper[1]);
        // The last blend is wrapped but not saturated, unlike the two before it, so a negative
        // fraction on z can return a value outside the short range. Clamping it here would no
        // longer match the fast sampler.
        return Wrapped(y0, y1, c.lower[2], c.upper[2]);
    }
    VOLUME_SAMPLE_VIEW view;
};

TEST(VolumeCoreRenderer, SamplesKeepTheirBitsAtEdgesAndOutside)
{
    // Odd extents, the extreme values beside each other and a gap between slices.
    CoreVolume volume(7, 5, 4);
    // A fixed seed makes a difference reproducible from one run to the next.
    std::mt19937 random(69);
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                volume.At(x, y, k) = (x + y + k) % 5 == 0   ? short{-32768}
                                     : (x + y + k) % 5 == 1 ? short{32767}
                                                            : static_cast<short>(random());
    volume.Attach(-32768, 32767);
    StraightCaster caster;
    ASSERT_EQ(caster.InitVolume(), 2);
    const ReferenceSampler reference(*volume.Volume());
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Lanes x, y, z of float points: corners, last cells, just outside, far outside, negative
    // fractions of the first cell, the saturation bounds, infinities and not-a-number.
    const std::vector<std::array<float, 3>> floats = {
        {0, 0, 0},           {6, 4, 3},         {5.999f, 3.999f, 2.999f}, {6.5f, 4.5f, 3.5f},
        {7, 5, 4},           {7.25f, 5.5f, 4.75f}, {-0.5f, -0.25f, -0.75f}, {-1, -1, -1},
        {-1.5f, 2.5f, 1.5f}, {3.5f, -7, 100},   {1e9f, -1e9f, 3e4f},      {32767, -32768, 32767.9f},
        {inf, -inf, 1.5f},   {nan, 2.5f, nan}, {-0.99f, -0.98f, -0.97f}, {-0.999f, 0, 0}, {0, -0.999f, 0}, {0, 0, -0.999f},  {0.00001f, 0.99999f, 0.5f}, {3.1f, 2.2f, 1.3f}};
    for (const auto& p : floats) {
        // Turns a point written as x, y, z into the lane order of the sampler, with x last.
        const float lanes[4] = {0.0f, p[2], p[1], p[0]};
        EXPECT_EQ(caster.GetTLSample(lanes), reference.Float(lanes)) << p[0] << " " << p[1] << " " << p[2];
    }
    // Fixed-point points: the same places as 15-bit fractions, plus the int bounds.
    const int one = 1 << 15, most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const std::vector<std::array<int, 3>> fixed = {
        {0, 0, 0},       {6 * one, 4 * one, 3 * one}, {6 * one + 0x7FFF, 4 * one + 1, 3 * one + 0x4000},
        {7 * one, 5 * one, 4 * one}, {-1, -one, -0x4000}, {most, least, most}, {least, most, 0},
        {one / 2, 3 * one + 77, 2 * one + 0x7FFF}};
    for (const auto& p : fixed)
        EXPECT_EQ(caster.GetTLSample(p[0], p[1], p[2]), reference.Fixed(p[0], p[1], p[2]))
            << p[0] << " " << p[1] << " " << p[2];
    // Spread points over the volume and a margin around it.
    std::uniform_real_distribution<float> spread(-1.5f, 8.5f);
    // Spreads from two voxels before the volume to nine voxels in, which passes the end on all
    // three axes of the 7 by 5 by 4 volume.
    std::uniform_int_distribution<int> spreadFixed(-2 * one, 9 * one);
    // Counted instead of checked one by one, so a broken sampler reports a single number and not
    // up to 40000 failures.
    int differing = 0;
    for (int n = 0; n < 20000; ++n) {
        const float lanes[4] = {0.0f, spread(random), spread(random), spread(random)};
        const int x = spreadFixed(random), y = spreadFixed(random), z = spreadFixed(random);
        differing += caster.GetTLSample(lanes) != reference.Float(lanes) ? 1 : 0;
        differing += caster.GetTLSample(x, y, z) != reference.Fixed(x, y, z) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

TEST(VolumeCoreRenderer, PassesTimeOnlyTheInteractiveLevel)
{
    CoreVolume volume(16, 16, 8);
    volume.Attach(0, 100);
    StraightCaster caster;
    caster.SetOutputSize(CSize(16, 16));
    // Taken before any pass has run, so the level 2 pass has to leave even the initial value
    // alone.
    const double before = caster.GetLastPassTime();
    EXPECT_EQ(caster.Pass(2), 1);
    EXPECT_EQ(caster.GetLastPassTime(), before) << "level 2 keeps the time";
    EXPECT_EQ(caster.Pass(1), 1);
    EXPECT_NE(caster.GetLastPassTime(), before);
    caster.prepare = 0;
    EXPECT_EQ(caster.Pass(1), 0);
    // Has to stay alive through the Pass below, which must find no data unit and return 0 instead
    // of rendering.
    ScopedLookups none;
    StraightCaster alone;
    EXPECT_EQ(alone.Pass(1), 0) << "no related data unit";
}

TEST(VolumeCoreRenderer, CasterEdgeCases)
{
    CoreVolume volume(16, 16, 16);
    for (int k = 0; k < 16; ++k)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                volume.At(x, y, k) = static_cast<short>(x >= 4 && x < 12 ? 200 : 0);
    volume.Attach(0, 255);
    StraightCaster caster;
    ASSERT_EQ(caster.InitVolume(), 2);
    CVShader shader;
    shader.SetDensityRange(0, 255);
    // Clear below 150 and fully opaque from there on. The slab of 200 in columns 4 to 11 is
    // therefore solid and the 0 around it invisible.
    std::vector<SHADE_COLOR> opaque(256, SHADE_COLOR{});
    for (int v = 150; v < 256; ++v)
        opaque[static_cast<size_t>(v)] = SHADE_COLOR{1, 0.2f, 0.4f, 0.8f};
    shader.MakePreIntTable(opaque.data(), nullptr, 1, 0, 0, 1.0);
    caster.SetShader(&shader);

    float entry[4], exit[4];
    ASSERT_EQ(caster.GetEntryExitPoints(entry, exit, CVVect4D(1, 0, 0, 0), CVVect4D(-5, 3.5, 3.5), 0.0f), 1);
    // Entry and exit lie 0.01 inside the faces of the 16 columns, and lane 3 holds x. The small
    // inset keeps the end points off the border itself.
    EXPECT_NEAR(entry[3], 0.01f, 1e-5);
    EXPECT_NEAR(exit[3], 15.99f, 1e-4);
    // The ray runs parallel to the x axis at y = 30, beside the 16 rows, so there is no interval
    // and the result is 0.
    EXPECT_EQ(caster.GetEntryExitPoints(entry, exit, CVVect4D(1, 0, 0, 0), CVVect4D(-5, 30, 3.5), 0.0f), 0);
    EXPECT_EQ(caster.TraceRay(CVVect4D(1, 0, 0, 0), CVVect4D(-5, 30, 3.5), 0.0f), 0u) << "a miss is black";
    EXPECT_EQ(caster.TraceRay(CVVect4D(0, 0, 0, 0), CVVect4D(-5, 3.5, 3.5), 0.0f), 0u) << "no direction";
    // An opaque sample ends the ray with its own colour (lit as its gradient says).
    const unsigned int hit = caster.TraceRay(CVVect4D(0, 0, 1, 0), CVVect4D(8.5, 8.5, -3), 0.0f);
    EXPECT_EQ(hit, CVRayCaster::GetDIBColorFrom(SHADE_COLOR{1, 0.2f, 0.4f, 0.8f}));
    // Channels are held to 0 and 1 before they become bytes: 2.0 gives FF, -1.0 gives 00, 1.0
    // gives FF. The opacity does not appear in the result, whose top byte stays 0.
    EXPECT_EQ(CVRayCaster::GetDIBColorFrom(SHADE_COLOR{1, 2.0f, -1.0f, 1.0f}), 0xFF00FFu);

    // A function that nothing reaches: every block is skipped and the picture stays black.
    std::vector<SHADE_COLOR> clear(256, SHADE_COLOR{});
    // The one visible value is 255 and the volume goes no higher than 200, so no block's range
    // reaches it.
    clear[255] = SHADE_COLOR{1, 1, 1, 1};
    // The table is rebuilt in the same shader object. The caster was given its address, so it sees
    // the new function without another SetShader.
    shader.MakePreIntTable(clear.data(), nullptr, 1, 0, 0, 1.0);
    float inside[4] = {0, 8, 8, 8};
    EXPECT_EQ(caster.IsEmpty(inside), 1);
    caster.SetOutputSize(CSize(16, 16));
    caster.lastPixels = 0;
    // A picture that stays black is still a completed pass, so the result is 1 and not 0.
    EXPECT_EQ(caster.Pass(1), 1);
    EXPECT_EQ(caster.lastPixels.load(), 0);
}

TEST(VolumeCoreRenderer, PixelSpacingZeroIsNotRendered)
{
    CoreVolume volume(8, 8, 8);
    for (short& v : volume.storage)
        v = 200;
    // The pixel spacing is 0 although the samples are sound, so the geometry alone has to stop the
    // rendering.
    volume.Attach(0, 255, 0.0, 1.0);
    StraightCaster caster;
    ASSERT_EQ(caster.InitVolume(), 2);
    // InitVolume succeeds, yet the caster offers no volume to render. The ratio must stay finite
    // all the same, since a not-a-number ratio would pass into later geometry.
    EXPECT_EQ(caster.GetRawVolume(), nullptr);
    EXPECT_TRUE(std::isfinite(caster.GetRatioZ()));
    CVShader shader;
    shader.SetDensityRange(0, 255);
    std::vector<SHADE_COLOR> f(256, SHADE_COLOR{1, 1, 1, 1});
    shader.MakePreIntTable(f.data(), nullptr, 1, 0, 0, 1.0);
    caster.SetShader(&shader);
    // The function is opaque for all values and the ray runs through the middle, so any sampling
    // at all would give a pixel that is not black.
    EXPECT_EQ(caster.TraceRay(CVVect4D(0, 0, 1, 0), CVVect4D(4, 4, -2), 0.0f), 0u);
}

// A loader thread hands over the volume while passes run: each pass sees no volume or the
// whole new one, and the render side takes the new blocks at its next InitVolume.
TEST(VolumeCoreRenderer, VolumeArrivesWhilePassesRun)
{
    CoreVolume volume(16, 16, 16);
    // Declared before the thread and destroyed after the join, so the slices outlive the hand-over
    // that reads them.
    TestVolumeRecord slices(16, 16, 16, 0.6, 1.5);
    for (int k = 0; k < 16; ++k)
        std::fill(slices.Slice(k).begin(), slices.Slice(k).end(), short(180));
    StraightCaster caster;
    ASSERT_EQ(caster.InitVolume(), 2);
    CVShader shader;
    // The slices hold 180, which this ramp gives opacity 0.6 * 0.8 = 0.48: visible once the volume
    // has arrived.
    RampShader(shader, 0, 255, 100, 200);
    caster.SetShader(&shader);
    caster.SetOutputSize(CSize(16, 16));
    std::atomic<bool> done{false};
    std::thread loader([&] {
        EXPECT_EQ(volume.unit->SetRawVolume(0, 0, 0, slices.Record(0, 255), 1), 2);
        done = true;
    });
    int passes = 0;
    // Goes on until the loader is done, but for at least three passes, so some rendering takes
    // place even if the loader finishes first. The result of a pass is not checked here because it
    // depends on whether the volume has arrived.
    while (!done || passes < 3) {
        caster.Pass(1);
        ++passes;
    }
    // The join comes before the final checks, so the hand-over is complete, and before the thread
    // object is destroyed, which would end the program if it were still joinable.
    loader.join();
    ASSERT_EQ(caster.InitVolume(), 2);
    EXPECT_EQ(caster.Pass(1), 1);
    EXPECT_GT(caster.lastPixels.load(), 0);
}

// ---- against numpy, scipy and pydicom ----

class VolumeCoreOracle : public ::testing::Test {
protected:
    // Makes the CT once for all tests of the class, as starting Python and writing 40 slices is
    // slow. The tests share the folder and write files under different names, so they do not
    // depend on their order.
    static void SetUpTestSuite()
    {
        folder = new fs::path(Scratch("ct"));
        Oracle("make", *folder);
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*folder);
        delete folder;
    }
    void SetUp() override
    {
        std::istringstream geometry(ReadAll(*folder / "geometry.txt"));
        // The order of the fields is fixed by the script that writes geometry.txt; a field added
        // there must be read at the same place here.
        geometry >> columns >> rows >> slices >> spacing >> interval >> ratio >> planes >> lo >> hi;
        // Also catches a failed make: if the file is missing, slices stays 0 and the test ends
        // here.
        ASSERT_EQ(slices, 40);
        ct = std::make_unique<CoreVolume>(columns, rows, slices);
        const std::string raw = ReadAll(*folder / "volume.i16");
        // Checked before the values are read, because the loops below would otherwise run past the
        // end of a short file.
        ASSERT_EQ(raw.size(), static_cast<size_t>(columns) * rows * slices * 2);
        const auto* values = reinterpret_cast<const short*>(raw.data());
        // Copied voxel by voxel through At because the file is packed without gaps, while slices
        // in CoreVolume lie SliceStride apart. Each test gets a volume of its own and cannot
        // disturb the next.
        for (int k = 0; k < slices; ++k)
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                    ct->At(x, y, k) = values[(static_cast<size_t>(k) * rows + y) * columns + x];
        ct->Attach(lo, hi, spacing, interval);
    }
    static fs::path* folder;
    int columns = 0, rows = 0, slices = 0, planes = 0, lo = 0, hi = 0;
    double spacing = 0, interval = 0, ratio = 0;
    std::unique_ptr<CoreVolume> ct;
};
fs::path* VolumeCoreOracle::folder = nullptr;

TEST_F(VolumeCoreOracle, RatioSamplesAndGradientsMatchScipy)
{
    EXPECT_NEAR(ct->Volume()->GetRatioZ(), ratio, 1e-12);
    EXPECT_EQ(ct->Volume()->GetVolZ(), planes);
    StraightCaster caster;
    ASSERT_EQ(caster.InitVolume(), 2);
    std::mt19937 random(91);
    // Leaves a voxel free on every side. At columns - 2.01 the cell spans columns - 3 to columns -
    // 2, and its neighbour for the gradient is columns - 1, the last real one, so clamping at the
    // border does not enter the comparison.
    std::uniform_real_distribution<double> ux(1.0, columns - 2.01), uy(1.0, rows - 2.01), uz(1.0, slices - 2.01);
    std::vector<double> points;
    std::vector<int> results;
    for (int i = 0; i < 2000; ++i) {
        const double p[3] = {ux(random), uy(random), uz(random)};
        points.insert(points.end(), p, p + 3);
        const float lanes[4] = {0.0f, static_cast<float>(p[2]), static_cast<float>(p[1]), static_cast<float>(p[0])};
        // The same point rounded to the nearest 1/32768, so both forms of the sampler are measured
        // against one reference.
        const int fx = static_cast<int>(std::lround(p[0] * 32768)), fy = static_cast<int>(std::lround(p[1] * 32768)),
                  fz = static_cast<int>(std::lround(p[2] * 32768));
        int gi[3], gf[3];
        caster.GetGradient(fx, fy, fz, gi);
        caster.GetGradient(lanes, gf);
        // Eight ints a point: fixed sample, float sample, three fixed gradient components, three
        // float ones. The script relies on this order.
        results.insert(results.end(), {caster.GetTLSample(fx, fy, fz), caster.GetTLSample(lanes), gi[0], gi[1], gi[2],
                                       gf[0], gf[1], gf[2]});
    }
    WriteRaw(*folder / "points.f64", points.data(), points.size());
    WriteRaw(*folder / "samples.i32", results.data(), results.size());
    const auto figures = Figures(Oracle("samples", *folder));
    ASSERT_EQ(figures.count("sample_int"), 1u);
    // Two grey values are left for rounding, since the sampler rounds to an integer after each of
    // its three axes.
    EXPECT_LE(figures.at("sample_int"), 2);
    EXPECT_LE(figures.at("sample_float"), 2);
    EXPECT_LE(figures.at("gradient_int"), 2);
    EXPECT_LE(figures.at("gradient_float"), 2);
}

TEST_F(VolumeCoreOracle, BlocksAndOctreeMatchNumpyReductions)
{
    ASSERT_EQ(ct->Volume()->BlockInitialize(), 2);
    const CVBlockData* blocks = ct->Volume()->GetBlockData();
    const size_t count = static_cast<size_t>(blocks->GetBlockCountX()) * blocks->GetBlockCountY() * blocks->GetBlockCountZ();
    // Each block is two shorts, its minimum and its maximum, hence twice the count.
    WriteRaw(*folder / "blocks.i16", static_cast<const short*>(blocks->GetBlocks()), count * 2);
    // The raw file has no header, so the script needs the block counts in x, y, z order to shape
    // it.
    std::ofstream(*folder / "blocks.txt") << blocks->GetBlockCountX() << " " << blocks->GetBlockCountY() << " "
                                          << blocks->GetBlockCountZ() << "\n";
    for (int level = 0; level < 3; ++level) {
        int nx = 0, ny = 0, nz = 0;
        blocks->GetOctree().GetLevelSize(level, nx, ny, nz);
        WriteRaw(*folder / ("level" + std::to_string(level) + ".i16"),
                 static_cast<const short*>(blocks->GetOctree().GetMinMaxOctreeLevel(level)),
                 static_cast<size_t>(nx) * ny * nz * 2);
    }
    const auto figures = Figures(Oracle("blocks", *folder));
    ASSERT_EQ(figures.count("blocks"), 1u);
    EXPECT_EQ(figures.at("blocks"), 0) << "blocks differing from the 5-voxel windows";
    for (const char* level : {"level0", "level1", "level2"})
        EXPECT_EQ(figures.at(level), 0) << level;
}

TEST_F(VolumeCoreOracle, IntegratedAndShadeTablesMatchNumpy)
{
    CVShader shader;
    shader.SetDensityRange(lo, hi);
    const std::vector<SHADE_COLOR> f = RampFunction(lo, hi, 200, 1800);
    // The arguments after the function appear again in tables.txt below, from which the script
    // repeats the integration; both places have to change together.
    ASSERT_EQ(shader.MakePreIntTable(f.data(), nullptr, 0, 900, 1100, 1.7), 1);
    std::vector<SHADE_COLOR> table(static_cast<size_t>(hi - lo + 1));
    ASSERT_EQ(shader.GetPreIntTable(table.data(), hi - lo + 1), 1);
    WriteRaw(*folder / "function.f32", reinterpret_cast<const float*>(f.data()), f.size() * 4);
    WriteRaw(*folder / "table.f32", reinterpret_cast<const float*>(table.data()), table.size() * 4);
    CVMatrix4D view;
    view.Rotate(0, 30.0);
    view.Rotate(1, -50.0);
    CVVect4D light(0.3, -0.5, 0.81, 0);
    // The light is normalised before the table is made, and the same components go into the file,
    // so both sides work with one vector.
    light.Normalize();
    shader.MakeShadeTable(view, 1.0, light);
    const std::vector<float> shade = ShadeTableOf(shader);
    WriteRaw(*folder / "shade.f32", shade.data(), shade.size());
    std::ofstream(*folder / "tables.txt") << "0 900 1100 1.7\n"
                                          << light.x << " " << light.y << " " << light.z << "\n";
    // Applies the matrix to the four unit vectors: element r of the image of unit vector c is the
    // entry in row r and column c. The text is thus row by row however CVMatrix4D stores its
    // elements. Seventeen digits give back each double exactly.
    std::ofstream(*folder / "view.txt") << [&] {
        std::ostringstream m;
        m.precision(17);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m << (view * CVVect4D(c == 0, c == 1, c == 2, c == 3))[r] << " ";
        return m.str();
    }();
    const auto figures = Figures(Oracle("tables", *folder));
    ASSERT_EQ(figures.count("table"), 1u);
    // Relative, because the integral grows with the range and a fixed tolerance would be too
    // strict at the top or too loose at the bottom.
    EXPECT_LE(figures.at("table"), 1e-3) << "relative difference of T";
    EXPECT_LE(figures.at("shade"), 1e-5);
}

TEST_F(VolumeCoreOracle, RaysThroughASphereMatchANumpyCompositor)
{
    // The sphere phantom replaces the CT: 2000 within radius 10 of (16, 15, 14), 0 outside.
    CoreVolume sphere(32, 30, 28);
    for (int k = 0; k < 28; ++k)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 32; ++x) {
                const double r = std::sqrt((x - 16.0) * (x - 16.0) + (y - 15.0) * (y - 15.0) + (k - 14.0) * (k - 14.0));
                sphere.At(x, y, k) = static_cast<short>(r <= 10.0 ? 2000 : 0);
            }
    sphere.Attach(0, 2000, 1.0, 1.0);
    StraightCaster caster;
    ASSERT_EQ(caster.InitVolume(), 2);
    CVShader shader;
    RampShader(shader, 0, 2000, 300, 1900);
    CVVect4D light(0.2, -0.3, -0.93, 0);
    light.Normalize();
    shader.MakeShadeTable(CVMatrix4D(), 1.0, light);
    caster.SetShader(&shader);
    std::vector<double> rays;
    std::vector<unsigned int> pixels;
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i) {
            // The direction changes with both i and j, so the 576 rays cross the voxel grid at
            // different slants and not along an axis, where errors in stepping or blending could
            // cancel out.
            CVVect4D d(0.15 + 0.01 * i, -0.1 + 0.005 * j, 1.0, 0);
            d.Normalize();
            // All rays start at z = -6, in front of the volume, so the entry point has to be found
            // and not just taken from the origin.
            const CVVect4D o(3.0 + i, 2.0 + j, -6.0);
            rays.insert(rays.end(), {o.x, o.y, o.z, d.x, d.y, d.z});
            pixels.push_back(caster.TraceRay(d, o, 0.0f));
        }
    // The range 0 to 2000 has 2001 values. The compositor is given this table rather than the
    // function, so the comparison covers the path of the ray, the shading and the compositing, and
    // not the integration again.
    std::vector<SHADE_COLOR> table(2001);
    shader.GetPreIntTable(table.data(), 2001);
    WriteRaw(*folder / "rays.f64", rays.data(), rays.size());
    WriteRaw(*folder / "pixels.u32", pixels.data(), pixels.size());
    WriteRaw(*folder / "ray_table.f32", reinterpret_cast<const float*>(table.data()), table.size() * 4);
    std::ofstream(*folder / "ray_light.txt") << light.x << " " << light.y << " " << light.z << "\n";
    const auto figures = Figures(Oracle("rays", *folder));
    ASSERT_EQ(figures.count("channel"), 1u);
    EXPECT_LE(figures.at("channel"), 2) << "largest channel difference";
    // Two black pictures would agree perfectly; this makes sure that enough rays hit the sphere
    // for the comparison to mean something.
    EXPECT_GT(figures.at("lit"), 100) << "rays that met the sphere";
}
