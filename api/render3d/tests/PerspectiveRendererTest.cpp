// The perspective caster on a 64-cubed sphere phantom: first hits lie on the sphere where the
// rays meet it, the picture is lit in its middle and black around it; the budget's scales and
// the buffer sizes; a transparent function gives black and no depth; the picture and first hits
// equal an independent numpy caster's; the objects' mask keeps cut parts out and
// each object shows in its own colours; a disabled camera delivers a black picture; a matrix
// that is no number is logged and leaves the last picture.
#include "ObjectVolumeFixture.h"
#include "ParamFixture.h"

#include "api/framework/OTFParamIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IXLogManager.h"
#include "api/render2d/VMultiThreadedRenderer.h"
#include "api/render3d/V3DPerspectiveRenderer.h"
#include "api/render3d/V3DPerspectiveViewingParam.h"
#include "api/render3d/VLightParam.h"
#include "api/render3d/VMaterialParam.h"
#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeObject.h"
#include "base/CodePage.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <sstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CasterLog : public IXLogManager {
public:
    int WriteLog(int level, int, LPCWSTR, LPCWSTR where, LPCWSTR message) override
    {
        entries.push_back(std::to_string(level) + " " + base::ToNarrow(where) + " " + base::ToNarrow(message));
        return 1;
    }
    std::vector<std::string> entries;
};

// The camera parameter that also keeps the pictures and maps the caster hands it.
class ReceivingCamera : public CV3DPerspectiveViewingParam {
public:
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 10410) {
            ++pictures;
            finished = extra != nullptr ? *static_cast<int*>(extra) : -1;
            auto* dib = static_cast<CVDib*>(value);
            const auto* bits = reinterpret_cast<const unsigned int*>(dib->GetBMPImage());
            lastPicture.assign(bits, bits + dib->GetImageBitSize() / 4);
            return 2;
        }
        return CV3DPerspectiveViewingParam::SetParam(id, value, extra);
    }
    int pictures = 0;
    int finished = -2;
    std::vector<unsigned int> lastPicture;
};

// The caster with a transfer function of the test's own: nothing below the threshold, a flat
// white of the given opacity from it on.
class TestCaster : public CV3DPerspectiveRenderer {
public:
    explicit TestCaster(int threads = 0) : CV3DPerspectiveRenderer(0, threads) {}
    ~TestCaster() override { Stop(); }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
    int RenderGPUImage(unsigned char*, int, int) override { return 0; }
    int RenderGPUColonImage(unsigned char*, int, int) override { return 0; }

    // One pass at a level, on this thread, with a copy of the camera.
    int Pass(CV3DPerspectiveViewingParam& camera, int level, int keep)
    {
        DropObject(m_current);
        m_current = _THREAD_QUEUE{};
        m_current.level = level;
        m_current.keep = keep;
        m_current.object = camera.Duplicate();
        return Render();
    }
    int threshold = 1000;
    float opacity = 0.2f;
    // Called on the render thread as a pass prepares, before its rays.
    std::function<void()> preparing;

protected:
    bool FetchColorTable(CVDataUnit*, float* table, int count) override
    {
        if (preparing)
            preparing();
        for (int i = 0; i < count; ++i) {
            const bool on = i >= threshold && opacity > 0.0f;
            float* e = table + 4 * i;
            e[0] = on ? opacity : 0.0f;
            e[1] = e[2] = e[3] = on ? opacity : 0.0f;
        }
        return true;
    }
};

// A sphere of radius 20 voxels round the volume's centre, value 2000 inside, 0 outside.
struct SpherePhantom {
    static constexpr int kSize = 64;
    std::vector<short> voxels = std::vector<short>(kSize * kSize * kSize, 0);
    SpherePhantom()
    {
        const double c = (kSize - 1) / 2.0;
        for (int z = 0; z < kSize; ++z)
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const double r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c));
                    voxels[static_cast<size_t>((z * kSize + y) * kSize + x)] = r <= 20.0 ? 2000 : 0;
                }
    }
};

