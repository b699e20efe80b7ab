// The polyline MPR tool: a path of straight segments laid click by click (with freehand runs
// while the left button is held) on a view of a 3D function unit, stored where the freehand
// tool stores its path, whose samples and depth axis the MPR unit renders a curved image from.
// The laid path closes on its first vertex when the pointer comes back to it, ends on a double
// click or a right-button release, and moves by its centre handle; the wheel on the handle
// sets the slab thickness.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "mpr/MPRPathSampler.h"
#include "mpr/VUIMPRBatch.h"

#include "api/framework/VPoint3D.h"
#include "api/render2d/VUIFreehandPolyLine.h"
#include "base/CString.h"

#include <cstdint>

class CVVect4D;
class IVParameter;

class GORVANE_EXPORT CVUIFreehandPolylineMPR : public CVUIFreehandPolyLine, public CVUIMPRBatch {
public:
    explicit CVUIFreehandPolylineMPR(CVView* view);
    CVUIFreehandPolylineMPR(const CVUIFreehandPolylineMPR& other) = delete;
    CVUIFreehandPolylineMPR& operator=(const CVUIFreehandPolylineMPR& other) = delete;
    ~CVUIFreehandPolylineMPR() override;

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

    int MakeSamplePoint();
    int SetFreehandToParam();
    int GetSampleDirection(CVVect4D chord, CVVect4D depth, int* flipPath, int* flipDepth);
    CVPoint3D<double> CalcCenterOffset(double distance);

    const CVFreehandLine& GetPath() const { return m_line; }
    int GetLineMode() const { return CVUIFreehandPolyLine::m_mode; }
    int GetClosed() const { return m_closed; }
    double GetSlabThicknessPixels() const { return m_slabPixels; }
    CString GetOwnerName();

private:
    int IsValidToolAttribute();
    int IsBatchOn();
    int IsExist3DMPRView();
    void UpdateMouseCursor();
    int UpdateData();
    int UpdateDataThickness(IVParameter* params);
    int UpdateDataFreehand(IVParameter* params);
    void ClearFreehandPolyline();
    int ThicknessWheel(short delta);
    int DragScout(unsigned int flags, POINT* point);
    int UpdatePathOwner(IVParameter* params);
    int UpdateOrientation(IVParameter* params);
    int UpdateViewAction();
    int UpdateProjection(unsigned int id);

    IVParameter* ViewParams() const;
    CVView* RootView();
    CString ViewFUName() const;
    double ReadZoom(IVParameter* params);
    std::uint64_t MPR3Id(unsigned int param);
    bool CopyOffset(CVPoint3D<double>& offset);
    int DrawBatchLine(CDC* dc);

    CVComposite* BatchNode() override { return this; }
    CVView* BatchView() override { return m_pView; }
    int BatchFUIndex() override { return m_fuIndex; }
    LPCWSTR BatchClassName() override { return L"CVUIFreehandPolylineMPR"; }
    std::uint64_t ScoutId(int image) override;
    int DrawScoutPlane(CDC* dc, int image) override;
    int MakeSamplePoint_Batch(double slabVoxels) override;
    int ToolVisible() override { return m_visible; }
    void ShowByAttribute() override;

    CVView* m_pView;
    int m_fuIndex = 0;
    int m_batchOnly = 0;
    double m_slabPixels = 0.0;
    int m_pathKind = 3;
    CPoint m_rightPress{0, 0};
    mpr::PathSampler m_sampler;
};
