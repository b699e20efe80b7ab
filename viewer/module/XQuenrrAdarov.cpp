#include "viewer/module/XQuenrrAdarov.h"

#include "Ylvane/YlvaneGlobalObject.h"
#include "api/host/IXMonitorManager.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <atomic>

namespace quenrr_adarov {

constexpr UINT kMonitorManager = 1002;
// Read by the loader's threads as well.
std::atomic<PFN_GLOBAL_OBJECT> g_pfnGlobalFunctionPtr{nullptr};

IXMonitorManager* Monitors()
{
    return static_cast<IXMonitorManager*>(CXQuenrrAdarov::GetGlobalObject(kMonitorManager));
}

} // namespace quenrr_adarov

void* CXQuenrrAdarov::GetGlobalObject(UINT id)
{
    PFN_GLOBAL_OBJECT lookup = quenrr_adarov::g_pfnGlobalFunctionPtr.load();
    return lookup != nullptr ? lookup(id) : nullptr;
}

void CXQuenrrAdarov::SetGlobalObjectToAPI(PFN_GLOBAL_OBJECT lookup)
{
    quenrr_adarov::g_pfnGlobalFunctionPtr.store(lookup);
}

CXQuenrrAdarov::CXQuenrrAdarov() = default;

CXQuenrrAdarov::~CXQuenrrAdarov() = default;

int CXQuenrrAdarov::Init(PFN_GLOBAL_OBJECT lookup)
{
    SetYlvaneGlobalObjectFunction(lookup);
    SetGlobalObjectToAPI(lookup);
    IXMonitorManager* monitors = quenrr_adarov::Monitors();
    if (monitors == nullptr)
        return 1;
    for (int i = 0; i < monitors->GetMonitorCount(); ++i) {
        IXMonitor* monitor = monitors->GetMonitor(i);
        CWnd* frame = monitor != nullptr ? monitor->GetFrame() : nullptr;
        if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
            continue;
        CRect client;
        frame->GetClientRect(&client);
        auto* view = new CWnd;
        view->CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))),
                       L"Viewer", WS_CHILD | WS_VISIBLE, client, frame, static_cast<UINT>(100 + i));
        monitor->SetViewerWindow(view->GetSafeHwnd());
        m_viewerWindows.push_back(view);
        if (monitor->IsEnabled())
            frame->ShowWindow(SW_SHOW);
    }
    return 1;
}

int CXQuenrrAdarov::Send(UINT id, IXCommonModule*, void* data)
{
    switch (id) {
    case 1526: return 2;
    case 1002: return data != nullptr ? 1 : 0;
    case 1000: case 1304: case 1307: case 1401: case 1517: case 1518: case 1525: case 1527: case 1538:
    case 1539: case 1542: case 1762: case 1979: case 1993: case 1999: return 0;
    default: return -1;
    }
}

int CXQuenrrAdarov::Destroy()
{
    IXMonitorManager* monitors = quenrr_adarov::Monitors();
    for (int i = 0; monitors != nullptr && i < monitors->GetMonitorCount(); ++i)
        if (IXMonitor* monitor = monitors->GetMonitor(i))
            monitor->SetViewerWindow(nullptr);
    for (CWnd* view : m_viewerWindows) {
        if (view->GetSafeHwnd() != nullptr)
            view->DestroyWindow();
        delete view;
    }
    m_viewerWindows.clear();
    return 1;
}