class PerspectiveRendererTest : public ::testing::Test {
protected:
    PerspectiveRendererTest() : relation(SpherePhantom::kSize, SpherePhantom::kSize, SpherePhantom::kSize, 1.0, 1.0)
    {
        std::vector<long long> offsets;
        for (int k = 0; k < SpherePhantom::kSize; ++k)
            offsets.push_back(2LL * k * SpherePhantom::kSize * SpherePhantom::kSize);
        relation.Volume()->SetSamples(reinterpret_cast<const unsigned char*>(sphere.voxels.data()), SpherePhantom::kSize,
                                      SpherePhantom::kSize, 2, 0, 2000, offsets);
        relation.lookups.SetGlobal(corbant::kGlobalLogManager, static_cast<IXLogManager*>(&log));
        relation.relations.parameter = &camera;
        relation.Relate(&camera, 80, 60);
        double place[9] = {0, 0, 120, 0, 0, -1, 0, 1, 0};
        camera.SetParam(34003, place, nullptr);
    }
    SpherePhantom sphere;
    VolumeRelation relation;
    CasterLog log;
    ReceivingCamera camera;
    TestCaster caster;
};

} // namespace

TEST_F(PerspectiveRendererTest, FirstHitsLieOnTheSphere)
{
    ASSERT_EQ(caster.InitVolume(), 2);
    caster.SetLastInteractivePass(0.001, 1.0);
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    EXPECT_EQ(caster.GetCurrentScale(), 1.0);
    const CSize size = caster.GetRenderBufferSize();
    ASSERT_EQ(size.cx, 80);
    ASSERT_EQ(size.cy, 60);
    const std::vector<float>& depth = caster.GetDepthMap();
    const std::vector<unsigned int>& buffer = caster.GetRenderBuffer();
    // The surface lies where the samples cross the function's threshold, half way between the
    // last voxel inside (radius 20) and the first outside: radius 20.5. A first hit lies within
    // a voxel of it; a ray that passes closer than 19.5 to the centre must hit, one that stays
    // beyond 21.5 must not.
    int hits = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const CVVect4D d = caster.GetRayEquation(x, y);
            const CVVect4D camera(0, 0, 120);
            const double along = -camera.DotProduct(d);
            const double closest = (camera + d * along).Magnitude();
            const size_t at = static_cast<size_t>(y) * size.cx + x;
            if (closest > 21.5) {
                EXPECT_EQ(depth[at], 0.0f) << x << "," << y;
                EXPECT_EQ(buffer[at], 0u) << x << "," << y;
            } else if (closest < 19.5) {
                ASSERT_GT(depth[at], 0.0f) << x << "," << y;
                const double radius = (camera + d * depth[at]).Magnitude();
                EXPECT_NEAR(radius, 20.5, 1.0) << x << "," << y;
                EXPECT_NE(buffer[at], 0u);
                ++hits;
            }
        }
    EXPECT_GT(hits, 50);
    // Through the middle the headlight meets the surface head on: bright grey, red = green = blue.
    const unsigned int middle = buffer[static_cast<size_t>(30 * size.cx + 40)];
    EXPECT_EQ(middle & 0xFF, (middle >> 8) & 0xFF);
    EXPECT_GT(middle & 0xFF, 80u);
    EXPECT_EQ(camera.pictures, 1);
    EXPECT_EQ(camera.finished, 1);
    int mapSize[2] = {};
    camera.GetParam(10075, mapSize, nullptr);
    EXPECT_EQ(mapSize[0], 80);
    EXPECT_EQ(mapSize[1], 60);
}

