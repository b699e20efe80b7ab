#include "Wendril/IImage.h"

#include "Wendril/EXResMngr.h"
#include "Wendril/ResModule.h"
#include "base/Archive.h"
#include "Wendril/ResMessage.h"
#include "ui/BitmapDC.h"
#include "ui/DC.h"
#include "ui/ResourceModule.h"

#include <algorithm>

namespace {

// Tiles src (inside the bitmap of source) over dest; the last column and row are cut.
void Tile(CDC& target, CDC& source, const CRect& dest, const CRect& src, COLORREF maskColor)
{
    const int sw = src.Width();
    const int sh = src.Height();
    for (int y = dest.top; y < dest.bottom; y += sh) {
        const int h = std::min(sh, static_cast<int>(dest.bottom) - y);
        for (int x = dest.left; x < dest.right; x += sw) {
            const int w = std::min(sw, static_cast<int>(dest.right) - x);
            target.TransparentBlt(x, y, w, h, &source, src.left, src.top, w, h, maskColor);
        }
    }
}

} // namespace

IImage::IImage() = default;

IImage::~IImage() = default;

void IImage::SetResource(const CString& module, UINT resId, CSize cell, int col, int row,
                         MASK_MODE mode, COLORREF maskColor)
{
    m_moduleName = module;
    m_resId = resId;
    m_cell = cell;
    m_srcOrigin = CPoint(cell.cx * col, cell.cy * row);
    m_maskMode = mode;
    m_maskColor = maskColor;
}

void IImage::SetResource(const CString& module, UINT resId, int cols, int rows, int col, int row,
                         MASK_MODE mode, COLORREF maskColor)
{
    CSize cell(0, 0);
    if (cols >= 1 && rows >= 1) {
        const CSize size = GetResourceSize(module, resId);
        cell = CSize(size.cx / cols, size.cy / rows);
    }
    SetResource(module, resId, cell, col, row, mode, maskColor);
}

CSize IImage::GetResourceSize(const CString& module, UINT resId)
{
    if (module.IsEmpty()) {
        CResMessage::Show(L"Resource file name must not empty!!");
        return CSize(0, 0);
    }
    CBitmap bitmap;
    if (!LoadBitmapW(module, resId, &bitmap))
        return CSize(0, 0);
    BITMAP info{};
    bitmap.GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}

int IImage::LoadBitmapW(const CString& module, UINT resId, CBitmap* out)
{
    if (!out)
        return 0;
    out->DeleteObject();
    const HINSTANCE previous = AfxGetResourceHandle();
    HINSTANCE handle = nullptr;
    if (!module.IsEmpty()) {
        handle = CResModule::Load(module); // the library stays loaded
        if (!handle)
            return 0;
        AfxSetResourceHandle(handle);
    }
    const LPCWSTR name = MAKEINTRESOURCE(resId & 0xFFFF);
    const HBITMAP bitmap = ::LoadBitmapW(AfxFindResourceHandle(name, RT_BITMAP), name);
    AfxSetResourceHandle(previous);
    if (handle)
        AfxFreeResourceModule(handle); // balances this load's count only
    if (!bitmap)
        return 0;
    out->Attach(bitmap);
    return 1;
}

void IImage::DeleteBitmap(CBitmap** bitmap)
{
    if (!bitmap || !*bitmap)
        return;
    (*bitmap)->DeleteObject();
    delete *bitmap;
    *bitmap = nullptr;
}

int IImage::DrawUnitImageToArea(CDC* dc, CRect dest, CBitmap* bitmap, CRect src,
                                COLORREF maskColor)
{
    if (!dc || !bitmap)
        return 0;
    if (dest.IsRectEmpty() || src.IsRectEmpty())
        return 1;
    CBitmapDC memory(*dc, *bitmap);
    Tile(*dc, memory.dc(), dest, src, maskColor);
    return 1;
}

int IImage::DrawImageToArea(CDC* dc, CRect dest, CBitmap* bitmap, int leftW, int midW,
                            int rightW, int topH, int midH, int bottomH, COLORREF maskColor,
                            CPoint srcOrigin)
{
    if (!dc || !bitmap)
        return 0;
    if (dest.IsRectEmpty())
        return 1;
    CBitmapDC memory(*dc, *bitmap);
    // Band extents: a skipped band does not advance, so the next one starts where the
    // skipped one would have; the last band of each direction runs to the destination edge.
    const int destW[3] = {leftW, dest.Width() - leftW - rightW, rightW};
    const int destH[3] = {topH, dest.Height() - topH - bottomH, bottomH};
    const int srcW[3] = {leftW, midW, rightW};
    const int srcH[3] = {topH, midH, bottomH};
    int y = dest.top;
    int sy = srcOrigin.y;
    for (int r = 0; r < 3; ++r) {
        const int bottom = std::min<int>(r == 2 ? dest.bottom : y + destH[r], dest.bottom);
        if (bottom <= y || srcH[r] <= 0)
            continue;
        int x = dest.left;
        int sx = srcOrigin.x;
        for (int c = 0; c < 3; ++c) {
            const int right = std::min<int>(c == 2 ? dest.right : x + destW[c], dest.right);
            if (right <= x || srcW[c] <= 0)
                continue;
            Tile(*dc, memory.dc(), CRect(x, y, right, bottom),
                 CRect(sx, sy, sx + srcW[c], sy + srcH[r]), maskColor);
            x = right;
            sx += srcW[c];
        }
        y = bottom;
        sy += srcH[r];
    }
    return 1;
}

int IImage::LoadElementBitmap(CBitmap& bitmap) const
{
    CString module = m_moduleName;
    if (module.IsEmpty() && m_resMngr)
        module = m_resMngr->GetResModuleNm();
    if (module.IsEmpty())
        return 0;
    return LoadBitmapW(module, m_resId, &bitmap);
}

CRect IImage::CellRect(int col, int row) const
{
    const int left = m_srcOrigin.x + col * m_cell.cx;
    const int top = m_srcOrigin.y + row * m_cell.cy;
    return CRect(left, top, left + m_cell.cx, top + m_cell.cy);
}

int IImage::Serialize(CArchive& ar, CEXResMngr*)
{
    if (ar.IsStoring()) {
        ar << m_maskColor << m_resId << static_cast<int>(m_srcOrigin.x)
           << static_cast<int>(m_srcOrigin.y) << m_moduleName << static_cast<int>(m_cell.cx)
           << static_cast<int>(m_cell.cy);
        return 1;
    }
    int left = 0;
    int top = 0;
    int cx = 0;
    int cy = 0;
    ar >> m_maskColor >> m_resId >> left >> top >> m_moduleName >> cx >> cy;
    m_srcOrigin = CPoint(left, top);
    m_cell = CSize(cx, cy);
    return 1;
}
