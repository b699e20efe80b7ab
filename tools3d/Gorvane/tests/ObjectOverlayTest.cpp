// The object overlay's dot grid over a sphere object, against numpy's march of the same rays
// (scipy's order-0 samples of the mask) with the VOI off, "Slab", "Cut Plane" and "MPR"; the
// dots drawn offscreen; the cast kept while the view stands still; the mask read only under
// its reader lock, also for an object change that hands it over.
#include "Gorvane/VUIDisplayObject.h"
#include "api/framework/VParamIDGen.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "tool3d_demo/ObjectScene.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace objectoverlaytest {

namespace fs = std::filesystem;

constexpr int kSize = 48;
constexpr int kWidth = 240;
constexpr int kHeight = 200;
constexpr double kRadius = 14.0;

fs::path Folder()
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "object_overlay";
    fs::create_directories(folder);
    return folder;
}

// numpy's grid for the scene as it stands.
std::vector<unsigned char> Expected(tool3d::ObjectScene& scene, int bit)
{
    const CVMatrix4D m = scene.VoxelToView();
    const CVMatrix4D toVoxel = scene.unit->GetVolumeData()->GetCoordinateConverter()->GetMatrixNVStoRVS();
    std::ostringstream args;
    args.precision(17);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            args << m.m[r][c] << ' ';
    args << kSize << ' ' << kSize << ' ' << kSize << ' ' << kWidth << ' ' << kHeight << ' ' << scene.parameter.voiOn << ' '
         << scene.parameter.voiType << ' ';
    for (const CVPlane& plane : scene.parameter.planes) {
        const CVPlane voxel = plane.TransformPlane(toVoxel);
        const CVVect4D n = voxel.GetNormal();
        const CVVect4D o = voxel.GetOrientation();
        args << n.x << ' ' << n.y << ' ' << n.z << ' ' << o.x << ' ' << o.y << ' ' << o.z << ' ';
    }
    const fs::path out = Folder() / "expected.grid";
    args << kRadius << ' ' << bit << ' ' << testkit::Quote(out);
    std::string report;
    const fs::path script = fs::path(PELIDOR_GORVANE_TESTS) / "dot_oracle.py";
    EXPECT_EQ(testkit::RunPython(testkit::Quote(script) + " grid " + args.str(), &report), 0) << report;
    return testkit::ReadFileBytes<std::vector<unsigned char>>(out);
}

struct Compared {
    int cells = 0;
    int apart = 0;
    int hits = 0;
};

Compared Compare(const CVUIDisplayObject& overlay, const std::vector<unsigned char>& expected)
{
    Compared c;
    if (expected.size() != static_cast<size_t>(kWidth) * kHeight)
        return c;
    for (int y = 0; y < kHeight; y += 5)
        for (int x = 0; x < kWidth; x += 5) {
            ++c.cells;
            const int got = overlay.GetCheck(x, y);
            c.hits += got;
            c.apart += got != expected[static_cast<size_t>(y) * kWidth + x];
        }
    return c;
}

