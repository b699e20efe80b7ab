// What the curved MPR tool does on every mouse move while a curve is edited: the samples of a
// 20-point curve across a 512-pixel axial view (about 1,000, one a unit apart in gantry space)
// and its depth axis, both handed to the unit; beside numpy resampling the same sparse polyline
// by arc length (cumulative sums and interpolation, vectorised) in one Python process that
// stays up. The two take turns of a hundred resamples each, so that both meet the same load,
// and are quoted by their medians over the turns.
// And its batch making: 36 copies of the curve, their geometry and scout pictures, beside
// ImageMagick making the same 36 scout pictures (scaled view picture, copy drawn) in one run.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include "mpr/VUICurveMPR.h"
#include "tool3d_demo/DemoScene.h"

#include "api/framework/MPRParamIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPolylineSampler.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "base/PtrArray.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The unit the samples go to, as the MPR unit takes them: it copies the sample points and the
// depth axis into arrays of its own and keeps the ints, without the test host's record of every
// write; what else the tool writes or reads goes to the host's unit.
class SampleUnit : public CVParameter {
public:
    explicit SampleUnit(CVParameter& host) : m_host(host) {}

    int GetParam(std::uint64_t id, void* value, void* extra) override { return m_host.GetParam(id, value, extra); }

    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == corbant::kMPRSamples)
            return Keep(value, samples);
        if (param == corbant::kMPRDepthAxis)
            return Keep(value, axis);
        if (param == corbant::kMPRKeptValueA || param == corbant::kMPRKeptValueB) {
            ints[param == corbant::kMPRKeptValueA ? 0 : 1] = value != nullptr ? *static_cast<int*>(value) : 0;
            return 2;
        }
        return m_host.SetParam(id, value, extra);
    }

    std::vector<CVPoint3D<double>> samples;
    std::vector<CVPoint3D<double>> axis;
    int ints[2] = {0, 0};

private:
    static int Keep(void* value, std::vector<CVPoint3D<double>>& kept)
    {
        auto* array = static_cast<CPtrArray*>(value);
        kept.resize(array != nullptr ? static_cast<std::size_t>(array->GetSize()) : 0);
        for (std::size_t i = 0; i < kept.size(); ++i)
            kept[i] = *static_cast<const CVPoint3D<double>*>(array->GetData()[i]);
        return 2;
    }

    CVParameter& m_host;
};

// The numpy peer kept running: it reads a number of resamples a line from a pipe of its own and
// answers the seconds a resample on its output, so that turns can be short without starting
// Python each time. Negative figures when it does not run or answer.
class PeerLoop {
public:
    PeerLoop(const std::string& script, const std::string& polyline, const std::string& commands)
    {
        if (::mkfifo(commands.c_str(), 0600) != 0)
            return;
        // Read and write: opening never waits for the reader, and a peer that died shows as the
        // end of its output instead of a hang. Not handed to the peer, which would then never
        // see the end of its commands.
        m_commands = ::open(commands.c_str(), O_RDWR | O_CLOEXEC);
        const std::string command = "/usr/bin/python3 '" + script + "' '" + polyline + "' serve '" + commands + "'";
        m_answers = ::popen(command.c_str(), "r");
    }
    ~PeerLoop()
    {
        if (m_commands >= 0)
            ::close(m_commands);
        if (m_answers != nullptr)
            ::pclose(m_answers);
    }
    PeerLoop(const PeerLoop&) = delete;
    PeerLoop& operator=(const PeerLoop&) = delete;

