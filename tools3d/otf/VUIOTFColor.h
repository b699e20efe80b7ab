// The colour points of the current transfer function under its graph: the colour table as a
// bar and the points as markers below it. A click on the bar adds a point, inner markers are
// dragged along the density axis, recoloured with the colour picker or deleted; the end points
// are fixed.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VOTFInfo.h"
#include "api/render2d/VUIComponent.h"

#include <memory>
#include <vector>

class CVDib;
class CVDlgOTFColorPicker;
class IVParameter;

class GORVANE_EXPORT CVUIOTFColor : public CVUIComponent {
public:
    static constexpr int kBarTop = 47;
    static constexpr int kBarHeight = 10;

    CVUIOTFColor();
    ~CVUIOTFColor() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // A command of the "OTF Color" menu for the context marker.
    int ContextCommand(unsigned int id);
    // The live preview of the picker: point index takes the colour (0x00BBGGRR).
    int SetPointColor(int index, COLORREF colour);
    int WriteColorPoints();
    int DeletePoint(int index);
    // A point of the bar's colour at column x, coloured with the picker; false when none was added.
    bool AddPointAt(int x);
    int EditPointColor(int index);
    void RebuildColorBar();

    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    const _OTFCOLORINFO& GetPoint(int i) const { return m_points[static_cast<size_t>(i)]; }
    const CVDib* GetBar() const { return m_bar.get(); }
    int MarkerX(int i);
    int GetHitMarker() const { return m_hitMarker; }
    int GetHoverMarker() const { return m_hoverMarker; }
    void SetContextMarker(int i) { m_contextMarker = i; }
    static COLORREF ColourOf(const _OTFCOLORINFO& point);

protected:
    // Runs the picker modally; its result (IDOK, IDCANCEL, or -1).
    virtual INT_PTR RunPicker(CVDlgOTFColorPicker& picker);

private:
    IVParameter* Params();
    void SetCursor(unsigned short id);
    void ReloadPoints(IVParameter* params);
    int MarkerAt(POINT point);
    bool OnBar(POINT point) const;
    void ShowMenu(int marker);
    void DragTo(POINT point);
    CPoint CursorPlus(int dx, int dy) const;

    int m_shown = 1;
    int m_pressed = 0;
    CPoint m_press;
    std::vector<_OTFCOLORINFO> m_points;
    std::unique_ptr<CVDib> m_bar;
    int m_hitMarker = -1;
    int m_hoverMarker = -1;
    int m_contextMarker = -1;
};
