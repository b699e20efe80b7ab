// The monitor cine player of one viewer frame: every 2D view of the monitor taking part moves an
// image on at each tick of its timer, each on its own (bouncing at the ends with yo-yo play) or
// all to the same image number; it also steps the views to their first, previous, next or last
// image, and keeps the all-images, synchronisation and speed settings and the cine options.
#pragma once

#include "api/video/IVTimerObserver.h"
#include "base/CString.h"
#include "ui/Size.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/workflow/VDlgMonitorCineOption.h"

#include <memory>
#include <vector>

class CVCineTimer;
class CVView;
class IVParameter;

class HALVEX_EXPORT CVMonitorCineProcessor : public IVTimerObserver {
public:
    using Options = _MONITOR_CINE_OPTION;

    // A view taking part: its parameter set and the view (null for a view without a window).
    struct CineView {
        IVParameter* parameters = nullptr;
        CVView* view = nullptr;
    };

    static constexpr unsigned int kTimerId = 1;
    static constexpr unsigned int kTimerResolution = 33;

    CVMonitorCineProcessor(int monitorIndex, float zoom);
    ~CVMonitorCineProcessor() override;
    CVMonitorCineProcessor(const CVMonitorCineProcessor&) = delete;
    CVMonitorCineProcessor& operator=(const CVMonitorCineProcessor&) = delete;

    void SetFrameRate(float factor) { m_speedFactor = factor; }
    float GetFrameRate() const { return m_speedFactor; }
    // 0 first, 1 previous, 2 a tick (argument: the step), 3 play backward, 4 play forward,
    // 5 stop, 6 next, 7 last, 8 record, 9 all images on or off, 10 synchronisation on or off,
    // 11 stop for the options. 1 when the command ran, 0 for another one or when no view takes
    // part in a command on the views.
    int Process(int command, int argument = 0);
    // The direction of the next play (non-zero backward); a running play keeps going that way.
    void SetDirection(int backward);
    // Plays again in the current direction (after a speed change).
    void Restart();
    // False when no timer ran. The wait is there for a tick on another thread; ticks here run
    // on the user-interface thread, between messages, so none is ever under way.
    bool StopTimer(int wait);
    bool StopCine();
    // Ticks are ignored while paused; the timer keeps running.
    void SetPause(int paused) { m_active = paused == 0; }

    int IsPlaying() const { return m_running ? 1 : 0; }
    int IsSelectAll() const { return m_selectAll ? 1 : 0; }
    int IsSynchronised() const { return m_synchronised ? 1 : 0; }
    int IsBackward() const { return m_backward ? 1 : 0; }
    int GetSyncPosition() const { return m_syncPosition; }
    const Options& GetOptions() const { return m_options; }
    void SetOptions(const Options& options) { m_options = options; }
    int GetMonitorIndex() const { return m_monitorIndex; }
    float GetZoom() const { return m_zoom; }
    // Milliseconds between two images at the play speed and the speed factor (half up); 0
    // when their product is not positive.
    int IntervalMs() const;
    // The move of a bouncing view: 1 before the first image, the step inside, -1 past the last.
    static int NextStep(int current, int step, int count);
    // The recording's mosaic for n views of one cell size: columns and rows grown, a column
    // while the mosaic is taller than wide, a row otherwise, until every view has a place.
    static CSize MosaicGrid(int views, CSize cell);
    // The grid a monitor layout text names: rows from its first character, columns from its
    // last ("2 X 3"); 1 by 1 for a text that names none.
    static CSize GridOfLayout(const CString& layout);

    void TimerProc(UINT id) override;

protected:
    // The views of this monitor that take part, all of them or the marked ones; a maximized
    // view alone.
    virtual std::vector<CineView> CollectCineParams(bool all) const;
    // The option dialog over the monitor; IDOK when the user accepted, its record in `edited`.
    virtual INT_PTR RunOptionDialog(Options& edited);
    // Lets the views draw until each shows its current image; false when one did not in time.
    virtual bool WaitUntilShown(const std::vector<CineView>& views);

private:
    void Step(int command, const std::vector<CineView>& views);
    void Tick(int step);
    void TickBouncing(const std::vector<CineView>& views);
    void TickSynchronised(const std::vector<CineView>& views);
    void Play(int command);
    void Preload(const std::vector<CineView>& views);
    void SetupSynchronisedPlay();
    void StartTimer();
    void ShowOptions();
    void Record(const std::vector<CineView>& views);
    CSize RecordGrid(const std::vector<CineView>& views, CSize cell) const;

    bool m_running = false;
    bool m_selectAll = true;
    bool m_synchronised = false;
    int m_step = 1;
    float m_speedFactor = 1.0f;
    int m_syncPosition = 0;
    bool m_backward = false;
    bool m_active = true;
    std::unique_ptr<CVCineTimer> m_timer;
    int m_monitorIndex;
    float m_zoom;
    Options m_options;
    std::vector<bool> m_directions;
    bool m_directionsReady = false;
    bool m_busy = false;
};
