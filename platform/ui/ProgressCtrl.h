/*
 * Thin wrapper over a progress bar window: each call becomes a window message and the control
 * keeps all the state, so the window must be created first. The setters and StepIt return the
 * previous value, not the new one.
 */
#pragma once

#include "ui/UiExport.h"
#include "ui/Wnd.h"

class PLATFORM_UI_EXPORT CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id) { return CWnd::Create(L"msctls_progress32", L"", style, r, parent, id); }
    /* Both limits travel in one LPARAM with 16 bits each; SetRange32 carries full ints. */
    void SetRange(short min, short max) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(min), static_cast<WORD>(max))); }
    void SetRange32(int min, int max) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(min), max); }
    void GetRange(int& min, int& max) const
    {
        /* TRUE asks for the lower limit, FALSE for the upper. */
        min = static_cast<int>(SendMessage(PBM_GETRANGE, TRUE));
        max = static_cast<int>(SendMessage(PBM_GETRANGE, FALSE));
    }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    int OffsetPos(int d) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(d))); }
    int SetStep(int s) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(s))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};
