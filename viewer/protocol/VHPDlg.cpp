#include "viewer/protocol/VHPDlg.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/ListCtrl.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <algorithm>

namespace vhpdlg {

constexpr UINT kTitleText = 1204;
constexpr UINT kNoneText = 1086;
constexpr UINT kNameText = 1270;
constexpr UINT kModalityText = 1096;
constexpr UINT kBodyPartText = 1097;
constexpr UINT kStudyDescriptionText = 1269;

void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate box(L" Hanging protocol configuration", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 531, 381,
                            L"Tahoma", 9);
        box.Control(L"", CVHPDlg::kProtocolList, L"SysListView32",
                    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 7,
                    517, 345);
        box.PushButton(L"Apply", CVHPDlg::kApply, 414, 360, 50, 14);
        box.PushButton(L"Close", CVHPDlg::kClose, 474, 360, 50, 14);
        AfxRegisterDialogTemplate(CVHPDlg::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

using vmonitorlookups::Monitors;

CVLayoutManager* Layout()
{
    return vmonitorlookups::LayoutManager();
}

bool WorksByMonitor()
{
    CVLayoutManager* layout = Layout();
    return layout != nullptr && layout->GetDisplayMode() != 0;
}

} // namespace vhpdlg

CVHPDlg::CVHPDlg() : CEXDialog((vhpdlg::RegisterTemplate(), kTemplateId), nullptr) {}

CVHPDlg::~CVHPDlg() = default;

int CVHPDlg::CalcDialogRect(RECT rect)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    int width = w;
    int height = std::min(h, w);
    // A wide monitor takes a dialog of its height and a quarter more in width.
    if (w > 0 && static_cast<double>(h) / w < 0.7) {
        height = h;
        width = std::min(static_cast<int>(1.25 * h), w);
    }
    m_placement.left = rect.left + (w - width) / 2;
    m_placement.top = rect.top + (h - height) / 2;
    m_placement.right = m_placement.left + width;
    m_placement.bottom = m_placement.top + height;
    return 1;
}

int CVHPDlg::GetEditorMonitorCount()
{
    if (vhpdlg::WorksByMonitor())
        return 1;
    IXMonitorManager* monitors = vhpdlg::Monitors();
    return monitors != nullptr ? monitors->GetMonitorCount() : 1;
}

int CVHPDlg::DialogMonitor() const
{
    IXMonitorManager* monitors = vhpdlg::Monitors();
    if (monitors == nullptr)
        return 0;
    RECT area = m_placement;
    if (GetSafeHwnd() != nullptr)
        GetWindowRect(&area);
    return monitors->GetMonitorIndexAtPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2, 0);
}

BOOL CVHPDlg::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    SetWindowText(CVViewerMLSupport::GetString(vhpdlg::kTitleText));
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kProtocolList));
    if (list != nullptr) {
        const UINT headings[4] = {vhpdlg::kNameText, vhpdlg::kModalityText, vhpdlg::kBodyPartText,
                                  vhpdlg::kStudyDescriptionText};
        const int widths[4] = {100, 60, 100, 100};
        for (int column = 0; column < 4; ++column)
            list->InsertColumn(column, CVViewerMLSupport::GetString(headings[column]), LVCFMT_CENTER, widths[column]);
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | 0x00000001 /* grid lines */);
    }
    // The lists come from a finished search.
    if (CVHPManager* protocols = vhpdlg::Protocols())
        protocols->WaitSearchThread();
    const RECT& p = m_placement;
    if (p.right > p.left && p.bottom > p.top)
        SetWindowPos(nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top, SWP_NOZORDER | SWP_SHOWWINDOW);
    RefreshSearchList(1);
    Invalidate();
    return TRUE;
}

bool CVHPDlg::IsListed(const _HPRESPONSEINFO& record) const
{
    CVHPManager* protocols = vhpdlg::Protocols();
    return protocols != nullptr && protocols->IsScreenLayoutAccepted(record, GetEditorMonitorCount());
}

