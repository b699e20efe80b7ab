// The editor's protocol list and its filters, the list's commands (New, Edit, Delete, Copy, the
// priority buttons), the bottom row (Import, Export, Apply, Save, Cancel, Close), the list's
// notifications and the keyboard and mouse handling before dispatch.
#include "Ylvane/IXMonitorManager.h"
#include "api/config/VGUIControllerManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "base/PrivateFolder.h"
#include "ui/CommonControls.h"
#include "ui/FileDialog.h"
#include "ui/ListCtrl.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPCopy.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/vmonitor/VMonitorLookups.h"

namespace vhpdlglistcommands {

// Ids of the texts that Text reads in the interface language. Some of them are also compared with
// the filters' selected entries, so a filter must be filled from the same ids or its entry is not
// recognised.
constexpr UINT kEmptyNameText = 1062;
constexpr UINT kDeleteText = 1065;
constexpr UINT kPriorityText = 1066;
constexpr UINT kRightsText = 1067;
constexpr UINT kNoneText = 1086;
constexpr UINT kSiteText = 1271;
constexpr UINT kUserText = 1272;
constexpr UINT kAllText = 1375;
constexpr UINT kUnorderedText = 1458;
constexpr UINT kLaterText = 1492;
constexpr UINT kEarlierText = 1493;
// Pairs of caption and pattern separated by bars; the double bar ends the list.
const wchar_t kFileFilter[] = L"XML Files (*.xml)|*.xml|All Files (*.*)|*.*||";
// The two levels as they are stored under kHPLevel. RefreshSearchList reads 3 as the user level
// and any other value as the site level.
constexpr int kSiteLevel = 1;
constexpr int kUserLevel = 3;

CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

IXInfoFromServer* Profile()
{
    return GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
}

bool HasSiteRights()
{
    IXInfoFromServer* profile = Profile();
    return profile != nullptr && profile->IsAdmin() != 0;
}

// Tells whether a protocol is chosen for each monitor or for the whole viewer. RefreshSearchList
// and ApplyEditHP both ask this, so that the protocol shown as current is the one that applying
// would replace.
bool WorksByMonitor()
{
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    return layout != nullptr && layout->GetDisplayMode() != 0;
}


// The filters as the list reads them: upper case, the "all" entries empty.
struct Filters {
    CString level;
    CString modality;
    int station = -1;
    int category = 0;
    CString item;
};

} // namespace vhpdlglistcommands

int CVHPDlg::SelectedRow() const
{
    return m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// The protocol key stored with a row. A row outside the list answers -1, and so does the row of a
// new protocol, which has no key yet; callers that need a stored protocol test for a key of 0 or
// more.
int CVHPDlg::ListKey(int row) const
{
    return row >= 0 && row < m_list.GetItemCount() ? static_cast<int>(static_cast<INT_PTR>(m_list.GetItemData(row))) : -1;
}

// Finds the first row with the key. Passing -1 finds the row of a protocol that has not been
// stored yet.
int CVHPDlg::FindRow(int key) const
{
    for (int row = 0; m_list.GetSafeHwnd() != nullptr && row < m_list.GetItemCount(); ++row)
        if (ListKey(row) == key)
            return row;
    return -1;
}

void CVHPDlg::RemoveRow(int row)
{
    if (row >= 0 && row < m_list.GetItemCount())
        m_list.DeleteItem(row);
}

// Decides whether a protocol passes all filters at once: screen layout, level, modality, station
// and search text. The filters are read from the controls on every call, so the answer always
// follows what the dialog shows.
bool CVHPDlg::IsListed(const _HPRESPONSEINFO& record) const
{
    using namespace vhpdlglistcommands;
    CVHPManager* protocols = Protocols();
    if (protocols == nullptr || !protocols->IsScreenLayoutAccepted(record, GetEditorMonitorCount()))
        return false;
    const CString level = SelectedText(kLevelFilter);
    if (level == Text(kSiteText) && record.UserType != L"SITE")
        return false;
    // The user level lists just the current user's own protocols, not those of other users.
    if (level == Text(kUserText) && (record.UserType != L"SINGLE_USER" || record.UserKey != CVHPManager::CurrentUserKey()))
        return false;
    CString modality = SelectedText(kModalityFilter);
    if (modality == Text(kAllText))
        modality.Empty();
    if (!modality.IsEmpty() && record.Modality.CompareNoCase(modality) != 0)
        return false;
    CComboBox* stations = Combo(kAETitleFilter);
    // The station filter's first entry stands for all stations, so only an index above 0 carries a
    // key. No selection counts as all stations too.
    const int station = stations != nullptr && stations->GetCurSel() > 0
                            ? static_cast<int>(static_cast<INT_PTR>(stations->GetItemData(stations->GetCurSel())))
                            : -1;
    if (station != -1 && record.StationKey != station)
        return false;
    CString item;
    if (CComboBox* items = Combo(kSearchItem))
        items->GetWindowText(item);
    if (item == Text(kAllText))
        item.Empty();
    // The search text is put in upper case and Find minds the case, so a match needs the record's
    // field to hold its text in upper case.
    item.MakeUpper();
    if (item.IsEmpty())
        return true;
    CComboBox* categories = Combo(kSearchCategory);
    const int category = categories != nullptr ? categories->GetCurSel() : 0;
    // Category 1 searches the request name, 2 the study description, and any other value,
    // including no selection, the body parts.
    const CString& field = category == 1 ? record.RequestName : category == 2 ? record.StudyDescription : record.BodyParts;
    return field.Find(item) >= 0;
}

// Appends one record as the last row without testing it against the filters. RefreshSearchList,
// OnNewHP and OnCopyHP count on the new row being the last.
void CVHPDlg::AddRow(const _HPRESPONSEINFO& record)
{
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    const int row = m_list.InsertItem(m_list.GetItemCount(), record.Name.GetString(), -1);
    m_list.SetItemText(row, 1, record.Modality);
    // The row shows a text for an empty body part while the record stays empty, so this column
    // must not be read back as the body part.
    m_list.SetItemText(row, 2, record.BodyParts.IsEmpty() ? vhpdlglistcommands::Text(vhpdlglistcommands::kNoneText)
                                                          : record.BodyParts);
    m_list.SetItemText(row, 3, record.StudyDescription);
    // The key is widened with its sign, so that -1 comes back as -1 from ListKey.
    m_list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<INT_PTR>(record.HPKey)));
}

