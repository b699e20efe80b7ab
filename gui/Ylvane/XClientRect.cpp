#include "Ylvane/XClientRect.h"

#include "ui/Wnd.h"

CXClientRect::CXClientRect(HWND window) : CRect(0, 0, 0, 0)
{
    ::GetClientRect(window, this);
}

CXClientRect::CXClientRect(const CWnd* window) : CXClientRect(window != nullptr ? window->GetSafeHwnd() : nullptr) {}
