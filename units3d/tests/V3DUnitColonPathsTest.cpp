// The colon unit's paths on a tube of air in soft tissue: the centre line from a seed in the
// tube along its axis, seeds outside the lumen refused, and the edits the path components send.
#include "units3d/colon/V3DUnitColonPaths.h"

#include "api/framework/ColonPathIds.h"
#include "api/framework/VCurve.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int kSide = 128, kSlices = 60, kFirst = 8, kLast = 51;
// Off the body's middle, where the library looks for the body first.
constexpr double kAxis = 74.5, kRadius = 12.0;

class ColonPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        voxels.assign(static_cast<std::size_t>(kSide) * kSide * kSlices, -1000);
        const double c = (kSide - 1) / 2.0;
        for (int z = 0; z < kSlices; ++z)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    std::int16_t v = -1000;
                    if (std::hypot((x - c) / 58.0, (y - c) / 50.0) <= 1.0)
                        v = 40;
                    if (std::hypot(x - kAxis, y - kAxis) <= kRadius && z >= kFirst && z <= kLast)
                        v = -1000;
                    voxels[(static_cast<std::size_t>(z) * kSide + y) * kSide + x] = v;
                }
        std::vector<long long> offsets;
        for (int z = 0; z < kSlices; ++z)
            offsets.push_back(2LL * kSide * kSide * z);
        ASSERT_EQ(volume.SetSamples(reinterpret_cast<const unsigned char*>(voxels.data()), kSide, kSide, 2, -1000, 40,
                                    offsets),
                  2);
        volume.SetVolumeGeometry(1.0, 2.0, CVVect4D(1, 0, 0, 0), CVVect4D(0, 1, 0, 0), CVVect4D(0, 0, 1, 0));
    }
    CVVect4D Normal(double x, double y, double z)
    {
        CVVect4D p = volume.GetCoordinateConverter()->ConvertRVStoNVS(CVVect4D(x, y, z, 1.0));
        p.w = 1.0;
        return p;
    }
    CVPoint3D<double> Voxel(const CVPoint3D<double>& p)
    {
        return volume.GetCoordinateConverter()->GetMatrixNVStoRVS() * p;
    }

    std::vector<std::int16_t> voxels;
    CVVolumeData volume;
    CV3DUnitColonPaths paths;
};

TEST_F(ColonPathsTest, ASeedInTheTubeGivesACentreLineAlongItsAxis)
{
    ASSERT_EQ(paths.Compute(&volume, Normal(kAxis, kAxis, 30)), CV3DUnitColonPaths::Outcome::Made);
    const CV3DUnitColonPaths::Path* path = paths.FlyPath();
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->points.size(), 3u);
    double low = 1e9, high = -1e9;
    for (std::size_t i = 0; i < path->points.size(); ++i) {
        const CVPoint3D<double> v = Voxel(path->points[i]);
        // The ends as well: the tracing's far voxels are moved onto the lumen's middle.
        const double across = std::hypot(v.x - kAxis, v.y - kAxis);
        EXPECT_LT(across, 2.0) << i;
        EXPECT_GE(v.z, kFirst - 0.5);
        EXPECT_LE(v.z, kLast + 0.5);
        low = std::min(low, v.z), high = std::max(high, v.z);
    }
    EXPECT_GT(high - low, 0.6 * (kLast - kFirst));
    // The unit tells the path set its paths and hands out each one's points.
    int count = 0;
    ASSERT_EQ(paths.Get(corbant::kColonPathCount, &count, nullptr), 2);
    ASSERT_EQ(count, 1);
    int id = 0;
    ASSERT_EQ(paths.Get(corbant::kColonPathIds, &id, nullptr), 2);
    _COLON_PATH_INFO info;
    info.pathId = id;
    ASSERT_EQ(paths.Get(corbant::kColonPath, &info, nullptr), 2);
    ASSERT_NE(info.GetCurve(), nullptr);
    EXPECT_EQ(info.GetCurve()->GetNumPoint(), static_cast<int>(path->points.size()));
    // The fly-through's samples lie two gantry pixels apart along the path (less straight across
    // a bend), from the first point to the last.
    const std::vector<CVPoint3D<double>>& fly = paths.FlySamples();
    ASSERT_GE(fly.size(), 3u);
    const CVMatrix4D toGantry = volume.GetCoordinateConverter()->GetMatrixNVStoGCS();
    for (std::size_t i = 1; i + 1 < fly.size(); ++i) {
        const CVPoint3D<double> a = toGantry * fly[i - 1], b = toGantry * fly[i];
        const double d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
        EXPECT_LE(d, 2.0 + 1e-9);
        EXPECT_GT(d, 1.9);
    }
    int samples = 0;
    ASSERT_EQ(paths.Get(corbant::kColonPathPointCount, &samples, nullptr), 2);
    EXPECT_EQ(samples, static_cast<int>(fly.size()));
}