void CVHPDlg::AddRow(const _HPRESPONSEINFO& record)
{
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kProtocolList));
    if (list == nullptr)
        return;
    const int row = list->InsertItem(list->GetItemCount(), record.Name);
    list->SetItemText(row, 1, record.Modality);
    list->SetItemText(row, 2, record.BodyParts.IsEmpty() ? CVViewerMLSupport::GetString(vhpdlg::kNoneText)
                                                         : record.BodyParts);
    list->SetItemText(row, 3, record.StudyDescription);
    list->SetItemData(row, static_cast<DWORD_PTR>(static_cast<INT_PTR>(record.HPKey)));
}

int CVHPDlg::RefreshSearchList(int selectCurrent)
{
    CVHPManager* protocols = vhpdlg::Protocols();
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kProtocolList));
    if (protocols == nullptr || list == nullptr)
        return 0;
    CVHP* wanted = nullptr;
    if (selectCurrent != 0)
        wanted = vhpdlg::WorksByMonitor() ? protocols->GetCurrentHPinMonitor(DialogMonitor()) : protocols->GetCurrentHP();
    else
        wanted = protocols->GetCurSelHP();
    list->DeleteAllItems();
    m_nListSelection = -1;
    int found = -1;
    for (const auto& record : protocols->GetResponseList()) {
        if (record == nullptr || !IsListed(*record))
            continue;
        if (wanted != nullptr && protocols->FindHP(record->HPKey) == wanted)
            found = list->GetItemCount();
        AddRow(*record);
    }
    if (list->GetItemCount() > 0)
        SelectRow(found >= 0 ? found : 0);
    return 1;
}

void CVHPDlg::SelectRow(int row)
{
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kProtocolList));
    if (list == nullptr)
        return;
    list->SetFocus();
    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The list tells its parent only of the user's changes.
    OnItemChanged(row);
}

void CVHPDlg::OnItemChanged(int row)
{
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kProtocolList));
    CVHPManager* protocols = vhpdlg::Protocols();
    if (list == nullptr || protocols == nullptr || row < 0 || row >= list->GetItemCount() || row == m_nListSelection)
        return;
    m_nListSelection = row;
    const int key = static_cast<int>(static_cast<INT_PTR>(list->GetItemData(row)));
    // A protocol the search has not read yet cannot be chosen.
    protocols->SelectCurrentHP(protocols->FindHP(key) != nullptr ? key : -1);
}

void CVHPDlg::ApplySelected(int notify)
{
    CVHPManager* protocols = vhpdlg::Protocols();
    CVHP* chosen = protocols != nullptr ? protocols->GetCurSelHP() : nullptr;
    if (chosen != nullptr) {
        if (vhpdlg::WorksByMonitor())
            protocols->SetCurrentHPinMonitor(DialogMonitor(), protocols->GetSelectedKey(), 1);
        else
            protocols->SetCurrentHP(protocols->GetSelectedKey(), 0);
    }
    if (notify != 0)
        if (CVLayoutManager* layout = vhpdlg::Layout())
            layout->NotifyHostLayoutChanged(layout->HasHPInAnyMonitor());
}

BOOL CVHPDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id == kApply) {
        ZeltoTraceEx(L"ProcessHPFileMsg::IDC_BTN_APPLY Start\n");
        ApplySelected(1);
        ZeltoTraceEx(L"ProcessHPFileMsg::IDC_BTN_APPLY End\n");
        EndDialog(IDOK);
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == kClose) {
        ZeltoTraceEx(L"ProcessHPFileMsg::IDC_BTN_CLOSE Start\n");
        EndDialog(IDCANCEL);
        ZeltoTraceEx(L"ProcessHPFileMsg::IDC_BTN_CLOSE End\n");
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

BOOL CVHPDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kProtocolList));
    if (header != nullptr && header->idFrom == kProtocolList && list != nullptr) {
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            if ((change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0)
                OnItemChanged(change->iItem);
        } else if (header->code == NM_DBLCLK) {
            const int row = list->GetNextItem(-1, LVNI_SELECTED);
            if (row >= 0) {
                OnItemChanged(row);
                // Unlike Apply, the host is not told.
                ApplySelected(0);
                EndDialog(IDOK);
            }
        }
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}
