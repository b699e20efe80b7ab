// Connected components of a 16-bit image of up to three dimensions, numbered by decreasing
// size (1 the largest). Every nonzero voxel is foreground.
#pragma once

#include "pathgen/LisandrExport.h"

#include <cstdint>

struct IPImageSize {
    int width = 0;
    int height = 0;
    int depth = 0;
};

class LISANDR_EXPORT IP3DConnectedComponent {
public:
    IP3DConnectedComponent() = default;
    IP3DConnectedComponent(const IP3DConnectedComponent&) = delete;
    IP3DConnectedComponent& operator=(const IP3DConnectedComponent&) = delete;
    virtual ~IP3DConnectedComponent() = default;

    // The number of components; labels receives 0 for background and 1 .. count. 0 without
    // touching labels when the work memory cannot be had or the labels would not fit 16 bits.
    int Label(const std::uint16_t* source, std::uint16_t* labels, const IPImageSize& size);

    void SetConnectivity(int connectivity) { m_connectivity = connectivity; }
    void SetMinimumSize(int size) { m_minimumSize = size; }
    void SetKeepCount(int count) { m_keepCount = count; }

private:
    int m_connectivity = 6;
    int m_minimumSize = 1;
    int m_keepCount = 0;
};
