// The editor's command chain and its step-1, step-2 and step-4 commands: the protocol's
// matching conditions, the monitors' layouts, worklist, mammography, toolbar and thumbnail
// settings, and the view type of the selected display set.
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XPropertySheet.h"
#include "Wendril/EXResMngr.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "base/StringArray.h"
#include "ui/CommonControls.h"
#include "ui/WinMessages.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/options/VToolbarConfigPage.h"
#include "api/host/IXSettingManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>

namespace vhpdlgcommands {

constexpr UINT kNoneText = 1086;
constexpr UINT kEnhancedLayoutText = 1330;
constexpr UINT kToolbarSheetText = 1273;
constexpr UINT kSheetTheme = 910000022;
// Menu commands from 10000 to 10100, both ends included, are view-type choices. OnCommand takes
// them before any control handler runs, so a control given an id in this range would have its
// clicks (code 0) treated as menu picks.
constexpr UINT kFirstMenuId = 10000;
constexpr UINT kLastMenuId = 10100;

CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}

// The result may be null, so callers test it before use.
CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

// Null when the protocol manager or its toolbox data is absent; the toolbar and thumbnail commands
// then leave the settings alone.
CVToolboxDataManager* Toolbox()
{
    CVHPManager* protocols = Protocols();
    return protocols != nullptr ? protocols->GetTBDataManager() : nullptr;
}

// Works out as 25 * ratio - 7 pixels, because the truncated product is negative and is subtracted.
// A ratio of 1.0 gives -7 + 25 = 18, and 1.5 gives -37.5, cut to -37, so 30.
int ItemHeight(float ratio)
{
    return -7 - static_cast<int>(ratio * -25.0f);
}

void SetHeights(CComboBox* combo, float ratio)
{
    if (combo == nullptr)
        return;
    // Index -1 addresses the closed selection field and index 0 the rows of the drop-down list.
    // Windows keeps the two heights apart, so both must be sent or the field and its list would
    // differ in size.
    combo->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), ItemHeight(ratio));
    combo->SendMessage(CB_SETITEMHEIGHT, 0, ItemHeight(ratio));
}

// The list entry equal to the text is selected; otherwise the text stands typed in the field.
void SelectOrType(CComboBox* combo, const CString& text)
{
    if (combo == nullptr)
        return;
    const int at = combo->FindStringExact(-1, text);
    if (at >= 0) {
        combo->SetCurSel(at);
        return;
    }
    // The selection is cleared before the text is written, so that a previously selected entry
    // does not remain current beside an unrelated typed text.
    combo->SetCurSel(-1);
    combo->SetWindowText(text);
}

// True for the two layout texts that carry no row and column digits. Both are looked up through
// Text, so the comparison follows the strings that lookup returns and is case sensitive.
bool IsWorklistLayout(const CString& text)
{
    return text == Text(viewer_texts::kTextLayoutChoice) || text == Text(kEnhancedLayoutText);
}

// The names a function-unit walk gives, present units only.
std::vector<CString> UnitNames()
{
    std::vector<CString> names;
    CVFUManager& units = CVFUManager::Instance();
    for (int i = 0; i < units.GetFUCount(); ++i) {
        const _FU_ENTITY unit = units.GetFUEntityAt(i);
        if (!unit.name.IsEmpty())
            names.push_back(unit.name);
    }
    return names;
}

// Returns the names registered under one group, or an empty vector for an empty group name. The
// manager hands over an array that belongs to the caller; the names are copied out before it is
// released.
std::vector<CString> UnitsOfGroup(const CString& group)
{
    std::vector<CString> names;
    if (group.IsEmpty())
        return names;
    int count = 0;
    CString* found = CVFUManager::Instance().GetFUNamesByModality(group, count);
    for (int i = 0; found != nullptr && i < count; ++i)
        names.push_back(found[i]);
    // Must stay delete[], matching an array allocation, and must come after the copy loop. A null
    // array is harmless here.
    delete[] found;
    return names;
}

