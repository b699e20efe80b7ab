#include "Ylvane/XSplitterEx.h"

BEGIN_MESSAGE_MAP(CXSplitterEx, CWnd)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace xsplitter {

CRect RectInParent(const CWnd& window)
{
    CRect r;
    window.GetWindowRect(&r);
    if (CWnd* parent = window.GetParent())
        parent->ScreenToClient(&r);
    return r;
}

void MoveTo(CWnd& window, const CRect& r)
{
    window.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace xsplitter

BOOL CXSplitterEx::Create(CWnd* parent, const CRect& rect, DWORD style, UINT id)
{
    LPCWSTR windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    return CreateEx(0, windowClass, L"", style | WS_CHILD | WS_VISIBLE, rect, parent, id);
}

int CXSplitterEx::AttachAbovePane(CWnd* pane)
{
    m_above.push_back(pane);
    return static_cast<int>(m_above.size());
}

int CXSplitterEx::AttachBelowPane(CWnd* pane)
{
    m_below.push_back(pane);
    return static_cast<int>(m_below.size());
}

int CXSplitterEx::GetMouseClipRect(CRect& rect, CPoint)
{
    GetWindowRect(&rect);
    for (CWnd* pane : m_above) {
        CRect r;
        pane->GetWindowRect(&r);
        rect.top = std::min<LONG>(rect.top + m_nMin, r.top);
    }
    for (CWnd* pane : m_below) {
        CRect r;
        pane->GetWindowRect(&r);
        rect.bottom = std::max<LONG>(rect.bottom - m_nMin, r.bottom);
    }
    rect.NormalizeRect();
    rect.top += m_nMargin;
    rect.bottom -= m_nMargin;
    return 1;
}

void CXSplitterEx::RecalcLayout(int dy)
{
    for (CWnd* pane : m_above) {
        CRect r = xsplitter::RectInParent(*pane);
        r.bottom += dy;
        xsplitter::MoveTo(*pane, r);
    }
    for (CWnd* pane : m_below) {
        CRect r = xsplitter::RectInParent(*pane);
        r.top += dy;
        xsplitter::MoveTo(*pane, r);
    }
}

CRect CXSplitterEx::BarInParent() const
{
    return xsplitter::RectInParent(*this);
}

BOOL CXSplitterEx::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
    return TRUE;
}

void CXSplitterEx::OnLButtonDown(UINT, CPoint point)
{
    if (m_dragging || ::GetCapture() != nullptr)
        return;
    CRect clip;
    GetMouseClipRect(clip, point);
    ::ClipCursor(&clip);
    SetCapture();
    // Keys reach the drag (Escape ends it) through the focus, which comes back at the end.
    m_previousFocus = ::SetFocus(m_hWnd);
    m_dragging = true;
    m_downY = point.y;
    m_dy = 0;
    m_lastDrawn = BarInParent();
    m_dragDC = GetParent() != nullptr ? GetParent()->GetDC() : nullptr;
    if (m_dragDC != nullptr)
        m_dragDC->DrawDragRect(&m_lastDrawn, m_lastDrawn.Size(), nullptr, m_lastDrawn.Size());
}

void CXSplitterEx::OnMouseMove(UINT, CPoint point)
{
    if (!m_dragging)
        return;
    m_dy = point.y - m_downY;
    CRect moved = BarInParent();
    moved.OffsetRect(0, m_dy);
    if (m_dragDC != nullptr)
        m_dragDC->DrawDragRect(&moved, moved.Size(), &m_lastDrawn, m_lastDrawn.Size());
    m_lastDrawn = moved;
}

void CXSplitterEx::OnLButtonUp(UINT, CPoint)
{
    EndDrag();
}

void CXSplitterEx::OnRButtonDown(UINT, CPoint)
{
    EndDrag();
}

void CXSplitterEx::OnKeyDown(UINT key, UINT, UINT)
{
    if (m_dragging && key == VK_ESCAPE)
        EndDrag();
}

void CXSplitterEx::OnCaptureChanged(CWnd*)
{
    EndDrag();
}

void CXSplitterEx::EndDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_dragDC != nullptr) {
        m_dragDC->DrawDragRect(nullptr, CSize(0, 0), &m_lastDrawn, m_lastDrawn.Size());
        GetParent()->ReleaseDC(m_dragDC);
        m_dragDC = nullptr;
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::ClipCursor(nullptr);
    if (m_previousFocus != nullptr && ::IsWindow(m_previousFocus))
        ::SetFocus(m_previousFocus);
    m_previousFocus = nullptr;
    if (m_dy == 0)
        return;
    const int dy = m_dy;
    RecalcLayout(dy);
    CRect bar = BarInParent();
    bar.OffsetRect(0, dy);
    xsplitter::MoveTo(*this, bar);
    ShowWindow(SW_SHOW);
    if (CWnd* parent = GetParent())
        parent->SendMessage(XSPLITTER_MSG_MOVED, reinterpret_cast<WPARAM>(this), static_cast<LPARAM>(dy));
}
