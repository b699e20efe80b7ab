/*
 * Drives a dialog that lists candidate frame stacks and keeps the indices of those chosen.
 * Candidates are added before the dialog opens, since OnInitDialog fills the list once, and a row
 * number is the index in m_candidates throughout. An item change in the list reads the selection
 * again and enables OK by whether the chosen stacks share matrix, spacing and orientation. OnOK
 * then stores the rows.
 */
#include "viewer/vmonitor/VSubSeriesManager.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/WinStyles.h"

namespace vsubseriesmanager {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kButtonTheme = 901000022;

// The template joins the program's templates the first time a dialog is made.
void RegisterSubSeriesTemplate()
{
    // The static's initializer runs once, even with several threads, so the template id is
    // registered a single time.
    static const bool registered = [] {
        CDialogTemplate box(L"Sub Series Manager", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 309, 144,
                            L"Tahoma", 9);
        box.Control(L"", CVSubSeriesManager::kList, L"SysListView32",
                    LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 295, 108);
        box.DefPushButton(L"OK", IDOK, 194, 123, 50, 14);
        box.PushButton(L"Cancel", IDCANCEL, 252, 123, 50, 14);
        AfxRegisterDialogTemplate(CVSubSeriesManager::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

} // namespace vsubseriesmanager

// The comma operator registers the template before the base class receives its id; the constructor
// body would run only after the base.
CVSubSeriesManager::CVSubSeriesManager(CWnd* parent)
    : CEXDialog((vsubseriesmanager::RegisterSubSeriesTemplate(), kTemplateId), parent)
{
}

// Appends, so indices already given out stay valid. The copies hold the same frame pointers, and
// nothing here frees the frames.
void CVSubSeriesManager::AddCandidates(const std::vector<SUBSERIES_CANDIDATE>& candidates)
{
    m_candidates.insert(m_candidates.end(), candidates.begin(), candidates.end());
}

// Replaces the earlier choice and checks against the candidates present now, so those are added
// first: with three candidates, 0, 3, -1, 2 leaves 0 and 2.
void CVSubSeriesManager::SetSelectedIndices(const std::vector<int>& indices)
{
    m_selected.clear();
    for (const int index : indices)
        if (index >= 0 && index < static_cast<int>(m_candidates.size()))
            m_selected.push_back(index);
}

CString CVSubSeriesManager::CellText(const SUBSERIES_CANDIDATE& candidate, int row, int column)
{
    CString text;
    const double* o = candidate.orientation;
    switch (column) {
    case kColumnNo:
        text.Format(L"%d", row + 1);
        break;
    case kColumnCount:
        text.Format(L"%d", static_cast<int>(candidate.frames.size()));
        break;
    case kColumnFov:
        // The extent is pixel count times spacing: 512 columns and 256 rows at 0.5 give "256.00 x
        // 128.00".
        text.Format(L"%4.2lf x %4.2lf", candidate.columns * candidate.pixelSpacing[0],
                    candidate.rows * candidate.pixelSpacing[1]);
        break;
    case kColumnBpp:
        text.Format(L"%d", candidate.bitsAllocated);
        break;
    case kColumnOrientation:
        text.Format(L"(%3.2lf,%3.2lf,%3.2lf), (%3.2lf,%3.2lf,%3.2lf)", o[0], o[1], o[2], o[3], o[4], o[5]);
        break;
    case kColumnInterval:
        text.Format(L"%.3lf", candidate.interval);
        break;
    default:
        break;
    }
    return text;
}

// Comparing each stack with the first is enough, because exact equality carries over to the
// others. Orientation values 0.001 and 0.002 both show as 0.00 in the list, yet make two stacks
// incompatible.
bool CVSubSeriesManager::AreCompatible(const std::vector<const SUBSERIES_CANDIDATE*>& chosen)
{
    if (chosen.empty())
        return true;
    const SUBSERIES_CANDIDATE& first = *chosen.front();
    for (const SUBSERIES_CANDIDATE* other : chosen) {
        if (other->columns != first.columns || other->rows != first.rows ||
            other->pixelSpacing[0] != first.pixelSpacing[0] || other->pixelSpacing[1] != first.pixelSpacing[1])
            return false;
        for (int i = 0; i < 6; ++i)
            if (other->orientation[i] != first.orientation[i])
                return false;
    }
    return true;
}

std::vector<int> CVSubSeriesManager::SelectedRows() const
{
    std::vector<int> rows;
    if (m_list.GetSafeHwnd() == nullptr)
        return rows;
    // GetNextItem searches after the row it is given, so -1 starts at the top and rows come out
    // ascending; it returns -1 at the end.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (row < static_cast<int>(m_candidates.size()))
            rows.push_back(row);
    return rows;
}

BOOL CVSubSeriesManager::IsSelectionCompatible() const
{
    std::vector<const SUBSERIES_CANDIDATE*> chosen;
    for (const int row : SelectedRows())
        chosen.push_back(&m_candidates[static_cast<size_t>(row)]);
    return AreCompatible(chosen) ? TRUE : FALSE;
}

// Themes of the resource manager for the monitor under the dialog, grown by its zoom.
void CVSubSeriesManager::FitToMonitor()
{
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr) {
        CenterWindow();
        return;
    }
    SetTheme(resources->GetTheme(vsubseriesmanager::kDialogTheme));
    // The children are registered before the window grows, so that MoveChildByChildInfo can scale
    // them from their unzoomed places.
    RegChildInfo();
    const float zoom = resources->GetZoom();
    if (zoom > 0.0F && zoom != 1.0F) {
        // InflateRect adds to both sides, hence the half: zoom 1.5 on a width of 400 gives dx 100
        // and a width of 600.
        const int dx = static_cast<int>((zoom - 1.0F) * static_cast<float>(rect.Width()) / 2.0F);
        const int dy = static_cast<int>((zoom - 1.0F) * static_cast<float>(rect.Height()) / 2.0F);
        rect.InflateRect(dx, dy);
        MoveWindow(&rect);
    }
    CenterWindow();
    MoveChildByChildInfo(zoom > 0.0F ? zoom : 1.0F);
    m_list.SetTheme(resources->GetTheme(vsubseriesmanager::kListTheme));
    m_ok.SetTheme(resources->GetTheme(vsubseriesmanager::kButtonTheme));
    m_cancel.SetTheme(resources->GetTheme(vsubseriesmanager::kButtonTheme));
}

void CVSubSeriesManager::ShowRows()
{
    m_list.DeleteAllItems();
    for (int row = 0; row < static_cast<int>(m_candidates.size()); ++row) {
        const SUBSERIES_CANDIDATE& candidate = m_candidates[static_cast<size_t>(row)];
        // The row must exist before SetItemText can fill its other cells.
        m_list.CListCtrl::InsertItem(row, CellText(candidate, row, kColumnNo));
        for (int column = kColumnCount; column < kColumns; ++column)
            m_list.SetItemText(row, column, CellText(candidate, row, column));
    }
}

BOOL CVSubSeriesManager::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_ok.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    // Follows the subclassing because it themes the three controls, and precedes the column widths
    // because it can resize the list they are measured from.
    FitToMonitor();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect area;
    m_list.GetClientRect(&area);
    const int width = area.Width();
    static const struct {
        LPCWSTR heading;
        double share;
    } kHeadings[kColumns] = {{L"No", 0.1}, {L"Count", 0.1}, {L"FOV", 0.2}, {L"BPP", 0.1}, {L"Orientation", 0.4},
                             {L"Interval", 0.1}};
    // The shares add up to 1.0 and are cut to whole pixels: a width of 500 gives 50, 50, 100, 50,
    // 200 and 50.
    for (int column = 0; column < kColumns; ++column)
        m_list.InsertColumn(column, kHeadings[column].heading, LVCFMT_CENTER,
                            static_cast<int>(width * kHeadings[column].share));
    ShowRows();
    return TRUE;
}

BOOL CVSubSeriesManager::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kList && header->code == LVN_ITEMCHANGED) {
        // A notification may come before the OK button is attached, hence the handle check. No
        // selection counts as compatible, so OK stays enabled then and OnOK turns the empty choice
        // away.
        if (m_ok.GetSafeHwnd() != nullptr)
            m_ok.EnableWindow(IsSelectionCompatible());
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}

void CVSubSeriesManager::OnOK()
{
    const std::vector<int> rows = SelectedRows();
    // Nothing chosen: the question stays open.
    if (rows.empty())
        return;
    m_selected.insert(m_selected.end(), rows.begin(), rows.end());
    CEXDialog::OnOK();
}
