// The freehand MPR tool: a free path drawn with the mouse on a view of a 3D function unit,
// shared by the views of one owner through the function unit's parameters, whose samples (one
// unit apart in gantry space, handed over in the volume's own coordinates) and depth axis the
// MPR unit renders a curved image from. The placed path moves by its centre handle, its points
// follow the mouse, a click on it inserts a point, and a double click on empty ground gives
// back the path that was there before. The wheel on the centre handle sets the slab thickness.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "mpr/MPRPathSampler.h"
#include "mpr/VUIMPRBatch.h"

#include "api/framework/VPoint3D.h"
#include "api/render2d/VUIFreehand.h"
#include "base/CString.h"

#include <cstdint>

class CVStateVariables;
class CVVect4D;
class IVParameter;

class GORVANE_EXPORT CVUIFreehandMPR : public CVUIFreehand, public CVUIMPRBatch {
public:
    explicit CVUIFreehandMPR(CVView* view);
    // The freehand line component is not copied, so neither is the tool.
    CVUIFreehandMPR(const CVUIFreehandMPR& other) = delete;
    CVUIFreehandMPR& operator=(const CVUIFreehandMPR& other) = delete;
    ~CVUIFreehandMPR() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override;
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // Sampling and storing, public for the host's tests and benchmarks.
    int MakeSamplePoint();
    int SetFreehandToParam();
    int GetSampleDirection(CVVect4D chord, CVVect4D depth, int* flipPath, int* flipDepth);
    CVPoint3D<double> CalcCenterOffset(double distance);

    const CVFreehandLine& GetPath() const { return m_line; }
    int GetLineMode() const { return CVUIFreehand::m_mode; }
    int GetHitPart() const { return m_hit; }
    double GetSlabThicknessPixels() const { return m_slabPixels; }
    int GetBatchOnlyFlag() const { return m_batchOnly; }
    CString GetOwnerName();

private:
    int IsValidToolAttribute();
    int IsExist3DMPRView();
    void UpdateMouseCursor();
    int UpdateData();
    int UpdateDataThickness(IVParameter* params);
    int UpdateDataFreehand(IVParameter* params);
    void ClearFreehandLine();
    int ThicknessWheel(short delta);
    int EnterBatchOnCentre(CPoint point);
    int DragScout(unsigned int flags, POINT* point);
    int UpdateProjection();
    int UpdateViewChange(unsigned int id, int fuIndex);
    int UpdateViewAction();
    int UpdateOrientation(IVParameter* params);
    int UpdatePathOwner(IVParameter* params);

    IVParameter* ViewParams() const;
    CVView* RootView();
    CString ReadOwner(IVParameter* params);
    double ReadZoom(IVParameter* params, const CString& fu);
    std::uint64_t FUId(unsigned int param);
    std::uint64_t MPR3Id(unsigned int param, int index);
    // The path's samples and axis, shifted by the offset, written under the ids; false when
    // not made.
    bool WriteSamples(const CVPoint3D<double>& shift, std::uint64_t axisId, int* axisExtra, std::uint64_t samplesId);

    CVComposite* BatchNode() override { return this; }
    CVView* BatchView() override { return m_pView; }
    int BatchFUIndex() override { return m_fuIndex; }
    LPCWSTR BatchClassName() override { return L"CVUIFreehandMPR"; }
    std::uint64_t ScoutId(int image) override;
    int DrawScoutPlane(CDC* dc, int image) override;
    int MakeSamplePoint_Batch(double slabVoxels) override;
    int ToolVisible() override { return m_visible; }
    void ShowByAttribute() override;
    bool CopyOffset(CVPoint3D<double>& offset);
    int DrawBatchLine(CDC* dc);

    CVView* m_pView;
    int m_fuIndex = 0;
    int m_batchOnly = 0;
    double m_slabPixels = 0.0;
    int m_pathKind = 3;
    mpr::PathSampler m_sampler;
};
