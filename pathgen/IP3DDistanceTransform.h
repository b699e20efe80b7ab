// The exact squared distance (dx² + dy² + k² dz²) from every labelled voxel of a box to the
// nearest unlabelled voxel of the box, in three separable passes.
#pragma once

#include "pathgen/LisandrExport.h"

#include <vector>

struct IPBox {
    int xMin = 0, xMax = -1, yMin = 0, yMax = -1, zMin = 0, zMax = -1;
};

class LISANDR_EXPORT IP3DDistanceTransform {
public:
    IP3DDistanceTransform() = default;
    IP3DDistanceTransform(const IP3DDistanceTransform&) = delete;
    IP3DDistanceTransform& operator=(const IP3DDistanceTransform&) = delete;
    virtual ~IP3DDistanceTransform() = default;

    // The box is enlarged by a voxel on every side the volume allows; 0 outside the labels.
    void Compute(const unsigned char* labels, int nx, int ny, int nz, int k, IPBox box);
    int At(int x, int y, int z) const
    {
        return m_distance[(static_cast<std::size_t>(z) * m_ny + y) * m_nx + x];
    }

private:
    void Rows(const IPBox& box);
    void Columns(const IPBox& box, std::vector<int>& plane);
    void Slices(const IPBox& box, std::vector<int>& plane, int k);
    int& G(int x, int y, int z) { return m_distance[(static_cast<std::size_t>(z) * m_ny + y) * m_nx + x]; }

    std::vector<int> m_distance;
    int m_nx = 0;
    int m_ny = 0;
    int m_nz = 0;
};
