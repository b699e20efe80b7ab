#include "api/dialogs/VDlgConfigLayout.h"

#include "Wendril/EXResMngr.h"
#include "api/dialogs/DialogScaling.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "ui/CommonControls.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

#include <cmath>
#include <cwchar>

namespace vdlgconfiglayout {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kAskPending = 7;
constexpr UINT kAskDelete = 8;
constexpr UINT kDuplicate = 9;

IVPropertyManager* LayoutStore()
{
    return GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
}

} // namespace vdlgconfiglayout

CVDlgConfigLayout::CVDlgConfigLayout(CWnd* parent) : m_template(MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CVDlgConfigLayout::~CVDlgConfigLayout() = default;

CDialogTemplate CVDlgConfigLayout::MakeTemplate()
{
    CDialogTemplate dialog(L"Config layout", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 250, 150);
    dialog.Control(L"", kList, L"SysListView32",
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
                   7, 7, 70, 110)
        .LText(L" Row", kRowLabel, 85, 9, 20, 8)
        .ComboBox(kRow, 107, 7, 35, 12, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(L"Col", kColLabel, 150, 9, 20, 8)
        .ComboBox(kCol, 170, 7, 35, 12, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .PushButton(L"New", kNew, 7, 125, 40, 14)
        .PushButton(L"Save", kSave, 52, 125, 40, 14)
        .PushButton(L"Delete", kDelete, 97, 125, 40, 14)
        .DefPushButton(L"OK", IDOK, 150, 125, 45, 14)
        .PushButton(L"Cancel", IDCANCEL, 198, 125, 45, 14);
    return dialog;
}

CString CVDlgConfigLayout::LayoutText(int rows, int columns)
{
    CString text;
    text.Format(L"%2d X %-2d", rows, columns);
    return text.Trim();
}

void CVDlgConfigLayout::ReadLayoutText(const CString& text, int* rows, int* columns)
{
    if (text.IsEmpty()) {
        *rows = *columns = 1;
        return;
    }
    *rows = static_cast<int>(std::wcstol(text.Left(2).GetString(), nullptr, 10));
    *columns = static_cast<int>(std::wcstol(text.Right(2).GetString(), nullptr, 10));
}

void CVDlgConfigLayout::GetLayout(int* rows, int* columns) const
{
    *rows = m_nRows;
    *columns = m_nColumns;
}

BOOL CVDlgConfigLayout::OnInitDialog()
{
    namespace v = vdlgconfiglayout;
    CEXDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_rowBox.SubclassDlgItem(kRow, this);
    m_colBox.SubclassDlgItem(kCol, this);
    const UINT buttons[] = {kNew, kSave, kDelete, IDOK, IDCANCEL};
    for (int i = 0; i < 5; ++i)
        m_buttons[i].SubclassDlgItem(buttons[i], this);
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(v::kDialogTheme));
        for (CEXButton& button : m_buttons)
            button.SetTheme(resources->GetTheme(v::kButtonTheme));
    }
    for (int i = 1; i <= kMaxCells; ++i) {
        CString item;
        item.Format(L"%2d", i);
        m_rowBox.AddString(item);
        m_colBox.AddString(item);
    }
    m_rowBox.SetCurSel(0);
    m_colBox.SetCurSel(0);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.DeleteAllItems();
    CRect listRect;
    m_list.GetWindowRect(&listRect);
    ScreenToClient(&listRect);
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, listRect.Width() - 4);
    LoadStoredLayouts();
    CRect label;
    GetDlgItem(kRowLabel)->GetWindowRect(&label);
    ScreenToClient(&label);
    m_preview = std::make_unique<CVWndConfigLayout>();
    const int width = static_cast<int>(std::lround(1.5 * listRect.Width()));
    m_preview->Create(CRect(label.left, listRect.top + label.Height() + 16, label.left + width, listRect.bottom), this,
                      kPreview);
    SelectRow(0);
    SetMode(0);
    dialogscaling::ScaleByDisplayRatio(*this);
    CenterWindow();
    return TRUE;
}

void CVDlgConfigLayout::LoadStoredLayouts()
{
    IVPropertyManager* store = vdlgconfiglayout::LayoutStore();
    int count = 0;
    if (store == nullptr || store->GetPropertyFirst(kLayoutCount, &count, nullptr) == 0)
        return;
    for (int i = 0; i < count; ++i) {
        int layout[2] = {1, 1};
        int index = i;
        if (store->GetPropertyFirst(kLayoutAt, layout, &index) != 0)
            m_list.InsertItem(m_list.GetItemCount(), LayoutText(layout[0], layout[1]));
    }
}

void CVDlgConfigLayout::StoreLayouts()
{
    IVPropertyManager* store = vdlgconfiglayout::LayoutStore();
    if (store == nullptr)
        return;
    int zero = 0;
    store->SetPropertyFirst(kClearLayouts, &zero, nullptr);
    const int count = m_list.GetItemCount();
    for (int i = 0; i < count; ++i) {
        int layout[2];
        ReadLayoutText(m_list.GetItemText(i, 0), &layout[0], &layout[1]);
        int last = i == count - 1 ? 1 : 0;
        store->SetPropertyFirst(kAddLayout, layout, &last);
    }
}

