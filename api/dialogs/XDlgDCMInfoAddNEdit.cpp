#include "api/dialogs/XDlgDCMInfoAddNEdit.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "ui/CommonControls.h"
#include "ui/WinUserConst.h"
#include "ui/WinStyles.h"

namespace xdlgdcminfoaddnedit {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kButtonTheme = 901000022;
constexpr int kIndent = 5;

} // namespace xdlgdcminfoaddnedit

CXDlgDCMInfoAddNEdit::CXDlgDCMInfoAddNEdit(CWnd* parent) : m_template(MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CXDlgDCMInfoAddNEdit::~CXDlgDCMInfoAddNEdit() = default;

CDialogTemplate CXDlgDCMInfoAddNEdit::MakeTemplate()
{
    CDialogTemplate dialog(L"", WS_POPUP | WS_BORDER, 0, 0, 180, 160);
    dialog.Control(L"", kList, L"SysListView32",
                   LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 4, 4,
                   172, 134)
        .DefPushButton(L"OK", IDOK, 72, 142, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 126, 142, 50, 14);
    return dialog;
}

int CXDlgDCMInfoAddNEdit::SetParentList(CEXListCtrl* list)
{
    m_pParentList = list;
    return list != nullptr ? 1 : 0;
}

int CXDlgDCMInfoAddNEdit::SetDcmInfoArray(const std::vector<SDcmInfo>* entries)
{
    m_pEntries = entries;
    return entries != nullptr ? 1 : 0;
}

void CXDlgDCMInfoAddNEdit::FillDataToList()
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.DeleteAllItems();
    if (m_pEntries == nullptr)
        return;
    for (const SDcmInfo& entry : *m_pEntries) {
        CString tag;
        tag.Format(L"(%04hX,%04hX)", static_cast<unsigned short>(entry.GetTag() >> 16),
                   static_cast<unsigned short>(entry.GetTag() & 0xFFFFu));
        const int row = m_list.InsertItem(m_list.GetItemCount(), tag, -1);
        m_list.SetItemText(row, 1, entry.GetTagName());
        m_list.SetIndent(row, 0, xdlgdcminfoaddnedit::kIndent);
        m_list.SetIndent(row, 1, xdlgdcminfoaddnedit::kIndent);
    }
}

BOOL CXDlgDCMInfoAddNEdit::OnInitDialog()
{
    namespace x = xdlgdcminfoaddnedit;
    CEXDialog::OnInitDialog();
    SetWindowPos(nullptr, m_startPos.x, m_startPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_list.SubclassDlgItem(kList, this);
    m_ok.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(x::kDialogTheme));
        m_list.SetTheme(resources->GetTheme(x::kListTheme));
        m_ok.SetTheme(resources->GetTheme(x::kButtonTheme));
        m_cancel.SetTheme(resources->GetTheme(x::kButtonTheme));
    }
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, L"", LVCFMT_CENTER, 70);
    m_list.InsertColumn(1, L"", LVCFMT_LEFT, 190);
    FillDataToList();
    return TRUE;
}

void CXDlgDCMInfoAddNEdit::OnOK()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0)
        m_nSelected = row;
    EndDialog(IDOK);
}
