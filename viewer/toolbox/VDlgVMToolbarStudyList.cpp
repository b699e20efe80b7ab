#include "viewer/toolbox/VDlgVMToolbarStudyList.h"

#include "api/study/VDataStudyInfo.h"
#include "api/framework/WindowHelpers.h"
#include "ui/HeaderCtrl.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VDlgAdvancedThumbnail.h"
#include "viewer/toolbox/VDlgVMToolbarCondition.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CVDlgVMToolbarStudyList, CVDlgVMToolbarListBase)
    ON_NOTIFY(LVN_COLUMNCLICK, CVDlgVMToolbarListBase::kListId, OnColumnClick)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

std::vector<CVDlgVMToolbarListBase::Column> CVDlgVMToolbarStudyList::Columns() const
{
    return {{CString(), 22},
            {CVViewerMLSupport::GetString(1099), 80},
            {CVViewerMLSupport::GetString(1096), 64},
            {CVViewerMLSupport::GetString(1101), 120}};
}

void CVDlgVMToolbarStudyList::FillStudies(CVDataStudyInfo* study, const CString& shownStudyUID, int rebuildColumns,
                                          int select)
{
    if (study == nullptr)
        return;
    m_strCurrentStudyUID = study->GetStudyUID();
    if (rebuildColumns != 0)
        InitColumns();
    m_allRows.clear();
    const auto addStudy = [this](CVDataStudyInfo* each) {
        if (each != nullptr && !each->GetStudyUID().IsEmpty())
            m_allRows.push_back({each->GetStudyUID(), {each->GetStudyDate(), each->GetModality(), each->GetStudyDescription()}});
    };
    addStudy(study);
    for (int i = 0; i < study->GetRelatedExamCount(); ++i)
        addStudy(study->GetRelatedExam(i));
    ShowRows(m_allRows);
    AutoSizeColumns();
    if (rebuildColumns != 0 || m_conditions.size() != Columns().size()) {
        BuildConditions();
        DefaultSort();
    }
    if (select != 0)
        MarkStudy(shownStudyUID);
}

void CVDlgVMToolbarStudyList::ShowRows(const std::vector<Row>& rows)
{
    m_updating = 1;
    ClearList();
    for (const Row& row : rows)
        AddRow(row.key, row.texts);
    m_updating = 0;
}

std::vector<CVDlgVMToolbarStudyList::Row> CVDlgVMToolbarStudyList::ListedRows() const
{
    std::vector<Row> rows;
    const int columns = static_cast<int>(Columns().size());
    for (int r = 0; r < GetRowCount(); ++r) {
        Row row{GetRowKey(r), {}};
        for (int c = 1; c < columns; ++c)
            row.texts.push_back(m_list.GetItemText(r, c));
        rows.push_back(row);
    }
    return rows;
}

// Every value a column's cells hold, all selected, from the rows of the related exams.
void CVDlgVMToolbarStudyList::BuildConditions()
{
    const std::vector<Column> columns = Columns();
    m_conditions.assign(columns.size(), _VMLISTCOND{});
    for (size_t c = 0; c < columns.size(); ++c) {
        _VMLISTCOND& condition = m_conditions[c];
        condition.kind = _VMLISTCOND::KindOfTitle(columns[c].title);
        if (condition.kind == _VMLISTCOND::kDate)
            condition.order = 0;
        if (c == 0)
            continue;
        for (const Row& row : m_allRows)
            if (row.key.CompareNoCase(m_strCurrentStudyUID) != 0 && c - 1 < row.texts.size())
                condition.AddCell(row.texts[c - 1], true);
    }
}

_VMLISTCOND* CVDlgVMToolbarStudyList::GetCondition(int column)
{
    return column >= 0 && column < static_cast<int>(m_conditions.size()) ? &m_conditions[static_cast<size_t>(column)]
                                                                         : nullptr;
}

int CVDlgVMToolbarStudyList::GetSortColumn() const
{
    for (int c = static_cast<int>(m_conditions.size()) - 1; c >= 0; --c)
        if (m_conditions[static_cast<size_t>(c)].order >= 0)
            return c;
    return -1;
}

// The last column with an order, else the date descending.
void CVDlgVMToolbarStudyList::DefaultSort()
{
    int column = GetSortColumn();
    if (column < 0) {
        for (size_t c = 0; c < m_conditions.size(); ++c)
            if (m_conditions[c].kind == _VMLISTCOND::kDate) {
                column = static_cast<int>(c);
                m_conditions[c].order = 0;
            }
    }
    if (column >= 0)
        SortRows(column, m_conditions[static_cast<size_t>(column)].order);
}

