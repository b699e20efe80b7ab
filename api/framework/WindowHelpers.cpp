/*
 * Routes dialogs and cursors through a replaceable window system and finds monitors through the
 * global monitor manager. The pointer to the window system is atomic, but the cursor state is not
 * and belongs to the user-interface thread. CHANGECURSOR records the cursor it shows,
 * BEGINWAITCURSOR freezes that record, and ENDWAITCURSOR uses it to put the cursor back before
 * lifting the freeze.
 */
#include "api/framework/WindowHelpers.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IVLayoutManager.h"
#include "ui/User.h"

#include <atomic>

namespace {

// Library-wide cursor state, touched on the user-interface thread.
struct CursorState {
    bool waitShown = false;
    HINSTANCE module = nullptr;
    WORD resourceId = 0; // 0: no custom cursor
};

CursorState& Cursor()
{
    static CursorState state;
    return state;
}

std::atomic<corbant::IWindowSystem*> g_windowSystem{nullptr};

IXMonitorManager* MonitorManager()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

void Remember(HINSTANCE module, WORD resourceId)
{
    // While the wait cursor shows, the record must keep naming the cursor from before it, so
    // changes made in between are not recorded.
    CursorState& state = Cursor();
    if (state.waitShown)
        return;
    state.module = module;
    state.resourceId = resourceId;
}

} // namespace

namespace corbant {

IWindowSystem* SetWindowSystem(IWindowSystem* system)
{
    // Swaps in one atomic step and hands back the previous system, which lets a caller put it back
    // later.
    return g_windowSystem.exchange(system);
}

IWindowSystem* GetWindowSystem()
{
    return g_windowSystem.load();
}

} // namespace corbant

INT_PTR DOMODAL(CDialog* dialog)
{
    corbant::IWindowSystem* windows = corbant::GetWindowSystem();
    if (dialog == nullptr || windows == nullptr)
        return -1;
    IXMonitorManager* manager = MonitorManager();
    if (manager != nullptr)
        manager->EnableViewerKeys(0);
    INT_PTR result;
    // The catch swallows the exception so that control reaches the line that turns the viewer keys
    // on again; letting it escape would leave them off.
    try {
        result = windows->DoModal(dialog);
    } catch (...) {
        ZeltoTraceEx(L"DOMODAL Exception occured.\r\n");
        result = -1;
    }
    if (manager != nullptr)
        manager->EnableViewerKeys(1);
    return result;
}

void CHANGECURSOR(POINT point, unsigned short cursorId, HINSTANCE module)
{
    corbant::IWindowSystem* windows = corbant::GetWindowSystem();
    if (windows == nullptr)
        return;
    // Without a manager or a monitor at the point the step stays 100, which selects the 32-pixel
    // cursor.
    int step = 100;
    if (IXMonitorManager* manager = MonitorManager()) {
        if (IXMonitor* monitor = manager->GetMonitorAtPoint(point.x, point.y))
            step = monitor->GetDpiClass();
    }
    const int size = step == 160 ? 64 : 32;
    HCURSOR cursor = windows->LoadCursorResource(module, cursorId, size);
    if (cursor != nullptr) {
        Remember(module, cursorId);
        windows->SetCursor(cursor);
        windows->DestroyCursor(cursor);
    } else {
        // A resource id of 0 clears the record, so a later ENDWAITCURSOR shows the arrow instead
        // of retrying a cursor that did not load.
        Remember(windows->GetAppInstance(), 0);
        windows->ShowArrowCursor();
    }
}

void BEGINWAITCURSOR()
{
    if (corbant::IWindowSystem* windows = corbant::GetWindowSystem())
        windows->BeginWaitCursor();
    Cursor().waitShown = true;
}

void ENDWAITCURSOR()
{
    corbant::IWindowSystem* windows = corbant::GetWindowSystem();
    if (windows != nullptr) {
        windows->EndWaitCursor();
        // waitShown is still set here, so the CHANGECURSOR call below cannot alter the record,
        // even when loading fails. A remembered cursor from the application's own module is not
        // reloaded; the arrow is shown for it.
        const CursorState state = Cursor();
        if (state.resourceId != 0 && state.module != windows->GetAppInstance())
            CHANGECURSOR(windows->GetCursorPos(), state.resourceId, state.module);
        else
            windows->ShowArrowCursor();
    }
    Cursor().waitShown = false;
}

HWND GetMonitorFrm(POINT point)
{
    IXMonitorManager* manager = MonitorManager();
    corbant::IWindowSystem* windows = corbant::GetWindowSystem();
    if (manager == nullptr || windows == nullptr)
        return nullptr;
    IXMonitor* monitor = manager->GetMonitor(manager->GetMonitorIndexAtPoint(point.x, point.y, 0));
    return monitor != nullptr ? windows->GetSafeHwnd(monitor->GetFrame()) : nullptr;
}

POINT CursorMonitorCorner()
{
    IXMonitorManager* monitors = MonitorManager();
    // The layout manager is tested for presence only; nothing is asked of it.
    if (GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager) == nullptr || monitors == nullptr)
        return POINT{0, 0};
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    ZeltoTraceEx(L"Find cursored monitor :\n");
    for (int i = 0; i < monitors->GetMonitorCount(); ++i) {
        IXMonitor* monitor = monitors->GetMonitor(i);
        RECT rect{};
        if (monitor == nullptr || monitor->GetMonitorRect(&rect) == nullptr)
            continue;
        ZeltoTraceEx(L"\tmonitor (%d) : %d,%d -> %d, %d\n", i, rect.left, rect.top, rect.right, rect.bottom);
        // PtInRect leaves out the right and bottom edges: with monitors spanning 0 to 1920 and
        // 1920 to 3840, a pointer at x = 1920 belongs to the second.
        if (::PtInRect(&rect, cursor)) {
            ZeltoTraceEx(L"\tI got it (%d, %d)\n", rect.left, rect.top);
            return POINT{rect.left, rect.top};
        }
    }
    return POINT{0, 0};
}
