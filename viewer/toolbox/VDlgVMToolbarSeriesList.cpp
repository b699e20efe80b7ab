/*
 * Fills the series drop-down, keeps its checks in step with what the monitor shows and loads the
 * user's choice. Three display modes run through it: one series, several kept series, or the whole
 * study. User clicks come in as item and header notices, change the checks, and pass through
 * Chosen, which refreshes header and caption and posts the choice. ApplySelection runs later from
 * that message and decides by the checks what to load. SyncChecks goes the other way, from monitor
 * to list.
 */
#include "viewer/toolbox/VDlgVMToolbarSeriesList.h"

#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/ViewCommandIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "ui/CommonControls.h"
#include "ui/WinMessages.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>
#include <cstdint>

namespace vmtoolbarseries {

bool KeptKeyListed(CVVirtualMonitor* monitor, const CString& key)
{
    CStringList* kept = monitor != nullptr ? monitor->GetKeptKeys() : nullptr;
    if (kept == nullptr || key.IsEmpty())
        return false;
    // GetNext moves the position on by itself, which is why the loop has no step.
    for (POSITION at = kept->GetHeadPosition(); at != nullptr;)
        if (kept->GetNext(at).CompareNoCase(key) == 0)
            return true;
    return false;
}

constexpr std::uint64_t kFirstImageValue = 5526;

} // namespace vmtoolbarseries

BEGIN_MESSAGE_MAP(CVDlgVMToolbarSeriesList, CVDlgVMToolbarListBase)
    ON_NOTIFY(LVN_ITEMCHANGED, CVDlgVMToolbarListBase::kListId, OnItemChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, CVDlgVMToolbarListBase::kListId, OnColumnClick)
END_MESSAGE_MAP()

CVDlgVMToolbarSeriesList::~CVDlgVMToolbarSeriesList() = default;

// Gives 1 for the whole study, recognised by a series key equal to the study UID, 2 for more than
// one kept key and 0 for anything else, including no monitor. ApplySelection follows the same
// convention when it passes the study UID in the place of the series.
int CVDlgVMToolbarSeriesList::DisplayModeOf(CVVirtualMonitor* monitor)
{
    if (monitor == nullptr)
        return 0;
    if (!monitor->Core().GetStudyUID().IsEmpty() &&
        monitor->Core().GetSeriesKey().CompareNoCase(monitor->Core().GetStudyUID()) == 0)
        return 1;
    CStringList* kept = monitor->GetKeptKeys();
    return kept != nullptr && kept->GetCount() > 1 ? 2 : 0;
}

std::vector<CVDlgVMToolbarListBase::Column> CVDlgVMToolbarSeriesList::Columns() const
{
    // The four headings after the check box column must stay in the order of the texts that
    // FillSeries hands to AddRow.
    return {{CString(), 22},
            {CVViewerMLSupport::GetString(viewer_texts::kTextSeriesNumber), 64},
            {CVViewerMLSupport::GetString(viewer_texts::kTextSeriesDescription), 80},
            {CVViewerMLSupport::GetString(viewer_texts::kTextModality), 64},
            {CVViewerMLSupport::GetString(viewer_texts::kTextBodyPart), 64}};
}

void CVDlgVMToolbarSeriesList::FillSeries(CVDataStudyInfo* study, const CString& studyKey)
{
    // Without a study or key the old rows stay, because the check comes before ClearList.
    if (study == nullptr || studyKey.IsEmpty())
        return;
    ClearList();
    for (int i = 0; i < study->GetSeriesCount(); ++i)
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(i))
            AddRow(series->GetSeriesUID(0, -1), {series->GetSeriesNO(), series->GetSeriesDescription(),
                                                 series->GetModality(), series->GetBodyPart()});
    AutoSizeColumns();
}

void CVDlgVMToolbarSeriesList::SyncChecks(CVDataStudyInfo* study, const CString& seriesUID)
{
    (void)study;
    CVVirtualMonitor* monitor = GetOwner();
    m_chosenRow = -1;
    switch (DisplayModeOf(monitor)) {
    case 1:
        CheckRows([](int) { return true; });
        break;
    case 2:
        CheckRows([this, monitor](int row) { return vmtoolbarseries::KeptKeyListed(monitor, GetRowKey(row)); });
        break;
    default: {
        // An unknown series gives -1, which matches no row, so every check is cleared and the
        // caption stays empty.
        m_chosenRow = FindRow(seriesUID);
        CheckRows([this](int row) { return row == m_chosenRow; });
    }
    }
    // The header state is counted from the rows, so it can be set only after the checks.
    UpdateHeader();
    UpdateCaption();
}

int CVDlgVMToolbarSeriesList::CheckedCount() const
{
    int count = 0;
    for (int row = 0; row < GetRowCount(); ++row)
        count += IsRowChecked(row);
    return count;
}