void CVDlgVMToolbarStudyList::SortRows(int column, int order)
{
    if (column < 1)
        return;
    std::vector<Row> rows = ListedRows();
    const size_t at = static_cast<size_t>(column - 1);
    std::stable_sort(rows.begin(), rows.end(), [at, order](const Row& a, const Row& b) {
        const CString& x = at < a.texts.size() ? a.texts[at] : CString();
        const CString& y = at < b.texts.size() ? b.texts[at] : CString();
        const int compared = CVDlgAdvancedThumbnail::CompareItems(x, y);
        return order == 0 ? compared > 0 : compared < 0;
    });
    const CString shown = GetRowKey(GetCheckedIndex(1));
    ShowRows(rows);
    if (!shown.IsEmpty())
        MarkStudy(shown);
}

void CVDlgVMToolbarStudyList::ApplySort(int column, int order, int filtered)
{
    _VMLISTCOND* condition = GetCondition(column);
    if (condition == nullptr)
        return;
    condition->order = order;
    condition->filtered = filtered;
    for (size_t c = 0; c < m_conditions.size(); ++c)
        if (static_cast<int>(c) != column && order >= 0)
            m_conditions[c].order = -1;
    if (order >= 0)
        SortRows(column, order);
}

void CVDlgVMToolbarStudyList::SortByHeader(int column)
{
    _VMLISTCOND* condition = GetCondition(column);
    if (condition == nullptr || column == 0)
        return;
    ApplySort(column, condition->order == 0 ? 1 : 0, condition->filtered);
}

void CVDlgVMToolbarStudyList::ApplyFilter()
{
    const std::time_t now = Now();
    std::vector<Row> kept;
    for (const Row& row : m_allRows) {
        bool stays = true;
        for (size_t c = 1; stays && c < m_conditions.size(); ++c) {
            if (row.key.CompareNoCase(m_strCurrentStudyUID) == 0)
                break;
            const CString cell = c - 1 < row.texts.size() ? row.texts[c - 1] : CString();
            const _VMLISTCOND& condition = m_conditions[c];
            stays = !condition.selected.empty() && condition.Matches(cell, now);
        }
        if (stays)
            kept.push_back(row);
    }
    ShowRows(kept);
    const int column = GetSortColumn();
    if (column >= 0)
        SortRows(column, m_conditions[static_cast<size_t>(column)].order);
}

void CVDlgVMToolbarStudyList::OpenCondition(int column, int x, int y)
{
    _VMLISTCOND* condition = GetCondition(column);
    if (condition == nullptr || column == 0)
        return;
    CVDlgVMToolbarCondition popup(*condition, x, y, this);
    if (DOMODAL(&popup) != IDOK)
        return;
    *condition = popup.GetCondition();
    ApplyFilter();
    ApplySort(column, condition->order, condition->filtered);
    RefreshList();
    FitToContent();
}

void CVDlgVMToolbarStudyList::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    SortByHeader(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
}

// A right click over the header opens the condition of the column under it.
void CVDlgVMToolbarStudyList::OnContextMenu(CWnd* window, CPoint point)
{
    (void)window;
    CHeaderCtrl* header = m_list.GetSafeHwnd() != nullptr ? m_list.GetHeaderCtrl() : nullptr;
    if (header == nullptr || header->GetSafeHwnd() == nullptr)
        return;
    CRect bar;
    header->GetWindowRect(&bar);
    if (!bar.PtInRect(point))
        return;
    int left = bar.left;
    for (size_t c = 0; c < Columns().size(); ++c) {
        const int right = left + m_list.GetColumnWidth(static_cast<int>(c));
        if (point.x >= left && point.x < right) {
            OpenCondition(static_cast<int>(c), point.x, bar.bottom);
            return;
        }
        left = right;
    }
}

void CVDlgVMToolbarStudyList::MarkStudy(const CString& studyUID)
{
    const int shown = FindRow(studyUID);
    CheckRows([shown](int row) { return row == shown; });
}

void CVDlgVMToolbarStudyList::RefreshList()
{
    if (CVVirtualMonitor* monitor = GetOwner())
        MarkStudy(monitor->GetStudyUID());
}

void CVDlgVMToolbarStudyList::ApplySelection()
{
    CVVirtualMonitor* monitor = GetOwner();
    const CString studyUID = GetRowKey(GetCheckedIndex(1));
    if (monitor == nullptr || studyUID.IsEmpty())
        return;
    CVLayoutManipulator().ShowExamOnMonitor(monitor->GetFirstMonitor(), studyUID);
}
