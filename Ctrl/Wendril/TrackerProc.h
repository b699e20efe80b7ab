// The procedure a tracker puts on the window it tracks: the mouse messages go to the tracker,
// the window's own procedure answers every message, and the tracker draws itself again over a
// paint. Included only by the trackers' sources, which befriend it.
#pragma once

#include "Wendril/TrackedWindow.h"
#include "ui/WinMessages.h"

namespace wendril {

// With wholePaintOnly the tracker draws again only after a paint of the whole window (wParam 0).
template <class Tracker>
LRESULT TrackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wholePaintOnly)
{
    auto* tracker = static_cast<Tracker*>(CTrackedWindow::OwnerOf(hwnd));
    if (!tracker || tracker->m_tracked.Handle() != hwnd) return 0;
    switch (message) {
    case WM_MOUSEMOVE: tracker->OnMouseMove(static_cast<UINT>(wParam), lParam); break;
    case WM_LBUTTONDOWN:
        if (tracker->OnLButtonDown(static_cast<UINT>(wParam), lParam)) return 1;
        break;
    case WM_LBUTTONUP: tracker->OnLButtonUp(static_cast<UINT>(wParam), lParam); break;
    case WM_NCDESTROY: {
        // The window goes before the tracker: it gets its own procedure back and is forgotten.
        const CTrackedWindow saved = tracker->m_tracked;
        tracker->Release();
        return saved.CallSaved(hwnd, message, wParam, lParam);
    }
    default: break;
    }
    const LRESULT result = tracker->m_tracked.CallSaved(hwnd, message, wParam, lParam);
    if (message == WM_PAINT && (!wholePaintOnly || wParam == 0) && CTrackedWindow::OwnerOf(hwnd) == tracker &&
        tracker->m_tracked.Handle() == hwnd)
        tracker->Draw();
    return result;
}

} // namespace wendril