TEST_F(ColonPathsTest, SeedsOutsideTheLumenAreRefusedAndKeepThePaths)
{
    ASSERT_EQ(paths.Compute(&volume, Normal(kAxis, kAxis, 30)), CV3DUnitColonPaths::Outcome::Made);
    const std::size_t kept = paths.FlyPath()->points.size();
    struct Case {
        CVVect4D seed;
        CV3DUnitColonPaths::Outcome outcome;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {Normal(40, 40, 30), CV3DUnitColonPaths::Outcome::NotInLumen},   // soft tissue
        {Normal(kAxis, kAxis, 2), CV3DUnitColonPaths::Outcome::NotInLumen}, // tissue below the tube
        {Normal(-5, 10, 10), CV3DUnitColonPaths::Outcome::NotInLumen},    // outside the volume
        {CVVect4D(nan, 0.5, 0.5, 1.0), CV3DUnitColonPaths::Outcome::NotInLumen},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paths.Compute(&volume, c.seed), c.outcome) << c.seed.x << " " << c.seed.y << " " << c.seed.z;
        ASSERT_NE(paths.FlyPath(), nullptr);
        EXPECT_EQ(paths.FlyPath()->points.size(), kept);
    }
    EXPECT_EQ(paths.Compute(nullptr, Normal(kAxis, kAxis, 30)), CV3DUnitColonPaths::Outcome::NoVolume);
}

TEST_F(ColonPathsTest, EditsOfThePathComponentsReachThePath)
{
    ASSERT_EQ(paths.Compute(&volume, Normal(kAxis, kAxis, 30)), CV3DUnitColonPaths::Outcome::Made);
    std::vector<unsigned int> told;
    paths.SetNotice([&told](unsigned int id) { told.push_back(id); });
    const int id = paths.FlyPath()->id;
    const int n = static_cast<int>(paths.FlyPath()->points.size());
    double xyz[3] = {0.5, 0.5, 0.5};
    // A moved point and an inserted one, by index; indices outside the path are refused.
    int at[2] = {id, 1};
    EXPECT_EQ(paths.Set(corbant::kColonPointMoved, xyz, at), 2);
    EXPECT_DOUBLE_EQ(paths.FlyPath()->points[1].x, 0.5);
    at[1] = n;
    EXPECT_EQ(paths.Set(corbant::kColonPointMoved, xyz, at), 0);
    EXPECT_EQ(paths.Set(corbant::kColonPointInserted, xyz, at), 2);
    EXPECT_EQ(static_cast<int>(paths.FlyPath()->points.size()), n + 1);
    at[1] = n + 5;
    EXPECT_EQ(paths.Set(corbant::kColonPointInserted, xyz, at), 0);
    double bad[3] = {std::numeric_limits<double>::infinity(), 0.5, 0.5};
    at[1] = 0;
    EXPECT_EQ(paths.Set(corbant::kColonPointMoved, bad, at), 0);
    int unknown[2] = {id + 100, 0};
    EXPECT_EQ(paths.Set(corbant::kColonPointMoved, xyz, unknown), 0);
    // A cut at the point the menu was opened on keeps one side; at an end point it cuts nothing.
    int menu[2] = {id, 0};
    ASSERT_EQ(paths.Set(corbant::kColonPointMenu, menu, nullptr), 2);
    EXPECT_FALSE(paths.Cut(0));
    menu[1] = 1;
    ASSERT_EQ(paths.Set(corbant::kColonPointMenu, menu, nullptr), 2);
    const CVPoint3D<double> second = paths.FlyPath()->points[1];
    ASSERT_TRUE(paths.Cut(0));
    EXPECT_EQ(static_cast<int>(paths.FlyPath()->points.size()), n);
    EXPECT_DOUBLE_EQ(paths.FlyPath()->points[0].x, second.x);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), corbant::kColonPathCut);
    int side = -1, where[2] = {-1, -1};
    ASSERT_EQ(paths.Get(corbant::kColonPathCut, &side, where), 2);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(where[0], id);
    EXPECT_EQ(where[1], 1);
    // A deletion, and the fly-through's place only within its samples.
    ASSERT_EQ(paths.Set(corbant::kColonPathDelete, const_cast<int*>(&id), nullptr), 2);
    int deleted = 0;
    ASSERT_EQ(paths.Get(corbant::kColonPathDelete, &deleted, const_cast<int*>(&id)), 2);
    EXPECT_EQ(deleted, 1);
    int index = static_cast<int>(paths.FlySamples().size());
    EXPECT_EQ(paths.Set(37112, &index, nullptr), 0);
    index = 1;
    EXPECT_EQ(paths.Set(37112, &index, nullptr), 2);
    EXPECT_EQ(paths.FlyIndex(), 1);
    EXPECT_FALSE(paths.Step(-2));
    EXPECT_TRUE(paths.Step(-1));
    // Ids the unit does not hold are left to the camera.
    EXPECT_EQ(paths.Set(10051, nullptr, nullptr), -1);
    paths.SetNotice(nullptr);
}

