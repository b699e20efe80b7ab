/*
 * Turns the base window's drawing calls, which hand over a CDC, into GDI+ hooks that a derived
 * class overrides. RenderContent asks the prepare hook first and then draws background and
 * content; RenderDrag restores the content, draws a drag in progress and finishes with the
 * uncached overlay. Both, like OnDrawNoneCaptured, get their surface from MakeScrolledGraphics, so
 * the hooks draw in content coordinates and need not subtract the scroll position. The pen setters
 * store state that MakeDragPen reads when OnDragDrawEx needs a pen.
 */
#include "pennard/VyxBaseCtrlEx.h"

#include <algorithm>
#include <cmath>

namespace pennard_ex {

// GDI+ wants a size where CRect holds a right and bottom edge: (10, 20, 110, 70) becomes X 10, Y
// 20, Width 100, Height 50.
Gdiplus::Rect ToGdiplusRect(const CRect& rect) { return Gdiplus::Rect(rect.left, rect.top, rect.Width(), rect.Height()); }

Gdiplus::Color OpaqueOf(COLORREF colour)
{
    // A COLORREF carries no alpha, and the three-argument Color constructor sets it to 255.
    return Gdiplus::Color(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

std::unique_ptr<Gdiplus::CustomLineCap> CloneCap(const Gdiplus::CustomLineCap* cap)
{
    // Clone returns a new object that the caller must delete, hence the unique_ptr; a null cap
    // gives a null pointer.
    return std::unique_ptr<Gdiplus::CustomLineCap>(cap ? cap->Clone() : nullptr);
}

} // namespace pennard_ex

VyxBaseCtrlEx::VyxBaseCtrlEx(const wchar_t* className) : VyxBaseCtrl(className) {}

VyxBaseCtrlEx::~VyxBaseCtrlEx() = default;

void VyxBaseCtrlEx::SetDragPenWidth(int width)
{
    VyxBaseCtrl::SetDragPenWidth(width);
    // The width is read back from the base instead of taken from the argument, so the GDI+ pen
    // follows whatever value the base kept.
    m_fDragPenWidth = static_cast<float>(GetDragPenWidth());
}

// Zero and negative widths fall back to one pixel, which also covers a unit width or zoom of 0
// passed on by the overload below.
void VyxBaseCtrlEx::SetDragPenWidthEx(float width) { m_fDragPenWidth = width > 0 ? width : 1.0f; }

void VyxBaseCtrlEx::SetDragPenWidthEx(Gdiplus::Unit unit, float width, int pixelsPerMM, int zoom)
{
    // Millimetres per unit; the pixel and display units are pixels already.
    float mm = 0;
    switch (unit) {
    case Gdiplus::UnitPoint: mm = 25.4f / 72.0f; break;
    case Gdiplus::UnitInch: mm = 25.4f; break;
    case Gdiplus::UnitDocument: mm = 25.4f / 300.0f; break;
    case Gdiplus::UnitMillimeter: mm = 1.0f; break;
    default: break;
    }
    // A unit that left mm at 0 skips the cell size but is still zoomed below. Half an inch at 4
    // pixels per millimetre is 0.5 * 25.4 * 4 = 50.8 pixels, and at zoom 50 it becomes 25.4.
    const float pixels = mm > 0 ? width * mm * static_cast<float>(pixelsPerMM) : width;
    SetDragPenWidthEx(pixels * static_cast<float>(zoom) / 100.0f);
}

void VyxBaseCtrlEx::SetDragPenColorEx(BYTE red, BYTE green, BYTE blue, BYTE alpha)
{
    // Color takes alpha first, while this method takes it last.
    m_crDragPen = Gdiplus::Color(alpha, red, green, blue);
}

void VyxBaseCtrlEx::SetDragPenStyleEx(Gdiplus::DashStyle dash, Gdiplus::LineJoin join, Gdiplus::DashCap dashCap)
{
    m_nDragDash = dash;
    m_nDragJoin = join;
    m_nDragDashCap = dashCap;
}

void VyxBaseCtrlEx::SetDragPenCapEx(Gdiplus::LineCap startCap, Gdiplus::LineCap endCap,
                                    const Gdiplus::CustomLineCap* customStart,
                                    const Gdiplus::CustomLineCap* customEnd)
{
    m_nDragStartCap = startCap;
    m_nDragEndCap = endCap;
    // The pen setter keeps its own clones, so the caller may destroy its caps after the call; a
    // null argument drops the clone kept earlier.
    m_pDragStartCap = pennard_ex::CloneCap(customStart);
    m_pDragEndCap = pennard_ex::CloneCap(customEnd);
}

std::unique_ptr<Gdiplus::Pen> VyxBaseCtrlEx::MakeDragPen(float width) const
{
    auto pen = std::make_unique<Gdiplus::Pen>(m_crDragPen, width);
    pen->SetDashStyle(m_nDragDash);
    pen->SetLineJoin(m_nDragJoin);
    pen->SetLineCap(m_nDragStartCap, m_nDragEndCap, m_nDragDashCap);
    // A stored clone counts only while the cap style for its end is LineCapCustom; with another
    // style it is kept but not used.
    if (m_nDragStartCap == Gdiplus::LineCapCustom && m_pDragStartCap)
        pen->SetCustomStartCap(m_pDragStartCap.get());
    if (m_nDragEndCap == Gdiplus::LineCapCustom && m_pDragEndCap)
        pen->SetCustomEndCap(m_pDragEndCap.get());
    return pen;
}

std::unique_ptr<Gdiplus::Graphics> VyxBaseCtrlEx::MakeScrolledGraphics(CDC* dc) const
{
    auto graphics = std::make_unique<Gdiplus::Graphics>(dc->GetSafeHdc());
    const CPoint scroll = GetScrollPosEx();
    // The shift is negative because scrolling right moves content left: at scroll (200, 100),
    // content point (300, 200) lands on client point (100, 100).
    graphics->TranslateTransform(static_cast<Gdiplus::REAL>(-scroll.x), static_cast<Gdiplus::REAL>(-scroll.y));
    return graphics;
}

void VyxBaseCtrlEx::RenderContent(CDC* dc, CRect rect)
{
    const std::unique_ptr<Gdiplus::Graphics> graphics = MakeScrolledGraphics(dc);
    const Gdiplus::Rect shown = pennard_ex::ToGdiplusRect(rect);
    if (OnDrawPrepareEx(graphics.get(), shown)) {
        // The background fills the whole shown part, so it must come before the content or it
        // would cover it.
        OnDrawBackgroundEx(graphics.get(), shown);
        OnDrawEx(graphics.get(), shown);
    } else {
        OnDrawNothingEx(graphics.get(), shown);
    }
}

void VyxBaseCtrlEx::RenderDrag(CDC* dc, CRect rect)
{
    const CPoint scroll = GetScrollPosEx();
    // The erase works on the CDC and has to come first: it takes away the line of the previous
    // paint before anything new is drawn.
    OnDragErase(dc, rect, scroll);
    const std::unique_ptr<Gdiplus::Graphics> graphics = MakeScrolledGraphics(dc);
    const Gdiplus::Rect shown = pennard_ex::ToGdiplusRect(rect);
    OnDragEraseEx(graphics.get(), shown, Gdiplus::Point(scroll.x, scroll.y));
    // Only the drag itself depends on this state; the erase and the overlay also run without a
    // drag, which is how the last line disappears once the drag has ended.
    if (IsDragging()) {
        const CPoint start = GetDragStart(), end = GetDragEnd();
        OnDragDrawCustomEx(GetDragMode(), graphics.get(), shown, Gdiplus::Point(start.x, start.y),
                           Gdiplus::Point(end.x, end.y));
    }
    OnDrawNoneCapturedEx(graphics.get(), shown);
}

void VyxBaseCtrlEx::OnDrawNoneCaptured(CDC* dc, CRect rect)
{
    const std::unique_ptr<Gdiplus::Graphics> graphics = MakeScrolledGraphics(dc);
    OnDrawNoneCapturedEx(graphics.get(), pennard_ex::ToGdiplusRect(rect));
}

BOOL VyxBaseCtrlEx::OnDrawPrepareEx(Gdiplus::Graphics*, Gdiplus::Rect) { return TRUE; }

void VyxBaseCtrlEx::OnDrawBackgroundEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect)
{
    const Gdiplus::SolidBrush brush(pennard_ex::OpaqueOf(GetBackColor()));
    graphics->FillRectangle(&brush, Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect.X), static_cast<Gdiplus::REAL>(rect.Y),
                                                   static_cast<Gdiplus::REAL>(rect.Width),
                                                   static_cast<Gdiplus::REAL>(rect.Height)));
}

