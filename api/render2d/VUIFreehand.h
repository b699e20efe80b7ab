// A line traced while the left button is held; finished, it can be moved by its centre handle
// and, with vertex editing on, its vertices dragged and a vertex inserted by a click on it.
// Coordinates are view pixels.
#pragma once

#include "api/framework/VFreehandLine.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class CORBANT_EXPORT CVUIFreehand : public CVUIComponent {
public:
    // With `discardShort` a line of two points or fewer is dropped when its drawing ends.
    CVUIFreehand(CVView* view, int discardShort);
    CVUIFreehand(const CVUIFreehand& other) = delete;
    CVUIFreehand& operator=(const CVUIFreehand& other) = delete;
    ~CVUIFreehand() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int, short, CPoint) override { return 0; }
    int KeyDown(unsigned int, unsigned int, unsigned int) override { return 0; }
    int DClick(unsigned int flags, CPoint point) override;
    int IsSelected() override { return m_enabled ? m_hit : 0; }
    int Select(POINT* point) override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override;

    // The zoom of the ordinary monitors' resource manager, 1 without one: the tolerances of the
    // freehand components scale with it.
    static float ResourceZoom();

protected:
    int MakeNewFreehand();
    int FinishFreehand();
    int HitTestCenter(const POINT& point) const;
    int HitTestPoint(const POINT& point);
    int HitTestFreehand(const POINT& point);
    CVPoint3D<double> CentrePoint() const;
    // The line's point for the pointer on a window pixel: the pixel's index here; a line whose
    // points stand for what the pixels show takes the pixel's middle.
    virtual CVPoint3D<double> LinePoint(const POINT& point);

    CVFreehandLine m_line;
    CVFreehandLine m_previous;
    int m_hit = 0;      // 0 none, 1 drawing, 2 centre, 3 line, 4 vertex
    int m_mode = 0;     // 1 drawing, 2 finished and editable, 3 finished
    int m_discardShort;
    int m_dragActive = 0;
    int m_showCentre = 1;
    int m_closed = 0;
    int m_editable = 1;
    int m_pointHitTest = 0;
    COLORREF m_lineColour = RGB(0, 255, 0);
    COLORREF m_selectedColour = RGB(255, 80, 255);
    COLORREF m_fillColour = RGB(0, 255, 0);
    int m_penStyle = 0;
    int m_lineWidth;
    int m_offset = 0;
    int m_fill = 0;
    CPoint m_last{0, 0};
    int m_selectedVertex = -1;
    CVPoint3D<double> m_hitSample{-1, -1, 0};
    int m_dragKind = 0; // 0 centre, 1 vertex, 2 line
    float m_zoom;
};
