// The volume of interest's scout images of a rotating batch of 36 on a 512-pixel view (a
// compass, its letters, the fan of 36 directions and the marker, one picture each), beside
// ImageMagick drawing the same 36 compasses in one convert run.
#include "common/RatioReporter.h"
#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane/V3DView.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VParamCrop.h"
#include "view3d/VUIVOI3D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kView = 512;
constexpr int kImages = 36;
// Degrees between neighbouring directions: 36 images at 10.0 make one full turn, so the fan drawn
// for convert has no repeated direction.
constexpr double kStep = 10.0;

// The view's parameter: a crop parameter behind an identity viewing matrix and a batch switch
// for the view; the scouts it is handed are counted, not kept.
class ScoutParam : public CVParamCrop {
public:
    ScoutParam() : CVParamCrop(nullptr) { Reset(0); }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // The 64-bit id is reduced to its plain number before the comparison. A null value, like
        // an id not handled here, falls through to the base class.
        const unsigned int which = CVParamIDGen::FetchID(id);
        if (which == 10051 && value != nullptr) {
            *static_cast<CVMatrix4D*>(value) = CVMatrix4D();
            return 2;
        }
        if (which == 45009 && value != nullptr) {
            // The switch reads as 1; the second output is optional and is written only when the
            // caller passes one.
            static_cast<int*>(value)[0] = 1;
            if (extra != nullptr)
                *static_cast<int*>(extra) = 0;
            return 2;
        }
        return CVParamCrop::GetParam(id, value, extra);
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) == 45001) {
            // The base class is not told of this id, so the count is its only effect. The timed
            // loop compares it with kImages.
            ++scouts;
            return 2;
        }
        return CVParamCrop::SetParam(id, value, extra);
    }
    int scouts = 0;
};

// A concrete view whose overrides do no work: commands, menu, redraw and batch control return
// fixed codes, and no cell view is created.
class ScoutView : public CV3DView {
public:
    ScoutView() : CV3DView(0)
    {
        m_fuName = L"VR";
        m_stateName = L"VR";
        m_position = CRect(0, 0, kView, kView);
    }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int ReDrawView(int) override { return 2; }
    int PrepareBatchControl(CVUIBatch*, UINT) override { return 2; }

protected:
    CVView* CreateCellView(int) override { return nullptr; }
};

// Gives the same three objects whatever entity or index is asked for. It does not own them, and
// they are null until Bed sets them.
struct Relations : IVRelationManager {
    CVParameter* GetParamSet(IVRelationEntity*, int) override { return parameter; }
    CVWnd* GetWnd(IVRelationEntity*, int) override { return window; }
    CVWndFUToolBase* GetToolWnd(IVRelationEntity*, int) override { return tool; }
    CVParameter* parameter = nullptr;
    CVWnd* window = nullptr;
    CVWndFUToolBase* tool = nullptr;
};

struct Bed {
    Bed()
    {
        relations.parameter = &parameter;
        relations.window = &window;
        relations.tool = &tool;
        // The table is filled and published before the lookup is installed, and both come before
        // the component is made, so a lookup made by the component finds it.
        Table() = &relations;
        SetViewerObjectInterfaceUI2([](int id) -> void* {
            // The cast to the interface comes before the conversion to void*, since a void* keeps
            // no type and the receiver can only take back the pointer type that went in. Other ids
            // get null.
            return id == corbant::kViewerRelationManager ? static_cast<IVRelationManager*>(Table()) : nullptr;
        });
        voi = new CVUIVOI3D;
        view.AddComponent(voi);
        RECT all{0, 0, kView, kView};
        voi->SetPosition(&all);
        int on = 1;
        parameter.SetParam(30004, &on, nullptr);
        voi->Update(nullptr, 45009);
        // The same count and step drive the loops in ConvertCommand, so both sides have the same
        // 36 directions.
        voi->SetBatchVOIInfo(kImages, kStep, 1);
    }
    // Returned by reference so that the constructor can assign it; the lookup lambda captures
    // nothing and reaches the relations through here.
    static Relations*& Table()
    {
        static Relations* table = nullptr;
        return table;
    }
    ScoutParam parameter;
    CVWnd window;
    CVWndFUToolBase tool;
    Relations relations;
    ScoutView view;
    CVUIVOI3D* voi = nullptr;
};

Bed& TheBed()
{
    // Built on the first call, shared by both benchmarks and never deleted, so no destructor of it
    // runs at exit.
    static auto* bed = new Bed;
    return *bed;
}

