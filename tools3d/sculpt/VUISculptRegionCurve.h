// Divides the view along a spline laid by clicks, open or closed (a click back on the start or
// across the curve closes it), and cuts the volume behind the side picked under the pointer.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VCurve.h"
#include "api/render2d/VUICurve.h"
#include "sculpt/SculptRegionTool.h"

class CPtrArray;
class CVView;

class GORVANE_EXPORT CVUISculptRegionCurve : public CVSculptRegionTool<CVUISculptRegionCurve, CVUICurve> {
public:
    static constexpr unsigned int kAttribute = 10301;

    explicit CVUISculptRegionCurve(CVView* view);
    ~CVUISculptRegionCurve() override;
    CVUISculptRegionCurve(const CVUISculptRegionCurve&) = delete;
    CVUISculptRegionCurve& operator=(const CVUISculptRegionCurve&) = delete;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    void UpdateMouseCursor();
    int DivideTwoRegion();
    // The sparse points of the array (CVPoint3D of doubles, the caller's) in the outline.
    int DivideTwoRegion_ClosedPath(int start, int end, CPoint point, CPtrArray* sparse);
    int DivideTwoRegion_OpenPath(CPoint start, CPoint end, CPtrArray* sparse);
    int GetIntersectionPt(CPoint* first, CPoint* second, CVPoint2D<double>* out) const;
    int GetIntersectionPt(CVPoint3D<double>* first, CVPoint3D<double>* second, CVPoint3D<double>* out) const;
    // The first crossing of control segments a and b (sparse points 32a to 32a + 32 against
    // 32b to 32b + 32): 1 with the point and the sparse indices of both segments, else 0.
    int GetIntersectionPtbyIndex(int a, int b, CVPoint3D<double>* out, CPoint* indices);
    void StopGeneratingByClosing();
    int UpdateVolCurve();
    int UpdateImgCurve();
    // The cut of the line tool of this outline, carried here as well.
    int StartSculptLine(CPtrArray* list);
    CVPoint2D<double>* MakeOffsetList(double zoom, int& count) const;
    int FindSamePoint(CVVect4D point, int count, double tolerance, CPtrArray* list) const;

private:
    bool CloseOnCrossing();
    int DivideClosed(int start, int end, POINT point, const std::vector<POINT>& sparse);
    int DivideOpen(POINT start, POINT end, const std::vector<POINT>& sparse);
    // The first crossing of a segment with sparse segments s in [from, to): s, or -1.
    static int CrossSparse(const POINT* segment, const std::vector<POINT>& sparse, int from, int to, POINT& at);
    std::vector<POINT> Sparse();

    CVCurve m_anchor; // the control points in NVS
};
