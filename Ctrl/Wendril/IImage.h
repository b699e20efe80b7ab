// Image elements: each names one picture (a grid cell) inside a bitmap of the resource
// module and draws it. Elements keep no bitmap between drawings: every Draw loads the
// bitmap, draws and releases it, so elements copy freely.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/Point.h"
#include "ui/Rect.h"
#include "ui/Size.h"

class CArchive;
class CBitmap;
class CDC;
class CEXResMngr;

enum MASK_MODE {
    MASK_MODE_NONE = 0,    // opaque copy
    MASK_MODE_COLOR = 1,   // the element's mask colour is transparent
    MASK_MODE_TOPLEFT = 2, // the colour of the bitmap's pixel (0, 0) is transparent
};

class WENDRIL_EXPORT IImage {
public:
    IImage();
    IImage(const IImage&) = default;
    IImage& operator=(const IImage&) = default;

    virtual int Serialize(CArchive& ar, CEXResMngr* resMngr);
    // Draws the cell (col, row) counted from the element's start cell.
    virtual int Draw(CDC* dc, CRect dest, int col, int row) = 0;
    virtual ~IImage();

    void SetResource(const CString& module, UINT resId, CSize cell, int col, int row,
                     MASK_MODE mode, COLORREF maskColor);
    // The cell is the bitmap's size divided by cols and rows.
    void SetResource(const CString& module, UINT resId, int cols, int rows, int col, int row,
                     MASK_MODE mode, COLORREF maskColor);
    CSize GetSize() const { return m_cell; }
    UINT GetResID() const { return m_resId; }
    CPoint GetSrcOrigin() const { return m_srcOrigin; }
    void SetModuleName(const CString& module) { m_moduleName = module; }
    CString GetModuleName() const { return m_moduleName; }
    void SetMaskColor(COLORREF color) { m_maskColor = color; }
    COLORREF GetMaskColor() const { return m_maskColor; }
    void SetMaskMode(MASK_MODE mode) { m_maskMode = mode; }
    MASK_MODE GetMaskMode() const { return m_maskMode; }
    void SetResMngr(CEXResMngr* resMngr) { m_resMngr = resMngr; }
    CEXResMngr* GetResMngr() const { return m_resMngr; }

    // Pixel size of a bitmap; (0, 0) with a message for an empty module name.
    static CSize GetResourceSize(const CString& module, UINT resId);
    // Loads bitmap resId (its low 16 bits) of the module, or of the current resource module
    // for an empty name, into out; out is cleared on failure.
    static int LoadBitmapW(const CString& module, UINT resId, CBitmap* out);
    static void DeleteBitmap(CBitmap** bitmap);
    // Tiles the source rectangle over the destination, colour-keyed; the last column and
    // row are cut, never scaled.
    static int DrawUnitImageToArea(CDC* dc, CRect dest, CBitmap* bitmap, CRect src,
                                   COLORREF maskColor);
    // Nine-grid: edges and centre tile to fill the destination.
    static int DrawImageToArea(CDC* dc, CRect dest, CBitmap* bitmap, int leftW, int midW,
                               int rightW, int topH, int midH, int bottomH, COLORREF maskColor,
                               CPoint srcOrigin);

protected:
    // Loads the element's bitmap from its module or, when it names none, the registry's.
    int LoadElementBitmap(CBitmap& bitmap) const;
    // The cell (col, row) counted from the start cell.
    CRect CellRect(int col, int row) const;

    CEXResMngr* m_resMngr = nullptr; // not owned
    CString m_moduleName;
    UINT m_resId = 0;
    CPoint m_srcOrigin;
    CSize m_cell;
    COLORREF m_maskColor = 0;
    MASK_MODE m_maskMode = MASK_MODE_COLOR;
};