// A unit counts as present when its entity has a module. View types that fail this test get no
// viewport window from OnMonitorLayout and are not selected in the list by RefreshVP.
bool IsPresentUnit(const CString& name)
{
    return !name.IsEmpty() && CVFUManager::Instance().GetFUEntity(name).module != nullptr;
}

} // namespace vhpdlgcommands

// Routes a command through menu range, edit changes, the alias combo and then the handler chain.
// The first three return at once, while a command that the chain claims is still passed on to
// CEXDialog at the end.
BOOL CVHPDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id >= vhpdlgcommands::kFirstMenuId && id <= vhpdlgcommands::kLastMenuId && code == 0) {
        OnMenuViewType(id);
        return TRUE;
    }
    if (code == EN_CHANGE) {
        switch (id) {
        case kSeriesNumber:
            OnChangeSeriesNumber();
            return TRUE;
        case kSeriesOrder:
            OnChangeSeriesOrder();
            return TRUE;
        case kSeriesDesc:
            OnChangeSeriesDesc();
            return TRUE;
        case kBodyPart:
            OnChangeBodyPart();
            return TRUE;
        case kSequence:
            OnChangeSequenceNumber();
            return TRUE;
        default:
            break;
        }
    }
    if (code == CBN_SELCHANGE && id == kSeriesAlias) {
        OnSelChangeSeriesAlias();
        return TRUE;
    }
    // Each handler returns 0 for a command it does not own, and the first non-zero answer stops
    // the chain. The file handler comes last and its result is not looked at. A new handler that
    // returns 0 after acting would let later ones see the same command.
    if (ProcessHPListMsg(wParam, lParam) == 0 && ProcessMonitorMsg(wParam) == 0 && ProcessSMMsg(wParam, lParam) == 0 &&
        ProcessVPMsg(wParam) == 0)
        ProcessHPFileMsg(wParam, lParam);
    return CEXDialog::OnCommand(wParam, lParam);
}

BOOL CVHPDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The window handle is tested as well as the id, because a list can send notifications while
    // its wrapper is not yet attached, and the double-click branch queries m_list.
    if (header != nullptr && header->idFrom == kProtocolList && m_list.GetSafeHwnd() != nullptr) {
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            OnItemchangedHPList(change->iItem, change->uOldState, change->uNewState);
        } else if (header->code == NM_DBLCLK) {
            OnDblclkHPList(m_list.GetNextItem(-1, LVNI_SELECTED));
        }
        // The result is preset to 0 before the base class gets the same pointer, so the base class
        // may still replace it.
        if (result != nullptr)
            *result = 0;
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}

// The matching handler is asked first; the screen handler runs when that one does not own the id.
// The result is narrowed to 0 or 1 for the chain in OnCommand.
int CVHPDlg::ProcessMonitorMsg(WPARAM command)
{
    const UINT id = LOWORD(command);
    const UINT code = HIWORD(command);
    return ProcessMatchMsg(id, code) != 0 || ProcessScreenMsg(id, code) != 0 ? 1 : 0;
}

