// The curved MPR tool: a spline drawn on a view of a 3D function unit, shared by the views of
// one owner through the function unit's parameters, whose samples (one unit apart in gantry
// space, handed over in the volume's own coordinates) and depth axis the MPR unit renders a
// straightened image from. The wheel on the centre handle sets the slab thickness.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VPoint3D.h"
#include "mpr/VUIMPRBatch.h"
#include "api/render2d/VUICurve.h"
#include "base/CString.h"

#include <cstdint>
#include <memory>

class CPtrArray;
class CVCoordinateConverter;
class CVMatrix4D;
class CVStateVariables;
class CVVect4D;
class CVDib;
class CVWnd;
class IVParameter;
class IVRelationManager;

namespace mpr {
class KeptInverses;
class SampleWorkspace;
}

class GORVANE_EXPORT CVUICurveMPR : public CVUICurve, public CVUIMPRBatch {
public:
    explicit CVUICurveMPR(CVView* view);
    CVUICurveMPR(const CVUICurveMPR& other);
    CVUICurveMPR& operator=(const CVUICurveMPR& other);
    ~CVUICurveMPR() override;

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
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // Sampling, public for the host's tests and benchmarks.
    int MakeSamplePoint();
    int GetSampleDirection(CVVect4D chord, CVVect4D depth, int* flipCurve, int* flipDepth);
    CVPoint3D<double> CalcCenterOffset(double distance);
    int SetCurrentPos(CPoint point, int index);
    int CalculateLocOfCtrlPt(CVPoint3D<double> point, int index);
    CVPoint3D<double> GetVolumePoint(CPoint point);
    int CalculateXYDirection(CPtrArray* first, CPtrArray* second);

    int GetOrientationCode() const { return m_orientationCode; }
    double GetSlabThicknessPixels() const { return m_slabPixels; }
    int GetDefinePathFlag() const { return m_definePath; }
    int GetBatchOnlyFlag() const { return m_batchOnly; }
    CString GetOwnerName();

private:
    struct Geometry;

    int IsValidToolAttribute();
    int IsBatchOn();
    int IsExist3DMPRView();
    void UpdateMouseCursor();
    void SetCursor(unsigned short cursor);
    int SetCurveToParam();
    int UpdateData(unsigned int id);
    int UpdateDataCurve(IVParameter* params);
    int UpdateDataThickness(IVParameter* params);
    int UpdateDefinePathMPR(IVParameter* params);
    void ClearCurveAtUnit(IVParameter* params);
    void ClearCurve();
    void ShowByAttribute() override;
    int ToolVisible() override { return m_visible; }
    int UpdateCurveOwner(IVParameter* params);
    int UpdateProjection(unsigned int id);
    int DeleteSelectedPoint();
    int ThicknessWheel(short delta);

    // Lookups; null when the service is missing.
    IVRelationManager* Relations() const;
    IVParameter* ViewParams() const;
    CVView* RootView();
    CVStateVariables* RootStateGroup();
    // The current mouse-action group and action of the root view's state group; false without it.
    bool ReadMouseAction(DWORD& group, DWORD& action);
    void CopyOwnFields(const CVUICurveMPR& other);
    CVCoordinateConverter* Converter() const;
    CString ViewFUName() const;
    CString RootFUName();
    std::uint64_t FUId(unsigned int param);
    std::uint64_t MPRId(int index, unsigned int param);
    std::uint64_t OwnerId(unsigned int param);
    CString ReadOwner(IVParameter* params);
    double ReadZoom(IVParameter* params);

    // The shared part of sampling and of locating a control point: samples in gantry space,
    // flags, depth and axis; false when anything it needs is missing.
    // shift, when given, moves the control points first as CVCurve::Move does, without a
    // moved curve's own spline.
    bool SampleInGantry(Geometry& out, const CVCurve& curve, const CVPoint3D<double>* shift = nullptr);
    mpr::KeptInverses& Inverses();
    // The samples and depth axis of the curve in RVS written under the ids; false when not made.
    bool WriteSamples(const CVCurve& curve, std::uint64_t axisId, int* axisExtra, std::uint64_t samplesId,
                      const CVPoint3D<double>* shift = nullptr);
    CVPoint3D<double> GetVolumePoint_MPR(CPoint point);
    CVPoint3D<double> GetVolumePoint_MIP(CPoint point);
    int FindLumenCenter(CPoint point, CVPoint3D<double>& out);

    CVComposite* BatchNode() override { return this; }
    CVView* BatchView() override { return m_pView; }
    int BatchFUIndex() override { return m_fuIndex; }
    LPCWSTR BatchClassName() override { return L"CVUICurveMPR"; }
    std::uint64_t ScoutId(int image) override;
    int OffsetBatchInterval(POINT* point);
    // The offset between neighbouring copies in view pixels; false without the services.
    bool CopyOffset(CVPoint3D<double>& offset);
    int DrawBatchLine(CDC* dc);
    int DrawScoutPlane(CDC* dc, int image) override;
    int DrawCopy(CDC* dc, int image, double scale, const CVPoint3D<double>& offset);
    int MakeSamplePoint_Batch(double slabVoxels) override;

    int m_fuIndex = 0;
    double m_slabPixels = 0.0;
    int m_pathKind = 2;
    int m_batchOnly = 0;
    int m_definePath = 0;
    int m_orientationCode = 0;
    // Each tool's own; copies start without.
    std::unique_ptr<mpr::KeptInverses> m_inverses;
    std::unique_ptr<mpr::SampleWorkspace> m_workspace;
};
