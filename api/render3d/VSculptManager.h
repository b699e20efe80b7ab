// The sculpting service: each step saves the mask for sculpt undo, locks it for writing, clears
// the shown objects' bits in the voxels the input reaches along the view direction and tells
// the volume object that the step is over. A region is carried by shear-warp: the drawn image
// is warped once onto the sheared base plane of the principal axis, then read slice by slice;
// under a perspective view each voxel is projected onto the region instead.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/framework/VPlane.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/IVSculptManager.h"

#include <vector>

class CVCoordinateConverter;
class CVDataUnit;
class CVParameter;
class CVVolumeObject;
template <typename T>
class CVScatteredVolume;

class CORBANT_EXPORT CVSculptManager : public IVSculptManager {
public:
    CVSculptManager() = default;
    CVSculptManager(const CVSculptManager&) = default;
    CVSculptManager& operator=(const CVSculptManager&) = default;
    ~CVSculptManager() override = default;

    int DoSculpt(const BYTE* region, CSize size, int viewId, CVPoint2D<int> offset) override;
    int DoSculptLine(int viewId, CPtrArray* points) override;
    int DoSculptPlane(int viewId, CPtrArray* points) override;
    void SetFirstSetting(int value) override { m_firstSetting = value; }
    int GetFirstSetting() const override { return m_firstSetting; }
    void SetExcavationRadius(int value) override { m_excavationRadius = value; }
    int GetExcavationRadius() const override { return m_excavationRadius; }
    void SetSecondSetting(int value) override { m_secondSetting = value; }
    int GetSecondSetting() const override { return m_secondSetting; }

private:
    using Mask = CVScatteredVolume<unsigned char>;
    struct Target {
        CVParameter* view = nullptr;
        CVDataUnit* unit = nullptr;
        CVVolumeObject* object = nullptr;
    };

    int PrepareSculpt(int viewId, Target& target);
    int CheckVOI(CVParameter* view);
    int GetIntersectionVOI(CVVect4D* segment) const;
    int GetObjectMaskInfo(CVVolumeObject* object, Mask** mask, unsigned char* shown) const;
    void ReleaseObjectMask(CVVolumeObject* object) const;
    int MakeWarpMatrix(const BYTE* region, int width, int height, std::vector<BYTE>& image, int ox, int oy);
    // The intermediate image onto every voxel along the principal axis (inside the crop only
    // when it is on).
    int MakeMaskVolume(const std::vector<BYTE>& image, int axis);
    // A perspective view (a projective sculpt matrix) has no sheared base plane: every voxel is
    // projected towards the eye and takes the region's pixel it falls in.
    bool IsProjective() const;
    int MakeMaskVolumeProjected(const BYTE* region, int width, int height, int ox, int oy);
    int CalcParameterT(const CVVect4D& p, const CVVect4D& d, double& t0, double& t1) const;
    // The voxels along p + t d over the volume, from t = from on.
    void ProcessRay(Mask* mask, unsigned char keep, const CVVect4D& d, const CVVect4D& p, double from = -1e300) const;
    void ProcessRayWithThickness(Mask* mask, unsigned char keep, const CVVect4D& d, const CVVect4D& p,
                                 int thickness) const;
    int LineSteps(int viewId, CPtrArray* points, int thickness);
    CVVect4D ViewDirection(CVParameter* view) const;
    // Under a camera's perspective the eye in RVS (the point the projection sends to no place
    // of the view); false for a parallel projection.
    bool EyeOfProjection(CVVect4D& eye) const;

    int m_firstSetting = 20;
    int m_secondSetting = 2;
    int m_excavationRadius = 10;
    int m_viewId = -1;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 0;
    CVMatrix4D m_sculptMatrix;
    CVMatrix4D m_unused;
    CVVect4D m_corners[2];
    CVCoordinateConverter* m_converter = nullptr;
    int m_crop = 0;
    int m_cropType = 0;
    CVPlane m_planes[2];
    double m_shear[4] = {0, 0, 0, 0}; // a, b, oa, ob
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_range[6] = {0, 0, 0, 0, 0, 0};
    Mask* m_mask = nullptr;
    unsigned char m_keep = 0;
};
