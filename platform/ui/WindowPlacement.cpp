/*
 * Reads and applies window placements through the window's stored state, and queues window moves
 * that are run later in one go. A batch is a heap object: BeginDeferWindowPos makes it,
 * DeferWindowPos adds to it, and EndDeferWindowPos replays it in order and frees it.
 */
#include "ui/WindowPlacement.h"

#include "ui/User.h"
#include "ui/detail/WindowState.h"

#include <vector>

struct HDWP__ {
    struct Move {
        HWND hwnd, after;
        int x, y, cx, cy;
        UINT flags;
    };
    std::vector<Move> moves;
};

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    ui::detail::WindowObj* w = ui::detail::FindWindowObj(hwnd);
    if (w == nullptr || placement == nullptr)
        return FALSE;
    const bool minimised = (w->style & WS_MINIMIZE) != 0;
    const bool maximised = (w->style & WS_MAXIMIZE) != 0;
    // The saved rectangle counts only while minimised or maximised; if it is null, the current one
    // is reported.
    const QRect normal = (minimised || maximised) && !w->restore.isNull() ? w->restore : w->rect;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->showCmd = minimised ? SW_SHOWMINIMIZED : (maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    // QRect::right() is left + width - 1, so the exclusive edge is computed: left 10, width 100
    // gives 110.
    placement->rcNormalPosition = RECT{normal.left(), normal.top(), normal.left() + normal.width(),
                                       normal.top() + normal.height()};
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    if (placement == nullptr || placement->length != sizeof(WINDOWPLACEMENT) || placement->showCmd > 11 ||
        !IsWindow(hwnd))
        return FALSE;
    const RECT& r = placement->rcNormalPosition;
    if (r.right < r.left || r.bottom < r.top)
        return FALSE;
    // Restoring comes first, so that the rectangle below is set on a window in its normal state.
    if (IsIconic(hwnd) || IsZoomed(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (placement->showCmd != SW_SHOWNORMAL && placement->showCmd != SW_NORMAL)
        ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}

HDWP BeginDeferWindowPos(int count)
{
    if (count < 0)
        return nullptr;
    auto* batch = new HDWP__;
    batch->moves.reserve(static_cast<size_t>(count));
    return batch;
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    if (batch == nullptr)
        return nullptr;
    // A dead window frees the batch, so the caller's old handle must not be used or ended
    // afterwards.
    if (!IsWindow(hwnd)) {
        delete batch;
        return nullptr;
    }
    batch->moves.push_back({hwnd, after, x, y, cx, cy, flags});
    return batch;
}

BOOL EndDeferWindowPos(HDWP batch)
{
    if (batch == nullptr)
        return FALSE;
    BOOL ok = TRUE;
    // The call stands before "&& ok", so one failed move does not skip the later ones.
    for (const auto& m : batch->moves)
        ok = SetWindowPos(m.hwnd, m.after, m.x, m.y, m.cx, m.cy, m.flags) && ok;
    delete batch;
    return ok;
}
