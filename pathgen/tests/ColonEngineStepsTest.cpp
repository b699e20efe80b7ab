// The steps of the path engine on small volumes made here: labelling, end points, the
// distance transform and the level queue.
#include "pathgen/IP3DConnectedComponent.h"
#include "pathgen/IP3DDistanceTransform.h"
#include "pathgen/IPColonSegmentInitialPoints.h"
#include "pathgen/LevelQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A small image drawn with one character per voxel ('#' foreground), slices apart.
struct Image {
    IPImageSize size;
    std::vector<std::uint16_t> voxels;
};

// Indexed as slices[z][y][x]. At least one slice with one row is needed, and rows must be equally
// long, because the size is read from the first ones only.
Image Draw(const std::vector<std::vector<std::string>>& slices)
{
    Image image;
    image.size = {static_cast<int>(slices[0][0].size()), static_cast<int>(slices[0].size()),
                  static_cast<int>(slices.size())};
    // Pushes x fastest, then y, then z, so voxel (x, y, z) sits at (z * height + y) * width + x.
    for (const auto& slice : slices)
        for (const auto& row : slice)
            for (const char c : row)
                image.voxels.push_back(c == '#' ? 255 : 0);
    return image;
}

struct LabelCase {
    const char* name;
    std::vector<std::vector<std::string>> slices;
    int connectivity;
    int components;
};

TEST(ConnectedComponent, CountsComponentsByNeighbourhood)
{
    // The pairs tell the neighbourhoods apart: 10 joins a diagonal within a slice but not one
    // across slices, while 18 joins both. The arms of the U touch only in the last row, so a scan
    // from the top meets three seemingly separate pieces that must end up as one.
    const std::vector<LabelCase> cases = {
        {"empty", {{"...", "..."}}, 6, 0},
        {"corner touch, 6", {{"#.", ".."}, {"..", ".#"}}, 6, 2},
        {"corner touch, 26", {{"#.", ".."}, {"..", ".#"}}, 26, 1},
        {"planar diagonal, 6 acts as 4", {{"#.", ".#"}}, 6, 2},
        {"planar diagonal, 10 acts as 8", {{"#.", ".#"}}, 10, 1},
        {"planar diagonal, 18 acts as 8", {{"#.", ".#"}}, 18, 1},
        {"edge diagonal across slices, 18", {{"#.", ".."}, {".#", ".."}}, 18, 1},
        {"edge diagonal across slices, 10", {{"#.", ".."}, {".#", ".."}}, 10, 2},
        {"U whose arms meet in a later row", {{"#.#.#", "#.#.#", "#####"}}, 6, 1},
        {"odd value means 26", {{"#.", ".."}, {"..", ".#"}}, 7, 1},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = Draw(c.slices);
        // Starts at 99 so that a background voxel the labelling fails to write is noticed by the
        // check for 0.
        std::vector<std::uint16_t> labels(image.voxels.size(), 99);
        IP3DConnectedComponent labelling;
        labelling.SetConnectivity(c.connectivity);
        EXPECT_EQ(labelling.Label(image.voxels.data(), labels.data(), image.size), c.components);
        // Compares only zero against nonzero; which number a component gets is the subject of the
        // next test.
        for (std::size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i] == 0, image.voxels[i] == 0);
    }
}

