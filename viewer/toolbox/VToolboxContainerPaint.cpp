// The toolbox window's own drawing: the background around its groups, the navigation band
// behind the patient information and the rows of grip dots between its parts.
#include "viewer/toolbox/VToolboxContainer.h"

#include "Ylvane/XBufferDC.h"
#include "Ylvane/XPenDC.h"
#include "ui/Brush.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "viewer/module/VWndMammoHPSeq.h"
#include "viewer/module/VWndPatienInfo.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/VToolboxMore.h"
#include "Wendril/EXButton.h"
#include "Ylvane/XButtonBmp.h"

#include <utility>

namespace vtoolboxcontainerpaint {

constexpr COLORREF kGripDark = RGB(66, 68, 81);
constexpr COLORREF kGripLight = RGB(128, 130, 145);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Returns the child's rectangle in the parent's client coordinates. A child that is missing, has
// no window or is hidden gives an empty rectangle, which callers use as their test for "not
// shown".
CRect ChildRect(CWnd* child, CWnd* parent)
{
    CRect rect;
    if (child != nullptr && child->GetSafeHwnd() != nullptr && child->IsWindowVisible()) {
        child->GetWindowRect(&rect);
        parent->ScreenToClient(&rect);
    }
    return rect;
}

// The rectangles of the first and the last group that has a size; empty ones when none has.
std::pair<CRect, CRect> ShownGroups(const std::vector<std::unique_ptr<CVToolbox>>& groups, CWnd* parent)
{
    std::pair<CRect, CRect> shown;
    for (const auto& group : groups) {
        const CRect rect = ChildRect(group.get(), parent);
        if (rect.IsRectEmpty())
            continue;
        // The first hit is kept while the last is overwritten on each hit. With three groups of
        // which the first is hidden, the pair holds the second and third; with one shown group
        // both are the same.
        if (shown.first.IsRectEmpty())
            shown.first = rect;
        shown.second = rect;
    }
    return shown;
}

void Line(CDC& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

} // namespace vtoolboxcontainerpaint

void CVToolboxContainer::OnPaint()
{
    // Constructed before any return, because it is what validates the update region; without it
    // Windows would keep sending paint messages.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    const int position = GetToolboxPos();
    // Positions 0 and 2 stack the parts from top to bottom, the others lay them out from left to
    // right.
    const bool vertical = position == 0 || position == 2;
    std::vector<std::unique_ptr<CVToolbox>>* groups = GetToolboxList(GetToolboxType());
    // With group windows present, just the strips before and after them are painted, so the groups
    // are not drawn over. Otherwise the code below paints the whole client area in one go.
    if (groups != nullptr && !groups->empty() && groups->front()->GetSafeHwnd() != nullptr &&
        groups->back()->GetSafeHwnd() != nullptr) {
        // The groups shown bound the areas: those scrolled away or left out have no size.
        CRect first = vtoolboxcontainerpaint::ChildRect(groups->front().get(), this);
        CRect last = vtoolboxcontainerpaint::ChildRect(groups->back().get(), this);
        if (vertical) {
            const auto shown = vtoolboxcontainerpaint::ShownGroups(*groups, this);
            first = shown.first;
            last = shown.second;
        }
        if (vertical) {
            PaintArea(paint, CRect(client.left, client.top, client.right, first.top), true);
            // When no group has a size, both rectangles are zero. The strip before them then has
            // no height and is skipped, and this one starts at 0 and covers the entire client
            // area.
            PaintArea(paint, CRect(client.left, last.bottom, client.right, client.bottom), true);
        } else {
            PaintArea(paint, CRect(client.left, client.top, first.left, client.bottom), false);
            PaintArea(paint, CRect(last.right, client.top, client.right, client.bottom), false);
        }
        return;
    }
    CXBufferDC dc(paint.GetSafeHdc(), client);
    dc.FillSolidRect(&client, toolbox::kBackground);
    CBrush black(vtoolboxcontainerpaint::kBlack);
    dc.FrameRect(&client, &black);
    CRect inner = client;
    // The zoom cut to a whole number of pixels: 100 and 150 give 1, 200 gives 2, and 50 gives 0,
    // which leaves no inset.
    const int u = static_cast<int>(static_cast<float>(m_zoomPercent) / 100.0f);
    inner.DeflateRect(u, u);
    PaintDecorations(dc, inner, vertical);
}

void CVToolboxContainer::PaintArea(CDC& target, CRect area, bool vertical)
{
    if (area.IsRectEmpty())
        return;
    CXBufferDC dc(target.GetSafeHdc(), area);
    dc.FillSolidRect(&area, toolbox::kBackground);
    {
        // The inner block ends the pen's life before PaintDecorations draws on the same device
        // context.
        const CXPenDC black(dc.GetSafeHdc(), vtoolboxcontainerpaint::kBlack);
        if (vertical) {
            vtoolboxcontainerpaint::Line(dc, area.left, area.top, area.left, area.bottom);
            // The right and bottom edges of a rectangle lie outside it, so the last column of a
            // strip from 0 to 100 is 99. Just the two long edges get a line, leaving the sides
            // towards the groups open.
            vtoolboxcontainerpaint::Line(dc, area.right - 1, area.top, area.right - 1, area.bottom);
        } else {
            vtoolboxcontainerpaint::Line(dc, area.left, area.top, area.right, area.top);
            vtoolboxcontainerpaint::Line(dc, area.left, area.bottom - 1, area.right, area.bottom - 1);
        }
    }
    const int u = static_cast<int>(static_cast<float>(m_zoomPercent) / 100.0f);
    // The inset keeps the decorations off the border lines. The area was passed by value, so the
    // caller's rectangle is not changed.
    area.DeflateRect(u, u);
    PaintDecorations(dc, area, vertical);
}

// Runs once per painted area, up to twice in one paint. Positions come from the child windows, in
// the same client coordinates as the area.
void CVToolboxContainer::PaintDecorations(CDC& dc, const CRect& area, bool vertical)
{
    using vtoolboxcontainerpaint::ChildRect;
    const int u = static_cast<int>(static_cast<float>(m_zoomPercent) / 100.0f);
    CBrush black(vtoolboxcontainerpaint::kBlack);
    const CRect info = ChildRect(m_patientInfo.get(), this);
    CRect band;
    if (vertical) {
        band = CRect(area.left, info.top, area.right, info.bottom);
    } else {
        const CRect prev = ChildRect(m_prevExam.get(), this);
        const CRect next = ChildRect(m_nextExam.get(), this);
        // The band reaches one pixel past the two exam buttons. With the buttons spanning 40 to
        // 300 and the information 2 to 30, it is 39 to 301 across and 2 to 29 down.
        band = CRect(prev.left - 1, info.top, next.right + 1, info.bottom - 1);
    }
    CRect inside;
    // The intersection is just a test that the band touches this area; the fill below uses the
    // whole band.
    if (!info.IsRectEmpty() && inside.IntersectRect(&band, &area)) {
        dc.FillSolidRect(&band, CVWndPatienInfo::kBand);
        CRect frame = band;
        if (vertical)
            frame.DeflateRect(u, u);
        dc.FrameRect(&frame, &black);
    }
    const bool advanced = GetToolboxType() == 2;
    if (vertical) {
        PaintGripRow(dc, area, ChildRect(m_closeExam.get(), this).bottom, true);
        if (advanced)
            PaintGripRow(dc, area, ChildRect(m_more.get(), this).bottom, true);
        return;
    }
    // The cast gives both branches the common type CWnd*, which the conditional expression needs.
    CWnd* second = m_dedicatedFunction == L"MAMMO" ? static_cast<CWnd*>(m_mammo.get()) : m_hpSwitch.get();
    PaintGripRow(dc, area, ChildRect(second, this).right, false);
    const CRect exit = ChildRect(m_exit.get(), this);
    // The 7 is scaled before it is cut to a whole number, so at 150 percent the row moves 10
    // pixels left of the exit button.
    PaintGripRow(dc, area, exit.left - static_cast<int>(7 * static_cast<float>(m_zoomPercent) / 100.0f), false);
    std::vector<std::unique_ptr<CVToolbox>>* groups = GetToolboxList(GetToolboxType());
    bool shown = false;
    for (const auto& group : *groups)
        shown = shown || !ChildRect(group.get(), this).IsRectEmpty();
    // This row marks the place where the groups would be, so it is left out as soon as one group
    // has a size. Its distance uses the whole factor: 7 pixels at 150 percent.
    if (!shown)
        PaintGripRow(dc, area, ChildRect(m_resizeMode.get(), this).left - 7 * u, false);
    if (advanced)
        PaintGripRow(dc, area, ChildRect(m_more.get(), this).right, false);
}

// Draws pairs of a dark and a light dot. With horizontalRow set they run from left to right and
// along is a y position; otherwise they run downwards and along is an x position. The light dot
// sits one step further on and slightly to the side.
void CVToolboxContainer::PaintGripRow(CDC& dc, CRect area, int along, bool horizontalRow)
{
    const float z = static_cast<float>(m_zoomPercent) / 100.0f;
    // Unlike the insets elsewhere, this is at least 1, so the dots remain visible below 100
    // percent.
    const int u = std::max(1, static_cast<int>(z));
    if (area.IsRectEmpty())
        return;
    const int dark = static_cast<int>(3 * z);
    const int light = static_cast<int>(4 * z);
    // A step of 0 would make the loops below endless: at 30 percent, 3 times 0.3 is cut to 0 and
    // raised to 1 here.
    const int step = std::max(1, static_cast<int>(3 * z));
    if (horizontalRow) {
        const int b = GetToolboxType() == 2 ? static_cast<int>(2 * z) : static_cast<int>(4 * z);
        // At 100 percent, with a type other than 2 and an area from 0 to 50, the margin is 4: dark
        // dots run from 5 to 41 in steps of 3, and the last light one is at 44.
        for (int x = area.left + b + static_cast<int>(z); x < area.right - b - static_cast<int>(2 * z); x += step) {
            dc.FillSolidRect(x, along + dark, u, u, vtoolboxcontainerpaint::kGripDark);
            dc.FillSolidRect(x + step, along + light, u, u, vtoolboxcontainerpaint::kGripLight);
        }
        return;
    }
    for (int y = area.top + u; y < area.bottom - u; y += step) {
        dc.FillSolidRect(along + dark, y, u, u, vtoolboxcontainerpaint::kGripDark);
        dc.FillSolidRect(along + light, y + step, u, u, vtoolboxcontainerpaint::kGripLight);
    }
}

BOOL CVToolboxContainer::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    // Reports the background as erased, since OnPaint fills it itself; a separate erase would
    // flicker.
    return TRUE;
}
