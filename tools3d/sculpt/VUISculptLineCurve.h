// Cuts along a spline laid by clicks through the whole depth of the volume: the finished line
// is anchored in the volume, the wheel on its centre handle sets its width (1 to 3), and a
// right press there cuts and clears it.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VCurve.h"
#include "api/render2d/VUICurve.h"
#include "sculpt/SculptOutlineTool.h"

class CPtrArray;
class CVView;

class GORVANE_EXPORT CVUISculptLineCurve : public CVSculptOutlineTool<CVUISculptLineCurve, CVUICurve> {
public:
    static constexpr unsigned int kAttribute = 10309;

    explicit CVUISculptLineCurve(CVView* view);
    CVUISculptLineCurve(const CVUISculptLineCurve& other);
    CVUISculptLineCurve& operator=(const CVUISculptLineCurve& other);
    ~CVUISculptLineCurve() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    void UpdateMouseCursor();
    int UpdateVolCurve();
    int UpdateImgCurve();
    // Appends the RVS points of the cut along the line: 2, or 0 when a service is missing.
    int StartSculptLine(CPtrArray* list);
    CVPoint2D<double>* MakeOffsetList(double zoom, int& count) const;
    int FindSamePoint(CVVect4D point, int count, double tolerance, CPtrArray* list) const;

    int IsAnchored() const { return m_anchored; }
    int GetLineWidth() const { return m_lineWidth; }
    const CVCurve& GetAnchor() const { return m_anchor; }

private:
    int Cut();

    CVCurve m_anchor; // the control points in NVS
    int m_anchored = 0;
};
