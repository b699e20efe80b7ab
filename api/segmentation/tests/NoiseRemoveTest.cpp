// Border-layer removal over a volume object: the voxels removed are numpy's, protected objects
// are left to the user's answer, unusable targets answer 0.
#include "api/framework/OTFParamIds.h"
#include "api/framework/VMultiParam.h"
#include "api/render3d/VNoiseRemove.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/render3d/tests/ObjectVolumeFixture.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The three sizes differ, so a swapped axis in the index x + W * (y + H * z) changes which voxel
// is meant and shows up in the comparison.
constexpr int kNoiseW = 20, kNoiseH = 16, kNoiseD = 8;

// The scene's first object on random blobs: half of its voxels transparent (-1000), the rest
// and the outside a mix of visible (300) and transparent values.
struct NoiseScene {
    // env is declared before scene, so the lookups exist before the scene is built and are
    // destroyed after it.
    NoiseScene() : env("noise"), scene(kNoiseW, kNoiseH, kNoiseD)
    {
        // The fixed seed gives the same samples on every run. About one voxel in three becomes
        // 300, the rest -1000.
        std::mt19937 random(12);
        for (short& v : scene.samples)
            v = static_cast<short>(random() % 3 == 0 ? 300 : -1000);
        mask.assign(scene.SliceBytes() * kNoiseD, 0);
        // The z distance counts double, so the body spans x 3 to 15, y 2 to 14 and z 1 to 7. At z
        // = 7 the z term is 36, still below 40, so the object touches the last slice; at z = 0 it
        // is 64, so the first slice stays empty.
        for (int z = 0; z < kNoiseD; ++z)
            for (int y = 0; y < kNoiseH; ++y)
                for (int x = 0; x < kNoiseW; ++x)
                    if ((x - 9) * (x - 9) + (y - 8) * (y - 8) + (z - 4) * (z - 4) * 4 < 40)
                        mask[static_cast<std::size_t>(x + kNoiseW * (y + kNoiseH * z))] = 0x01;
        scene.WriteMask(mask);
        position = 0;
        // position goes into the query and slot comes back. Starting at -1 makes a failed query
        // visible to the test that requires slot 0, as a constructor cannot use ASSERT.
        slot = -1;
        scene.object->GetParam(30105, &slot, &position);
    }
    // The object's transfer function: opacity 1 from the given entry upward (entry 1000 is
    // value 0); answers the visible table.
    std::vector<unsigned char> ShowFrom(int first)
    {
        CVOTFParamSet* set = nullptr;
        scene.object->GetParam(corbant::kVolObjOTFSet, &set, nullptr);
        CVParameter* function = nullptr;
        int index = slot;
        EXPECT_EQ(set->GetParam(CVMultiParam::kGetChild, &function, &index), 2);
        int length = 0;
        function->GetParam(corbant::kOTFTableLength, &length, nullptr);
        EXPECT_GT(length, 1000);
        std::vector<float> opacity(static_cast<std::size_t>(length), 0.0f);
        std::vector<std::uint32_t> colours(static_cast<std::size_t>(length), 0xFFFFFFu);
        // A start at or beyond the table's length skips this loop and leaves the whole object
        // transparent.
        for (int i = first; i < length; ++i)
            opacity[static_cast<std::size_t>(i)] = 1.0f;
        function->SetParam(corbant::kOTFCustomColours, colours.data(), opacity.data());
        std::vector<float> table(4 * static_cast<std::size_t>(length));
        function->GetParam(corbant::kOTFFinalTable, table.data(), nullptr);
        std::vector<unsigned char> visible(static_cast<std::size_t>(length));
        // The final table holds four floats per entry and the first one decides. The flags
        // therefore come from what the function really produced, not from the opacities handed to
        // it.
        for (std::size_t i = 0; i < visible.size(); ++i)
            visible[i] = table[4 * i] != 0.0f ? 1 : 0;
        return visible;
    }
    ObjectLookups env;
    ObjectScene scene;
    std::vector<unsigned char> mask;
    int position = 0;
    int slot = -1;
};

