// The path interface on volumes made here: sizes and slice factor, bad input, the getters,
// distances beyond 16 bits, and the progress drawn into the caller's windows.
#include "ColonVolume.h"

#include "pathgen/ColonEngin.h"

#include "ui/DC.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

using colontest::Volume;

TEST(ColonPath, HalfSizesAndSliceFactor)
{
    struct Case {
        int depth;
        float factor;
        int halfDepth, k;
    };
    const std::vector<Case> cases = {{20, 0.4f, 9, 1},  {21, 2.5f, 10, 3}, {20, 2.49f, 9, 2},
                                     {8, -3.0f, 3, 1},  {8, std::nanf(""), 3, 1}, {8, 1e30f, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Volume volume(9, 7, c.depth);
        cvColonPath path;
        volume.Initialize(path, c.factor);
        EXPECT_EQ(path.GetHalfWidth(), 4);
        EXPECT_EQ(path.GetHalfHeight(), 3);
        EXPECT_EQ(path.GetHalfDepth(), c.halfDepth);
        EXPECT_EQ(path.GetSliceFactor(), c.k);
    }
}

// A body of tissue whose central column holds `column` body voxels of the half grid (tissue
// above and below them, too dense for air and too light for body), with a box of air inside it when asked.
Volume Body(int column, bool air)
{
    Volume volume(64, 64, 60, 40);
    for (int z = 0; z < volume.d; ++z)
        for (int y = 0; y < volume.h; ++y)
            for (int x = 0; x < volume.w; ++x) {
                const bool outside = (x - 32) * (x - 32) + (y - 32) * (y - 32) > 28 * 28;
                const bool below = z / 2 > 13 || z / 2 < 14 - column; // the seed search runs down from z 13
                const bool hole = air && x >= 16 && x < 28 && y >= 20 && y < 44 && z >= 10 && z < 50;
                if (outside || hole)
                    volume.At(x, y, z) = -1000;
                else if (x / 2 == 16 && y / 2 == 16 && below)
                    volume.At(x, y, z) = -500;
            }
    return volume;
}

TEST(ColonPath, BadInputEndsWithoutPaths)
{
    struct Case {
        const char* name;
        Volume volume;
        int result;
    };
    std::vector<Case> cases;
    cases.push_back({"no body", Volume(64, 64, 40), 0});
    cases.push_back({"ten body voxels on the seed column", Body(10, true), 0});
    cases.push_back({"eleven body voxels, no air", Body(11, false), 1});
    cases.push_back({"depth 2", Volume(64, 64, 2, 40), 0});
    cases.push_back({"depth 3", Volume(64, 64, 3, 40), 0});
    cases.push_back({"one column", Volume(1, 64, 40, 40), 0});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        cvColonPath path;
        c.volume.Initialize(path, 1.0f);
        std::vector<unsigned char> region(c.volume.MaskBytes(), 0), body(c.volume.MaskBytes(), 0);
        EXPECT_EQ(path.RunColonPath(region.data(), body.data()), c.result);
        EXPECT_EQ(path.GetSegmentNumber(), 0);
        EXPECT_EQ(path.GetPathNumber(0), 0);
        EXPECT_EQ(path.GetPathX(0), nullptr);
    }
    // No volume, no tables, no masks.
    cvColonPath path;
    path.Initialize(nullptr, nullptr, nullptr, 1.0f, 0, nullptr, nullptr, nullptr, 64, 64, 40, 0, 0);
    EXPECT_EQ(path.RunColonPath(nullptr, nullptr), 0);
    EXPECT_EQ(path.GetSelectedSurface(nullptr, nullptr, nullptr), 0);
    Volume volume = Body(12, true);
    volume.Initialize(path, 1.0f);
    EXPECT_EQ(path.RunColonPath(nullptr, nullptr), 1);
    EXPECT_EQ(path.GetSegmentNumber(), 1);
}

