/*
 * Builds the study drop-down of a virtual monitor toolbar: it lists the monitor's study among its
 * related exams, sorts and filters the rows, and opens the checked one on the monitor.
 * FillStudyList collects the rows in m_allRows, and ShowRows puts them, or the part ApplyFilter
 * keeps, into the list control. Sorting works on what the list shows, filtering starts again from
 * m_allRows, and both read m_conditions, which holds one entry per column. A choice runs from
 * ApplySelection through OpenChosenStudy, which loads the exam if needed, to ShowOnMonitor.
 * m_kinds fixes the columns, so it has to be set before columns, rows or conditions are made.
 */
#include "viewer/toolbox/VDlgVMToolbarStudyList.h"

#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/module/ViewerObject.h"
#include "api/framework/WindowHelpers.h"
#include "ui/HeaderCtrl.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VDlgAdvancedThumbnail.h"
#include "viewer/toolbox/VDlgVMToolbarCondition.h"
#include "api/config/VTBContainerData.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/vmonitor/VStudyListCtrl.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

BEGIN_MESSAGE_MAP(CVDlgVMToolbarStudyList, CVDlgVMToolbarListBase)
    ON_NOTIFY(LVN_COLUMNCLICK, CVDlgVMToolbarListBase::kListId, OnColumnClick)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace vmtoolbarstudylist {

// The related-exam kinds the list leaves out, and the title of each kind (viewer texts).
constexpr int kLeftOut[] = {1, 2, 3, 4, 7, 13, 14, 16, 17};
// Indexed by kind, so the 22 entries make 0 to 21 the valid kinds. LeftOut() turns away anything
// outside that range, which lets Columns() index the table unchecked.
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
    // Stays empty when there is no study list module, and the filter then lets every exam through.
    CString text;
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Request(kModalityFilterRequest, nullptr, nullptr, &text);
    std::vector<CString> modalities;
    int start = 0;
    // The bound is inclusive so that the piece after the last comma is read too. "CT, MR," gives
    // "CT" and "MR": pieces are trimmed and empty ones dropped, and start ends one past the
    // length.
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

// One match is enough, and it is a case-sensitive substring search: an exam with "CT,MR" passes a
// filter of "MR".
bool PassesFilter(const CVDataStudyInfo& exam, const std::vector<CString>& modalities)
{
    if (modalities.empty())
        return true;
    for (const CString& modality : modalities)
        if (exam.GetModality().Find(modality) >= 0)
            return true;
    return false;
}

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

bool BookmarksLeftOut()
{
    CVLayoutManager* layout = Layout();
    return layout != nullptr && layout->GetParamLayout() != nullptr && layout->GetParamLayout()->GetBookmarkFlag() != 0;
}

// Reads the leading digits only; empty text or text without a leading number gives 0, which the
// callers treat as an option that is off.
int Number(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// The series the presentation keeps for the monitor's study, else the study's first.
CVDataSeriesInfo* SeriesToShow(const CVDataStudyInfo& study, const CString& key)
{
    // Falls back to the first series both for an empty key and for one the study doesn't know. The
    // result can still be null for a study without image series, so callers have to check it.
    CVDataSeriesInfo* named = key.IsEmpty() ? nullptr : study.GetSeriesInfoByKey(key);
    return named != nullptr ? named : study.GetSeriesInfo(0);
}

// The number of screens the current protocol gives the monitor, 1 without one.
int ProtocolSpan(CVLayoutManager& layout, int monitor)
{
    // Each character of the protocol name is the span of the monitor at that position: with "213",
    // monitor 0 spans 2 screens and monitor 1 spans 1. A name that reads as the number 1, a
    // monitor beyond the name's end and a character that is no digit all give 1.
    const CString name = layout.GetCurrentHPName();
    if (name.IsEmpty() || Number(name) == 1 || monitor < 0 || monitor >= name.GetLength())
        return 1;
    const wchar_t digit = name[monitor];
    return digit >= L'0' && digit <= L'9' ? digit - L'0' : 1;
}

void NotifyToolboxes(std::uint64_t code)
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr)
        container->Notify(code);
}

} // namespace vmtoolbarstudylist

