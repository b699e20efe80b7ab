// Picking through an image-processing processor: a threshold grow from the seeds (a processor
// of the test, found by the function-unit manager) checked with scipy.ndimage.label; the four
// kinds, the minimum size and a processor that fails.
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "testkit/PythonServer.h"

#include "api/host/IVFUManager.h"
#include "api/render3d/VolumeObjectPick.h"

#include <array>
#include <deque>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int kPickW = 32, kPickH = 28, kPickD = 20;

// "Grow"/"Threshold": 6-connected voxels at or above handOn1 from the seeds into the target
// bits (cleared elsewhere); "Grow"/"Fail" answers -1. Any other name answers 0, as the
// manager does for a module it has not loaded.
class GrowingUnits : public IVFUManager {
public:
    int IsFUName(CString) override { return 0; }
    CString GetFUName(int) override { return CString(); }
    // Returns the voxel count of the region, 0 for an unknown name or no bright seed, and -1 for
    // "Fail". The mask is untouched on the early returns. The fill is breadth first, and its
    // result reaches the object through the mask and the record's box, not through the return
    // value alone.
    int CallIPUFunction(CString name, CString kind, void* data) override
    {
        // Counted before the name is looked at, so a test can tell a request refused by the object
        // from one the processor turned down.
        ++calls;
        if (name != L"Grow")
            return 0;
        if (kind == L"Fail")
            return -1;
        if (kind != L"Threshold")
            return 0;
        auto* record = static_cast<VPICK_IPU_RECORD*>(data);
        CVVolumeObject* object = record->unit->GetVolumeObject();
        ObjectMask* mask = nullptr;
        object->GetParam(30140, &mask, nullptr);
        const auto* samples = reinterpret_cast<const short*>(record->unit->GetVolumeData()->GetRawSamples());
        // One flag per voxel in slice, row, column order, the order the mask is later written in.
        std::vector<char> seen(static_cast<size_t>(kPickW) * kPickH * kPickD, 0);
        std::deque<int> queue;
        for (int i = 0; i < record->seedCount; ++i) {
            const int* s = record->seeds + 3 * i;
            const int index = (s[2] * kPickH + s[1]) * kPickW + s[0];
            // A dark seed is dropped, and a seed given twice enters the queue once because its
            // flag is set on entry.
            if (samples[index] >= record->handOn1 && !seen[static_cast<size_t>(index)]) {
                seen[static_cast<size_t>(index)] = 1;
                queue.push_back(index);
            }
        }
        int found = 0;
        while (!queue.empty()) {
            const int index = queue.front();
            queue.pop_front();
            ++found;
            // Undoes the packing above: seed (5, 6, 4) is (4 x 28 + 6) x 32 + 5 = 3781, and 3781 %
            // 32 = 5, 3781 / 32 % 28 = 6, 3781 / 896 = 4.
            const int x = index % kPickW, y = index / kPickW % kPickH, z = index / (kPickW * kPickH);
            const int steps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1], nz = z + s[2];
                // Without this test a step off the end of a row would land on the next row's first
                // voxel and join regions that do not touch.
                if (nx < 0 || ny < 0 || nz < 0 || nx >= kPickW || ny >= kPickH || nz >= kPickD)
                    continue;
                const int next = (nz * kPickH + ny) * kPickW + nx;
                if (!seen[static_cast<size_t>(next)] && samples[next] >= record->handOn1) {
                    // Flagged when queued rather than when taken out, otherwise a voxel with
                    // several grown neighbours would be queued and counted more than once.
                    seen[static_cast<size_t>(next)] = 1;
                    queue.push_back(next);
                }
            }
        }
        for (int z = 0; z < kPickD; ++z)
            for (int i = 0; i < kPickW * kPickH; ++i) {
                unsigned char& v = mask->GetSlice(z)[i];
                const bool in = seen[static_cast<size_t>(z * kPickW * kPickH + i)] != 0;
                // Kinds 3 and 4 only add bits, so what an object already holds survives; the other
                // kinds also clear the target bits outside the region. Bits of other objects are
                // kept either way.
                if (record->kind == 3 || record->kind == 4)
                    v = static_cast<unsigned char>(in ? v | record->targetBits : v);
                else
                    v = static_cast<unsigned char>(in ? v | record->targetBits : v & ~record->targetBits);
            }
        // Follows the last mask write, so whatever the object does on this call sees the finished
        // bits.
        object->SetParam(30140, nullptr, nullptr);
        // Fixed corners, unrelated to the grown region, so the test can recognise them: it reads
        // back 0..10, 1..12 and 2..14, the lower corner one less and the upper one as given.
        record->box[0] = CVVect4D(1, 2, 3, 0);
        record->box[1] = CVVect4D(10, 12, 14, 0);
        return found;
    }
    int calls = 0;
};