// Rebuilds the value combo for the chosen category. Category entry n, from 1 to 4, uses items[n -
// 1], so the array must hold at least four strings. Entry 3, for example, shows items[2].
// StoreMatchItem writes with the same mapping, and the two must change together.
void CVHPDlg::FillMatchItems(UINT category, UINT item, const CString* items, const CString& modality)
{
    using namespace vhpdlgcommands;
    CComboBox* combo = Combo(item);
    CComboBox* categories = Combo(category);
    if (combo == nullptr || categories == nullptr)
        return;
    combo->ResetContent();
    combo->SetWindowText(L"");
    const int entry = categories->GetCurSel();
    const BOOL editable = m_nMode != kModeView ? TRUE : FALSE;
    // Covers both the first entry and -1, no selection: there is nothing to match on, so the value
    // field is left empty and disabled.
    if (entry <= 0) {
        EnableItem(item, FALSE);
    } else if (entry == 1) {
        EnableItem(item, editable);
        const int none = combo->AddString(Text(kNoneText));
        // The none entry carries -1 as item data, while body parts carry the key reported by the
        // protocol manager.
        combo->SetItemData(none, static_cast<DWORD_PTR>(-1));
        if (CVHPManager* protocols = Protocols())
            for (int place = 0;; ++place) {
                int key = -1;
                CString name;
                // The return value tells whether another place follows, so the name from the final
                // call is still added before the loop ends. Testing it before the AddString would
                // lose the last body part.
                const int more = protocols->GetBodypart(place, &key, &name);
                if (!name.IsEmpty())
                    combo->SetItemData(combo->AddString(name), static_cast<DWORD_PTR>(static_cast<INT_PTR>(key)));
                if (more == 0)
                    break;
            }
        SelectOrType(combo, items[0].IsEmpty() ? Text(kNoneText) : items[0]);
    } else if (entry == 2 || entry == 3) {
        EnableItem(item, editable);
        const CString& text = items[entry - 1];
        // These categories have no list of their own. The stored text is added as an entry so that
        // it can be selected, and the lookup beforehand avoids adding it twice.
        if (!text.IsEmpty() && combo->FindStringExact(-1, text) < 0)
            combo->AddString(text);
        combo->SetCurSel(text.IsEmpty() ? 0 : combo->FindStringExact(-1, text));
    } else {
        EnableItem(item, editable);
        CStringArray aliases;
        // Aliases depend on the modality, which is why ProcessMatchMsg refills this combo when the
        // modality changes while category 4 is selected.
        if (CVHPManager* protocols = Protocols())
            protocols->GetAlias(modality, aliases, 0);
        for (INT_PTR i = 0; i < aliases.GetSize(); ++i)
            combo->AddString(aliases.GetAt(i));
        SelectOrType(combo, items[3]);
    }
    SetHeights(combo, m_fScale);
}

// Copies the value field into the slot of the current category. With no category chosen nothing is
// stored, so the array keeps its earlier values.
void CVHPDlg::StoreMatchItem(UINT category, UINT item, CString* items)
{
    CComboBox* combo = Combo(item);
    CComboBox* categories = Combo(category);
    if (combo == nullptr || categories == nullptr)
        return;
    CString text;
    combo->GetWindowText(text);
    // FindStringExact ignores case, so the list's own spelling replaces the typed one: "chest" is
    // stored as "CHEST" if the list holds that entry.
    const int exact = combo->FindStringExact(-1, text);
    if (exact >= 0)
        combo->GetLBText(exact, text);
    // An emptied field is stored as the none text instead of an empty string, the same text
    // FillMatchItems shows for an empty body part.
    if (text.IsEmpty())
        text = vhpdlgcommands::Text(vhpdlgcommands::kNoneText);
    const int entry = categories->GetCurSel();
    if (entry >= 1 && entry <= 4)
        items[entry - 1] = text;
}

// The combo's selection wins; if it is empty the name comes from the definition of the protocol
// being edited. The result can still be empty, and UnitsOfGroup then yields no units.
CString CVHPDlg::DedicatedFunctionName() const
{
    CString name = SelectedText(kDedicatedFunction);
    if (name.IsEmpty())
        if (CVHP* protocol = GetEditHP())
            protocol->GetDefinitionValue(corbant::kHPDedicatedFunctionName, &name, nullptr);
    return name;
}

void CVHPDlg::ApplyDedicatedFunction()
{
    EnableItem(kDedicatedFunction, IsChecked(kDedicatedFunctionCheck));
    const std::vector<CString> units = vhpdlgcommands::UnitsOfGroup(DedicatedFunctionName());
    if (m_pUIParam == nullptr)
        return;
    // Boxes on every virtual monitor lose their view type if it is a present unit of the dedicated
    // group. Other view types stay as they are.
    for (int i = 0; i < m_pUIParam->GetVirtualMonitorCount(); ++i)
        if (_HPUIVMINFO* record = m_pUIParam->GetVirtualMonitorAt(i))
            for (auto& box : record->Boxes)
                if (box != nullptr && vhpdlgcommands::IsPresentUnit(box->ViewType) &&
                    std::find(units.begin(), units.end(), box->ViewType) != units.end())
                    box->ViewType.Empty();
    // Sent after all boxes have been changed, so listeners see the finished state; the view-type
    // list is rebuilt last from the same records.
    m_pUIParam->Notify(CVHPUIParam::kLayoutChanged);
    RefreshVP();
}

