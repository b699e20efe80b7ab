/*
 * Shows the caller's entries in a two-column list sorted by tag and hands back the name on the
 * chosen row. SetEntries and SetCurName must come before the dialog runs, since OnInitDialog
 * builds the rows from them once. The current name picks the row selected at first; OK or a
 * double-click then overwrites it with the selected row's name, and nothing here changes it on
 * Cancel.
 */
#include "api/dialogs/VDlgDCMSelector.h"

#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/ListViewConst.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

#include <algorithm>

CVDlgDCMSelector::CVDlgDCMSelector(CWnd* parent) : CXDlgCommon(RegisteredTemplate(), parent) {}

CVDlgDCMSelector::~CVDlgDCMSelector() = default;

UINT CVDlgDCMSelector::RegisteredTemplate()
{
    // The initializer of the static runs once, at the first construction, so later dialogs reuse
    // the registered template.
    static const bool registered = [] {
        CDialogTemplate dialog(L"DICOM Info Selection", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 227,
                               262);
        dialog.DefPushButton(L"OK", IDOK, 60, 228, 53, 20).PushButton(L"Cancel", IDCANCEL, 120, 228, 47, 20);
        AfxRegisterDialogTemplate(static_cast<UINT>(kTemplate), dialog);
        return true;
    }();
    (void)registered;
    return kTemplate;
}

void CVDlgDCMSelector::SetEntries(int count, const DcmSelectorEntry* entries)
{
    // The entries are copied, so the caller's array may go afterwards; a count of zero or less
    // empties the list.
    m_entries.assign(entries, entries + std::max(count, 0));
}

BOOL CVDlgDCMSelector::OnInitDialog()
{
    CXDlgCommon::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, 340, 402, SWP_NOMOVE | SWP_NOZORDER);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                  CRect(25, 62, 310, 322), this, kList);
    if (CFont* font = GetFont())
        m_list.SetFont(font);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, L"Tag", LVCFMT_LEFT, 80);
    m_list.InsertColumn(1, L"Name", LVCFMT_LEFT, 185);
    // The list keeps its rows in ascending order of the tag text.
    std::vector<const DcmSelectorEntry*> rows;
    for (const DcmSelectorEntry& entry : m_entries)
        rows.push_back(&entry);
    // Pointers are sorted, not entries, so m_entries keeps the caller's order; rows with equal
    // tags stay in that order too.
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->tag.Compare(b->tag) < 0; });
    int selected = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        m_list.InsertItem(i, rows[static_cast<size_t>(i)]->tag);
        m_list.SetItemText(i, 1, rows[static_cast<size_t>(i)]->name);
        // With no break here, the last of several rows with the same name ends up selected.
        if (rows[static_cast<size_t>(i)]->name.CompareNoCase(m_strName) == 0)
            selected = i;
    }
    if (!rows.empty()) {
        // No match leaves -1, which becomes the first row.
        selected = std::max(selected, 0);
        m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(selected, FALSE);
    }
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->MoveWindow(90, 342, 80, 30);
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->MoveWindow(180, 342, 70, 30);
    SetWindowText(L"DICOM Info Selection");
    return TRUE;
}

BOOL CVDlgDCMSelector::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kList && header->code == NM_DBLCLK) {
        OnOK();
        return TRUE;
    }
    return CXDlgCommon::OnNotify(wParam, lParam, result);
}

void CVDlgDCMSelector::OnOK()
{
    // Without a list window or a selected row, the name from SetCurName stays.
    const int row = m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row >= 0)
        m_strName = m_list.GetItemText(row, 1);
    EndDialog(IDOK);
}
