// The question asked before the viewer resets all its views, with the choice to stop asking:
// that choice is stored on OK only, so a cancelled question leaves the next reset asking.
#pragma once

#include "Wendril/EXDialog.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVDlgResetConfirm : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6381;
    static constexpr UINT kAlwaysConfirm = 7310;
    static constexpr UINT kSelectedMonitorOnly = 7312; // kept hidden: the reset is always of all views
    static constexpr UINT kAlwaysConfirmOption = 12031;
    static constexpr UINT kSelectedMonitorOption = 12032;

    explicit CVDlgResetConfirm(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Whether the reset is of the selected virtual monitor only: never.
    int AppliesToSelectedMonitor() const { return 0; }

protected:
    void OnOK() override;

private:
    int m_selectedMonitor = 1;
    int m_alwaysConfirm = 1; // as shown when the question opened
};
