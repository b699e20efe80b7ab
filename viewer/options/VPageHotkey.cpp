/*
 * Lists the actions of one module with their keys and lets the user assign, remove or reset them.
 * Window messages enter through OnCommand and OnNotify, which pass them to the handlers. The
 * handlers share m_strCategory, the chosen module, and use the selected command row as an index
 * into that module's action list, so the two must keep the same order. Edits change the key map's
 * own entries and are followed by WriteKeyMap. Two flags record whether a reset or a later edit
 * came last, and OnOK uses them to choose what to store.
 */
#include "viewer/options/VPageHotkey.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XBufferDC.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/module/ViewerMLSupport.h"

IMPLEMENT_DYNCREATE(CVPageHotkey, CXPropertyPage)

namespace vpagehotkey {

constexpr UINT kPageTheme = 909000022, kButtonTheme = 901000022, kListTheme = 902000022;
constexpr UINT kEditTheme = 904000022, kViewTheme = 907000022;
constexpr UINT kPageColour = 100001200;
// OnAssign compares the chosen category with this name to decide how widely it looks for another
// holder of the key.
constexpr const wchar_t* kSystem = L"SYSTEM";
constexpr const wchar_t* kAlreadyAssigned = L"Already assigned key.";
constexpr const wchar_t* kReplaceAsk = L"Already assigned key, continue anyway?";
constexpr const wchar_t* kResetAsk = L"Return every key to its default? Your own keys are removed when you press OK.";
constexpr int kOneButton = 2, kYesNo = 1;
// The list view's grid-line style, which the platform's list draws.
constexpr DWORD kGridLines = 0x00000001;

using Page = CVPageHotkey;

void RegisterTemplate()
{
    // The static initialiser runs once, when the first page is constructed, so later pages reuse
    // the registered template.
    static const bool registered = [] {
        CDialogTemplate t(L"Hot keys", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 300, 250, L"Tahoma", 8);
        t.LText(L"Category", Page::kCategoryLabel, 10, 10, 60, 10);
        t.ComboBox(Page::kCategory, 10, 22, 160, 13, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
        t.LText(L"Command", Page::kCommandLabel, 10, 42, 60, 10);
        t.Control(L"", Page::kCommands, L"SysListView32",
                  LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 10, 54, 180,
                  186);
        t.LText(L"Current key", Page::kCurrentKeyLabel, 198, 42, 90, 10);
        t.Control(L"", Page::kCurrentKey, L"SysListView32",
                  LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP |
                      WS_VISIBLE,
                  198, 54, 94, 40);
        t.PushButton(L"Remove", Page::kRemove, 242, 98, 50, 14, WS_TABSTOP);
        t.LText(L"Press new shortcut", Page::kNewShortcutLabel, 198, 122, 94, 10);
        t.EditText(Page::kShortcut, 198, 134, 94, 13, ES_AUTOHSCROLL | WS_TABSTOP);
        t.LText(L"", Page::kAssignedTo, 198, 150, 94, 28);
        t.PushButton(L"Assign", Page::kAssign, 242, 180, 50, 14, WS_TABSTOP);
        t.PushButton(L"Set as default", Page::kSetDefault, 222, 226, 70, 14, WS_TABSTOP);
        AfxRegisterDialogTemplate(Page::kTemplateId, t);
        return true;
    }();
    (void)registered;
}

// Gives DoModal's result. For the yes/no type the callers treat IDOK as Yes and anything else as
// No.
int AskUser(const CString& text, int type, CWnd* parent)
{
    CXMsgBox box(text, type, parent);
    return static_cast<int>(box.DoModal());
}

} // namespace vpagehotkey

// The comma expression registers the template before the base class receives its id, which an
// initialiser placed later could not do.
CVPageHotkey::CVPageHotkey() : CXPropertyPage((vpagehotkey::RegisterTemplate(), kTemplateId)) {}

// The argument is ignored; the page is the same as the default one.
CVPageHotkey::CVPageHotkey(int) : CVPageHotkey() {}

// The cast relies on the registered object being a CVUIMapManager. The result can be null, and
// callers check it before use.
CVUIMapManager* CVPageHotkey::KeyMap()
{
    return static_cast<CVUIMapManager*>(GetViewerObject<IVUIMapManager>(corbant::kViewerUIMapManager));
}

void CVPageHotkey::DoDataExchange(CDataExchange* dx)
{
    CXPropertyPage::DoDataExchange(dx);
    BindControls();
    CRect rect;
    GetWindowRect(&rect);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    // The zoom is set only when a monitor holds the page's centre; a ratio of 1.5 becomes 150
    // percent.
    if (monitors != nullptr && monitors->GetMonitorAtPoint(rect.CenterPoint().x, rect.CenterPoint().y) != nullptr)
        SetZoomPercent(static_cast<int>(GetResRatio(rect.CenterPoint()) * 100));
}

void CVPageHotkey::BindControls()
{
    // Both DoDataExchange and OnInitDialog come here, so a control that already has a window is
    // skipped; subclassing it a second time would fail.
    const struct {
        CWnd& control;
        UINT id;
    } controls[] = {{m_categories, kCategory},  {m_commands, kCommands}, {m_currentKey, kCurrentKey},
                    {m_shortcut, kShortcut},    {m_buttons[0], kAssign}, {m_buttons[1], kRemove},
                    {m_buttons[2], kSetDefault}};
    for (const auto& c : controls)
        if (c.control.GetSafeHwnd() == nullptr)
            c.control.SubclassDlgItem(c.id, this);
}

void CVPageHotkey::ApplyThemes()
{
    namespace h = vpagehotkey;
    // The parent's rectangle is preferred when it has a window, so the themes come from the
    // monitor the parent is on. Without a resource manager the controls keep their present look.
    CRect rect;
    const CWnd* parent = GetParent();
    (parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : static_cast<const CWnd*>(this))
        ->GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    m_categories.SetTheme(resources->GetTheme(h::kListTheme));
    m_commands.SetTheme(resources->GetTheme(h::kViewTheme));
    m_currentKey.SetTheme(resources->GetTheme(h::kViewTheme));
    m_shortcut.SetTheme(resources->GetTheme(h::kEditTheme));
    for (CEXButton& button : m_buttons)
        button.SetTheme(resources->GetTheme(h::kButtonTheme));
}

BOOL CVPageHotkey::OnInitDialog()
{
    CRect rect;
    const CWnd* parent = GetParent();
    (parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : static_cast<const CWnd*>(this))
        ->GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint())))
        SetTheme(resources->GetTheme(vpagehotkey::kPageTheme));
    CXPropertyPage::OnInitDialog();
    BindControls();
    ApplyThemes();
    m_commands.SetExtendedStyle(LVS_EX_FULLROWSELECT | vpagehotkey::kGridLines);
    m_currentKey.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // Sets m_strCategory, which FillCommandList needs at the end of this method. The columns are
    // inserted in between because that call writes the key into column 1.
    FillCategories();
    CRect client;
    m_commands.GetClientRect(&client);
    // The division comes first and rounds down: a width of 100 gives 66 for the name, and the key
    // column takes the remaining 34.
    const int name = client.Width() / 3 * 2;
    m_commands.InsertColumn(0, L"Name", LVCFMT_LEFT, name);
    m_commands.InsertColumn(1, L"Key", LVCFMT_LEFT, client.Width() - name);
    m_currentKey.GetClientRect(&client);
    m_currentKey.InsertColumn(0, L"", LVCFMT_LEFT, client.Width());
    m_bResetPending = false;
    m_bEditedAfterReset = false;
    FillCommandList();
    return TRUE;
}

