// Camera samples along the fly-through path of a view: the current path of the path parameter,
// taken into the coordinates of the viewing parameter in use, sampled every unit of length in
// the volume's GCS space, each sample with a position, a unit tangent (viewing direction) and a
// view-up vector. The fly-through units call Update when the path parameter changes and step a
// camera along the samples with GetSample.
#pragma once

#include "api/framework/VCurve.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "base/CriticalSection.h"

#include <cstdint>
#include <vector>

class CVCoordinateConverter;
class CVParameter;
class CVView;

class CORBANT_EXPORT CVPathManagerEx {
public:
    explicit CVPathManagerEx(CVView* view);
    CVPathManagerEx(CVView* view, int componentId);
    CVPathManagerEx(const CVPathManagerEx&) = delete;
    CVPathManagerEx& operator=(const CVPathManagerEx&) = delete;
    virtual ~CVPathManagerEx();

    void SetComponentID(int id) { m_componentId = id; }
    int GetSampleCount() const;

    // Reacts to a change of the path parameter: 2, or 0 when the view has no related parameter.
    int Update(unsigned int id);
    // Takes the current path into the viewing coordinates in use.
    void UpdateData();
    // Rebuilds the samples from the path and tells the path parameter their number.
    void MakeTangentViewUp();

    // Type 1 the first sample, 2 the current one, 3 the last, 4 the given index: 1 and the
    // sample, or 0 (the points untouched) for another type, an index outside the samples or
    // fewer than two samples.
    int GetSample(CVPoint3D<double>& position, CVPoint3D<double>& tangent, CVPoint3D<double>& viewUp, int type,
                  int index);

    // Read from the shown "VR" unit's first view when there is one; nothing is written without
    // a related parameter or a null out.
    void GetViewingMatrix(CVMatrix4D* out);
    void GetWMinMax(CVPoint2D<double>* out);

    // v turned about axis (not normalised) by angle degrees; the result is not normalised.
    CVVect4D RotateVectorByAxis(CVVect4D v, CVVect4D axis, double angle);

    // Frees the samples; 2.
    int Reset();

private:
    void DestorySampleArray();
    CVParameter* RelatedParamSet() const;
    std::uint64_t PackedID(unsigned int id) const;
    // The parameter set of the shown "VR" unit's first view, null when there is none.
    static CVParameter* ShownVRParamSet();
    bool ViewIsEndo() const;
    // The converter of the volume of the view's data unit, null when any is missing.
    const CVCoordinateConverter* RelatedConverter() const;
    // The curve taken back to NVS and on to GCS, sampled; empty for fewer than two points.
    std::vector<CVPoint3D<double>> GCSPositions(const CVCoordinateConverter& converter);
    void FillTangentsAndViewUps();

    CCriticalSection m_pathLock;
    mutable CCriticalSection m_sampleLock;
    std::vector<CVPoint3D<double>> m_samplePositions;
    std::vector<CVPoint3D<double>> m_sampleTangents;
    std::vector<CVPoint3D<double>> m_sampleViewUps;
    int m_componentId = 0;
    int m_currentSample = 0;
    CVView* m_view;
    CVCurve m_curve;
    CVMatrix4D m_viewingMatrix;
    CVMatrix4D m_invViewingMatrix;
};