// The base class gets a CVStudyListCtrl as its list, which is what makes the casts of m_list to
// that type in ShowRows and AddReportButton valid.
CVDlgVMToolbarStudyList::CVDlgVMToolbarStudyList(CVVirtualMonitor* owner)
    : CVDlgVMToolbarListBase(owner, std::make_unique<CVStudyListCtrl>())
{
}

std::vector<int> CVDlgVMToolbarStudyList::ListedKinds()
{
    std::vector<int> kinds;
    // Without a toolbox manager the loop doesn't run and the default kinds below apply. They also
    // apply when every configured kind is left out, so the result is never empty.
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
    // Two fixed columns come first, the check box and the mark, so the kind at index i of m_kinds
    // sits in column i + 2. The width of 8 per title character is a starting value; FillStudyList
    // sizes the columns again after filling.
    std::vector<Column> columns = {{CString(), 0}, {L"Mark", 40}};
    for (int kind : m_kinds) {
        const CString title = CVViewerMLSupport::GetString(vmtoolbarstudylist::kTitles[kind]);
        columns.push_back({title, 8 * title.GetLength()});
    }
    return columns;
}

// The texts start with the mark and then follow m_kinds, without an entry for the check box
// column. Column c therefore shows texts[c - 1], an offset that the sort, the filter and the
// conditions all rely on.
CVDlgVMToolbarStudyList::Row CVDlgVMToolbarStudyList::MakeRow(CVDataStudyInfo& study, const CString& mark) const
{
    Row row{study.GetStudyUID(), {mark}};
    CVLayoutManipulator texts;
    for (int kind : m_kinds) {
        CString text = texts.GetStudyInfoText(&study, kind);
        text.Trim();
        // "CT,MR" becomes "CT\MR" in the cell, so the column's conditions and the sort see the
        // backslash form. ModalityFilter() is compared with the exam's own modality text, not with
        // this one.
        if (kind == vmtoolbarstudylist::kModalityKind)
            text.Replace(L",", L"\\");
        row.texts.push_back(text);
    }
    return row;
}

// Does nothing without a study. The two flags ask for new columns and new conditions; either one
// also brings the default sort.
void CVDlgVMToolbarStudyList::FillStudyList(CVDataStudyInfo* study, const CString& markUID, int rebuildColumns,
                                            int rebuildConditions)
{
    using namespace vmtoolbarstudylist;
    if (study == nullptr)
        return;
    const bool leaveBookmarks = BookmarksLeftOut();
    m_strCurrentStudyUID = study->GetStudyUID();
    // Columns() reads m_kinds, so the kinds are renewed before the columns are set up. The first
    // fill gets here whatever the flag says, as m_kinds is still empty.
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
            // With the study dated 20240310 and exams of 20240601, 20240310 and 20240105, the
            // study lands before the last one; an exam of the same date stays above it. The test
            // stands before the bookmark check, so an exam left out as a bookmark can still fix
            // the place.
            m_allRows.push_back(MakeRow(*study, kCurrentMark));
            currentListed = true;
        }
        // The bookmarked exam named by markUID stays listed even when bookmarks are left out.
        if (leaveBookmarks && exam->GetBookmark() != 0 && exam->GetStudyUID().CompareNoCase(markUID) != 0)
            continue;
        m_allRows.push_back(MakeRow(*exam, CVDataStudyInfo::GetRelatedExamMark(study->GetStudyUID(), exam->GetStudyUID())));
    }
    // No listed exam was older, or there were none, so the study closes the related exams. It gets
    // its row in every case.
    if (!currentListed)
        m_allRows.push_back(MakeRow(*study, kCurrentMark));
    // These exams follow after the related ones and pass neither the modality filter nor the
    // bookmark check.
    for (int i = 0; i < study->GetCSRelatedExamCount(); ++i)
        if (CVDataStudyInfo* exam = study->GetCSRelatedExam(i); exam != nullptr && !exam->GetStudyUID().IsEmpty())
            m_allRows.push_back(
                MakeRow(*exam, CVDataStudyInfo::GetCSRelatedExamMark(study->GetStudyUID(), exam->GetStudyUID())));
    ShowRows(m_allRows);
    AutoSizeColumns();
    // Conditions are addressed by column number, so a changed column count forces new ones even
    // when the caller didn't ask for them.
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