// Returns 1 for every id listed here, even when the notification code leads to no action. That
// keeps the later handlers from seeing notifications of controls that belong to this one.
int CVHPDlg::ProcessMatchMsg(UINT id, UINT code)
{
    const bool selection = code == CBN_SELCHANGE;
    const bool edited = code == CBN_EDITCHANGE;
    switch (id) {
    case kMatchModality:
        if (selection) {
            TraceControl(L"ProcessMonitorMsg", id, true);
            CString name;
            // Proposes a protocol name from the modality and the editor's monitor count, for
            // example "CT-2" for CT on two monitors. It replaces whatever the name field held.
            name.Format(L"%s-%d", static_cast<LPCWSTR>(SelectedText(kMatchModality)), GetEditorMonitorCount());
            SetDlgItemText(kName, name);
            if (CComboBox* categories = Combo(kMatchCategory); categories != nullptr && categories->GetCurSel() == 4)
                FillMatchItems(kMatchCategory, kMatchItem, m_protocolMatch, SelectedText(kMatchModality));
            TraceControl(L"ProcessMonitorMsg", id, false);
        }
        return 1;
    case kMatchItem:
        if (selection || edited)
            StoreMatchItem(kMatchCategory, kMatchItem, m_protocolMatch);
        return 1;
    case kMatchCategory:
        if (selection)
            FillMatchItems(kMatchCategory, kMatchItem, m_protocolMatch, SelectedText(kMatchModality));
        return 1;
    case kRelatedCategory:
        if (selection)
            FillMatchItems(kRelatedCategory, kRelatedItem, m_relatedMatch, SelectedText(kRelatedModality));
        return 1;
    case kRelatedItem:
        if (selection || edited)
            StoreMatchItem(kRelatedCategory, kRelatedItem, m_relatedMatch);
        return 1;
    case kRelatedModality:
        if (selection)
            if (CComboBox* categories = Combo(kRelatedCategory); categories != nullptr && categories->GetCurSel() == 4)
                FillMatchItems(kRelatedCategory, kRelatedItem, m_relatedMatch, SelectedText(kRelatedModality));
        return 1;
    case kUseRelated:
        if (code == BN_CLICKED) {
            EnableItem(kRelatedModality, IsChecked(kUseRelated));
            EnableItem(kRelatedItem, IsChecked(kUseRelated));
        }
        return 1;
    case kDedicatedFunctionCheck:
        if (code == BN_CLICKED) {
            TraceControl(L"ProcessMonitorMsg", id, true);
            ApplyDedicatedFunction();
            TraceControl(L"ProcessMonitorMsg", id, false);
        }
        return 1;
    case kDedicatedFunction:
        if (selection)
            RefreshVP();
        return 1;
    case kPreprocessorCheck:
        if (code == BN_CLICKED)
            EnableItem(kPreprocessor, IsChecked(kPreprocessorCheck));
        return 1;
    default:
        return 0;
    }
}

