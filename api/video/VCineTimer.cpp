/*
 * Forwards WM_TIMER messages of a child window to one observer. StartTimer notes the id in a small
 * table, StopTimer takes it out, and OnWndMsg looks a tick's id up there. A tick still in the
 * message queue after StopTimer therefore goes to the base class and not to the observer.
 */
#include "api/video/VCineTimer.h"

#include "api/video/IVTimerObserver.h"

CVCineTimer::CVCineTimer(IVTimerObserver* observer) : m_observer(observer) {}

CVCineTimer::~CVCineTimer()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVCineTimer::Create(LPCWSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, name, style, rect, parent, id);
}

int CVCineTimer::StartTimer(UINT id, UINT period)
{
    if (GetSafeHwnd() == nullptr || id == 0)
        return 0;
    SetTimer(id, period);
    for (UINT& slot : m_running)
        if (slot == id || slot == 0) {
            slot = id;
            break;
        }
    return 1;
}

int CVCineTimer::StopTimer(UINT id)
{
    // An id may stand in two slots: start 1 and 2, stop 1, start 2 again, and both hold 2. So the
    // search goes on past the first match.
    for (UINT& slot : m_running)
        if (slot == id)
            slot = 0;
    if (GetSafeHwnd() == nullptr)
        return 0;
    KillTimer(id);
    return 1;
}

int CVCineTimer::IsRunning(UINT id) const
{
    for (const UINT slot : m_running)
        if (slot != 0 && slot == id)
            return 1;
    return 0;
}

BOOL CVCineTimer::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_TIMER && m_observer != nullptr && IsRunning(static_cast<UINT>(wParam)) != 0) {
        m_observer->TimerProc(static_cast<UINT>(wParam));
        if (result != nullptr)
            *result = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
