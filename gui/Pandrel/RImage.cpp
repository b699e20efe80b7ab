/*
 * Loads the element's bitmap for each drawing, picks one cell by column and row and stretches it
 * over the target, leaving out pixels of the mask colour.
 */
#include "Pandrel/RImage.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"

namespace pandrel {

CRect CRImage::CalculateSourceRect(const CRect&, int column, int row) const
{
    // With origin 0 and cells 12 wide, column 2 starts at x 24.
    const int x = m_originX + column * m_width;
    const int y = m_originY + row * m_height;
    return CRect(x, y, x + m_width, y + m_height);
}

int CRImage::Draw(CDC* dc, const CRect& target, int column, int row)
{
    if (dc == nullptr || column < 0 || row < 0)
        return 0;
    if (target.IsRectEmpty())
        return 1;
    CBitmap bitmap;
    if (!LoadBitmapW(GetModuleName(), m_id, &bitmap))
        return 0;
    const CRect source = CalculateSourceRect(target, column, row);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    const CRect to = CalculateTargetRect(target);
    dc->TransparentBlt(to.left, to.top, to.Width(), to.Height(), &memory, source.left, source.top, source.Width(),
                       source.Height(), m_mask);
    // A bitmap still selected into a context cannot be deleted, so the old one goes back first.
    memory.SelectObject(old);
    bitmap.DeleteObject();
    return 1;
}

} // namespace pandrel
