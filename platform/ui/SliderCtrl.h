/*
 * Wraps the trackbar window class: each method sends one or two TBM messages and the control
 * itself keeps the position and range, so the window must exist before they are used.
 */
#pragma once

#include "ui/UiExport.h"
#include "ui/Wnd.h"

class PLATFORM_UI_EXPORT CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(L"msctls_trackbar32", L"", style, r, parent, id); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    /* The minimum travels in the low word and the maximum in the high word: 0 and 100 become
       0x00640000. SetRangeMin and SetRangeMax send whole ints instead. */
    void SetRange(int min, int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGE, redraw, MAKELPARAM(static_cast<WORD>(min), static_cast<WORD>(max))); }
    void SetRangeMin(int min, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, min); }
    void SetRangeMax(int max, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, max); }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    void GetRange(int& min, int& max) const { min = GetRangeMin(); max = GetRangeMax(); }
    int SetPageSize(int n) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, n)); }
    int SetLineSize(int n) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, n)); }
};
