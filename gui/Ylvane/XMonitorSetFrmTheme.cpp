#include "Ylvane/XMonitorSetFrmTheme.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XClientRect.h"
#include "Ylvane/XWindowRect.h"
#include "ui/PaintDC.h"
#include "ui/WindowDC.h"

int CXMonitorSetFrmTheme::DrawClient(CWnd* window)
{
    if (window == nullptr)
        return 1;
    CPaintDC dc(window);
    const CXClientRect client(window);
    CXBufferDC buffer(dc, client);
    buffer.FillSolidRect(&client, RGB(0, 0, 0));
    return 1;
}

int CXMonitorSetFrmTheme::DrawFrame(CWnd* window)
{
    if (window == nullptr)
        return 1;
    const CXWindowRect outer(window);
    CRect client = CXClientRect(window);
    window->ClientToScreen(&client);
    client.OffsetRect(-outer.left, -outer.top);
    const int width = outer.Width();
    const int height = outer.Height();
    const CRect bands[4] = {
        {0, 0, width, client.top},
        {0, client.bottom, width, height},
        {0, 0, client.left, height},
        {client.right, 0, width, height},
    };
    CWindowDC dc(window);
    for (const CRect& band : bands) {
        if (band.IsRectEmpty())
            continue;
        CXBufferDC buffer(dc, band);
        buffer.FillSolidRect(&band, RGB(0, 0, 0));
    }
    return 1;
}

int CXMonitorSetFrmTheme::GetBorder(BORDER_POS side) const
{
    switch (side) {
    case BORDER_LEFT: return m_left;
    case BORDER_TOP: return m_top;
    case BORDER_RIGHT: return m_right;
    case BORDER_BOTTOM: return m_bottom;
    }
    return 0;
}
