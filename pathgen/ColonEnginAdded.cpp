// Paths added after a run: a piece of air the run left out grown from a seed and traced as a
// segment of its own, and the connecting patch between two points of one segment.
#include "pathgen/ColonEngin.h"
#include "pathgen/IPColonSegmentInitialPoints.h"
#include "pathgen/IP3DDistanceTransform.h"
#include "pathgen/ScanFill.h"

#include <algorithm>

int cvColonEngin::GrowAddedRegion(int low, int high, const cvPoint3s& seed)
{
    const int label = m_segmentCount + 1;
    // Labels are bytes: 255 segments at most.
    if (m_label.empty() || label > 255 || !Inside(seed))
        return 0;
    auto accept = [&](int x, int y, int z) {
        const int v = static_cast<std::int16_t>(AverageVoxel(x, y, z));
        return m_label[Index(x, y, z)] == 0 && low < v && v < high;
    };
    if (!accept(seed.x, seed.y, seed.z))
        return 0;
    cvPointQueue queue;
    queue.Push(seed);
    cvScanFill(queue, m_nx, m_ny, m_nz, true, accept,
               [&](int x, int y, int z) { m_label[Index(x, y, z)] = static_cast<unsigned char>(label); });
    UpdateBounds();
    return 1;
}

int cvColonEngin::LabelAddedRegion()
{
    const auto label = static_cast<unsigned char>(m_segmentCount + 1);
    std::vector<unsigned char> piece(m_label.size(), 0);
    for (std::size_t i = 0; i < m_label.size(); ++i)
        piece[i] = m_label[i] == label ? label : 0;
    IPColonSegmentInitialPoints finder;
    finder.Find(piece.data(), m_nx, m_ny, m_nz, {m_xMin, m_xMax, m_yMin, m_yMax, m_zMin, m_zMax}, false);
    if (finder.GetSegmentCount() == 0)
        return 0;
    for (std::size_t i = 0; i < m_label.size(); ++i)
        if (piece[i] != 0)
            m_label[i] = label;
    // An entry a failed earlier add left behind is taken again.
    m_start.resize(static_cast<std::size_t>(m_segmentCount));
    m_end.resize(static_cast<std::size_t>(m_segmentCount));
    m_start.push_back(finder.GetStartPoints().front());
    m_end.push_back(finder.GetEndPoints().front());
    return 1;
}

int cvColonEngin::TraceAddedSegment()
{
    const auto n = static_cast<std::size_t>(m_segmentCount);
    if (m_start.size() <= n || m_histogram.empty() || Distance(m_start[n]) == 0)
        return 0;
    const std::size_t count = static_cast<std::size_t>(m_nx) * m_ny * m_nz;
    std::vector<int> cost(count, -1);
    std::vector<unsigned char> back(count, 0);
    cvPoint3s end;
    // Any label: the new path may run on into a neighbouring segment.
    const int best = Flood(m_start[n], 0, cost, back, end);
    if (best > 0)
        m_end[n] = end;
    m_sparse.resize(n);
    m_sparse.push_back(ResamplePath(best > 0 ? Backtrack(m_end[n], back) : std::vector<cvPoint3s>{m_start[n]}));
    return 1;
}

int cvColonEngin::RefineAddedSegment()
{
    const auto n = static_cast<std::size_t>(m_segmentCount);
    if (m_sparse.size() <= n)
        return 0;
    std::vector<cvPoint3s> refined = RefinePath(m_sparse[n]);
    if (refined.size() > static_cast<std::size_t>(kMaxRefined))
        refined.resize(kMaxRefined);
    m_refined.resize(n);
    m_refined.push_back(std::move(refined));
    return ComputeDirections();
}

int cvColonEngin::TracePatch(const cvPoint3s& from, const cvPoint3s& to)
{
    if (m_label.empty() || m_histogram.empty() || !Inside(from) || !Inside(to))
        return 0;
    const unsigned char a = m_label[Index(from.x, from.y, from.z)], b = m_label[Index(to.x, to.y, to.z)];
    if (a == 0 || a != b)
        return 0;
    const std::size_t count = static_cast<std::size_t>(m_nx) * m_ny * m_nz;
    std::vector<int> cost(count, -1);
    std::vector<unsigned char> back(count, 0);
    cvPoint3s end;
    Flood(from, 0, cost, back, end);
    // A second point the flood never reached, or the first itself, has no path to it: the
    // previous patch stays.
    if (back[Index(to.x, to.y, to.z)] == 0)
        return 0;
    m_patch = ResamplePath(Backtrack(to, back));
    return 1;
}

int cvColonEngin::RefinePatch()
{
    std::vector<cvPoint3s> refined = RefinePath(m_patch);
    if (refined.size() > static_cast<std::size_t>(kMaxRefined))
        refined.resize(kMaxRefined);
    m_patch = std::move(refined);
    Directions(m_patch, m_patchForward, m_patchBackward);
    return 1;
}
