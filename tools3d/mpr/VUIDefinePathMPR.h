// The path drawn on the curved image itself: a curve laid with the curved tool's mouse actions
// on the straightened picture, kept beside it as a path through the volume, one volume point
// under each control point, found from the curved image's samples and depth axis. It loads
// that geometry when the unit's define-path switch comes on and sends the path, projected on
// the view's plane, as the samples of a new curved image.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "mpr/MPRPointArray.h"

#include "api/framework/VCurve.h"
#include "api/render2d/VUICurve.h"

#include <cstdint>

class CVVect4D;
class IVParameter;

class GORVANE_EXPORT CVUIDefinePathMPR : public CVUICurve {
public:
    explicit CVUIDefinePathMPR(CVView* view);
    CVUIDefinePathMPR(const CVUIDefinePathMPR&) = delete;
    CVUIDefinePathMPR& operator=(const CVUIDefinePathMPR&) = delete;
    ~CVUIDefinePathMPR() override;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The volume point (RVS) under a point of the curved image, (-1, -1, -1) for none.
    CVPoint3D<double> IP2VP(CPoint point);
    // Sends the path as the samples of a curved image; 2, or 0 when it cannot.
    int MakeSamplePoint();
    const CVCurve& GetPath() const { return m_path; }
    int GetTransposed() const { return m_transposed; }
    int GetActive() const { return m_active; }

private:
    int IsValidToolAttribute();
    void GetCurveSamplePointInfo();
    void CalculateDirection(const mpr::PointArray& samples, const mpr::PointArray& axis);
    IVParameter* ViewParams() const;
    std::uint64_t MPR3Id(unsigned int param) const;
    // The path's point of the control point, appended when the path is one short.
    void SetPathPoint(int index, CPoint point);
    void RestartPath(CPoint point);

    // One row of the curved image along the depth axis, in RVS: one gantry unit long.
    CVPoint3D<double> m_depthStep{0.0, 0.0, 0.0};
    mpr::PointArray m_samples;
    mpr::PointArray m_axis;
    int m_transposed = 0;
    CSize m_imageSize{0, 0};
    int m_pathKind = 2;
    CVCurve m_path;
    int m_active = 0;
};