// Selects a row and runs the same handling as a click on it. A row that is already selected
// changes nothing, as the handler ignores a row whose old state was selected.
void CVHPDlg::SelectRow(int row)
{
    if (m_list.GetSafeHwnd() == nullptr || row < 0 || row >= m_list.GetItemCount())
        return;
    m_list.SetFocus();
    const UINT before = m_list.GetItemState(row, LVIS_SELECTED);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The list tells its parent only of the user's changes.
    OnItemchangedHPList(row, before, LVIS_SELECTED);
}

// Rebuilds the list from the manager's records. With selectCurrent set, the filters are first
// moved to the protocol in use; with 0 they stay as they are and the edited protocol is looked
// for. If it is not listed the first row is selected, and an empty list ends in NonSelectHP.
int CVHPDlg::RefreshSearchList(int selectCurrent)
{
    using namespace vhpdlglistcommands;
    CVHPManager* protocols = Protocols();
    if (m_bInitialised == 0 || protocols == nullptr || m_list.GetSafeHwnd() == nullptr)
        return 0;
    Trace(L"RefreshSearchList Start");
    CVHP* wanted = selectCurrent != 0
                       ? (WorksByMonitor() ? protocols->GetCurrentHPinMonitor(DialogMonitor()) : protocols->GetCurrentHP())
                       : GetEditHP();
    // The key is taken before the list is emptied and refilled, because rows get new indexes and
    // only the key finds the protocol again.
    const int key = wanted != nullptr ? wanted->GetHPKey() : -1;
    if (selectCurrent != 0 && wanted != nullptr) {
        int level = 0;
        wanted->GetDefinitionValue(corbant::kHPLevel, &level, nullptr);
        if (CComboBox* levels = Combo(kLevelFilter)) {
            // An entry the filter does not have falls back to the first one.
            const int at = levels->FindStringExact(-1, Text(level == kUserLevel ? kUserText : kSiteText));
            levels->SetCurSel(at >= 0 ? at : 0);
        }
        CString modality;
        int item = 0;
        wanted->GetDefinitionValue(corbant::kHPItemModality, &item, &modality);
        if (CComboBox* modalities = Combo(kModalityFilter)) {
            const int at = modalities->FindStringExact(-1, modality);
            modalities->SetCurSel(at >= 0 ? at : 0);
        }
    }
    for (UINT id : {kLevelFilter, kModalityFilter, kAETitleFilter, kSearchCategory, kMatchCategory})
        if (CComboBox* combo = Combo(id); combo != nullptr && combo->GetCurSel() < 0 && combo->GetCount() > 0)
            combo->SetCurSel(0);
    CString modality = SelectedText(kModalityFilter);
    CString item;
    if (CComboBox* items = Combo(kSearchItem))
        items->GetWindowText(item);
    CComboBox* stations = Combo(kAETitleFilter);
    const bool station = stations != nullptr && stations->GetCurSel() > 0;
    // Moving priorities makes sense just for a full, unmixed list, so the buttons need the user
    // level, one modality, no station and no search text. User level with CT and nothing else
    // enables them; changing CT to the "all" entry disables them.
    m_bPriorityButtons = SelectedText(kLevelFilter) == Text(kUserText) && !modality.IsEmpty() &&
                                 modality != Text(kAllText) && !station && (item.IsEmpty() || item == Text(kAllText))
                             ? 1
                             : 0;
    EnableItem(kPriorityUp, m_bPriorityButtons);
    EnableItem(kPriorityDown, m_bPriorityButtons);
    m_list.DeleteAllItems();
    // Forgets the old row, since OnItemchangedHPList skips a row equal to m_nListSelection.
    // Without this, selecting the same index in the new list would not load its protocol.
    m_nListSelection = -1;
    int found = -1;
    for (const auto& record : protocols->GetResponseList()) {
        if (record == nullptr || !IsListed(*record))
            continue;
        // The count before AddRow is the index the record is about to get.
        if (key >= 0 && record->HPKey == key)
            found = m_list.GetItemCount();
        AddRow(*record);
    }
    if (found >= 0)
        SelectRow(found);
    else if (m_list.GetItemCount() == 0)
        NonSelectHP();
    else
        SelectRow(0);
    Trace(L"RefreshSearchList End");
    return 1;
}

