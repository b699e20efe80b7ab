// A smooth curve through control points: an interpolating cubic spline of continuous curvature,
// kept as a dense polyline (the sparse points, density per span) and, on demand, as points
// spaced evenly along it (the sample points). Coordinates are the caller's; the curve never
// converts them. The lists are guarded by one re-entrant lock per curve.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "base/CriticalSection.h"

#include <vector>

class CPtrArray;

class CORBANT_EXPORT CVCurve {
public:
    CVCurve();
    // Copies the density and the control points; samples and step are not copied.
    CVCurve(const CVCurve& other);
    virtual ~CVCurve();
    // Answers a copy, as callers of the library expect.
    CVCurve operator=(const CVCurve& other);

    // Used by the next change of the control points; a density below 1 is ignored.
    void SetDense(int density);
    int GetDense() const { return m_density; }
    int GetNumPoint() const { return static_cast<int>(m_control.size()); }

    // The index of the appended point.
    int AddPoint(double x, double y, double z);
    int AddPoint(CVPoint3D<double> point);
    // Appends copies of the array's points; answers the count before the call.
    int AddPtrArray(CPtrArray* points);
    // Before index, which lies in 0 ... count; any other index changes nothing.
    void InsertPoint(int index, double x, double y, double z);
    void InsertPoint(int index, CVPoint3D<double> point);
    // The index, or -1 for one outside the list.
    int DeletePoint(int index);
    // Removes last down to first (none when last < first): 2, or 0 when either lies outside.
    int DeletePoints(int first, int last);
    // The index, or -1 for one outside the list.
    int ModifyPoint(int index, double x, double y, double z);
    int ModifyPoint(int index, CVPoint3D<double> point);
    void Move(double dx, double dy, double dz);
    // Empties all lists; density and step stay.
    void Reset();

    // A position outside the list raises CInvalidArgException.
    CVPoint3D<double> GetPointAt(int index) const;
    // Each frees what the caller's array holds, then fills it with new copies (the caller's)
    // and answers their number.
    int GetBasisPoint(CPtrArray* out);
    int GetSparsePoint(CPtrArray* out);
    int GetSamplePoint(CPtrArray* out);
    // x and y of a sparse point with z 0, for 0 ... count - 2; (0, 0, 0) otherwise.
    CVPoint3D<double> GetSparsePointAt(int index);
    int GetSparsePointCount();
    int GetSamplePointCount();
    // Positions outside the lists raise CInvalidArgException.
    CVPoint3D<double> GetSamplePointAt(int index) const;
    int GetSampleIdxOfBasis(int index) const;
    // Moves the sample points out into points, which the curve's own empty list replaces.
    void TakeSamplePoints(std::vector<CVPoint3D<double>>& points);

    // Samples step apart along the sparse polyline; a step that is not positive gives none.
    void MakeSamplePoint(double step);
    // The same, and for each control point the index of the first sample at or after it.
    void MakeSamplePointWithIndex(double step);
    // The span (control point index) of the first sample position equal to point, or -1.
    int GetPositionOnLine(CVPoint3D<double> point);

private:
    void GenerateCurve();
    void CopyControlPoints(const CVCurve& other);
    void SamplePoints(double step, bool withIndex);

    std::vector<CVPoint3D<double>> m_control;
    std::vector<CVPoint3D<double>> m_sparse;
    std::vector<CVPoint3D<double>> m_samples;
    std::vector<int> m_sampleIndex;
    double m_step = 0.0;
    int m_density = 32;
    mutable CCriticalSection m_lock;
};