std::vector<unsigned char> NoiseVolumeSlices(const std::vector<unsigned char>& all)
{
    // Keeps the first 20 x 16 x 8 = 2560 bytes and drops what follows. The input must be at least
    // that long, or the end iterator would lie outside it.
    return std::vector<unsigned char>(all.begin(), all.begin() + static_cast<long>(kNoiseW * kNoiseH * kNoiseD));
}

} // namespace

TEST(NoiseRemove, RemovesNumpysLayerOfTheShownObject)
{
    NoiseScene s;
    ASSERT_EQ(s.slot, 0);
    // Entry 1000 stands for value 0, so the sample value 300 falls on entry 1300 and -1000 on
    // entry 0. The two checks below confirm that the samples lie on opposite sides of the limit.
    const std::vector<unsigned char> visible = s.ShowFrom(1000);
    ASSERT_EQ(visible[1300], 1);
    ASSERT_EQ(visible[0], 0);
    // The fractional x bounds matter: the oracle is given start 1 and width 18 for them, which is
    // 1.7 and 18.2 cut to columns 1 to 18.
    const CVVect4D box[2] = {CVVect4D(1.7, 0, 0), CVVect4D(18.2, 15, 7)};
    NOISE_REMOVE_TARGET target{s.scene.unit.get(), box};
    NOISE_REMOVE_INFO request{&target, 0, 3};

    const std::filesystem::path folder = std::filesystem::path(PELIDOR_TEST_TMP) / "noise_oracle";
    std::filesystem::create_directories(folder);
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the Python process reads the file.
        std::ofstream(folder / "noise.txt") << kNoiseW << ' ' << kNoiseH << ' ' << kNoiseD << " -1000 1 1 0 0 18 16 8\n";
        WriteBytes(folder / "volume.raw", std::vector<unsigned char>(
                                              reinterpret_cast<const unsigned char*>(s.scene.samples.data()),
                                              reinterpret_cast<const unsigned char*>(s.scene.samples.data()) +
                                                  s.scene.samples.size() * 2));
        // The mask has to be written before RemoveNoise runs, because the remover changes the same
        // mask in place and the oracle needs the untouched input.
        WriteBytes(folder / "mask.raw", NoiseVolumeSlices(s.scene.ReadMask()));
        WriteBytes(folder / "visible.raw", visible);
    }
    std::string removed;
    // The tool reports its count as text in removed and leaves the resulting mask in expected.raw;
    // both are compared with the remover's results below.
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " +
                                   testkit::Quote(std::filesystem::path(PELIDOR_TEST_DATA) / "noise_oracle.py") + " " +
                                   testkit::Quote(folder),
                               &removed),
              0);
    const std::vector<unsigned char> expected = ReadBytes(folder / "expected.raw");

    CVNoiseRemove remover(&request);
    const int count = remover.RemoveNoise();
    EXPECT_EQ(count, std::stoi(removed));
    EXPECT_GT(count, 0);
    const std::vector<unsigned char> after = NoiseVolumeSlices(s.scene.ReadMask());
    ASSERT_EQ(after.size(), expected.size());
    int wrong = 0;
    // Only bit 0x01, the object's own bit, is compared; changes to other bits of the mask would
    // not be counted here.
    for (std::size_t i = 0; i < after.size(); ++i)
        wrong += (after[i] & 0x01) != (expected[i] & 0x01) ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(s.env.boxes.empty()) << "no protected object: no question";
}

