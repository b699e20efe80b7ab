// What the curved MPR tool does on every mouse move while a curve is edited: the samples of a
// 20-point curve across a 512-pixel axial view (about 1,000, one a unit apart in gantry space)
// and its depth axis, both handed to the unit; beside numpy resampling the same sparse polyline
// by arc length (cumulative sums and interpolation, vectorised) in one Python process.
// And its batch making: 36 copies of the curve, their geometry and scout pictures, beside
// ImageMagick making the same 36 scout pictures (scaled view picture, copy drawn) in one run.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include "mpr/VUICurveMPR.h"
#include "tool3d_demo/DemoScene.h"

#include "api/framework/VCoordinateConverter.h"
#include "api/framework/VPolylineSampler.h"
#include "api/render2d/VDib.h"
#include "api/render3d/VVolumeData.h"
#include "base/PtrArray.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct CurveFixture {
    benchkit::ScratchFolder folder{"bench-curve-mpr"};
    tool3d::ToolHost host;
    tool3d::ToolWindow toolWindow;
    tool3d::DemoScene scene{host, tool3d::SceneOptions()};
    CVUICurveMPR* tool = nullptr;
    std::string polyline;
    std::string script;
    int samples = 0;

    CurveFixture()
    {
        scene.Relate(nullptr, &toolWindow);
        CRect rect(0, 0, tool3d::DemoScene::kSide, tool3d::DemoScene::kSide);
        scene.GetView()->SetPosition(&rect, 0);
        scene.Start();
        tool = dynamic_cast<CVUICurveMPR*>(scene.GetTool());
        const CVMatrix4D toNvs = tool3d::DemoScene::PlaneMatrix("axial").Inverse();
        CVCurve gantry;
        for (int k = 0; k < 20; ++k) {
            const double x = 20 + 24.5 * k, y = 256 + (k % 2 == 0 ? -20 : 20);
            tool->GetCurve().AddPoint(x, y, 0.0);
            const CVVect4D g = scene.GetData()->GetVolumeData()->GetCoordinateConverter()->ConvertNVStoGCS(
                toNvs * CVVect4D(x, y, 0.0, 1.0));
            gantry.AddPoint(g.x, g.y, g.z);
        }
        CPtrArray sparse;
        const int count = gantry.GetSparsePoint(&sparse);
        polyline = (folder.path() / "polyline.txt").string();
        std::ofstream out(polyline);
        out.precision(17);
        for (int k = 0; k < count; ++k) {
            const auto* p = static_cast<CVPoint3D<double>*>(sparse[k]);
            out << p->x << ' ' << p->y << ' ' << p->z << '\n';
        }
        CVPolylineSampler::FreePointArray(&sparse);
        script = (folder.path() / "peer.py").string();
        std::ofstream(script) << "import sys, time\n"
                                 "import numpy as np\n"
                                 "poly = np.loadtxt(sys.argv[1])\n"
                                 "rounds = 2000\n"
                                 "start = time.perf_counter()\n"
                                 "for _ in range(rounds):\n"
                                 "    seg = np.sqrt((np.diff(poly, axis=0) ** 2).sum(axis=1))\n"
                                 "    arc = np.concatenate([[0.0], np.cumsum(seg)])\n"
                                 "    t = np.arange(0.0, arc[-1], 1.0)\n"
                                 "    out = np.stack([np.interp(t, arc, poly[:, k]) for k in range(3)], axis=1)\n"
                                 "print((time.perf_counter() - start) / rounds)\n";
    }
};

CurveFixture& Shared()
{
    static CurveFixture fixture;
    return fixture;
}

void BM_CurveSamples_Gorvane(benchmark::State& state)
{
    CurveFixture& f = Shared();
    for (auto _ : state) {
        if (f.tool->MakeSamplePoint() != 2) {
            state.SkipWithError("no samples were sent");
            return;
        }
        f.host.unit.ClearWrites();
    }
}
BENCHMARK(BM_CurveSamples_Gorvane)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CurveSamples_numpy(benchmark::State& state)
{
    CurveFixture& f = Shared();
    benchkit::RunTimedPeer(state, "/usr/bin/python3 '" + f.script + "' '" + f.polyline + "'", "numpy did not run");
}
BENCHMARK(BM_CurveSamples_numpy)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3);

