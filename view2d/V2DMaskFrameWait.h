// Waits, with the program's windows running, until a frame chosen for a subtraction mask is
// ready: asked again every 100 ms up to a bound, or given up when the user presses Escape.
#pragma once

#include "ui/Wnd.h"

#include <functional>

enum class MaskWaitOutcome : int { Ready, TimedOut, Stopped, OwnerGone };

class CV2DMaskFrameWait : public CWnd {
public:
    using Outcome = MaskWaitOutcome;

    static constexpr UINT kTickMilliseconds = 100;
    static constexpr int kMaxTicks = 300;

    explicit CV2DMaskFrameWait(std::function<bool()> ready, int maxTicks = kMaxTicks);
    ~CV2DMaskFrameWait() override;
    CV2DMaskFrameWait(const CV2DMaskFrameWait&) = delete;
    CV2DMaskFrameWait& operator=(const CV2DMaskFrameWait&) = delete;

    // Ready at once when the frame already is; otherwise runs the windows until it is.
    Outcome Run();
    // Escape: the frame is given up, the wait ends at once.
    void Stop();
    // The view that waits is going away: the wait ends and its caller touches nothing more.
    void OwnerGone();

protected:
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void Finish(Outcome outcome);

    std::function<bool()> m_ready;
    int m_maxTicks;
    int m_ticks = 0;
    Outcome m_outcome = Outcome::TimedOut;
    bool m_finished = false;
};
