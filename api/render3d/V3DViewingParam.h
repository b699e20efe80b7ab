// The viewing parameter of a volume view: the matrix chain from the volume's normalised space
// through the user's rotation, zoom and pan into view pixels, its inverse, the volume's extents
// in the view, and the perspective chain of a camera placed in the volume.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPoint3D.h"
#include "ui/Size.h"

class CVVolumeData;

class CORBANT_EXPORT CV3DViewingParam : public CVParameter {
public:
    CV3DViewingParam();
    CV3DViewingParam(const CV3DViewingParam& source);
    CV3DViewingParam& operator=(const CV3DViewingParam& source);
    ~CV3DViewingParam() override = default;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    int Refresh() override { return 0; }
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    int CopyParam(CVParameter* source) override;
    CVParameter& operator=(const CVParameter& source) override;

    int ResetWithValidRID(unsigned int volumeId, unsigned int flags);
    void CalculateUVWMinMax(unsigned int volumeId);
    void ResetTransform(unsigned int flags);
    void SetNVStoGCS(CVMatrix4D matrix) { m_nvsToGcs = matrix; }
    CVMatrix4D GetNVStoGCS();
    CVMatrix4D GetRotateMatrix() const;
    CVMatrix4D GetRotateMatrix(CVVect4D axis, double degrees) const;

protected:
    void MakeViewingMatrix(unsigned int volumeId);
    double GetScaleFactor() const;
    CVVect4D GetTranslateFactor() const;
    CVVect4D CalcuNewMatrixes(CVPoint3D<double> position, CVVect4D direction, CVVect4D viewUp, double pixelScale,
                              CSize size, int mode);
    void SaveParamMatrix(void* node, const wchar_t* name, const CVMatrix4D& matrix) const;
    void LoadParamMatrix(void* node, const wchar_t* name, CVMatrix4D& matrix);

private:
    // The volume of the data unit related to this parameter's root (or registered under the
    // relation id when the root has none and the id is not -1); null without.
    CVVolumeData* RelatedVolume(unsigned int volumeId);
    int SetOrientation(unsigned int which, const CVMatrix4D& matrix);
    int SetTransformChange(unsigned int which, void* value, void* extra);
    void ZoomToFit();
    void UniformScale(double k);

    CVMatrix4D m_viewing;
    CVMatrix4D m_invViewing;
    CVMatrix4D m_transform;
    CVMatrix4D m_viewport;
    CVPoint2D<double> m_uMinMax;
    CVPoint2D<double> m_vMinMax;
    CVPoint2D<double> m_wMinMax;
    CVMatrix4D m_nvsToGcs;
    CVMatrix4D m_perspectiveViewing;
    CVMatrix4D m_invPerspectiveViewing;
    double m_referenceDistance = 100.0;
    int m_viewportSize[2] = {0, 0};
};
