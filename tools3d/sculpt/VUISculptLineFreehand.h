// Cuts along a clicked and traced line through the whole depth of the volume: the finished
// line is anchored in the volume, the wheel on its centre handle sets its width (1 to 3), and a
// right press there cuts and clears it.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VFreehandLine.h"
#include "api/render2d/VUIFreehandPolyLine.h"
#include "sculpt/SculptOutlineTool.h"

class CPtrArray;
class CVView;

class GORVANE_EXPORT CVUISculptLineFreehand : public CVSculptOutlineTool<CVUISculptLineFreehand, CVUIFreehandPolyLine> {
public:
    static constexpr unsigned int kAttribute = 10310;

    explicit CVUISculptLineFreehand(CVView* view);
    CVUISculptLineFreehand(const CVUISculptLineFreehand& other);
    CVUISculptLineFreehand& operator=(const CVUISculptLineFreehand& other);
    ~CVUISculptLineFreehand() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    void UpdateMouseCursor();
    int UpdateVolFP();
    int UpdateImgFP();
    // Appends the RVS points of the cut along the line: 2, or 0 when a service is missing.
    int StartSculptLine(CPtrArray* list);
    CVPoint2D<double>* MakeOffsetList(double zoom, int& count) const;
    int FindSamePoint(CVVect4D point, int count, CPtrArray* list) const;

    int IsAnchored() const { return m_anchored; }
    int GetLineWidth() const { return m_lineWidth; }
    int GetState() const { return m_mode; }
    const CVFreehandLine& GetLine() const { return m_line; }
    const CVFreehandLine& GetAnchor() const { return m_anchor; }

private:
    int Cut();

    CVFreehandLine m_anchor; // the points in NVS
    int m_anchored = 0;
};
