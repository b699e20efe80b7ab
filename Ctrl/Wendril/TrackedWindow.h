// The hold a tracker keeps on the window it draws over: the window's procedure and user data
// are taken over while tracking and given back when it stops, when the tracker goes, or when
// the window goes first. Shared by the rectangle and the line tracker.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/Types.h"
#include "ui/WinDef.h"

class CDC;
class CWnd;

namespace wendril {
// The procedure a tracker puts on the window it tracks (TrackerProc.h).
template <class Tracker>
LRESULT TrackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wholePaintOnly);
} // namespace wendril

class WENDRIL_EXPORT CTrackedWindow {
public:
    using Procedure = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

    CTrackedWindow() = default;
    // A copy names the same window but never holds it: only the attaching owner gives it back.
    CTrackedWindow(const CTrackedWindow&) = default;
    CTrackedWindow& operator=(const CTrackedWindow&) = default;

    // Takes over wnd's procedure and user data for owner; a window without a handle is refused.
    bool Attach(CWnd* wnd, const void* owner, Procedure procedure);
    // Gives the window its procedure and user data back while they are still owner's, then
    // forgets it.
    void Release(const void* owner, Procedure procedure);
    bool IsTracking(const CWnd* wnd) const;
    CWnd* Window() const { return m_pWnd; }
    HWND Handle() const { return m_hWnd; }
    // Whether the window is still there to draw on.
    bool IsAlive() const;
    LRESULT CallSaved(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;
    // The owner that hwnd's user data names, when hwnd has a framework object.
    static void* OwnerOf(HWND hwnd);

    // The client-area context of the tracked window for one drawing, released at its end: the
    // tracked points are client coordinates, so a window with a frame draws them under the
    // pointer.
    class Context {
    public:
        explicit Context(const CTrackedWindow& tracked);
        ~Context();
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;
        CDC* dc() const { return m_dc; }

    private:
        CWnd* m_wnd;
        CDC* m_dc;
    };

private:
    CWnd* m_pWnd = nullptr;
    HWND m_hWnd = nullptr;
    LONG_PTR m_oldProc = 0;
    LONG_PTR m_oldUserData = 0;
};
