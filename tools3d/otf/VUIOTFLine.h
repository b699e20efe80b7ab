// One opacity line of the current transfer function on its graph: its points in graph
// coordinates, hit tests against them, the pen it is drawn with, and the reading and writing of
// the line it stands for. The line kinds derive from it.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VFreehandLine.h"
#include "api/render2d/VUIComponent.h"

#include <vector>

class IVParameter;
class CVWnd;
struct _OTFLINEINFO;

class GORVANE_EXPORT CVUIOTFLine : public CVUIComponent {
public:
    // Hit kinds of HitTest.
    static constexpr int kHitNothing = -1;
    static constexpr int kHitOutside = 0;
    static constexpr int kHitPoint = 2;
    static constexpr int kHitEdge = 3;
    static constexpr int kHitInside = 4;
    static constexpr int kTolerance = 4;

    CVUIOTFLine(int kind, int index);
    ~CVUIOTFLine() override;

    int Show(int show) override;
    int Enable(int enable) override;
    int IsSelected() override { return m_hitKind > 0 ? 1 : 0; }
    int Reset() override { return LoadFromParam(); }
    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int Select(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Update(CVSubject*, std::uint64_t) override { return 0; }

    virtual int LoadFromParam() { return 0; }
    virtual int SaveToParam() { return 0; }
    virtual int HitTestPoint(POINT point);
    virtual int HitTestEdge(POINT point);
    virtual int HitTestRegion(POINT point);
    // The window lines of the unshaded mode are not taken by HitTest, so they never drag.
    virtual int HitTestWindow(POINT) { return -1; }

    int GetKind() const { return m_kind; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    int GetHitKind() const { return m_hitKind; }
    void SetHitKind(int kind) { m_hitKind = kind; }
    int GetHitPoint() const { return m_hitPoint; }
    int GetHitEdge() const { return m_hitEdge; }
    int IsHover() const { return m_hover; }
    int IsPressed() const { return m_pressed; }
    int IsNearest() const { return m_nearest; }
    void SetNearest(int nearest) { m_nearest = nearest; }
    int IsShown() const { return m_shown; }
    const CVFreehandLine& GetPoints() const { return m_points; }
    // The smallest |dx| + |dy| between point and one of the line's points; -1 without points.
    int PickDistance(POINT point) const;

protected:
    IVParameter* Params();
    CVWnd* ViewWindow();
    void SetCursor(unsigned short id);
    // Caches the values a save carries over.
    void CacheValues(const _OTFLINEINFO& line);
    void CarryValues(_OTFLINEINFO& line) const;
    // The line as stored; false without the parameter object.
    bool ReadLine(IVParameter* params, _OTFLINEINFO& line) const;
    void WriteLine(IVParameter* params, _OTFLINEINFO& line) const;
    int ReadShadeMode(IVParameter* params) const;
    void SetPointsWithHandles(const std::vector<CVPoint3D<double>>& points);
    int PointX(int i) const;
    int PointY(int i) const;
    // The polyline, handles, nearest marks and unshaded window of the common line drawing.
    int DrawLine(CDC* dc);

    int m_shown = 1;
    int m_pressed = 0;
    int m_hover = 0;
    CVFreehandLine m_points;
    std::vector<int> m_handles;
    int m_hitKind = kHitNothing;
    int m_hitPoint = -1;
    int m_hitEdge = -1;
    CPoint m_last;
    int m_kind;
    int m_nearest = 0;
    float m_shadedOpacity = 1.0f;
    float m_unshadedOpacity = 0.6f;
    int m_windowLevel = 0;
    int m_windowWidth = 0;
    int m_disable = 0;
    int m_landScape[2] = {0, 0};

private:
    void DrawWindow(CDC* dc, IVParameter* params, int penStyle, bool selected);

    int m_index;
};
