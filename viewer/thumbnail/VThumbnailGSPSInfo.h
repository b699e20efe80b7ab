// The presentation information of one thumbnail: the pixel tools' record plus what a thumbnail
// keeps beside it, the window offset taken off the default centre and an optional palette.
#pragma once

#include "Ostrel/XGSPSInfo.h"

#include <vector>

struct _THUMBNAIL_PALETTE {
    std::vector<WORD> data;  // 16-bit words as the descriptor's bits store them
    int entries = 0;         // 0 stands for 65536
    int firstMapped = 0;     // as stored: read signed or unsigned by the pixel representation
    int bits = 0;
};

class CVThumbnailGSPSInfo : public CXGSPSInfo {
public:
    int m_nWindowOffset = 0;
    int m_nPresentationState = 0;
    _THUMBNAIL_PALETTE m_palette;

    bool HasPalette() const { return !m_palette.data.empty(); }
};