// Replaces the list's contents, taking the item controls away before the rows they belong to. The
// new rows carry no check of their own, so callers mark the shown study afterwards. m_updating
// ends at 0 here, so code that needs it raised must raise it after this call, as SelectStudy does.
void CVDlgVMToolbarStudyList::ShowRows(const std::vector<Row>& rows)
{
    m_updating = 1;
    static_cast<CVStudyListCtrl&>(m_list).DeleteItemControls();
    ClearList();
    for (const Row& row : rows)
        AddReportButton(AddRow(row.key, row.texts), row);
    m_updating = 0;
}

void CVDlgVMToolbarStudyList::AddReportButton(int row, const Row& texts)
{
    // The button belongs to the column of kind 0; when that kind isn't listed, no row gets one.
    const auto kind0 = std::find(m_kinds.begin(), m_kinds.end(), 0);
    if (row < 0 || kind0 == m_kinds.end())
        return;
    // Columns 0 and 1 are the check box and the mark; the kinds follow.
    const size_t at = static_cast<size_t>(kind0 - m_kinds.begin());
    // Starts at 1 to leave the mark out, and skips empty cells so that no doubled separators
    // appear: "A", "" and "B" give "A, B".
    CString summary;
    for (size_t i = 1; i < texts.texts.size(); ++i)
        if (!texts.texts[i].IsEmpty())
            summary += (summary.IsEmpty() ? CString() : CString(L", ")) + texts.texts[i];
    // Index in m_kinds plus the two fixed columns: for kinds 9, 0, 5 the button goes to column 3.
    static_cast<CVStudyListCtrl&>(m_list).CreateItemControls(row, static_cast<int>(at) + 2, texts.key, summary);
}

// When bookmarks are left out, bookmarked exams other than the one being selected lose their rows
// first. They are erased from m_allRows, so changing a filter doesn't bring them back; the next
// FillStudyList decides anew.
void CVDlgVMToolbarStudyList::SelectStudy(CVDataStudyInfo* study, const CString& studyUID)
{
    if (study != nullptr && vmtoolbarstudylist::BookmarksLeftOut()) {
        std::vector<CString> gone;
        for (int i = 0; i < study->GetRelatedExamCount(); ++i)
            if (CVDataStudyInfo* exam = study->GetRelatedExam(i);
                exam != nullptr && exam->GetBookmark() != 0 && exam->GetStudyUID().CompareNoCase(studyUID) != 0)
                gone.push_back(exam->GetStudyUID());
        const auto isGone = [&gone](const Row& row) {
            return std::any_of(gone.begin(), gone.end(), [&row](const CString& uid) { return uid.CompareNoCase(row.key) == 0; });
        };
        // Conditions and list are renewed only when a row really goes. The conditions come after
        // the erase, as they collect their values from the rows left.
        if (std::any_of(m_allRows.begin(), m_allRows.end(), isGone)) {
            m_allRows.erase(std::remove_if(m_allRows.begin(), m_allRows.end(), isGone), m_allRows.end());
            RebuildConditions();
            ApplyFilter();
        }
    }
    // Set only now, because ApplyFilter() above goes through ShowRows, which would have put it
    // back to 0.
    m_updating = 1;
    SelectStudyRow(studyUID);
    m_updating = 0;
}

