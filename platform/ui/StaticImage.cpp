// Bitmap statics: the bitmap given by STM_SETIMAGE drawn at the top-left corner.
#include "ui/Gdi.h"
#include "ui/User.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/WindowState.h"

namespace ui::detail {

// An empty optional means the message was not dealt with here, which includes each message to a
// static whose type is not SS_BITMAP.
std::optional<LRESULT> StaticImageMessage(WindowObj& w, UINT msg, WPARAM, LPARAM lParam)
{
    if ((w.style & SS_TYPEMASK) != SS_BITMAP)
        return std::nullopt;
    State& s = St(w);
    switch (msg) {
    case STM_SETIMAGE: {
        // The former handle goes back to the sender. Neither bitmap is copied or deleted, so the
        // new one must outlive its display.
        const HBITMAP old = s.image;
        s.image = reinterpret_cast<HBITMAP>(lParam);
        InvalidateRect(w.hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(s.image);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Runs even without an image, since BeginPaint validates the update region and so stops
        // further WM_PAINT messages.
        HDC dc = BeginPaint(w.hwnd, &ps);
        BITMAP bm{};
        if (s.image != nullptr && GetObjectW(s.image, sizeof(bm), &bm) != 0) {
            HDC memory = CreateCompatibleDC(dc);
            const HGDIOBJ old = SelectObject(memory, s.image);
            BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
            // A bitmap selected into a device context must be deselected before that context is
            // deleted.
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        EndPaint(w.hwnd, &ps);
        return 0;
    }
    default: return std::nullopt;
    }
}

}  // namespace ui::detail