TEST(ConnectedComponent, NumbersByDecreasingSize)
{
    // Three blocks along x of 50, 9000 and 7000 voxels (in that raster order).
    const IPImageSize size{200, 30, 10};
    std::vector<std::uint16_t> source(200 * 30 * 10, 0), labels(source.size());
    // The x range is half-open: 5 x 10 x 1 = 50, 30 x 30 x 10 = 9000 and 70 x 10 x 10 = 7000
    // voxels. The gaps at x 5 to 9 and 40 to 49 keep the blocks apart.
    auto fill = [&](int x0, int x1, int rows, int slices) {
        for (int z = 0; z < slices; ++z)
            for (int y = 0; y < rows; ++y)
                for (int x = x0; x < x1; ++x)
                    source[(z * 30 + y) * 200 + x] = 1;
    };
    fill(0, 5, 10, 1);       // 50
    fill(10, 40, 30, 10);    // 9000
    fill(50, 120, 10, 10);   // 7000
    IP3DConnectedComponent labelling;
    EXPECT_EQ(labelling.Label(source.data(), labels.data(), size), 3);
    // The smallest block comes first in raster order but has to be numbered last.
    EXPECT_EQ(labels[(0 * 30 + 0) * 200 + 0], 3);
    EXPECT_EQ(labels[(5 * 30 + 5) * 200 + 20], 1);
    EXPECT_EQ(labels[(5 * 30 + 5) * 200 + 60], 2);
    // Keeping one component lowers the returned count and turns the 7000 block, labelled 2 a
    // moment ago, into background.
    labelling.SetKeepCount(1);
    EXPECT_EQ(labelling.Label(source.data(), labels.data(), size), 1);
    EXPECT_EQ(labels[(5 * 30 + 5) * 200 + 60], 0);
}

// A label volume of blocks, each an inclusive box of one value.
struct Blocks {
    int nx, ny, nz;
    std::vector<unsigned char> labels;
    Blocks(int x, int y, int z) : nx(x), ny(y), nz(z), labels(static_cast<std::size_t>(x) * y * z, 0) {}
    void Box(int x0, int x1, int y0, int y1, int z0, int z1)
    {
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    labels[(static_cast<std::size_t>(z) * ny + y) * nx + x] = 1;
    }
    // The bounds are inclusive, hence the - 1, and go in minimum and maximum pairs for x, y and z.
    IPBox All() const { return {0, nx - 1, 0, ny - 1, 0, nz - 1}; }
};

