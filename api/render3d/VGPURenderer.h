// The mix-in of renderers that may draw on the graphics card: it tells whether the card's
// device is lost. The matrix and effect helpers a card renderer uses come with such a renderer.
#pragma once

#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVGPURenderer {
public:
    CVGPURenderer() = default;
    ~CVGPURenderer() = default;
    CVGPURenderer(const CVGPURenderer&) = delete;
    CVGPURenderer& operator=(const CVGPURenderer&) = delete;

    // 1 when the graphics-card manager (viewer object 5025) or its device is missing or the
    // device does not answer its cooperative-level test with success; else 0.
    int IsDeviceLost() const;
};
