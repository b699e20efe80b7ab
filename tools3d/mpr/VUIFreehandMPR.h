// The freehand MPR tool: a free path drawn with the mouse on a view of a 3D function unit,
// shared by the views of one owner through the function unit's parameters, whose samples (one
// unit apart in gantry space, handed over in the volume's own coordinates) and depth axis the
// MPR unit renders a curved image from. The placed path moves by its centre handle, its points
// follow the mouse, a click on it inserts a point, and a double click on empty ground gives
// back the path that was there before. The wheel on the centre handle sets the slab thickness.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "mpr/MPRFreehandTool.h"

#include "api/render2d/VUIFreehand.h"

#include <cstdint>

class GORVANE_EXPORT CVUIFreehandMPR : public CVMPRFreehandTool<CVUIFreehand> {
public:
    explicit CVUIFreehandMPR(CVView* view);
    // The freehand line component is not copied, so neither is the tool.
    CVUIFreehandMPR(const CVUIFreehandMPR& other) = delete;
    CVUIFreehandMPR& operator=(const CVUIFreehandMPR& other) = delete;
    ~CVUIFreehandMPR() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;

    int MakeSamplePoint() override;
    int GetHitPart() const { return m_hit; }
    int GetBatchOnlyFlag() const { return m_batchOnly; }

private:
    int IsValidToolAttribute() override;
    int UpdateData() override;
    bool CopyOffset(CVPoint3D<double>& offset) override;
    void UpdateMouseCursor();
    int UpdateDataThickness(IVParameter* params) override;
    int UpdateDataFreehand(IVParameter* params);
    int ThicknessWheel(short delta);
    int EnterBatchOnCentre(CPoint point);
    int UpdateProjection();
    int UpdateViewChange(unsigned int id, int fuIndex);
    int UpdateOrientation(IVParameter* params) override;
    int UpdateOwn(unsigned int id, int fuIndex, int unhandled) override;

    CString ReadOwner(IVParameter* params);
    double ReadZoom(IVParameter* params, const CString& fu);
    std::uint64_t FUId(unsigned int param);
    std::uint64_t MPR3Id(unsigned int param, int index);
    // The path's samples and axis, shifted by the offset, written under the ids; false when
    // not made.
    bool WriteSamples(const CVPoint3D<double>& shift, std::uint64_t axisId, int* axisExtra, std::uint64_t samplesId);

    LPCWSTR BatchClassName() override { return L"CVUIFreehandMPR"; }
    std::uint64_t ScoutId(int image) override;
    int MakeSamplePoint_Batch(double slabVoxels) override;
};
