// One move of the report control's magnifier glass (500 x 500 pixels, magnification 4, over a
// 12-lead 10-second report page shown at 4 pixels per millimetre): the report drawn again at 16
// pixels per millimetre for the glass and put on the window, held to 16 ms a move. No outside
// program draws a report region from the report's own records, so the figure stands alone
// (pdftoppm's process, parsing a PDF of the page, is other work).
#include "ecg/VyxRECtrl.h"
#include "ecg/VyxREDocument.h"

#include "common/VyxLibRes.h"

#include "ui/User.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1300, kHeight = 950;
constexpr int kGlass = 500, kMagnification = 4;
constexpr int kPixelsPerMM = 4;

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

struct GlassFixture {
    CWnd frame;
    VyxRECtrl ctrl;
    CPoint centre;
    bool ready = false;

    GlassFixture()
    {
        VyxLibRes::SetLanguage(Vyx_LANGUAGE_ENGLISH);
        if (!frame.CreateEx(0, AfxRegisterWndClass(0), L"Glass", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                            nullptr, nullptr) ||
            !ctrl.Create(WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &frame, 1))
            return;
        ctrl.m_WaveInfo.nSamplingRate = 500;
        ctrl.m_WaveInfo.nLeadCount = 12;
        for (int lead = VYX_ECG_LEAD_I; lead <= VYX_ECG_LEAD_V6; ++lead) {
            VyxREWave* wave = ctrl.GetWave(static_cast<VYX_ECG_LEAD>(lead));
            if (!wave || !wave->AllocWaveEx(static_cast<VYX_ECG_LEAD>(lead), 500, 5, 10))
                return;
            for (int i = 0; i < wave->GetSampleCount(); ++i) {
                // A beat a second: a sharp spike over a slow wave, in 5 uV units.
                const double t = (i % 500) / 500.0;
                wave->pWave[i] = static_cast<short>(40 * std::sin(2 * 3.14159 * t) + (t > 0.30 && t < 0.34 ? 220 : 0));
            }
        }
        if (!ctrl.SelectStockDesign(0))
            return;
        ctrl.SetZoom(100, 1);
        ctrl.UpdateWindow();
        Pump();
        // The glass about the middle of the page.
        const CPoint offset = ctrl.GetPageOffset();
        centre = CPoint(offset.x + 150 * kPixelsPerMM, offset.y + 120 * kPixelsPerMM);
        ctrl.SetGlassInfo(kGlass, kGlass, kMagnification, 1, 1);
        ctrl.SetDragMode(VYX_RE_DRAG_GLASS);
        ready = true;
    }
    ~GlassFixture()
    {
        ctrl.DestroyWindow();
        frame.DestroyWindow();
    }
};

std::unique_ptr<GlassFixture>& Held()
{
    static std::unique_ptr<GlassFixture> fixture;
    return fixture;
}

GlassFixture& Shared()
{
    if (!Held())
        Held() = std::make_unique<GlassFixture>();
    return *Held();
}

LPARAM At(CPoint p) { return MAKELPARAM(p.x, p.y); }

void BM_Glass_Move(benchmark::State& state)
{
    GlassFixture& f = Shared();
    if (!f.ready) {
        state.SkipWithError("no report control");
        return;
    }
    f.ctrl.SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, At(f.centre));
    // Back and forth by 8 pixels, so that every move draws a new glass.
    int step = 0;
    for (auto _ : state) {
        const CPoint p(f.centre.x + (++step % 2) * 8, f.centre.y);
        f.ctrl.SendMessageW(WM_MOUSEMOVE, MK_LBUTTON, At(p));
    }
    f.ctrl.SendMessageW(WM_LBUTTONUP, 0, At(f.centre));
    Pump();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Glass_Move)->Unit(benchmark::kMillisecond);


}  // namespace

namespace benchglass {

// The windows go while the program's window system still stands, before main returns.
void Release() { Held().reset(); }

}  // namespace benchglass
