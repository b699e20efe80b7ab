#include "Wendril/RImage.h"

#include "ui/BitmapDC.h"
#include "base/Archive.h"
#include "ui/DC.h"

#include <algorithm>

namespace {

// One axis of the target: the cell placed at the start, centre or end of the destination,
// or the full destination (stretch) when the cell is not narrower or the placement is none.
void PlaceAxis(LONG& first, LONG& last, int cell, UINT placement, UINT start, UINT centre,
               UINT end)
{
    const int length = last - first;
    if (cell >= length)
        return;
    if (placement == start) {
        last = first + cell;
    } else if (placement == centre) {
        first += (length - cell) / 2;
        last = first + cell;
    } else if (placement == end) {
        first = last - cell;
    }
}

} // namespace

CRect CRImage::CalculateTargetRect(CRect dest) const
{
    CRect target = dest;
    PlaceAxis(target.left, target.right, m_cell.cx, m_align & 0x0F, 0x01, 0x02, 0x04);
    PlaceAxis(target.top, target.bottom, m_cell.cy, m_align & 0xF0, 0x10, 0x20, 0x40);
    return target;
}

CRect CRImage::CalculateSourceRect(CRect target, int col, int row) const
{
    const CRect cell = CellRect(col, row);
    return CRect(cell.left, cell.top, cell.left + std::min(cell.Width(), target.Width()),
                 cell.top + std::min(cell.Height(), target.Height()));
}

int CRImage::Draw(CDC* dc, CRect dest, int col, int row)
{
    if (!dc || col < 0 || row < 0)
        return 0;
    if (dest.IsRectEmpty())
        return 1;
    CBitmap bitmap;
    if (!LoadElementBitmap(bitmap))
        return 0;
    if (m_drawTileStyle) {
        DrawUnitImageToArea(dc, dest, &bitmap, CellRect(col, row), m_maskColor);
        return 1;
    }
    const CRect target = CalculateTargetRect(dest);
    const CRect src = CalculateSourceRect(target, col, row);
    CBitmapDC memory(*dc, bitmap);
    switch (m_maskMode) {
    case MASK_MODE_COLOR:
        dc->TransparentBlt(target.left, target.top, target.Width(), target.Height(), &memory.dc(),
                           src.left, src.top, src.Width(), src.Height(), m_maskColor);
        break;
    case MASK_MODE_TOPLEFT:
        dc->TransparentBlt(target.left, target.top, target.Width(), target.Height(), &memory.dc(),
                           src.left, src.top, src.Width(), src.Height(),
                           memory.dc().GetPixel(0, 0));
        break;
    default:
        dc->StretchBlt(target.left, target.top, target.Width(), target.Height(), &memory.dc(),
                       src.left, src.top, src.Width(), src.Height(), SRCCOPY);
        break;
    }
    return 1;
}

int CRImage::Serialize(CArchive& ar, CEXResMngr* resMngr)
{
    if (!IImage::Serialize(ar, resMngr))
        return 0;
    if (ar.IsStoring())
        ar << m_drawTileStyle << m_align;
    else
        ar >> m_drawTileStyle >> m_align;
    return 1;
}
