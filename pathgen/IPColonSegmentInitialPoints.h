// Splits the air of the colon into segments (the large connected pieces, by decreasing
// size), writes their labels into the label volume and finds two far-apart end points of each.
#pragma once

#include "pathgen/LisandrExport.h"
#include "pathgen/Point3s.h"

#include <vector>

struct IPBox;

class LISANDR_EXPORT IPColonSegmentInitialPoints {
public:
    static constexpr int kMinimumVoxels = 5000;
    static constexpr int kMaximumSegments = 254;

    IPColonSegmentInitialPoints() = default;
    IPColonSegmentInitialPoints(const IPColonSegmentInitialPoints&) = delete;
    IPColonSegmentInitialPoints& operator=(const IPColonSegmentInitialPoints&) = delete;
    virtual ~IPColonSegmentInitialPoints() = default;

    // Rewrites the label volume with the segment labels 1 .. count; the box is inclusive.
    void Find(unsigned char* labels, int nx, int ny, int nz, const IPBox& box, bool sizeFilter);

    int GetSegmentCount() const { return m_count; }
    const std::vector<cvPoint3s>& GetStartPoints() const { return m_start; }
    const std::vector<cvPoint3s>& GetEndPoints() const { return m_end; }

private:
    std::vector<cvPoint3s> m_start;
    std::vector<cvPoint3s> m_end;
    int m_count = 0;
};
