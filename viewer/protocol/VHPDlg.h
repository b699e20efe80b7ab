// The hanging-protocol dialog in its browsing form: the stored protocols whose screen layout the
// monitors allow, one of which the user picks and applies (OK) or the dialog is closed (Cancel).
#pragma once

#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

struct _HPRESPONSEINFO;

class HALVEX_EXPORT CVHPDlg : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6100;
    enum : UINT { kProtocolList = 6111, kApply = 6162, kClose = 6165 };

    CVHPDlg();
    ~CVHPDlg() override;

    // Fits the dialog into the monitor rectangle; kept for the dialog's opening.
    int CalcDialogRect(RECT rect);
    RECT GetPlacement() const { return m_placement; }
    // 1 while the monitors show exams each of their own, else the number of monitors.
    static int GetEditorMonitorCount();
    // The list rebuilt from the manager's protocols; selectCurrent 1 selects the protocol current
    // for the dialog's monitor, 0 the one selected in the manager.
    int RefreshSearchList(int selectCurrent);
    // The selected protocol made current for the dialog's monitor; notify tells the host.
    void ApplySelected(int notify);
    int GetListSelection() const { return m_nListSelection; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    bool IsListed(const _HPRESPONSEINFO& record) const;
    void AddRow(const _HPRESPONSEINFO& record);
    void SelectRow(int row);
    void OnItemChanged(int row);
    // The monitor whose frame holds the dialog's centre.
    int DialogMonitor() const;

    RECT m_placement{0, 0, 0, 0};
    int m_nListSelection = -1;
};