TEST(ObjectOverlayTest, DotGridEqualsNumpysMarchWithAndWithoutTheVOI)
{
    tool3d::ObjectScene scene(kSize, kWidth, kHeight, kRadius);
    const struct {
        const char* what;
        int on;
        int type;
        CVPlane planes[2];
        bool some;
    } cases[] = {
        {"VOI off", 0, 10808, {}, true},
        {"Slab", 1, 10808, {CVPlane(0, 0, 1, 0.5, 0.5, 0.4), CVPlane(0, 0, 1, 0.5, 0.5, 0.6)}, true},
        {"Cut Plane", 1, 10809, {CVPlane(0.3, 0.2, 0.9, 0.5, 0.5, 0.55), CVPlane(0.3, 0.2, 0.9, 0.5, 0.5, 0.65)}, true},
        {"MPR", 1, 10810, {CVPlane(0, 0, 1, 0.5, 0.5, 0.5), CVPlane(0, 0, 1, 0.5, 0.5, 0.5)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.parameter.voiOn = c.on;
        scene.parameter.voiType = c.type;
        scene.parameter.planes[0] = c.planes[0];
        scene.parameter.planes[1] = c.planes[1];
        EXPECT_EQ(scene.Recast(), 2);
        ASSERT_EQ(scene.overlay->GetGridSize(), CSize(kWidth, kHeight));
        const Compared got = Compare(*scene.overlay, Expected(scene, 2));
        EXPECT_GT(got.cells, 1000);
        EXPECT_LT(got.apart * 100, got.cells) << got.apart << " of " << got.cells;
        if (c.some)
            EXPECT_GT(got.hits, 100);
        else
            EXPECT_LT(got.hits, got.cells / 100);
    }
    EXPECT_EQ(scene.object->reads, scene.object->releases);
}

TEST(ObjectOverlayTest, DotsAreDrawnAndRecastOnlyWhenTheViewMoves)
{
    tool3d::ObjectScene scene(kSize, kWidth, kHeight, kRadius);
    ASSERT_EQ(scene.Recast(), 2);
    ASSERT_EQ(scene.overlay->HasPoints(), 1);
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    CBitmap bitmap;
    memory.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight);
    memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, kWidth, kHeight, RGB(100, 100, 100));
    // The cast kept its matrix: drawings under it cast nothing again.
    const int reads = scene.object->reads;
    EXPECT_EQ(scene.overlay->Draw(&memory), 2);
    EXPECT_EQ(scene.overlay->Draw(&memory), 2);
    EXPECT_EQ(scene.object->reads, reads);
    int green = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (memory.GetPixel(x, y) == RGB(0, 255, 0)) {
                ++green;
                EXPECT_EQ(x % 5, 0);
                EXPECT_EQ(y % 5, 0);
                EXPECT_EQ(memory.GetPixel(x + 1, y + 1), RGB(0, 0, 0));
                EXPECT_EQ(scene.overlay->GetCheck(x, y), 1);
            }
    EXPECT_GT(green, 100);
    ::ReleaseDC(nullptr, screen.Detach());
    // One bit of the matrix changed: cast again.
    scene.parameter.toView.m[0][3] = std::nextafter(scene.parameter.toView.m[0][3], 1e9);
    EXPECT_EQ(scene.overlay->Draw(&memory), 2);
    EXPECT_EQ(scene.object->reads, reads + 1);
    EXPECT_EQ(scene.object->reads, scene.object->releases);
}

TEST(ObjectOverlayTest, ObjectChangesAndBadInputCastNothingWrong)
{
    tool3d::ObjectScene scene(kSize, kWidth, kHeight, kRadius, 9);
    // A mask bit of 8 or more selects nothing.
    EXPECT_EQ(scene.Recast(), 2);
    EXPECT_EQ(scene.overlay->HasPoints(), 0);
    // The sphere lies in bit 9 mod 8.
    scene.object->bit = 1;
    // An object change casts its region only, under the reader lock although the mask comes with it.
    scene.overlay->Reset();
    const int reads = scene.object->reads;
    EXPECT_EQ(scene.overlay->Update(nullptr, CVParamIDGen::GenID(L"", 0, 30190, 0)), 0);
    EXPECT_EQ(scene.object->reads, reads + 1);
    EXPECT_EQ(scene.object->releases, scene.object->reads);
    EXPECT_EQ(scene.overlay->HasPoints(), 1);
    // Notices of another unit and of MPR are not looked at.
    EXPECT_EQ(scene.overlay->Update(nullptr, CVParamIDGen::GenID(L"MPR", 0, 30000, 0)), 0);
    EXPECT_EQ(scene.overlay->Update(nullptr, CVParamIDGen::GenID(L"MIP", 0, 10104, 0)), 0);
    EXPECT_EQ(scene.overlay->HasPoints(), 1);
    EXPECT_EQ(scene.overlay->Update(nullptr, CVParamIDGen::GenID(L"VR", 0, 10104, 0)), 2);
    EXPECT_EQ(scene.overlay->HasPoints(), 0);
    // A singular view matrix casts nothing; no temporary object neither.
    scene.parameter.toView = CVMatrix4D(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(scene.Recast(), 0);
    EXPECT_EQ(scene.overlay->HasPoints(), 0);
    scene.parameter.toView = tool3d::ObjectScene::Showing(kWidth, kHeight, 150, 0, 0);
    scene.object->temporary = -1;
    EXPECT_EQ(scene.Recast(), 0);
    EXPECT_EQ(scene.object->reads, scene.object->releases);
}

} // namespace objectoverlaytest
