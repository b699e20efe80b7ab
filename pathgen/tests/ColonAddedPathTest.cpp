// Paths added after a run and patches on a volume made here: a body with a large air box that
// the run traces and a small one it leaves out, whose air sits at the edge of the air range.
#include "ColonVolume.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using colontest::Volume;

// Air boxes, full resolution, half-open.
struct Box {
    int x0, x1, y0, y1, z0, z1;
    bool Holds(int x, int y, int z) const { return x >= x0 && x < x1 && y >= y0 && y < y1 && z >= z0 && z < z1; }
};
constexpr Box kLarge{14, 30, 18, 46, 10, 50};
constexpr Box kSmall{38, 46, 24, 40, 16, 40};

// The small box's value in HU: -776 averages to 249 on the half grid, -775 to 250.
Volume Phantom(std::int16_t smallAir)
{
    Volume volume(64, 64, 60, 40);
    for (int z = 0; z < volume.d; ++z)
        for (int y = 0; y < volume.h; ++y)
            for (int x = 0; x < volume.w; ++x) {
                if ((x - 32) * (x - 32) + (y - 32) * (y - 32) > 28 * 28 || kLarge.Holds(x, y, z))
                    volume.At(x, y, z) = -1000;
                else if (kSmall.Holds(x, y, z))
                    volume.At(x, y, z) = smallAir;
            }
    return volume;
}

bool Bit(const std::vector<unsigned char>& mask, const Volume& v, int x, int y, int z)
{
    const std::size_t p = static_cast<std::size_t>(x) + static_cast<std::size_t>(v.w) * (y + static_cast<std::size_t>(v.h) * z);
    return (mask[p / 8] & (0x80 >> (p % 8))) != 0;
}

struct RunOf {
    explicit RunOf(std::int16_t smallAir) : volume(Phantom(smallAir)), region(volume.MaskBytes(), 0), body(volume.MaskBytes(), 0)
    {
        volume.Initialize(path, 1.0f);
        EXPECT_EQ(path.RunColonPath(region.data(), body.data()), 1);
        EXPECT_EQ(path.GetSegmentNumber(), 1);
    }
    int Add(int x, int y, int z) { return path.AddColonPath(region.data(), body.data(), x, y, z); }
    Volume volume;
    std::vector<unsigned char> region, body;
    cvColonPath path;
};