// Made again from the rows left, keeping each column's kind, order, filter flag and the selected
// values still known.
void CVDlgVMToolbarStudyList::RebuildConditions()
{
    const std::vector<_VMLISTCOND> old = m_conditions;
    for (size_t c = 0; c < m_conditions.size(); ++c) {
        _VMLISTCOND fresh;
        fresh.kind = old[c].kind;
        fresh.order = old[c].order;
        fresh.filtered = old[c].filtered;
        // The check box column has no cells, and the current study adds no values because the
        // filter never removes its row. Passing false adds a value without selecting it; the
        // earlier selection is carried over below.
        for (const Row& row : m_allRows)
            if (c > 0 && row.key.CompareNoCase(m_strCurrentStudyUID) != 0 && c - 1 < row.texts.size())
                fresh.AddCell(row.texts[c - 1], false);
        std::vector<CString> kept;
        for (const CString& value : old[c].selected)
            if (fresh.IsKnown(value))
                kept.push_back(value);
        fresh.selected = kept;
        m_conditions[c] = fresh;
    }
}

// A result other than null also proves that the owner, the layout manager and the data manager
// exist. OpenChosenStudy and ShowOnMonitor use them without further checks on the strength of
// that.
CVDataStudyInfo* CVDlgVMToolbarStudyList::ShownStudy() const
{
    CVVirtualMonitor* monitor = GetOwner();
    CVLayoutManager* layout = vmtoolbarstudylist::Layout();
    CVDataManager* data = vmtoolbarstudylist::Data();
    if (monitor == nullptr || layout == nullptr || data == nullptr)
        return nullptr;
    return data->FindStudyByUID(layout->GetMonitorStudyKey(monitor->GetInfo().GetPaneID(0)));
}

void CVDlgVMToolbarStudyList::OpenChosenStudy(const CString& studyUID)
{
    using namespace vmtoolbarstudylist;
    CVDataStudyInfo* study = ShownStudy();
    CVVirtualMonitor* monitor = GetOwner();
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    if (study == nullptr || studyUID.IsEmpty())
        return;
    const int pane = monitor->GetInfo().GetPaneID(0);
    // Taken before the exam is opened, so the presentation lookup in ShowOnMonitor goes by the
    // study the monitor showed until then.
    const CString monitorKey = layout->GetMonitorStudyKey(pane);
    if (studyUID.CompareNoCase(study->GetStudyUID()) != 0) {
        auto* manipulator = GetViewerObject<CVDataManipulator>(corbant::kViewerDataManipulator);
        const int opened = manipulator != nullptr
                               ? manipulator->OpenRelatedExam(GetMonitorIndexOfWindow(GetParent(), 1), -1, GetParent(),
                                                              studyUID, nullptr)
                               : -1;
        // Nothing was opened, or there is no manipulator to do it. The check goes back to the
        // study still on the monitor, so the list doesn't claim a change that didn't happen.
        if (opened == -1) {
            SelectStudy(study, study->GetStudyUID());
            return;
        }
        if (opened == 2)
            data->SendOpenedStudyList();
        // The exam among the shown study's related exams is preferred; the data manager is asked
        // only when none has this UID.
        CVDataStudyInfo* exam = nullptr;
        for (int i = 0; exam == nullptr && i < study->GetRelatedExamCount(); ++i)
            if (CVDataStudyInfo* each = study->GetRelatedExam(i);
                each != nullptr && each->GetStudyUID().CompareNoCase(studyUID) == 0)
                exam = each;
        study = exam != nullptr ? exam : data->FindStudyByUID(studyUID);
        if (study == nullptr)
            return;
    }
    // A study object without series is looked up again by its UID, and the one at hand is kept
    // when the lookup finds nothing.
    if (study->GetNumOfSeries() == 0)
        if (CVDataStudyInfo* again = data->FindStudyByUID(study->GetStudyUID()))
            study = again;
    ShowOnMonitor(*study, monitorKey);
}