TEST(NoiseRemove, ProtectedObjectsAskAndAnswerNoGivesZero)
{
    NoiseScene s;
    s.ShowFrom(1000);
    int one = 1;
    ASSERT_EQ(s.scene.object->SetParam(30101, &one, &s.position), 2);
    const CVVect4D box[2] = {CVVect4D(0, 0, 0), CVVect4D(kNoiseW - 1, kNoiseH - 1, kNoiseD - 1)};
    NOISE_REMOVE_TARGET target{s.scene.unit.get(), box};
    NOISE_REMOVE_INFO request{&target, 0, 0};
    const std::vector<unsigned char> before = s.scene.ReadMask();
    // The box's default answer (no) and an explicit yes: the only shown object is protected, so
    // nothing is removed either way.
    std::vector<UINT> types;
    // The lambda captures nothing and reaches types through the user pointer, so the vector must
    // live for as long as this hook is installed.
    SetMessageBoxHook([](LPCWSTR, LPCWSTR, UINT type, void* user) {
        static_cast<std::vector<UINT>*>(user)->push_back(type);
        return IDNO;
    }, &types);
    EXPECT_EQ(CVNoiseRemove(&request).RemoveNoise(), 0);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0] & MB_DEFBUTTON2, MB_DEFBUTTON2) << "no is the default";
    SetMessageBoxHook([](LPCWSTR, LPCWSTR, UINT, void*) { return IDYES; }, nullptr);
    EXPECT_EQ(CVNoiseRemove(&request).RemoveNoise(), 0);
    EXPECT_EQ(s.scene.ReadMask(), before);
    // The hook is not tied to this test's scope, so it is cleared here; otherwise later tests
    // would get the answer yes.
    SetMessageBoxHook(nullptr, nullptr);
}

TEST(NoiseRemove, UnusableTargetsAnswerZero)
{
    EXPECT_EQ(CVNoiseRemove(nullptr).RemoveNoise(), 0);
    NOISE_REMOVE_TARGET none;
    NOISE_REMOVE_INFO request{&none, 0, 0};
    EXPECT_EQ(CVNoiseRemove(&request).RemoveNoise(), 0);
    NoiseScene s;
    // A box outside the volume, a flat box.
    const CVVect4D outside[2] = {CVVect4D(40, 40, 40), CVVect4D(50, 50, 50)};
    NOISE_REMOVE_TARGET far{s.scene.unit.get(), outside};
    request.target = &far;
    // GetVolumeInfo is asked directly, which shows that the target itself is refused and not
    // merely that no voxel was removed.
    EXPECT_EQ(CVNoiseRemove(&request).GetVolumeInfo(), 0);
    // x ends at 2 before it starts at 5, while y and z both span 5 to 9, so the x axis alone makes
    // this box unusable.
    const CVVect4D flat[2] = {CVVect4D(5, 5, 5), CVVect4D(2, 9, 9)};
    NOISE_REMOVE_TARGET thin{s.scene.unit.get(), flat};
    request.target = &thin;
    EXPECT_EQ(CVNoiseRemove(&request).RemoveNoise(), 0);
    // Nothing visible under the function: nothing removed. 8-bit voxels: not usable.
    const CVVect4D box[2] = {CVVect4D(0, 0, 0), CVVect4D(kNoiseW - 1, kNoiseH - 1, kNoiseD - 1)};
    NOISE_REMOVE_TARGET whole{s.scene.unit.get(), box};
    request.target = &whole;
    s.ShowFrom(1 << 20);
    EXPECT_EQ(CVNoiseRemove(&request).RemoveNoise(), 0);
    // A lowest value far below the voxels': every entry lies past the table's end, so no voxel
    // is visible (and none is read from beyond the table).
    s.ShowFrom(0);
    std::vector<long long> offsets;
    // Slice offsets are in bytes: 2 x 20 x 16 = 640 per slice, giving 0, 640, up to 4480. With the
    // lowest value -30000 a sample of -1000 maps to entry 29000 and 300 to entry 30300.
    for (int k = 0; k < kNoiseD; ++k)
        offsets.push_back(2LL * kNoiseW * kNoiseH * k);
    s.scene.Volume()->SetSamples(reinterpret_cast<const unsigned char*>(s.scene.samples.data()), kNoiseW, kNoiseH, 2, -30000,
                                 999, offsets);
    EXPECT_EQ(CVNoiseRemove(&request).RemoveNoise(), 0);
    // One-byte voxels need half the distance, 320 bytes per slice; the same buffer is reused and
    // is more than long enough.
    for (long long& o : offsets)
        o /= 2;
    s.scene.Volume()->SetSamples(reinterpret_cast<const unsigned char*>(s.scene.samples.data()), kNoiseW, kNoiseH, 1, 0, 255,
                                 offsets);
    EXPECT_EQ(CVNoiseRemove(&request).GetVolumeInfo(), 0);
}
