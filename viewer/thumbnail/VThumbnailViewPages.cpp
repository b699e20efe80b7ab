// The page strip of a thumbnail view: where the track, the marker of the current page and the
// page count lie, and how the strip is drawn beside the cells.
#include "viewer/thumbnail/VThumbnailView.h"

#include "Ylvane/XFontDC.h"
#include "Ylvane/XPenDC.h"
#include "api/framework/ApiHelpers.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "viewer/thumbnail/VThumbnailRelation.h"

#include <algorithm>

namespace thumbnailpages {

// The resolution ratio at the window's centre, 0 when the window has no size.
float CentreRatio(CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    if (rect.IsRectEmpty())
        return 0.0F;
    return GetResRatio(rect.CenterPoint());
}

void OutlinedText(CDC* dc, const CRect& area, const CString& text)
{
    // The text is drawn four times in black, one pixel off to each side, then once in white on
    // top, so the digits stay readable over any background. Without the transparent mode each pass
    // would paint its background box over the pass before. The background mode and text colour
    // stay changed on dc afterwards.
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    for (const CPoint shift : {CPoint(-1, 0), CPoint(1, 0), CPoint(0, -1), CPoint(0, 1)}) {
        CRect moved = area;
        moved.OffsetRect(shift);
        dc->DrawText(text, &moved, format);
    }
    dc->SetTextColor(RGB(255, 255, 255));
    CRect place = area;
    dc->DrawText(text, &place, format);
}

} // namespace thumbnailpages

// Zero for a single page, so the window then leaves the whole client area to the cells. The base
// is scaled up but not down: base 20 gives 30 at ratio 1.5 and stays 20 at 0.8.
int CVThumbnailView::GetPageIndicatorWidth()
{
    const PageStrip strip = CalcPageStrip();
    if (strip.pages <= 1)
        return 0;
    const float ratio = WindowRatio();
    return ratio >= 1.0F ? static_cast<int>(m_pageBase * ratio) : m_pageBase;
}

// Nothing is cached: the geometry is worked out anew at each call, so drawing, hit tests and strip
// dragging agree as long as the position, layout and first index do. A cell view gets an empty
// result. With a page base of 0 the page count is still filled in while the rectangles stay empty,
// so callers that draw or hit-test must look at the strip itself.
CVThumbnailView::PageStrip CVThumbnailView::CalcPageStrip()
{
    PageStrip out;
    CVThumbnailView* root = RootView();
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(root);
    CVWnd* window = CVThumbnailRelation::WndOf(root);
    if (root != this || unit == nullptr || window == nullptr)
        return out;
    const int thumbnails = unit->GetNumOfInstance();
    const int cells = std::max(m_rows * m_columns, 1);
    // Rounds up: with 8 cells, 24 thumbnails make 3 pages and 25 make 4.
    out.pages = thumbnails > 0 ? (thumbnails - 1) / cells + 1 : 0;
    if (out.pages <= 1 || m_pageBase <= 0)
        return out;
    const float ratio = window->GetResRatioOfWnd();
    const int w = ratio >= 1.0F ? static_cast<int>(m_pageBase * ratio) : m_pageBase;
    CRect client;
    window->GetClientRect(&client);
    const bool wide = client.Width() > client.Height();
    // The strip starts where the cells end, below them in a wide window and right of them
    // otherwise, so m_position must already leave room for it.
    out.strip = wide ? CRect(client.left, m_position.bottom, client.right, m_position.bottom + w)
                     : CRect(m_position.right, client.top, m_position.right + w, client.bottom);
    const float centre = thumbnailpages::CentreRatio(window);
    const int margin = centre > 0.0F ? static_cast<int>(20 * centre) : 20;
    const int e = w / 12;
    // At w = 20 the track reaches 1 pixel to each side of the middle and starts 11 pixels in. The
    // marker's radius is then 8, so on the first page it still lies inside the strip.
    const int inset = static_cast<int>((w - 4) * 0.7);
    // The page that holds the first visible thumbnail; a first index that is not a multiple of the
    // cell count rounds down to its page.
    const int k = FirstIndex() / cells;
    int start = 0;
    int end = 0;
    if (wide) {
        start = out.strip.left + inset;
        end = out.strip.right - margin - w / 6;
        const int middle = out.strip.CenterPoint().y;
        out.track = CRect(start, middle - e, end, middle + e);
        out.countArea = CRect(out.strip.right - margin, out.strip.top, out.strip.right, out.strip.bottom);
    } else {
        start = out.strip.top + inset;
        end = out.strip.bottom - margin - w / 6;
        const int middle = out.strip.CenterPoint().x;
        out.track = CRect(middle - e, start, middle + e, end);
        out.countArea = CRect(out.strip.left, out.strip.bottom - margin, out.strip.right, out.strip.bottom);
    }
    const int length = end - start;
    int position = 0;
    // The first and last pages sit exactly on the track's ends, the others in the middle of their
    // equal share of it. With a length of 400 and 4 pages, page 1 lies at start + 50 + 100.
    if (k == 0)
        position = start;
    else if (k == out.pages - 1)
        position = end;
    else if (k > 0 && k < out.pages - 1)
        position = start + length / (2 * out.pages) + k * length / out.pages;
    const int radius = (w - 4) / 2;
    const CPoint middle = out.strip.CenterPoint();
    const CPoint at = wide ? CPoint(position, middle.y) : CPoint(middle.x, position);
    out.marker = CRect(at.x - radius, at.y - radius, at.x - radius + (w - 4), at.y - radius + (w - 4));
    return out;
}

