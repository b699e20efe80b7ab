/*
 * Draws a grip's cell with its hit spot on the grip's position. GetGripRect gives the rectangle
 * for both the drawing and the hit test, so what is seen and what can be pressed agree; the
 * position has to be set before either.
 */
#include "Pandrel/RGrip.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"

namespace pandrel {

void CRGrip::SetResource(const CString& moduleName, UINT id, CSize cell, int column, int row, COLORREF mask)
{
    IImage::SetResource(moduleName, id, cell, column, row, mask);
    // A 7 x 16 cell gets the spot (3, 8). This replaces any earlier spot, so SetHitspot has to
    // follow SetResource.
    m_hitspot = CPoint(cell.cx / 2, cell.cy / 2);
}

int CRGrip::SetHitspot(int x, int y)
{
    if (x < 0 || x > m_width || y < 0 || y > m_height)
        return 0;
    m_hitspot = CPoint(x, y);
    return 1;
}

int CRGrip::SetPosition(int x, int y)
{
    if (x < 0 || y < 0)
        return 0;
    m_position = CPoint(x, y);
    return 1;
}

CRect CRGrip::GetGripRect() const
{
    // Position (35, 15) with spot (3, 8) puts a 7 x 16 cell at x 32 to 39 and y 7 to 23.
    const int left = m_position.x - m_hitspot.x;
    const int top = m_position.y - m_hitspot.y;
    return CRect(left, top, left + m_width, top + m_height);
}

int CRGrip::Draw(CDC* dc, const CRect& target, int column, int row)
{
    if (dc == nullptr || column < 0 || row < 0)
        return 0;
    if (target.IsRectEmpty())
        return 1;
    CBitmap bitmap;
    if (!LoadBitmapW(GetModuleName(), m_id, &bitmap))
        return 0;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    const CRect to = GetGripRect();
    dc->TransparentBlt(to.left, to.top, m_width, m_height, &memory, column * m_width, row * m_height, m_width,
                       m_height, m_mask);
    memory.SelectObject(old);
    bitmap.DeleteObject();
    return 1;
}

} // namespace pandrel
