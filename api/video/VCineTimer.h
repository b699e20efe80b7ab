// A hidden child window that runs numbered timers and hands each tick to its observer, so that
// objects without a window of their own (a virtual monitor) can poll on the user-interface thread.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Wnd.h"

class IVTimerObserver;

class CORBANT_EXPORT CVCineTimer : public CWnd {
public:
    explicit CVCineTimer(IVTimerObserver* observer);
    ~CVCineTimer() override;

    BOOL Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // 0 while the window does not exist.
    int StartTimer(UINT id, UINT period);
    int StopTimer(UINT id);
    int IsRunning(UINT id) const;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    IVTimerObserver* m_observer;
    UINT m_running[4] = {0, 0, 0, 0};
};
