// A slider grip: drawn unscaled so that its hit spot lands on its position, and hit-tested
// around it.
#pragma once

#include "Wendril/IImage.h"
#include "Wendril/WendrilExport.h"

class WENDRIL_EXPORT CRGrip : public IImage {
public:
    CRGrip() = default;

    using IImage::SetResource;
    // Puts the hit spot at the cell's centre; colour-keyed with the mask colour.
    void SetResource(const CString& module, UINT resId, CSize cell, int col, int row,
                     COLORREF maskColor);
    // 0 and no change for a spot outside the cell (its right and bottom edges allowed).
    int SetHitspot(CPoint hitSpot);
    CPoint GetHitspot() const { return m_hitSpot; }
    // 0 and no change for a negative coordinate.
    int SetPosition(CPoint position);
    CPoint GetPosition() const { return m_position; }
    CRect GetGripRect() const;
    BOOL PtInGrip(const CPoint& point) const;

    // Draws the cell into the grip rectangle; the area only decides emptiness.
    int Draw(CDC* dc, CRect area, int col, int row) override;
    int Serialize(CArchive& ar, CEXResMngr* resMngr) override;

private:
    CPoint m_hitSpot;
    CPoint m_position;
};
