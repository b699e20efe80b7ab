// A loaded bitmap with a grid of equally sized cells, drawn colour-keyed. Unlike the image
// elements it keeps its bitmap; the scroll bar and the list control use it.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/WinDef.h"

class CDC;

class WENDRIL_EXPORT CEXResourceImage {
public:
    CEXResourceImage() = default;
    CEXResourceImage(HBITMAP bitmap, bool owns);
    // The copy shares the bitmap without owning it.
    CEXResourceImage(const CEXResourceImage& other);
    CEXResourceImage& operator=(const CEXResourceImage& other);
    ~CEXResourceImage();

    // Loads bitmap resId of the holder's module; the grid becomes cols x rows.
    bool LoadBitmapResource(UINT resId, int cols, int rows);

    void DrawImage(CDC& dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc,
                   int wSrc, int hSrc, COLORREF transparent) const;
    void DrawImage(CDC& dc, int x, int y, int xSrc, int ySrc, int w, int h,
                   COLORREF transparent) const;
    void DrawUnitImage(CDC& dc, int x, int y, int w, int h, int col, int row,
                       COLORREF transparent) const;
    void DrawUnitImage(CDC& dc, int x, int y, int col, int row, COLORREF transparent) const;
    // Draws the source at its own height and stretches its last row over the rest.
    void DrawImageLowerStretching(CDC& dc, int xDest, int yDest, int wDest, int hDest, int xSrc,
                                  int ySrc, int wSrc, int hSrc, COLORREF transparent) const;

    void SetModuleName(const CString& module) { m_moduleName = module; }
    CString GetModuleName() const { return m_moduleName; }

    HBITMAP GetBitmap() const { return m_bitmap; }
    bool OwnsBitmap() const { return m_owns; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }

private:
    void Release();
    void ReadSize();

    HBITMAP m_bitmap = nullptr;
    bool m_owns = false;
    int m_width = 0;
    int m_height = 0;
    int m_columns = 0;
    int m_rows = 0;
    CString m_moduleName;
};