// The ImageMagick command that makes the 36 scouts of the batch: the picture scaled once, each
// copy drawn over it and written.
std::string ScoutCommand(CurveFixture& f)
{
    const std::string picture = (f.folder.path() / "picture.bmp").string();
    CVDib dib = tool3d::DemoScene::Picture();
    dib.Write(CString(picture.c_str()), 0);
    CPtrArray sparse;
    const int count = f.tool->GetCurve().GetSparsePoint(&sparse);
    const CRect scout = f.tool->GetScoutRect();
    std::ostringstream command;
    command << "convert '" << picture << "' -filter Triangle -resize " << scout.Width() << "x" << scout.Height()
            << "! -write mpr:view +delete";
    for (int i = 0; i < 36; ++i) {
        const int k = i - 18;
        command << " mpr:view +antialias -fill none -stroke '#00ff00' -strokewidth 2 -draw 'polyline";
        for (int j = 0; j < count; ++j) {
            const auto* p = static_cast<CVPoint3D<double>*>(sparse[j]);
            command << ' ' << static_cast<int>(p->x * 0.3) << ',' << static_cast<int>((p->y + k * 4.3) * 0.3);
        }
        command << "' -write '" << (f.folder.path() / ("scout" + std::to_string(i) + ".bmp")).string() << "' +delete";
    }
    command << " mpr:view null:";
    CVPolylineSampler::FreePointArray(&sparse);
    return command.str();
}

void BM_BatchMake_Gorvane(benchmark::State& state)
{
    CurveFixture& f = Shared();
    f.tool->SetBatchMPRInfo(36, 3.0, 0.0);
    for (auto _ : state) {
        if (f.tool->ProcessMake() != 2) {
            state.SkipWithError("the batch was not made");
            return;
        }
        f.host.unit.ClearWrites();
    }
}
BENCHMARK(BM_BatchMake_Gorvane)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BatchMake_ImageMagick(benchmark::State& state)
{
    CurveFixture& f = Shared();
    f.tool->SetBatchMPRInfo(36, 3.0, 0.0);
    f.tool->ProcessMake();
    const std::string script = (f.folder.path() / "scouts.sh").string();
    std::ofstream(script) << ScoutCommand(f) << "\n";
    const std::string command = "/bin/sh '" + script + "'";
    for (auto _ : state) {
        const double ms = benchkit::PeerProcessMs(command);
        if (ms < 0) {
            state.SkipWithError("ImageMagick did not run");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_BatchMake_ImageMagick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Measured with the spline's weights kept across spans, the walk without a call a position
    // and two-pixel round pens set directly (outputs the same bits), on the 15-core machine
    // under a load of 16 to 28, best of 10 rounds, old and new libraries in turns: the samples
    // 29.1-29.9 us before, 20.0-21.1 us after; the batch 29.4-30.4 ms before, 11.1-12.7 ms
    // after. Ratios in three whole runs: 0.33-0.47 and 0.095-0.115 (quiet before: 0.64, 0.38).
    reporter.printRatio("samples of a 20-point curve across a 512-pixel view, both writes", "Gorvane / numpy",
                        "BM_CurveSamples_Gorvane/real_time", "BM_CurveSamples_numpy/iterations:3/manual_time",
                        "at most 0.5, and under 1000 us a mouse move");
    reporter.printRatio("36 batch copies of the curve with scouts on a 512-pixel view", "Gorvane / ImageMagick",
                        "BM_BatchMake_Gorvane/real_time", "BM_BatchMake_ImageMagick/iterations:3/manual_time",
                        "at most 0.2");
    benchmark::Shutdown();
    return 0;
}
