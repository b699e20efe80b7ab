// The scanline flood fill of the path engine: from the seeds in the queue, the 6-connected
// (4-connected in a slice) component of accepted voxels is marked. Marked voxels must no longer
// be accepted.
#pragma once

#include "pathgen/PointQueue.h"

inline cvPoint3s cvPoint(int x, int y, int z)
{
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(z)};
}

template <class Accept, class Mark>
void cvScanFill(cvPointQueue& queue, int nx, int ny, int nz, bool solid, Accept accept, Mark mark)
{
    auto scanLine = [&](int x0, int x1, int y, int z) {
        if (y < 0 || y >= ny || z < 0 || z >= nz)
            return;
        bool pushed = false;
        for (int x = x0; x <= x1; ++x) {
            if (!accept(x, y, z)) {
                pushed = false;
            } else if (!pushed) {
                queue.Push({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(z)});
                pushed = true;
            }
        }
    };
    while (!queue.IsEmpty()) {
        const cvPoint3s p = queue.Pop();
        if (!accept(p.x, p.y, p.z))
            continue;
        int x0 = p.x;
        while (x0 > 0 && accept(x0 - 1, p.y, p.z))
            --x0;
        int x1 = p.x;
        while (x1 + 1 < nx && accept(x1 + 1, p.y, p.z))
            ++x1;
        for (int x = x0; x <= x1; ++x)
            mark(x, p.y, p.z);
        scanLine(x0, x1, p.y - 1, p.z);
        scanLine(x0, x1, p.y + 1, p.z);
        if (solid) {
            scanLine(x0, x1, p.y, p.z - 1);
            scanLine(x0, x1, p.y, p.z + 1);
        }
    }
}
