/*
 * Draws the progress bar and its text into up to two windows, skipping null ones. Each picture is
 * composed in a memory bitmap and copied to the window in one go, so the half-drawn stages never
 * show.
 */
#include "pathgen/ColonPath.h"

#include "base/CString.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Rect.h"
#include "ui/Wnd.h"
#include "ui/SelectedObject.h"

#include <algorithm>

namespace {

constexpr COLORREF kYellow = 0x00FFFF;

} // namespace

void cvColonPath::DrawProgressStatus(int percent)
{
    for (CWnd* window : {m_first, m_second})
        if (window != nullptr)
            DrawProgressInto(window, percent);
}

void cvColonPath::DrawProgressInto(CWnd* window, int percent) const
{
    if (window->GetSafeHwnd() == nullptr)
        return;
    CRect client;
    window->GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    CDC* dc = window->GetDC();
    if (dc == nullptr)
        return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    // An empty client area still gets a bitmap of one pixel by one.
    bitmap.CreateCompatibleBitmap(dc, std::max(w, 1), std::max(h, 1));
    const CSelectedObject bitmapScope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
    {
        CBrush black(RGB(0, 0, 0));
        const CSelectedObject brushScope(memory.GetSafeHdc(), black.GetSafeHandle());
        memory.PatBlt(0, 0, w, h, PATCOPY);
    }

    CString text;
    text.Format(L"Path Generation %d%%", percent);
    const int left = w / 3;
    const int top = (client.top + client.bottom) / 2 - 15;
    // The bar spans the middle third. With w = 300 and 50 percent, left is 100 and filled 50:
    // solid from 100 to 150, then a frame 50 wide up to 200.
    const int filled = static_cast<int>(percent / 100.0 * left);
    memory.FillSolidRect(left, top, filled, 6, kYellow);
    memory.Draw3dRect(left + filled, top, left - filled, 6, kYellow, kYellow);
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextColor(kYellow);
    CRect box(0, 0, w, h);
    memory.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    dc->BitBlt(client.left, client.top, w, h, &memory, 0, 0, SRCCOPY);
    window->ReleaseDC(dc);
}