void CVPageHotkey::FillCategories()
{
    // An index of -1 addresses the combo box's selection field. Its height is read before the
    // refill and put back afterwards; an error answer is negative and is not put back.
    const LRESULT height = m_categories.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    m_categories.ResetContent();
    if (CVUIMapManager* keys = KeyMap())
        for (const CString& module : keys->GetModuleNames())
            m_categories.AddString(module);
    // SetCurSel raises no CBN_SELCHANGE, so the name is fetched here by hand. With no modules the
    // category stays empty.
    m_strCategory.Empty();
    if (m_categories.GetCount() > 0) {
        m_categories.SetCurSel(0);
        m_categories.GetLBText(0, m_strCategory);
    }
    if (height > 0)
        m_categories.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

// Covers the shortcut field and the three buttons, "Set as default" included; controls not yet
// bound are skipped.
void CVPageHotkey::EnableEditing(bool on)
{
    for (CWnd* control : {static_cast<CWnd*>(&m_shortcut), static_cast<CWnd*>(&m_buttons[0]),
                          static_cast<CWnd*>(&m_buttons[1]), static_cast<CWnd*>(&m_buttons[2])})
        if (control->GetSafeHwnd() != nullptr)
            control->EnableWindow(on ? TRUE : FALSE);
}

void CVPageHotkey::FillCommandList()
{
    m_commands.DeleteAllItems();
    CVUIMapManager* keys = KeyMap();
    CVUIMapManager::KeyList* actions = keys != nullptr ? keys->GetModuleActions(m_strCategory) : nullptr;
    if (actions != nullptr) {
        int row = 0;
        // Row n shows entry n of the action list. SelectedAction turns the row back into that
        // entry, so the rows must not be sorted or filtered on their own.
        for (const auto& entry : *actions) {
            const int item = m_commands.InsertItem(row, entry->Pair().caption, -1);
            m_commands.SetItemText(item, 1, CVEditShortcut::KeyCodeToText(entry->keyCode));
            ++row;
        }
    }
    // Selecting the first row raises LVN_ITEMCHANGED, through which OnItemchangedCommandList shows
    // its key. An empty list raises no such selection, so the old key row is removed directly.
    if (m_commands.GetItemCount() > 0)
        m_commands.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    else
        m_currentKey.DeleteAllItems();
}

// Gives null when no row is selected or the row lies beyond the list. The entry stays owned by the
// list, so the pointer must not be kept after the map is cleared.
_KEYIDMAP* CVPageHotkey::SelectedAction()
{
    const int row = m_commands.GetNextItem(-1, LVNI_SELECTED);
    CVUIMapManager* keys = KeyMap();
    CVUIMapManager::KeyList* actions = keys != nullptr ? keys->GetModuleActions(m_strCategory) : nullptr;
    if (row < 0 || actions == nullptr || row >= static_cast<int>(actions->size()))
        return nullptr;
    return (*actions)[static_cast<size_t>(row)].get();
}

void CVPageHotkey::ShowKeyRow(UINT keyCode)
{
    m_currentKey.DeleteAllItems();
    const int item = m_currentKey.InsertItem(0, CVEditShortcut::KeyCodeToText(keyCode), -1);
    // The key code travels as item data, where OnAssign and OnRemove read it back; 0 stands for no
    // key. The row is selected because both look for a selected row.
    m_currentKey.SetItemData(item, keyCode);
    m_currentKey.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CVPageHotkey::ShowCurrentKey()
{
    if (const _KEYIDMAP* action = SelectedAction())
        ShowKeyRow(action->keyCode);
}

_KEYIDMAP* CVPageHotkey::FindKeyInModule(UINT keyCode)
{
    CVUIMapManager* keys = KeyMap();
    return keys != nullptr ? keys->FindActionByKey(keyCode, m_strCategory) : nullptr;
}

_KEYIDMAP* CVPageHotkey::FindKeyInAllModules(UINT keyCode)
{
    CVUIMapManager* keys = KeyMap();
    if (keys == nullptr)
        return nullptr;
    // The chosen module is asked first, so its own holder wins over one elsewhere. The loop then
    // goes through the other categories in list order and stops at the first holder.
    if (_KEYIDMAP* own = keys->FindActionByKey(keyCode, m_strCategory))
        return own;
    for (int i = 0; i < m_categories.GetCount(); ++i) {
        CString module;
        m_categories.GetLBText(i, module);
        if (module == m_strCategory)
            continue;
        if (_KEYIDMAP* found = keys->FindActionByKey(keyCode, module))
            return found;
    }
    return nullptr;
}

void CVPageHotkey::OnChangeShortcut()
{
    const UINT key = m_shortcut.GetKeyCode();
    CString text;
    // A key code of 0 leaves the text empty, and the label is set in either case, so an earlier
    // holder's name does not linger. System actions are asked before the chosen module.
    if (key > 0) {
        CVUIMapManager* keys = KeyMap();
        const _KEYIDMAP* holder = keys != nullptr ? keys->FindSystemActionByKey(key) : nullptr;
        if (holder == nullptr)
            holder = FindKeyInModule(key);
        if (holder != nullptr)
            text.Format(L"Currently assigned to : %s", holder->Pair().caption.GetString());
    }
    SetDlgItemText(kAssignedTo, text);
}

void CVPageHotkey::OnAssign()
{
    namespace h = vpagehotkey;
    const UINT key = m_shortcut.GetKeyCode();
    CVUIMapManager* keys = KeyMap();
    if (key == 0 || keys == nullptr)
        return;
    // For the SYSTEM category a holder in any listed module refuses the key; for another category
    // only a holder in that module does.
    const _KEYIDMAP* holder = m_strCategory == h::kSystem ? FindKeyInAllModules(key) : FindKeyInModule(key);
    if (holder != nullptr) {
        h::AskUser(h::kAlreadyAssigned, h::kOneButton, this);
        m_shortcut.ClearShortcut();
        return;
    }
    const int keyRow = m_currentKey.GetNextItem(-1, LVNI_SELECTED);
    // The question comes only when the selected key row carries a code above 0; an action without
    // a key is assigned straight away.
    if (keyRow >= 0 && m_currentKey.GetItemData(keyRow) > 0 && h::AskUser(h::kReplaceAsk, h::kYesNo, this) != IDOK)
        return;
    const int row = m_commands.GetNextItem(-1, LVNI_SELECTED);
    _KEYIDMAP* target = SelectedAction();
    if (target == nullptr)
        return;
    // The old key is cleared while the entry still holds it, because ClearActionKey is given
    // nothing but the entry. Setting the new code first would hide the old one from it.
    keys->ClearActionKey(*target);
    target->keyCode = key;
    keys->SetActionEntry(*target);
    m_commands.SetItemText(row, 1, CVEditShortcut::KeyCodeToText(key));
    ShowKeyRow(key);
    m_shortcut.ClearShortcut();
    SetDlgItemText(kAssignedTo, L"");
    keys->WriteKeyMap();
    // An edit after a reset must be kept, so this makes OnOK save the map instead of resetting the
    // user's keys.
    m_bEditedAfterReset = true;
}

void CVPageHotkey::OnRemove()
{
    const int keyRow = m_currentKey.GetNextItem(-1, LVNI_SELECTED);
    // The code comes from the selected key row, and nothing is removed unless FindKeyInModule
    // finds a holder for it in the chosen module.
    const UINT key = keyRow >= 0 ? static_cast<UINT>(m_currentKey.GetItemData(keyRow)) : 0;
    CVUIMapManager* keys = KeyMap();
    if (keys == nullptr || FindKeyInModule(key) == nullptr)
        return;
    const int row = m_commands.GetNextItem(-1, LVNI_SELECTED);
    _KEYIDMAP* action = SelectedAction();
    if (action == nullptr)
        return;
    keys->ClearActionKey(*action);
    const CString text = CVEditShortcut::KeyCodeToText(0);
    m_commands.SetItemText(row, 1, text);
    // Leaves a row with code 0 in place, so a following OnAssign finds no key to ask about.
    ShowKeyRow(0);
    keys->WriteKeyMap();
    m_bEditedAfterReset = true;
}

void CVPageHotkey::RebuildFromDefaults()
{
    CVUIMapManager* keys = KeyMap();
    if (keys == nullptr)
        return;
    // The live maps only: the configuration keeps the user's keys until OK.
    keys->ClearKeyMap();
    // The clear leaves the maps empty, so system actions, dedicated hot keys and plugin actions
    // are all registered again before WriteKeyMap runs.
    keys->RegisterSystemActions();
    RegisterDedicatedHotKeys();
    keys->RegisterPluginActions();
    keys->WriteKeyMap();
}

void CVPageHotkey::OnSetDefault()
{
    namespace h = vpagehotkey;
    if (h::AskUser(h::kResetAsk, h::kYesNo, this) != IDOK)
        return;
    RebuildFromDefaults();
    // Clearing the edit flag drops the effect of earlier edits: assign, reset, OK resets the
    // user's keys, while reset, assign, OK saves the map with the new key.
    m_bResetPending = true;
    m_bEditedAfterReset = false;
    // The rows must be rebuilt because SelectedAction uses them as indexes into the action lists
    // that were just registered anew.
    FillCommandList();
    ShowCurrentKey();
}

void CVPageHotkey::OnOK()
{
    if (CVUIMapManager* keys = KeyMap()) {
        if (m_bResetPending && !m_bEditedAfterReset)
            keys->ResetUserKeyMap();
        else
            keys->SaveKeyMap();
        // Written at once, as the sheet's other pages do.
        if (auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager))
            settings->SaveSetting();
    }
    m_bResetPending = false;
    m_bEditedAfterReset = false;
    CXPropertyPage::OnOK();
}

void CVPageHotkey::OnCancel()
{
    // Assign, remove and reset have already changed the live entries, so the map is emptied and
    // loaded again to undo them.
    if (CVUIMapManager* keys = KeyMap()) {
        keys->ClearKeyMap();
        keys->LoadKeyMap();
    }
    m_bResetPending = false;
    m_bEditedAfterReset = false;
    CXPropertyPage::OnCancel();
}

void CVPageHotkey::OnItemchangedCommandList(int item, UINT oldState, UINT newState)
{
    (void)item;
    // Moving the selection changes two rows: the one left switches editing off, and the one
    // entered switches it on and shows its key. Equal old and new states do nothing.
    if ((newState & LVIS_SELECTED) != 0 && (oldState & LVIS_SELECTED) == 0) {
        EnableEditing(true);
        ShowCurrentKey();
    } else if (newState != oldState) {
        EnableEditing(false);
    }
}

void CVPageHotkey::OnItemchangedCurrentKeyList(UINT oldState, UINT newState)
{
    if ((newState & LVIS_SELECTED) != 0 && (oldState & LVIS_SELECTED) == 0) {
        // A selected key row alone is not enough: OnAssign and OnRemove also need a selected
        // command.
        if (m_commands.GetNextItem(-1, LVNI_SELECTED) >= 0)
            EnableEditing(true);
    } else if (newState != oldState) {
        EnableEditing(false);
    }
}

BOOL CVPageHotkey::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Text changes made by SetItemText raise the same notification; only changes of state
        // concern the selection handlers.
        if ((change->uChanged & LVIF_STATE) != 0) {
            if (header->idFrom == kCommands)
                OnItemchangedCommandList(change->iItem, change->uOldState, change->uNewState);
            else if (header->idFrom == kCurrentKey)
                OnItemchangedCurrentKeyList(change->uOldState, change->uNewState);
        }
    }
    return CXPropertyPage::OnNotify(wParam, lParam, result);
}

