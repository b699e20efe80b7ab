/*
 * Turns the nonzero voxels of a box into numbered segments with two end points each. The box is
 * copied into a small volume of its own and labelled there; labels beyond the kept count are
 * cleared, the rest are written over the caller's volume, and two breadth-first searches per
 * segment find its ends. The steps in between use indexes local to the box, so positions are
 * shifted by the box minimum on their way in and out.
 */
#include "pathgen/IPColonSegmentInitialPoints.h"

#include "pathgen/IP3DConnectedComponent.h"
#include "pathgen/IP3DDistanceTransform.h"

#include <algorithm>
#include <cstdint>

namespace {

struct SubVolume {
    int w, h, d;
    std::size_t Index(int x, int y, int z) const { return (static_cast<std::size_t>(z) * h + y) * w + x; }
};

// The last voxel a breadth-first search through the 26 neighbours of one label discovers.
std::size_t Farthest(const std::vector<std::uint16_t>& labels, const SubVolume& v, std::uint16_t label,
                     std::size_t from, std::vector<unsigned char>& visited)
{
    // The queue keeps every discovered voxel, so that only those flags are cleared again.
    std::vector<std::size_t> queue{from};
    visited[from] = 1;
    std::size_t last = from;
    // Walks by index because push_back may reallocate the vector and invalidate iterators.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t at = queue[head];
        // Undoes Index: in a 4 x 3 x 2 volume voxel (1, 2, 1) has index 21, and 21 % 4 = 1, 21 / 4
        // % 3 = 2, 21 / 4 / 3 = 1.
        const int x = static_cast<int>(at % v.w);
        const int y = static_cast<int>(at / v.w % v.h);
        const int z = static_cast<int>(at / v.w / v.h);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const int qx = x + dx, qy = y + dy, qz = z + dz;
                    // Has to come before Index, where x = -1 would land on the last voxel of the
                    // previous row.
                    if (qx < 0 || qy < 0 || qz < 0 || qx >= v.w || qy >= v.h || qz >= v.d)
                        continue;
                    const std::size_t q = v.Index(qx, qy, qz);
                    if (visited[q] || labels[q] != label)
                        continue;
                    visited[q] = 1;
                    // Voxels are discovered in order of their step count, so this ends on one of
                    // the outermost layer; a lone voxel returns itself.
                    last = q;
                    queue.push_back(q);
                }
    }
    // The second sweep covers the same label with the same flags and would stop at once if they
    // stayed set.
    for (const std::size_t at : queue)
        visited[at] = 0;
    return last;
}

} // namespace

void IPColonSegmentInitialPoints::Find(unsigned char* labels, int nx, int ny, int nz, const IPBox& box,
                                       bool sizeFilter)
{
    m_start.clear();
    m_end.clear();
    m_count = 0;
    const SubVolume v{box.xMax - box.xMin + 1, box.yMax - box.yMin + 1, box.zMax - box.zMin + 1};
    // An empty box or missing volume leaves the labels untouched and reports no segments.
    if (labels == nullptr || v.w <= 0 || v.h <= 0 || v.d <= 0)
        return;
    const std::size_t count = static_cast<std::size_t>(v.w) * v.h * v.d;
    auto volumeIndex = [&](int x, int y, int z) {
        return (static_cast<std::size_t>(z + box.zMin) * ny + (y + box.yMin)) * nx + (x + box.xMin);
    };
    std::vector<std::uint16_t> source(count);
    for (int z = 0; z < v.d; ++z)
        for (int y = 0; y < v.h; ++y)
            for (int x = 0; x < v.w; ++x)
                source[v.Index(x, y, z)] = labels[volumeIndex(x, y, z)] != 0 ? 255 : 0;
    std::vector<std::uint16_t> components(count);
    IP3DConnectedComponent labelling;
    const int found = labelling.Label(source.data(), components.data(), {v.w, v.h, v.d});
    source = {};

    // Components come by decreasing size: keep those above the minimum, at least the largest.
    int segments = found;
    // Sizes 20000, 6000 and 3000 set highest to 1 and keep two segments; 4000 and 3000 leave it at
    // 0 and keep one.
    if (sizeFilter && found > 0) {
        std::vector<long long> sizes(static_cast<std::size_t>(found) + 1, 0);
        for (const std::uint16_t c : components)
            ++sizes[c];
        int highest = 0;
        for (int c = 1; c <= found; ++c)
            if (sizes[c] > kMinimumVoxels)
                highest = c - 1;
        segments = std::min(highest + 1, kMaximumSegments);
    }
    // Applies without the filter too, since a label has to fit an unsigned char.
    segments = std::min(segments, 255);
    // Clears outside the box as well, so air there is lost; the box itself was copied beforehand.
    std::fill(labels, labels + static_cast<std::size_t>(nx) * ny * nz, 0);
    // Dropped before the narrowing below, which would turn label 257 into 1.
    for (std::uint16_t& c : components)
        if (c > segments)
            c = 0;
    for (int z = 0; z < v.d; ++z)
        for (int y = 0; y < v.h; ++y)
            for (int x = 0; x < v.w; ++x)
                labels[volumeIndex(x, y, z)] = static_cast<unsigned char>(components[v.Index(x, y, z)]);

    // The ends of a longest breadth-first chain: a double sweep from the first voxel.
    std::vector<std::size_t> first(static_cast<std::size_t>(segments) + 1, count);
    // No voxel has the index count, so it marks a label not met yet.
    for (std::size_t i = 0; i < count; ++i)
        if (components[i] != 0 && first[components[i]] == count)
            first[components[i]] = i;
    std::vector<unsigned char> visited(count);
    auto point = [&](std::size_t at) {
        return cvPoint3s{static_cast<std::int16_t>(at % v.w + box.xMin), static_cast<std::int16_t>(at / v.w % v.h + box.yMin),
                         static_cast<std::int16_t>(at / v.w / v.h + box.zMin)};
    };
    for (int c = 1; c <= segments; ++c) {
        if (first[c] == count)
            break; // a label without voxels: the segments found so far stand
        const auto label = static_cast<std::uint16_t>(c);
        const std::size_t p1 = Farthest(components, v, label, first[c], visited);
        const std::size_t p2 = Farthest(components, v, label, p1, visited);
        m_start.push_back(point(p1));
        m_end.push_back(point(p2));
    }
    m_count = static_cast<int>(m_start.size());
}
