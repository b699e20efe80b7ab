/*
 * Provides the window, rows and choice handling that the drop-down lists share, while derived
 * classes supply the columns and load the monitor. A click leads through ChooseRow to PostChoice,
 * which posts a message; OnApply then calls ApplySelection if something changed and hides the
 * window. Two flags guard this path: m_updating marks checks set by code, and m_choicePending
 * blocks further notices until the posted message arrives. Closing only hides the window, so rows
 * and checks survive until the next drop.
 */
#include "viewer/toolbox/VDlgVMToolbarListBase.h"

#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXResMngr.h"
#include "ui/DialogTemplate.h"
#include "ui/HeaderCtrl.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <algorithm>
#include <mutex>

BEGIN_MESSAGE_MAP(CVDlgVMToolbarListBase, CDialog)
    ON_WM_SIZE()
    ON_NOTIFY(NM_CLICK, CVDlgVMToolbarListBase::kListId, OnRowClick)
    ON_MESSAGE(CVDlgVMToolbarListBase::kApplyMessage, OnApply)
END_MESSAGE_MAP()

namespace vmtoolbarlist {

// The screen the list is fitted to when it has no frame to measure.
constexpr int kFallbackScreenWidth = 1280;
constexpr int kFallbackScreenHeight = 1024;

void RegisterDropTemplate()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CDialogTemplate t(L"", WS_POPUP | WS_BORDER, 0, 0, 120, 60, L"Tahoma", 9);
        AfxRegisterDialogTemplate(CVDlgVMToolbarListBase::kTemplate, t);
    });
}

} // namespace vmtoolbarlist

// m_list is a reference into m_ownedList, so m_ownedList must stay declared before it. The
// template is registered here in the body, which is early enough because the window is made only
// later, in CreateList.
CVDlgVMToolbarListBase::CVDlgVMToolbarListBase(CVVirtualMonitor* owner, std::unique_ptr<CEXListCtrl> list)
    : CDialog(kTemplate, nullptr), m_ownedList(std::move(list)), m_list(*m_ownedList), m_pOwner(owner)
{
    vmtoolbarlist::RegisterDropTemplate();
}

CVDlgVMToolbarListBase::~CVDlgVMToolbarListBase()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVDlgVMToolbarListBase::CreateList(CWnd* parent)
{
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return FALSE;
    return Create(kTemplate, parent);
}

BOOL CVDlgVMToolbarListBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Read before ApplyListTheme, which picks the resource manager by this percentage.
    m_zoomPercent = vmonitorlookups::ZoomPercentOf(GetParent());
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(2, 2, 100, 60), this,
                  kListId);
    // Info tips (0x400) and grid lines (0x1) besides the check boxes and full-row selection.
    m_list.SetExtendedStyle(0x400 | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | 0x1);
    ApplyListTheme();
    InitColumns();
    return TRUE;
}

void CVDlgVMToolbarListBase::ApplyListTheme()
{
    constexpr UINT kListTheme = 907000322;
    CEXResMngr* resources = toolbox::BandResManager(m_zoomPercent);
    auto* theme = resources != nullptr && TakesListTheme()
                      ? dynamic_cast<CEXListCtrlTheme*>(resources->GetTheme(kListTheme))
                      : nullptr;
    if (theme != nullptr)
        m_list.SetTheme(theme);
    else
        m_list.SetHeaderTheme(static_cast<CEXHeaderCtrlTheme*>(nullptr)); // the header is ours all the same
}

void CVDlgVMToolbarListBase::InitColumns()
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    // Columns move up as the first is deleted, so index 0 is removed until the call fails on an
    // empty list.
    while (m_list.DeleteColumn(0) != FALSE) {
    }
    const std::vector<Column> columns = Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        m_list.InsertColumn(static_cast<int>(i), columns[i].title, i == 0 ? LVCFMT_CENTER : LVCFMT_LEFT,
                            columns[i].minWidth);
}

