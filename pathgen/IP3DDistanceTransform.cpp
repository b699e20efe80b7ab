#include "pathgen/IP3DDistanceTransform.h"

#include <algorithm>
#include <cmath>

void IP3DDistanceTransform::Compute(const unsigned char* labels, int nx, int ny, int nz, int k, IPBox box)
{
    m_nx = nx;
    m_ny = ny;
    m_nz = nz;
    m_distance.assign(static_cast<std::size_t>(nx) * ny * nz, 0);
    box.xMin = std::max(box.xMin - 1, 0);
    box.yMin = std::max(box.yMin - 1, 0);
    box.zMin = std::max(box.zMin - 1, 0);
    box.xMax = std::min(box.xMax + 1, nx - 1);
    box.yMax = std::min(box.yMax + 1, ny - 1);
    box.zMax = std::min(box.zMax + 1, nz - 1);
    if (box.xMin > box.xMax || box.yMin > box.yMax || box.zMin > box.zMax)
        return;
    for (int z = box.zMin; z <= box.zMax; ++z)
        for (int y = box.yMin; y <= box.yMax; ++y)
            for (int x = box.xMin; x <= box.xMax; ++x)
                G(x, y, z) = labels[(static_cast<std::size_t>(z) * ny + y) * nx + x] != 0 ? 1 : 0;
    // One plane of the box along the pass's axis, indexed from 0 on that axis.
    const std::size_t span = static_cast<std::size_t>(box.xMax - box.xMin + 1);
    std::vector<int> plane(span * static_cast<std::size_t>(std::max(ny, nz)));
    Rows(box);
    Columns(box, plane);
    Slices(box, plane, k < 1 ? 1 : k);
}

void IP3DDistanceTransform::Rows(const IPBox& box)
{
    // A run that has seen no background yet starts at the width, beyond any real distance.
    for (int z = box.zMin; z <= box.zMax; ++z)
        for (int y = box.yMin; y <= box.yMax; ++y) {
            int* row = &G(0, y, z);
            long long run = m_nx;
            for (int x = box.xMin; x <= box.xMax; ++x) {
                run = row[x] != 0 ? run + 1 : 0;
                row[x] = static_cast<int>(std::min<long long>(run * run, 1LL << 30));
            }
            run = m_nx;
            for (int x = box.xMax; x >= box.xMin; --x) {
                run = row[x] != 0 ? run + 1 : 0;
                row[x] = static_cast<int>(std::min<long long>(row[x], run * run));
            }
        }
}

// The lower envelope along one axis, for a plane copied before the pass: out[i] is the least
// weight * m² + plane[i + m * stride] over the window that the current value bounds.
static void Envelope(const std::vector<int>& plane, int* out, std::size_t outStride, int first, int last, int span,
                     std::size_t stride, int weight)
{
    for (int i = first; i <= last; ++i)
        for (int x = 0; x < span; ++x) {
            const int t = plane[i * stride + x];
            if (t == 0)
                continue;
            const int r = static_cast<int>(std::sqrt(static_cast<double>(t) / weight)) + 1;
            const int lo = std::min(r, i - first);
            const int hi = std::min(r, last - i);
            int best = t;
            for (int m = -lo; m <= hi; ++m)
                best = std::min(best, m * m * weight + plane[(i + m) * stride + x]);
            out[i * outStride + x] = best;
        }
}

void IP3DDistanceTransform::Columns(const IPBox& box, std::vector<int>& plane)
{
    // A slice at a time: the window walks rows that stay in the cache.
    const int span = box.xMax - box.xMin + 1;
    for (int z = box.zMin; z <= box.zMax; ++z) {
        for (int y = box.yMin; y <= box.yMax; ++y)
            std::copy_n(&G(box.xMin, y, z), span, &plane[static_cast<std::size_t>(y) * span]);
        Envelope(plane, &G(box.xMin, 0, z), static_cast<std::size_t>(m_nx), box.yMin, box.yMax, span,
                 static_cast<std::size_t>(span), 1);
    }
}

void IP3DDistanceTransform::Slices(const IPBox& box, std::vector<int>& plane, int k)
{
    const int span = box.xMax - box.xMin + 1;
    const std::size_t sliceStride = static_cast<std::size_t>(m_nx) * m_ny;
    for (int y = box.yMin; y <= box.yMax; ++y) {
        for (int z = box.zMin; z <= box.zMax; ++z)
            std::copy_n(&G(box.xMin, y, z), span, &plane[static_cast<std::size_t>(z) * span]);
        Envelope(plane, &G(box.xMin, y, 0), sliceStride, box.zMin, box.zMax, span, static_cast<std::size_t>(span),
                 k * k);
    }
}
