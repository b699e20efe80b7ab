/*
 * Edits a list of named zoom steps on a working copy. OnInitDialog loads the copy through
 * ReadEntries, the three buttons change it, and OnOK writes it back through WriteEntries. The
 * entries and the rows of the list control run in parallel, so one index serves both; SetRow and
 * RemoveItemData keep them in step. Those two also work without a window and then change the
 * entries alone.
 */
#include "api/render2d/VDlgZoomConfig.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/Property2DSettingIds.h"
#include "api/config/VDlgZoomInput.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/host/IVPropertyManager.h"
#include "api/render2d/VView.h"
#include "ui/CommonControls.h"
#include "ui/WinStyles.h"
#include "ui/User.h"

#include <cwchar>

namespace vdlgzoomconfig {

constexpr UINT kDialogTheme = 903000022;

CString StateNameOf(CVView* view)
{
    const CString name = view != nullptr ? view->GetStateName() : CString();
    return name.IsEmpty() ? CString(L"2D") : name;
}

} // namespace vdlgzoomconfig

CVDlgZoomConfig::CVDlgZoomConfig(CVView* view, CWnd* parent)
    : m_template(MakeTemplate()), m_strStateName(vdlgzoomconfig::StateNameOf(view)), m_pView(view)
{
    // The template is passed by its address, which is why it is a member and lives as long as the
    // dialog.
    InitModalIndirect(&m_template, parent);
}

CVDlgZoomConfig::CVDlgZoomConfig(const CString& stateName, CWnd* parent)
    : m_template(MakeTemplate()), m_strStateName(stateName.IsEmpty() ? CString(L"2D") : stateName)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgZoomConfig::~CVDlgZoomConfig() = default;

CDialogTemplate CVDlgZoomConfig::MakeTemplate()
{
    // Single selection lets GetCurIndex return one row, and the selection stays visible while a
    // button has the focus.
    CDialogTemplate dialog(L" Zoom Configuration", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 200, 140);
    dialog
        .Control(L"", kZoomList, L"SysListView32",
                 LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP |
                     WS_VISIBLE,
                 7, 7, 130, 126)
        .PushButton(L"Add", kAddButton, 143, 7, 50, 14)
        .PushButton(L"Edit", kEditButton, 143, 25, 50, 14)
        .PushButton(L"Delete", kDeleteButton, 143, 43, 50, 14)
        .DefPushButton(L"OK", IDOK, 143, 119, 50, 14);
    return dialog;
}

// Looked up anew on each call; null when the manager is not available, which reading and writing
// report as 0.
CVProperties* CVDlgZoomConfig::Settings() const
{
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectAPI(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(m_strStateName) : nullptr;
}

// The factor is shown as a percentage: 1.5 gives "[150.00%]" after the name.
CString CVDlgZoomConfig::GetItemString(const _ZOOM_TO& entry)
{
    CString text;
    text.Format(L"%s - [%4.2f%%]", static_cast<LPCWSTR>(entry.name), static_cast<double>(entry.zoom) * 100.0);
    return text;
}

int CVDlgZoomConfig::GetCurIndex() const
{
    // The search starts before the first row. Without a window the answer is -1, which the
    // handlers treat as no selection.
    return m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Returns the row whether or not it was removed, so the result does not tell success. Later rows
// move up by one, which makes indexes taken earlier stale.
int CVDlgZoomConfig::RemoveItemData(int row)
{
    if (row < 0 || row >= GetNextIndex())
        return row;
    m_entries.erase(m_entries.begin() + row);
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.DeleteItem(row);
    return row;
}

// With three entries, rows 0 to 2 are replaced, row 3 is appended and any other row is ignored.
void CVDlgZoomConfig::SetRow(int row, const _ZOOM_TO& entry)
{
    if (row < 0 || row > GetNextIndex())
        return;
    if (row == GetNextIndex()) {
        m_entries.push_back(entry);
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.InsertItem(row, GetItemString(entry));
        return;
    }
    m_entries[static_cast<size_t>(row)] = entry;
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.SetItemText(row, 0, GetItemString(entry));
}

// Discards the current entries first, so a failed read leaves an empty list. It does not touch the
// list control; ShowRows does that.
int CVDlgZoomConfig::ReadEntries()
{
    m_entries.clear();
    CVProperties* settings = Settings();
    int count = 0;
    if (settings == nullptr || settings->GetProperty(corbant::kProp2DZoomStepCount, &count, nullptr) != 2)
        return 0;
    for (int i = 0; i < count; ++i) {
        _ZOOM_TO entry;
        int index = i;
        // A step that cannot be read is skipped, so there may be fewer entries than the stored
        // count.
        if (settings->GetProperty(corbant::kProp2DZoomStepAt, &entry, &index) == 2)
            m_entries.push_back(entry);
    }
    return 1;
}

int CVDlgZoomConfig::WriteEntries()
{
    CVProperties* settings = Settings();
    if (settings == nullptr)
        return 0;
    int none = 0;
    // The old steps are cleared before the new ones are added one by one.
    settings->SetProperty(corbant::kProp2DZoomStepClear, &none, nullptr);
    int count = GetNextIndex();
    settings->SetProperty(corbant::kProp2DZoomStepCount, &count, nullptr);
    for (int i = 0; i < count; ++i) {
        // Marks the final row: three rows pass 0, 0, 1.
        int last = i == count - 1 ? 1 : 0;
        settings->SetProperty(corbant::kProp2DZoomStepAdd, &m_entries[static_cast<size_t>(i)], &last);
    }
    return 1;
}

// Rebuilds the control in the order of the entries, which restores the match between their
// indexes.
void CVDlgZoomConfig::ShowRows()
{
    m_list.DeleteAllItems();
    for (int i = 0; i < GetNextIndex(); ++i)
        m_list.InsertItem(i, GetItemString(m_entries[static_cast<size_t>(i)]));
}

BOOL CVDlgZoomConfig::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(79));
    // Binds m_list to the control made from the template; the calls on it below need that.
    m_list.SubclassDlgItem(kZoomList, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect area;
    m_list.GetClientRect(&area);
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, area.Width());
    if (ReadEntries() == 0)
        return TRUE;
    ShowRows();
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint())))
        SetTheme(resources->GetTheme(vdlgzoomconfig::kDialogTheme));
    CenterWindow();
    return TRUE;
}