void CVHPDlg::OnMonitorLayout()
{
    // The windows are rearranged first, since the button update, the refreshes and the viewport
    // windows below work on the new arrangement.
    RearrangeMonitor(GetSelectedMonitorLayout(), 1);
    for (auto& wnd : m_monitorWnds)
        wnd->EnableButtons(1);
    // Brings the worklist flag back in line with the stored layout texts. The search ends at the
    // first match, which relies on OnShowWorklist leaving a single monitor marked "Worklist".
    if (m_pUIParam != nullptr)
        for (size_t i = 0; i < m_vmLayouts.size(); ++i)
            if (m_vmLayouts[i].CompareNoCase(L"Worklist") == 0) {
                m_pUIParam->SetWorklistMonitor(static_cast<int>(i), 1);
                break;
            }
    RefreshMonitorInfo();
    RefreshSM();
    if (m_pUIParam != nullptr) {
        const _HPUIIBINFO* selected = m_pUIParam->GetSelectedImageBox();
        // The selected box is skipped because the RefreshVP call that follows creates its window
        // itself, through the view type it selects.
        for (int i = 0; i < m_pUIParam->CountUsedVirtualMonitors(); ++i)
            if (_HPUIVMINFO* record = m_pUIParam->GetVirtualMonitorAt(i))
                for (auto& box : record->Boxes)
                    if (box != nullptr && box.get() != selected && vhpdlgcommands::IsPresentUnit(box->ViewType))
                        CreateVPWindow(box.get());
    }
    RefreshVP();
}

// Applies the chosen row and column layout to monitor m, which must not be negative because it
// indexes m_vmLayouts after the cast.
void CVHPDlg::OnImageSetLayout(int m)
{
    const CString t = SelectedText(kImageSetLayout);
    const bool worklistSized = vhpdlgcommands::IsWorklistLayout(t);
    if (m_pUIParam == nullptr)
        return;
    // While the monitor shows the worklist, an ordinary grid choice is ignored. A choice accepted
    // by IsWorklistLayout releases the worklist first and then goes on to set a layout.
    if (m_pUIParam->GetWorklistMonitor() == m) {
        if (!worklistSized)
            return;
        SetCheck(kWorklist, 0);
        m_pUIParam->SetWorklistMonitor(m, 0);
    }
    if (m >= static_cast<int>(m_vmLayouts.size()))
        m_vmLayouts.resize(static_cast<size_t>(m) + 1);
    m_vmLayouts[static_cast<size_t>(m)] = t;
    // Rows come from the first character and columns from the last: "2 X 3" gives rows '2' - '0' =
    // 2 and columns '3' - '0' = 3. Each is a single digit, so 1 to 9 is the whole range. An empty
    // text gives 0 for both and fails the range test.
    int columns = t.IsEmpty() ? 0 : t.Right(1)[0] - L'0';
    int rows = t.IsEmpty() ? 0 : t[0] - L'0';
    if (columns < 1 || columns > 9 || rows < 1 || rows > 9) {
        if (!worklistSized)
            return;
        // The two special texts have no usable digits, so they fall back to a single cell.
        rows = columns = 1;
    }
    m_pUIParam->SetVirtualMonitorLayout(m, rows, columns, 1, 1, 0);
    RefreshSM();
    RefreshVP();
}

// Turns the worklist on or off for monitor m, which must not be negative. Both the layout text and
// the flag in the UI parameters are updated, because OnMonitorLayout later derives the flag from
// the text.
void CVHPDlg::OnShowWorklist(int m)
{
    if (m_pUIParam == nullptr)
        return;
    if (m >= static_cast<int>(m_vmLayouts.size()))
        m_vmLayouts.resize(static_cast<size_t>(m) + 1);
    if (IsChecked(kWorklist) != 0) {
        m_vmLayouts[static_cast<size_t>(m)] = L"Worklist";
        m_pUIParam->SetWorklistMonitor(m, 1);
        // At most one monitor may hold the worklist, so any other marked one returns to a single
        // cell. With "Worklist", "2 X 2" and m = 1, the texts become "1 X 1" and "Worklist".
        for (size_t i = 0; i < m_vmLayouts.size(); ++i)
            if (static_cast<int>(i) != m && m_vmLayouts[i].Find(L"Worklist") >= 0)
                m_vmLayouts[i] = L"1 X 1";
        if (vhpdlgcommands::IsWorklistLayout(SelectedText(kImageSetLayout)))
            if (CComboBox* sets = Combo(kImageSetLayout))
                sets->SetCurSel(sets->FindStringExact(-1, L"1 X 1"));
    } else {
        m_vmLayouts[static_cast<size_t>(m)] = L"1 X 1";
        m_pUIParam->SetWorklistMonitor(m, 0);
    }
}

