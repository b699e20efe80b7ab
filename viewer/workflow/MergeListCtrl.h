// The merge dialog's exam list: a press toggles the check box of the row under it, and a drag
// toggles each row it enters.
#pragma once

#include "Wendril/EXListCtrl.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CMergeListCtrl : public CEXListCtrl {
public:
    CMergeListCtrl() = default;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Toggles the row's check box; a checked row is selected and focused, an unchecked one not.
    void ToggleRow(int row);

private:
    int RowAt(LPARAM lParam) const;

    int m_lastRow = -1;
};
