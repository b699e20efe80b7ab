// The bent-tube phantom that numpy writes, against what numpy and scipy make of it: the body
// mask, the segments, the distance map and the centre lines.
#include "ColonVolume.h"

#include "pathgen/ColonEngin.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using colontest::ReadRaw;
using colontest::Volume;

struct Part {
    long long voxels;
    double from, to; // degrees along the arc
};

class ColonPhantom : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = fs::path(PELIDOR_TEST_TMP) / "phantom";
        fs::create_directories(folder);
        std::string output;
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_LISANDR_TESTS) / "colon_oracle.py") +
                                       " phantom " + testkit::Quote(folder),
                                   &output),
                  0)
            << output;
        std::ifstream parts(folder / "parts.txt");
        parts >> w >> h >> d >> cx >> cy >> radius >> zc;
        for (Part p; parts >> p.voxels >> p.from >> p.to;)
            expected.push_back(p);
        volume = new Volume(w, h, d);
        volume->voxels = ReadRaw<std::int16_t>(folder / "volume.raw");
        ASSERT_EQ(volume->voxels.size(), static_cast<std::size_t>(w) * h * d);
        path = new cvColonPath;
        volume->Initialize(*path, 2.4f);
        body.assign(volume->MaskBytes(), 0xAB);
        region.assign(volume->MaskBytes(), 0);
        result = path->RunColonPath(region.data(), body.data());
    }
    static void TearDownTestSuite()
    {
        delete path;
        delete volume;
    }

    static inline fs::path folder;
    static inline int w = 0, h = 0, d = 0;
    static inline double cx = 0, cy = 0, radius = 0, zc = 0;
    static inline std::vector<Part> expected;
    static inline Volume* volume = nullptr;
    static inline cvColonPath* path = nullptr;
    static inline std::vector<unsigned char> body, region;
    static inline int result = 0;
};

TEST_F(ColonPhantom, BodyMaskIsTheFilledErodedSilhouette)
{
    EXPECT_EQ(result, 1);
    EXPECT_EQ(path->GetSliceFactor(), 2);
    const std::vector<unsigned char> oracle = ReadRaw<unsigned char>(folder / "body.bits");
    ASSERT_LE(oracle.size(), body.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < oracle.size(); ++i)
        differ += oracle[i] != body[i];
    EXPECT_EQ(differ, 0u);
}

TEST_F(ColonPhantom, SegmentsAreTheLargeAirComponentsBySize)
{
    const cvColonEngin* engine = path->GetEngine();
    ASSERT_NE(engine, nullptr);
    const std::vector<unsigned char> oracle = ReadRaw<unsigned char>(folder / "labels.raw");
    const std::size_t count = static_cast<std::size_t>(engine->GetNX()) * engine->GetNY() * engine->GetNZ();
    ASSERT_EQ(oracle.size(), count);
    // Two parts of the tube; neither the pocket nor the metal rod (which a 16-bit sum reads as air).
    EXPECT_EQ(engine->GetSegmentCount(), 2);
    EXPECT_EQ(path->GetSegmentNumber(), 2);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < count; ++i)
        differ += oracle[i] != engine->GetLabelVolume()[i];
    EXPECT_EQ(differ, 0u);
    // The region mask holds the segments' blocks.
    for (std::size_t i = 0; i < count; i += 997) {
        const int x = static_cast<int>(i % engine->GetNX()), y = static_cast<int>(i / engine->GetNX() % engine->GetNY()),
                  z = static_cast<int>(i / engine->GetNX() / engine->GetNY());
        const std::size_t p = 2 * x + static_cast<std::size_t>(2 * engine->GetNX()) * (2 * y + 2 * engine->GetNY() * 2 * z);
        EXPECT_EQ((region[p / 8] & (0x80 >> (p % 8))) != 0, oracle[i] != 0) << x << " " << y << " " << z;
    }
}

