// A mixed line on a view: clicks place vertices, left drags trace freehand runs between them,
// and the rubber-band vertex snaps shut on the start; a finished line can only be moved.
// Coordinates are view pixels.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIVertexLine.h"

class CVView;

class CORBANT_EXPORT CVUIFreehandPolyLine : public CVUIVertexLine {
public:
    explicit CVUIFreehandPolyLine(CVView* view);
    // The component part gets the other's id; the line, the saved line and every setting copy.
    CVUIFreehandPolyLine(const CVUIFreehandPolyLine& other);
    CVUIFreehandPolyLine& operator=(const CVUIFreehandPolyLine& other);
    ~CVUIFreehandPolyLine() override;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override;

    int FinishExcludeLastPt();
    int FinishIncludeLastPt();

protected:
    int MakeNewFP(const POINT& point);
    int HitTestCenter(const POINT& point) const;

    // m_hit: 0 none, 1 drawing, 2 centre.
    int m_mode = 0; // 1 drawing, 2 finished
    int m_dragActive = 0;
    int m_showCentre = 0;
    COLORREF m_lineColour = RGB(0, 255, 0);
    COLORREF m_selectedColour = RGB(255, 80, 255);
    int m_lineWidth;
    int m_selectedVertex = -1;
    CPoint m_last{0, 0};
    int m_closed = 0;
    float m_zoom;
};