// Adds one record without rebuilding the list, as OnImportHP does for each file. The row is
// selected when it belongs to the edited protocol; otherwise the first row is.
int CVHPDlg::AddSearchList(const _HPRESPONSEINFO& record)
{
    Trace(L"AddSearchList Start");
    const CVHP* editing = GetEditHP();
    const int key = editing != nullptr ? editing->GetHPKey() : -1;
    if (IsListed(record)) {
        AddRow(record);
        if (record.HPKey == key) {
            SelectRow(m_list.GetItemCount() - 1);
            Trace(L"AddSearchList End");
            return 1;
        }
    }
    if (m_list.GetItemCount() == 0)
        NonSelectHP();
    else
        SelectRow(0);
    Trace(L"AddSearchList End");
    return 1;
}

// Asks what to do with moved priorities before another command goes on: 1 saves them, any other
// answer rolls them back. The result is 0 if the dialog was closed while the question was open,
// and callers must then stop touching it.
int CVHPDlg::SettlePriorities()
{
    using namespace vhpdlglistcommands;
    CVHPManager* protocols = Protocols();
    if (m_bPriorityChanged == 0 || protocols == nullptr)
        return 1;
    if (ShowMessage(Text(kPriorityText), 1) == 1) {
        protocols->SavePriority();
        m_bPriorityChanged = 0;
    } else {
        protocols->RollbackPriority();
    }
    return m_bInitialised;
}

// Tells whether the user may change the protocol with this key. Edit and Delete both ask it, from
// the buttons and from the keyboard.
int CVHPDlg::HasRights(int key) const
{
    CVHPManager* protocols = vhpdlglistcommands::Protocols();
    if (protocols == nullptr)
        return 0;
    const bool listed = std::any_of(protocols->GetResponseList().begin(), protocols->GetResponseList().end(),
                                    [key](const auto& r) { return r != nullptr && r->HPKey == key; });
    // A protocol outside the manager's list is not checked.
    return !listed || protocols->IsCanModify(key) != 0 ? 1 : 0;
}

// Fills the historic order list. The choice is kept as item data: 1 to 15 for the later entries,
// -1 to -5 for the earlier ones, and -100 and -300 for the first two, which lie outside both
// ranges.
void CVHPDlg::FillHistoricOrders()
{
    using namespace vhpdlglistcommands;
    CComboBox* orders = Combo(kHistoricOrder);
    if (orders == nullptr)
        return;
    orders->ResetContent();
    const auto add = [orders](const CString& text, int data) {
        // AddString returns the index the entry really got, so the data stays with its text even
        // if the combo sorts.
        orders->SetItemData(orders->AddString(text), static_cast<DWORD_PTR>(static_cast<INT_PTR>(data)));
    };
    add(Text(kNoneText), -100);
    add(Text(kUnorderedText), -300);
    for (int i = 1; i <= 15; ++i) {
        CString text;
        text.Format(L"%s %d", static_cast<LPCWSTR>(Text(kLaterText)), i);
        add(text, i);
    }
    for (int i = 1; i <= 5; ++i) {
        CString text;
        text.Format(L"%s %d", static_cast<LPCWSTR>(Text(kEarlierText)), i);
        add(text, -i);
    }
    // Gives the entries the height RecalcLayout gives them, g - 7. At scale 1.5, -37.5 is cut to
    // -37 and the height is 30.
    const int height = -7 - static_cast<int>(m_fScale * -25.0f);
    orders->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
    orders->SendMessage(CB_SETITEMHEIGHT, 0, height);
    orders->SetCurSel(0);
}

// Settles what is pending, then creates a default protocol, gives it to the manager and shows it
// as a new row. The checks come first, so that a refusal leaves neither a protocol nor a row
// behind.
int CVHPDlg::OnNewHP()
{
    using namespace vhpdlglistcommands;
    CVHPManager* protocols = Protocols();
    if (SettlePriorities() == 0 || protocols == nullptr)
        return 1;
    if (m_nMode == kModeEdit)
        if (CVHP* editing = GetEditHP()) {
            CString name;
            editing->GetDefinitionValue(corbant::kHPName, &name, nullptr);
            if (name.IsEmpty()) {
                ShowMessage(Text(kEmptyNameText), 2);
                ChangeMode(kModeView);
            } else {
                SaveHP(1);
            }
            // SaveHP can let the dialog be closed before it returns, so the dialog is tested again
            // before going on.
            if (m_bInitialised == 0)
                return 1;
        }
    const bool site = SelectedText(kLevelFilter) == Text(kSiteText);
    if (site && !HasSiteRights()) {
        ShowMessage(Text(kRightsText), 2);
        return 0;
    }
    auto protocol = std::make_unique<CVHP>();
    protocol->MakeDefaultHP(GetEditorMonitorCount());
    if (site) {
        int level = kSiteLevel;
        protocol->SetDefinitionValue(corbant::kHPLevel, &level, nullptr);
        protocol->SetGroupKey(kSiteLevel);
    }
    // release passes the protocol to the manager. From here it is reached through GetNewHP, and
    // NewHP(nullptr) is how the other methods discard it.
    protocols->NewHP(protocol.release());
    if (auto* gui = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager)) {
        gui->GetToolbarPreset(protocols->GetTBDataManager(), CString(), 1, 1);
        gui->GetToolbarPreset(protocols->GetTBDataManager(), CString(), 2, 1);
    }
    // The frames' toolboxes follow the reset presets at once, not only frames built later.
    if (auto* layout = dynamic_cast<CVLayoutManager*>(
            GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)))
        layout->UpdateToolboxes(protocols->GetTBDataManager());
    ChangeMode(kModeNew);
    CVHP* created = protocols->GetNewHP();
    int item = 0;
    CString modality = SelectedText(kMatchModality);
    if (modality.IsEmpty())
        created->GetDefinitionValue(corbant::kHPItemModality, &item, &modality);
    CString bodyPart;
    CString description;
    CString request;
    created->GetDefinitionValue(corbant::kHPItemRegionCode, &item, &bodyPart);
    created->GetDefinitionValue(corbant::kHPStudyDescription, &description, nullptr);
    created->GetDefinitionValue(corbant::kHPRequestName, &request, nullptr);
    CString name;
    // With modality CT and two monitors the name is "CT-2-New HP".
    name.Format(L"%s-%d-New HP", static_cast<LPCWSTR>(modality), GetEditorMonitorCount());
    created->SetDefinitionValue(corbant::kHPName, &name, nullptr);
    _HPRESPONSEINFO row;
    // The protocol has no key before it is stored. FindRow(-1) finds its row again when it is
    // dropped.
    row.HPKey = -1;
    row.Name = name;
    row.Modality = modality;
    row.BodyParts = bodyPart;
    row.StudyDescription = description;
    AddRow(row);
    created->SetDefinitionValue(corbant::kHPItemModality, &item, &modality);
    created->SetDefinitionValue(corbant::kHPItemRegionCode, &item, &bodyPart);
    created->SetDefinitionValue(corbant::kHPStudyDescription, &description, nullptr);
    created->SetDefinitionValue(corbant::kHPRequestName, &request, nullptr);
    m_list.SetFocus();
    // The row is selected without SelectRow, so the selection handler does not run. That is why
    // m_nListSelection is set here and RefreshMonitor is called directly.
    m_list.SetItemState(m_list.GetItemCount() - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_nListSelection = m_list.GetItemCount() - 1;
    RefreshMonitor();
    FillHistoricOrders();
    return 1;
}

