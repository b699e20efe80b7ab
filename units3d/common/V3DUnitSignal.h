// A hidden window of the user-interface thread that the render threads post to: each post
// redraws the unit's view there.
#pragma once

#include "ui/Wnd.h"

#include <atomic>
#include <functional>

class CV3DUnitSignal : public CWnd {
public:
    static constexpr UINT kWakeMessage = WM_APP + 311;

    explicit CV3DUnitSignal(std::function<void()> onWake);
    ~CV3DUnitSignal() override;

    // Safe from any thread; a wake already waiting is not posted again.
    void Wake();

protected:
    LRESULT OnWake(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    std::function<void()> m_onWake;
    std::atomic<bool> m_pending{false};
};