int CVDlgVMToolbarListBase::GetRowCount() const
{
    return m_list.GetSafeHwnd() != nullptr ? m_list.GetItemCount() : 0;
}

CString CVDlgVMToolbarListBase::GetRowKey(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return CString();
    // The item data points to a string owned by m_keys. It is null for a row that AddRow has
    // inserted but not yet given its key.
    const auto* key = reinterpret_cast<const CString*>(m_list.GetItemData(row));
    return key != nullptr ? *key : CString();
}

int CVDlgVMToolbarListBase::FindRow(const CString& key) const
{
    if (key.IsEmpty())
        return -1;
    for (int row = 0; row < GetRowCount(); ++row)
        if (GetRowKey(row).CompareNoCase(key) == 0)
            return row;
    return -1;
}

int CVDlgVMToolbarListBase::IsRowChecked(int row) const
{
    return row >= 0 && row < GetRowCount() && m_list.GetCheck(row) != FALSE ? 1 : 0;
}

// With rows 1 and 3 checked, a non-zero argument gives 1 and zero gives 3.
int CVDlgVMToolbarListBase::GetCheckedIndex(int first) const
{
    int found = -1;
    for (int row = 0; row < GetRowCount(); ++row)
        if (IsRowChecked(row) != 0) {
            if (first != 0)
                return row;
            found = row;
        }
    return found;
}

void CVDlgVMToolbarListBase::ClearList()
{
    // The rows go before the keys, since each row's data points into m_keys.
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.DeleteAllItems();
    m_keys.clear();
}

int CVDlgVMToolbarListBase::AddRow(const CString& key, const std::vector<CString>& texts)
{
    if (m_list.GetSafeHwnd() == nullptr)
        return -1;
    const int row = m_list.InsertItem(GetRowCount(), L"", 0);
    if (row < 0)
        return -1;
    // Column 0 holds the check box, so text i goes to column i + 1.
    for (size_t i = 0; i < texts.size(); ++i)
        m_list.SetItemText(row, static_cast<int>(i) + 1, texts[i]);
    // Each key has its own allocation, so the pointer in the row stays valid when the vector
    // grows.
    m_keys.push_back(std::make_unique<CString>(key));
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(m_keys.back().get()));
    return row;
}

void CVDlgVMToolbarListBase::AutoSizeColumns()
{
    const std::vector<Column> columns = Columns();
    // Every column at least as wide as its heading in the header's font: the series list's
    // "Series number" and "Series description" were cut to their design widths.
    CEXHeaderCtrl& header = m_list.GetEXHeaderCtrl();
    for (size_t c = 0; c < columns.size(); ++c) {
        int longest = 0;
        for (int row = 0; c > 0 && row < GetRowCount(); ++row)
            longest = std::max(longest, m_list.GetItemText(row, static_cast<int>(c)).GetLength());
        const int heading = columns[c].title.IsEmpty() ? 0 : header.GetCaptionWidth(columns[c].title);
        // The widest of three measures wins, counting 8 pixels for each character. With a minimum
        // of 64, a longest text of 12 characters and a heading of 70, the column gets 96. Column 0
        // has no texts counted and keeps its minimum or heading.
        m_list.SetColumnWidth(static_cast<int>(c), std::max({columns[c].minWidth, 8 * longest, heading}));
    }
}

