// Drawing and the context menu of the multiple Cobb angle.
#include "Fendrix/VUIMeasureMultipleCobbAngle.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "api/render2d/VTextBox.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

namespace vuimeasuremultiplecobbangledraw {

using Point = CVPoint3D<double>;

void Segment(CDC* dc, const Point& a, const Point& b)
{
    dc->MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
    dc->LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
}

void FillRound(CDC* dc, int left, int top, int right, int bottom, COLORREF colour)
{
    CRgn region;
    region.CreateEllipticRgn(left, top, right, bottom);
    CBrush brush(colour);
    dc->FillRgn(&region, &brush);
}

} // namespace vuimeasuremultiplecobbangledraw

// The font has to be selected before the lines are drawn, because their labels print with the
// device context's current font. In the selected state the handles go under the text box and the
// drag line comes last; in other states the handles cover the box.
void CVUIMeasureMultipleCobbAngle::DrawByStatus(CDC* dc)
{
    CRect rect = ViewRect();
    CFont* font = GetFont(&rect);
    CFont* old = font != nullptr ? dc->SelectObject(font) : nullptr;
    DrawMultiCobbLines(dc);
    if (m_status != kSelected) {
        if (m_angleBox)
            m_angleBox->Draw(dc);
        if (m_hitCode != 0)
            DrawMultiCobbHandles(dc);
    } else {
        if (m_hitCode != 0)
            DrawMultiCobbHandles(dc);
        if (m_angleBox)
            m_angleBox->Draw(dc);
        DrawMultiCobbDragLine(dc);
    }
    // The old font goes back first, so that the tool's font is no longer selected when ReleaseFont
    // gets it.
    if (old != nullptr)
        dc->SelectObject(old);
    ReleaseFont(font);
}

// Two points make a line, so an odd last point is not drawn: five points give two lines, numbered
// 1 and 2. Placed lines get discs at their ends, lines under construction do not.
void CVUIMeasureMultipleCobbAngle::DrawMultiCobbLines(CDC* dc)
{
    using vuimeasuremultiplecobbangledraw::Segment;
    CPen linePen(m_line.style, static_cast<int>(m_line.width * m_ratio), static_cast<COLORREF>(m_line.colour));
    // GDI draws dots with a pen at most one pixel wide, so this width does not follow m_ratio as
    // linePen does.
    CPen buildPen(PS_DOT, 1, static_cast<COLORREF>(m_drawingPen.colour));
    // Restoring this state at the end also takes the two local pens out of the device context
    // before they are destroyed.
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    dc->SelectStockObject(HOLLOW_BRUSH);
    const int n = Count();
    const int lines = n / 2;
    auto number = [](int k) {
        CString text;
        text.Format(L"%d", k + 1);
        return text;
    };
    if (m_status > kSelected && n >= 2) {
        for (int k = lines - 1; k >= 0; --k) {
            const Point& a = m_points[2 * static_cast<size_t>(k)];
            const Point& b = m_points[2 * static_cast<size_t>(k) + 1];
            // The newest line is dotted unless the status equals n + 6. With four points that is
            // the line with index 1, solid at status 10.
            const bool building = k == lines - 1 && m_status != n + 6;
            dc->SelectObject(building ? &buildPen : &linePen);
            DrawMultiCobbLabel(dc, a, b, number(k));
            Segment(dc, a, b);
        }
    } else {
        dc->SelectObject(&linePen);
        for (int k = 0; k < lines; ++k) {
            const Point& a = m_points[2 * static_cast<size_t>(k)];
            const Point& b = m_points[2 * static_cast<size_t>(k) + 1];
            Segment(dc, a, b);
            DrawMultiCobbEndpoint(dc, a, static_cast<COLORREF>(m_line.colour));
            DrawMultiCobbEndpoint(dc, b, static_cast<COLORREF>(m_line.colour));
            DrawMultiCobbLabel(dc, a, b, number(k));
        }
    }
    dc->RestoreDC(saved);
}