int CVThumbnailView::DrawPageIndicator(CDC* dc)
{
    const PageStrip strip = CalcPageStrip();
    if (dc == nullptr || strip.strip.IsRectEmpty())
        return 0;
    dc->FillSolidRect(&strip.strip, RGB(0, 0, 0));
    dc->FillSolidRect(&strip.track, kTrackColour);
    {
        // The inner block ends the pen and brush scopes before the font is selected. Locals die in
        // reverse order, so brushScope goes before the brush it refers to.
        const CXPenDC pen(dc->GetSafeHdc(), kTrackColour);
        CBrush brush(kTrackColour);
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        dc->Ellipse(&strip.marker);
    }
    CString count;
    count.Format(L"%d", strip.pages);
    const bool wide = strip.strip.Width() > strip.strip.Height();
    const int thickness = wide ? strip.strip.Height() : strip.strip.Width();
    // Longer counts get a smaller font to fit the square at the strip's end: at thickness 20, two
    // digits use height 16, three 14 and four 12.
    const double share = count.GetLength() == 2 ? 0.8 : count.GetLength() == 3 ? 0.7 : count.GetLength() == 4 ? 0.6 : 1.0;
    CFont font;
    font.CreateFont(static_cast<int>(thickness * share), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, L"Tahoma");
    const CXFontDC fontScope(dc, &font);
    thumbnailpages::OutlinedText(dc, strip.countArea, count);
    return 2;
}

CRect CVThumbnailView::CalRealViewRect(CRect rect)
{
    CVWnd* window = CVThumbnailRelation::WndOf(RootView());
    if (GetParent() != nullptr || window == nullptr)
        return m_position;
    // An empty rect keeps the current position; any other replaces it, so this call changes the
    // view and is not a mere query.
    if (rect.Width() > 0 && rect.Height() > 0)
        m_position = rect;
    CRect client;
    window->GetClientRect(&client);
    // The growth is a fixed 20 scaled by the window's ratio, independent of m_pageBase, and
    // happens only when the client area has that much room left past the cells.
    const int grow = static_cast<int>(20 * window->GetResRatioOfWnd());
    if (client.Width() > client.Height()) {
        if (client.bottom - m_position.bottom >= grow)
            m_position.bottom += grow;
    } else if (client.right - m_position.right >= grow) {
        m_position.right += grow;
    }
    return m_position;
}
