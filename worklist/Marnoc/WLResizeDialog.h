// The study list's resizable themed dialog: controls that follow the window, a size grip,
// the first size as the smallest, and the placement kept in the temporary folder (the
// program may run from a read-only medium).
#pragma once

#include "Marnoc/MarnocExport.h"
#include "Wendril/EXDialog.h"
#include "Ylvane/XResize.h"

class MARNOC_EXPORT CWLResizeDialog : public CEXDialog, public CXResize {
public:
    CWLResizeDialog(UINT templateId, CWnd* parent);

    BOOL OnInitDialog() override;
    // The placement under the key, read from the file (Placement.ini in the temporary folder
    // when no file is given) and applied.
    void LoadPlacement(const CString& key, const CString& file = CString());
    BOOL Create(UINT templateId, CWnd* parent) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Placement.ini in the temporary folder of the system information.
    static CString PlacementFile();
};
