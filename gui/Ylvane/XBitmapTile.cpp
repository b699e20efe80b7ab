#include "Ylvane/XBitmapTile.h"

#include "ui/DC.h"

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
    CBitmap* oldSource = source.SelectObject(this);
    CBitmap* oldDest = dest.SelectObject(&target);
    dest.BitBlt(0, 0, m_cx, m_cy, &source, column * m_cx, row * m_cy, SRCCOPY);
    dest.SelectObject(oldDest);
    source.SelectObject(oldSource);
    return 1;
}
