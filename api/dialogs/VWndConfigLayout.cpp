#include "api/dialogs/VWndConfigLayout.h"

#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

namespace vwndconfiglayout {

constexpr COLORREF kBackground = RGB(0, 0, 0);
constexpr COLORREF kCell = RGB(64, 64, 80);
constexpr int kGap = 2;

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
        Invalidate(FALSE);
}

void CVWndConfigLayout::Paint()
{
    namespace v = vwndconfiglayout;
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, v::kBackground);
    const int rows = m_nRows > 0 ? m_nRows : 1;
    const int columns = m_nColumns > 0 ? m_nColumns : 1;
    const int w = (client.Width() - v::kGap) / columns;
    const int h = (client.Height() - v::kGap) / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            dc.FillSolidRect(v::kGap + c * w, v::kGap + r * h, w - v::kGap, h - v::kGap, v::kCell);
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
