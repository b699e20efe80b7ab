/*
 * Tracks a rectangle from press to release and hands it to the view for copying. StartDragging,
 * Dragging and EndDragging pass control along through m_status, and Draw paints while a drag is
 * under way. The corners are kept as the pointer gave them; CurrentRegion orders and clips them on
 * each use, so the outline on screen and the copied area agree. A return of 100 from EndDragging
 * asks the manager to remove the tool.
 */
#include "Fendrix/VUICopy2ClipboardRegion.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/render2d/VView.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/WinUserConst.h"

#include <algorithm>
#include <cstdlib>

CVUICopy2ClipboardRegion::CVUICopy2ClipboardRegion(CVUIAnnotateManager* manager, int /*id*/)
    : CVUIComponent(0), m_manager(manager)
{
    // With noFill set, the rectangle is drawn as a bare outline and the image stays visible inside
    // it.
    m_fill.noFill = 1;
    m_fill.colour = RGB(255, 255, 255);
    Reset();
}

CVUICopy2ClipboardRegion::~CVUICopy2ClipboardRegion() = default;

void CVUICopy2ClipboardRegion::ClearDrag()
{
    m_startX = m_startY = m_currentX = m_currentY = 0;
}

int CVUICopy2ClipboardRegion::Reset()
{
    ClearDrag();
    m_pressX = m_pressY = 0;
    m_status = kReady;
    return 0;
}

CRect CVUICopy2ClipboardRegion::ValidRegion(CRect rect) const
{
    CVView* view = m_manager != nullptr ? m_manager->GetParentView() : nullptr;
    if (view == nullptr)
        return rect;
    const CRect bounds = view->GetPosition();
    // Each side is clipped on its own: in a view from 0 to 500, a span from 450 to 620 becomes 450
    // to 500.
    rect.left = std::max(rect.left, bounds.left);
    rect.top = std::max(rect.top, bounds.top);
    rect.right = std::min(rect.right, bounds.right);
    rect.bottom = std::min(rect.bottom, bounds.bottom);
    return rect;
}

CRect CVUICopy2ClipboardRegion::CurrentRegion() const
{
    // The drag may run up or to the left: from x = 200 to 120 it gives left 120 and right 200.
    return ValidRegion(CRect(std::min(m_startX, m_currentX), std::min(m_startY, m_currentY),
                             std::max(m_startX, m_currentX), std::max(m_startY, m_currentY)));
}

int CVUICopy2ClipboardRegion::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0)
        return 0;
    m_pressX = point->x;
    m_pressY = point->y;
    // A finished tool takes no new drag until Reset; a press during a drag starts the rectangle
    // again from the new point.
    if (m_status != kReady && m_status != kDragging)
        return 0;
    m_startX = m_currentX = point->x;
    m_startY = m_currentY = point->y;
    m_status = kDragging;
    return 2;
}

int CVUICopy2ClipboardRegion::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_status != kDragging)
        return 0;
    m_currentX = point->x;
    m_currentY = point->y;
    return 2;
}

int CVUICopy2ClipboardRegion::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || (flags & MK_RBUTTON) != 0)
        return 0;
    m_currentX = point->x;
    m_currentY = point->y;
    // A click without a rectangle: the manager removes the tool.
    if (std::abs(m_currentX - m_startX) < 1 && std::abs(m_currentY - m_startY) < 1)
        return 100;
    if (m_status != kDragging) {
        m_status = kFinished;
        ClearDrag();
        return 0;
    }
    CVView* view = m_manager != nullptr ? m_manager->GetParentView() : nullptr;
    // The region is computed from the drag points, so this must come before ClearDrag.
    if (view != nullptr)
        view->CopyRegion2ClipBoard(CurrentRegion());
    m_status = kFinished;
    ClearDrag();
    // Done: removed by the manager like a click, so that no finished tool stays behind.
    return 100;
}

int CVUICopy2ClipboardRegion::Draw(CDC* dc)
{
    if (dc == nullptr || m_status != kDragging)
        return 0;
    DrawCurrentRectangle(dc);
    return 2;
}

void CVUICopy2ClipboardRegion::DrawCurrentRectangle(CDC* dc)
{
    const CRect region = CurrentRegion();
    CPen shadow(PS_SOLID, 1, RGB(0, 0, 0));
    CPen grey(PS_SOLID, 1, RGB(127, 127, 127));
    CBrush fill(static_cast<COLORREF>(m_fill.colour));
    // Restoring the saved state deselects the local pens and brush before they are destroyed at
    // the end of the method.
    const int saved = dc->SaveDC();
    dc->SelectObject(&shadow);
    dc->SelectStockObject(NULL_BRUSH);
    // The black outline lies one pixel to the right and below and is drawn first, so that the grey
    // one stays on top and shows on light and dark images alike.
    dc->Rectangle(region.left + 1, region.top + 1, region.right + 1, region.bottom + 1);
    dc->SelectObject(&grey);
    if (m_fill.noFill == 0)
        dc->SelectObject(&fill);
    dc->Rectangle(region.left, region.top, region.right, region.bottom);
    dc->RestoreDC(saved);
}
