// The borderless drop-down under a virtual monitor toolbar's "Study" or "Series" button: a
// report list of what the monitor can show, one row per entry with its key kept as the row's
// data, checked where the monitor shows it. A choice posts itself (10630) so that the click is
// over before the monitor loads.
#pragma once

#include "base/CString.h"
#include "ui/Dialog.h"
#include "Wendril/EXListCtrl.h"
#include "ui/ListCtrl.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CVVirtualMonitor;

class HALVEX_EXPORT CVDlgVMToolbarListBase : public CDialog {
public:
    static constexpr UINT kTemplate = 6542;
    static constexpr UINT kListId = 10000;
    static constexpr UINT kApplyMessage = 10630;

    // The list control is the drop-down's own (the study list takes one with report buttons).
    explicit CVDlgVMToolbarListBase(CVVirtualMonitor* owner,
                                    std::unique_ptr<CEXListCtrl> list = std::make_unique<CEXListCtrl>());
    ~CVDlgVMToolbarListBase() override;

    // Hidden until a button drops it.
    BOOL CreateList(CWnd* parent);
    int HasRows() const { return GetRowCount() > 0 ? 1 : 0; }
    // Rows and checks under the window layer's list, for the tests and the toolbar.
    CEXListCtrl& GetListCtrl() { return m_list; }
    int GetRowCount() const;
    // The row's key; empty outside the rows.
    CString GetRowKey(int row) const;
    // The row whose key equals the text, without regard to case; -1 when none.
    int FindRow(const CString& key) const;
    int IsRowChecked(int row) const;
    // The first checked row with a non-zero argument, else the last; -1 when none.
    int GetCheckedIndex(int first) const;
    // The list's size by its content, at most 80 % of the monitor area, right edge kept.
    virtual void FitToContent();
    virtual void RefreshList() {}
    // The row to show: checked and selected alone, then applied.
    void ChooseRow(int row);
    CVVirtualMonitor* GetOwner() const { return m_pOwner; }

protected:
    struct Column {
        CString title;
        int minWidth;
    };
    virtual std::vector<Column> Columns() const = 0;
    // Shows the chosen rows on the monitor.
    virtual void ApplySelection() = 0;
    void InitColumns();
    // The band's list theme (907000322) with its header, which draws the header's check box;
    // a list that keeps the window layer's colours still gets its header subclassed.
    void ApplyListTheme();
    virtual bool TakesListTheme() const { return true; }
    void ClearList();
    int AddRow(const CString& key, const std::vector<CString>& texts);
    void AutoSizeColumns();
    // Posts the choice (10630) to be applied once the click is over; further notices of the
    // same click are left alone until it arrives.
    void PostChoice(WPARAM changed, LPARAM data);
    int IsChoicePending() const { return m_choicePending; }
    // Checks exactly the rows the predicate names, without reacting to the list's notices.
    template <typename Pred> void CheckRows(Pred checked)
    {
        m_updating = 1;
        for (int row = 0; row < GetRowCount(); ++row) {
            const BOOL on = checked(row) ? TRUE : FALSE;
            m_list.SetCheck(row, on);
            m_list.SetItemState(row, on ? LVIS_SELECTED : 0u, LVIS_SELECTED);
        }
        m_updating = 0;
    }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnRowClick(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnApply(WPARAM changed, LPARAM);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CEXListCtrl> m_ownedList;
    CEXListCtrl& m_list;
    int m_updating = 0;
    int m_zoomPercent = 100;
    int m_choicePending = 0;

private:
    CVVirtualMonitor* m_pOwner;
    std::vector<std::unique_ptr<CString>> m_keys;
};
