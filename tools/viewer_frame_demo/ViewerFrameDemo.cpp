// A viewer frame over the whole screen with a 2 x 3 test view in its monitor area, wired as
// the viewer wires it: the imaging library reaches the services through the viewer-object
// lookup. The cells paint flat colours; every event that reaches a cell is printed as
//   event <what> <cell> <flags> <x> <y> <extra>
// Modes: view (default), loading (42 %), picker (the automatic-layout picker), message.
#include "api/host/ObjectIds.h"
#include "api/render2d/tests/ViewFixture.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/VWndCineControlSCR.h"
#include "viewer/module/tests/screens/FrameServices.h"

#include "ui/User.h"
#include "ui/WinApp.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace viewer_frame_demo {

// Prints what reached the cells since the last tick.
class DemoWnd : public CVWnd {
public:
    explicit DemoWnd(view_fixture::GridView* view) : m_view(view) {}

protected:
    afx_msg void OnTimer(UINT_PTR id)
    {
        (void)id;
        // The loop resumes at m_printed, so an event is printed once: with 5 entries and m_printed
        // at 3 it prints entries 3 and 4 and stops at 5. This relies on the journal only growing;
        // entries removed from it would shift the index onto the wrong events.
        auto& journal = m_view->journal;
        for (; m_printed < journal.size(); ++m_printed) {
            const view_fixture::Event& e = journal[m_printed];
            std::printf("event %s %d %u %ld %ld %d\n", e.what.c_str(), e.cell, e.flags, static_cast<long>(e.point.x),
                        static_cast<long>(e.point.y), e.extra);
        }
        // Output to a pipe is buffered in blocks, so without the flush a reading program would
        // wait long for its events.
        std::fflush(stdout);
    }
    DECLARE_MESSAGE_MAP()

private:
    view_fixture::GridView* m_view;
    std::size_t m_printed = 0;
};

BEGIN_MESSAGE_MAP(DemoWnd, CVWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// The layout manager of the demo: the view window fills the frame's monitor area.
class Layout : public frame_services::Layout {
public:
    CVViewerFrm* frame = nullptr;
    CVWnd* window = nullptr;
    CVView* view = nullptr;
    int DoCommand(UINT command, void* first, void* second, void* third) override
    {
        // The base handles every command first; the demo only adds the placing of the view on top.
        frame_services::Layout::DoCommand(command, first, second, third);
        // The pointers stay null until main sets them, and the window has no handle before its
        // Create, so a command that comes earlier places nothing.
        if (command == 8100 && frame != nullptr && window != nullptr && window->GetSafeHwnd() != nullptr) {
            const CRect area = frame->GetLastMonitorArea();
            window->MoveWindow(&area, TRUE);
            // The same area in the window's own coordinates: an area of (0, 40)-(800, 600) gives
            // (0, 0)-(800, 560). The window is moved with the first form, the view inside it is
            // placed with the second.
            const CRect local(0, 0, area.Width(), area.Height());
            window->SetPositionInfo(local, area);
            CRect position = local;
            view->SetPosition(&position, 0);
        }
        return 1;
    }
};

// Registers raw pointers to its own members, so it must outlive whatever looks them up. A second
// instance would take over g_wiring and the slots.
struct Wiring {
    frame_services::Monitors monitors;
    frame_services::Toolbox toolbox;
    Layout layout;
    view_fixture::Relations relations;
    view_fixture::Params params;
    view_fixture::ToolGroup tools;
    CVStateVariablesManager states;
    view_fixture::Log log;

    // Host is registered as a plain function pointer without a context argument, so it finds the
    // services through this pointer.
    static inline Wiring* g_wiring = nullptr;
    static void* Host(UINT id)
    {
        switch (id) {
        case corbant::kGlobalMonitorManager: return &g_wiring->monitors;
        // The cast comes before the conversion to void*, because a base class pointer can differ
        // from the object's address and void* loses the type needed to adjust it.
        case corbant::kGlobalLogManager: return static_cast<IXLogManager*>(&g_wiring->log);
        default: return nullptr;
        }
    }
    static void* Global(int id) { return GetViewerObject(static_cast<UINT>(id)); }
    static void* Viewer(int id) { return GetViewerObject(static_cast<UINT>(id)); }

    Wiring()
    {
        // Set before Host is registered, since Host dereferences it.
        g_wiring = this;
        relations.params = &params;
        states.AddStateVariable(&tools, L"2D");
        halvex::SetGlobalFunctionPtr(&Host);
        halvex::SetViewerObjectSlot(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        halvex::SetViewerObjectSlot(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
        halvex::SetViewerObjectSlot(corbant::kViewerToolboxDataManager, static_cast<CVToolboxDataManager*>(&toolbox));
        halvex::SetViewerObjectSlot(corbant::kViewerStateVariablesManager, &states);
        SetGlobalObjectInterface(&Global);
        SetViewerObjectInterface(&Viewer);
    }
};

} // namespace viewer_frame_demo

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "view";
    // Declared first and so destroyed last, after the frame, the window and the view that use its
    // services.
    viewer_frame_demo::Wiring wiring;
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    wiring.monitors.monitors = {{CRect(0, 0, width, height), 100}};
    wiring.layout.cineShown = 1;

    view_fixture::GridView view;
    viewer_frame_demo::DemoWnd window(&view);
    CVViewerFrm frame(0);
    // The services learn of the view and windows before any window is created, so a call made
    // during creation already finds them.
    wiring.relations.view = &view;
    wiring.relations.windows.push_back(&window);
    wiring.layout.frame = &frame;
    wiring.layout.window = &window;
    wiring.layout.view = &view;

    frame.CreateEx(0, AfxRegisterWndClass(0), L"Viewer frame", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                   nullptr);
    // Created with an empty rectangle; Layout::DoCommand gives it its size.
    window.Create(nullptr, L"view", WS_VISIBLE, CRect(), &frame, 100);
    view.SetViewLayout(2, 3, 0);
    frame.SetToolbarMode(5);
    frame.RecalcLayout(CVViewerFrm::kFullRepaint, 0, 1);

    if (mode == "loading")
        window.SetLoadingStatus(42, 0);
    else if (mode == "picker")
        window.SetSeriesMatchingStatus(CVWnd::kAutoLayoutPicker);
    else if (mode == "message")
        window.SetSeriesMatchingStatus(CVWnd::kNoMatchingSeries);
    window.SetTimer(1, 30);
    window.Invalidate(FALSE);
    // Paints at once instead of in the message loop, so the first picture is drawn before the
    // ready line is printed.
    window.UpdateWindow();

    CPoint origin(0, 0);
    window.ClientToScreen(&origin);
    CRect client;
    window.GetClientRect(&client);
    const CRect cell = view.GetCellRect();
    // Prints the client origin on the screen, the client size and the cell size. With an origin of
    // 0 40, client point (10, 20) lies at (10, 60) on the screen.
    std::printf("ready %ld %ld %d %d %d %d\n", static_cast<long>(origin.x), static_cast<long>(origin.y),
                client.Width(), client.Height(), cell.Width(), cell.Height());
    std::fflush(stdout);
    const int result = AfxRunMessageLoop();
    window.KillTimer(1);
    return result;
}
