#include "Wendril/RImageMap.h"

#include "ui/DC.h"

int CRImageMap::Draw(CDC* dc, CRect dest, int col, int row)
{
    if (!dc || col < 0 || row < 0)
        return 0;
    if (dest.IsRectEmpty())
        return 1;
    CBitmap bitmap;
    if (!LoadElementBitmap(bitmap))
        return 0;
    const int edgeW = m_cell.cx / 3;
    const int edgeH = m_cell.cy / 3;
    DrawImageToArea(dc, dest, &bitmap, edgeW, m_cell.cx - 2 * edgeW, edgeW, edgeH,
                    m_cell.cy - 2 * edgeH, edgeH, m_maskColor, CellRect(col, row).TopLeft());
    return 1;
}

int CRImageMap::Serialize(CArchive& ar, CEXResMngr* resMngr)
{
    return IImage::Serialize(ar, resMngr);
}
