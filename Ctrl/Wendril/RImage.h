// An image element that draws one cell placed by its align word, stretched, or tiled.
#pragma once

#include "Wendril/IImage.h"
#include "Wendril/WendrilExport.h"

class WENDRIL_EXPORT CRImage : public IImage {
public:
    CRImage() = default;

    // Clears the low byte of the align word and ORs the value in.
    void SetAlign(UINT align) { m_align = (m_align & ~0xFFu) | align; }
    UINT GetAlign() const { return m_align; }
    void SetDrawTileStyle(int tile) { m_drawTileStyle = tile; }
    int GetDrawTileStyle() const { return m_drawTileStyle; }

    int Draw(CDC* dc, CRect dest, int col, int row) override;
    int Serialize(CArchive& ar, CEXResMngr* resMngr) override;

    // Where the cell lands inside the destination.
    CRect CalculateTargetRect(CRect dest) const;
    // The part of the cell copied onto the target: never wider or taller than the target.
    CRect CalculateSourceRect(CRect target, int col, int row) const;

private:
    UINT m_align = 0x22;
    int m_drawTileStyle = 0;
};