// Lists the presets for the toolbox type of monitor m, so it has to run again after that type
// changes.
void CVHPDlg::FillToolbarPresets(int m)
{
    CVToolboxDataManager* toolbox = vhpdlgcommands::Toolbox();
    CComboBox* presets = Combo(kToolbarPreset);
    if (toolbox == nullptr || presets == nullptr)
        return;
    presets->ResetContent();
    const int type = toolbox->GetToolboxType(m);
    CStringArray names;
    if (auto* gui = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager))
        gui->GetToolbarPresetInfo(type, names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        presets->AddString(names.GetAt(i));
    // The separator and the configuration entry must stay at the end in this order, since
    // OnToolbarPreset recognises the latter by its position. With three presets they are at 3 and
    // 4, and 4 equals the count of 5 minus 1.
    presets->AddString(L"------");
    presets->AddString(L"Config");
    vhpdlgcommands::SetHeights(presets, m_fScale);
    // If the current preset is not in the list, the lookup gives -1 and the combo shows no
    // selection.
    presets->SetCurSel(presets->FindStringExact(-1, toolbox->GetTBPresetName(type)));
}

void CVHPDlg::OnToolbarPreset(int m)
{
    CVToolboxDataManager* toolbox = vhpdlgcommands::Toolbox();
    CComboBox* presets = Combo(kToolbarPreset);
    if (toolbox == nullptr || presets == nullptr || presets->GetCurSel() < 0)
        return;
    const int type = toolbox->GetToolboxType(m);
    const int chosen = presets->GetCurSel();
    const CString name = SelectedText(kToolbarPreset);
    auto* gui = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    if (chosen == presets->GetCount() - 1) {
        CXPropertySheet sheet(vhpdlgcommands::Text(vhpdlgcommands::kToolbarSheetText), this, 0);
        CRect window;
        GetWindowRect(&window);
        // The resource manager is looked up by the centre of this dialog, so the sheet takes its
        // theme from the screen the dialog is on. Without a manager or theme the sheet opens
        // unthemed.
        if (auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint())))
            if (ITheme* theme = resources->GetTheme(vhpdlgcommands::kSheetTheme))
                sheet.SetTheme(theme);
        // Declared after the sheet, so it is destroyed first; it has to live through DoModal
        // because the sheet is given its address.
        CVToolbarConfigPage page;
        sheet.AddPage(&page, L"Toolbar configuration", 0, nullptr);
        auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
        // OK writes the settings. Any other way out reloads them, which drops edits made on the
        // page, provided the dialog has been initialised.
        if (sheet.DoModal() == IDOK) {
            if (settings != nullptr)
                settings->SaveSetting();
        } else if (m_bInitialised != 0 && settings != nullptr) {
            settings->ReloadViewerSetting();
        }
        // Refilling picks up presets changed on the page and moves the selection from the
        // configuration entry back to the preset in use.
        FillToolbarPresets(m);
        return;
    }
    // The separator is an ordinary list entry and can be picked, so it is filtered out by its
    // text.
    if (name != L"------" && gui != nullptr)
        gui->GetToolbarPreset(toolbox, name, type, 0);
}

