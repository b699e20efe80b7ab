#include "Wendril/EXStatic.h"

#include "Wendril/EXStaticTheme.h"
#include "Wendril/IImage.h"
#include "Wendril/MemoryCanvas.h"
#include "Wendril/ParentPixels.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "ui/CaptionFit.h"
#include "ui/ClientDC.h"
#include "ui/PaintDC.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNAMIC(CEXStatic, CStatic)

CEXStatic::CEXStatic() = default;

CEXStatic::~CEXStatic() = default;

void CEXStatic::SetTheme(CEXStaticTheme* theme)
{
    m_pTheme = theme;
    Init();
}

void CEXStatic::SetTheme(ITheme* theme) { SetTheme(static_cast<CEXStaticTheme*>(theme)); }

void CEXStatic::Init()
{
    m_crNormalText = 0;
    m_crDisabledText = RGB(128, 128, 128);
    if (!m_pTheme) return;
    if (CRFontSet* set = m_pTheme->m_pFontSet) {
        if (CRFont* normal = set->GetFont(0)) m_crNormalText = normal->GetTextColor();
        if (CRFont* disabled = set->GetFont(3)) m_crDisabledText = disabled->GetTextColor();
    }
    m_crBk = m_pTheme->m_crBk;
    m_bTransparent = m_pTheme->m_bTransparent;
}

void CEXStatic::SetTextColor(COLORREF normal, COLORREF disabled)
{
    m_crNormalText = normal;
    m_crDisabledText = disabled;
}

void CEXStatic::SetRotaionRatio(int angle)
{
    const int quarters = (angle + 450) / 900;
    m_nRotation = quarters < 0 ? -quarters : quarters;
}

int CEXStatic::GetWindowTextW(wchar_t* buffer, int size) const
{
    if (!buffer || size <= 0) return 0;
    const int n = std::min(size - 1, m_strCaption.GetLength());
    std::wmemcpy(buffer, m_strCaption.GetString(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

int CEXStatic::GetTextWidth()
{
    CDC* dc = m_hWnd ? GetDC() : nullptr;
    if (!dc) return -1;
    CRFont* font = m_pTheme && m_pTheme->m_pFontSet ? m_pTheme->m_pFontSet->GetFont(0) : nullptr;
    const int width = font ? font->GetTextSize(dc, m_strCaption, 0).cx : dc->GetTextExtent(m_strCaption).cx;
    ReleaseDC(dc);
    return width;
}

void CEXStatic::ReadCaption() { CWnd::GetWindowText(m_strCaption); }

void CEXStatic::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    ReadCaption();
}

void CEXStatic::DrawStatic()
{
    if (!m_pTheme || !m_hWnd) return;
    CClientDC dc(this);
    DrawStatic(&dc);
}

void CEXStatic::DrawStatic(CDC* dc)
{
    if (!dc) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CMemoryCanvas canvas(*dc, client.Size());
    const CRect rect(0, 0, client.Width(), client.Height());
    if (m_bTransparent) CopyParentPixels(*this, canvas.dc());
    else canvas.dc().FillSolidRect(&rect, m_crBk);
    DrawBk(&canvas.dc(), rect);
    DrawCaption(&canvas.dc(), rect);
    canvas.CopyTo(*dc, client.left, client.top);
}

void CEXStatic::DrawBk(CDC* dc, CRect rect)
{
    if (m_pTheme && m_pTheme->m_pImageBk) m_pTheme->m_pImageBk->Draw(dc, rect, 0, 0);
}

void CEXStatic::DrawCaption(CDC* dc, CRect rect)
{
    CRFontSet* set = m_pTheme ? m_pTheme->m_pFontSet : nullptr;
    const BOOL enabled = IsWindowEnabled();
    CRFont* font = set ? set->GetFont(enabled ? 0 : 3) : nullptr;
    if (!font) return;
    const COLORREF color = font->GetTextColor();
    const UINT align = font->GetAlign();
    font->SetTextColor(enabled ? m_crNormalText : m_crDisabledText);
    const DWORD style = GetStyle();
    const UINT horizontal[4] = {1, 2, 4, 1};
    font->SetAlign(horizontal[style & 3] | ((style & SS_CENTERIMAGE) ? 0x20u : 0x10u));
    font->Draw(dc, rect, m_strCaption, m_nRotation * 900, 1, 0, 0, 1);
    ReportCut(dc, *font, rect);
    font->SetAlign(align);
    font->SetTextColor(color);
    if (style & SS_SUNKEN) dc->Draw3dRect(&rect, RGB(198, 198, 198), RGB(198, 198, 198));
}

// Runs with debug output name a caption the label cannot show whole. It is drawn on one line,
// unshortened and clipped to the label whatever its alignment: a line longer than the label
// along its reading direction loses its end, one taller than the label across it its lower part
// (a third of the line's height is leading and descent a label may lose without a letter going).
void CEXStatic::ReportCut(CDC* dc, const CRFont& font, const CRect& rect) const
{
    if (m_strCaption.IsEmpty() || !IsWindowVisible())
        return;
    const CSize extent = font.GetTextSize(dc, m_strCaption, 0);
    const bool quarterTurned = (m_nRotation & 1) != 0;
    const int along = quarterTurned ? rect.Height() : rect.Width();
    const int across = quarterTurned ? rect.Width() : rect.Height();
    if (extent.cx > along)
        AfxReportCutCaption(m_hWnd, m_strCaption, extent.cx, along, quarterTurned);
    else if (extent.cy > across + extent.cy / 3)
        AfxReportCutCaption(m_hWnd, m_strCaption, extent.cy, across, !quarterTurned);
}

LRESULT CEXStatic::OnSetText(WPARAM wParam, LPARAM lParam)
{
    if (m_bTransparent) {
        if (CWnd* parent = GetParent()) {
            CRect area;
            GetWindowRect(&area);
            parent->ScreenToClient(&area);
            parent->RedrawWindow(&area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    m_strCaption = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
    // Without a theme the window itself shows the text, so it has to hear of it.
    if (!m_pTheme) CStatic::WindowProc(WM_SETTEXT, wParam, lParam);
    DrawStatic();
    return 1;
}

LRESULT CEXStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
        if (result != -1) ReadCaption();
        return result;
    }
    case WM_PAINT:
        if (!m_pTheme) break;
        {
            CPaintDC dc(this);
            DrawStatic(&dc);
        }
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCPAINT: return 0;
    case WM_SETTEXT: return OnSetText(wParam, lParam);
    default: break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
