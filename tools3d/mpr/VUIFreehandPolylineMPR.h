// The polyline MPR tool: a path of straight segments laid click by click (with freehand runs
// while the left button is held) on a view of a 3D function unit, stored where the freehand
// tool stores its path, whose samples and depth axis the MPR unit renders a curved image from.
// The laid path closes on its first vertex when the pointer comes back to it, ends on a double
// click or a right-button release, and moves by its centre handle; the wheel on the handle
// sets the slab thickness.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "mpr/MPRFreehandTool.h"

#include "api/render2d/VUIFreehandPolyLine.h"

#include <cstdint>

class GORVANE_EXPORT CVUIFreehandPolylineMPR : public CVMPRFreehandTool<CVUIFreehandPolyLine> {
public:
    explicit CVUIFreehandPolylineMPR(CVView* view);
    CVUIFreehandPolylineMPR(const CVUIFreehandPolylineMPR& other) = delete;
    CVUIFreehandPolylineMPR& operator=(const CVUIFreehandPolylineMPR& other) = delete;
    ~CVUIFreehandPolylineMPR() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;

    int MakeSamplePoint() override;
    int GetClosed() const { return m_closed; }

private:
    int IsValidToolAttribute() override;
    int UpdateData() override;
    bool CopyOffset(CVPoint3D<double>& offset) override;
    int IsBatchOn();
    void UpdateMouseCursor();
    int UpdateDataThickness(IVParameter* params) override;
    int UpdateDataFreehand(IVParameter* params);
    int ThicknessWheel(short delta);
    int UpdateOrientation(IVParameter* params) override;
    int UpdateOwn(unsigned int id, int fuIndex, int unhandled) override;
    int UpdateProjection(unsigned int id);

    CString ViewFUName() const;
    double ReadZoom(IVParameter* params);
    std::uint64_t MPR3Id(unsigned int param);

    LPCWSTR BatchClassName() override { return L"CVUIFreehandPolylineMPR"; }
    std::uint64_t ScoutId(int image) override;
    int MakeSamplePoint_Batch(double slabVoxels) override;

    CPoint m_rightPress{0, 0};
};