// Copies the selected protocol into a new one that is edited like a fresh one. Users with site
// rights first choose the level of the copy; cancelling there leaves everything as it was.
int CVHPDlg::OnCopyHP()
{
    using namespace vhpdlglistcommands;
    CVHPManager* protocols = Protocols();
    CString group = SelectedText(kLevelFilter);
    if (HasSiteRights()) {
        CVHPCopy chooser(this);
        chooser.SetSelection(group);
        if (DOMODAL(&chooser) != IDOK)
            return 1;
        group = chooser.GetSelection();
    }
    if (SettlePriorities() == 0 || protocols == nullptr)
        return 1;
    if (m_nMode == kModeEdit) {
        SaveHP(1);
        if (m_bInitialised == 0)
            return 1;
    }
    // The row is read after the questions and the save, since these can change the selection.
    const int row = SelectedRow();
    if (row < 0)
        return 0;
    // Without site rights the copy is always at user level, whatever the level filter shows.
    const int level = HasSiteRights() && group == Text(kSiteText) ? kSiteLevel : kUserLevel;
    protocols->CopyHP(ListKey(row), m_list.GetItemText(row, 0), level);
    ChangeMode(kModeNew);
    CVHP* copy = GetEditHP();
    if (copy == nullptr)
        return 0;
    CComboBox* stations = Combo(kStation);
    // The station comes from the editor's station list, not the filter. Its first entry, or no
    // selection, is stored as -1.
    int station = stations != nullptr && stations->GetCurSel() > 0
                      ? static_cast<int>(static_cast<INT_PTR>(stations->GetItemData(stations->GetCurSel())))
                      : -1;
    copy->SetDefinitionValue(corbant::kHPStationKey, &station, nullptr);
    _HPRESPONSEINFO record;
    copy->GetDefinitionValue(corbant::kHPName, &record.Name, nullptr);
    int item = 0;
    record.Modality = SelectedText(kMatchModality);
    if (record.Modality.IsEmpty())
        copy->GetDefinitionValue(corbant::kHPItemModality, &item, &record.Modality);
    copy->GetDefinitionValue(corbant::kHPItemRegionCode, &item, &record.BodyParts);
    copy->GetDefinitionValue(corbant::kHPStudyDescription, &record.StudyDescription, nullptr);
    AddRow(record);
    m_list.SetFocus();
    m_list.SetItemState(m_list.GetItemCount() - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_nListSelection = m_list.GetItemCount() - 1;
    RefreshMonitor();
    return 1;
}

// Moves the selected protocol one row up or down and swaps its priority with the neighbour's. The
// change stays pending through m_bPriorityChanged until SettlePriorities or DeleteHP saves it or
// rolls it back.
int CVHPDlg::OnMovePriority(int up)
{
    CVHPManager* protocols = vhpdlglistcommands::Protocols();
    const int row = SelectedRow();
    if (protocols == nullptr || row < 0)
        return 0;
    const int target = up != 0 ? row - 1 : row + 1;
    int upper = -1;
    int lower = -1;
    if (target >= 0 && target < m_list.GetItemCount()) {
        // The keys are read before the row is deleted, as the indexes shift afterwards. Moving row
        // 2 up takes row 1 as upper and row 2 as lower.
        upper = ListKey(std::min(row, target));
        lower = ListKey(std::max(row, target));
        CString texts[4];
        for (int c = 0; c < 4; ++c)
            texts[c] = m_list.GetItemText(row, c);
        const DWORD_PTR data = m_list.GetItemData(row);
        m_list.DeleteItem(row);
        // Inserting at target is right both ways. Moving row 1 down to 2, the deletion turns old
        // row 2 into row 1, and the moved row goes behind it at 2.
        const int at = m_list.InsertItem(target, texts[0].GetString(), -1);
        for (int c = 1; c < 4; ++c)
            m_list.SetItemText(at, c, texts[c]);
        m_list.SetItemData(at, data);
        m_list.SetItemState(at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Keeps the remembered row in step with the moved one, so the move is not taken for the
        // choice of another protocol.
        m_nListSelection = at;
    }
    protocols->SwapPriority(upper, lower);
    m_bPriorityChanged = 1;
    return 1;
}

// Handles the notifications of the filters and the list's buttons. A result of 0 means the message
// is not handled here and is left to the caller.
int CVHPDlg::ProcessHPListMsg(WPARAM command, LPARAM data)
{
    using namespace vhpdlglistcommands;
    (void)data;
    const UINT id = LOWORD(command);
    const UINT code = HIWORD(command);
    const bool clicked = code == BN_CLICKED;
    switch (id) {
    case kLevelFilter:
    case kModalityFilter:
    case kSearchItem:
    case kAETitleFilter:
        if (code != CBN_SELCHANGE)
            return id == kSearchItem ? 0 : 1;
        TraceControl(L"ProcessHPListMsg", id, true);
        // Pending priorities and the edited protocol are dealt with before the list is rebuilt,
        // because the rebuild selects a row and with it another protocol. If either step answers
        // 0, the list is left alone.
        if (SettlePriorities() != 0 && FinishEditHP() != 0) {
            ChangeMode(kModeView);
            RefreshSearchList(0);
        }
        TraceControl(L"ProcessHPListMsg", id, false);
        return 1;
    case kSearchCategory:
        if (code == CBN_SELCHANGE)
            if (CComboBox* items = Combo(kSearchItem)) {
                // Changing the category only refills the search field; the list follows when an
                // entry is chosen or Return is pressed. Category 0 offers the body parts, the
                // others leave the field empty for typing.
                items->ResetContent();
                items->SetWindowText(L"");
                CComboBox* categories = Combo(kSearchCategory);
                if (categories != nullptr && categories->GetCurSel() == 0) {
                    items->AddString(Text(kAllText));
                    if (CVHPManager* protocols = Protocols())
                        for (int place = 0;; ++place) {
                            int key = -1;
                            CString name;
                            const int more = protocols->GetBodypart(place, &key, &name);
                            // The name is added before the end is tested, so the entry returned
                            // together with 0 is not lost.
                            if (!name.IsEmpty())
                                items->SetItemData(items->AddString(name), static_cast<DWORD_PTR>(static_cast<INT_PTR>(key)));
                            if (more == 0)
                                break;
                        }
                    items->SetCurSel(0);
                }
            }
        return 1;
    case kNew:
    case kEdit:
    case kDelete:
    case kCopy:
    case kPriorityUp:
    case kPriorityDown: break;
    default: return 0;
    }
    if (!clicked)
        return 1;
    TraceControl(L"ProcessHPListMsg", id, true);
    int result = 1;
    if (id == kNew) {
        result = OnNewHP();
    } else if (id == kEdit || id == kDelete) {
        // After a deletion the next protocol often moves up to the same index. Forgetting the row
        // lets DeleteHP select it without the handler taking it for the old one.
        if (id == kDelete)
            m_nListSelection = -1;
        const int row = SelectedRow();
        if (row < 0) {
            result = 0;
        } else if (HasRights(ListKey(row)) == 0) {
            ShowMessage(Text(kRightsText), 2);
            result = 0;
        } else if (id == kEdit) {
            ChangeMode(kModeEdit);
        } else {
            DeleteHP();
            ChangeMode(kModeView);
        }
    } else if (id == kCopy) {
        result = OnCopyHP();
    } else {
        result = OnMovePriority(id == kPriorityUp ? 1 : 0);
    }
    TraceControl(L"ProcessHPListMsg", id, false);
    return result != 0 ? 1 : 1;
}

// Takes down all preview windows. Each observer is detached first, so that m_pUIParam does not
// notify a preview that is gone, and the list is cleared only after the windows are destroyed.
void CVHPDlg::DestroyPreviews()
{
    for (auto& wnd : m_monitorWnds)
        if (wnd != nullptr) {
            if (m_pUIParam != nullptr)
                m_pUIParam->Detach(wnd->GetObserver());
            if (wnd->GetSafeHwnd() != nullptr)
                wnd->DestroyWindow();
        }
    m_monitorWnds.clear();
}

// Leaves the editor with no protocol: the previews go, the manager's selection becomes -1, and
// RefreshMonitor then runs on that state. Used whenever the list turns out empty.
int CVHPDlg::NonSelectHP()
{
    Trace(L"NonSelectHP Start");
    DestroyPreviews();
    if (CVHPManager* protocols = vhpdlglistcommands::Protocols())
        protocols->SelectCurrentHP(-1);
    RefreshMonitor();
    Trace(L"NonSelectHP End");
    return 1;
}

// Deletes the selected protocol after a confirmation and moves the selection to its neighbour.
// Rights are not checked here; both callers ask HasRights first.
int CVHPDlg::DeleteHP()
{
    using namespace vhpdlglistcommands;
    CVHPManager* protocols = Protocols();
    if (protocols == nullptr)
        return 0;
    Trace(L"DeleteHP Start");
    // The dialog can be closed while the question is open, so the flag is tested together with the
    // answer.
    if (ShowMessage(Text(kDeleteText), 1) != 1 || m_bInitialised == 0) {
        Trace(L"DeleteHP End");
        return 0;
    }
    if (m_bPriorityChanged != 0) {
        if (ShowMessage(Text(kPriorityText), 1) == 1) {
            protocols->SavePriority();
            m_bPriorityChanged = 0;
        } else {
            protocols->RollbackPriority();
        }
    }
    const int row = SelectedRow();
    if (row < 0) {
        Trace(L"DeleteHP End");
        return 0;
    }
    // The row goes only after the store has confirmed the deletion, so a failed one stays listed.
    if (protocols->DeleteHPToDB(ListKey(row), m_list.GetItemText(row, 0)) == 1) {
        m_list.DeleteItem(row);
        m_list.SetFocus();
        // Deleting row 3 of six selects row 3 again, now the former row 4; deleting the last row,
        // 5, selects 4. With no rows left next is -1 and nothing is selected.
        const int next = std::min(row, m_list.GetItemCount() - 1);
        if (next >= 0) {
            // The manager's selection moves on before SelectRow, whose handler compares the row's
            // key with the protocol being edited and finishes the edit when they differ.
            if (m_nMode == kModeEdit && ListKey(next) >= 0)
                protocols->SelectCurrentHP(ListKey(next));
            SelectRow(next);
        }
    }
    if (m_list.GetItemCount() == 0)
        NonSelectHP();
    FillModalityFilter();
    Trace(L"DeleteHP End");
    return 1;
}

// Ends a running edit before another protocol or filter is shown: it saves, or drops a new
// protocol that has no name or could not be saved. The result is 0 only when the dialog was closed
// meanwhile; a failed save still answers 1.
int CVHPDlg::FinishEditHP()
{
    using namespace vhpdlglistcommands;
    CVHP* editing = GetEditHP();
    if (editing == nullptr || (m_nMode != kModeNew && m_nMode != kModeEdit))
        return 1;
    CVHPManager* protocols = Protocols();
    CString name;
    GetDlgItemText(kNameSuffix, name);
    // Kept from the start, because the steps below can change m_nMode.
    const bool isNew = m_nMode == kModeNew;
    const auto dropNew = [this, protocols, editing] {
        // The row is looked up through editing first, since NewHP(nullptr) gives up the protocol
        // that editing points to.
        RemoveRow(FindRow(editing->GetHPKey()));
        if (protocols != nullptr)
            protocols->NewHP(nullptr);
    };
    if (name.IsEmpty()) {
        ShowMessage(Text(kEmptyNameText), 2);
        if (isNew)
            dropNew();
        ChangeMode(kModeView);
    } else if (SaveHP(1) == 0) {
        if (isNew)
            dropNew();
        else
            ChangeMode(kModeView);
    }
    // A new protocol that still has no key after the editor returned to view mode was not stored,
    // so the manager lets go of it.
    if (isNew && m_nMode == kModeView && protocols != nullptr && protocols->GetNewHP() != nullptr &&
        protocols->GetNewHP()->GetHPKey() < 0)
        protocols->NewHP(nullptr);
    return m_bInitialised != 0 ? 1 : 0;
}

// Loads the protocol of a newly selected row. Changes that are not a fresh selection are ignored,
// as is a row equal to m_nListSelection, which keeps repeated notifications from reading the
// protocol again.
void CVHPDlg::OnItemchangedHPList(int item, UINT oldState, UINT newState)
{
    CVHPManager* protocols = vhpdlglistcommands::Protocols();
    if (protocols == nullptr || item < 0 || item >= m_list.GetItemCount() || (newState & LVIS_SELECTED) == 0 ||
        (oldState & LVIS_SELECTED) != 0)
        return;
    const int row = SelectedRow() >= 0 ? SelectedRow() : item;
    if (row == m_nListSelection)
        return;
    m_nListSelection = row;
    // The key is taken before the edit is finished, because finishing can remove the new
    // protocol's row and shift the others.
    const int key = ListKey(row);
    if (m_nMode == kModeNew || m_nMode == kModeEdit) {
        CVHP* editing = GetEditHP();
        // A row without a key, or the row of the edited protocol itself, does not end the edit.
        if (editing != nullptr && key >= 0 && key != editing->GetHPKey())
            if (FinishEditHP() == 0)
                return;
    }
    // The mode is tested again rather than in an else, since FinishEditHP may just have returned
    // to view mode and the chosen protocol then has to be fetched.
    if (m_nMode == kModeView) {
        CVHP* fetched = key >= 0 ? protocols->GetHPFromDB(key, GetEditorMonitorCount()) : nullptr;
        // A protocol already read stays selectable when the fetch brings nothing newer.
        if (fetched == nullptr && key >= 0)
            fetched = protocols->FindHP(key);
        protocols->SelectCurrentHP(fetched != nullptr ? key : -1);
    }
    RefreshMonitor();
    m_list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Makes the shown protocol the current one, for this dialog's monitor or for the whole viewer.
// With notify set, the host is told afterwards, so that it finds the new choice in place.
void CVHPDlg::ApplyEditHP(int notify)
{
    CVHPManager* protocols = vhpdlglistcommands::Protocols();
    const CVHP* chosen = GetEditHP();
    if (protocols != nullptr && chosen != nullptr) {
        if (vhpdlglistcommands::WorksByMonitor())
            protocols->SetCurrentHPinMonitor(DialogMonitor(), chosen->GetHPKey(), 1);
        else
            protocols->SetCurrentHP(chosen->GetHPKey(), 0);
    }
    if (notify != 0)
        if (CVLayoutManager* layout = vmonitorlookups::LayoutManager())
            layout->NotifyHostLayoutChanged(layout->HasHPInAnyMonitor());
}

void CVHPDlg::ApplySelected(int notify)
{
    ApplyEditHP(notify);
}

void CVHPDlg::OnDblclkHPList(int item)
{
    if (item < 0 || item >= m_list.GetItemCount())
        return;
    const int saved = SaveHP(0);
    // Goes on after a save, or in view mode also when SaveHP answers -1. In the other modes -1
    // keeps the dialog open, so an unsaved protocol is not applied.
    if (saved != 1 && !(saved == -1 && m_nMode == kModeView))
        return;
    // The host is told as Apply tells it, so it lays the protocol out.
    ApplyEditHP(1);
    EndDialog(IDOK);
}

// Gives up the current edit but keeps the dialog open. A new protocol disappears with its row; an
// edited one is shown again through RefreshMonitor.
int CVHPDlg::OnCancelHP()
{
    CVHPManager* protocols = vhpdlglistcommands::Protocols();
    if (m_nMode == kModeNew) {
        const CVHP* editing = GetEditHP();
        const int row = editing != nullptr ? FindRow(editing->GetHPKey()) : -1;
        if (row >= 0) {
            RemoveRow(row);
            if (protocols != nullptr)
                protocols->NewHP(nullptr);
            ChangeMode(kModeView);
            // The neighbour may take over the removed row's index, and SelectRow would do nothing
            // if that index were still remembered. Cancelling the last row, 5, leaves five rows
            // and selects 4.
            m_nListSelection = -1;
            if (m_list.GetItemCount() > 0)
                SelectRow(std::min(row, m_list.GetItemCount() - 1));
            else
                RefreshMonitor();
        }
        m_nListSelection = -1;
        if (m_list.GetItemCount() == 0)
            DestroyPreviews();
    } else if (m_nMode == kModeEdit) {
        RefreshMonitor();
        ChangeMode(kModeView);
    }
    return 1;
}

// Imports one or more files as protocols. A new protocol still open is saved first, or dropped if
// that fails, so that only one unsaved protocol can exist.
int CVHPDlg::OnImportHP()
{
    using namespace vhpdlglistcommands;
    CVHPManager* protocols = Protocols();
    if (protocols == nullptr)
        return 1;
    bool renew = true;
    if (m_nMode == kModeNew && SaveHP(1) == 0) {
        if (m_bInitialised == 0)
            return 1;
        // The unsaved protocol is the last row, as AddRow put it there.
        RemoveRow(m_list.GetItemCount() - 1);
        m_nListSelection = -1;
        protocols->NewHP(nullptr);
        ChangeMode(kModeView);
    }
    CFileDialog open(TRUE, L"*.xml", UserDataFolder() + L"*.xml",
                     OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFileFilter, this);
    if (DOMODAL(&open) == IDOK) {
        POSITION position = open.GetStartPosition();
        while (position != nullptr) {
            const CString path = open.GetNextPathName(position);
            // An import goes to the site level only when the filter shows that level and the user
            // has site rights; otherwise it becomes the user's own.
            const int level = SelectedText(kLevelFilter) == Text(kSiteText) && HasSiteRights() ? kSiteLevel : kUserLevel;
            _HPRESPONSEINFO record;
            // Only a protocol the store took, under the key it gave, becomes a row.
            if (protocols->ImportHP(path, record, level) == 1 && record.HPKey >= 0) {
                AddSearchList(record);
                renew = false;
            }
        }
    }
    if (renew) {
        if (m_list.GetItemCount() > 1)
            SelectRow(m_list.GetItemCount() - 1);
        else
            NonSelectHP();
    }
    return 1;
}

// Exports the protocol the manager has selected, and proposes its name as the file name. With
// nothing selected no dialog opens.
int CVHPDlg::OnExportHP()
{
    using namespace vhpdlglistcommands;
    CVHPManager* protocols = Protocols();
    CVHP* selected = protocols != nullptr ? protocols->GetCurSelHP() : nullptr;
    if (selected == nullptr)
        return 1;
    CString name;
    selected->GetDefinitionValue(corbant::kHPName, &name, nullptr);
    CFileDialog save(FALSE, L"*.xml", UserDataFolder() + name + L".xml",
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kFileFilter, this);
    if (DOMODAL(&save) == IDOK) {
        POSITION position = save.GetStartPosition();
        while (position != nullptr)
            protocols->ExportHP(save.GetNextPathName(position));
    }
    return 1;
}

// Handles the bottom row. Clicks of other controls answer 0, so the caller can pass them on.
int CVHPDlg::ProcessHPFileMsg(WPARAM command, LPARAM data)
{
    (void)data;
    const UINT id = LOWORD(command);
    if (HIWORD(command) != BN_CLICKED)
        return 0;
    static constexpr UINT kOwn[] = {kApply, kSave, kCancel, kClose, kImport, kExport};
    if (std::find(std::begin(kOwn), std::end(kOwn), id) == std::end(kOwn))
        return 0;
    TraceControl(L"ProcessHPFileMsg", id, true);
    if (id == kApply) {
        if (SettlePriorities() != 0) {
            // View mode has nothing to save and counts as saved. In the other modes the dialog
            // stays open unless SaveHP answers 1.
            const int saved = m_nMode == kModeView ? 1 : SaveHP(0);
            // An unsaved, changed protocol is never applied.
            if (saved == 1) {
                ApplyEditHP(1);
                EndDialog(IDOK);
            }
        }
    } else if (id == kSave) {
        if (SettlePriorities() != 0 && m_nMode != kModeView) {
            CString name;
            GetDlgItemText(kNameSuffix, name);
            if (name.IsEmpty())
                ShowMessage(vhpdlglistcommands::Text(vhpdlglistcommands::kEmptyNameText), 2);
            else if (SaveHP(0) == 1)
                RefreshSearchList(0);
        }
    } else if (id == kCancel) {
        OnCancelHP();
    } else if (id == kClose) {
        if (SettlePriorities() != 0) {
            if (m_nMode == kModeNew)
                SaveHP(1);
            // The timer is stopped and the panel reset before EndDialog, so that no tick reaches a
            // dialog that is closing. Clearing m_bInitialised tells methods still waiting on a
            // message that they must stop.
            KillTimer(1);
            ResetVPWindow();
            m_bInitialised = 0;
            EndDialog(IDCANCEL);
        }
    } else if (id == kImport) {
        OnImportHP();
    } else {
        OnExportHP();
    }
    TraceControl(L"ProcessHPFileMsg", id, false);
    return 1;
}

// Closing by the window's frame takes the same steps as the Close button. Here a result of 0 from
// SettlePriorities does not stop the closing, but the flag is tested before a new protocol is
// saved.
void CVHPDlg::OnClose()
{
    Trace(L"ProcessHPFileMsg::OnClose Start");
    SettlePriorities();
    if (m_bInitialised != 0 && m_nMode == kModeNew)
        SaveHP(1);
    Trace(L"ProcessHPFileMsg::OnClose End");
    KillTimer(1);
    ResetVPWindow();
    m_bInitialised = 0;
    EndDialog(IDCANCEL);
}

BOOL CVHPDlg::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        CComboBox* items = Combo(kSearchItem);
        const HWND focus = ::GetFocus();
        // In an editable combo the focus is on its inner edit window, whose parent is the combo,
        // so both are accepted.
        if (items != nullptr && focus != nullptr &&
            (focus == items->GetSafeHwnd() || ::GetParent(focus) == items->GetSafeHwnd())) {
            if (FinishEditHP() != 0) {
                ChangeMode(kModeView);
                RefreshSearchList(0);
            }
        }
        // Return is consumed wherever the focus is, so it does not press the dialog's default
        // button and close the editor.
        return TRUE;
    }
    // Gives the index of the preview that owns the window, or -1. A disabled preview is treated as
    // no preview, both by its window state and by its own flag.
    const auto previewOf = [this](HWND target) -> int {
        for (int i = 0; i < GetMonitorWndCount(); ++i)
            if (CVHPMonitorWnd* wnd = GetMonitorWnd(i);
                wnd != nullptr && wnd->GetSafeHwnd() == target && wnd->IsWindowEnabled() && wnd->IsEnabled() != 0)
                return i;
        return -1;
    };
    if (msg->message == WM_LBUTTONDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 && previewOf(msg->hwnd) >= 0 &&
        m_pUIParam != nullptr) {
        m_pUIParam->SetMode(1);
        CRect client;
        ::GetClientRect(msg->hwnd, &client);
        // The coordinates are signed 16 bit values. Without the casts to short, a negative one
        // would turn into a large positive number.
        const POINT point{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
        m_pUIParam->AddVirtualMonitorAt(previewOf(msg->hwnd), client, point);
        // The information, the series part and the property part are refreshed after the virtual
        // monitor has been added, so that all of them show it.
        RefreshMonitorInfo();
        RefreshSM();
        RefreshVP();
        return TRUE;
    }
    // Releasing Ctrl ends the mode its click started. The message is not consumed and goes on
    // through the normal handling.
    if (msg->message == WM_KEYUP && msg->wParam == VK_CONTROL && m_pUIParam != nullptr && m_pUIParam->GetMode() == 1)
        m_pUIParam->SetMode(2);
    // Reacts to the key's release, which comes once, while a held key repeats its press. The
    // Delete button's state decides whether the key works.
    if (msg->message == WM_KEYUP && msg->wParam == VK_DELETE && m_list.GetItemCount() > 0 && Item(kDelete) != nullptr &&
        Item(kDelete)->IsWindowEnabled()) {
        wchar_t className[32] = {};
        ::GetClassNameW(::GetFocus(), className, 32);
        const CString kind(className);
        // In a text field the key belongs to the text, not to the list. The field has already
        // acted on the press, so consuming the release takes nothing from it.
        if (kind.CompareNoCase(L"Edit") == 0 || kind.CompareNoCase(L"ComboBox") == 0 || kind.Find(L"RichEdit") >= 0)
            return TRUE;
        m_nListSelection = -1;
        const int row = SelectedRow();
        if (row >= 0) {
            if (HasRights(ListKey(row)) == 0) {
                ShowMessage(vhpdlglistcommands::Text(vhpdlglistcommands::kRightsText), 2);
            } else {
                DeleteHP();
                ChangeMode(kModeView);
            }
            return TRUE;
        }
    }
    return CEXDialog::PreTranslateMessage(msg);
}
