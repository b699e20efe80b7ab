// The hanging-protocol dialog; until the protocol work lands it is left at once, as a cancel.
#pragma once

#include "ui/WinDef.h"
#include "api/framework/StandInJournal.h"

class CVHPDlg {
public:
    void CalcDialogRect(RECT rect) { NoteStandInCall("CVHPDlg::CalcDialogRect"); }
    int DoModal()
    {
        NoteStandInCall("CVHPDlg::DoModal");
        return 2;
    }
    int DestroyWindow()
    {
        NoteStandInCall("CVHPDlg::DestroyWindow");
        return 1;
    }
};
