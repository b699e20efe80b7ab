#include "Wendril/EXHeaderCtrl.h"

#include "Wendril/EXHeaderCtrlTheme.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RImage.h"
#include "ui/ClientDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

IMPLEMENT_DYNAMIC(CEXHeaderCtrl, CHeaderCtrl)

namespace ex_header_ctrl {

constexpr int kMarkSize = 9; // check boxes and filter marks, drawn without theme images

UINT CaptionAlign(int format)
{
    switch (format) {
    case HDF_LEFT: return 33;
    case HDF_RIGHT: return 36;
    case HDF_CENTER: return 34;
    default: return 32;
    }
}

} // namespace ex_header_ctrl

CEXHeaderCtrl::CEXHeaderCtrl() = default;

CEXHeaderCtrl::~CEXHeaderCtrl() = default;

void CEXHeaderCtrl::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXHeaderCtrlTheme*>(theme)); }

void CEXHeaderCtrl::SetTheme(CEXHeaderCtrlTheme* theme)
{
    m_pTheme = theme;
    Init();
    if (!m_hWnd) return;
    CRect rect;
    GetWindowRect(&rect);
    if (HWND parent = ::GetParent(m_hWnd); parent && (GetStyle() & WS_CHILD))
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

void CEXHeaderCtrl::Init()
{
    if (m_pTheme) m_pSortImage = dynamic_cast<CRImage*>(m_pTheme->m_pImageSortMark);
}

void CEXHeaderCtrl::Repaint(BOOL redraw)
{
    if (redraw && m_hWnd) Invalidate(FALSE);
}

int CEXHeaderCtrl::SetSortMark(int column, UINT mark, BOOL redraw)
{
    if (!m_pSortImage || column >= GetItemCount()) return 0;
    m_nSortCol = column;
    m_nSortMark = mark;
    Repaint(redraw);
    return 1;
}

int CEXHeaderCtrl::GetSortMark(int& column, UINT& mark) const
{
    if (!m_pSortImage) return 0;
    column = m_nSortCol;
    mark = m_nSortMark;
    return 1;
}

int CEXHeaderCtrl::SetCheckBox(int column, UINT state, BOOL redraw)
{
    if (!m_hWnd || column >= GetItemCount()) return 0;
    m_nCheckBoxCol = column;
    m_nCheckBoxState = state;
    Repaint(redraw);
    return 1;
}

int CEXHeaderCtrl::GetCheckBox(int& column, UINT& state) const
{
    column = m_nCheckBoxCol;
    state = m_nCheckBoxState;
    return 1;
}

int CEXHeaderCtrl::SetFilterMark(int column, UINT mark, BOOL redraw)
{
    if (!m_hWnd || column >= GetItemCount()) return 0;
    m_nFilterCol = column;
    m_nFilterMark = mark;
    Repaint(redraw);
    return 1;
}

int CEXHeaderCtrl::GetFilterMark(int& column, UINT& mark) const
{
    column = m_nFilterCol;
    mark = m_nFilterMark;
    return 1;
}

void CEXHeaderCtrl::DeleteFilterMark()
{
    m_nFilterCol = -1;
    m_nFilterMark = 0;
    Repaint(TRUE);
}

int CEXHeaderCtrl::GetColIndexUnderPt(CPoint point) const
{
    const int count = GetItemCount();
    for (int column = 0; column < count; ++column) {
        CRect r;
        if (GetItemRect(column, &r) && r.PtInRect(point)) return column;
    }
    return -1;
}

int CEXHeaderCtrl::GetColState(int column) const
{
    if (!IsWindowEnabled()) return 3;
    if (column == m_nMouseCol) return m_bButtonPressed ? 2 : 1;
    return 0;
}

COLORREF CEXHeaderCtrl::MarkColor(int state) const
{
    CRFont* font = m_pTheme && m_pTheme->m_pFontSet ? m_pTheme->m_pFontSet->GetFont(state) : nullptr;
    return font ? font->GetTextColor() : RGB(0, 0, 0);
}

void CEXHeaderCtrl::DrawSortMark(CDC* dc, CRect& rect, int column)
{
    if (column != m_nSortCol || m_nSortMark == SORT_NONE || !m_pSortImage) return;
    const CRect mark(std::max<int>(rect.left, rect.right - m_pSortImage->GetSize().cx), rect.top, rect.right, rect.bottom);
    rect.right = mark.left;
    const UINT align = m_pSortImage->GetAlign();
    m_pSortImage->SetAlign(36);
    m_pSortImage->Draw(dc, mark, GetColState(column), m_nSortMark == SORT_SECOND ? 1 : 0);
    m_pSortImage->SetAlign(align & 0xFF);
}

// A small box at the caption's left, empty, filled, or filled in a lighter ink.
void CEXHeaderCtrl::DrawCheckBox(CDC* dc, CRect& rect, int column, int state) const
{
    if (column != m_nCheckBoxCol || m_nCheckBoxState < 2 || m_nCheckBoxState > 4) return;
    const int size = std::min<int>(ex_header_ctrl::kMarkSize, std::min(rect.Width(), rect.Height()));
    if (size <= 2) return;
    const int top = rect.top + (rect.Height() - size) / 2;
    const CRect box(rect.left, top, rect.left + size, top + size);
    const COLORREF ink = MarkColor(state);
    CBrush frame(ink);
    dc->FrameRect(&box, &frame);
    if (m_nCheckBoxState != 2) {
        CRect inner = box;
        inner.DeflateRect(2, 2);
        const COLORREF fill = m_nCheckBoxState == 3 ? ink : RGB((GetRValue(ink) + 255) / 2, (GetGValue(ink) + 255) / 2, (GetBValue(ink) + 255) / 2);
        dc->FillSolidRect(&inner, fill);
    }
    rect.left = box.right + 2;
}

// A funnel at the caption's right: marks 1 and 3 outlined, 2 and 4 filled; 3 and 4 with a bar.
void CEXHeaderCtrl::DrawFilterMark(CDC* dc, CRect& rect, int column, int state) const
{
    if (column != m_nFilterCol || m_nFilterMark < 1 || m_nFilterMark > 4) return;
    const int size = std::min<int>(ex_header_ctrl::kMarkSize, std::min(rect.Width(), rect.Height()));
    if (size <= 2) return;
    const int left = rect.right - size, top = rect.top + (rect.Height() - size) / 2;
    const COLORREF ink = MarkColor(state);
    CPen pen(PS_SOLID, 1, ink);
    CBrush brush(ink);
    {
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), (m_nFilterMark % 2) == 0 ? brush.GetSafeHandle()
                                                                                    : ::GetStockObject(NULL_BRUSH));
        const POINT funnel[3] = {{left, top}, {left + size - 1, top}, {left + size / 2, top + size - 3}};
        dc->Polygon(funnel, 3);
        if (m_nFilterMark >= 3) dc->FillSolidRect(left, top + size - 2, size, 2, ink);
    }
    rect.right = left - 2;
}

