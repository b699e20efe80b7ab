#include "Wendril/EXResourceImage.h"

#include "Wendril/ResModule.h"
#include "ui/BitmapDC.h"
#include "ui/ResourceModule.h"

CEXResourceImage::CEXResourceImage(HBITMAP bitmap, bool owns)
    : m_bitmap(bitmap), m_owns(owns), m_columns(1), m_rows(1)
{
    ReadSize();
}

CEXResourceImage::CEXResourceImage(const CEXResourceImage& other)
    : m_bitmap(other.m_bitmap), m_owns(false), m_width(other.m_width), m_height(other.m_height),
      m_columns(other.m_columns), m_rows(other.m_rows), m_moduleName(other.m_moduleName)
{
}

CEXResourceImage& CEXResourceImage::operator=(const CEXResourceImage& other)
{
    if (this != &other) {
        Release();
        m_bitmap = other.m_bitmap;
        m_owns = false;
        m_width = other.m_width;
        m_height = other.m_height;
        m_columns = other.m_columns;
        m_rows = other.m_rows;
        m_moduleName = other.m_moduleName;
    }
    return *this;
}

CEXResourceImage::~CEXResourceImage() { Release(); }

void CEXResourceImage::Release()
{
    // A bitmap shared from another holder belongs to that holder.
    if (m_bitmap && m_owns)
        ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_owns = false;
}

void CEXResourceImage::ReadSize()
{
    BITMAP info{};
    if (m_bitmap && ::GetObject(m_bitmap, sizeof info, &info)) {
        m_width = info.bmWidth;
        m_height = info.bmHeight;
    } else {
        m_width = m_height = 0;
    }
}

bool CEXResourceImage::LoadBitmapResource(UINT resId, int cols, int rows)
{
    Release();
    const HINSTANCE previous = AfxGetResourceHandle();
    HINSTANCE module = nullptr;
    if (!m_moduleName.IsEmpty()) {
        module = CResModule::Load(m_moduleName); // the library stays loaded
        if (!module)
            return false;
        AfxSetResourceHandle(module);
    }
    const LPCWSTR name = MAKEINTRESOURCE(resId & 0xFFFF);
    HBITMAP bitmap = nullptr;
    for (int attempt = 0; attempt < 2 && !bitmap; ++attempt) {
        bitmap = ::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name);
    }
    AfxSetResourceHandle(previous);
    if (module)
        AfxFreeResourceModule(module); // balances this load's count only
    m_width = m_height = 0;
    if (!bitmap)
        return false;
    m_bitmap = bitmap;
    m_owns = true;
    ReadSize();
    m_columns = cols;
    m_rows = rows;
    return true;
}

void CEXResourceImage::DrawImage(CDC& dc, int xDest, int yDest, int wDest, int hDest, int xSrc,
                                 int ySrc, int wSrc, int hSrc, COLORREF transparent) const
{
    if (!m_bitmap)
        return;
    CBitmapDC source(dc, m_bitmap);
    ::TransparentBlt(dc.GetSafeHdc(), xDest, yDest, wDest, hDest, source.dc().GetSafeHdc(), xSrc, ySrc, wSrc,
                     hSrc, transparent);
}

void CEXResourceImage::DrawImage(CDC& dc, int x, int y, int xSrc, int ySrc, int w, int h,
                                 COLORREF transparent) const
{
    DrawImage(dc, x, y, w, h, xSrc, ySrc, w, h, transparent);
}

void CEXResourceImage::DrawUnitImage(CDC& dc, int x, int y, int w, int h, int col, int row,
                                     COLORREF transparent) const
{
    if (m_columns < 1 || m_rows < 1)
        return;
    const int cellW = m_width / m_columns;
    const int cellH = m_height / m_rows;
    DrawImage(dc, x, y, w, h, col * cellW, row * cellH, cellW, cellH, transparent);
}

void CEXResourceImage::DrawUnitImage(CDC& dc, int x, int y, int col, int row,
                                     COLORREF transparent) const
{
    if (m_columns < 1 || m_rows < 1)
        return;
    const int cellW = m_width / m_columns;
    const int cellH = m_height / m_rows;
    DrawImage(dc, x, y, cellW, cellH, col * cellW, row * cellH, cellW, cellH, transparent);
}

void CEXResourceImage::DrawImageLowerStretching(CDC& dc, int xDest, int yDest, int wDest,
                                                int hDest, int xSrc, int ySrc, int wSrc,
                                                int hSrc, COLORREF transparent) const
{
    if (!m_bitmap)
        return;
    const int previousMode = dc.SetStretchBltMode(COLORONCOLOR);
    DrawImage(dc, xDest, yDest, wDest, hSrc, xSrc, ySrc, wSrc, hSrc, transparent);
    DrawImage(dc, xDest, yDest + hSrc - 1, wDest, hDest - hSrc + 8, xSrc, ySrc + hSrc - 1, wSrc, 1,
              transparent);
    dc.SetStretchBltMode(previousMode);
}
