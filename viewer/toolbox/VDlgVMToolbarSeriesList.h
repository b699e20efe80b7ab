// The "Series" drop-down of a virtual monitor toolbar: the series of the monitor's study with
// check boxes, checked where the monitor shows them. A row's click or check box shows that one
// series; the header's box shows the whole study (and takes the check back to the rows checked
// before); the toolbar's step keys move through the series.
#pragma once

#include "viewer/toolbox/VDlgVMToolbarListBase.h"

#include <vector>

class CVDataStudyInfo;

class HALVEX_EXPORT CVDlgVMToolbarSeriesList : public CVDlgVMToolbarListBase {
public:
    // The header box's states: unchecked, all of several rows, the single row.
    enum HeaderState { kHeaderUnchecked = 2, kHeaderAllChecked = 3, kHeaderSingleChecked = 4 };

    explicit CVDlgVMToolbarSeriesList(CVVirtualMonitor* owner) : CVDlgVMToolbarListBase(owner) {}
    ~CVDlgVMToolbarSeriesList() override;

    // What the monitor shows: 0 one series, 1 the whole study, 2 a chosen set of series.
    static int DisplayModeOf(CVVirtualMonitor* monitor);

    // One row per series of the study in its order; nothing without a study or a key.
    void FillSeries(CVDataStudyInfo* study, const CString& studyKey);
    // Checks the rows the monitor shows, without reacting to its own notices, and sets the
    // header box and the caption.
    void SyncChecks(CVDataStudyInfo* study, const CString& seriesUID);
    // The next (non-zero) or previous series becomes the only checked row and is shown; the
    // drop-down stays as it is.
    void StepSelection(int forward);
    // The first checked row with a non-zero argument; otherwise the last one, but only while
    // the monitor shows more than one series; -1 when none.
    int FindChecked(int first) const;
    // What the "Series" button shows: the 1-based row of a single series, "A" or "S".
    CString GetCurrentText() const { return m_strCaption; }
    int GetHeaderState() const { return m_headerState; }
    int IsAllChecked() const { return m_allChecked; }

    // The row's check box as the user turned it (old and new check), or its selection alone.
    void OnRowCheckChanged(int row, bool wasChecked, bool nowChecked, bool selectionOnly);
    // The header's box clicked.
    void OnHeaderCheck();

protected:
    std::vector<Column> Columns() const override;
    void ApplySelection() override;
    afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateHeader();
    void UpdateCaption();
    int CheckedCount() const;
    void CheckOnly(int row);
    void Chosen(bool changed);

    int m_allChecked = 0;
    int m_headerState = kHeaderUnchecked;
    int m_chosenRow = -1;
    std::vector<int> m_remembered;
    CString m_strCaption;
};