TEST_F(PerspectiveRendererTest, BudgetScalesAndBufferSizes)
{
    ASSERT_EQ(caster.InitVolume(), 2);
    caster.SetLastInteractivePass(0.2, 0.15);
    ASSERT_EQ(caster.Pass(camera, 1, 0), 1);
    EXPECT_DOUBLE_EQ(caster.GetCurrentScale(), 0.15); // sqrt(0.0225 x 0.1 / 0.2) = 0.106, raised
    EXPECT_EQ(camera.finished, 0);
    caster.SetLastInteractivePass(0.001, 0.15);
    ASSERT_EQ(caster.Pass(camera, 1, 0), 1);
    EXPECT_DOUBLE_EQ(caster.GetCurrentScale(), 0.7);
    ASSERT_EQ(caster.Pass(camera, 2, 1), 1);
    EXPECT_DOUBLE_EQ(caster.GetCurrentScale(), 0.4); // a final request
    EXPECT_EQ(caster.Pass(camera, 3, 0), 0);

    RECT odd{0, 0, 101, 57};
    relation.view.SetPosition(&odd, 0);
    caster.SetLastInteractivePass(0.2, 0.15);
    ASSERT_EQ(caster.Pass(camera, 1, 0), 1);
    EXPECT_EQ(caster.GetRenderBufferSize().cx, 16);
    EXPECT_EQ(caster.GetRenderBufferSize().cy, 9);
    const int rows[4][2] = {{0, 2}, {2, 4}, {4, 6}, {6, 9}};
    for (int s = 0; s < 4; ++s) {
        int first = 0;
        int last = 0;
        CVMultiThreadedRenderer::CalcRenderingScope(s, 9, 4, first, last, false);
        EXPECT_EQ(first, rows[s][0]);
        EXPECT_EQ(last, rows[s][1]);
    }
}

TEST_F(PerspectiveRendererTest, TransparentFunctionDisabledCameraAndBadMatrices)
{
    ASSERT_EQ(caster.InitVolume(), 2);
    caster.opacity = 0.0f;
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    for (unsigned int p : caster.GetRenderBuffer())
        ASSERT_EQ(p, 0u);
    for (float d : caster.GetDepthMap())
        ASSERT_EQ(d, 0.0f);

    caster.opacity = 0.2f;
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    const std::vector<unsigned int> last = camera.lastPicture;
    ASSERT_FALSE(last.empty());
    // A camera inside the volume looks out through the sphere's centre: no crash, a picture.
    double inside[9] = {0, 0, 5, 0, 0, -1, 0, 1, 0};
    camera.SetParam(34003, inside, nullptr);
    EXPECT_EQ(caster.Pass(camera, 2, 0), 1);
    double outside[9] = {0, 0, 120, 0, 0, -1, 0, 1, 0};
    camera.SetParam(34003, outside, nullptr);
    caster.Pass(camera, 2, 0);

    // A matrix that is no number: logged, no picture, the last one stays.
    ReceivingCamera broken;
    broken.Reset(0);
    int on = 1;
    broken.SetParam(34020, &on, nullptr);
    const int before = camera.pictures;
    relation.Relate(&broken, 80, 60);
    double nan[9] = {std::nan(""), 0, 0, 0, 0, -1, 0, 1, 0};
    broken.SetParam(34003, nan, nullptr);
    EXPECT_EQ(caster.Pass(broken, 2, 0), 0);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back(), "2 CV3DPerspectiveRenderer  : Invalid viewing matrix");
    EXPECT_EQ(camera.pictures, before);
    EXPECT_EQ(camera.lastPicture, last);

    // A camera never placed: a black picture, and the pass fails.
    relation.Relate(&camera, 80, 60);
    CV3DPerspectiveViewingParam off;
    EXPECT_EQ(caster.Pass(off, 2, 0), 0);
    EXPECT_EQ(camera.pictures, before + 1);
    for (unsigned int p : camera.lastPicture)
        ASSERT_EQ(p, 0u);
}