int CVHPDlg::ProcessScreenMsg(UINT id, UINT code)
{
    const bool clicked = code == BN_CLICKED;
    const bool selection = code == CBN_SELCHANGE;
    // Ids owned by this handler. A new control needs an entry here and in the test below, or its
    // command falls through to the next handler or does nothing.
    static constexpr UINT kOwn[] = {kMonitorLayout, kImageSetLayout, kWorklist,     kMammo,         kMonitorPrev,
                                    kMonitorNext,   kToolbarPos,     kThumbnailPos, kToolbarPreset, kThumbnailMode};
    if (std::find(std::begin(kOwn), std::end(kOwn), id) == std::end(kOwn))
        return 0;
    // Combos act on a changed selection and buttons on a click. Other notifications from these
    // controls, such as a list dropping down, are claimed without effect.
    const bool acts =
        ((id == kMonitorLayout || id == kImageSetLayout || id == kToolbarPos || id == kThumbnailPos ||
          id == kToolbarPreset) &&
         selection) ||
        ((id == kWorklist || id == kMammo || id == kMonitorPrev || id == kMonitorNext || id == kThumbnailMode) &&
         clicked);
    if (!acts || m_pUIParam == nullptr)
        return 1;
    TraceControl(L"ProcessMonitorMsg", id, true);
    const int m = m_pUIParam->GetSelectedMonitor(0);
    const bool selected = m_pUIParam->GetSelectedVirtualMonitor() != nullptr;
    CVToolboxDataManager* toolbox = vhpdlgcommands::Toolbox();
    // Handled ahead of the selection test, because choosing a monitor arrangement does not depend
    // on a selected virtual monitor.
    if (id == kMonitorLayout) {
        OnMonitorLayout();
    } else if (!selected) {
        // The commands below need a selected monitor.
    } else if (id == kImageSetLayout) {
        OnImageSetLayout(m);
    } else if (id == kWorklist) {
        OnShowWorklist(m);
    } else if (id == kMammo) {
        m_pUIParam->SetMammoMonitor(m, IsChecked(kMammo));
    } else if (id == kMonitorPrev || id == kMonitorNext) {
        m_pUIParam->SelectNextMonitor(GetMonitorWndCount(), id == kMonitorNext ? 1 : 0);
        RefreshMonitorInfo();
        RefreshSM();
        RefreshVP();
    } else if (id == kToolbarPos && toolbox != nullptr) {
        // -1 is the preset for "no change": a position or type that GetToolbarPos leaves at -1 is
        // not written, while visibility is stored in either case.
        int position = -1;
        int kind = -1;
        int visibility = 0;
        GetToolbarPos(&position, &kind, &visibility);
        if (position != -1)
            toolbox->SetToolboxPos(position, m);
        if (kind != -1)
            toolbox->SetToolboxType(kind, m);
        toolbox->SetToolboxVisible(visibility, m);
        // Follows SetToolboxType, because the preset list is read for the type just stored.
        FillToolbarPresets(m);
    } else if (id == kThumbnailPos && toolbox != nullptr) {
        int position = -1;
        int visibility = 0;
        GetThumbnailPos(&position, &visibility);
        toolbox->SetTNVisible(visibility != 0 ? 5 : 0, m);
        // The position is written for a visible thumbnail bar alone, so hiding it keeps the last
        // position.
        if (visibility != 0)
            toolbox->SetTNPos(position, m);
    } else if (id == kToolbarPreset) {
        OnToolbarPreset(m);
    } else if (id == kThumbnailMode && toolbox != nullptr) {
        toolbox->SetTNMode(IsChecked(kThumbnailMode), m);
    }
    TraceControl(L"ProcessMonitorMsg", id, false);
    return 1;
}

// A view-type selection returns the result of CreateVPWindow, so a 0 from it, or an empty text,
// lets the command travel on to the file handler. The previous and next buttons always claim their
// click once UI parameters exist.
int CVHPDlg::ProcessVPMsg(WPARAM command)
{
    const UINT id = LOWORD(command);
    const UINT code = HIWORD(command);
    if (id == kViewType && code == CBN_SELCHANGE) {
        TraceControl(L"ProcessVPMsg", id, true);
        const CString type = SelectedText(kViewType);
        const int result = type.IsEmpty() ? 0 : CreateVPWindow(type);
        TraceControl(L"ProcessVPMsg", id, false);
        return result;
    }
    if ((id == kVPPrev || id == kVPNext) && code == BN_CLICKED && m_pUIParam != nullptr) {
        TraceControl(L"ProcessVPMsg", id, true);
        m_pUIParam->SelectNextImageBox(id == kVPNext ? 1 : 0);
        RefreshMonitorInfo();
        RefreshSM();
        RefreshVP();
        TraceControl(L"ProcessVPMsg", id, false);
        return 1;
    }
    return 0;
}

