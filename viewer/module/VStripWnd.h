// A bar of the viewer frame that takes a strip of the frame's client area: its position
// (0 left, 1 top, 2 right, 3 bottom, -1 not chosen), its show state (5 shown, 0 hidden) and its
// thickness at 100 % zoom. The bars' own contents come with their own windows.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVStripWnd : public CWnd {
public:
    CVStripWnd(int designSize, int position, COLORREF colour);
    ~CVStripWnd() override = default;

    // A child window of the parent (style child and visible unless given).
    virtual BOOL CreateStrip(CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE);
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    int GetShowState() const { return m_showState; }
    // Stores the state and shows or hides the window with it.
    virtual void SetShowState(int state);
    // The strip's thickness at a zoom ratio (design size x ratio, truncated).
    int GetStripSize(float ratio) const { return static_cast<int>(m_designSize * ratio); }
    // Takes the strip at the bar's position out of work and answers it; an empty rectangle
    // (work unchanged) while the position is not chosen.
    CRect CutStrip(CRect& work, float ratio) const;
    // Moves the window to rect unless it is there already; false when it did not move.
    bool MoveTo(const CRect& rect, BOOL repaint);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc) { (void)dc; return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    int m_designSize;
    int m_position;
    int m_showState = 5;
    COLORREF m_colour;
};