// Tubes of air of a table, straight and bent, each closed at both ends: the path from a seed on
// the axis stays within 2 mm of the axis from its first point to its last, runs one way along
// it and covers more than half of it.
struct Tube {
    const char* name;
    double sliceInterval;
    std::vector<CVPoint3D<double>> axis; // voxels (column, row, slice)
    double radius;                       // mm
    double seedAt;                       // the seed's place along the axis, 0 to 1
};

// The nearest point of a polyline to p in mm, its arc length there and whether it is an end.
struct Nearest {
    double distance = std::numeric_limits<double>::max();
    double along = 0.0;
    bool end = false;
};

Nearest NearestOnAxis(const Tube& tube, const CVPoint3D<double>& p)
{
    const auto mm = [&tube](const CVPoint3D<double>& v) {
        return CVPoint3D<double>(v.x, v.y, v.z * tube.sliceInterval);
    };
    const CVPoint3D<double> q = mm(p);
    Nearest best;
    double walked = 0.0;
    const std::size_t segments = tube.axis.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const CVPoint3D<double> a = mm(tube.axis[i]), b = mm(tube.axis[i + 1]);
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        const double length2 = dx * dx + dy * dy + dz * dz, length = std::sqrt(length2);
        const double t = std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy + (q.z - a.z) * dz) / length2, 0.0, 1.0);
        const double d = std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy, q.z - a.z - t * dz);
        if (d < best.distance - 1e-9)
            best = Nearest{d, walked + t * length, (i == 0 && t <= 0.0) || (i + 1 == segments && t >= 1.0)};
        walked += length;
    }
    return best;
}

std::vector<CVPoint3D<double>> Arc(double x0, double z0, double bend, int steps, double y)
{
    // Up the slices at column x0, then a quarter turn of `bend` voxels towards higher columns.
    std::vector<CVPoint3D<double>> axis;
    for (int i = 0; i <= steps; ++i) {
        const double angle = 1.5707963267948966 * i / steps;
        axis.emplace_back(x0 + bend * (1.0 - std::cos(angle)), y, z0 + bend * std::sin(angle));
    }
    return axis;
}

std::vector<CVPoint3D<double>> Bent()
{
    std::vector<CVPoint3D<double>> axis{{40.0, 74.5, 4.0}};
    for (const CVPoint3D<double>& p : Arc(40.0, 20.0, 24.0, 24, 74.5))
        axis.push_back(p);
    axis.emplace_back(100.0, 74.5, 44.0);
    return axis;
}

std::vector<CVPoint3D<double>> Swerving()
{
    // Along the slices, swerving sideways by half a wavelength of 40 columns.
    std::vector<CVPoint3D<double>> axis;
    for (int z = 8; z <= 51; ++z)
        axis.emplace_back(64.0 + 16.0 * std::sin(3.141592653589793 * (z - 8) / 43.0), 74.0, z);
    return axis;
}