TEST_F(PerspectiveRendererTest, ObjectsMaskTheRendering)
{
    ASSERT_EQ(caster.InitVolume(), 2);
    caster.SetLastInteractivePass(0.001, 1.0);
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    const std::vector<unsigned int> whole = caster.GetRenderBuffer();
    ObjectLayout layout;
    relation.lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
    CVVolumeObject* object = relation.unit->GetVolumeObject();
    ASSERT_NE(object, nullptr);
    object->Reset(1);
    int objects = 0;
    object->GetParam(30100, &objects, nullptr);
    ASSERT_EQ(objects, 1);

    // One object over the whole volume: the same picture.
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    EXPECT_EQ(caster.GetRenderBuffer(), whole);

    // The object cut to the half below x = 32: a writer gets the mask once the pass has given
    // it back, and the next pass finds its first hits on that half alone.
    wchar_t writer[] = L"test";
    CVScatteredVolume<unsigned char>* mask = nullptr;
    object->GetParam(30140, &mask, writer);
    ASSERT_NE(mask, nullptr);
    for (int z = 0; z < SpherePhantom::kSize; ++z)
        for (int y = 0; y < SpherePhantom::kSize; ++y)
            std::fill_n(mask->GetSlice(z) + y * SpherePhantom::kSize + 32, SpherePhantom::kSize - 32, 0);
    object->SetParam(30140, nullptr, writer);
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    const CSize size = caster.GetRenderBufferSize();
    const std::vector<float>& depth = caster.GetDepthMap();
    const CVVect4D eye(0, 0, 120, 1);
    int kept = 0;
    int cut = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const size_t at = static_cast<size_t>(y) * size.cx + x;
            const CVVect4D d = caster.GetRayEquation(x, y);
            if (depth[at] > 0.0f) {
                const CVVect4D hit = caster.GCS2RVS(eye + d * depth[at]);
                EXPECT_LT(hit.x, 32.0) << x << "," << y;
                ++kept;
            } else if (whole[at] != 0) {
                ++cut;
            }
        }
    EXPECT_GT(kept, 20);
    EXPECT_GT(cut, 20);
}

TEST_F(PerspectiveRendererTest, EachObjectIsDrawnInItsOwnColours)
{
    ASSERT_EQ(caster.InitVolume(), 2);
    caster.SetLastInteractivePass(0.001, 1.0);
    ObjectLayout layout;
    relation.lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
    CVVolumeObject* object = relation.unit->GetVolumeObject();
    ASSERT_NE(object, nullptr);
    object->Reset(1);
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    const std::vector<unsigned int> whole = caster.GetRenderBuffer();
    // A second object, both shown; the second left only below x = 32.
    int slot = -1;
    ASSERT_EQ(object->SetParam(30114, &slot, nullptr), 2);
    ASSERT_EQ(slot, 1);
    unsigned char shown = 0x03;
    ASSERT_EQ(object->SetParam(30104, &shown, nullptr), 2);
    wchar_t writer[] = L"test";
    CVScatteredVolume<unsigned char>* mask = nullptr;
    object->GetParam(30140, &mask, writer);
    ASSERT_NE(mask, nullptr);
    for (int z = 0; z < SpherePhantom::kSize; ++z)
        for (int y = 0; y < SpherePhantom::kSize; ++y)
            for (int x = 32; x < SpherePhantom::kSize; ++x)
                mask->GetSlice(z)[y * SpherePhantom::kSize + x] &= static_cast<unsigned char>(~0x02);
    object->SetParam(30140, nullptr, writer);
    // The same colours as the first: the picture does not change.
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    EXPECT_EQ(caster.GetRenderBuffer(), whole);

    // The second object red: where its voxels are hit first the picture is red alone, elsewhere
    // the first object's as before.
    auto* otf = dynamic_cast<CVOTFParam*>(object->GetOTFParamSet()->GetChildParam(1));
    ASSERT_NE(otf, nullptr);
    std::vector<std::uint32_t> red(static_cast<size_t>(otf->GetTableLength()), 0x0000FFu);
    ASSERT_EQ(otf->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kOTFColourTable, 1), red.data(), nullptr), 2);
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    const std::vector<unsigned int> coloured = caster.GetRenderBuffer();
    const CSize size = caster.GetRenderBufferSize();
    const std::vector<float>& depth = caster.GetDepthMap();
    const CVVect4D eye(0, 0, 120, 1);
    int reds = 0, hits = 0, kept = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const size_t at = static_cast<size_t>(y) * size.cx + x;
            if (!(depth[at] > 0.0f))
                continue;
            const double hit = caster.GCS2RVS(eye + caster.GetRayEquation(x, y) * depth[at]).x;
            const unsigned int pixel = coloured[at];
            if (hit < 28.0) {
                // Red lit; the highlight alone adds to every lane.
                const int r = static_cast<int>(pixel >> 16), g = static_cast<int>((pixel >> 8) & 0xFF),
                          b = static_cast<int>(pixel & 0xFF);
                EXPECT_TRUE(g == b && r >= g) << x << "," << y << " " << r << " " << g << " " << b;
                reds += r > g + 40 ? 1 : 0;
                ++hits;
            } else if (hit > 36.0) {
                for (int shift = 0; shift <= 16; shift += 8)
                    EXPECT_LE(std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((whole[at] >> shift) & 0xFF)), 2)
                        << x << "," << y;
                ++kept;
            }
        }
    EXPECT_GT(hits, 20);
    EXPECT_GT(reds, hits * 8 / 10);
    EXPECT_GT(kept, 20);
}