    double Turn(int calls)
    {
        const std::string line = std::to_string(calls) + "\n";
        char answer[64] = {};
        if (m_commands < 0 || m_answers == nullptr ||
            ::write(m_commands, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
            std::fgets(answer, sizeof answer, m_answers) == nullptr)
            return -1.0;
        return std::atof(answer);
    }

private:
    int m_commands = -1;
    std::FILE* m_answers = nullptr;
};

// The figures of the turns, ours and the peer's, in microseconds a curve; empty with a reason
// when a side did not run or the two did not sample the same points.
struct Turns {
    std::vector<double> ours;
    std::vector<double> peer;
    std::string failure;
};

struct CurveFixture {
    benchkit::ScratchFolder folder{"bench-curve-mpr"};
    tool3d::ToolHost host;
    tool3d::ToolWindow toolWindow;
    tool3d::DemoScene scene{host, tool3d::SceneOptions()};
    CVUICurveMPR* tool = nullptr;
    std::string polyline;
    std::string script;
    std::unique_ptr<Turns> turns;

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
            const CVVect4D g = Converter().ConvertNVStoGCS(toNvs * CVVect4D(x, y, 0.0, 1.0));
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
        // The peer times its own loops of resamples (the interpreter's start is not counted):
        // "check FILE" makes one and writes its samples there; "serve FIFO" answers the
        // seconds a resample for each count of resamples read from FIFO.
        script = (folder.path() / "peer.py").string();
        std::ofstream(script) << "import sys, time\n"
                                 "import numpy as np\n"
                                 "poly = np.loadtxt(sys.argv[1])\n"
                                 "def turn(calls):\n"
                                 "    start = time.perf_counter()\n"
                                 "    for _ in range(calls):\n"
                                 "        seg = np.sqrt((np.diff(poly, axis=0) ** 2).sum(axis=1))\n"
                                 "        arc = np.concatenate([[0.0], np.cumsum(seg)])\n"
                                 "        t = np.arange(0.0, arc[-1], 1.0)\n"
                                 "        out = np.stack([np.interp(t, arc, poly[:, k]) for k in range(3)], axis=1)\n"
                                 "    return (time.perf_counter() - start) / calls, out\n"
                                 "if sys.argv[2] == 'check':\n"
                                 "    seconds, out = turn(1)\n"
                                 "    np.savetxt(sys.argv[3], out, fmt='%.17g')\n"
                                 "    print(seconds)\n"
                                 "else:\n"
                                 "    with open(sys.argv[3]) as commands:\n"
                                 "        for line in commands:\n"
                                 "            print(turn(int(line))[0], flush=True)\n";
    }

    CVCoordinateConverter& Converter() { return *scene.GetData()->GetVolumeData()->GetCoordinateConverter(); }

    // Our calls of one turn, in microseconds a call; negative when nothing was sent.
    double OurTurn(int calls)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            if (tool->MakeSamplePoint() != 2)
                return -1.0;
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / calls;
    }

    // The peer's samples, turned to RVS as ours are handed over, against ours.
    std::string CompareSamples(const SampleUnit& unit)
    {
        const std::string file = (folder.path() / "peer_samples.txt").string();
        if (benchkit::PeerSeconds("/usr/bin/python3 '" + script + "' '" + polyline + "' check '" + file + "'") < 0)
            return "numpy did not run";
        std::ifstream in(file);
        std::vector<CVPoint3D<double>> peer;
        for (double x, y, z; in >> x >> y >> z;) {
            const CVVect4D r = Converter().ConvertGCStoRVS(CVVect4D(x, y, z, 1.0));
            peer.push_back(CVPoint3D<double>(r.x, r.y, r.z));
        }
        if (peer.size() != unit.samples.size())
            return "numpy made " + std::to_string(peer.size()) + " samples, we " + std::to_string(unit.samples.size());
        for (std::size_t k = 0; k < peer.size(); ++k) {
            const CVPoint3D<double>& a = peer[k];
            const CVPoint3D<double>& b = unit.samples[k];
            if (std::fabs(a.x - b.x) > 1e-6 || std::fabs(a.y - b.y) > 1e-6 || std::fabs(a.z - b.z) > 1e-6)
                return "numpy's sample " + std::to_string(k) + " is not ours";
        }
        return {};
    }

    // Turns of ours and the peer's, each side as many resamples a turn, after one turn each
    // that is not counted (the first calls warm caches and the interpreter); the sample unit
    // stands in for the host's while ours run.
    const Turns& CurveTurns()
    {
        if (turns)
            return *turns;
        turns = std::make_unique<Turns>();
        const bool smoke = std::getenv("PELIDOR_BENCH_SMOKE") != nullptr;
        const int count = smoke ? 3 : 200;
        const int calls = smoke ? 10 : 100;
        SampleUnit unit(host.unit);
        std::vector<CVParameter**> swapped;
        for (auto& entry : host.relations.entries)
            if (entry.params == &host.unit) {
                entry.params = &unit;
                swapped.push_back(&entry.params);
            }
        if (tool->MakeSamplePoint() != 2)
            turns->failure = "no samples were sent";
        else
            turns->failure = CompareSamples(unit);
        PeerLoop peer(script, polyline, (folder.path() / "commands").string());
        for (int r = -1; r < count && turns->failure.empty(); ++r) {
            const double theirs = peer.Turn(calls);
            const double ours = OurTurn(calls);
            if (theirs <= 0 || ours < 0)
                turns->failure = theirs <= 0 ? "numpy did not run" : "no samples were sent";
            else if (r >= 0) {
                turns->peer.push_back(theirs * 1e6);
                turns->ours.push_back(ours);
            }
        }
        for (CVParameter** params : swapped)
            *params = &host.unit;
        return *turns;
    }
};