void CVDlgVMToolbarSeriesList::UpdateHeader()
{
    const int rows = GetRowCount();
    // An empty list never counts as all checked. Three of three rows give the all-checked header,
    // one of one gives the single-row variant.
    m_allChecked = rows > 0 && CheckedCount() == rows ? 1 : 0;
    if (m_allChecked == 0)
        m_headerState = kHeaderUnchecked;
    else
        m_headerState = rows >= 2 ? kHeaderAllChecked : kHeaderSingleChecked;
    if (m_list.GetEXHeaderCtrl().GetSafeHwnd() != nullptr)
        m_list.GetEXHeaderCtrl().SetCheckBox(0, static_cast<UINT>(m_headerState), TRUE);
}

// The letter depends on the monitor's mode, not on the checks. Before a posted choice is applied
// it still reflects the old data, so ApplySelection calls this again at its end. In single mode
// row 2 gives "3".
void CVDlgVMToolbarSeriesList::UpdateCaption()
{
    m_strCaption.Empty();
    switch (DisplayModeOf(GetOwner())) {
    case 1:
        m_strCaption = L"A";
        break;
    case 2:
        m_strCaption = L"S";
        break;
    default:
        if (m_chosenRow >= 0)
            m_strCaption.Format(L"%d", m_chosenRow + 1);
    }
}

int CVDlgVMToolbarSeriesList::FindChecked(int first) const
{
    if (first != 0)
        return GetCheckedIndex(1);
    // Asking for the last checked row makes sense only with several series shown, so single mode
    // gives -1.
    return DisplayModeOf(GetOwner()) == 0 ? -1 : GetCheckedIndex(0);
}

void CVDlgVMToolbarSeriesList::CheckOnly(int row)
{
    m_chosenRow = row;
    CheckRows([row](int each) { return each == row; });
}

void CVDlgVMToolbarSeriesList::Chosen(bool changed)
{
    UpdateHeader();
    UpdateCaption();
    PostChoice(changed ? 1 : 0, 0);
}

// Turns one click into a valid set of checks and decides whether the monitor must load. It relies
// on m_allChecked still describing the state before the click, as only Chosen updates it
// afterwards. Changes made by code and further notices of a click already posted are dropped at
// the top.
void CVDlgVMToolbarSeriesList::OnRowCheckChanged(int row, bool wasChecked, bool nowChecked, bool selectionOnly)
{
    if (m_updating != 0 || IsChoicePending() != 0 || row < 0 || row >= GetRowCount())
        return;
    const int rows = GetRowCount();
    bool changed = false;
    if (selectionOnly) {
        // Selecting the row that is already the only checked one closes the list without loading.
        changed = !(CheckedCount() == 1 && IsRowChecked(row) != 0);
        CheckOnly(row);
    } else if (!wasChecked && nowChecked) {
        // The row's own check is already set: anything else checked makes a change.
        changed = CheckedCount() > 1;
        CheckOnly(row);
    } else if (wasChecked && !nowChecked) {
        const int others = CheckedCount();
        // Clearing one row while all are checked means "only this one": of three checked rows, a
        // click on row 1 leaves just row 1. With rows 0 and 2 of three checked, clearing row 0
        // takes the next branch and leaves row 2.
        if (m_allChecked != 0 && rows > 1) {
            CheckOnly(row);
            changed = true;
        } else if (others > 0) {
            // The flag keeps this deselection from returning through OnItemChanged as a new click.
            m_updating = 1;
            GetListCtrl().SetItemState(row, 0u, LVIS_SELECTED);
            m_updating = 0;
            changed = true;
        } else {
            // The last checked row stays checked.
            CheckOnly(row);
        }
    } else {
        return;
    }
    Chosen(changed);
}

// Switches between all rows and the earlier checks. With rows 0 and 2 of four checked, the first
// click stores both and checks all, and the second brings back 0 and 2. When nothing was
// remembered, row 0 is checked, so the list does not end up without a choice.
void CVDlgVMToolbarSeriesList::OnHeaderCheck()
{
    if (m_updating != 0 || GetRowCount() == 0)
        return;
    if (m_allChecked != 0) {
        std::vector<int> again = m_remembered.empty() ? std::vector<int>{0} : m_remembered;
        CheckRows([&again](int row) { return std::find(again.begin(), again.end(), row) != again.end(); });
        m_chosenRow = again.size() == 1 ? again.front() : -1;
    } else {
        m_remembered.clear();
        for (int row = 0; row < GetRowCount(); ++row)
            if (IsRowChecked(row) != 0)
                m_remembered.push_back(row);
        CheckRows([](int) { return true; });
        m_chosenRow = -1;
    }
    Chosen(true);
}