TEST_F(PerspectiveRendererTest, PictureEqualsANumpyCaster)
{
    // Near enough for the sphere to fill much of the view, the box's corners still outside it.
    double near[9] = {0, 0, 70, 0, 0, -1, 0, 1, 0};
    camera.SetParam(34003, near, nullptr);
    ASSERT_EQ(caster.InitVolume(), 2);
    caster.SetLastInteractivePass(0.001, 1.0);
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    const CSize size = caster.GetRenderBufferSize();
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "caster_oracle";
    fs::create_directories(folder);
    std::ofstream setup(folder / "setup.txt");
    setup.precision(17);
    setup << size.cx << " " << size.cy << " 0 0 70\n";
    const CVMatrix4D toVoxel = relation.Volume()->GetCoordinateConverter()->GetMatrixGCStoRVS();
    for (const auto& r : toVoxel.m)
        setup << r[0] << " " << r[1] << " " << r[2] << " " << r[3] << "\n";
    setup << caster.threshold << " " << caster.opacity << " 0.5\n";
    setup << "0 0 -1\n"; // the camera's axis, along which the headlight falls
    setup.close();
    std::vector<double> rays;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const CVVect4D d = caster.GetRayEquation(x, y);
            rays.insert(rays.end(), {d.x, d.y, d.z});
        }
    auto write = [&folder](const char* name, const void* data, size_t bytes) {
        std::ofstream(folder / name, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
    };
    write("rays.f64", rays.data(), rays.size() * sizeof(double));
    write("picture.u32", caster.GetRenderBuffer().data(), caster.GetRenderBuffer().size() * 4);
    write("depth.f32", caster.GetDepthMap().data(), caster.GetDepthMap().size() * 4);
    std::string output;
    ASSERT_EQ(testkit::RunPython(testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "caster_oracle.py") + " " +
                                     testkit::Quote(folder),
                                 &output),
              0)
        << output;
    double close = 0, along = 0;
    int hits = 0;
    std::istringstream(output) >> close >> along >> hits;
    EXPECT_GE(close, 0.99) << output;
    EXPECT_GE(along, 0.99) << output;
    EXPECT_GT(hits, 200) << output;
}