int CVDlgConfigLayout::SelectedRow() const
{
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CVDlgConfigLayout::SelectRow(int row)
{
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
    // The list's own notification may come later or not at all: the selection is taken here.
    OnItemchangedLstLayoutItem(row);
}

bool CVDlgConfigLayout::Confirm(UINT text)
{
    return MessageBox(CVAPIMLSupport::GetString(text), L"Config layout", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void CVDlgConfigLayout::SetMode(int mode)
{
    m_nMode = mode;
    const BOOL defining = mode == 1 ? TRUE : FALSE;
    m_rowBox.EnableWindow(defining);
    m_colBox.EnableWindow(defining);
    m_buttons[1].EnableWindow(defining);
    m_buttons[0].EnableWindow(!defining);
    m_buttons[2].EnableWindow(!defining);
}

int CVDlgConfigLayout::IsExistSameItem()
{
    const CString text = LayoutText(m_nRows, m_nColumns);
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetItemText(i, 0) == text) {
            MessageBox(CVAPIMLSupport::GetString(vdlgconfiglayout::kDuplicate), L"Config layout", MB_OK | MB_ICONWARNING);
            return 1;
        }
    return 0;
}

void CVDlgConfigLayout::RefreshMonitor()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    ReadLayoutText(m_list.GetItemText(row, 0), &m_nRows, &m_nColumns);
    m_rowBox.SetCurSel(m_nRows - 1);
    m_colBox.SetCurSel(m_nColumns - 1);
    if (m_preview)
        m_preview->SetLayout(m_nRows, m_nColumns);
}

void CVDlgConfigLayout::OnSelchangeComLayoutRow()
{
    m_nRows = m_rowBox.GetCurSel() + 1;
    if (m_preview)
        m_preview->SetLayout(m_nRows, m_nColumns);
}

void CVDlgConfigLayout::OnSelchangeComLayoutCol()
{
    m_nColumns = m_colBox.GetCurSel() + 1;
    if (m_preview)
        m_preview->SetLayout(m_nRows, m_nColumns);
}

void CVDlgConfigLayout::OnBtnLayoutNew()
{
    m_rowBox.SetCurSel(0);
    m_colBox.SetCurSel(0);
    if (m_nMode == 0) {
        SetMode(1);
        m_list.InsertItem(m_list.GetItemCount(), L"");
        SelectRow(m_list.GetItemCount() - 1);
        return;
    }
    if (!Confirm(vdlgconfiglayout::kAskPending) || IsExistSameItem() != 0)
        return;
    const int pending = m_list.GetItemCount() - 1;
    m_list.SetItemText(pending, 0, LayoutText(m_nRows, m_nColumns));
    m_list.InsertItem(m_list.GetItemCount(), L"");
    SelectRow(m_list.GetItemCount() - 1);
}

void CVDlgConfigLayout::OnBtnLayoutSave()
{
    if (m_nMode != 1 || IsExistSameItem() != 0)
        return;
    SetMode(0);
    const int row = SelectedRow();
    if (row >= 0)
        m_list.SetItemText(row, 0, LayoutText(m_nRows, m_nColumns));
}

void CVDlgConfigLayout::OnBtnLayoutDelete()
{
    if (!Confirm(vdlgconfiglayout::kAskDelete))
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_list.DeleteItem(row);
    m_nLastSelected = -1;
    const int count = m_list.GetItemCount();
    if (count > 0)
        SelectRow(row < count ? row : count - 1);
}

void CVDlgConfigLayout::OnItemchangedLstLayoutItem(int row)
{
    if (row < 0 || row == m_nLastSelected || m_bSelecting)
        return;
    m_bSelecting = true;
    const int pending = m_list.GetItemCount() - 1;
    if (m_nMode == 1 && row != pending) {
        if (Confirm(vdlgconfiglayout::kAskPending) && IsExistSameItem() == 0)
            m_list.SetItemText(pending, 0, LayoutText(m_nRows, m_nColumns));
        else
            m_list.DeleteItem(pending);
        SetMode(0);
    }
    m_nLastSelected = row;
    RefreshMonitor();
    m_bSelecting = false;
}

void CVDlgConfigLayout::OnOK()
{
    const int row = SelectedRow();
    if (m_nMode == 1 && row >= 0) {
        if (IsExistSameItem() != 0) {
            m_list.DeleteItem(row);
        } else {
            SetMode(0);
            m_list.SetItemText(row, 0, LayoutText(m_nRows, m_nColumns));
        }
    }
    StoreLayouts();
    EndDialog(IDOK);
}

BOOL CVDlgConfigLayout::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && (id == kRow || id == kCol)) {
        id == kRow ? OnSelchangeComLayoutRow() : OnSelchangeComLayoutCol();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case kNew: OnBtnLayoutNew(); return TRUE;
        case kSave: OnBtnLayoutSave(); return TRUE;
        case kDelete: OnBtnLayoutDelete(); return TRUE;
        default: break;
        }
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

BOOL CVDlgConfigLayout::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (change != nullptr && change->hdr.idFrom == kList && change->hdr.code == LVN_ITEMCHANGED &&
        (change->uChanged & LVIF_STATE) != 0 && (change->uNewState & LVIS_SELECTED) != 0 &&
        (change->uOldState & LVIS_SELECTED) == 0) {
        OnItemchangedLstLayoutItem(change->iItem);
        return TRUE;
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}

LRESULT CVDlgConfigLayout::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY && m_preview) {
        m_preview->DestroyWindow();
        m_preview.reset();
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
