// The protocol lists of the copy dialog, their check boxes and buttons, and the copy itself.
#include "viewer/protocol/VDlgHPCopy.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/CommonControls.h"
#include "ui/WinMessages.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/VHPManager.h"

#include <algorithm>
#include <cwchar>

namespace vdlghpcopyprotocols {

constexpr UINT kSelectAllText = 1448;
constexpr UINT kClearAllText = 1449;
constexpr UINT kFailedText = 1455;
constexpr UINT kProgressText = 1456;
constexpr UINT kDoneText = 1457;

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

int Number(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// The name before the last "(": "Chest(2)" lists as "Chest".
CString NameOf(const CString& listed)
{
    const int open = listed.ReverseFind(L'(');
    return open > 0 ? listed.Left(open) : CString();
}

UINT SelectAllOf(UINT list)
{
    return list == CVDlgHPCopy::kAvailable ? CVDlgHPCopy::kSelectAvailable : CVDlgHPCopy::kSelectSelected;
}

} // namespace vdlghpcopyprotocols

int CVDlgHPCopy::GroupKeyOf(const CString& userType)
{
    const wchar_t* types[] = {L"MANUFACTURER", L"SITE", L"USER_GROUP", L"SINGLE_USER"};
    for (int i = 0; i < 4; ++i)
        if (userType.CompareNoCase(types[i]) == 0)
            return i;
    return -1;
}

CString CVDlgHPCopy::UniqueName(const CString& name)
{
    CString unique = name;
    CVHPManager* protocols = vdlghpcopyprotocols::Protocols();
    // Bounded: a manager that knew every name would otherwise hold the dialog for ever.
    for (int i = 0; protocols != nullptr && i < 1000 && protocols->CheckSameHPName(-1, unique) != 0; ++i)
        unique += L"_Copy";
    return unique;
}

void CVDlgHPCopy::LoadUserProtocols(int row)
{
    m_available.clear();
    if (row < 0 || row >= m_users_.GetItemCount()) {
        FillProtocolList(kAvailable, m_available);
        return;
    }
    const auto* key = reinterpret_cast<const CString*>(m_users_.GetItemData(row));
    CVHPManager* protocols = vdlghpcopyprotocols::Protocols();
    IXMLDOMDocumentPtr answer;
    if (protocols != nullptr && key != nullptr)
        answer = protocols->VtqSearchHP(0, CString(), CString(), CString(), L"SINGLE_USER", CString(), -1, -1,
                                        vdlghpcopyprotocols::Number(*key));
    IXMLDOMNodeListPtr found = answer ? answer->selectNodes(L"//worklist/response/hangprot") : IXMLDOMNodeListPtr();
    for (long i = 0; found && i < found.Getlength(); ++i) {
        IXMLDOMNodePtr node = found.Getitem(i);
        _HP_ITEM item;
        item.HPKey = vdlghpcopyprotocols::Number(GetChildText(node, L"./hangprot_key"));
        item.MonitorCount = vdlghpcopyprotocols::Number(GetChildText(node, L"./monitor_count"));
        item.StationKey = vdlghpcopyprotocols::Number(GetChildText(node, L"./station_key"));
        item.Name = vdlghpcopyprotocols::NameOf(GetChildText(node, L"./hangprot_name"));
        item.Modality = GetChildText(node, L"./modality_code");
        item.BodyParts = GetChildText(node, L"./bodyparts");
        item.Description = GetChildText(node, L"./hangprot_desc");
        item.StudyDescription = GetChildText(node, L"./study_desc");
        item.UserType = GetChildText(node, L"./user_type");
        item.RequestName = GetChildText(node, L"./request_name");
        m_available.push_back(item);
    }
    FillProtocolList(kAvailable, m_available);
}

void CVDlgHPCopy::FillProtocolList(UINT id, const std::vector<_HP_ITEM>& items)
{
    CEXListCtrl& list = List(id);
    auto& data = id == kAvailable ? m_availableData : m_selectedData;
    ++m_checking;
    list.DeleteAllItems();
    data.clear();
    for (const _HP_ITEM& item : items) {
        const int row = list.InsertItem(list.GetItemCount(), item.Name.GetString(), -1);
        CString count;
        count.Format(L"%d", item.MonitorCount);
        list.SetItemText(row, 1, count);
        list.SetItemText(row, 2, item.Modality);
        list.SetItemText(row, 3, item.BodyParts);
        list.SetItemText(row, 4, item.Description);
        CString key;
        key.Format(L"%d", item.HPKey);
        data.push_back(std::make_unique<CString>(key));
        list.SetItemData(row, reinterpret_cast<DWORD_PTR>(data.back().get()));
    }
    --m_checking;
    const UINT selectAll = vdlghpcopyprotocols::SelectAllOf(id);
    SetDlgItemText(static_cast<int>(selectAll), CVViewerMLSupport::GetString(vdlghpcopyprotocols::kSelectAllText));
    if (CWnd* w = GetDlgItem(static_cast<int>(selectAll)))
        w->EnableWindow(list.GetItemCount() > 0);
    if (CWnd* w = GetDlgItem(static_cast<int>(id == kAvailable ? kAdd : kRemove)))
        w->EnableWindow(FALSE);
    if (id == kSelected)
        if (CWnd* w = GetDlgItem(kCopy))
            w->EnableWindow(FALSE);
}

// A check set or cleared selects or clears the row; a row selected or cleared sets or clears
// its check. The flag keeps the two from answering each other.
void CVDlgHPCopy::OnItemChanged(UINT id, int row, UINT oldState, UINT newState)
{
    CEXListCtrl& list = List(id);
    if (m_checking == 0 && row >= 0) {
        ++m_checking;
        const UINT oldCheck = oldState & LVIS_STATEIMAGEMASK;
        const UINT newCheck = newState & LVIS_STATEIMAGEMASK;
        if (oldCheck != newCheck && newCheck != 0) {
            const bool checked = newCheck == INDEXTOSTATEIMAGEMASK(2);
            list.SetItemState(row, checked ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
        } else if ((oldState ^ newState) & LVIS_SELECTED) {
            const bool selected = (newState & LVIS_SELECTED) != 0;
            list.SetCheck(row, selected ? TRUE : FALSE);
            if (!selected)
                SetDlgItemText(static_cast<int>(vdlghpcopyprotocols::SelectAllOf(id)),
                               CVViewerMLSupport::GetString(vdlghpcopyprotocols::kSelectAllText));
        }
        --m_checking;
    }
    UpdateListButtons(id);
}

void CVDlgHPCopy::UpdateListButtons(UINT id)
{
    CEXListCtrl& list = List(id);
    const bool some = list.GetSelectedCount() > 0;
    if (id == kAvailable) {
        if (CWnd* w = GetDlgItem(kAdd))
            w->EnableWindow(some);
    } else {
        for (UINT button : {kCopy, kRemove})
            if (CWnd* w = GetDlgItem(static_cast<int>(button)))
                w->EnableWindow(some);
    }
    const int rows = list.GetItemCount();
    if (rows > 0 && static_cast<int>(list.GetSelectedCount()) == rows)
        SetDlgItemText(static_cast<int>(vdlghpcopyprotocols::SelectAllOf(id)),
                       CVViewerMLSupport::GetString(vdlghpcopyprotocols::kClearAllText));
}

void CVDlgHPCopy::ToggleSelectAll(UINT id)
{
    CEXListCtrl& list = List(id);
    CString shown;
    GetDlgItemText(static_cast<int>(vdlghpcopyprotocols::SelectAllOf(id)), shown);
    const bool select = shown == CVViewerMLSupport::GetString(vdlghpcopyprotocols::kSelectAllText);
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetItemState(row, select ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (select)
        SetDlgItemText(static_cast<int>(vdlghpcopyprotocols::SelectAllOf(id)),
                       CVViewerMLSupport::GetString(vdlghpcopyprotocols::kClearAllText));
}

void CVDlgHPCopy::AddSelectedProtocols()
{
    for (int row = 0; row < m_availableList.GetItemCount(); ++row) {
        if ((m_availableList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0 ||
            row >= static_cast<int>(m_available.size()))
            continue;
        const _HP_ITEM& item = m_available[static_cast<size_t>(row)];
        const bool held = std::any_of(m_selected.begin(), m_selected.end(),
                                      [&item](const _HP_ITEM& s) { return s.HPKey == item.HPKey; });
        if (!held)
            m_selected.push_back(item);
    }
    FillProtocolList(kSelected, m_selected);
}

void CVDlgHPCopy::RemoveSelectedProtocols()
{
    std::vector<_HP_ITEM> kept;
    for (int row = 0; row < static_cast<int>(m_selected.size()); ++row)
        if (row >= m_selectedList.GetItemCount() ||
            (m_selectedList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0)
            kept.push_back(m_selected[static_cast<size_t>(row)]);
    m_selected = kept;
    FillProtocolList(kSelected, m_selected);
}

bool CVDlgHPCopy::CopyOne(const _HP_ITEM& item)
{
    CVHPManager* protocols = vdlghpcopyprotocols::Protocols();
    _HPRESPONSEINFO record;
    record.HPKey = -1;
    record.UserKey = vdlghpcopyprotocols::Number(m_userKey);
    record.GroupKey = GroupKeyOf(item.UserType);
    record.UserType = item.UserType;
    record.Name = UniqueName(item.Name);
    record.Modality = item.Modality;
    record.BodyParts = item.BodyParts;
    record.Description = item.Description;
    record.StudyDescription = item.StudyDescription;
    record.RequestName = item.RequestName;
    record.StationKey = item.StationKey;
    record.MonitorCount = item.MonitorCount;
    IXMLDOMDocumentPtr answer = protocols->VtqGetHPByKey(item.HPKey);
    IXMLDOMNodePtr text = answer ? answer->selectSingleNode(L"//response//hangprot//hangprot_xml_clob") : IXMLDOMNodePtr();
    if (!text)
        return false;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || !document->loadXML(GetNodeText(text)))
        return false;
    return protocols->CreateCopiedHP(document, record) > 0;
}

void CVDlgHPCopy::CopySelectedProtocols()
{
    const int total = static_cast<int>(m_selectedList.GetSelectedCount());
    if (total == 0 || vdlghpcopyprotocols::Protocols() == nullptr || vdlghpcopyprotocols::Number(m_userKey) < 0)
        return;
    SetDlgItemText(kStatus, CString());
    m_progress.SetPos(0);
    int done = 0;
    const std::vector<_HP_ITEM> chosen = [this] {
        std::vector<_HP_ITEM> rows;
        for (int row = 0; row < m_selectedList.GetItemCount() && row < static_cast<int>(m_selected.size()); ++row)
            if ((m_selectedList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0)
                rows.push_back(m_selected[static_cast<size_t>(row)]);
        return rows;
    }();
    for (const _HP_ITEM& item : chosen) {
        for (UINT id : {kCopy, kAdd, kRemove})
            if (CWnd* w = GetDlgItem(static_cast<int>(id)))
                w->EnableWindow(FALSE);
        if (CopyOne(item)) {
            ++done;
            CString status;
            status.Format(L"%s (%d / %d)", CVViewerMLSupport::GetString(vdlghpcopyprotocols::kProgressText).GetString(),
                          done, total);
            SetDlgItemText(kStatus, status);
            m_progress.SetPos(100 * done / total);
        } else {
            CString message;
            message.Format(L"%s : %s", CVViewerMLSupport::GetString(vdlghpcopyprotocols::kFailedText).GetString(),
                           item.Name.GetString());
            CXMsgBox box(message, 2, this);
            box.DoModal();
        }
    }
    CString status;
    status.Format(L"%s. (%d / %d)", CVViewerMLSupport::GetString(vdlghpcopyprotocols::kDoneText).GetString(), done,
                  total);
    SetDlgItemText(kStatus, status);
    m_progress.SetPos(100);
    for (UINT id : {kCopy, kAdd, kRemove})
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->EnableWindow(TRUE);
    if (IsDlgButtonChecked(kAutoClose) == BST_CHECKED)
        EndDialog(kClosed);
}

BOOL CVDlgHPCopy::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kLevel && code == CBN_SELCHANGE) {
        SetDlgItemText(kID, CString());
        FillUserListByLevel();
        LoadUserProtocols(-1);
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CEXDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kSearch: SearchByID(); return TRUE;
    case kSelectAvailable: ToggleSelectAll(kAvailable); return TRUE;
    case kSelectSelected: ToggleSelectAll(kSelected); return TRUE;
    case kAdd: AddSelectedProtocols(); return TRUE;
    case kRemove: RemoveSelectedProtocols(); return TRUE;
    case kCopy: CopySelectedProtocols(); return TRUE;
    case kClose: EndDialog(kClosed); return TRUE;
    default: return CEXDialog::OnCommand(wParam, lParam);
    }
}

BOOL CVDlgHPCopy::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    const UINT id = static_cast<UINT>(wParam);
    if (header == nullptr || (id != kUsers && id != kAvailable && id != kSelected))
        return CEXDialog::OnNotify(wParam, lParam, result);
    if (id == kUsers && header->code == NM_CLICK) {
        LoadUserProtocols(m_users_.GetNextItem(-1, LVNI_SELECTED));
        return TRUE;
    }
    if (id != kUsers && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        OnItemChanged(id, change->iItem, change->uOldState, change->uNewState);
        return TRUE;
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}

BOOL CVDlgHPCopy::PreTranslateMessage(MSG* msg)
{
    CWnd* edit = GetDlgItem(kID);
    if (msg != nullptr && msg->message == WM_KEYDOWN && edit != nullptr && msg->hwnd == edit->GetSafeHwnd()) {
        if (msg->wParam == VK_RETURN)
            SearchByID();
        else if (msg->wParam == VK_ESCAPE)
            SetDlgItemText(kID, CString());
    }
    return CEXDialog::PreTranslateMessage(msg);
}
