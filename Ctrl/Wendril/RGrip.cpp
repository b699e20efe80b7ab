#include "Wendril/RGrip.h"

#include "base/Archive.h"
#include "ui/BitmapDC.h"
#include "ui/DC.h"

void CRGrip::SetResource(const CString& module, UINT resId, CSize cell, int col, int row,
                         COLORREF maskColor)
{
    m_hitSpot = CPoint(cell.cx / 2, cell.cy / 2);
    IImage::SetResource(module, resId, cell, col, row, MASK_MODE_COLOR, maskColor);
}

int CRGrip::SetHitspot(CPoint hitSpot)
{
    if (hitSpot.x < 0 || hitSpot.y < 0 || hitSpot.x > m_cell.cx || hitSpot.y > m_cell.cy)
        return 0;
    m_hitSpot = hitSpot;
    return 1;
}

int CRGrip::SetPosition(CPoint position)
{
    if (position.x < 0 || position.y < 0)
        return 0;
    m_position = position;
    return 1;
}

CRect CRGrip::GetGripRect() const
{
    CRect rect(0, 0, m_cell.cx, m_cell.cy);
    rect.OffsetRect(-m_hitSpot.x, -m_hitSpot.y);
    rect.OffsetRect(m_position.x, m_position.y);
    return rect;
}

BOOL CRGrip::PtInGrip(const CPoint& point) const { return GetGripRect().PtInRect(point); }

int CRGrip::Draw(CDC* dc, CRect area, int col, int row)
{
    if (!dc || col < 0 || row < 0)
        return 0;
    if (area.IsRectEmpty())
        return 1;
    CBitmap bitmap;
    if (!LoadElementBitmap(bitmap))
        return 0;
    const CRect grip = GetGripRect();
    const CRect src = CellRect(col, row);
    CBitmapDC memory(*dc, bitmap);
    dc->TransparentBlt(grip.left, grip.top, grip.Width(), grip.Height(), &memory.dc(), src.left,
                       src.top, src.Width(), src.Height(), m_maskColor);
    return 1;
}

int CRGrip::Serialize(CArchive& ar, CEXResMngr* resMngr)
{
    if (!IImage::Serialize(ar, resMngr))
        return 0;
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_hitSpot.x) << static_cast<int>(m_hitSpot.y)
           << static_cast<int>(m_position.x) << static_cast<int>(m_position.y);
        return 1;
    }
    int hx = 0;
    int hy = 0;
    int px = 0;
    int py = 0;
    ar >> hx >> hy >> px >> py;
    m_hitSpot = CPoint(hx, hy);
    m_position = CPoint(px, py);
    return 1;
}