void VyxBaseCtrlEx::OnDrawEx(Gdiplus::Graphics*, Gdiplus::Rect) {}

// Content that declines to draw still gets its area filled, so a derived class that overrides
// OnDrawBackgroundEx changes this case too.
void VyxBaseCtrlEx::OnDrawNothingEx(Gdiplus::Graphics* graphics, Gdiplus::Rect rect) { OnDrawBackgroundEx(graphics, rect); }

void VyxBaseCtrlEx::OnDrawNoneCapturedEx(Gdiplus::Graphics*, Gdiplus::Rect) {}

void VyxBaseCtrlEx::OnDragEraseEx(Gdiplus::Graphics*, Gdiplus::Rect, Gdiplus::Point) {}

void VyxBaseCtrlEx::OnDragDrawEx(int shape, Gdiplus::Graphics* graphics, Gdiplus::Rect, Gdiplus::Point start,
                                 Gdiplus::Point end)
{
    // The pen is made anew for this draw, so a changed colour, dash or cap shows the next time the
    // drag is drawn.
    const std::unique_ptr<Gdiplus::Pen> pen = MakeDragPen(m_fDragPenWidth);
    const auto x1 = static_cast<Gdiplus::REAL>(start.X), y1 = static_cast<Gdiplus::REAL>(start.Y);
    const auto x2 = static_cast<Gdiplus::REAL>(end.X), y2 = static_cast<Gdiplus::REAL>(end.Y);
    switch (shape) {
    case VYX_DRAG_SHAPE_LINE: graphics->DrawLine(pen.get(), x1, y1, x2, y2); break;
    case VYX_DRAG_SHAPE_FRAME:
        // DrawRectangle needs a top left corner and a positive size, whichever way the drag went:
        // from (120, 120) to (20, 20) gives (20, 20) with 100 x 100.
        graphics->DrawRectangle(pen.get(), std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
        break;
    case VYX_DRAG_SHAPE_CORNER: {
        // Both legs start at the left end, as a measure made from the drag does.
        const Gdiplus::REAL left = std::min(x1, x2);
        // The horizontal leg keeps the height of the start point. A drag from (230, 60) to (30,
        // 120) draws (30, 60) to (230, 60), then (30, 60) down to (30, 120).
        graphics->DrawLine(pen.get(), left, y1, std::max(x1, x2), y1);
        graphics->DrawLine(pen.get(), left, y1, left, y2);
        break;
    }
    default: break;
    }
}

void VyxBaseCtrlEx::OnDragDrawCustomEx(int, Gdiplus::Graphics* graphics, Gdiplus::Rect rect, Gdiplus::Point start,
                                       Gdiplus::Point end)
{
    // The mode is ignored here and the shape set on the control decides; an override can choose by
    // mode and still call OnDragDrawEx with a shape of its own.
    OnDragDrawEx(GetDragShape(), graphics, rect, start, end);
}
