// Divides the view along a line drawn freehand and by clicked vertices, open or closed (the
// stroke closes when it comes back to its start or crosses itself), and cuts the volume behind
// the side picked under the pointer.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VFreehandLine.h"
#include "api/render2d/VUIFreehandPolyLine.h"
#include "sculpt/SculptRegionTool.h"

#include <vector>

class CPtrArray;
class CVView;

class GORVANE_EXPORT CVUISculptRegionFreehand : public CVSculptRegionTool<CVUISculptRegionFreehand, CVUIFreehandPolyLine> {
public:
    static constexpr unsigned int kAttribute = 10302;

    explicit CVUISculptRegionFreehand(CVView* view);
    ~CVUISculptRegionFreehand() override;
    CVUISculptRegionFreehand(const CVUISculptRegionFreehand&) = delete;
    CVUISculptRegionFreehand& operator=(const CVUISculptRegionFreehand&) = delete;

    int Draw(CDC* dc) override;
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
    int DivideTwoRegion_ClosedPath(int start, int end, CPoint point);
    int DivideTwoRegion_OpenPath(CPoint start, CPoint end);
    int GetIntersectionPt(CPoint* first, CPoint* second, CVPoint2D<double>* out) const;
    int GetIntersectionPtbyIndex(int a, int b, CVPoint2D<double>* out) const;
    // Completes the outline while drawing when it came back to its start or crossed itself: 1.
    int IntersectTest();
    void StopGenerating(int start, int end, CPoint point);
    int UpdateVolFP();
    int UpdateImgFP();
    // The cut of the line tool of this outline, carried here as well.
    int StartSculptLine(CPtrArray* list);
    CVPoint2D<double>* MakeOffsetList(double zoom, int& count) const;
    int FindSamePoint(CVVect4D point, int count, CPtrArray* list) const;

    int GetState() const { return m_mode; }
    const CVFreehandLine& GetLine() const { return m_line; }

private:
    std::vector<POINT> Pixels() const;
    double Distance(int a, int b) const;
    // The first point after q at least 10 pixels (in truncated pixels) from it, or -1.
    int NextFar(const std::vector<POINT>& pixels, int q) const;
    // The division by a crossing of the start's (H -> A) or the end's (S -> B) extension with
    // the line: 1 when one closed the outline.
    int DivideAtStartCrossing(const std::vector<POINT>& pixels, int first, const POINT* extension);
    int DivideAtEndCrossing(const std::vector<POINT>& pixels, int last, const POINT* extension);

    CVFreehandLine m_anchor; // the points in NVS
};
