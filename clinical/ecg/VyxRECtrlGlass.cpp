// The report control's magnifier glass: while the button is held, a rectangle or ellipse about
// the cursor shows the report (and the compared reports) again at a higher scale, composed
// off-screen over the cached content and copied to the window in one draw.
#include "ecg/VyxRECtrl.h"

#include "ui/BitmapDC.h"
#include "ui/ClientDC.h"
#include "ui/GdiPlus.h"

#include <algorithm>
#include <cmath>

namespace vyx_re_ctrl_glass {

// Half the length of each centre line, so the cross spans 40 pixels both ways whatever the
// magnification.
constexpr float kCrossHalf = 20;  // pixels

// Smallest rectangle that holds both. With a from 10 to 110 and b from 30 to 130, left is 10 and
// the width is 130 - 10 = 120.
Gdiplus::RectF Union(const Gdiplus::RectF& a, const Gdiplus::RectF& b)
{
    const float left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    return Gdiplus::RectF(left, top, std::max(a.X + a.Width, b.X + b.Width) - left,
                          std::max(a.Y + a.Height, b.Y + b.Height) - top);
}

// Rectangles that do not meet give a size of zero, never a negative one: 0 to 10 against 20 to 30
// gives right - left = -10, which becomes 0. Callers test the size, not the position.
Gdiplus::RectF Intersect(const Gdiplus::RectF& a, const Gdiplus::RectF& b)
{
    const float left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
    const float right = std::min(a.X + a.Width, b.X + b.Width), bottom = std::min(a.Y + a.Height, b.Y + b.Height);
    return Gdiplus::RectF(left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top));
}

}  // namespace vyx_re_ctrl_glass

