// A bucket queue of voxels keyed by squared wall distance, sized exactly from the level
// histogram so that pushing and popping never allocate. Within a level, last in first out.
#pragma once

#include "pathgen/LisandrExport.h"
#include "pathgen/Point3s.h"

#include <vector>

class LISANDR_EXPORT cvLevelQueue {
public:
    cvLevelQueue(const unsigned int* histogram, int maxLevel);

    // Level 0 (no room to the wall) is ignored, and so is a point its bucket has no room for.
    void Push(const cvPoint3s& p, int level);
    // The most recent point of the highest nonempty level; false when the queue is empty.
    bool Pop(cvPoint3s& p, int& level);
    bool IsEmpty() const { return m_top < 0; }

private:
    std::vector<cvPoint3s> m_points;
    std::vector<std::size_t> m_start; // maxLevel + 2 bucket starts
    std::vector<std::size_t> m_fill;
    int m_maxLevel;
    int m_top = -1;
};
