/*
 * Loads the element's bitmap, finds the cell for the column and row and hands it to
 * DrawImageToArea with the sizes of its nine parts.
 */
#include "Pandrel/RImageMap.h"

#include "ui/Bitmap.h"

namespace pandrel {

int CRImageMap::Draw(CDC* dc, const CRect& target, int column, int row)
{
    if (dc == nullptr || column < 0 || row < 0)
        return 0;
    if (target.IsRectEmpty())
        return 1;
    CBitmap bitmap;
    if (!LoadBitmapW(GetModuleName(), m_id, &bitmap))
        return 0;
    const int w = m_width;
    const int h = m_height;
    const CPoint origin(m_originX + column * w, m_originY + row * h);
    // The middle part takes what the division leaves over: a height of 17 splits into 5, 7 and 5.
    const int result = DrawImageToArea(dc, target, &bitmap, w / 3, w - 2 * (w / 3), w / 3, h / 3, h - 2 * (h / 3),
                                       h / 3, m_mask, origin);
    bitmap.DeleteObject();
    return result;
}

} // namespace pandrel