BOOL CVPageHotkey::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kCategory && code == CBN_SELCHANGE) {
        const int selected = m_categories.GetCurSel();
        // Without a selection the previous category stays, and the list is filled for it again.
        if (selected >= 0)
            m_categories.GetLBText(selected, m_strCategory);
        FillCommandList();
    } else if (id == kShortcut && code == EN_CHANGE) {
        OnChangeShortcut();
    } else if (code == BN_CLICKED && id == kAssign) {
        OnAssign();
    } else if (code == BN_CLICKED && id == kRemove) {
        OnRemove();
    } else if (code == BN_CLICKED && id == kSetDefault) {
        OnSetDefault();
    }
    // The base class receives each command too, after the page's own handler has finished.
    return CXPropertyPage::OnCommand(wParam, lParam);
}

void CVPageHotkey::Paint()
{
    // Constructing the paint DC validates the update region; without it Windows would keep sending
    // WM_PAINT. The fill covers the whole client area, with the system's button colour when there
    // is no resource manager.
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    auto* resources = GetGlobalObject<CEXResMngr>(corbant::kGlobalResMngrOrdinary);
    CXBufferDC buffer(dc.GetSafeHdc(), rect);
    buffer.FillSolidRect(&rect, resources != nullptr ? resources->GetColor(vpagehotkey::kPageColour)
                                                     : ::GetSysColor(COLOR_BTNFACE));
}

LRESULT CVPageHotkey::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Answering 1 tells Windows that the background is done. Paint fills it completely, so erasing
    // first would only cause flicker.
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        Paint();
        return 0;
    }
    return CXPropertyPage::WindowProc(message, wParam, lParam);
}