TEST_F(ColonPhantom, DistanceMapIsTheSquaredEuclideanDistance)
{
    const cvColonEngin* engine = path->GetEngine();
    ASSERT_NE(engine, nullptr);
    const std::vector<std::int32_t> oracle = ReadRaw<std::int32_t>(folder / "distance.raw");
    const std::vector<unsigned char> labels = ReadRaw<unsigned char>(folder / "labels.raw");
    ASSERT_EQ(oracle.size(), labels.size());
    std::size_t differ = 0, labelled = 0;
    for (std::size_t i = 0; i < oracle.size(); ++i)
        if (labels[i] != 0) {
            ++labelled;
            differ += oracle[i] != engine->GetDistanceMap()[i];
        }
    EXPECT_GT(labelled, 10000u);
    EXPECT_EQ(differ, 0u);
}

TEST_F(ColonPhantom, PathsRunEndToEndAlongTheTubeAxis)
{
    ASSERT_EQ(path->GetSegmentNumber(), static_cast<int>(expected.size()));
    for (int s = 0; s < path->GetSegmentNumber(); ++s) {
        SCOPED_TRACE(s);
        const int n = path->GetPathNumber(s);
        ASSERT_GE(n, 2);
        const int* x = path->GetPathX(s);
        const int* y = path->GetPathY(s);
        const int* z = path->GetPathZ(s);
        double lo = 360, hi = 0;
        for (int j = 0; j < n; ++j) {
            // The centre of the half-resolution voxel the point stands for.
            const double px = x[j] + 0.5, py = y[j] + 0.5, pz = z[j] + 0.5;
            const double off = std::hypot(std::hypot(px - cx, py - cy) - radius, pz - zc);
            // Within two voxels of the half grid; the ends are the narrow points kept next to the
            // wide part, inside the tube.
            const bool end = j == 0 || j == n - 1;
            EXPECT_LE(off, end ? 12.0 : 2 * 2.0) << "point " << j << " (" << x[j] << ", " << y[j] << ", " << z[j] << ")";
            const double a = std::fmod(std::atan2(py - cy, px - cx) * 180 / std::numbers::pi + 360, 360);
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
        // End to end: within a tube radius of each end of its part.
        const double slack = 24 / radius * 180 / std::numbers::pi;
        EXPECT_LE(lo, expected[s].from + slack);
        EXPECT_GE(hi, expected[s].to - slack);
        // Direction vectors: neighbours' differences, the last forward repeated.
        const float* fx = path->GetForwardDirectionX(s);
        const float* by = path->GetBackwardDirectionY(s);
        ASSERT_NE(fx, nullptr);
        EXPECT_FLOAT_EQ(fx[0], (x[1] - x[0]) / 2.0f);
        EXPECT_FLOAT_EQ(fx[n - 1], fx[n - 2]);
        EXPECT_FLOAT_EQ(by[1], (y[0] - y[1]) / 2.0f);
        EXPECT_FLOAT_EQ(by[0], by[1]);
    }
}

} // namespace

namespace {

TEST_F(ColonPhantom, ShortSparsePathsAndRaysAtTheEdges)
{
    const cvColonEngin* engine = path->GetEngine();
    ASSERT_NE(engine, nullptr);
    const std::vector<cvPoint3s>& sparse = engine->GetSparsePath(0);
    ASSERT_GE(sparse.size(), 8u);
    // Fewer than four points: refinement starts from those there are.
    for (std::size_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const std::vector<cvPoint3s> part(sparse.begin() + 4, sparse.begin() + 4 + static_cast<std::ptrdiff_t>(n));
        const std::vector<cvPoint3s> refined = engine->RefinePath(part);
        ASSERT_EQ(refined.size(), n == 1 ? 1u : std::min<std::size_t>(n, 2));
        EXPECT_EQ(refined[0].x, part[0].x);
    }
    EXPECT_TRUE(engine->RefinePath({}).empty());
    // A ray from an unlabelled voxel answers -1, one from outside the grid -2.
    EXPECT_EQ(engine->CastRay({64, 64, 10}, {1, 0, 0}), -1);
    EXPECT_EQ(engine->CastRay({-3, 10, 10}, {1, 0, 0}), -2);
    EXPECT_EQ(engine->CastRay({10, 10, 10}, {0, 0, 0}), 0);
    // Inside the tube a ray along its axis runs a while before it meets the wall.
    const cvPoint3s& p = sparse[sparse.size() / 2];
    EXPECT_GT(engine->CastRay({double(p.x), double(p.y), double(p.z)}, {0, 0, 1}), 0.5);
}

} // namespace