void CVDlgVMToolbarListBase::FitToContent()
{
    if (GetSafeHwnd() == nullptr || m_list.GetSafeHwnd() == nullptr || IsWindowVisible() == FALSE)
        return;
    AutoSizeColumns();
    CRect area(0, 0, vmtoolbarlist::kFallbackScreenWidth, vmtoolbarlist::kFallbackScreenHeight);
    // The limits come from the window two levels up, whose rectangle stands for the monitor area;
    // without one the fallback size gives 1024 by 819.
    if (CWnd* parent = GetParent(); parent != nullptr && parent->GetParent() != nullptr)
        parent->GetParent()->GetWindowRect(&area);
    const int widthLimit = area.Width() * 8 / 10;
    const int heightLimit = area.Height() * 8 / 10;
    int width = 0;
    for (size_t c = 0; c < Columns().size(); ++c)
        width += m_list.GetColumnWidth(static_cast<int>(c));
    // The list's own measures where it has rows and a header, the design sizes otherwise.
    int rowHeight = 20 * m_zoomPercent / 100;
    if (CRect row; GetRowCount() > 0 && m_list.GetItemRect(0, &row, LVIR_BOUNDS) != FALSE && row.Height() > 0)
        rowHeight = row.Height();
    int headerHeight = rowHeight;
    if (CHeaderCtrl* header = m_list.GetHeaderCtrl(); header != nullptr && header->GetSafeHwnd() != nullptr) {
        CRect rect;
        header->GetWindowRect(&rect);
        if (rect.Height() > 0)
            headerHeight = rect.Height();
    }
    // The list's border and room for its vertical scroll bar.
    width += 24;
    int height = headerHeight + rowHeight * GetRowCount() + 8;
    // A list cut to the width limit scrolls sideways, so it gets one more row of height for that
    // scroll bar. Five rows of 20 under a header of 20 need 128 pixels, or 148 when cut. The
    // height limit is applied afterwards and so covers this row too.
    if (width >= widthLimit) {
        width = widthLimit;
        height += rowHeight;
    }
    height = std::min(height, heightLimit);
    CRect window;
    GetWindowRect(&window);
    // The extra 4 pixels are the margin of 2 on each side that OnSize leaves around the list. The
    // left edge moves, so the right one stays under its button.
    MoveWindow(window.right - (width + 4), window.top, width + 4, height + 4, TRUE);
}

void CVDlgVMToolbarListBase::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    if (cx > 0 && cy > 0 && m_list.GetSafeHwnd() != nullptr)
        m_list.MoveWindow(2, 2, std::max(0, cx - 4), std::max(0, cy - 4), TRUE);
}

void CVDlgVMToolbarListBase::ChooseRow(int row)
{
    if (row < 0 || row >= GetRowCount())
        return;
    // The row was already the only choice if it is both the first and the last checked one. The
    // choice is still posted then, with 0, so that the list closes without loading again.
    const bool changed = !(IsRowChecked(row) != 0 && GetCheckedIndex(1) == row && GetCheckedIndex(0) == row);
    CheckRows([row](int each) { return each == row; });
    PostChoice(changed ? 1 : 0, 0);
}

void CVDlgVMToolbarListBase::PostChoice(WPARAM changed, LPARAM data)
{
    if (GetSafeHwnd() == nullptr)
        return;
    // Set before posting, and cleared only in OnApply; until then OnRowClick ignores clicks.
    m_choicePending = 1;
    PostMessage(kApplyMessage, changed, data);
}

void CVDlgVMToolbarListBase::OnRowClick(NMHDR* header, LRESULT* result)
{
    (void)header;
    *result = 0;
    // Without a selected row GetNextItem gives -1, which ChooseRow turns away.
    if (m_updating == 0 && m_choicePending == 0)
        ChooseRow(m_list.GetNextItem(-1, LVNI_SELECTED));
}

LRESULT CVDlgVMToolbarListBase::OnApply(WPARAM changed, LPARAM)
{
    // Cleared before the loading, so that the list takes choices again whatever ApplySelection
    // does.
    m_choicePending = 0;
    if (changed != 0)
        ApplySelection();
    OnOK();
    return 0;
}

// The base handler is not called, because it would end the dialog; the window is modeless and is
// dropped again later.
void CVDlgVMToolbarListBase::OnOK()
{
    if (GetSafeHwnd() != nullptr)
        ShowWindow(SW_HIDE);
}

void CVDlgVMToolbarListBase::OnCancel()
{
    OnOK();
}
