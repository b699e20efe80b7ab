// An image element that draws its cell as a nine-grid filling any rectangle: the cell is
// cut into thirds and the edges and centre are tiled.
#pragma once

#include "Wendril/IImage.h"
#include "Wendril/WendrilExport.h"

class WENDRIL_EXPORT CRImageMap : public IImage {
public:
    CRImageMap() = default;

    int Draw(CDC* dc, CRect dest, int col, int row) override;
    int Serialize(CArchive& ar, CEXResMngr* resMngr) override;
};
