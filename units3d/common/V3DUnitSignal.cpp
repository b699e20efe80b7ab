/*
 * Turns wakes from other threads into calls of the callback on the thread that created the window,
 * with at most one wake message waiting.
 */
#include "units3d/common/V3DUnitSignal.h"

#include "ui/User.h"
#include "ui/WinApp.h"

BEGIN_MESSAGE_MAP(CV3DUnitSignal, CWnd)
    ON_MESSAGE(kWakeMessage, OnWake)
END_MESSAGE_MAP()

CV3DUnitSignal::CV3DUnitSignal(std::function<void()> onWake) : m_onWake(std::move(onWake))
{
    CreateEx(0, AfxRegisterWndClass(0), L"3D unit signal", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
}

CV3DUnitSignal::~CV3DUnitSignal()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CV3DUnitSignal::Wake()
{
    const HWND window = GetSafeHwnd();
    if (window == nullptr || m_pending.exchange(true))
        return;
    ::PostMessage(window, kWakeMessage, 0, 0);
}

LRESULT CV3DUnitSignal::OnWake(WPARAM, LPARAM)
{
    // Cleared before the callback, so a wake arriving while it runs posts again instead of being
    // lost.
    m_pending = false;
    if (m_onWake)
        m_onWake();
    return 0;
}
