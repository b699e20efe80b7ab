/*
 * Turns the labelled air into one sparse path per segment. FindSegments supplies the start points
 * and ComputeDistanceMap the depth of the voxels with a histogram of the levels; TraceSegments
 * needs both. Flood spreads from a start, adds up costs and leaves a step back in each voxel it
 * reaches, Backtrack follows those steps from the costliest voxel, and ResamplePath thins the
 * result. Segment i is the one labelled i + 1.
 */
#include "pathgen/ColonEngin.h"
#include "pathgen/IP3DDistanceTransform.h"
#include "pathgen/IPColonSegmentInitialPoints.h"
#include "pathgen/LevelQueue.h"

#include <algorithm>
#include <climits>

namespace {

// Step codes 1 .. 6; code 7 - c is the opposite of code c.
constexpr int kStep[7][3] = {{0, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};

cvPoint3s Moved(const cvPoint3s& p, int code)
{
    return {static_cast<std::int16_t>(p.x + kStep[code][0]), static_cast<std::int16_t>(p.y + kStep[code][1]),
            static_cast<std::int16_t>(p.z + kStep[code][2])};
}

} // namespace

int cvColonEngin::FindSegments()
{
    ClearSegments();
    // Reversed bounds are what UpdateBounds leaves without labels; that is a run with zero
    // segments, not a failure.
    if (m_label.empty() || m_xMax < m_xMin || m_yMax < m_yMin || m_zMax < m_zMin || m_xMax < 0)
        return 1;
    IPColonSegmentInitialPoints finder;
    finder.Find(m_label.data(), m_nx, m_ny, m_nz, {m_xMin, m_xMax, m_yMin, m_yMax, m_zMin, m_zMax}, true);
    m_segmentCount = finder.GetSegmentCount();
    m_start = finder.GetStartPoints();
    m_end = finder.GetEndPoints();
    return 1;
}

int cvColonEngin::ComputeDistanceMap()
{
    if (m_distance.empty() || m_label.empty())
        return 0;
    // The tracing steps take an empty histogram as the sign that no map has been computed.
    m_histogram.assign(kLevels, 0);
    m_maxLevel = -1;
    if (m_xMax < 0)
        return 1;
    IP3DDistanceTransform transform;
    transform.Compute(m_label.data(), m_nx, m_ny, m_nz, m_k, {m_xMin, m_xMax, m_yMin, m_yMax, m_zMin, m_zMax});
    for (int z = m_zMin; z < m_zMax; ++z)
        for (int y = m_yMin; y <= m_yMax; ++y)
            for (int x = m_xMin; x < m_xMax; ++x) {
                // Stored and counted clamped: the map holds 16 bits, the histogram 32768 levels.
                const int g = std::min(transform.At(x, y, z), kLevels - 1);
                m_distance[Index(x, y, z)] = static_cast<std::int16_t>(g);
                ++m_histogram[g];
                m_maxLevel = std::max(m_maxLevel, g);
            }
    m_histogram[0] = 0;
    return 1;
}

// On entry cost must hold -1 wherever the flood may go, as that marks a voxel not reached yet.
// When the result is 0, end is left untouched.
int cvColonEngin::Flood(const cvPoint3s& start, int label, std::vector<int>& cost, std::vector<unsigned char>& back,
                        cvPoint3s& end) const
{
    // Indexed by step code, 3 and 4 being the z steps. With m_k = 2, entering a voxel of value 9
    // costs 90 along x and 180 along z.
    const int weight[7] = {0, 10, 10, 10 * m_k, 10 * m_k, 10, 10};
    cvLevelQueue queue(m_histogram.data(), m_maxLevel);
    cost[Index(start.x, start.y, start.z)] = 0;
    back[Index(start.x, start.y, start.z)] = 0;
    queue.Push(start, Distance(start));
    int best = 0;
    cvPoint3s p;
    int level = 0;
    // Deepest first: the flood runs down the middle of the lumen.
    while (queue.Pop(p, level)) {
        const int here = cost[Index(p.x, p.y, p.z)];
        for (int c = 1; c <= 6; ++c) {
            const cvPoint3s q = Moved(p, c);
            if (q.x < 0 || q.y < 0 || q.z < 0 || q.x >= m_nx || q.y >= m_ny || q.z >= m_nz)
                continue;
            const std::size_t at = Index(q.x, q.y, q.z);
            if (cost[at] != -1 || (label != 0 ? m_label[at] != label : m_label[at] == 0))
                continue;
            // Summed in 64 bits and clamped, since the total of a long path can exceed an int.
            const long long sum = static_cast<long long>(m_distance[at]) * weight[c] + here;
            cost[at] = static_cast<int>(std::min<long long>(sum, INT_MAX));
            // A voxel entered by code 6, +x, stores 1, the step -x. Its cost and step are settled
            // on this first contact and it is queued once.
            back[at] = static_cast<unsigned char>(7 - c);
            queue.Push(q, m_distance[at]);
            if (cost[at] > best) {
                best = cost[at];
                end = q;
            }
        }
    }
    return best;
}

std::vector<cvPoint3s> cvColonEngin::Backtrack(const cvPoint3s& from, const std::vector<unsigned char>& back) const
{
    std::vector<cvPoint3s> traced{from};
    // Code 0 marks the start and ends the walk; a voxel that was never reached has 0 as well and
    // yields only itself.
    for (int code = back[Index(from.x, from.y, from.z)]; code != 0;
         code = back[Index(traced.back().x, traced.back().y, traced.back().z)])
        traced.push_back(Moved(traced.back(), code));
    std::reverse(traced.begin(), traced.end());
    return traced;
}

int cvColonEngin::TraceSegments()
{
    if (m_label.empty() || m_histogram.empty() || m_segmentCount == 0)
        return 1;
    const std::size_t count = static_cast<std::size_t>(m_nx) * m_ny * m_nz;
    // Segments do not overlap, so one pair of volumes serves them all.
    std::vector<int> cost(count, -1);
    std::vector<unsigned char> back(count, 0);
    m_sparse.assign(static_cast<std::size_t>(m_segmentCount), {});
    for (int i = 0; i < m_segmentCount; ++i) {
        cvPoint3s end;
        const int best = Flood(m_start[i], i + 1, cost, back, end);
        // Without a positive cost the path is the start point alone, and m_end keeps the point the
        // finder gave.
        if (best > 0)
            m_end[i] = end;
        m_sparse[i] = ResamplePath(best > 0 ? Backtrack(m_end[i], back) : std::vector<cvPoint3s>{m_start[i]});
    }
    return 1;
}

std::vector<cvPoint3s> cvColonEngin::ResamplePath(const std::vector<cvPoint3s>& traced) const
{
    std::vector<cvPoint3s> out;
    if (traced.empty())
        return out;
    out.push_back(traced.front());
    const long long k2 = static_cast<long long>(m_k) * m_k;
    std::size_t head = 1;
    cvPoint3s anchor = traced.front();
    while (head < traced.size()) {
        // The map value serves as a squared length: a value of 12 allows 16, which is 4 voxels
        // along x, or 2 along z when m_k is 2.
        const long long r = Distance(anchor) + 4;
        std::size_t last = head - 1;
        bool moved = false;
        while (head < traced.size()) {
            const cvPoint3s& h = traced[head];
            const long long dx = anchor.x - h.x, dy = anchor.y - h.y, dz = anchor.z - h.z;
            if (k2 * dz * dz + dx * dx + dy * dy > r)
                break;
            last = head++;
            moved = true;
        }
        // With a value of 1 the limit is 5, yet a single z step counts 9 when m_k is 3; without
        // this forced step the loop would never end.
        if (!moved)
            last = head++; // at least one step
        out.push_back(traced[last]);
        anchor = traced[last];
    }
    return out;
}
