// An image element drawn in nine parts: the cell cut in thirds, corners at their size and the
// edges and middle tiled over the target.
#pragma once

#include "Pandrel/IImage.h"

namespace pandrel {

class PANDREL_EXPORT CRImageMap : public IImage {
public:
    CRImageMap() = default;
    CRImageMap(const CRImageMap&) = default;
    CRImageMap& operator=(const CRImageMap&) = default;
    ~CRImageMap() override = default;

    int Draw(CDC* dc, const CRect& target, int column, int row) override;
};

} // namespace pandrel
