/*
 * Runs the cine of one monitor through numbered commands and a timer. Process is the entrance:
 * play commands go through Play to StartTimer, and each accepted tick comes back from TimerProc as
 * command 2 with the current step. m_running tells whether the timer runs and m_active whether its
 * ticks count, so a pause leaves the timer alone. Changes of direction or speed take effect by
 * stopping and playing again.
 */
#include "viewer/viewmodel/VMonitorCineProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/video/VCineTimer.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"

#include <algorithm>
#include <cmath>

namespace vmonitorcineprocessor {

// Limits of the play speed, applied when the option dialog's values are accepted.
constexpr int kSlowest = 1;
constexpr int kFastest = 40;

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

} // namespace vmonitorcineprocessor

CVMonitorCineProcessor::CVMonitorCineProcessor(int monitorIndex, float zoom) : m_monitorIndex(monitorIndex), m_zoom(zoom)
{
    // The options must be loaded first, as they give both switches their starting values. Commands
    // 9 and 10 later change the switches alone, not the loaded options.
    CVDlgMonitorCineOption::LoadOption(m_options);
    m_selectAll = m_options.selectAll;
    m_synchronised = m_options.syncImageNumber;
}

CVMonitorCineProcessor::~CVMonitorCineProcessor()
{
    // The timer was given this object as its observer, so it must not tick beyond it.
    StopCine();
}

int CVMonitorCineProcessor::IntervalMs() const
{
    // Speed 15 with factor 2 gives 30 images a second: 33.33 + 0.5, rounded down to 33 ms. A
    // product above 2000 rounds to 0, which StartTimer treats like no interval.
    const double product = m_options.playSpeed * static_cast<double>(m_speedFactor);
    return product > 0.0 ? static_cast<int>(std::floor(1000.0 / product + 0.5)) : 0;
}

int CVMonitorCineProcessor::Process(int command, int argument)
{
    // These commands run even when no view takes part; the ones after this switch need at least
    // one.
    switch (command) {
    case 2: Tick(argument); return 1;
    case 5: {
        StopTimer(0);
        for (const CineView& each : CollectCineParams(m_selectAll))
            if (each.view != nullptr)
                each.view->ReDrawView(-1);
        return 1;
    }
    case 9: m_selectAll = !m_selectAll; return 1;
    case 10:
        // Switching off during play leaves the timer running, and the following ticks move the
        // views on their own.
        m_synchronised = !m_synchronised;
        if (m_synchronised && m_running) {
            SetupSynchronisedPlay();
            StopTimer(0);
            m_step = m_backward ? -1 : 1;
            StartTimer();
        }
        return 1;
    case 11: ShowOptions(); return 1;
    default: break;
    }
    // Commands 2 and 5 have returned already, so the default branch further down gets 0, 1, 6 and
    // 7.
    if (command < 0 || command > 8)
        return 0;
    const std::vector<CineView> views = CollectCineParams(m_selectAll);
    if (views.empty())
        return 0;
    switch (command) {
    case 3:
    case 4: Play(command); break;
    case 8: Record(views); break;
    default: Step(command, views); break;
    }
    return 1;
}

void CVMonitorCineProcessor::SetDirection(int backward)
{
    m_backward = backward != 0;
    if (m_running)
        Restart();
}

void CVMonitorCineProcessor::Restart()
{
    // Playing again goes through Process and its check for views, so with none left the cine stays
    // stopped.
    StopTimer(0);
    Process(m_backward ? 3 : 4);
}

void CVMonitorCineProcessor::Play(int command)
{
    StopTimer(0);
    m_backward = command == 3;
    m_step = m_backward ? -1 : 1;
    // All views are preloaded, even when only the marked ones play.
    Preload(CollectCineParams(true));
    if (m_synchronised)
        SetupSynchronisedPlay();
    StartTimer();
}

void CVMonitorCineProcessor::StartTimer()
{
    // One monitor plays at a time.
    if (CVLayoutManager* layout = vmonitorcineprocessor::Layout())
        layout->ResetAllMonitors();
    const int interval = IntervalMs();
    // No interval would tick without pause.
    if (interval <= 0)
        return;
    // The timer window is made once and kept for later plays. It is stored only after its creation
    // succeeded, so a failure is tried again at the next play.
    if (m_timer == nullptr) {
        auto timer = std::make_unique<CVCineTimer>(this);
        // A hidden window of its own: the processor outlives no frame, but has none to hand.
        if (timer->CreateEx(0, AfxRegisterWndClass(0), L"MONITOR_CINE", WS_POPUP, RECT{0, 0, 0, 0}, nullptr, 0) == FALSE)
            return;
        m_timer = std::move(timer);
    }
    // Clears a pause left from before, which would otherwise swallow every tick.
    m_active = true;
    m_running = m_timer->StartTimer(kTimerId, static_cast<UINT>(interval)) != 0;
}

bool CVMonitorCineProcessor::StopTimer(int wait)
{
    (void)wait;
    if (!m_running || m_timer == nullptr)
        return false;
    m_timer->StopTimer(kTimerId);
    m_active = false;
    m_running = false;
    m_syncPosition = 0;
    return true;
}

bool CVMonitorCineProcessor::StopCine()
{
    // Ticks arriving during the stop are turned away by TimerProc while this is set.
    m_busy = true;
    const bool stopped = StopTimer(0);
    m_busy = false;
    return stopped;
}

void CVMonitorCineProcessor::TimerProc(UINT id)
{
    // A tick delivered after StopTimer finds m_active false and moves nothing.
    if (id != kTimerId || m_busy || !m_active)
        return;
    Process(2, m_step);
}

void CVMonitorCineProcessor::ShowOptions()
{
    StopTimer(0);
    // The dialog works on a copy, so a cancel leaves the options as they were, though the cine
    // stays stopped.
    Options edited = m_options;
    if (RunOptionDialog(edited) != IDOK)
        return;
    // Compared before the assignment below, which would make both positions equal.
    const bool moved = edited.controlPosition != m_options.controlPosition;
    m_options = edited;
    // Limited before saving, so the stored speed is within range too: 60 is kept as 40.
    m_options.playSpeed = std::clamp(m_options.playSpeed, vmonitorcineprocessor::kSlowest, vmonitorcineprocessor::kFastest);
    CVDlgMonitorCineOption::SaveOption(m_options);
    if (moved)
        if (CVLayoutManager* layout = vmonitorcineprocessor::Layout())
            layout->PostMonitorUpdate(m_monitorIndex);
}

INT_PTR CVMonitorCineProcessor::RunOptionDialog(Options& edited)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(m_monitorIndex) : nullptr;
    CVDlgMonitorCineOption dialog(edited, monitor != nullptr ? monitor->GetFrame() : nullptr);
    const INT_PTR answer = DOMODAL(&dialog);
    if (answer == IDOK)
        edited = dialog.GetOption();
    return answer;
}