// "150" becomes 1.5. Reading stops at the first character that is not part of the number, and text
// without a leading number leaves the zoom at 0.
_ZOOM_TO CVDlgZoomConfig::EntryOfInput(const CString& description, const CString& zoomText)
{
    _ZOOM_TO entry;
    entry.name = description;
    float percent = 0.0F;
    std::swscanf(static_cast<LPCWSTR>(zoomText), L"%f", &percent);
    entry.zoom = percent * 0.01F;
    return entry;
}

void CVDlgZoomConfig::OnBtnZoomADD()
{
    CVDlgZoomInput input(GetNextIndex(), this);
    // Collected in row order, so the replace index that comes back can serve as a row.
    std::vector<CString> names;
    for (const _ZOOM_TO& entry : m_entries)
        names.push_back(entry.name);
    input.SetDescriptions(names);
    if (input.DoModal() != IDOK)
        return;
    const _ZOOM_TO entry = EntryOfInput(input.GetDescription(), input.GetZoomText());
    // The index is checked against the list before use; otherwise the entry is appended.
    if (input.IsReplace() != 0 && input.GetReplaceIndex() >= 0 && input.GetReplaceIndex() < GetNextIndex()) {
        SetRow(input.GetReplaceIndex(), entry);
        return;
    }
    SetRow(GetNextIndex(), entry);
}

void CVDlgZoomConfig::OnBtnZoomEDIT()
{
    const int row = GetCurIndex();
    if (row < 0) {
        CXMsgBox(CVAPIMLSupport::GetString(15), 2, this).DoModal();
        return;
    }
    CVDlgZoomInput input(row, this);
    std::vector<CString> names;
    for (const _ZOOM_TO& entry : m_entries)
        names.push_back(entry.name);
    input.SetDescriptions(names);
    input.SetMode(1);
    input.SetDescription(m_entries[static_cast<size_t>(row)].name);
    CString zoom;
    // The field starts with two decimals, so a factor of 0.33333 shows as 33.33 and is stored as
    // 0.3333 if confirmed unchanged.
    zoom.Format(L"%4.2f", static_cast<double>(m_entries[static_cast<size_t>(row)].zoom) * 100.0);
    input.SetZoomText(zoom);
    if (input.DoModal() != IDOK)
        return;
    const _ZOOM_TO entry = EntryOfInput(input.GetDescription(), input.GetZoomText());
    const int other = input.IsReplace() != 0 ? input.GetReplaceIndex() : -1;
    // A match with the edited row itself counts as a plain overwrite; without this test the entry
    // would be written and then removed.
    if (other >= 0 && other < GetNextIndex() && other != row) {
        // The edited entry takes the place of the one with its description.
        SetRow(other, entry);
        // Removed after the write, because removal shifts the rows: moving row 1 onto row 3, an
        // earlier removal would have put the target at row 2.
        RemoveItemData(row);
        return;
    }
    SetRow(row, entry);
}

void CVDlgZoomConfig::OnBtnZoomDELETE()
{
    const int row = GetCurIndex();
    if (row < 0) {
        CXMsgBox(CVAPIMLSupport::GetString(15), 2, this).DoModal();
        return;
    }
    // Anything but OK in the confirmation keeps the row.
    if (CXMsgBox(CVAPIMLSupport::GetString(16), 1, this).DoModal() == IDOK)
        RemoveItemData(row);
}

BOOL CVDlgZoomConfig::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kAddButton:
        OnBtnZoomADD();
        return TRUE;
    case kEditButton:
        OnBtnZoomEDIT();
        return TRUE;
    case kDeleteButton:
        OnBtnZoomDELETE();
        return TRUE;
    default:
        return CEXDialog::OnCommand(wParam, lParam);
    }
}

void CVDlgZoomConfig::OnOK()
{
    // Without the settings nothing can be stored, so the dialog stays open and the edits are kept.
    if (WriteEntries() == 0)
        return;
    EndDialog(IDOK);
}