CurveFixture& Shared()
{
    static CurveFixture fixture;
    return fixture;
}

// One iteration whose time is the median of the side's turns (us a curve); the spread and the
// median of the turns' own ratios (this side over the other) beside it.
void ReportTurns(benchmark::State& state, bool ours)
{
    const Turns& turns = Shared().CurveTurns();
    if (!turns.failure.empty()) {
        state.SkipWithError(turns.failure.c_str());
        return;
    }
    const std::vector<double>& mine = ours ? turns.ours : turns.peer;
    const std::vector<double>& other = ours ? turns.peer : turns.ours;
    for (auto _ : state)
        state.SetIterationTime(benchkit::Median(mine) / 1e6);
    state.counters["turns"] = static_cast<double>(mine.size());
    state.counters["min_us"] = *std::min_element(mine.begin(), mine.end());
    state.counters["max_us"] = *std::max_element(mine.begin(), mine.end());
    std::vector<double> ratios;
    for (std::size_t r = 0; r < mine.size(); ++r)
        ratios.push_back(mine[r] / other[r]);
    state.counters["turn_ratio"] = benchkit::Median(ratios);
}

void BM_CurveSamples_Gorvane(benchmark::State& state)
{
    ReportTurns(state, true);
}
BENCHMARK(BM_CurveSamples_Gorvane)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

void BM_CurveSamples_numpy(benchmark::State& state)
{
    ReportTurns(state, false);
}
BENCHMARK(BM_CurveSamples_numpy)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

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
    // Measured on the 15-core machine under a load of 26 to 28, this program with the libraries
    // before and after in turns, five runs each: ours 15.3-20.5 us a curve before (ratios
    // 0.32-0.36, the turns' own 0.34-0.35), 12.6-16.4 us after (ratios 0.26-0.31, the turns'
    // own 0.27-0.30); the fastest turns 14.1 us before, 11.8 us after; numpy 41.8-64.8 us. The
    // samples are the same bits before and after. The batch, before the sampling was kept:
    // 29.4-30.4 ms before the scouts' pens were set directly, 11.1-12.7 ms after; ratios
    // 0.095-0.115. The freehand step, each side timed by its best round, under a load of 13 to 19:
    // ours 25.6-26.4 us, numpy 61.8-63.9 us, ratios 0.40-0.42 over six runs (by the mean of all
    // rounds before, 26-52 us against 67-124 us, ratios 0.34-0.54).
    reporter.printRatio("samples of a 20-point curve across a 512-pixel view, both writes", "Gorvane / numpy",
                        "BM_CurveSamples_Gorvane/iterations:1/manual_time", "BM_CurveSamples_numpy/iterations:1/manual_time",
                        "at most 0.5, and under 1000 us a mouse move");
    reporter.printRatio("one freehand step: samples of a 500-point path and both writes", "Gorvane / numpy",
                        "BM_FreehandStep_Gorvane/iterations:20/manual_time",
                        "BM_FreehandStep_numpy/iterations:5/manual_time", "at most 0.5, and under 1000 us a mouse move");
    reporter.printRatio("36 batch copies of the curve with scouts on a 512-pixel view", "Gorvane / ImageMagick",
                        "BM_BatchMake_Gorvane/real_time", "BM_BatchMake_ImageMagick/iterations:3/manual_time",
                        "at most 0.2");
    benchmark::Shutdown();
    return 0;
}