TEST(SegmentEndPoints, KeepsRegionsAboveFiveThousandVoxels)
{
    struct Case {
        const char* name;
        std::vector<int> regions; // voxels of each air region, a 10 x 10 cross-section each
        int segments;
    };
    const std::vector<Case> cases = {
        {"20000, 6000, 3000", {20000, 6000, 3000}, 2},
        {"4000 and 3000 keep the larger", {4000, 3000}, 1},
        {"no air", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The longest region, 20000 / 100 = 200 voxels, fits in x from 1 to 200. Three regions at
        // a pitch of 12 rows need 36, and the 2 more leave a margin.
        Blocks blocks(210, 12 * 3 + 2, 12);
        int y = 1;
        for (const int voxels : c.regions) {
            // A length of voxels / 100 times the 10 x 10 cross-section gives the wanted size: 6000
            // spans x 1 to 60. Ten rows out of every 12 leave two empty ones, so neighbouring
            // regions cannot touch even diagonally.
            blocks.Box(1, voxels / 100, y, y + 9, 1, 10);
            y += 12;
        }
        IPColonSegmentInitialPoints finder;
        finder.Find(blocks.labels.data(), blocks.nx, blocks.ny, blocks.nz, blocks.All(), true);
        EXPECT_EQ(finder.GetSegmentCount(), c.segments);
        EXPECT_EQ(static_cast<int>(finder.GetStartPoints().size()), c.segments);
        // Voxels of a dropped region must have been cleared, and with no segments the whole volume
        // has to be 0.
        for (const unsigned char label : blocks.labels)
            EXPECT_LE(label, c.segments);
    }
}

TEST(SegmentEndPoints, ATubeEndsAtItsTwoEnds)
{
    Blocks blocks(60, 5, 5);
    blocks.Box(10, 50, 2, 2, 2, 2);
    IPColonSegmentInitialPoints finder;
    // The filter is off, though the largest piece would survive it anyway. The box starts at x =
    // 5, so the tube begins at local x = 5 and the result is right only if the box minimum is
    // added back, giving 10.
    finder.Find(blocks.labels.data(), 60, 5, 5, {5, 55, 1, 3, 1, 3}, false);
    ASSERT_EQ(finder.GetSegmentCount(), 1);
    // The first voxel in raster order is x = 10: the start is the end far from it.
    EXPECT_EQ(finder.GetStartPoints()[0].x, 50);
    EXPECT_EQ(finder.GetEndPoints()[0].x, 10);
    EXPECT_EQ(finder.GetStartPoints()[0].y, 2);

    Blocks single(5, 5, 5);
    single.Box(2, 2, 2, 2, 2, 2);
    // One voxel is far below the minimum size, yet the largest piece is kept. Both sweeps find
    // nothing beyond it, so start and end coincide. Reusing the finder also shows that the tube's
    // points are gone, as the count would be 2 otherwise.
    finder.Find(single.labels.data(), 5, 5, 5, single.All(), true);
    ASSERT_EQ(finder.GetSegmentCount(), 1);
    EXPECT_EQ(finder.GetStartPoints()[0].x, finder.GetEndPoints()[0].x);
}

// The distance runs to the nearest voxel outside the tube, with steps in z counted k times. From
// the axis the wall at y = 1 is 6 away, giving 36. With k = 2 the slice next to the wall gives (1
// * 2)² = 4, while the axis stays at 36 because y is now nearer than z, where it would be 144.
TEST(DistanceTransform, SquaredDistanceToTheWall)
{
    struct Case {
        const char* name;
        int k;
        int x, y, z; // voxel asked
        int distance;
    };
    // A tube along x with an 11 x 11 cross-section (y, z from 2 to 12) in a 30 x 15 x 15 box.
    Blocks tube(30, 15, 15);
    tube.Box(1, 28, 2, 12, 2, 12);
    const std::vector<Case> cases = {
        {"axis, k = 1", 1, 15, 7, 7, 36},
        {"next to the wall, k = 1", 1, 15, 2, 7, 1},
        {"one slice from the wall, k = 2", 2, 15, 7, 2, 4},
        {"one voxel from the wall in y, k = 2", 2, 15, 2, 7, 1},
        {"axis, k = 2", 2, 15, 7, 7, 36},
        {"outside", 1, 15, 1, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IP3DDistanceTransform transform;
        // The box fits the tube exactly, so the wall voxels lie just outside it and still have to
        // count.
        transform.Compute(tube.labels.data(), 30, 15, 15, c.k, {1, 28, 2, 12, 2, 12});
        EXPECT_EQ(transform.At(c.x, c.y, c.z), c.distance);
    }
}

TEST(LevelQueue, DeepestFirstAndLastInFirstOutWithinALevel)
{
    // Level 3 gets two places and level 7 one. The queue reads entries 0 to 7, so the array must
    // hold at least maxLevel + 1 counts.
    std::vector<unsigned int> histogram(10, 0);
    histogram[3] = 2;
    histogram[7] = 1;
    cvLevelQueue queue(histogram.data(), 7);
    queue.Push({1, 0, 0}, 3);
    queue.Push({2, 0, 0}, 3);
    queue.Push({9, 9, 9}, 0); // no room to the wall: never queued
    queue.Push({3, 0, 0}, 7);
    queue.Push({4, 0, 0}, 7); // the bucket is full
    std::vector<int> order;
    cvPoint3s p;
    int level = 0;
    // Each entry packs x and level into one number: 37 is the point with x = 3 from level 7. Then
    // 23 comes before 13, since x = 2 was pushed last at level 3. The points with x = 9 and x = 4
    // must not appear.
    while (queue.Pop(p, level))
        order.push_back(p.x * 10 + level);
    EXPECT_EQ(order, (std::vector<int>{37, 23, 13}));
    EXPECT_TRUE(queue.IsEmpty());
}

} // namespace