class ObjectPickTest : public ::testing::Test {
protected:
    ObjectPickTest() : env(::testing::UnitTest::GetInstance()->current_test_info()->name()), scene(kPickW, kPickH, kPickD)
    {
        // Done in the body because units is declared after env and scene and is constructed last.
        env.lookups.SetViewer(corbant::kViewerFUManager, static_cast<IVFUManager*>(&units));
        // Two bright blobs in a dark volume: a box and a ball.
        for (int z = 0; z < kPickD; ++z)
            for (int y = 0; y < kPickH; ++y)
                for (int x = 0; x < kPickW; ++x) {
                    // The box is 9 x 10 x 7 = 630 voxels, x from 3 to 11. The ball starts at x =
                    // 18, so no 6-connected path joins the two. Bright samples are 303 or more and
                    // dark ones -173 or less, either side of the threshold of 100.
                    const bool box = x >= 3 && x < 12 && y >= 4 && y < 14 && z >= 2 && z < 9;
                    const bool ball = (x - 22) * (x - 22) + (y - 18) * (y - 18) + (z - 12) * (z - 12) < 25;
                    scene.samples[static_cast<size_t>((z * kPickH + y) * kPickW + x)] =
                        static_cast<short>(box || ball ? 300 + x : -200 + y);
                }
        WriteBytes(env.folder / "samples.bin",
                   std::vector<unsigned char>(reinterpret_cast<unsigned char*>(scene.samples.data()),
                                              reinterpret_cast<unsigned char*>(scene.samples.data() + scene.samples.size())));
    }
    // The request points into seeds, which must outlive it and must not be resized before the
    // pick.
    VPICK_REQUEST Request(int kind, std::vector<int>& seeds, int minimum = 0, const wchar_t* function = L"Threshold")
    {
        VPICK_REQUEST r;
        r.seeds = seeds.data();
        r.seedCount = static_cast<int>(seeds.size() / 3);
        r.minimumSize = minimum;
        r.kind = kind;
        r.handOn1 = 100;
        r.moduleName = L"Grow";
        r.functionName = function;
        return r;
    }
    // scipy's region of the seeds, one byte per voxel; its size in count.
    std::vector<unsigned char> Expected(const std::vector<int>& seeds, long& count)
    {
        // Width, height, depth and threshold; the 100 has to equal handOn1 in Request, or the two
        // fills would differ.
        std::string arguments = testkit::Quote(env.folder / "samples.bin") + " 32 28 20 100 " +
                                testkit::Quote(env.folder / "region.bin");
        for (size_t i = 0; i + 2 < seeds.size(); i += 3)
            arguments += " " + std::to_string(seeds[i]) + "," + std::to_string(seeds[i + 1]) + "," +
                         std::to_string(seeds[i + 2]);
        std::string output;
        EXPECT_EQ(testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "pick_oracle.py") +
                                         " " + arguments,
                                     &output),
                  0);
        count = std::stol(output);
        // Each run overwrites region.bin, so the bytes are read into a vector before the next
        // call.
        return ReadBytes(env.folder / "region.bin");
    }
    void ExpectBitIs(int slot, const std::vector<unsigned char>& region)
    {
        const std::vector<unsigned char> mask = scene.ReadMask();
        long wrong = 0;
        // A mask bit is compared with a whole byte, so the region must hold 0 or 1. Mismatches are
        // summed to give one failure instead of thousands.
        for (size_t i = 0; i < region.size(); ++i)
            wrong += ((mask[i] >> slot) & 1) != region[i];
        EXPECT_EQ(wrong, 0) << "slot " << slot;
    }

    ObjectLookups env;
    ObjectScene scene;
    GrowingUnits units;
};