TEST_F(PerspectiveRendererTest, RaysThatCannotAdvanceEnd)
{
    ASSERT_EQ(caster.InitVolume(), 2);
    caster.SetLastInteractivePass(0.001, 1.0);
    ASSERT_EQ(caster.Pass(camera, 2, 0), 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // From the camera at z = 120: rays with components that are exactly 0 cross empty blocks
    // parallel to their faces, leave through the low faces, or do not move at all.
    struct Ray {
        CVVect4D direction;
        bool lit;
    };
    const Ray rays[] = {
        {CVVect4D(0, 0, -1, 0), true},        // along the axis through the sphere's centre
        {CVVect4D(0, 0.25, -1, 0), false},    // x 0, passing beside the sphere through air
        {CVVect4D(0.1, 0, -1, 0), true},      // y 0
        {CVVect4D(-0.25, 0, -1, 0), false},   // out through the low x face
        {CVVect4D(0, -0.25, -1, 0), false},   // out through the low y face
        {CVVect4D(0, 0, 0, 0), false},        // no direction
        {CVVect4D(nan, nan, nan, 0), false},  // undefined after a turn
        {CVVect4D(inf, 0, -1, 0), false},
    };
    for (const Ray& ray : rays) {
        CVVect4D d = ray.direction;
        const double length = d.Magnitude();
        if (length > 0.0 && std::isfinite(length))
            d = CVVect4D(d.x / length, d.y / length, d.z / length, 0.0);
        float entry = 90.0f, exit = 150.0f;
        caster.GetEntryExitPoints(d, &entry, &exit);
        std::atomic<bool> done{false};
        int pixel = -1;
        float depth = -1.0f;
        std::thread trace([&] {
            pixel = caster.TraceRay(entry, exit, d, &depth);
            done = true;
        });
        const bool ended = testkit::WaitUntil([&] { return done.load(); }, std::chrono::seconds(20));
        if (!ended) {
            trace.detach();
            FAIL() << "the ray " << ray.direction.x << " " << ray.direction.y << " " << ray.direction.z << " never ended";
        }
        trace.join();
        EXPECT_EQ(pixel != 0, ray.lit) << ray.direction.x << " " << ray.direction.y << " " << ray.direction.z;
        EXPECT_EQ(depth > 0.0f, ray.lit);
    }
    // The axis ray sees what a ray a hair off the axis sees.
    float entry = 0, exit = 0, depth = 0, nearDepth = 0;
    const CVVect4D axis(0, 0, -1, 0);
    CVVect4D tilted(1e-9, 1e-9, -1, 0);
    ASSERT_EQ(caster.GetEntryExitPoints(axis, &entry, &exit), 1);
    const int onAxis = caster.TraceRay(entry, exit, axis, &depth);
    ASSERT_EQ(caster.GetEntryExitPoints(tilted, &entry, &exit), 1);
    EXPECT_EQ(caster.TraceRay(entry, exit, tilted, &nearDepth), onAxis);
    EXPECT_NEAR(depth, nearDepth, 1e-3);
}

TEST_F(PerspectiveRendererTest, LightAndMaterialReachTheColour)
{
    double near[9] = {0, 0, 70, 0, 0, -1, 0, 1, 0};
    camera.SetParam(34003, near, nullptr);
    ASSERT_EQ(caster.InitVolume(), 2);
    caster.opacity = 1.0f;
    auto picture = [this]() {
        caster.SetLastInteractivePass(0.001, 1.0);
        EXPECT_EQ(caster.Pass(camera, 2, 0), 1);
        return caster.GetRenderBuffer();
    };
    auto grey = [](const std::vector<unsigned int>& p, int x, int y) {
        return static_cast<int>(p[static_cast<size_t>(y * 80 + x)] & 0xFF);
    };
    const std::vector<unsigned int> head = picture();
    // The sphere's middle faces the camera; (32, 30) lies on its flank, seen at a slant.
    const int middle = grey(head, 40, 30), flank = grey(head, 32, 30);
    ASSERT_GT(middle, flank);

    // A light from the camera's side lights the flank and leaves the middle with the ambient part.
    CVLightParam light;
    double side[3] = {1.0, 0.0, 0.0};
    light.SetParam(34017, side, nullptr);
    caster.SetLighting(&light, nullptr);
    const std::vector<unsigned int> sideways = picture();
    EXPECT_LT(grey(sideways, 40, 30), middle / 2);
    EXPECT_GT(grey(sideways, 32, 30), flank);

    // A material of a quarter of the diffuse and ambient colour and no highlight: a quarter as bright.
    CVMaterialParam material;
    VMATERIAL_RECORD dim{};
    dim.diffuse = dim.ambient = VLIGHT_COLOR{0.25f, 0.25f, 0.25f, 1.0f};
    dim.power = 128.0f;
    material.SetParam(34011, &dim, nullptr);
    caster.SetLighting(nullptr, &material);
    const std::vector<unsigned int> dimmed = picture();
    EXPECT_NEAR(grey(dimmed, 32, 30), flank / 4, 3);
    EXPECT_LE(grey(dimmed, 40, 30), middle / 4 + 1);

    // Both null: the headlight again.
    caster.SetLighting(nullptr, nullptr);
    EXPECT_EQ(picture(), head);
}

// Records the pictures the render thread hands over: 0 interactive, 1 refined.
class RecordingCamera : public CV3DPerspectiveViewingParam {
public:
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) != 10410)
            return CV3DPerspectiveViewingParam::SetParam(id, value, extra);
        const std::lock_guard<std::mutex> lock(m_lock);
        m_finished.push_back(extra != nullptr ? *static_cast<int*>(extra) : -1);
        return 2;
    }
    std::vector<int> Finished()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_finished;
    }

