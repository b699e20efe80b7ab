// The first-in first-out seed list of the engine's scanline fills.
#pragma once

#include "pathgen/Point3s.h"

#include <deque>

class cvPointQueue {
public:
    void Push(const cvPoint3s& p) { m_points.push_back(p); }
    cvPoint3s Pop()
    {
        const cvPoint3s p = m_points.front();
        m_points.pop_front();
        return p;
    }
    bool IsEmpty() const { return m_points.empty(); }
    int GetCount() const { return static_cast<int>(m_points.size()); }

private:
    std::deque<cvPoint3s> m_points;
};