// Takes the cursor in window pixels and works in scrolled pixels, that is window pixels plus the
// scroll position. The steps are: cached content, items that are not cached, the enlarged report
// clipped to the glass shape, then the outline and the cross, and last one copy to the window.
void VyxRECtrl::DrawGlass(CPoint point)
{
    using namespace vyx_re_ctrl_glass;
    // Shapes other than the rectangle and the ellipse draw nothing.
    if (!m_pGlassDocument || !m_hWnd || m_nGlassShape > 1 || m_fGlassWidth < 1 || m_fGlassHeight < 1 ||
        m_nGlassMagnification < 1)
        return;
    const int ppm = m_Document.GetPixelPerMM();
    // The factor is capped at 100, which also keeps the conversion to int in range.
    const auto magnification = static_cast<int>(std::min<UINT>(m_nGlassMagnification, 100));
    // Mode 0 enlarges through the zoom, other modes through the pixels per millimetre. At zoom
    // 100, 4 pixels per millimetre and factor 2, the first gives zoom 200 with 4 and the second
    // zoom 100 with 8. Both come to 8 pixels per millimetre on screen.
    const int glassZoom = m_nGlassMode == 0 ? m_nZoom * magnification : m_nZoom;
    const int glassPPM = m_nGlassMode == 0 ? ppm : ppm * magnification;
    const CPoint s = GetScrollPosEx();
    const Gdiplus::RectF glass(static_cast<float>(point.x + s.x) - m_fGlassWidth / 2,
                               static_cast<float>(point.y + s.y) - m_fGlassHeight / 2, m_fGlassWidth, m_fGlassHeight);
    const float outline = m_GlassOutlinePen.IsPenNull() ? 0 : m_GlassOutlinePen.GetPenWidth();
    // The area also covers the glass's last place, so the same copy that shows the new glass wipes
    // the old one. Before the first draw of a drag m_rcLastGlass belongs to an earlier drag and is
    // left out.
    Gdiplus::RectF area = m_bGlassDrawn ? Union(glass, m_rcLastGlass) : glass;
    area.Inflate(outline, outline);
    // Rounding outwards keeps partly covered edge pixels: from 10.4 to 60.6 the area runs from 10
    // to 61, so aw is 51.
    const int ax = static_cast<int>(std::floor(area.X)), ay = static_cast<int>(std::floor(area.Y));
    const int aw = static_cast<int>(std::ceil(area.X + area.Width)) - ax;
    const int ah = static_cast<int>(std::ceil(area.Y + area.Height)) - ay;
    CClientDC window(this);
    CBitmapDC canvas(window, aw, ah);
    // Leaving here keeps m_rcLastGlass as it was, so the next draw still covers the glass that is
    // on the screen.
    if (!canvas.IsReady())
        return;
    DrawCapturedBitmapEx(&canvas.dc(), 0, 0, aw, ah, ax - s.x, ay - s.y);
    {
        // The inner block ends the Graphics object before the BitBlt below, so its drawing is
        // finished and the device context is released when the pixels are copied.
        Gdiplus::Graphics graphics(canvas.dc().GetSafeHdc());
        graphics.SetPageUnit(Gdiplus::UnitPixel);
        // After this shift, drawing uses scrolled pixels, and the area's corner (ax, ay) lands on
        // the bitmap's origin.
        graphics.TranslateTransform(static_cast<float>(-ax), static_cast<float>(-ay));
        OnDrawNoneCapturedEx(&graphics, Gdiplus::Rect(ax, ay, aw, ah));
        // The glass is remembered without its outline, because the area is inflated by the outline
        // after the union.
        m_rcLastGlass = glass;
        Gdiplus::GraphicsPath path;
        if (m_nGlassShape == 0)
            path.AddRectangle(glass);
        else
            path.AddEllipse(glass);
        const Gdiplus::Region region(&path);
        // The clip gives the ellipse its shape: the background fill and the report are both drawn
        // as rectangles and cut here.
        graphics.SetClip(&region);
        const COLORREF back = GetBackColor();
        const Gdiplus::SolidBrush brush(Gdiplus::Color(GetRValue(back), GetGValue(back), GetBValue(back)));
        graphics.FillRectangle(&brush, glass);
        // The page gap is given in pixels at the normal scale and grows with the glass. A gap of
        // 10 at 4 pixels per millimetre becomes 20 at 8 pixels per millimetre and zoom 100.
        const float gap = m_fPageGap / static_cast<float>(ppm) * static_cast<float>(glassPPM) *
                          static_cast<float>(glassZoom) / 100.0f;
        // The report's millimetres under the glass.
        const float ratio = static_cast<float>(magnification);
        const Gdiplus::RectF source(PixelsToMM(static_cast<float>(point.x + s.x - m_nPageOffsetX) - m_fGlassWidth / 2 / ratio, m_nZoom),
                                    PixelsToMM(static_cast<float>(point.y + s.y - m_nPageOffsetY) - m_fGlassHeight / 2 / ratio, m_nZoom),
                                    PixelsToMM(m_fGlassWidth / ratio, m_nZoom), PixelsToMM(m_fGlassHeight / ratio, m_nZoom));
        // Without compared reports the mode does not matter and the overlay path draws the report
        // alone. Mode 2 puts the panes side by side, other modes stack them.
        if (m_nCompareMode == 0 || m_CompareItems.empty())
            DrawGlass_Overlay(&graphics, glass, source, glassPPM, glassZoom, gap);
        else
            DrawGlass_Split(&graphics, glass, source, glassPPM, glassZoom, gap, m_nCompareMode == 2);
        // The outline and the cross are drawn without the clip, on top of the report.
        graphics.ResetClip();
        if (outline > 0) {
            const Gdiplus::Pen pen(m_GlassOutlinePen.GetPenColor(), outline);
            // The pen is centred on its path, so the path moves in by half its width. For a glass
            // 200 wide and a pen of 4, the path is 196 wide and the stroke ends exactly at the
            // glass's edge.
            const Gdiplus::RectF inset(glass.X + outline / 2, glass.Y + outline / 2, glass.Width - outline,
                                       glass.Height - outline);
            if (m_nGlassShape == 0)
                graphics.DrawRectangle(&pen, inset);
            else
                graphics.DrawEllipse(&pen, inset);
        }
        if (!m_GlassCenterPen.IsPenNull()) {
            const Gdiplus::Pen pen(m_GlassCenterPen.GetPenColor(), m_GlassCenterPen.GetPenWidth());
            const auto cx = static_cast<float>(point.x + s.x), cy = static_cast<float>(point.y + s.y);
            graphics.DrawLine(&pen, cx - kCrossHalf, cy, cx + kCrossHalf, cy);
            graphics.DrawLine(&pen, cx, cy - kCrossHalf, cx, cy + kCrossHalf);
        }
    }
    window.BitBlt(ax - s.x, ay - s.y, aw, ah, &canvas.dc(), 0, 0, SRCCOPY);
}

