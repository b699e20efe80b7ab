#include "Wendril/NcFramePainter.h"

#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "ui/WindowDC.h"
#include "ui/Wnd.h"

namespace nc_frame_painter {

// Draws the buttons from the band's right end; returns the left end of the minimise slot.
int DrawButtons(CWnd& wnd, CDC& dc, const SNcFrameLook& look, const CRect& band)
{
    const DWORD style = wnd.GetStyle();
    IImage* image = look.sysButton;
    if (!image || !(style & WS_SYSMENU)) return band.right + 2;
    const int bw = image->GetSize().cx;
    int x = band.right - look.rightMargin;
    image->Draw(&dc, CRect(x - bw, band.top, x, band.bottom), 0, 2);
    x -= bw + look.gap;
    const int maxPicture = (!look.titleUnderButtons && wnd.IsZoomed()) ? 3 : 1;
    if (style & WS_MAXIMIZEBOX) image->Draw(&dc, CRect(x - bw, band.top, x, band.bottom), 0, maxPicture);
    x -= bw + look.gap;
    if (style & WS_MINIMIZEBOX) image->Draw(&dc, CRect(x - bw, band.top, x, band.bottom), 0, 0);
    return x - bw;
}

void DrawTitle(CWnd& wnd, CDC& dc, const SNcFrameLook& look, const CRect& area)
{
    CRFont* font = look.titleFonts ? look.titleFonts->GetFont(0) : nullptr;
    if (!font) return;
    CString title;
    wnd.GetWindowText(title);
    const UINT align = font->GetAlign();
    font->SetAlign(33);
    font->Draw(&dc, area, title, 0, 1, 0, look.titleUnderButtons ? 0 : 1, 1);
    font->SetAlign(align);
}

} // namespace nc_frame_painter

void CNcFramePainter::Draw(CWnd& wnd, const SNcFrameLook& look)
{
    if (!wnd.m_hWnd || !wnd.IsWindowVisible()) return;
    CRect w;
    wnd.GetWindowRect(&w);
    w.OffsetRect(-w.left, -w.top);
    if (w.IsRectEmpty()) return;
    const int b = look.border;
    CRect band = w;
    band.DeflateRect(b, b, b, b);
    band.bottom = band.top + look.captionHeight;
    CWindowDC target(&wnd);
    CMemoryCanvas canvas(target, w.Size());
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&w, look.crFrame);
    if (look.frame) look.frame->Draw(&dc, w, 0, 0);
    dc.FillSolidRect(&band, look.crCaption);
    if (look.caption) look.caption->Draw(&dc, band, 0, 0);
    int left = band.left;
    if (look.icon && (wnd.GetStyle() & WS_SYSMENU)) {
        look.icon->Draw(&dc, CRect(band.left, 0, band.left + look.icon->GetSize().cx, band.bottom), 0, 0);
        left = band.left + look.icon->GetSize().cx;
    }
    if (look.titleUnderButtons) {
        nc_frame_painter::DrawTitle(wnd, dc, look, CRect(left, 0, band.right, band.bottom));
        nc_frame_painter::DrawButtons(wnd, dc, look, band);
    } else {
        const int right = nc_frame_painter::DrawButtons(wnd, dc, look, band) - 2;
        nc_frame_painter::DrawTitle(wnd, dc, look, CRect(left, 0, right, band.bottom));
    }
    const CRect strips[] = {CRect(w.left, w.top, w.right, w.top + b), CRect(w.left, w.bottom - b, w.right, w.bottom),
                            CRect(w.left, w.top + b, w.left + b, w.bottom - b), CRect(w.right - b, w.top + b, w.right, w.bottom - b),
                            band};
    for (const CRect& s : strips)
        if (!s.IsRectEmpty()) target.BitBlt(s.left, s.top, s.Width(), s.Height(), &dc, s.left, s.top, SRCCOPY);
}

void CNcFramePainter::CalcElements(CWnd& wnd, const SNcFrameLook& look, SNcElements& e)
{
    if (!look.sysButton || !wnd.m_hWnd) return;
    if ((wnd.GetStyle() & WS_CAPTION) != WS_CAPTION) {
        e.caption.SetRectEmpty();
        e.minimize.SetRectEmpty();
        e.maximize.SetRectEmpty();
        e.close.SetRectEmpty();
        return;
    }
    const CSize button = look.sysButton->GetSize();
    wnd.GetWindowRect(&e.window);
    wnd.GetClientRect(&e.client);
    wnd.ClientToScreen(&e.client);
    const CRect& w = e.window;
    int top = 0, bottom = 0, x = 0;
    if (wnd.IsIconic()) {
        e.caption = CRect(w.left, w.top + look.border, w.right, w.bottom);
        top = e.caption.top;
        bottom = w.bottom;
        x = w.right;
    } else {
        e.caption = CRect(e.client.left, w.top + look.border, e.client.right, e.client.top);
        const int d = std::max(0, (e.caption.Height() - button.cy) / 2);
        top = e.caption.top + d;
        bottom = std::min<int>(e.caption.bottom, e.caption.top + button.cy);
        x = e.caption.right - look.rightMargin;
    }
    e.close = CRect(x - button.cx, top, x, bottom);
    e.maximize = CRect(e.close.left - look.gap - button.cx, top, e.close.left - look.gap, bottom);
    e.minimize = CRect(e.maximize.left - look.gap - button.cx, top, e.maximize.left - look.gap, bottom);
}

void CNcFramePainter::AdjustClient(RECT& r, DWORD style, DWORD exStyle, int border, int captionHeight)
{
    RECT system{0, 0, 0, 0};
    ::AdjustWindowRectEx(&system, style, FALSE, exStyle);
    r.left += system.left + border;
    r.top += system.top + border + captionHeight;
    r.right += system.right - border;
    r.bottom += system.bottom - border;
}

LRESULT CNcFramePainter::HitTest(const SNcElements& e, DWORD style, CPoint point)
{
    if ((style & WS_MINIMIZEBOX) && e.minimize.PtInRect(point)) return HTMINBUTTON;
    if ((style & WS_MAXIMIZEBOX) && e.maximize.PtInRect(point)) return HTMAXBUTTON;
    if ((style & WS_SYSMENU) && e.close.PtInRect(point)) return HTCLOSE;
    if (e.caption.PtInRect(point)) return HTCAPTION;
    return -1;
}
