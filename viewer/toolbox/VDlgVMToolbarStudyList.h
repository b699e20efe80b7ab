// The "Study" drop-down of a virtual monitor toolbar: the monitor's study and its related exams,
// the shown one checked; a click shows that exam on the monitor. Each column keeps a filter and
// sort condition: a click on its header sorts by it, its condition pop-up picks the values whose
// rows stay.
#pragma once

#include "viewer/toolbox/VDlgVMToolbarListBase.h"
#include "viewer/toolbox/VMListCondition.h"

#include <ctime>

class CVDataStudyInfo;

class HALVEX_EXPORT CVDlgVMToolbarStudyList : public CVDlgVMToolbarListBase {
public:
    explicit CVDlgVMToolbarStudyList(CVVirtualMonitor* owner);

    // The study's related exams in their order, those of the study list's modality filter, the
    // study itself ("*") before the first older one, then the other related list; columns and
    // conditions rebuilt when asked, and then the rows sorted by the default order.
    void FillStudyList(CVDataStudyInfo* study, const CString& markUID, int rebuildColumns, int rebuildConditions);
    // Selects and focuses the row of that UID alone.
    void SelectStudyRow(const CString& studyUID);
    // The related-exam kinds shown as columns (the toolbox data manager's list less the kinds
    // a row has no room for).
    static std::vector<int> ListedKinds();
    void MarkStudy(const CString& studyUID);
    // With the layout parameter's bookmark flag set, the rows of the study's bookmarked related
    // exams other than that UID go first and the conditions are made again; then the row of that
    // UID is selected.
    void SelectStudy(CVDataStudyInfo* study, const CString& studyUID);
    void SelectStudy(const CString& studyUID) { SelectStudyRow(studyUID); }
    // Shows the chosen exam on the monitor: a related exam is opened first (-1: the shown
    // study is selected again), then its presentation's series, or the whole study where the
    // default layout combines it, goes to the monitor.
    void OpenChosenStudy(const CString& studyUID);
    // Chooses the row after (forward non-zero) or before the checked one; nothing past either
    // end, and with no row checked forward takes the first row.
    void StepStudy(int forward);
    // Marks again what the monitor shows now.
    void RefreshList() override;

    // Null outside the columns.
    _VMLISTCOND* GetCondition(int column);
    // The rows sorted by the column (an order of 0 or more), every other column unsorted.
    void ApplySort(int column, int order, int filtered);
    // A header click: the column's order turns (unsorted or ascending to descending, descending
    // to ascending) and the rows follow.
    void SortByHeader(int column);
    // The rows filled again and those none of whose selected values match left out; the
    // current study's row always stays.
    void ApplyFilter();
    // The column's condition pop-up with its right edge at x and its top at y; on OK the filter
    // and the sort are applied and the shown study marked.
    void OpenCondition(int column, int x, int y);
    int GetSortColumn() const;
    // The time the date filter counts days to; now unless a test sets it.
    void SetNow(std::time_t now) { m_now = now; }

protected:
    std::vector<Column> Columns() const override;
    void ApplySelection() override;
    // Themed, the list's rows went blank after a header sort in the program; it keeps the
    // window layer's colours.
    bool TakesListTheme() const override { return false; }
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        CString key;
        std::vector<CString> texts; // columns 1 onwards
    };
    Row MakeRow(CVDataStudyInfo& study, const CString& mark) const;
    void ShowRows(const std::vector<Row>& rows);
    // The report button of a row in the kind-0 column, where that column is shown.
    void AddReportButton(int row, const Row& texts);
    // The exam the monitor shows, by its pane's study key; null without one.
    CVDataStudyInfo* ShownStudy() const;
    void ShowOnMonitor(CVDataStudyInfo& study, const CString& monitorKey);
    void RebuildConditions();
    std::vector<Row> ListedRows() const;
    void BuildConditions();
    void DefaultSort();
    void SortRows(int column, int order);
    std::time_t Now() const { return m_now != 0 ? m_now : std::time(nullptr); }

    std::vector<int> m_kinds;
    std::vector<_VMLISTCOND> m_conditions;
    CString m_strCurrentStudyUID;
    // Every row the study gave, before the filter.
    std::vector<Row> m_allRows;
    std::time_t m_now = 0;
};
