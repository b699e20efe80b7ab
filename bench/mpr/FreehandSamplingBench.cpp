// What the freehand MPR tool does on each mouse move once a path is drawn: a 500-point path
// across a 512-pixel axial view taken to gantry space, resampled one unit apart by arc length
// (about 1,700 samples) and handed to the unit in the volume's own coordinates with the depth
// axis, and the path itself stored in normalised volume coordinates; beside numpy resampling the
// same gantry polyline (cumulative sums and interpolation, vectorised) in a loop that times
// itself, each side by its best of a few rounds. The ratio is printed by the MPR bench's main.
#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include "mpr/VUIFreehandMPR.h"
#include "tool3d_demo/DemoScene.h"

#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "base/PtrArray.h"
#include "ui/WinUserConst.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace freehandsamplingbench {

constexpr int kRounds = 5;

// The unit as the MPR unit takes a step: it copies the samples and the stored path and keeps
// nothing else, without the test host's record of every write.
class StepUnit : public CVParameter {
public:
    explicit StepUnit(CVParameter& host) : m_host(host) {}
    int GetParam(std::uint64_t id, void* value, void* extra) override { return m_host.GetParam(id, value, extra); }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        (void)extra;
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == corbant::kMPRSamples && value != nullptr) {
            const auto* array = static_cast<const CPtrArray*>(value);
            samples.resize(static_cast<std::size_t>(array->GetSize()));
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = *static_cast<const CVPoint3D<double>*>(array->GetAt(static_cast<INT_PTR>(i)));
        } else if (param == corbant::kMPRFreehand && value != nullptr) {
            path = *static_cast<const CVFreehandLine*>(value);
        }
        return 2;
    }
    std::vector<CVPoint3D<double>> samples;
    CVFreehandLine path;

private:
    CVParameter& m_host;
};

struct Fixture {
    benchkit::ScratchFolder folder{"bench-freehand-mpr"};
    tool3d::ToolHost host;
    tool3d::ToolWindow toolWindow;
    tool3d::DemoScene scene{host, Options()};
    CVUIFreehandMPR* tool = nullptr;
    std::string script;

    static tool3d::SceneOptions Options()
    {
        tool3d::SceneOptions options;
        options.tool = "freehand";
        return options;
    }

    Fixture()
    {
        scene.Relate(nullptr, &toolWindow);
        CRect rect(0, 0, tool3d::DemoScene::kSide, tool3d::DemoScene::kSide);
        scene.GetView()->SetPosition(&rect, 0);
        scene.Start();
        tool = dynamic_cast<CVUIFreehandMPR*>(scene.GetTool());
        Draw();
        WritePeer();
    }

    // A stroke of 500 points, each more than 2 pixels from the last, the way a drag lays it.
    void Draw()
    {
        tool3d::HostView* view = scene.GetView();
        POINT p{20, 256};
        view->Dragging(0, &p);
        view->StartDragging(MK_LBUTTON, &p);
        POINT last = p;
        int laid = 1;
        for (double t = 0.0; laid < 500 && t < 1.0; t += 1e-4) {
            POINT q{static_cast<LONG>(20 + 470 * t), static_cast<LONG>(256 + 200 * std::sin(t * 40.0))};
            if (std::hypot(q.x - last.x, q.y - last.y) > 2.5) {
                view->Dragging(MK_LBUTTON, &q);
                last = q;
                ++laid;
            }
        }
        view->EndDragging(MK_LBUTTON, &p);
    }

    CVCoordinateConverter& Converter() { return *scene.GetData()->GetVolumeData()->GetCoordinateConverter(); }

    // The peer's polyline is the path in gantry space at the view's depth, as ours is.
    void WritePeer()
    {
        if (tool == nullptr)
            return;
        const std::string polyline = (folder.path() / "polyline.txt").string();
        std::ofstream out(polyline);
        out.precision(17);
        const CVMatrix4D toNvs = tool3d::DemoScene::PlaneMatrix("axial").Inverse();
        for (int i = 0; i < tool->GetPath().GetNumPoint(); ++i) {
            const CVPoint3D<double> p = tool->GetPath().GetPointAt(i);
            const CVVect4D g = Converter().ConvertNVStoGCS(toNvs * CVVect4D(p.x, p.y, 0.0, 1.0));
            out << g.x << ' ' << g.y << ' ' << g.z << '\n';
        }
        script = (folder.path() / "peer.py").string();
        // Each side's best round: on a shared machine a burst of other work lands in some rounds
        // of one side and not the other.
        std::ofstream(script) << "import sys, time\n"
                                 "kRounds = " << freehandsamplingbench::kRounds << "\n"
                                 "import numpy as np\n"
                                 "poly = np.loadtxt(sys.argv[1])\n"
                                 "calls = int(sys.argv[2])\n"
                                 "best = None\n"
                                 "for _ in range(kRounds):\n"
                                 "    start = time.perf_counter()\n"
                                 "    for _ in range(calls):\n"
                                 "        seg = np.sqrt((np.diff(poly, axis=0) ** 2).sum(axis=1))\n"
                                 "        arc = np.concatenate([[0.0], np.cumsum(seg)])\n"
                                 "        t = np.arange(0.0, arc[-1], 1.0)\n"
                                 "        out = np.stack([np.interp(t, arc, poly[:, k]) for k in range(3)], axis=1)\n"
                                 "    took = (time.perf_counter() - start) / calls\n"
                                 "    best = took if best is None else min(best, took)\n"
                                 "print(best)\n";
        script = "/usr/bin/python3 " + benchkit::ShellQuoted(script) + " " + benchkit::ShellQuoted(polyline) + " ";
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

} // namespace freehandsamplingbench

namespace {

void BM_FreehandStep_Gorvane(benchmark::State& state)
{
    freehandsamplingbench::Fixture& f = freehandsamplingbench::Shared();
    if (f.tool == nullptr || f.tool->GetPath().GetNumPoint() != 500) {
        state.SkipWithError("the stroke did not lay 500 points");
        return;
    }
    freehandsamplingbench::StepUnit unit(f.host.unit);
    for (auto& entry : f.host.relations.entries)
        if (entry.params == &f.host.unit)
            entry.params = &unit;
    constexpr int kCalls = 10;
    bool sent = true;
    for (auto _ : state) {
        double best = 0.0;
        for (int round = 0; sent && round < freehandsamplingbench::kRounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; sent && i < kCalls; ++i)
                sent = f.tool->MakeSamplePoint() == 2 && f.tool->SetFreehandToParam() == 2;
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCalls;
            best = round == 0 ? took : std::min(best, took);
        }
        if (!sent) {
            state.SkipWithError("nothing was sent");
            break;
        }
        state.SetIterationTime(best);
    }
    state.counters["samples"] = static_cast<double>(unit.samples.size());
    for (auto& entry : f.host.relations.entries)
        if (entry.params == &unit)
            entry.params = &f.host.unit;
}
BENCHMARK(BM_FreehandStep_Gorvane)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

void BM_FreehandStep_numpy(benchmark::State& state)
{
    freehandsamplingbench::Fixture& f = freehandsamplingbench::Shared();
    if (f.script.empty()) {
        state.SkipWithError("no polyline");
        return;
    }
    benchkit::RunTimedPeer(state, f.script + "40", "numpy did not run");
}
BENCHMARK(BM_FreehandStep_numpy)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(5);

} // namespace
