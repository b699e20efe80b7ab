/*
 * Keeps all points in one flat array with a slice per level: the constructor turns counts into
 * slice starts, Push fills a slice upwards and Pop takes from its end.
 */
#include "pathgen/LevelQueue.h"

cvLevelQueue::cvLevelQueue(const unsigned int* histogram, int maxLevel)
    : m_start(static_cast<std::size_t>(maxLevel < 0 ? 0 : maxLevel) + 2, 0),
      m_fill(static_cast<std::size_t>(maxLevel < 0 ? 0 : maxLevel) + 1, 0), m_maxLevel(maxLevel)
{
    // Counts of 2 at level 3 and 1 at level 7 make level 3 start at 0 and level 7 at 2.
    for (int l = 0; l <= maxLevel; ++l)
        m_start[l + 1] = m_start[l] + histogram[l];
    m_points.resize(m_start.back());
}

void cvLevelQueue::Push(const cvPoint3s& p, int level)
{
    if (level <= 0 || level > m_maxLevel)
        return;
    const std::size_t at = m_start[level] + m_fill[level];
    if (at >= m_start[level + 1])
        return;
    m_points[at] = p;
    ++m_fill[level];
    if (level > m_top)
        m_top = level;
}

bool cvLevelQueue::Pop(cvPoint3s& p, int& level)
{
    while (m_top >= 0 && m_fill[m_top] == 0)
        --m_top;
    if (m_top < 0)
        return false;
    --m_fill[m_top];
    p = m_points[m_start[m_top] + m_fill[m_top]];
    level = m_top;
    return true;
}
