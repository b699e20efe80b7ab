/*
 * Gives the library one lookup for shared objects by number. Numbers of the viewer's own come from
 * an array that SetViewerObjectSlot fills; the others go to the function installed through
 * SetGlobalFunctionPtr and give null until it is set. The monitor queries rest on that lookup,
 * while the module handle comes from an object created when the library loads.
 */
#include "viewer/module/ViewerObject.h"

#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/ResourceModule.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <array>
#include <atomic>

namespace viewer_object {

std::atomic<PFN_VIEWER_HOST_FUNCTION> g_host{nullptr};
// Raw pointers that are not owned here: whoever fills a slot has to store null before destroying
// the object, or later lookups return a dangling pointer.
std::array<std::atomic<void*>, halvex::kLastViewerObject - halvex::kFirstViewerObject + 1> g_slots{};

// Ids inside the viewer's range that are not the viewer's: the host answers them.
bool IsHostId(UINT id)
{
    return id < halvex::kFirstViewerObject || id > halvex::kLastViewerObject || id == 5009 || id == 5010 ||
           id == 5015;
}

// Load and unload of the library: its bitmaps and cursors join the program's resource chain.
struct LibraryLifetime {
    HINSTANCE module = nullptr;

    LibraryLifetime()
    {
        ZeltoTraceEx(L"VELORNA_VIEWER.DLL Initializing!\n");
        module = AfxRegisterResourceModule(L"Halvex.dll", nullptr, 0);
    }
    ~LibraryLifetime() { ZeltoTraceEx(L"VELORNA_VIEWER.DLL Terminating!\n"); }
};

const LibraryLifetime& Lifetime()
{
    // Local to the function, so the module handle is ready even for a static initialiser in
    // another file that runs before g_loaded below.
    static const LibraryLifetime lifetime;
    return lifetime;
}

const LibraryLifetime& g_loaded = Lifetime();

int MonitorIndexAt(POINT point, int shownOnly)
{
    auto* monitors = static_cast<IXMonitorManager*>(GetViewerObject(corbant::kGlobalMonitorManager));
    return monitors != nullptr ? monitors->GetMonitorIndexAtPoint(point.x, point.y, shownOnly) : 0;
}

} // namespace viewer_object

void* GetViewerObject(UINT id)
{
    if (!viewer_object::IsHostId(id)) {
        if (id == 5026)
            return nullptr; // a slot that nothing fills
        return viewer_object::g_slots[id - halvex::kFirstViewerObject].load(std::memory_order_acquire);
    }
    // Read once into a local, so a change on another thread cannot make it null between the test
    // and the call.
    const PFN_VIEWER_HOST_FUNCTION host = viewer_object::g_host.load(std::memory_order_acquire);
    return host != nullptr ? host(id) : nullptr;
}

HINSTANCE GetViewerModuleInstance()
{
    return viewer_object::Lifetime().module;
}

int CopyStripCellToBitmap(HBITMAP strip, CBitmap* out, int column, int row, int width, int height, int count,
                          int orientation)
{
    BITMAP info{};
    if (strip != nullptr)
        ::GetObjectW(strip, sizeof(info), &info);
    CDC screen;
    // A DC from GetDC has to go back through ReleaseDC, so it is detached at the end and not
    // deleted.
    screen.Attach(::GetDC(nullptr));
    CDC source;
    CDC target;
    source.CreateCompatibleDC(&screen);
    target.CreateCompatibleDC(&screen);
    if (out != nullptr) {
        out->DeleteObject();
        // Made from the screen DC because a new memory DC holds a monochrome bitmap and would
        // yield another one.
        out->CreateCompatibleBitmap(&screen, width, height);
    }
    {
        const CSelectedObject targetScope(target.GetSafeHdc(), out != nullptr ? out->GetSafeHandle() : nullptr);
        const CSelectedObject sourceScope(source.GetSafeHdc(), strip);
        int cell = 0;
        // Cells are taken as square: a 160 by 16 strip with count 10 and orientation 0 has
        // 16-pixel cells. A 16 by 16 target is copied as is, a 24 by 24 one is stretched.
        if (count > 0)
            cell = orientation == 0 ? info.bmWidth / count : orientation == 1 ? info.bmHeight / count : 0;
        if (out != nullptr && strip != nullptr && (orientation == 0 || orientation == 1)) {
            if (cell == width && cell == height) {
                target.BitBlt(0, 0, width, height, &source, column * width, row * height, SRCCOPY);
            } else {
                target.SetStretchBltMode(HALFTONE);
                target.StretchBlt(0, 0, width, height, &source, column * cell, row * cell, cell, cell, SRCCOPY);
            }
        }
    }
    source.DeleteDC();
    target.DeleteDC();
    ::ReleaseDC(nullptr, screen.Detach());
    return 1;
}

// Asks for the window's centre: 100 to 500 across and 0 to 300 down gives (300, 150). Without a
// window the point is (0, 0); without a monitor manager the result is 0.
int GetMonitorIndexOfWindow(CWnd* window, int shownOnly)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return viewer_object::MonitorIndexAt(POINT{0, 0}, shownOnly);
    CRect rect;
    window->GetWindowRect(&rect);
    return viewer_object::MonitorIndexAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, shownOnly);
}

int GetMonitorIndexAtCursor(int shownOnly)
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return viewer_object::MonitorIndexAt(cursor, shownOnly);
}

namespace halvex {

void SetGlobalFunctionPtr(PFN_VIEWER_HOST_FUNCTION function)
{
    viewer_object::g_host.store(function, std::memory_order_release);
}

PFN_VIEWER_HOST_FUNCTION GetGlobalFunctionPtr()
{
    return viewer_object::g_host.load(std::memory_order_acquire);
}

// Returns 0 and stores nothing for host numbers and for 5026. The release store pairs with the
// acquire load in GetViewerObject, so a reader that gets the pointer also sees the object's
// earlier set-up.
int SetViewerObjectSlot(UINT id, void* object)
{
    if (viewer_object::IsHostId(id) || id == 5026)
        return 0;
    viewer_object::g_slots[id - kFirstViewerObject].store(object, std::memory_order_release);
    return 1;
}

} // namespace halvex
