// Places a straight line on another window with the mouse: a start, a middle and an end grip,
// an inverted dotted rubber line while dragging, the new line committed at button up. Like the
// rectangle tracker it takes over the window's procedure while it tracks it and gives it back
// when it stops, when it is destroyed, or when the window goes first.
#pragma once

#include "Wendril/TrackedWindow.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"
#include "ui/Point.h"
#include "ui/Rect.h"
#include "ui/WinDef.h"

class CDC;
class CWnd;

class WENDRIL_EXPORT CEXLineTracker {
public:
    enum : UINT {
        HIT_NOTHING = 0,
        HIT_START = 0x21,
        HIT_MIDDLE = 0x22,
        HIT_END = 0x24,
    };
    enum : UINT {
        MODE_IDLE = 0,
        MODE_MOVE = 0x10,
        MODE_START = 0x21,
        MODE_END = 0x22,
    };

    CEXLineTracker();
    CEXLineTracker(const CEXLineTracker& other);
    CEXLineTracker& operator=(const CEXLineTracker& other);
    virtual ~CEXLineTracker();

    // Always TRUE. A null window stops tracking (and with redraw removes the line).
    BOOL Track(CWnd* wnd, BOOL redraw);
    void SetPos(CPoint start, CPoint end, BOOL redraw);
    BOOL GetPos(CPoint& start, CPoint& end) const;
    CWnd* GetTrackedWnd() const { return m_tracked.Window(); }
    void SetWorkMode(UINT mode, CPoint pressPoint);
    UINT GetWorkMode() const { return m_nWorkMode; }
    UINT HitTest(CPoint point) const;
    void Draw();
    // The demo and the tests choose visible colours; the tracker's own are black.
    void SetLineColor(COLORREF color) { m_crLine = color; }
    void SetGripColor(COLORREF color) { m_crGrip = color; }
    CRect GetStartGrip() const { return m_rcStartGrip; }
    CRect GetMiddleGrip() const { return m_rcMiddleGrip; }
    CRect GetEndGrip() const { return m_rcEndGrip; }

protected:
    void RecalcGripPos();
    void DrawTracker();
    void DrawLine(CDC* dc, CPoint from, CPoint to);
    UINT OnLButtonDown(UINT flags, LPARAM point);
    UINT OnMouseMove(UINT flags, LPARAM point);
    UINT OnLButtonUp(UINT flags, LPARAM point);
    static LRESULT MouseWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    template <class Tracker>
    friend LRESULT wendril::TrackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wholePaintOnly);

private:
    struct Segment {
        CPoint start;
        CPoint end;
        bool operator!=(const Segment& o) const { return start != o.start || end != o.end; }
    };
    void CopyFrom(const CEXLineTracker& other);
    void Release();
    Segment Committed() const { return Segment{m_ptStart, m_ptEnd}; }

    CTrackedWindow m_tracked;
    CPoint m_ptStart{0, 0};
    CPoint m_ptEnd{0, 0};
    Segment m_prevRubber{};
    Segment m_rubber{};
    CRect m_rcStartGrip;
    CRect m_rcMiddleGrip;
    CRect m_rcEndGrip;
    COLORREF m_crLine = 0;
    COLORREF m_crGrip = 0;
    int m_nGripWidth = 5;
    int m_nGripHeight = 5;
    UINT m_nWorkMode = MODE_IDLE;
    CPoint m_ptPress{0, 0};
};