// Reads the rows back from the list in their present order, in the layout MakeRow gives them. Rows
// the filter hides are missing here, so this can't stand in for m_allRows.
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
    // Column 0 gets an entry too, though it never filters or sorts, to keep condition index and
    // column number equal: four kinds make six conditions.
    m_conditions.assign(columns.size(), _VMLISTCOND{});
    for (size_t c = 0; c < columns.size(); ++c) {
        _VMLISTCOND& condition = m_conditions[c];
        condition.kind = _VMLISTCOND::KindOfTitle(columns[c].title);
        // Order 0 is descending, 1 ascending, and a negative one means the column isn't sorted.
        // Date columns start out descending.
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
    // Searches from the right, so with several ordered columns, such as two date columns after
    // BuildConditions, the rightmost one decides.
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

// Sorts what the list shows and leaves m_allRows in its order, so the next filter has to sort
// again. Rows with equal cells keep their order.
void CVDlgVMToolbarStudyList::SortRows(int column, int order)
{
    if (column < 1)
        return;
    std::vector<Row> rows = ListedRows();
    const size_t at = static_cast<size_t>(column - 1);
    std::stable_sort(rows.begin(), rows.end(), [at, order](const Row& a, const Row& b) {
        // A row with too few texts counts as having an empty cell. The conditional yields a
        // temporary, which the const reference keeps alive to the end of the comparison.
        const CString& x = at < a.texts.size() ? a.texts[at] : CString();
        const CString& y = at < b.texts.size() ? b.texts[at] : CString();
        const int compared = CVDlgAdvancedThumbnail::CompareItems(x, y);
        return order == 0 ? compared > 0 : compared < 0;
    });
    // The checked study is remembered by key, because its row number changes with the sort and
    // ShowRows rebuilds the rows.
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
    // Only one column may hold an order, or GetSortColumn() could pick another one the next time.
    // A negative order leaves the other columns alone and doesn't sort.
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
    // A column sorted descending turns ascending; any other state becomes descending. A date
    // column that is descending by default thus turns ascending on its first click.
    ApplySort(column, condition->order == 0 ? 1 : 0, condition->filtered);
}

// Rows have to pass the conditions of all columns, while the current study's row stays whatever
// they say. Since it starts from m_allRows, widening a condition brings rows back. The checks are
// gone afterwards, so callers mark the shown study again.
void CVDlgVMToolbarStudyList::ApplyFilter()
{
    // Taken once, so that all rows are judged against the same moment.
    const std::time_t now = Now();
    std::vector<Row> kept;
    for (const Row& row : m_allRows) {
        bool stays = true;
        for (size_t c = 1; stays && c < m_conditions.size(); ++c) {
            if (row.key.CompareNoCase(m_strCurrentStudyUID) == 0)
                break;
            const CString cell = c - 1 < row.texts.size() ? row.texts[c - 1] : CString();
            const _VMLISTCOND& condition = m_conditions[c];
            // A column with no value selected drops every row but the current study's.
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
    // The column's condition is replaced only on OK; any other way out leaves condition and list
    // untouched.
    if (DOMODAL(&popup) != IDOK)
        return;
    *condition = popup.GetCondition();
    // Filtering sorts by whichever column held the order before. ApplySort then makes this column
    // the only sorted one if the popup gave it an order, and RefreshList restores the check that
    // refilling the list lost.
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
    // Adds up the column widths from the header's left edge, in screen coordinates like the point.
    // With an edge at 100 and widths 0, 40 and 80, x = 150 falls into column 2, which covers 140
    // to 219; a column of width 0 can't be hit.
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
    // A study that isn't listed gives a negative row, which equals no row number, so no row is
    // picked for the check.
    const int shown = FindRow(studyUID);
    CheckRows([shown](int row) { return row == shown; });
}

void CVDlgVMToolbarStudyList::RefreshList()
{
    if (CVVirtualMonitor* monitor = GetOwner())
        MarkStudy(monitor->Core().GetStudyUID());
}

// Expects the owner and the layout manager to exist, which OpenChosenStudy has established through
// ShownStudy(). The fold modes and the 2D unit's data are set before the study is handed to the
// monitor; the layout and the toolboxes are told after it.
void CVDlgVMToolbarStudyList::ShowOnMonitor(CVDataStudyInfo& study, const CString& monitorKey)
{
    using namespace vmtoolbarstudylist;
    CVVirtualMonitor* monitor = GetOwner();
    CVLayoutManager* layout = Layout();
    auto* presentations = GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
    const CString key =
        presentations != nullptr ? presentations->LookupPresentationKey(study.GetStudyUID(), monitorKey) : CString();
    CVDataSeriesInfo* series = SeriesToShow(study, key);
    // Without an image series the study is still shown if it has non-image, SR or ECG series; with
    // none of these the monitor keeps what it has.
    if (series == nullptr && study.GetNumOfNonImageSeries() == 0 && study.GetNumOfSRSeries() == 0 &&
        study.GetNumOfECGSeries() == 0)
        return;
    // Every series adds its modality and a bar, repeats included: two CT series and one MR give
    // "CT|CT|MR|". Both layout options below are asked for with this text.
    CString modalities;
    for (int s = 0; s < study.GetNumOfSeries(); ++s)
        modalities += study.GetSeriesInfo(s)->GetModality() + L"|";
    CString unfold;
    layout->GetDefaultLayoutOption(unfold, modalities, 5);
    // An option of 0, or an empty one, sets fold mode 1 on the multi-frame series; any other
    // number sets 0.
    for (int s = 0; s < study.GetNumOfSeries(); ++s)
        if (CVDataSeriesInfo* each = study.GetSeriesInfo(s); each->IsMultiFrameSeries() != 0)
            each->SetSeriesFoldMode(Number(unfold) == 0 ? 1 : 0);
    CString combine;
    layout->GetDefaultLayoutOption(combine, modalities, 0);
    // An empty option never shows the whole study. A non-zero one does, and "0" does so only when
    // the presentation key is the study's own UID.
    const bool whole = !combine.IsEmpty() && (Number(combine) != 0 || (!key.IsEmpty() && key == study.GetStudyUID()));
    // The study's UID in place of a series UID stands for the whole study. The text is empty when
    // a single series is wanted but the study has no image series.
    const CString shown = whole ? study.GetStudyUID() : (series != nullptr ? series->GetSeriesUID(0, 0) : CString());
    if (CVFunctionUnit* unit = monitor->FindFUByName(L"2D"); unit != nullptr && unit->IsShowFU() != 0) {
        // Combining takes at least two series, so a whole study with just one goes by that series'
        // own modality. The check below keeps a null series from being asked for it.
        const bool combined = shown == study.GetStudyUID() && study.GetNumOfSeries() >= 2;
        if (combined || series != nullptr)
            monitor->SetCombinedData(L"2D", combined ? CString(L"COMBINE") : series->GetRealModality(), 1,
                                     ProtocolSpan(*layout, monitor->GetInfo().GetPaneID(0)));
    }
    const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    monitor->SetCurrentTool(0, 1, 0);
    monitor->SetDataByStudyKey(study.GetStudyUID(), shown, CString(), CString(), 0, -1);
    ::SetCursor(previous);
    layout->DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    NotifyToolboxes(100);
    NotifyToolboxes(173);
}

void CVDlgVMToolbarStudyList::StepStudy(int forward)
{
    const int checked = GetCheckedIndex(1);
    // With nothing checked, a step forward starts at row 0 and a step back does nothing. There is
    // no wrap-around: from the last of five rows, forward gives 5, which the range check turns
    // away.
    const int target = checked < 0 ? (forward != 0 ? 0 : -1) : checked + (forward != 0 ? 1 : -1);
    if (target >= 0 && target < GetRowCount() && target != checked)
        ChooseRow(target);
}

void CVDlgVMToolbarStudyList::ApplySelection()
{
    // Goes by the first checked row. An empty key ends in OpenChosenStudy without any change to
    // the monitor.
    OpenChosenStudy(GetRowKey(GetCheckedIndex(1)));
}