// Appends to the given vector without clearing it: all present units, then those of the dedicated
// function if its box is checked, then those of the chosen solution. A name may occur more than
// once; RefreshVP filters repeats when filling the combo.
void CVHPDlg::AddFUNames(std::vector<CString>& names) const
{
    for (const CString& name : vhpdlgcommands::UnitNames())
        names.push_back(name);
    if (!SelectedText(kDedicatedFunction).IsEmpty() && IsChecked(kDedicatedFunctionCheck) != 0)
        for (const CString& name : vhpdlgcommands::UnitsOfGroup(SelectedText(kDedicatedFunction)))
            names.push_back(name);
    // Index 0 and no selection both mean that no solution contributes units.
    if (CComboBox* solutions = Combo(kDedicatedSolution); solutions != nullptr && solutions->GetCurSel() >= 1)
        for (const CString& name : vhpdlgcommands::UnitsOfGroup(SelectedText(kDedicatedSolution)))
            names.push_back(name);
}

// Rebuilds the view-type combo for the selected box and shows or hides the skip box. Returns 0
// without touching controls until the dialog is initialised, and 1 otherwise.
int CVHPDlg::RefreshVP()
{
    if (m_bInitialised == 0)
        return 0;
    Trace(L"RefreshVP Start");
    CComboBox* types = Combo(kViewType);
    if (types != nullptr) {
        types->ResetContent();
        types->SetWindowText(L"");
        std::vector<CString> names;
        AddFUNames(names);
        const _HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr;
        const _HPUIIBINFO* box = m_pUIParam != nullptr ? m_pUIParam->GetSelectedImageBox() : nullptr;
        // Each view type once per image set.
        if (record != nullptr)
            for (const auto& other : record->Boxes)
                if (other != nullptr)
                    names.erase(std::remove(names.begin(), names.end(), other->ViewType), names.end());
        for (const CString& name : names)
            if (types->FindStringExact(-1, name) < 0)
                types->AddString(name);
        const std::vector<CString> dedicated = vhpdlgcommands::UnitsOfGroup(DedicatedFunctionName());
        // The loop above also removed the selected box's own type, so it is put back at the top
        // and selected. With units A, B, C and boxes holding A (selected) and B, the list becomes
        // A, C.
        if (box != nullptr && vhpdlgcommands::IsPresentUnit(box->ViewType)) {
            types->InsertString(0, box->ViewType);
            types->SetCurSel(0);
            CreateVPWindow(box->ViewType);
        }
        vhpdlgcommands::SetHeights(types, m_fScale);
    }
    // The skip option belongs to the MAMMO function, compared without regard to case. For other
    // functions it is unchecked as well as hidden, so that no hidden check mark stays set.
    const bool mammo = DedicatedFunctionName().CompareNoCase(L"MAMMO") == 0;
    if (!mammo)
        SetCheck(kSkip, 0);
    if (CWnd* skip = Item(kSkip))
        skip->ShowWindow(mammo ? SW_SHOW : SW_HIDE);
    Trace(L"RefreshVP End");
    return 1;
}

// Gives the selected box the view type stored for the menu id. Without a selected box, or with an
// unknown id or empty name, nothing changes.
void CVHPDlg::OnMenuViewType(UINT id)
{
    _HPUIIBINFO* box = m_pUIParam != nullptr ? m_pUIParam->GetSelectedImageBox() : nullptr;
    const auto found = m_menuViewTypes.find(id);
    if (box == nullptr || found == m_menuViewTypes.end() || found->second.IsEmpty())
        return;
    // With a monitor window the change goes through that window, which distinguishes filling an
    // empty box from replacing a type. Without one, the type is set directly in the UI parameters.
    if (CVHPMonitorWnd* wnd = GetMonitorWnd(box->Monitor)) {
        if (box->ViewType.IsEmpty())
            wnd->AssignViewType(found->second);
        else
            wnd->ReplaceViewType(box->ViewType, found->second);
    } else {
        m_pUIParam->SetSelectedViewType(found->second);
    }
    // The box now holds a different type, so the list of types still on offer has to be rebuilt.
    RefreshVP();
}
