// The viewing parameter of a perspective (fly-through) volume view: a camera with position,
// direction, view-up, vertical field of view and near and far distances, the matrix chain from
// the volume's normalised space to device coordinates, and the first-hit map of the last
// picture, with which a pixel names the volume point it shows.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPoint3D.h"

#include <vector>

class CVView;
class CVVolumeData;

class CORBANT_EXPORT CV3DPerspectiveViewingParam : public CVParameter {
public:
    CV3DPerspectiveViewingParam();
    CV3DPerspectiveViewingParam(const CV3DPerspectiveViewingParam& source);
    CV3DPerspectiveViewingParam& operator=(const CV3DPerspectiveViewingParam& source);
    ~CV3DPerspectiveViewingParam() override = default;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    int CopyParam(CVParameter* source) override;
    CVParameter& operator=(const CVParameter& source) override;

    // The rotation matrix (row-major, column vectors) of the quaternion q = (w, x, y, z).
    static void Matrix4Quartenion(double m[4][4], const double q[4]);

private:
    // What the conversions need: the related view's size and the volume; false without.
    struct Frame {
        double width = 0.0;
        double height = 0.0;
        CVVolumeData* volume = nullptr;
    };
    bool RelatedFrame(Frame& frame, bool needVolume);
    void MakeViewingMatrix();
    CVMatrix4D CameraRotation() const;
    CVVect4D VP2IP(CVVect4D p);
    CVVect4D IP2VP(CVVect4D i);
    CVVect4D IP2FirstHitVP(CVVect4D i);
    int IsVisibleVoxel(CVVect4D* p);
    static void RotateVectorByAxis(CVVect4D axis, double degrees, CVVect4D* v);
    void CopyCamera(const CV3DPerspectiveViewingParam& from);
    void SetCamera(const double* nine);
    int GetCameraValue(unsigned int which, void* value, void* extra);
    int SetCameraValue(unsigned int which, void* value, void* extra);
    int SetMapValue(unsigned int which, void* value, void* extra);
    int TurnCamera(const int* drag);
    // The map cell of a pixel, false outside the map.
    static bool MapCell(double x, double y, const Frame& frame, const int size[2], int& cell);

    int m_cameraEnable = 0;
    int m_cameraShow = 1;
    CVMatrix4D m_viewing;
    CVMatrix4D m_invViewing;
    CVMatrix4D m_transform;
    CVMatrix4D m_projection;
    CVPoint3D<double> m_cameraPos{0.5, 0.5, 0.5};
    CVVect4D m_cameraDir{0.0, 0.0, -1.0, 1.0};
    CVVect4D m_cameraViewUp{0.0, 1.0, 0.0, 1.0};
    double m_focalLength = 0.01;
    double m_farDistance = 9999.99;
    double m_fov;
    std::vector<float> m_depthMap;
    int m_depthMapSize[2] = {0, 0};
    std::vector<float> m_positionMap;
    int m_positionMapSize[2] = {0, 0};
    int m_forwardStep = 0;
};
