#include "Wendril/EXProgressCtrl.h"

#include "Wendril/EXProgressCtrlTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/ParentPixels.h"
#include "ui/ClientDC.h"
#include "ui/PaintDC.h"

#include <algorithm>

CEXProgressCtrl::CEXProgressCtrl() { Init(); }

CEXProgressCtrl::~CEXProgressCtrl() = default;

void CEXProgressCtrl::Init()
{
    m_wBlockLength = m_pTheme ? m_pTheme->m_wBlockLength : 20;
    m_wBlockGap = m_pTheme ? m_pTheme->m_wBlockGap : 2;
    m_bFixThickness = m_pTheme ? m_pTheme->m_bFixThickness : 0;
}

void CEXProgressCtrl::SetTheme(CEXProgressCtrlTheme* theme)
{
    m_pTheme = theme;
    Init();
    // The theme may change the border: have the frame measured again in place.
    if (m_hWnd) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CEXProgressCtrl::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXProgressCtrlTheme*>(theme)); }

int CEXProgressCtrl::SetSizeOfDrawUint(WORD length)
{
    m_wBlockLength = length;
    return 1;
}

int CEXProgressCtrl::SetSpaceBetweenDrawUnits(WORD gap)
{
    m_wBlockGap = gap;
    return 1;
}

void CEXProgressCtrl::DrawProgress(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CMemoryCanvas canvas(*dc, client.Size());
    CopyParentPixels(*this, canvas.dc());
    const CRect bar = DrawChannel(&canvas.dc(), CRect(0, 0, client.Width(), client.Height()));
    DrawBar(&canvas.dc(), bar);
    canvas.CopyTo(*dc, client.left, client.top);
}

CRect CEXProgressCtrl::DrawChannel(CDC* dc, CRect rect)
{
    const bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
    IImage* image = vertical ? m_pTheme->m_pImageChannelV : m_pTheme->m_pImageChannelH;
    if (!image) return rect;
    if (m_bFixThickness) {
        const CSize size = image->GetSize();
        if (vertical) {
            rect.left += (rect.Width() - size.cx) / 2;
            rect.right = rect.left + size.cx;
        } else {
            rect.top += (rect.Height() - size.cy) / 2;
            rect.bottom = rect.top + size.cy;
        }
    }
    image->Draw(dc, rect, 0, 0);
    return rect;
}

void CEXProgressCtrl::DrawBar(CDC* dc, CRect rect)
{
    const bool vertical = (GetStyle() & PBS_VERTICAL) != 0;
    IImage* image = vertical ? m_pTheme->m_pImageBarV : m_pTheme->m_pImageBarH;
    rect.DeflateRect(m_pTheme->m_nInsetX, m_pTheme->m_nInsetY);
    if (rect.IsRectEmpty() || !image) return;
    int lo = 0, hi = 0;
    GetRange(lo, hi);
    const int pos = GetPos();
    const long long span = static_cast<long long>(hi) - lo;
    int filled = 0;
    if (vertical) {
        filled = span == 0 ? rect.top
                           : std::max<int>(rect.top, static_cast<int>(rect.bottom - rect.Height() * (static_cast<long long>(pos) - lo) / span));
    } else {
        filled = span == 0 ? rect.right
                           : std::min<int>(rect.right, static_cast<int>(rect.left + rect.Width() * (static_cast<long long>(pos) - lo) / span));
    }
    if (GetStyle() & PBS_SMOOTH) {
        const CRect bar = vertical ? CRect(rect.left, filled, rect.right, rect.bottom) : CRect(rect.left, rect.top, filled, rect.bottom);
        image->Draw(dc, bar, 0, 0);
        return;
    }
    if (pos <= lo) return;
    DrawBlocks(dc, rect, filled, vertical);
}

void CEXProgressCtrl::DrawBlocks(CDC* dc, const CRect& rect, int filled, bool vertical)
{
    IImage* image = vertical ? m_pTheme->m_pImageBarV : m_pTheme->m_pImageBarH;
    const int length = std::max<int>(1, m_wBlockLength), gap = m_wBlockGap;
    if (vertical) {
        for (int bottom = rect.bottom;;) {
            const int top = std::max<int>(rect.top, bottom - length);
            image->Draw(dc, CRect(rect.left, top, rect.right, bottom), 0, 0);
            bottom -= length + gap;
            if (bottom <= filled || bottom <= rect.top) break;
        }
        return;
    }
    for (int left = rect.left;;) {
        const int right = std::min<int>(rect.right, left + length);
        image->Draw(dc, CRect(left, rect.top, right, rect.bottom), 0, 0);
        left += length + gap;
        if (left >= filled || left >= rect.right) break;
    }
}

LRESULT CEXProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pTheme) return CProgressCtrl::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_NCCALCSIZE:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) {
            // The system's frame is given back: the client area fills the window.
            RECT frame{0, 0, 0, 0};
            ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
            r->left += frame.left;
            r->top += frame.top;
            r->right += frame.right;
            r->bottom += frame.bottom;
        }
        return CProgressCtrl::WindowProc(message, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        CPaintDC dc(this);
        DrawProgress(&dc);
        return 0;
    }
    default: break;
    }
    return CProgressCtrl::WindowProc(message, wParam, lParam);
}
