// The start-up progress bar along the bottom of the splash window: a gradient bar with one
// line of text, drawn at once each time it is stepped, since no messages are dispatched
// while the program starts.
#pragma once

#include "base/CString.h"
#include "ui/Wnd.h"

class CDC;

class CVCustomProgress : public CWnd {
public:
    CVCustomProgress() = default;

    // Steps by step (a negative step goes back to the lower bound) and shows the text; past
    // the upper bound the position wraps to 0 when wrap is set, else it stays at the bound.
    // 1 when the step ran past the upper bound.
    int StepIt(int step, const CString& text, int wrap);
    // Draws the bar on the device context, or on the bar's own window when there is none.
    void DrawProgress(CDC* dc = nullptr);

    int GetPos() const { return m_nPos; }
    const CString& GetText() const { return m_strText; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int m_nPos = 0;
    int m_nLower = 0;
    int m_nUpper = 100;
    CString m_strText;

private:
    int FilledWidth(int width) const;
};