TEST(ColonTubeTableTest, EachCentreLineStaysWithinTwoMillimetresOfItsAxisToItsEnds)
{
    const Tube tubes[] = {
        {"straight between voxels", 2.0, {{74.5, 74.5, 8.0}, {74.5, 74.5, 51.0}}, 12.0, 0.5},
        {"straight, seed on a voxel of the axis", 2.0, {{74.0, 74.0, 8.0}, {74.0, 74.0, 51.0}}, 12.0, 0.5},
        {"straight, seed near an end", 2.0, {{74.5, 74.5, 8.0}, {74.5, 74.5, 51.0}}, 12.0, 0.15},
        {"bent a quarter turn", 1.0, Bent(), 8.0, 0.5},
        {"swerving across the slices", 2.0, Swerving(), 9.0, 0.5},
    };
    for (const Tube& tube : tubes) {
        SCOPED_TRACE(tube.name);
        double total = 0.0;
        for (std::size_t i = 1; i < tube.axis.size(); ++i)
            total += std::hypot(tube.axis[i].x - tube.axis[i - 1].x, tube.axis[i].y - tube.axis[i - 1].y,
                                (tube.axis[i].z - tube.axis[i - 1].z) * tube.sliceInterval);
        std::vector<std::int16_t> voxels(static_cast<std::size_t>(kSide) * kSide * kSlices, -1000);
        const double c = (kSide - 1) / 2.0;
        for (int z = 0; z < kSlices; ++z)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    if (std::hypot((x - c) / 58.0, (y - c) / 50.0) > 1.0)
                        continue;
                    const Nearest n = NearestOnAxis(tube, CVPoint3D<double>(x, y, z));
                    const bool air = n.distance <= tube.radius && !n.end;
                    voxels[(static_cast<std::size_t>(z) * kSide + y) * kSide + x] = air ? -1000 : 40;
                }
        std::vector<long long> offsets;
        for (int z = 0; z < kSlices; ++z)
            offsets.push_back(2LL * kSide * kSide * z);
        CVVolumeData volume;
        ASSERT_EQ(volume.SetSamples(reinterpret_cast<const unsigned char*>(voxels.data()), kSide, kSide, 2, -1000, 40,
                                    offsets),
                  2);
        volume.SetVolumeGeometry(1.0, tube.sliceInterval, CVVect4D(1, 0, 0, 0), CVVect4D(0, 1, 0, 0),
                                 CVVect4D(0, 0, 1, 0));
        // The seed on the axis, at its place along it.
        double left = tube.seedAt * total;
        CVPoint3D<double> seed = tube.axis.back();
        for (std::size_t i = 1; i < tube.axis.size(); ++i) {
            const CVPoint3D<double> &a = tube.axis[i - 1], &b = tube.axis[i];
            const double length = std::hypot(b.x - a.x, b.y - a.y, (b.z - a.z) * tube.sliceInterval);
            if (left <= length) {
                const double f = left / length;
                seed = CVPoint3D<double>(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
                break;
            }
            left -= length;
        }
        CVVect4D normal = volume.GetCoordinateConverter()->ConvertRVStoNVS(CVVect4D(seed.x, seed.y, seed.z, 1.0));
        normal.w = 1.0;
        CV3DUnitColonPaths paths;
        ASSERT_EQ(paths.Compute(&volume, normal), CV3DUnitColonPaths::Outcome::Made);
        const CV3DUnitColonPaths::Path* path = paths.FlyPath();
        ASSERT_NE(path, nullptr);
        ASSERT_GE(path->points.size(), 3u);
        double low = total, high = 0.0, last = 0.0, way = 0.0;
        for (std::size_t i = 0; i < path->points.size(); ++i) {
            const CVPoint3D<double> v = volume.GetCoordinateConverter()->GetMatrixNVStoRVS() * path->points[i];
            const Nearest n = NearestOnAxis(tube, v);
            EXPECT_LE(n.distance, 2.0) << "point " << i << " of " << path->points.size() << " at " << v.x << " "
                                       << v.y << " " << v.z;
            low = std::min(low, n.along), high = std::max(high, n.along);
            // One way along the axis from end to end: no hook turns back.
            if (i > 0) {
                if (way == 0.0)
                    way = n.along > last ? 1.0 : -1.0;
                EXPECT_GT((n.along - last) * way, 0.0) << "point " << i << " turns back";
            }
            last = n.along;
        }
        EXPECT_GT(high - low, 0.55 * total) << low << " " << high << " of " << total;
    }
}

} // namespace
