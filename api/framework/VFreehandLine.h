// The polyline that freehand drawing records point by point: not smoothed, with the same point
// editing under a lock and the same even resampling as the spline curve.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "base/CriticalSection.h"

#include <vector>

class CPtrArray;

class CORBANT_EXPORT CVFreehandLine {
public:
    CVFreehandLine();
    // Copies the points, not the samples.
    CVFreehandLine(const CVFreehandLine& other);
    virtual ~CVFreehandLine();
    // Answers a copy, as callers of the library expect.
    CVFreehandLine operator=(const CVFreehandLine& other);

    int GetNumPoint() const { return static_cast<int>(m_points.size()); }
    // The index of the appended point.
    int AddPoint(double x, double y, double z);
    int AddPoint(CVPoint3D<double> point);
    // Appends copies of the array's points; answers the count before the call.
    int AddPtrArray(CPtrArray* points);
    // Before index, which lies in 0 ... count; any other index changes nothing.
    void InsertPoint(int index, double x, double y, double z);
    // The index, or -1 for one outside the list.
    int DeletePoint(int index);
    // Removes last down to first (none when last < first): 1, or -1 when either lies outside.
    int DeletePoints(int first, int last);
    // The index, or -1 for one outside the list.
    int ModifyPoint(int index, double x, double y, double z);
    int ModifyPoint(int index, CVPoint3D<double> point);
    void Move(double dx, double dy, double dz);
    void Reset();

    // A position outside the list raises CInvalidArgException.
    CVPoint3D<double> GetPointAt(int index) const;
    // Empties the caller's array without freeing what it held, then fills it with new copies
    // (the caller's); their number.
    int GetPoints(CPtrArray* out);
    // Frees what the caller's array holds, then fills it with copies of the samples.
    int GetSamplePoint(CPtrArray* out);

    // Samples step apart along the polyline; a step that is not positive gives none.
    void MakeSamplePoint(double step);
    // With a step of 1: the index of the end point of the segment on which the first position
    // equal to point lies, or -1.
    int GetPositionOnLine(CVPoint3D<double> point);

private:
    std::vector<CVPoint3D<double>> m_points;
    std::vector<CVPoint3D<double>> m_samples;
    mutable CCriticalSection m_lock;
};
