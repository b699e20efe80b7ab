// The condition pop-up of one column of the virtual monitor's study list: ascending or
// descending order, and a tree of the column's values with check boxes under an "All" root that
// checks or clears them together. It edits a copy; the list takes it back after OK.
#pragma once

#include "Wendril/EXDialog.h"
#include "ui/TreeCtrl.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/toolbox/VMListCondition.h"

class HALVEX_EXPORT CVDlgVMToolbarCondition : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6543;
    static constexpr UINT kAscending = 7633;
    static constexpr UINT kDescending = 7634;
    static constexpr UINT kValues = 7635;

    // Its right edge at x and its top at y (screen).
    CVDlgVMToolbarCondition(const _VMLISTCOND& condition, int x, int y, CWnd* parent);

    const _VMLISTCOND& GetCondition() const { return m_condition; }
    // The values, children of the "All" root.
    CTreeCtrl& GetValueTree() { return m_values; }
    // What turning an item's check box does to the others.
    void OnItemChecked(HTREEITEM item);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg void OnValueChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    DECLARE_MESSAGE_MAP()

private:
    _VMLISTCOND m_condition;
    CTreeCtrl m_values;
    int m_x;
    int m_y;
    bool m_updating = false;
};
