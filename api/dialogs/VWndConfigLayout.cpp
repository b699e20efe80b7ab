#include "api/dialogs/VWndConfigLayout.h"

#include "Ylvane/XBufferDC.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

namespace vwndconfiglayout {

constexpr COLORREF kBackground = RGB(160, 160, 160);
constexpr COLORREF kFrame = RGB(50, 50, 70);
constexpr int kFrameWidth = 4;

} // namespace vwndconfiglayout

BOOL CVWndConfigLayout::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"AfxWnd", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, parent, id);
}

void CVWndConfigLayout::SetLayout(int rows, int columns)
{
    if (rows == m_nRows && columns == m_nColumns)
        return;
    m_nRows = rows;
    m_nColumns = columns;
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

// Dotted grid lines (white between the dots, the buffer's opaque background) over the grey,
// framed; a zero count shows the grey alone.
void CVWndConfigLayout::Draw(CDC& dc, const CRect& client, int rows, int columns)
{
    namespace v = vwndconfiglayout;
    CBrush grey(v::kBackground);
    CBrush* oldBrush = dc.SelectObject(&grey);
    dc.PatBlt(client.left, client.top, client.Width(), client.Height(), PATCOPY);
    dc.SelectObject(oldBrush);
    if (rows == 0 || columns == 0)
        return;
    CPen dotted(PS_DOT, 1, v::kBackground);
    CPen* oldPen = dc.SelectObject(&dotted);
    for (int k = 1; k < rows; ++k) {
        const int y = client.top + k * (client.Height() / rows);
        dc.MoveTo(client.left, y);
        dc.LineTo(client.right, y);
    }
    for (int k = 1; k < columns; ++k) {
        const int x = client.left + k * (client.Width() / columns);
        dc.MoveTo(x, client.top);
        dc.LineTo(x, client.bottom);
    }
    dc.SelectObject(oldPen);
    const int f = v::kFrameWidth;
    dc.FillSolidRect(client.left, client.top, f, client.Height(), v::kFrame);
    dc.FillSolidRect(client.left, client.top, client.Width(), f, v::kFrame);
    dc.FillSolidRect(client.right - f, client.top, f, client.Height(), v::kFrame);
    dc.FillSolidRect(client.left, client.bottom - f, client.Width(), f, v::kFrame);
}

void CVWndConfigLayout::Paint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CXBufferDC buffer(dc.GetSafeHdc(), client);
    Draw(buffer, client, m_nRows, m_nColumns);
}

LRESULT CVWndConfigLayout::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        Paint();
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    return CWnd::WindowProc(message, wParam, lParam);
}