TEST(ColonAddedPath, TheSeedMustBeAirTheRunLeftOut)
{
    struct Case {
        const char* name;
        std::int16_t smallAir;
        int x, y, z;
        int added;
    };
    const Case cases[] = {
        {"249 on the half grid", -776, 42, 32, 28, 1},
        {"250 on the half grid", -775, 42, 32, 28, 0},
        {"0 on the half grid", -1025, 42, 32, 28, 0},
        {"already traced", -776, 22, 30, 30, 0},
        {"outside the body", -776, 1, 1, 28, 0},
        {"tissue", -776, 34, 32, 28, 0},
        {"outside the volume", -776, -4, 32, 28, 0},
        {"beyond the half grid", -776, 42, 32, 59, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOf run(c.smallAir);
        EXPECT_EQ(run.Add(c.x, c.y, c.z), c.added);
        EXPECT_EQ(run.path.GetSegmentNumber(), 1 + c.added);
    }
    // Without masks, or before a run, nothing is added.
    RunOf run(-776);
    EXPECT_EQ(run.path.AddColonPath(nullptr, run.body.data(), 42, 32, 28), 0);
    cvColonPath fresh;
    run.volume.Initialize(fresh, 1.0f);
    EXPECT_EQ(fresh.AddColonPath(run.region.data(), run.body.data(), 42, 32, 28), 0);
    EXPECT_EQ(fresh.MakePathPatch(20, 22, 14, 26, 42, 46), 0);
}

TEST(ColonAddedPath, TheAddedPathRunsThroughItsPieceAndMarksIt)
{
    RunOf run(-776);
    const int before = run.path.GetPathNumber(0);
    const std::vector<int> firstX(run.path.GetPathX(0), run.path.GetPathX(0) + before);
    EXPECT_FALSE(Bit(run.region, run.volume, 42, 32, 28));
    ASSERT_EQ(run.Add(42, 32, 28), 1);
    ASSERT_EQ(run.path.GetSegmentNumber(), 2);
    // The first path is exported again as it was; the new one comes last.
    ASSERT_EQ(run.path.GetPathNumber(0), before);
    EXPECT_EQ(std::vector<int>(run.path.GetPathX(0), run.path.GetPathX(0) + before), firstX);
    const int n = run.path.GetPathNumber(1);
    ASSERT_GE(n, 2);
    ASSERT_LE(n, 1000);
    for (int i = 0; i < n; ++i) {
        const int x = run.path.GetPathX(1)[i], y = run.path.GetPathY(1)[i], z = run.path.GetPathZ(1)[i];
        EXPECT_EQ(x % 2 + y % 2 + z % 2, 0);
        EXPECT_TRUE(kSmall.Holds(x, y, z)) << x << "," << y << "," << z;
    }
    // The path runs along the piece's long axis (y) from one end to the other.
    const int y0 = run.path.GetPathY(1)[0], y1 = run.path.GetPathY(1)[n - 1];
    EXPECT_GE(std::abs(y1 - y0), 8);
    ASSERT_NE(run.path.GetForwardDirectionX(1), nullptr);
    EXPECT_TRUE(Bit(run.region, run.volume, 42, 32, 28));
    // Its piece is traced now: the same seed again adds nothing.
    EXPECT_EQ(run.Add(42, 32, 28), 0);
    EXPECT_EQ(run.path.GetSegmentNumber(), 2);
}

TEST(ColonAddedPath, PatchesJoinPointsOfOneSegment)
{
    RunOf run(-776);
    EXPECT_EQ(run.path.GetPathPatchX(), nullptr);
    ASSERT_EQ(run.path.MakePathPatch(18, 22, 14, 26, 42, 46), 1);
    const int n = run.path.GetPathPatchNumber();
    ASSERT_GE(n, 2);
    ASSERT_LE(n, 1000);
    std::vector<int> xs;
    for (int i = 0; i < n; ++i) {
        const int x = run.path.GetPathPatchX()[i], y = run.path.GetPathPatchY()[i], z = run.path.GetPathPatchZ()[i];
        EXPECT_EQ(x % 2 + y % 2 + z % 2, 0);
        EXPECT_TRUE(kLarge.Holds(x, y, z)) << x << "," << y << "," << z;
        xs.push_back(x);
    }
    // From the first point's end of the box to the second's.
    EXPECT_LE(std::abs(run.path.GetPathPatchZ()[0] - 14), 4);
    EXPECT_LE(std::abs(run.path.GetPathPatchZ()[n - 1] - 46), 4);
    // Points of two segments, or one off the air, keep the patch there was.
    ASSERT_EQ(run.Add(42, 32, 28), 1);
    for (const auto& p : {std::vector<int>{18, 22, 14, 42, 32, 28}, std::vector<int>{18, 22, 14, 34, 32, 28},
                          std::vector<int>{18, 22, 14, 18, 22, 14}}) {
        EXPECT_EQ(run.path.MakePathPatch(p[0], p[1], p[2], p[3], p[4], p[5]), 0);
        ASSERT_EQ(run.path.GetPathPatchNumber(), n);
        EXPECT_EQ(std::vector<int>(run.path.GetPathPatchX(), run.path.GetPathPatchX() + n), xs);
    }
    run.path.Reset();
    EXPECT_EQ(run.path.GetPathPatchNumber(), 0);
    EXPECT_EQ(run.path.GetPathPatchX(), nullptr);
}

} // namespace
