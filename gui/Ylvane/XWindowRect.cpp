/*
 * Asks the system for a window's rectangle, passing a null CWnd on as a null handle.
 */
#include "Ylvane/XWindowRect.h"

#include "ui/Wnd.h"

CXWindowRect::CXWindowRect(HWND window) : CRect(0, 0, 0, 0)
{
    ::GetWindowRect(window, this);
}

CXWindowRect::CXWindowRect(const CWnd* window) : CXWindowRect(window != nullptr ? window->GetSafeHwnd() : nullptr) {}
