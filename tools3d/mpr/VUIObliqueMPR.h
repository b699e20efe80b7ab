// The oblique MPR tool: a cut line drawn across a view of a 3D unit; the plane through it,
// perpendicular to the view and as deep as the volume, goes to the MPR unit in the volume's own
// coordinates, oriented so that its edges follow the lower axes in their positive directions.
// The centre handle moves the line, the line turns it, the wheel on the handle sets the slab and
// the unit's scroll request moves the plane along its normal.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VPoint3D.h"
#include "mpr/VUIMPRBatch.h"
#include "api/render2d/VUIOblique.h"
#include "base/CString.h"

#include <cstdint>

class CVStateVariables;
class IVParameter;

class GORVANE_EXPORT CVUIObliqueMPR : public CVUIOblique, public CVUIMPRBatch {
public:
    explicit CVUIObliqueMPR(CVView* view);
    ~CVUIObliqueMPR() override;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int IsSelected() override;
    int Select(POINT* point) override;
    int Reset() override;
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    int DClick(unsigned int flags, CPoint point) override;

    // Moves the plane along its normal by the distance in view pixels; 1 when moved.
    int ScrollImage(double distance);
    // The ends of the cut line through the point, turned by the offset, on the image's
    // extents; 0 (ends untouched) when the line misses the image.
    int CalcIntersectPt(CVPoint2D<double>* ends, CPoint point, double angleOffset);
    // The plane of the cut line to the unit; 2 when sent.
    int MakeSamplePoint();
    // Orders the corners (origin, end of the first edge, end of the second) so that the edges
    // follow the lower axes in their positive directions, z scaled by the factor; 1.
    static int ReCalcSample(CVPoint3D<double>* corners, double depthScale);
    CString GetOwnerName();

private:
    int IsValidToolAttribute();
    void ShowByAttribute() override;
    int ToolVisible() override { return m_visible; }
    void UpdateMouseCursor();
    int UpdateData(unsigned int id);
    int UpdateDataOblCenter(IVParameter* params);
    int UpdateDataThickness(IVParameter* params);
    int SetObliqueToParam();
    void ClearObliqueLine();
    int UpdateCentreOwner(IVParameter* params);
    int UpdateViewTurn(IVParameter* params);
    int UpdateViewTool();
    CVComposite* BatchNode() override { return this; }
    CVView* BatchView() override { return m_pView; }
    int BatchFUIndex() override { return m_fuIndex; }
    LPCWSTR BatchClassName() override { return L"CVUIObliqueMPR"; }
    std::uint64_t ScoutId(int image) override;
    int DrawScoutPlane(CDC* dc, int image) override;
    int MakeSamplePoint_Batch(double slabVoxels) override;
    int OffsetBatchInterval(POINT* point);
    int DrawBatchLine(CDC* dc);
    // The batch's parallel step of the centre in view pixels; false without the services.
    bool PlaneOffset(CVPoint3D<double>& offset);
    // Plane k of the batch across a view of the size, scaled.
    void DrawPlane(CDC* dc, int k, const CVPoint3D<double>& offset, double scale, COLORREF colour);
    // The corners in RVS of the plane through the line at the centre turned by the offset;
    // false when the line misses the image or a service is missing.
    bool PlaneCorners(CPoint centre, double angleOffset, CVPoint3D<double> corners[3]);
    CVView* RootView();
    std::uint64_t FUId(unsigned int param);
    std::uint64_t MPRId(unsigned int param);
    std::uint64_t OwnerId(unsigned int param);
    CString ReadOwner(IVParameter* params);
    double ReadZoom(IVParameter* params);

    int m_fuIndex = 0;
    int m_planeFlag = 1;
    int m_batchOnly = 0;
    CPoint m_rightPress;
    double m_exactX = 0.0;
    double m_exactY = 0.0;
};
