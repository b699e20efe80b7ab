#include "api/render2d/VWndFUToolBase.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/PaintDC.h"
#include "ui/User.h"

int CVWndFUToolBase::OnCreate(LPCREATESTRUCT)
{
    CWnd* parent = GetParent();
    CWnd* holder = parent != nullptr ? parent->GetParent() : nullptr;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (holder != nullptr && monitors != nullptr) {
        CRect rect;
        holder->GetWindowRect(&rect);
        const CPoint centre = rect.CenterPoint();
        if (IXMonitor* monitor = monitors->GetMonitorAtPoint(centre.x, centre.y))
            m_monitorRatio = monitor->GetDpiRatio();
    }
    return 0;
}

void CVWndFUToolBase::OnLButtonDblClk()
{
    HWND owner = ::GetWindow(GetSafeHwnd(), GW_OWNER);
    if (owner == nullptr)
        owner = ::GetParent(GetSafeHwnd());
    if (owner != nullptr)
        ::SendMessage(owner, WM_LBUTTONDBLCLK, 0, 0);
}

BOOL CVWndFUToolBase::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = 0;
    switch (message) {
    case WM_PAINT: {
        CPaintDC validated(this);
        break;
    }
    case WM_ERASEBKGND: answer = 1; break;
    case WM_CREATE:
        CWnd::OnWndMsg(message, wParam, lParam, &answer);
        if (answer != -1)
            answer = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(); break;
    default: return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    if (result != nullptr)
        *result = answer;
    return TRUE;
}