TEST_F(ObjectPickTest, KindsOneToFourBookTheGrownRegion)
{
    std::vector<int> seeds = {5, 6, 4};
    long count = 0;
    const std::vector<unsigned char> box = Expected(seeds, count);
    VPICK_REQUEST pick = Request(1, seeds);
    // The scene starts with one object in slot 0, so this pick lands in slot 1.
    ASSERT_EQ(scene.object->SetParam(30113, &pick, nullptr), 2);
    EXPECT_EQ(scene.Count(), 2);
    ExpectBitIs(1, box);
    // For the box this is 630 x 0.343 x 0.001 = 0.21609 cubic centimetres.
    EXPECT_NEAR(scene.CubicCentimetres(1), count * 0.343 * 0.001, 1e-12);
    unsigned char shown = 0;
    scene.object->GetParam(30104, &shown, nullptr);
    EXPECT_EQ(shown, 0x02);
    int bounds[6] = {};
    int position = 1;
    scene.object->GetParam(30108, bounds, &position);
    EXPECT_EQ(std::vector<int>(bounds, bounds + 6), (std::vector<int>{0, 10, 1, 12, 2, 14}));

    // Kind 2 makes a temporary object; kind 3 extends it with a second seed.
    std::vector<int> ball = {22, 18, 12};
    long ballCount = 0;
    const std::vector<unsigned char> ballRegion = Expected(ball, ballCount);
    pick = Request(2, ball);
    ASSERT_EQ(scene.object->SetParam(30127, &pick, nullptr), 2);
    int temp = -1;
    scene.object->GetParam(30136, &temp, nullptr);
    EXPECT_EQ(temp, 2);
    ExpectBitIs(2, ballRegion);
    pick = Request(3, seeds);
    // The ball's bits must still be there beside the box's, which is why the expected region is
    // labelled from both seeds.
    ASSERT_EQ(scene.object->SetParam(30138, &pick, nullptr), 2);
    std::vector<int> both = {22, 18, 12, 5, 6, 4};
    long bothCount = 0;
    ExpectBitIs(2, Expected(both, bothCount));
    EXPECT_NEAR(scene.CubicCentimetres(2), (ballCount + count) * 0.343 * 0.001, 1e-12);

    // Kind 4 names objects by bits: free slots only refuse before the processor runs.
    const int before = units.calls;
    pick = Request(4, seeds);
    // Bits 4 and 5, while only slots 0, 1 and 2 are taken at this point.
    pick.objectBits = 0x30;
    EXPECT_EQ(scene.object->SetParam(30113, &pick, nullptr), -1);
    EXPECT_EQ(units.calls, before);
    pick.objectBits = 0x01;
    ASSERT_EQ(scene.object->SetParam(30113, &pick, nullptr), 2);
    EXPECT_EQ(units.calls, before + 1);
    // Set to 0 so that the -1 below can only come from the object.
    temp = 0;
    scene.object->GetParam(30136, &temp, nullptr);
    EXPECT_EQ(temp, -1) << "kind 4 removes the temporary object first";
}

TEST_F(ObjectPickTest, SmallOrFailedPicksLeaveNoObjectBehind)
{
    std::vector<int> seeds = {22, 18, 12};
    long count = 0;
    Expected(seeds, count);
    const std::vector<unsigned char> before = scene.ReadMask();
    // A minimum equal to the region's own size already rejects it: the region has to be larger.
    // "Fail" covers a processor answering -1 and "Missing" one answering 0.
    for (const auto& [kind, minimum, function] :
         {std::tuple<int, int, const wchar_t*>{1, static_cast<int>(count), L"Threshold"}, {2, static_cast<int>(count), L"Threshold"},
          {1, 0, L"Fail"}, {2, 0, L"Fail"}, {1, 0, L"Missing"}}) {
        VPICK_REQUEST pick = Request(kind, seeds, minimum, function);
        scene.object->SetParam(30113, &pick, nullptr);
        // The result of SetParam is not looked at; the state left behind decides, and it must be
        // the single starting object with no temporary one.
        EXPECT_EQ(scene.Count(), 1) << kind << " " << minimum << " " << base::ToNarrow(function);
        int temp = 0;
        scene.object->GetParam(30136, &temp, nullptr);
        EXPECT_EQ(temp, -1);
    }
    unsigned char shown = 0;
    scene.object->GetParam(30104, &shown, nullptr);
    EXPECT_EQ(shown & 0x01, 0x00) << "the first object was hidden by the first add";
    // Kinds run from 1 to 4, so 7 is refused, as is a null request.
    VPICK_REQUEST bad = Request(7, seeds);
    EXPECT_EQ(scene.object->SetParam(30113, &bad, nullptr), -1);
    EXPECT_EQ(scene.object->SetParam(30113, nullptr, nullptr), -1);
}

} // namespace

// A grown region's volume is scipy's count of its voxels times a voxel's true size: a column's
// width by a row's height by the slice interval. Each spacing (row, column, slice) on a volume
// of its own, as the loader gives it before any mask is made.
class ObjectPickSpacingTest : public ObjectPickTest, public ::testing::WithParamInterface<std::array<double, 3>> {};

TEST_P(ObjectPickSpacingTest, AGrownVolumeIsItsVoxelsTimesTheirTrueSize)
{
    const auto [row, column, slice] = GetParam();
    // The column spacing goes first and the row spacing last, after the three axes.
    scene.Volume()->SetVolumeGeometry(column, slice, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1), row);
    std::vector<int> ball = {22, 18, 12};
    long count = 0;
    Expected(ball, count);
    ASSERT_GT(count, 0);
    VPICK_REQUEST pick = Request(1, ball);
    ASSERT_EQ(scene.object->SetParam(30113, &pick, nullptr), 2);
    // With 0.6, 0.8 and 1.5 a voxel is 0.72 cubic millimetres. Using one in-plane spacing twice
    // would give 0.54 or 0.96, far beyond the one percent allowed.
    const double expected = count * column * row * slice * 0.001;
    EXPECT_NEAR(scene.CubicCentimetres(scene.Count() - 1), expected, expected * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Spacings, ObjectPickSpacingTest,
                         ::testing::Values(std::array<double, 3>{0.6, 0.8, 1.5}, std::array<double, 3>{0.8, 0.6, 2.5},
                                           std::array<double, 3>{0.5, 0.5, 1.5}));