// The number stands beside the line's first point, on the side away from the second, ringed with
// the pen the caller selected. With a text width of 10 and a.x at 100, a line running right puts
// the text at 80 to 90 and the ring at 75 to 95; a line running left puts them at 115 to 125 and
// 110 to 130.
void CVUIMeasureMultipleCobbAngle::DrawMultiCobbLabel(CDC* dc, const Point& a, const Point& b, const CString& text)
{
    const CSize size = GetTextSize(text);
    const int w = static_cast<int>(size.cx);
    const int h = static_cast<int>(size.cy);
    // At a text height of 18 the label starts 6 above the point when the line runs up the window,
    // and 12 above it otherwise, so it leans away from the line.
    const int d = b.y < a.y ? h / 3 : (2 * h) / 3;
    int textX = 0;
    double left = 0;
    if (b.x >= a.x) {
        textX = static_cast<int>(a.x) - 2 * w;
        left = (a.x - 2 * w) - w / 2;
    } else {
        textX = static_cast<int>(a.x) + 3 * w / 2;
        left = (a.x + 3 * w / 2) - w / 2;
    }
    const double right = left + w / 2 + 3 * w / 2;
    const int textY = static_cast<int>(a.y) - d;
    const COLORREF colour = static_cast<COLORREF>(m_font.colour);
    // The black copy, one pixel up and left, serves as a shadow and must be printed before the
    // coloured text.
    dc->SetTextColor(RGB(0, 0, 0));
    dc->TextOut(textX - 1, textY - 1, text);
    dc->SetTextColor(colour);
    dc->TextOut(textX, textY, text);
    dc->Ellipse(static_cast<int>(left), static_cast<int>(a.y - d), static_cast<int>(right),
                static_cast<int>(a.y - d + h));
}

void CVUIMeasureMultipleCobbAngle::DrawMultiCobbEndpoint(CDC* dc, const Point& p, COLORREF colour)
{
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    vuimeasuremultiplecobbangledraw::FillRound(dc, x - 2, y - 2, x + 4, y + 4, RGB(0, 0, 0));
    vuimeasuremultiplecobbangledraw::FillRound(dc, x - 3, y - 3, x + 3, y + 3, colour);
}

void CVUIMeasureMultipleCobbAngle::DrawMultiCobbDragLine(CDC* dc)
{
    const bool moved = m_dragMoving[0].x != m_drag[0].x || m_dragMoving[0].y != m_drag[0].y ||
                       m_dragMoving[0].z != m_drag[0].z || m_dragMoving[1].x != m_drag[1].x ||
                       m_dragMoving[1].y != m_drag[1].y || m_dragMoving[1].z != m_drag[1].z;
    if (moved)
        DrawStroke(dc, m_dragMoving[0], m_dragMoving[1], Stroke::Highlight);
}

// Squares at both ends of the line under the pointer, where a drag would take it.
void CVUIMeasureMultipleCobbAngle::DrawMultiCobbHandles(CDC* dc)
{
    const int line = LineOfHit(m_hitCode);
    // A hit on something other than a line gives -1, which must not become an index.
    if (line >= 0 && m_manager != nullptr) {
        m_manager->DrawModifyPoint(dc, m_points[2 * static_cast<size_t>(line)]);
        m_manager->DrawModifyPoint(dc, m_points[2 * static_cast<size_t>(line) + 1]);
    }
    m_handlesDrawn = 1;
}

int CVUIMeasureMultipleCobbAngle::ShowContextMenu()
{
    fendrixpopup::OwnedMenu menu(fendrixpopup::LoadAnnotateMenu());
    // The submenu belongs to the loaded menu, so that menu has to stay alive until TrackPopupMenu
    // returns.
    HMENU popup = menu.Get() != nullptr ? ::GetSubMenu(menu.Get(), 0) : nullptr;
    if (popup == nullptr)
        return 2;
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = RootView();
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (window == nullptr)
        return 0;
    SetPopupMenuOwner();
    if (GetParent() != nullptr)
        root->SetPopupComponentID(GetParent()->GetComponentID());
    m_manager->SetPopupMenuOwner();
    m_manager->SetSelectedIndex(m_id);
    ::InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, kDisplayAngleInfo, L"Display Angle Info");
    ::InsertMenuW(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    // TrackPopupMenu expects screen coordinates, which GetCursorPos delivers. Without
    // TPM_RETURNCMD the choice reaches the window as a WM_COMMAND with the item's identifier and
    // is not handled here.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr);
    return 2;
}
