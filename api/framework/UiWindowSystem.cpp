/*
 * Forwards dialog, cursor and instance requests to the window layer through one shared object,
 * whose only state is the count of open waits.
 */
#include "api/framework/UiWindowSystem.h"

#include "ui/Dialog.h"
#include "ui/ResourceModule.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"

namespace corbant {

UiWindowSystem& UiWindowSystem::Instance()
{
    static UiWindowSystem system;
    return system;
}

INT_PTR UiWindowSystem::DoModal(CDialog* dialog)
{
    return dialog->DoModal();
}

HWND UiWindowSystem::GetSafeHwnd(CWnd* window)
{
    return window != nullptr ? window->GetSafeHwnd() : nullptr;
}

HCURSOR UiWindowSystem::LoadCursorResource(HINSTANCE module, WORD resourceId, int size)
{
    return LoadCursorW(module, MAKEINTRESOURCEW(resourceId));
}

void UiWindowSystem::SetCursor(HCURSOR cursor)
{
    ::SetCursor(cursor);
}

void UiWindowSystem::ShowArrowCursor()
{
    ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void UiWindowSystem::BeginWaitCursor()
{
    ++m_waitCount;
    ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void UiWindowSystem::EndWaitCursor()
{
    // Only the last end restores the arrow: after two begins, one end leaves 1 and the second
    // gives 0. An extra end stays at 0 and shows the arrow again.
    if (m_waitCount > 0)
        --m_waitCount;
    if (m_waitCount == 0)
        ShowArrowCursor();
}

POINT UiWindowSystem::GetCursorPos()
{
    // Stays 0, 0 when the call does not fill it.
    POINT point{0, 0};
    ::GetCursorPos(&point);
    return point;
}

HINSTANCE UiWindowSystem::GetAppInstance()
{
    return AfxGetInstanceHandle();
}

} // namespace corbant