void VyxRECtrl::DrawGlass_Overlay(Gdiplus::Graphics* graphics, const Gdiplus::RectF& glass, const Gdiplus::RectF&,
                                  int glassPPM, int glassZoom, float glassGap)
{
    // A page point p (scrolled pixels) shows at the glass's centre plus (p - centre) x ratio.
    const float ratio = static_cast<float>(glassPPM * glassZoom) / static_cast<float>(m_Document.GetPixelPerMM() * m_nZoom);
    const float cx = glass.X + glass.Width / 2, cy = glass.Y + glass.Height / 2;
    const float x0 = cx + (static_cast<float>(m_nPageOffsetX) - cx) * ratio;
    const float y0 = cy + (static_cast<float>(m_nPageOffsetY) - cy) * ratio;
    m_pGlassDocument->SetPixelPerMM(glassPPM);
    m_pGlassDocument->RefreshData(&m_DataSource);
    m_pGlassDocument->Draw(graphics, glass, x0, y0, glassZoom, m_nPageArrangement, glassGap);
    // The main report is already drawn; what follows lays the compared reports over it.
    if (!m_pOverlayDocument || m_CompareItems.empty())
        return;
    m_pOverlayDocument->SetDisplayInfo(m_Document.GetDisplayInfo());
    m_pOverlayDocument->SetPixelPerMM(glassPPM);
    // The compare offsets are kept in millimetres. At 4 pixels per millimetre and zoom 200 the
    // unit is 8, so an offset of 2 mm moves the overlay by 16 glass pixels.
    const float unit = static_cast<float>(glassPPM * glassZoom) / 100.0f;  // glass pixels per millimetre
    for (const std::unique_ptr<__VYXRE_COMPARE_ITEM>& item : m_CompareItems) {
        // One overlay document serves all compared reports in turn, so it must be filled with an
        // item's data before that item is drawn.
        VyxREDataSource source;
        source.SetREFile(item->file.get());
        m_pOverlayDocument->RefreshData(&source);
        m_pOverlayDocument->EnableOverlayMode(
            1, Gdiplus::Color(m_nOverlayAlpha, item->color.GetR(), item->color.GetG(), item->color.GetB()));
        m_pOverlayDocument->Draw(graphics, glass, x0 + item->offsetX * unit, y0 + item->offsetY * unit, glassZoom,
                                 m_nPageArrangement, glassGap);
    }
    // The overlay document is not the glass's own, so its overlay mode is switched off and its
    // scale set back to that of the main document.
    m_pOverlayDocument->EnableOverlayMode(0, Gdiplus::Color(255, 0, 0, 0));
    m_pOverlayDocument->SetPixelPerMM(m_Document.GetPixelPerMM());
}

