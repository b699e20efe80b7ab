// The oblique cut-line component: a straight line drawn across a view with the mouse, then
// moved by its centre handle and turned by dragging the line; it draws the line across the
// whole view with its slab band. The oblique MPR tool derives from it and acts on its result
// codes.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIPointerTool.h"

class CVView;

class CORBANT_EXPORT CVUIOblique : public CVUIPointerTool {
public:
    enum { kHitNone = 0, kHitCentre = 1, kHitLine = 2 };
    enum { kModeDrawing = 1, kModePlaced = 2 };

    explicit CVUIOblique(CVView* view);
    ~CVUIOblique() override = default;

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Select(POINT* point) override;
    int Enable(int enable) override;
    int Reset() override;

    // The angle of the line from the centre to the point: 90 for a vertical line, else
    // 180 - atan(dy / dx) in whole degrees (y downwards).
    static int AngleTo(CPoint centre, POINT point);
    // The two ends of the line through the centre at the angle across a view of that size.
    static void LineAcross(CPoint centre, double degrees, CSize view, POINT ends[2]);

    int GetLineMode() const { return m_lineMode; }
    int GetHitPart() const { return m_hitPart; }
    int GetAngle() const { return m_angle; }
    CPoint GetCentre() const { return m_centre; }
    int IsValid() const { return m_valid; }

protected:
    int m_lineMode = 0;
    CPoint m_lastPoint;
    COLORREF m_lineColour;
    COLORREF m_highlightColour;
    int m_penWidth = 2;
    double m_slabPixels = 0.0;
    CPoint m_start;
    CPoint m_end;
    CPoint m_centre;
    int m_angle = 0;
    int m_valid = 0;

private:
    // The distance of the point from the line through the centre at the angle.
    double DistanceToLine(POINT point) const;
    CSize ViewSize() const;
    void DrawPlaced(CDC* dc);
};
