#include "Ylvane/XBitmapTile.h"

#include "ui/DC.h"
#include "ui/SelectedObject.h"

CXBitmapTile::~CXBitmapTile()
{
    DeleteObject();
}

int CXBitmapTile::GetBitmapTile(CBitmap& target, int column, int row)
{
    CDC source;
    CDC dest;
    source.CreateCompatibleDC(nullptr);
    dest.CreateCompatibleDC(nullptr);
    {
        const CSelectedObject sourceScope(source.GetSafeHdc(), GetSafeHandle());
        const CSelectedObject targetScope(dest.GetSafeHdc(), target.GetSafeHandle());
        dest.BitBlt(0, 0, m_cx, m_cy, &source, column * m_cx, row * m_cy, SRCCOPY);
    }
    return 1;
}