int CEXHeaderCtrl::GetCaptionWidth(const CString& caption)
{
    if (!m_hWnd)
        return 0;
    CClientDC dc(this);
    CRFont* font = m_pTheme && m_pTheme->m_pFontSet ? m_pTheme->m_pFontSet->GetFont(0) : nullptr;
    const int margin = m_pTheme ? m_pTheme->m_nTextMargin : 2;
    int width = 0;
    if (font) {
        width = font->GetTextSize(&dc, caption, 0).cx;
    } else {
        CFont* old = dc.SelectObject(GetFont());
        width = dc.GetTextExtent(caption).cx;
        dc.SelectObject(old);
    }
    // A few pixels more than the text, so that rounding between measure and draw never abridges it.
    return width + 2 * margin + 6;
}

void CEXHeaderCtrl::DrawItem(CDC* dc, CRect rect, int column)
{
    wchar_t text[257] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.pszText = text;
    item.cchTextMax = 256;
    if (!GetItem(column, &item)) return;
    const int state = GetColState(column);
    if (m_pTheme->m_pImageColumn) m_pTheme->m_pImageColumn->Draw(dc, rect, state, 0);
    rect.DeflateRect(m_pTheme->m_nTextMargin, 0);
    DrawSortMark(dc, rect, column);
    DrawFilterMark(dc, rect, column, state);
    DrawCheckBox(dc, rect, column, state);
    CRFont* font = m_pTheme->m_pFontSet ? m_pTheme->m_pFontSet->GetFont(state) : nullptr;
    if (!font) return;
    const UINT align = font->GetAlign();
    font->SetAlign(ex_header_ctrl::CaptionAlign(item.fmt));
    font->Draw(dc, rect, CString(text), 0, 1, 0, 1, 1);
    font->SetAlign(align);
}

void CEXHeaderCtrl::DrawHeaderCtrl(CDC* dc)
{
    if (!dc || !m_pTheme || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CMemoryCanvas canvas(*dc, client.Size());
    CDC& mem = canvas.dc();
    CRect rest(0, 0, client.Width(), client.Height());
    mem.FillSolidRect(&rest, m_pTheme->m_crBk);
    const int count = GetItemCount();
    for (int column = 0; column < count; ++column) {
        CRect r;
        if (!GetItemRect(column, &r)) return;
        CRect common;
        if (!common.IntersectRect(&r, &rest)) continue;
        rest.left = r.right;
        DrawItem(&mem, r, column);
    }
    if (m_pTheme->m_pImageTrailing && !rest.IsRectEmpty()) m_pTheme->m_pImageTrailing->Draw(&mem, rest, 0, 0);
    canvas.CopyTo(*dc, client.left, client.top);
}

void CEXHeaderCtrl::DrawHeaderCtrl()
{
    if (!m_hWnd) return;
    CClientDC dc(this);
    DrawHeaderCtrl(&dc);
}

LRESULT CEXHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (!m_pTheme) break;
        {
            PAINTSTRUCT ps;
            ::BeginPaint(m_hWnd, &ps);
            DrawHeaderCtrl();
            ::EndPaint(m_hWnd, &ps);
        }
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCCALCSIZE:
        if (m_pTheme && lParam) {
            RECT system{0, 0, 0, 0};
            ::AdjustWindowRectEx(&system, GetStyle(), FALSE, GetExStyle());
            auto* r = reinterpret_cast<RECT*>(lParam);
            r->left += system.left;
            r->top += system.top;
            r->right += system.right;
            r->bottom += system.bottom;
        }
        break;
    case WM_LBUTTONDOWN:
        if (m_pTheme) {
            m_bButtonPressed = 1;
            Invalidate(FALSE);
        }
        break;
    case WM_LBUTTONUP:
        if (m_pTheme) {
            m_bButtonPressed = 0;
            CRect client;
            GetClientRect(&client);
            if (!client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) m_nMouseCol = -1;
            Invalidate(FALSE);
        }
        break;
    default: break;
    }
    return CHeaderCtrl::WindowProc(message, wParam, lParam);
}