// The same compasses for convert: circle, four lines, the fan and the marker, the letters.
std::string ConvertCommand(const std::string& folder)
{
    Bed& bed = TheBed();
    // Size and radius come from the component itself, so the peer's pictures follow its layout.
    const CRect scout = bed.voi->GetScoutRect();
    const int w = scout.Width();
    const int h = scout.Height();
    const int l = bed.voi->GetCompassRadius();
    const int sx = w / 2;
    const int sy = h / 2;
    std::ostringstream out;
    out << "convert -font " << benchkit::ShellQuoted(PELIDOR_VOI_FONT) << " -pointsize 13";
    for (int i = 0; i < kImages; ++i) {
        // Each pass adds one parenthesised image to the same command; the backslashes keep the
        // shell from taking the parentheses itself.
        out << " \\( -size " << w << 'x' << h << " xc:black -stroke '#ED8A11' -fill none -draw 'circle " << sx << ',' << sy
            << ' ' << sx + l << ',' << sy << "'";
        const int ends[4][2] = {{0, -l}, {0, l}, {l, 0}, {-l, 0}};
        for (const auto& e : ends)
            out << " -draw 'line " << sx << ',' << sy << ' ' << sx + e[0] << ',' << sy + e[1] << "'";
        out << " -stroke '#F8F811'";
        for (int j = 0; j < kImages; ++j) {
            const double t = j * kStep * M_PI / 180.0;
            // Angles start straight down, as y grows downwards. With l = 50, j = 0 ends at (sx, sy
            // + 50) and j = 9, which is 90 degrees, at (sx + 50, sy).
            out << " -draw 'line " << sx << ',' << sy << ' ' << sx + static_cast<int>(l * std::sin(t) + 0.5) << ','
                << sy + static_cast<int>(l * std::cos(t) + 0.5) << "'";
        }
        const double t = i * kStep * M_PI / 180.0;
        // The marker's tip lies 12 pixels outside the circle. With l = 50 and i = 0 it is at (sx,
        // sy + 62), with the triangle's base 8 pixels lower and 10 wide; the triangle moves round
        // but does not turn.
        const int tx = sx + static_cast<int>((l + 12) * std::sin(t) + 0.5);
        const int ty = sy + static_cast<int>((l + 12) * std::cos(t) + 0.5);
        out << " -stroke '#0AF5F5' -fill '#0AF5F5' -draw 'polygon " << tx << ',' << ty << ' ' << tx + 5 << ',' << ty + 8
            << ' ' << tx - 5 << ',' << ty + 8 << "' -fill '#ED8A11' -stroke none";
        for (const char* letter : {"H", "F", "L", "R"})
            out << " -draw 'text " << sx << ',' << sy - 10 << " \"" << letter << "\"'";
        out << " \\)";
    }
    // The pattern gives each image its own file, scout_00.png to scout_35.png.
    out << " -depth 8 " << benchkit::ShellQuoted(folder + "/scout_%02d.png");
    return out.str();
}

void BM_Scouts_Gorvane(benchmark::State& state)
{
    Bed& bed = TheBed();
    for (auto _ : state) {
        // Reset on each pass, so the check below asks for exactly 36 scouts from this one call,
        // not a running total.
        bed.parameter.scouts = 0;
        if (bed.voi->MakeScoutImage() != 2 || bed.parameter.scouts != kImages) {
            state.SkipWithError("the VOI made no scouts");
            return;
        }
    }
}
BENCHMARK(BM_Scouts_Gorvane)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Scouts_ImageMagick(benchmark::State& state)
{
    // Held until the function returns, so the folder outlasts the runs that write into it.
    const benchkit::ScratchFolder folder("voi_scouts");
    benchkit::RunPeerProcess(state, ConvertCommand(folder.path().string()), "convert did not run");
}
// The fixed iteration count and manual time become part of the benchmark's reported name, which
// main repeats in full; change them together.
BENCHMARK(BM_Scouts_ImageMagick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    // The reporter must receive the runs before printRatio can look up the two by name.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("the VOI's 36 scout images of a rotating batch on a 512-pixel view", "Gorvane / ImageMagick",
                        "BM_Scouts_Gorvane/real_time", "BM_Scouts_ImageMagick/iterations:3/manual_time", "at most 0.2");
    benchmark::Shutdown();
    return 0;
}