void VyxRECtrl::DrawGlass_Split(Gdiplus::Graphics* graphics, const Gdiplus::RectF& glass, const Gdiplus::RectF&,
                                int glassPPM, int glassZoom, float glassGap, bool sideBySide)
{
    using namespace vyx_re_ctrl_glass;
    const float ratio = static_cast<float>(glassPPM * glassZoom) / static_cast<float>(m_Document.GetPixelPerMM() * m_nZoom);
    const float cx = glass.X + glass.Width / 2, cy = glass.Y + glass.Height / 2;
    const CPoint scroll = GetScrollPosEx();
    const int n = GetCompareCount();
    // The panes as DrawPanes lays them out over the shown part, in scrolled pixels.
    CRect client;
    GetClientRect(&client);
    // The main report takes a pane too, hence n + 1: a window 900 pixels wide with two compared
    // reports has panes of 300.
    const float pane = static_cast<float>(sideBySide ? client.Width() : client.Height()) / static_cast<float>(n + 1);
    m_pGlassDocument->SetPixelPerMM(glassPPM);
    m_pGlassDocument->RefreshData(&m_DataSource);
    if (m_pOverlayDocument) {
        m_pOverlayDocument->SetDisplayInfo(m_Document.GetDisplayInfo());
        m_pOverlayDocument->SetPixelPerMM(glassPPM);
        // In split view each report has its own pane, so the compared ones are drawn without the
        // overlay tint.
        m_pOverlayDocument->EnableOverlayMode(0, Gdiplus::Color(255, 0, 0, 0));
    }
    m_SplitLine.SetPixelPerMM(glassPPM);
    if (sideBySide)
        m_SplitLine.SetLine(0, 0, 0, glass.Height);
    else
        m_SplitLine.SetLine(0, 0, glass.Width, 0);
    for (int k = 0; k <= n; ++k) {
        const float shift = pane * static_cast<float>(k);
        const float bandStart = (sideBySide ? static_cast<float>(scroll.x) : static_cast<float>(scroll.y)) + shift;
        const float centre = sideBySide ? cx : cy;
        // Pane edges are enlarged about the glass centre like the page itself. With panes of 300,
        // no scrolling, the centre at 310 and ratio 2, the edge at 300 shows at 290. A glass from
        // 210 to 410 then shows pane 0 up to 290 and pane 1 from there on.
        const float lead = centre + (bandStart - centre) * ratio;
        const float trail = centre + (bandStart + pane - centre) * ratio;
        const Gdiplus::RectF band = sideBySide ? Gdiplus::RectF(lead, glass.Y, trail - lead, glass.Height)
                                               : Gdiplus::RectF(glass.X, lead, glass.Width, trail - lead);
        const Gdiplus::RectF clip = Intersect(glass, band);
        // The glass usually touches only some panes; skipping the others saves loading their data.
        if (clip.Width <= 0 || clip.Height <= 0)
            continue;
        // Each pane shows its report from the same page position, moved by the pane's start, so
        // the same spot is compared in every pane.
        const float px = static_cast<float>(m_nPageOffsetX) + (sideBySide ? shift : 0);
        const float py = static_cast<float>(m_nPageOffsetY) + (sideBySide ? 0 : shift);
        const float x0 = cx + (px - cx) * ratio, y0 = cy + (py - cy) * ratio;
        graphics->SetClip(clip, Gdiplus::CombineModeIntersect);
        // Pane 0 is the main report; pane k shows compare item k - 1, with a dividing line at its
        // leading edge.
        if (k == 0) {
            m_pGlassDocument->Draw(graphics, clip, x0, y0, glassZoom, m_nPageArrangement, glassGap);
        } else if (m_pOverlayDocument) {
            VyxREDataSource source;
            source.SetREFile(m_CompareItems[static_cast<size_t>(k - 1)]->file.get());
            m_pOverlayDocument->RefreshData(&source);
            m_pOverlayDocument->Draw(graphics, clip, x0, y0, glassZoom, m_nPageArrangement, glassGap);
            m_SplitLine.SetModify(1);
            m_SplitLine.Draw(graphics, sideBySide ? lead : glass.X, sideBySide ? glass.Y : lead, 100);
        }
        graphics->ResetClip();
    }
    if (m_pOverlayDocument)
        m_pOverlayDocument->SetPixelPerMM(m_Document.GetPixelPerMM());
}
