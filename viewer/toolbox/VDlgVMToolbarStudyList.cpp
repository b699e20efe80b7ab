#include "viewer/toolbox/VDlgVMToolbarStudyList.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/module/ViewerObject.h"
#include "api/framework/WindowHelpers.h"
#include "ui/HeaderCtrl.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VDlgAdvancedThumbnail.h"
#include "viewer/toolbox/VDlgVMToolbarCondition.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <algorithm>
#include <iterator>

BEGIN_MESSAGE_MAP(CVDlgVMToolbarStudyList, CVDlgVMToolbarListBase)
    ON_NOTIFY(LVN_COLUMNCLICK, CVDlgVMToolbarListBase::kListId, OnColumnClick)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace vmtoolbarstudylist {

// The related-exam kinds the list leaves out, and the title of each kind (viewer texts).
constexpr int kLeftOut[] = {1, 2, 3, 4, 7, 13, 14, 16, 17};
constexpr UINT kTitles[] = {1091, 1092, 1093, 1094, 1095, 1096, 1097, 1106, 1098, 1099, 1100,
                            1101, 1102, 1103, 1104, 1105, 1181, 1182, 1254, 1255, 1256, 1293};
constexpr int kModalityKind = 5;
constexpr UINT kModalityFilterRequest = 1965;
constexpr const wchar_t* kCurrentMark = L"*";

bool LeftOut(int kind)
{
    return std::find(std::begin(kLeftOut), std::end(kLeftOut), kind) != std::end(kLeftOut) || kind < 0 ||
           kind >= static_cast<int>(std::size(kTitles));
}

// The modalities the study list lets through, separated by ","; empty lets every exam through.
std::vector<CString> ModalityFilter()
{
    CString text;
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Request(kModalityFilterRequest, nullptr, nullptr, &text);
    std::vector<CString> modalities;
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(L',', start);
        if (end < 0)
            end = text.GetLength();
        CString one = text.Mid(start, end - start);
        one.Trim();
        if (!one.IsEmpty())
            modalities.push_back(one);
        start = end + 1;
    }
    return modalities;
}

bool PassesFilter(const CVDataStudyInfo& exam, const std::vector<CString>& modalities)
{
    if (modalities.empty())
        return true;
    for (const CString& modality : modalities)
        if (exam.GetModality().Find(modality) >= 0)
            return true;
    return false;
}

} // namespace vmtoolbarstudylist

std::vector<int> CVDlgVMToolbarStudyList::ListedKinds()
{
    std::vector<int> kinds;
    auto* toolbox = static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));
    for (int i = 0; toolbox != nullptr && i < toolbox->GetRelatedExamInfoCount(); ++i)
        if (const int kind = toolbox->GetRelatedExamInfo(i); !vmtoolbarstudylist::LeftOut(kind))
            kinds.push_back(kind);
    // The configuration's own default when no manager lists any.
    if (kinds.empty())
        kinds = {0, 9, 5, 11};
    return kinds;
}

std::vector<CVDlgVMToolbarListBase::Column> CVDlgVMToolbarStudyList::Columns() const
{
    std::vector<Column> columns = {{CString(), 0}, {L"Mark", 40}};
    for (int kind : m_kinds) {
        const CString title = CVViewerMLSupport::GetString(vmtoolbarstudylist::kTitles[kind]);
        columns.push_back({title, 8 * title.GetLength()});
    }
    return columns;
}

CVDlgVMToolbarStudyList::Row CVDlgVMToolbarStudyList::MakeRow(CVDataStudyInfo& study, const CString& mark) const
{
    Row row{study.GetStudyUID(), {mark}};
    CVLayoutManipulator texts;
    for (int kind : m_kinds) {
        CString text = texts.GetStudyInfoText(&study, kind);
        text.Trim();
        if (kind == vmtoolbarstudylist::kModalityKind)
            text.Replace(L",", L"\\");
        row.texts.push_back(text);
    }
    return row;
}

void CVDlgVMToolbarStudyList::FillStudyList(CVDataStudyInfo* study, const CString& markUID, int rebuildColumns,
                                            int rebuildConditions)
{
    using namespace vmtoolbarstudylist;
    (void)markUID;
    if (study == nullptr)
        return;
    m_strCurrentStudyUID = study->GetStudyUID();
    if (rebuildColumns != 0 || m_kinds.empty()) {
        m_kinds = ListedKinds();
        InitColumns();
    }
    m_allRows.clear();
    const std::vector<CString> modalities = ModalityFilter();
    bool currentListed = false;
    for (int i = 0; i < study->GetRelatedExamCount(); ++i) {
        CVDataStudyInfo* exam = study->GetRelatedExam(i);
        if (exam == nullptr || exam->GetStudyUID().IsEmpty() || !PassesFilter(*exam, modalities))
            continue;
        // The current study stands before the first exam older than it.
        if (!currentListed && study->GetStudyDate() > exam->GetStudyDate()) {
            m_allRows.push_back(MakeRow(*study, kCurrentMark));
            currentListed = true;
        }
        m_allRows.push_back(MakeRow(*exam, CVDataStudyInfo::GetRelatedExamMark(study->GetStudyUID(), exam->GetStudyUID())));
    }
    if (!currentListed)
        m_allRows.push_back(MakeRow(*study, kCurrentMark));
    for (int i = 0; i < study->GetCSRelatedExamCount(); ++i)
        if (CVDataStudyInfo* exam = study->GetCSRelatedExam(i); exam != nullptr && !exam->GetStudyUID().IsEmpty())
            m_allRows.push_back(
                MakeRow(*exam, CVDataStudyInfo::GetCSRelatedExamMark(study->GetStudyUID(), exam->GetStudyUID())));
    ShowRows(m_allRows);
    AutoSizeColumns();
    if (rebuildConditions != 0 || m_conditions.size() != Columns().size())
        BuildConditions();
    if (rebuildColumns != 0 || rebuildConditions != 0)
        DefaultSort();
}

void CVDlgVMToolbarStudyList::SelectStudyRow(const CString& studyUID)
{
    MarkStudy(studyUID);
    if (const int row = FindRow(studyUID); row >= 0)
        m_list.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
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
