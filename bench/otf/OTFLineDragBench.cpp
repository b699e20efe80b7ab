// One step of a drag of a trapezoid's top-left point on a 600-pixel graph over 4,096 densities:
// the line written, the function's tables made again and the widgets reloaded by the
// notification (in the second figure also the whole graph drawn offscreen); beside VTK moving
// one point of a piecewise function and taking the tables of it and of a colour function.
#include "common/ScratchFolder.h"
#include "common/TimedPeer.h"

#include "otf/OTFView.h"
#include "tool3d_demo/OTFScene.h"

#include "api/framework/VOTFInfo.h"
#include "api/render3d/VVolumeObject.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A ramp that runs through 0 to 4095 eight times, so the range is full and each density occurs
// equally often.
std::vector<short> Densities()
{
    std::vector<short> samples(64 * 64 * 8);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(i % 4096);
    return samples;
}

// Keeps the function's line as it was before any drag, and the pixel where its top-left point can
// be gripped. DragSteps needs both to start each run from the same state.
struct LineFixture {
    benchkit::ScratchFolder folder{"bench-otf-line"};
    tool3d::ToolHost host;
    tool3d::OTFScene scene{host, nullptr, Densities()};
    std::string script;
    POINT handle{};
    _OTFLINEINFO line;

    LineFixture()
    {
        scene.Start(nullptr, CRect(0, 0, tool3d::OTFScene::kWidth, tool3d::OTFScene::kHeight));
        IVParameter* params = scene.GetVolumeObject();
        const int low = CVOTFView::ReadSetInt(params, 10217, 0);
        const int high = CVOTFView::ReadSetInt(params, 10218, 0);
        int first = 0;
        params->GetParam(CVOTFView::CurrentId(params, 10202), &line, &first);
        const double s = static_cast<double>(high - low) / tool3d::OTFScene::kWidth;
        // Turns the point's density into a column, rounded to the nearest: over 0 to 4095 a pixel
        // is 6.825 densities, so a point at 226 lies at 33.1 and gives column 33.
        handle.x = static_cast<int>(std::trunc((line.line.GetPointAt(1).x - low) / s + 0.5));
        // Opacity grows upwards while y grows downwards, over 206 rows that begin at row 35:
        // opacity 1 gives y 35, 0.5 gives 138 and 0 gives 241.
        handle.y = 35 + static_cast<int>(std::lround(206 - 206 * line.ShadedOpacity));
        script = (folder.path() / "peer.py").string();
        // Each round removes the point the round before added and puts it at the other place:
        // round 1 removes 226 and adds 233, round 2 the reverse. Round 0 finds nothing at 233 and
        // adds 226 over the point already there, so the function keeps four points. The arrays are
        // made once, outside the clock, and both tables are filled in every round.
        std::ofstream(script) << "import time\n"
                                 "import numpy as np\n"
                                 "import vtk\n"
                                 "alpha = np.empty(4096, dtype=np.float32)\n"
                                 "rgb = np.empty(3 * 4096, dtype=np.float64)\n"
                                 "opacity = vtk.vtkPiecewiseFunction()\n"
                                 "for x, y in ((176, 0), (226, 1), (1375, 1), (1376, 0)):\n"
                                 "    opacity.AddPoint(x, y)\n"
                                 "colour = vtk.vtkColorTransferFunction()\n"
                                 "colour.SetColorSpaceToRGB()\n"
                                 "for d, r, g, b in ((-100, 1, 1, 1), (300, 1, .9, .7), (600, .9, .9, .6),\n"
                                 "                   (750, 1, 0, 0), (950, 1, 1, 1), (4195, 1, 1, 1)):\n"
                                 "    colour.AddRGBPoint(d, r, g, b)\n"
                                 "rounds = 500\n"
                                 "start = time.perf_counter()\n"
                                 "for k in range(rounds):\n"
                                 "    opacity.RemovePoint(226 + (k + 1) % 2 * 7)\n"
                                 "    opacity.AddPoint(226 + k % 2 * 7, 1)\n"
                                 "    opacity.GetTable(0, 4095, 4096, alpha)\n"
                                 "    colour.GetTable(0, 4095, 4096, rgb)\n"
                                 "print((time.perf_counter() - start) / rounds)\n";
    }
};

LineFixture& Shared()
{
    static LineFixture fixture;
    return fixture;
}

// Alternates the held point between two places; false when the drag stopped taking moves.
bool DragSteps(benchmark::State& state, bool draw)
{
    LineFixture& f = Shared();
    CVOTFView& view = *f.scene.GetView();
    CDC screen;
    // Borrowed from the system, so it is detached and given back with ReleaseDC at the end.
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made to match the screen and not the memory DC, which starts with a monochrome bitmap and
    // would yield another one. The bitmap is prepared even when nothing is drawn, before the
    // timing starts.
    bitmap.CreateCompatibleBitmap(&screen, tool3d::OTFScene::kWidth, tool3d::OTFScene::kHeight);
    memory.SelectObject(&bitmap);
    // Each run starts from the function's own line: the previous run left it dragged.
    IVParameter* params = f.scene.GetVolumeObject();
    int first = 0;
    params->SetParam(CVOTFView::CurrentId(params, 10202), &f.line, &first);
    POINT press = f.handle;
    // The press must grip the point; a result under 2 means that it did not, and the moves are
    // then not tried.
    bool ok = view.StartDragging(MK_LBUTTON, &press) >= 2;
    int step = 0;
    for (auto _ : state) {
        step = 1 - step;
        // The point goes 7 pixels right of its handle, then 4, then 7 again. Two moves in a row
        // never ask for the same place, so each one has a change to write: from column 33 it
        // alternates between 40 and 37.
        POINT move{f.handle.x + 4 + 3 * step, f.handle.y};
        // Once false, ok stays false and Dragging is no longer called, but the loop runs to its
        // end, so that the drag is ended and the DC returned before the caller reports the error.
        ok = ok && view.Dragging(MK_LBUTTON, &move) >= 2;
        // Inside the timed loop: this call is all that separates the second figure from the first.
        if (draw)
            view.Draw(&memory);
    }
    view.EndDragging(MK_LBUTTON, &press);
    ::ReleaseDC(nullptr, screen.Detach());
    return ok;
}

void BM_LinePointDrag_Gorvane(benchmark::State& state)
{
    if (!DragSteps(state, false))
        state.SkipWithError("the line did not take the drag");
}
BENCHMARK(BM_LinePointDrag_Gorvane)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LinePointDragAndDraw_Gorvane(benchmark::State& state)
{
    if (!DragSteps(state, true))
        state.SkipWithError("the line did not take the drag");
}
BENCHMARK(BM_LinePointDragAndDraw_Gorvane)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LinePointDrag_vtk(benchmark::State& state)
{
    // Shared() builds the scene as well, since the script is written by the same fixture.
    benchkit::RunTimedPeer(state, "/usr/bin/python3 " + benchkit::ShellQuoted(Shared().script), "VTK did not run");
}
BENCHMARK(BM_LinePointDrag_vtk)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3);

} // namespace
