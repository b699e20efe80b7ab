// Equal tiles cut out of a bitmap strip.
#pragma once

#include "Ylvane/XBitmap.h"

class YLVANE_EXPORT CXBitmapTile : public CXBitmap {
public:
    CXBitmapTile(int cx, int cy) : m_cx(cx), m_cy(cy) {}
    ~CXBitmapTile() override;

    // Copies the tile at (column, row) into the top-left corner of target, which must hold a
    // bitmap at least one tile large.
    int GetBitmapTile(CBitmap& target, int column, int row);

private:
    int m_cx;
    int m_cy;
};