private:
    std::mutex m_lock;
    std::vector<int> m_finished;
};

TEST(PerspectiveRendererThreadTest, ANewerCameraSupersedesTheRefinement)
{
    SpherePhantom sphere;
    VolumeRelation relation(SpherePhantom::kSize, SpherePhantom::kSize, SpherePhantom::kSize, 1.0, 1.0);
    std::vector<long long> offsets;
    for (int k = 0; k < SpherePhantom::kSize; ++k)
        offsets.push_back(2LL * k * SpherePhantom::kSize * SpherePhantom::kSize);
    relation.Volume()->SetSamples(reinterpret_cast<const unsigned char*>(sphere.voxels.data()), SpherePhantom::kSize,
                                  SpherePhantom::kSize, 2, 0, 2000, offsets);
    RecordingCamera camera;
    relation.relations.parameter = &camera;
    relation.Relate(&camera, 80, 60);
    double place[9] = {0, 0, 120, 0, 0, -1, 0, 1, 0};
    camera.SetParam(34003, place, nullptr);
    TestCaster caster(4);
    ASSERT_EQ(caster.InitVolume(), 2);
    ASSERT_EQ(caster.Start(), 2);
    // While the first request's interactive pass runs, the camera turns and asks again: that
    // pass still shows, its refinement is never rendered, the newer request is refined.
    std::atomic<int> passes{0};
    caster.preparing = [&] {
        if (passes.fetch_add(1) == 0) {
            double turned[9] = {0, 120, 0, 0, -1, 0, 0, 0, 1};
            camera.SetParam(34003, turned, nullptr);
            caster.InsertQueueToRender(camera.Duplicate(), 0, 0, 1);
        }
    };
    caster.InsertQueueToRender(camera.Duplicate(), 0, 0, 1);
    ASSERT_TRUE(testkit::WaitUntil([&] {
        const std::vector<int> finished = camera.Finished();
        return std::find(finished.begin(), finished.end(), 1) != finished.end();
    }));
    caster.Stop();
    EXPECT_EQ(camera.Finished(), (std::vector<int>{0, 0, 1}));
}

TEST(PerspectiveRendererAloneTest, WithoutAVolumeNothingStarts)
{
    ScopedLookups lookups;
    TestCaster caster;
    EXPECT_EQ(caster.InitVolume(), 0);
    EXPECT_EQ(caster.ValidateParameters(), 0);
    CV3DPerspectiveViewingParam camera;
    // Requests before the volume are dropped with their snapshot.
    caster.InsertQueueToRender(camera.Duplicate(), 0, 0, 0);
    EXPECT_EQ(caster.Pass(camera, 1, 0), 0);
}
