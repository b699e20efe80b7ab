#include "pathgen/IP3DConnectedComponent.h"

#include "base/DebugOutput.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <vector>

namespace {

// A run of foreground voxels along x in one row.
struct Run {
    int x0;
    int x1; // inclusive
    int row; // y + height * z
    int label;
};

// A row already visited by the raster order that a voxel's neighbourhood reaches: its offset
// and whether diagonal neighbours along x count.
struct RowLink {
    int dy;
    int dz;
    int diagonal;
};

// The visited rows of each neighbourhood; a single slice (and the first slice) uses the 2D
// forms.
std::vector<RowLink> Links(int connectivity, bool planar)
{
    if (connectivity != 4 && connectivity != 6 && connectivity != 8 && connectivity != 10 && connectivity != 18)
        connectivity = 26;
    if (planar)
        connectivity = (connectivity == 4 || connectivity == 6) ? 4 : 8;
    switch (connectivity) {
    case 4: return {{-1, 0, 0}};
    case 6: return {{-1, 0, 0}, {0, -1, 0}};
    case 8: return {{-1, 0, 1}};
    case 10: return {{-1, 0, 1}, {0, -1, 0}};
    case 18: return {{-1, 0, 1}, {0, -1, 1}, {-1, -1, 0}, {1, -1, 0}};
    default: return {{-1, 0, 1}, {0, -1, 1}, {-1, -1, 1}, {1, -1, 1}};
    }
}

int Find(std::vector<int>& parent, int a)
{
    while (parent[a] != a) {
        parent[a] = parent[parent[a]];
        a = parent[a];
    }
    return a;
}

void Unite(std::vector<int>& parent, int a, int b)
{
    a = Find(parent, a);
    b = Find(parent, b);
    if (a != b)
        parent[std::max(a, b)] = std::min(a, b); // the older label stays the root
}

// Runs of every row, in raster order, with the start index of each row's runs.
void CollectRuns(const std::uint16_t* source, const IPImageSize& size, std::vector<Run>& runs,
                 std::vector<std::size_t>& rowStart)
{
    const int rows = size.height * size.depth;
    rowStart.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (int row = 0; row < rows; ++row) {
        rowStart[row] = runs.size();
        const std::uint16_t* line = source + static_cast<std::size_t>(row) * size.width;
        for (int x = 0; x < size.width;) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < size.width && line[x] != 0)
                ++x;
            runs.push_back({x0, x - 1, row, static_cast<int>(runs.size())});
        }
    }
    rowStart[rows] = runs.size();
}

// Joins every run with the overlapping runs of its visited neighbour rows.
void JoinRuns(std::vector<Run>& runs, const std::vector<std::size_t>& rowStart, const IPImageSize& size,
              int connectivity, std::vector<int>& parent)
{
    const std::vector<RowLink> planar = Links(connectivity, true);
    const std::vector<RowLink> full = Links(connectivity, size.depth == 1);
    for (Run& run : runs) {
        const int y = run.row % size.height;
        const int z = run.row / size.height;
        for (const RowLink& link : z == 0 ? planar : full) {
            const int ny = y + link.dy;
            const int nz = z + link.dz;
            if (ny < 0 || ny >= size.height || nz < 0)
                continue;
            const int other = ny + size.height * nz;
            auto first = runs.begin() + static_cast<std::ptrdiff_t>(rowStart[other]);
            auto last = runs.begin() + static_cast<std::ptrdiff_t>(rowStart[other + 1]);
            // The first run that can still reach this one.
            first = std::lower_bound(first, last, run.x0 - link.diagonal,
                                     [](const Run& r, int x) { return r.x1 < x; });
            for (; first != last && first->x0 <= run.x1 + link.diagonal; ++first)
                Unite(parent, run.label, first->label);
        }
    }
}

} // namespace

int IP3DConnectedComponent::Label(const std::uint16_t* source, std::uint16_t* labels, const IPImageSize& size)
{
    if (source == nullptr || labels == nullptr || size.width <= 0 || size.height <= 0 || size.depth <= 0)
        return 0;
    const std::size_t count = static_cast<std::size_t>(size.width) * size.height * size.depth;
    try {
        // Every nonzero voxel is foreground and strong (the work image's threshold is 1).
        std::vector<Run> runs;
        std::vector<std::size_t> rowStart;
        CollectRuns(source, size, runs, rowStart);
        if (runs.empty()) {
            std::fill(labels, labels + count, std::uint16_t{0});
            return 0;
        }
        std::vector<int> parent(runs.size());
        std::iota(parent.begin(), parent.end(), 0);
        JoinRuns(runs, rowStart, size, m_connectivity, parent);

        // Components in the order of their first voxel, with their sizes.
        std::vector<int> component(runs.size(), -1);
        std::vector<long long> voxels;
        for (Run& run : runs) {
            const int root = Find(parent, run.label);
            if (component[root] < 0) {
                component[root] = static_cast<int>(voxels.size());
                voxels.push_back(0);
            }
            run.label = component[root];
            voxels[run.label] += run.x1 - run.x0 + 1;
        }
        std::vector<int> order;
        for (int c = 0; c < static_cast<int>(voxels.size()); ++c)
            if (voxels[c] >= m_minimumSize)
                order.push_back(c);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return voxels[a] > voxels[b]; });
        if (m_keepCount > 0 && m_keepCount <= 65534 && static_cast<int>(order.size()) > m_keepCount)
            order.resize(static_cast<std::size_t>(m_keepCount));
        if (order.size() > 65535) {
            OutputDebugStringA("too much used labels for connected components computation\n");
            return 0;
        }
        std::vector<std::uint16_t> final(voxels.size(), 0);
        for (std::size_t i = 0; i < order.size(); ++i)
            final[order[i]] = static_cast<std::uint16_t>(i + 1);
        std::fill(labels, labels + count, std::uint16_t{0});
        for (const Run& run : runs) {
            std::uint16_t* line = labels + static_cast<std::size_t>(run.row) * size.width;
            std::fill(line + run.x0, line + run.x1 + 1, final[run.label]);
        }
        return static_cast<int>(order.size());
    } catch (const std::bad_alloc&) {
        OutputDebugStringA("Memory Allocation Fail.\n");
        return 0;
    }
}