void CVDlgVMToolbarSeriesList::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (m_updating != 0 || (change->uChanged & LVIF_STATE) == 0 || change->iItem < 0)
        return;
    const UINT oldImage = change->uOldState & LVIS_STATEIMAGEMASK;
    const UINT newImage = change->uNewState & LVIS_STATEIMAGEMASK;
    // A state image of 2 means checked and 1 unchecked. A row that gets its first image goes from
    // 0 to 1, which arrives as not checked before and after, so OnRowCheckChanged does nothing
    // while rows are being added.
    if (oldImage != newImage && newImage != 0) {
        OnRowCheckChanged(change->iItem, oldImage == INDEXTOSTATEIMAGEMASK(2), newImage == INDEXTOSTATEIMAGEMASK(2),
                          false);
        return;
    }
    // Only a row that becomes selected counts; losing the selection is no choice.
    const bool selected = (change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0;
    if (selected)
        OnRowCheckChanged(change->iItem, false, false, true);
}

void CVDlgVMToolbarSeriesList::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem == 0)
        OnHeaderCheck();
}

void CVDlgVMToolbarSeriesList::StepSelection(int forward)
{
    const int rows = GetRowCount();
    if (rows < 2)
        return;
    int target = -1;
    if (DisplayModeOf(GetOwner()) == 0) {
        const int first = GetCheckedIndex(1);
        // Single mode stops at the ends: from row 3 of four a forward step gives 4 and returns.
        // With nothing checked, forward starts at row 0 and backward does nothing.
        target = first < 0 ? (forward != 0 ? 0 : -1) : first + (forward != 0 ? 1 : -1);
        if (target < 0 || target >= rows)
            return;
    } else {
        // With several rows shown the step leaves the group at its edge and is held within the
        // list. Rows 1 and 2 of five give 3 forward and 0 backward; a whole study of five gives 4
        // and 0.
        target = forward != 0 ? std::min(GetCheckedIndex(0) + 1, rows - 1) : std::max(GetCheckedIndex(1) - 1, 0);
    }
    CheckOnly(target);
    UpdateHeader();
    UpdateCaption();
    PostChoice(1, 0);
}

void CVDlgVMToolbarSeriesList::ApplySelection()
{
    CVVirtualMonitor* monitor = GetOwner();
    auto* data = vmonitorlookups::DataManager();
    if (monitor == nullptr || data == nullptr)
        return;
    CString studyUID, seriesUID, sequence, dimension;
    monitor->GetImageSetKeys(studyUID, seriesUID, sequence, dimension);
    if (studyUID.IsEmpty())
        studyUID = data->GetCurrentStudyUID();
    CVDataStudyInfo* study = data->FindStudyByUID(studyUID);
    // All early returns lie before the wait cursor is set, so its begin and end stay paired.
    if (study == nullptr)
        return;
    BEGINWAITCURSOR();
    CVFunctionUnit* unit = monitor->FindFUByName(L"2D");
    // Set to 0 before the new data go in, and only on a 2D unit that is showing.
    if (unit != nullptr && unit->IsShowFU() != 0) {
        int first = 0;
        unit->SetValue(vmtoolbarseries::kFirstImageValue, &first, nullptr);
    }
    const int checked = CheckedCount();
    // The flag must agree with a fresh count before the whole study is loaded. A list with a
    // single checked row also comes through here, since one of one counts as all.
    if (m_allChecked != 0) {
        if (checked == GetRowCount()) {
            ZeltoTraceEx(L"CVDlgVMToolbarSeriesList::ApplySelection whole study\n");
            monitor->SetCurrentTool(0, 1, 0);
            monitor->SetDataBySequence(studyUID, studyUID, CString(), 0);
        }
    } else if (checked == 1) {
        CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(GetCheckedIndex(1));
        if (series != nullptr) {
            // Panes that kept their data start empty.
            if (monitor->IsDataKept() != 0)
                monitor->ResetPanes();
            monitor->SetCurrentTool(0, 1, 0);
            monitor->SetDataBySequence(studyUID, series->GetSeriesUID(0, -1), CString(), 0);
        }
    } else if (checked > 1) {
        CStringList keys;
        // The keys are gathered in row order, not in the order of the clicks.
        for (int row = 0; row < GetRowCount(); ++row)
            if (IsRowChecked(row) != 0)
                keys.AddTail(GetRowKey(row));
        monitor->SetCurrentTool(0, 1, 0);
        monitor->SetDataByKeyList(studyUID, &keys, 0);
    }
    ENDWAITCURSOR();
    // Sent after every branch, even when no row was checked and nothing was loaded.
    if (CVLayoutManager* layout = vmonitorlookups::LayoutManager())
        layout->DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    UpdateCaption();
}
