// A polyline drawn and edited with the mouse on a view: clicks place vertices while the last one
// follows the pointer, a right click or a double click finishes; a finished polyline moves by its
// centre handle or body, reshapes by its vertices and closes when its end is dropped on its
// start. It knows nothing of what the line means: deriving tools act on the codes it returns
// (2 handled, 4 started, 5 outside a fixed line, 6 and 7 finished, 8 discarded, 12 vertex moved,
// 13 line moved). Coordinates are view window pixels.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render2d/VUIVertexLine.h"

class CVView;

class CORBANT_EXPORT CVUIPolyLine : public CVUIVertexLine {
public:
    enum Hit { kNoHit = 0, kDrawing = 1, kCentre = 2, kVertex = 3, kBody = 4 };
    enum Mode { kModeDrawing = 1, kModeEditable = 2, kModeFixed = 3 };

    explicit CVUIPolyLine(CVView* view);
    CVUIPolyLine(const CVUIPolyLine& other);
    CVUIPolyLine& operator=(const CVUIPolyLine& other);
    ~CVUIPolyLine() override;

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
    // Empties the line, then resets.
    int Flush();

    const CVFreehandLine& GetLine() const { return m_line; }
    const CVFreehandLine& GetPreviousLine() const { return m_previous; }
    int GetHitState() const { return m_hit; }
    int GetMode() const { return m_mode; }
    int GetSelectedVertex() const { return m_selectedVertex; }
    int IsClosed() const { return m_closed; }
    int GetPenStyle() const { return m_penStyle; }
    float GetZoomRatio() const { return m_zoom; }
    int VertexTolerance() const { return static_cast<int>(5 * m_zoom); }
    int CentreRadius() const { return static_cast<int>(15 * m_zoom); }
    int SnapTolerance() const { return static_cast<int>(5 * m_zoom) * 3; }
    int PenWidth() const { return static_cast<int>(m_baseLineWidth * m_zoom); }

    void SetFill(int fill, COLORREF colour)
    {
        m_fill = fill;
        m_fillColour = colour;
    }
    void SetLineColour(COLORREF colour) { m_lineColour = colour; }
    void SetEditableAfterFinish(int editable) { m_editableAfterFinish = editable; }
    void SetShowCentre(int show) { m_showCentre = show; }
    void SetShowVertices(int show) { m_showVertices = show; }
    void SetLineHitTest(int on) { m_lineHitTest = on; }
    void SetDrawClosingSegment(int on) { m_drawClosingSegment = on; }
    void SetDrawOffset(int offset) { m_drawOffset = offset; }

protected:
    int HitTestPoint(const POINT& point);
    int HitTestCenter(const POINT& point) const;
    int HitTestLine(const POINT& point) const;
    int MakeNewPolyLine(const POINT& point);
    int FinishExcludeLastPt();
    int FinishIncludeLastPt();

    int m_mode = kModeEditable;
    int m_dragActive = 0;
    int m_showCentre = 1;
    int m_lineHitTest = 0;
    int m_showVertices = 1;
    POINT m_rightPress{0, 0};
    int m_editableAfterFinish = 1;
    COLORREF m_lineColour = 0x00FF00;
    COLORREF m_fillColour = 0xFFFFFF;
    COLORREF m_selectedColour = 0xFF50FF;
    int m_baseLineWidth = 2;
    int m_drawOffset = 0;
    int m_fill = 0;
    int m_penStyle = 0;
    int m_selectedVertex = -1;
    POINT m_last{0, 0};
    int m_closed = 0;
    int m_drawClosingSegment = 0;
    float m_zoom = 1.0F;
    int m_handlesDrawn = 0;

private:
    bool NearEnd(const CVPoint3D<double>& end, const POINT& point) const;
    void DrawHandles(CDC* dc);
};
