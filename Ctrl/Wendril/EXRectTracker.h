// Moves and sizes a rectangle inside another window with the mouse: eight grips, an inverted
// dotted outline while dragging, the new rectangle committed at button up. It takes over the
// window's procedure while it tracks it and gives it back when it stops, when it is destroyed,
// or when the window goes first.
#pragma once

#include "Wendril/TrackedWindow.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"
#include "ui/Point.h"
#include "ui/WinDef.h"
#include "ui/Rect.h"

class CDC;
class CWnd;

class WENDRIL_EXPORT CEXRectTracker {
public:
    enum : UINT {
        HIT_NOTHING = 0,
        HIT_MOVE = 0x10,
        HIT_TOP = 0x21,
        HIT_BOTTOM = 0x22,
        HIT_LEFT = 0x24,
        HIT_RIGHT = 0x28,
        HIT_TOPLEFT = 0x25,
        HIT_TOPRIGHT = 0x29,
        HIT_BOTTOMLEFT = 0x26,
        HIT_BOTTOMRIGHT = 0x2A,
    };
    enum { GRIP_COUNT = 8 };

    CEXRectTracker();
    CEXRectTracker(const CEXRectTracker& other);
    CEXRectTracker& operator=(const CEXRectTracker& other);
    virtual ~CEXRectTracker();

    // Always 1. A null window stops tracking (and with invalidate removes the drawing).
    int Track(CWnd* wnd, BOOL invalidate);
    void SetPos(CRect rect, BOOL draw);
    int GetPos(CRect& rect) const;
    CWnd* GetTrackedWnd() const { return m_tracked.Window(); }
    void SetWorkMode(UINT mode, CPoint point);
    UINT GetWorkMode() const { return m_nWorkMode; }
    UINT HitTest(CPoint point) const;
    void Draw();
    void SetLineColor(COLORREF color) { m_crLine = color; }
    void SetGripColor(COLORREF color) { m_crGrip = color; }
    void SetGripSize(int width, int height);
    CRect GetGripRect(int grip) const;

protected:
    void RecalcGripPos();
    void DrawRect(CDC* dc, CRect& rect);
    void DrawTracker();
    int OnLButtonDown(UINT flags, LPARAM lParam);
    void OnMouseMove(UINT flags, LPARAM lParam);
    void OnLButtonUp(UINT flags, LPARAM lParam);
    static LRESULT MouseWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    template <class Tracker>
    friend LRESULT wendril::TrackerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wholePaintOnly);

private:
    void CopyFrom(const CEXRectTracker& other);
    // Gives the window its procedure and user data back, when they are still ours.
    void Release();

    CTrackedWindow m_tracked;
    CRect m_rect;
    CRect m_prevOutline;
    CRect m_trackRect;
    CRect m_grips[GRIP_COUNT];
    COLORREF m_crLine = 0;
    COLORREF m_crGrip = 0;
    int m_nGripWidth = 5;
    int m_nGripHeight = 5;
    UINT m_nWorkMode = 0;
    int m_nPressX = 0;
    int m_nPressY = 0;
};
