#include "Ylvane/XMonitorSetFrmTheme.h"

#include "ui/Brush.h"
#include "ui/WindowDC.h"
#include "ui/Wnd.h"

int CXMonitorSetFrmTheme::GetBorder(BORDER_POS side) const
{
    const int index = static_cast<int>(side);
    return index >= 0 && index < 4 ? m_nBorder[index] : 0;
}

int CXMonitorSetFrmTheme::DrawFrame(CWnd* wnd)
{
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr)
        return 1;
    CRect window;
    wnd->GetWindowRect(&window);
    CRect client;
    wnd->GetClientRect(&client);
    wnd->ClientToScreen(&client);
    if (client == window)
        return 1;  // no border to paint
    client.OffsetRect(-window.left, -window.top);
    window.OffsetRect(-window.left, -window.top);
    CWindowDC dc(wnd);
    CBrush black(RGB(0, 0, 0));
    const CRect strips[4] = {{0, 0, window.right, client.top}, {0, client.bottom, window.right, window.bottom},
                             {0, client.top, client.left, client.bottom},
                             {client.right, client.top, window.right, client.bottom}};
    for (const CRect& strip : strips)
        if (!strip.IsRectEmpty())
            dc.FillRect(&strip, &black);
    return 1;
}