TEST(ColonPath, GettersAnswerNothingOutsideTheirRange)
{
    Volume volume = Body(12, true);
    cvColonPath path;
    volume.Initialize(path, 1.0f);
    std::vector<unsigned char> region(volume.MaskBytes(), 0), body(volume.MaskBytes(), 0);
    ASSERT_EQ(path.RunColonPath(region.data(), body.data()), 1);
    ASSERT_EQ(path.GetSegmentNumber(), 1);
    EXPECT_GE(path.GetPathNumber(0), 1);
    EXPECT_NE(path.GetPathX(0), nullptr);
    for (const int index : {-1, 1, 1000}) {
        EXPECT_EQ(path.GetPathNumber(index), 0);
        EXPECT_EQ(path.GetPathY(index), nullptr);
        EXPECT_EQ(path.GetForwardDirectionZ(index), nullptr);
        EXPECT_EQ(path.GetBackwardDirectionX(index), nullptr);
    }
    EXPECT_EQ(path.AddColonPath(region.data(), body.data(), 20, 20, 20), 0);
    EXPECT_EQ(path.MakePathPatch(0, 0, 0, 2, 2, 2), 0);
    EXPECT_EQ(path.GetSegmentNumber(), 1);
    // With every flag 0 both masks are cleared over the half grid.
    std::vector<unsigned char> surface(volume.MaskBytes(), 0xFF), selection(volume.MaskBytes(), 0xFF);
    int flags[1] = {0};
    EXPECT_EQ(path.GetSelectedSurface(flags, surface.data(), selection.data()), 1);
    EXPECT_EQ(std::count(surface.begin(), surface.end() - 1, 0), static_cast<long>(surface.size() - 1));
    EXPECT_EQ(std::count(selection.begin(), selection.end() - 1, 0), static_cast<long>(selection.size() - 1));
    // Selected, the segment's inside is selected and its wall is surface.
    flags[0] = 1;
    EXPECT_EQ(path.GetSelectedSurface(flags, surface.data(), selection.data()), 1);
    auto bits = [](const std::vector<unsigned char>& mask) {
        long n = 0;
        for (const unsigned char b : mask)
            n += std::popcount(b);
        return n;
    };
    EXPECT_GT(bits(surface), 0);
    EXPECT_GT(bits(selection), bits(surface));
    EXPECT_EQ(bits(selection) % 8, 0); // whole blocks
    path.Reset();
    EXPECT_EQ(path.GetSegmentNumber(), 0);
    EXPECT_EQ(path.GetEngine(), nullptr);
}

TEST(ColonPath, DistancesBeyondSixteenBitsAreClamped)
{
    // The tables may send many half-grid indices to one voxel: a 400 x 400 air box needs only
    // a few distinct columns of memory. With k = 100 its middle is farther than 181 voxels
    // from every wall, a squared distance past 32767.
    const int n = 400, depth = 49;
    Volume stamp(4, 4, depth, 40);
    for (int z = 26; z <= 41; ++z)
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 4; ++x)
                stamp.At(x, y, z) = -1000;
    std::vector<int> xTable, yTable;
    for (int i = 0; i < n; ++i) {
        const bool inside = i >= 5 && i < n - 5;
        xTable.push_back(inside ? 4 : 0);
        xTable.push_back(inside ? 6 : 2);
        yTable.push_back(inside ? 2 * 8 : 0);
        yTable.push_back(inside ? 3 * 8 : 8);
    }
    std::vector<int> zTable;
    for (int i = 0; i < depth / 2; ++i) {
        zTable.push_back(2 * i * 16 * 2);
        zTable.push_back((2 * i + 1) * 16 * 2);
    }
    cvColonPath path;
    path.Initialize(nullptr, nullptr, stamp.Base(), 100.0f, 0, xTable.data(), yTable.data(), zTable.data(), 2 * n,
                    2 * n, depth, 0, 0);
    const std::size_t bytes = static_cast<std::size_t>(2 * n) * (2 * n) * 2 * ((depth - 1) / 2) / 8;
    std::vector<unsigned char> region(bytes, 0), body(bytes, 0);
    EXPECT_EQ(path.RunColonPath(region.data(), body.data()), 1);
    const cvColonEngin* engine = path.GetEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->GetMaxLevel(), 32767);
    const std::size_t middle = (static_cast<std::size_t>(17) * n + n / 2) * n + n / 2;
    EXPECT_EQ(engine->GetDistanceMap()[middle], 32767);
    EXPECT_EQ(path.GetSegmentNumber(), 1);
    EXPECT_GE(path.GetPathNumber(0), 1);
}

TEST(ColonPath, ProgressIsDrawnIntoEachWindow)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"progress", WS_POPUP | WS_VISIBLE, 0, 0, 300, 90, nullptr, nullptr));
    Volume volume = Body(12, true);
    cvColonPath path;
    volume.Initialize(path, 1.0f, nullptr, &window);
    std::vector<unsigned char> region(volume.MaskBytes(), 0), body(volume.MaskBytes(), 0);
    EXPECT_EQ(path.RunColonPath(region.data(), body.data()), 1);
    // 100%: the bar from w / 3 fills w / 3 in yellow; the rest of the window is black.
    CDC* dc = window.GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetPixel(100 + 50, 45 - 15 + 3), RGB(255, 255, 0));
    EXPECT_EQ(dc->GetPixel(5, 5), RGB(0, 0, 0));
    window.ReleaseDC(dc);
    path.DrawProgressStatus(0);
    dc = window.GetDC();
    EXPECT_EQ(dc->GetPixel(100 + 50, 45 - 15 + 3), RGB(0, 0, 0));
    EXPECT_EQ(dc->GetPixel(100 + 50, 45 - 15), RGB(255, 255, 0)); // the outline's top edge
    window.ReleaseDC(dc);
    window.DestroyWindow();
}

} // namespace
