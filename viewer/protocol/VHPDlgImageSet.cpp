// The editor's image-set step: the selected image set's matching condition shown and edited,
// and the definition module written from step 1 and the image sets in use.
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "base/StringArray.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <cwchar>

namespace vhpdlgimageset {

// Moves matching conditions between three places: the step's controls, the _HPUIVMINFO record of
// the selected virtual monitor, and the CVHP protocol. RefreshSM fills the controls from the
// record, by way of RefreshSMConditions, RefreshSMCategory and RefreshSequence, which rely on
// being run in that order. The change handlers carry typed text back into the record, so the
// records hold the edits until they are saved. SaveHPDefModule then writes to the protocol, with
// SavePriority first, SaveMatchItems for the step 1 conditions and SaveImageSets last.
constexpr UINT kNoneText = 1086;
constexpr UINT kAllText = 1375;
constexpr UINT kSiteText = 1271;
constexpr UINT kUserText = 1272;
constexpr int kUseSequenceOption = 2;

// The loaded texts are also compared with control contents, as when the none text is turned into
// an empty value on saving, so both sides of such a comparison have to come from here.
CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}

// The result can be null, and callers test it before use.
CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

// Codes that exist once in a protocol take the value as the first argument and null as the second.
// SetItemText and SetItemNumber serve the codes that exist once for each item: there the index
// comes first and the value second. Using the wrong pair for a code would pass a value where an
// index is expected.
void SetText(CVHP& protocol, int code, CString text)
{
    protocol.SetDefinitionValue(code, &text, nullptr);
}

void SetNumber(CVHP& protocol, int code, int value)
{
    protocol.SetDefinitionValue(code, &value, nullptr);
}

void SetItemText(CVHP& protocol, int code, int index, CString text)
{
    protocol.SetDefinitionValue(code, &index, &text);
}

void SetItemNumber(CVHP& protocol, int code, int index, int value)
{
    protocol.SetDefinitionValue(code, &index, &value);
}

// The combo's entry whose text equals the text, -1 when none.
int FindExact(CComboBox* combo, const CString& text)
{
    if (combo == nullptr)
        return -1;
    // The comparison respects case, unlike the combo box's own exact search, so "Chest" does not
    // find "CHEST". With duplicate entries the first one wins.
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString entry;
        combo->GetLBText(i, entry);
        if (entry == text)
            return i;
    }
    return -1;
}

// Selects the text, appending it first when the list does not hold it.
void SelectOrAppend(CComboBox* combo, const CString& text)
{
    if (combo == nullptr)
        return;
    int at = FindExact(combo, text);
    // AddString returns the place the entry really got, which in a sorted list need not be the
    // end, so that result is what gets selected.
    if (at < 0)
        at = combo->AddString(text);
    combo->SetCurSel(at);
}

// Selects the text, or shows it as the combo's own text when the list does not hold it.
void SelectOrShow(CComboBox* combo, const CString& text)
{
    if (combo == nullptr)
        return;
    // The fallback needs a combo with an edit field, such as kSMItem; a plain drop-down list has
    // to use SelectOrAppend.
    const int at = FindExact(combo, text);
    if (at >= 0)
        combo->SetCurSel(at);
    else
        combo->SetWindowText(text);
}

int ItemHeight(float scale)
{
    // The product is cut to a whole number before 7 is taken off: scale 1.0 gives 18, and scale
    // 1.5 gives 37 - 7 = 30.
    return static_cast<int>(25 * scale) - 7;
}

} // namespace vhpdlgimageset

// Copies the field into the selected virtual monitor's record as it stands, untrimmed and
// unchecked; without a selected record the text goes nowhere. The order, description and body part
// handlers work the same way.
void CVHPDlg::OnChangeSeriesNumber()
{
    if (_HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr)
        Item(kSeriesNumber)->GetWindowText(record->SeriesNumber);
}

void CVHPDlg::OnChangeSeriesOrder()
{
    if (_HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr)
        Item(kSeriesOrder)->GetWindowText(record->SeriesOrder);
}

void CVHPDlg::OnChangeSeriesDesc()
{
    if (_HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr)
        Item(kSeriesDesc)->GetWindowText(record->SeriesDesc);
}

void CVHPDlg::OnChangeBodyPart()
{
    if (_HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr)
        Item(kBodyPart)->GetWindowText(record->BodyPart);
}

// The user counts sequences from 1 and the record from 0, so a typed "3" is stored as "2". Blank
// input clears the value. Input that reads as 0, such as "0" or "abc", is stored as "-1", which
// RefreshSequence shows as no sequence. RefreshSequence adds the 1 back, so the two must change
// together.
void CVHPDlg::OnChangeSequenceNumber()
{
    _HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr;
    if (record == nullptr)
        return;
    CString typed;
    Item(kSequence)->GetWindowText(typed);
    typed.Trim();
    if (typed.IsEmpty()) {
        record->SequenceNo.Empty();
        return;
    }
    record->SequenceNo.Format(L"%d", static_cast<int>(std::wcstol(typed.GetString(), nullptr, 10)) - 1);
}

void CVHPDlg::OnSelChangeSeriesAlias()
{
    if (_HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr)
        Item(kSeriesAlias)->GetWindowText(record->SeriesAlias);
}

// Returns 0 before the dialog is initialised or while no protocol is being edited, otherwise 1.
// That includes the case of no selected record, where the layout and solution lists are still
// filled but the conditions keep what they showed.
int CVHPDlg::RefreshSM()
{
    using namespace vhpdlgimageset;
    if (m_bInitialised == 0 || GetEditHP() == nullptr)
        return 0;
    Trace(L"RefreshSM Start");
    const _HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr;
    // This list is rebuilt before RefreshSMConditions runs, because that method looks up the
    // record's BoxLayout in it. Presets without a name are skipped, so an entry's place in the
    // combo is not a preset index. "Config..." is added even when there are no presets.
    if (CComboBox* presets = Combo(kDSLayout)) {
        presets->ResetContent();
        presets->SetWindowText(L"");
        if (CVParamLayout* param = vmonitorlookups::ParamLayout())
            for (int i = 0; i < param->GetDSPresetCount(); ++i) {
                const CString name = param->GetDSPresetAt(i).Name;
                if (!name.IsEmpty())
                    presets->AddString(name);
            }
        presets->AddString(L"Config...");
        presets->SendMessage(CB_SETITEMHEIGHT, 0, ItemHeight(m_fScale));
    }
    if (CComboBox* solutions = Combo(kDedicatedSolution)) {
        // A solution that the list lacks is shown as the first entry; the record keeps its own
        // text.
        const int at = record != nullptr && !record->MatchText4.IsEmpty() ? FindExact(solutions, record->MatchText4) : -1;
        solutions->SetCurSel(at >= 0 ? at : 0);
    }
    if (record != nullptr)
        RefreshSMConditions(*record);
    Trace(L"RefreshSM End");
    return 1;
}

// The order of the steps matters. The modality is selected before RefreshSMCategory, which reads
// it back from the combo to list aliases, and the modality, category and historic order are all
// set before RefreshSequence, which looks at their selections.
void CVHPDlg::RefreshSMConditions(const _HPUIVMINFO& record)
{
    using namespace vhpdlgimageset;
    if (CComboBox* presets = Combo(kDSLayout)) {
        const int at = FindExact(presets, record.BoxLayout);
        if (at >= 0)
            presets->SetCurSel(at);
    }
    SelectOrAppend(Combo(kSMModality), record.Modality.IsEmpty() ? Text(kNoneText) : record.Modality);
    SetCheck(kSameSpecialty, record.SameSpecialty);
    if (CComboBox* item = Combo(kSMItem)) {
        item->ResetContent();
        item->SetWindowText(L"");
    }
    // The category's list position follows from the first match item that has text: only
    // MatchItem3 set gives 4, and MatchItem1 together with MatchItem4 gives 2. With none set it
    // stays 0; position 1 is not produced here.
    int category = 0;
    if (!record.MatchItem1.IsEmpty())
        category = 2;
    else if (!record.MatchItem2.IsEmpty())
        category = 3;
    else if (!record.MatchItem3.IsEmpty())
        category = 4;
    else if (!record.MatchItem4.IsEmpty())
        category = 5;
    if (CComboBox* categories = Combo(kSMCategory))
        categories->SetCurSel(category);
    if (CComboBox* aliases = Combo(kSeriesAlias)) {
        aliases->ResetContent();
        CStringArray names;
        if (CVHPManager* protocols = Protocols())
            protocols->GetAlias(record.Modality.IsEmpty() ? Text(kNoneText) : record.Modality, names, 1);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            aliases->AddString(names.GetAt(i));
    }
    RefreshSMCategory(record, category);
    if (CComboBox* orders = Combo(kHistoricOrder)) {
        // Both 0 and -100 stand for the first entry. Other orders are found by item data, not by
        // position, and the cast back to int restores negative values.
        if (record.HistoricOrder == 0 || record.HistoricOrder == -100) {
            orders->SetCurSel(0);
        } else {
            for (int i = 0; i < orders->GetCount(); ++i)
                if (static_cast<int>(static_cast<INT_PTR>(orders->GetItemData(i))) == record.HistoricOrder) {
                    orders->SetCurSel(i);
                    break;
                }
        }
    }
    SetCheck(kCombineSeries, record.CombineSeries);
    const BOOL editable = m_nMode != kModeView;
    // The two arrays run in parallel, so an entry added to one needs its partner at the same index
    // in the other.
    const std::pair<UINT, UINT> pairs[] = {{kSeriesNumberCheck, kSeriesNumber}, {kSeriesOrderCheck, kSeriesOrder},
                                           {kSeriesDescCheck, kSeriesDesc}, {kBodyPartCheck, kBodyPart}};
    const CString* texts[] = {&record.SeriesNumber, &record.SeriesOrder, &record.SeriesDesc, &record.BodyPart};
    for (int i = 0; i < 4; ++i) {
        Item(pairs[i].second)->SetWindowText(*texts[i]);
        // A box is ticked only when series are not combined and the record has text. SeriesDesc
        // "T2" with CombineSeries 0 ticks the box and opens the field outside view mode; with
        // CombineSeries 1 the text still shows, but the box is clear and the field disabled.
        const int on = record.CombineSeries == 0 && !texts[i]->IsEmpty() ? 1 : 0;
        SetCheck(pairs[i].first, on);
        EnableItem(pairs[i].second, on != 0 && editable);
    }
    CComboBox* aliases = Combo(kSeriesAlias);
    if (record.CombineSeries == 0 && !record.SeriesAlias.IsEmpty()) {
        SetCheck(kSeriesAliasCheck, 1);
        // A drop-down list shows no text of its own: an alias it lacks is added to it.
        SelectOrAppend(aliases, record.SeriesAlias);
        EnableItem(kSeriesAlias, editable);
    } else {
        // This branch also runs when the record has an alias but combines its series: the list is
        // emptied and disabled, while the alias stays in the record.
        SetCheck(kSeriesAliasCheck, 0);
        if (aliases != nullptr) {
            aliases->ResetContent();
            aliases->SetCurSel(0);
        }
        EnableItem(kSeriesAlias, FALSE);
    }
    // Comes after the three lists it inspects have been set; earlier, it would judge by the
    // selections of the previous record.
    RefreshSequence(record);
    if (CComboBox* laterality = Combo(kLaterality)) {
        for (int i = 0; i < laterality->GetCount(); ++i)
            if (static_cast<int>(static_cast<INT_PTR>(laterality->GetItemData(i))) == record.ImageLaterality) {
                laterality->SetCurSel(i);
                break;
            }
        laterality->EnableWindow(editable);
    }
    SelectOrAppend(Combo(kSeriesModality), record.SeriesModality.IsEmpty() ? Text(kNoneText) : record.SeriesModality);
    EnableItem(kSeriesModality, editable);
}

// Only adds entries, so the caller empties the item combo first; otherwise entries of the last
// category would remain. The category is the list position worked out in RefreshSMConditions, and
// a position without a branch changes nothing but the item height.
void CVHPDlg::RefreshSMCategory(const _HPUIVMINFO& record, int category)
{
    using namespace vhpdlgimageset;
    CComboBox* item = Combo(kSMItem);
    if (item == nullptr)
        return;
    const BOOL editable = m_nMode != kModeView;
    CVHPManager* protocols = Protocols();
    if (category == 0) {
        item->AddString(Text(kNoneText));
        item->SetCurSel(0);
        item->EnableWindow(FALSE);
    } else if (category == 2) {
        item->EnableWindow(editable);
        // The none entry carries -1 as its key, which sets it apart from the body parts, whose
        // entries carry the key GetBodypart gave.
        item->SetItemData(item->AddString(Text(kNoneText)), static_cast<DWORD_PTR>(-1));
        POSITION position = nullptr;
        // GetBodypart moves the position on and returns 0 when it has no more. The text is added
        // before that result is tested, so an entry delivered along with the 0 is not lost.
        // Without a manager the loop does not start and the list holds just the none entry.
        for (int more = 1; more != 0 && protocols != nullptr;) {
            int key = -1;
            CString text;
            more = protocols->GetBodypart(position, &key, &text);
            if (!text.IsEmpty())
                item->SetItemData(item->AddString(text), static_cast<DWORD_PTR>(static_cast<INT_PTR>(key)));
        }
        if (record.MatchItem1.IsEmpty())
            item->SetCurSel(0);
        else
            SelectOrShow(item, record.MatchItem1);
    } else if (category == 3 || category == 4) {
        // These two categories have no list of choices: the combo offers just the record's own
        // value, and with an empty value nothing is selected.
        item->EnableWindow(editable);
        const CString& value = category == 3 ? record.MatchItem2 : record.MatchItem3;
        if (!value.IsEmpty())
            item->AddString(value);
        item->SetCurSel(0);
    } else if (category == 5) {
        item->EnableWindow(editable);
        CStringArray names;
        if (protocols != nullptr)
            protocols->GetAlias(SelectedText(kSMModality), names, 0);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            item->AddString(names.GetAt(i));
        // An alias that is not offered for this modality still appears, as typed text in the
        // combo's edit field.
        SelectOrShow(item, record.MatchItem4);
    }
    item->SendMessage(CB_SETITEMHEIGHT, 0, ItemHeight(m_fScale));
}

void CVHPDlg::RefreshSequence(const _HPUIVMINFO& record)
{
    // The modality decides whether the sequence row is shown at all. It is the record's own,
    // unless the modality, category and historic order lists all stand on their first entry or
    // have no selection; then the image set sets no condition of its own there and step 1's
    // modality is used.
    CString modality = record.Modality;
    CComboBox* lists[] = {Combo(kSMModality), Combo(kSMCategory), Combo(kHistoricOrder)};
    bool allFirst = true;
    for (CComboBox* list : lists)
        allFirst = allFirst && (list == nullptr || list->GetCurSel() <= 0);
    if (allFirst)
        modality = SelectedText(kMatchModality);
    CString option;
    if (CVLayoutManager* layout = vmonitorlookups::LayoutManager())
        layout->GetDefaultLayoutOption(option, modality, vhpdlgimageset::kUseSequenceOption);
    // An empty option and one that reads as 0 both hide the check and the field, and the method
    // then leaves their contents alone.
    const bool used = !option.IsEmpty() && std::wcstol(option.GetString(), nullptr, 10) != 0;
    Item(kSequenceCheck)->ShowWindow(used ? SW_SHOW : SW_HIDE);
    Item(kSequence)->ShowWindow(used ? SW_SHOW : SW_HIDE);
    if (!used)
        return;
    // Empty and negative both mean no sequence, which covers the "-1" that OnChangeSequenceNumber
    // stores for input of 0.
    const bool none = record.SequenceNo.IsEmpty() || std::wcstol(record.SequenceNo.GetString(), nullptr, 10) < 0;
    SetCheck(kSequenceCheck, none ? 0 : 1);
    if (none) {
        EnableItem(kSequence, FALSE);
        Item(kSequence)->SetWindowText(L"");
        return;
    }
    EnableItem(kSequence, m_nMode != kModeView);
    CString shown;
    // A stored "2" is shown as "3", the reverse of the step taken when the user types.
    shown.Format(L"%d", static_cast<int>(std::wcstol(record.SequenceNo.GetString(), nullptr, 10)) + 1);
    Item(kSequence)->SetWindowText(shown);
}

// Writes the four items of a matching condition; a category on its first entry means none.
void CVHPDlg::SaveMatchItems(UINT category, CString items[4], const int codes[4], CVHP& protocol) const
{
    using namespace vhpdlgimageset;
    // The items array is changed here, so callers pass copies and not the dialog's own members. On
    // the first category entry the first item becomes the none text and the rest become empty.
    CComboBox* combo = Combo(category);
    if (combo != nullptr && combo->GetCurSel() == 0) {
        items[0] = Text(kNoneText);
        for (int i = 1; i < 4; ++i)
            items[i].Empty();
    }
    // An empty item is skipped, and this method then leaves the protocol's value for that code as
    // it is. The none text is what writes an empty value. With the items none, "", "Head", "" the
    // first code is cleared, the third is set to "Head" and the other two are not touched.
    for (int i = 0; i < 4; ++i) {
        if (items[i].IsEmpty())
            continue;
        CString value = items[i].CompareNoCase(Text(kNoneText)) == 0 ? CString() : items[i];
        if (i == 0)
            SetItemText(protocol, codes[0], 0, value);
        else
            SetText(protocol, codes[i], value);
    }
}

// The level's priority: -2 when it cannot be taken (edit mode with no protocol selected),
// -1 when none is written.
int CVHPDlg::SavePriority(CVHP& protocol, int screens, int* groupKey) const
{
    using namespace vhpdlgimageset;
    // Levels 0 to 2 count as site and 3 as user; for others the text chosen in the level filter
    // decides, where the all text counts as user. A text that fits none of them returns before
    // groupKey is set, so the caller has to preset it.
    int level = 0;
    protocol.GetDefinitionValue(corbant::kHPLevel, &level, nullptr);
    CString levelText = level >= 0 && level <= 2 ? Text(kSiteText) : level == 3 ? Text(kUserText) : SelectedText(kLevelFilter);
    CString levelName;
    if (levelText == Text(kSiteText))
        levelName = L"SITE";
    else if (levelText == Text(kUserText) || levelText == Text(kAllText))
        levelName = L"SINGLE_USER";
    else
        return -1;
    *groupKey = levelName == L"SITE" ? 1 : 3;
    CVHPManager* protocols = Protocols();
    // Editing keeps the priority of the protocol selected in the list, and only while
    // m_bPriorityButtons is set; otherwise -1 tells the caller to write none. A new protocol asks
    // the manager by level name, screen count and modality, or takes 0 without a manager.
    if (m_nMode == kModeEdit) {
        const int row = m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
        if (row < 0)
            return -2;
        const int key = static_cast<int>(static_cast<INT_PTR>(m_list.GetItemData(row)));
        const int priority = protocols != nullptr ? protocols->GetPriority(key) : -1;
        return priority != -1 && m_bPriorityButtons != 0 ? priority : -1;
    }
    if (m_nMode == kModeNew)
        return protocols != nullptr ? protocols->GetLastPriority(levelName, screens, SelectedText(kMatchModality)) : 0;
    return -1;
}

// Rebuilds the image sets from nothing, so one that has fallen out of use does not linger in the
// module. The method is const for the dialog, yet it changes the records it reaches through
// m_pUIParam: SeriesModality may be emptied and ImageSetNo is set.
void CVHPDlg::SaveImageSets(CVHP& protocol) const
{
    using namespace vhpdlgimageset;
    if (CVHPDefinitionModule* module = protocol.GetDefinitionModule())
        module->RemoveAllImageSets();
    if (m_pUIParam == nullptr)
        return;
    CComboBox* orders = Combo(kHistoricOrder);
    const int orderCount = orders != nullptr ? orders->GetCount() : 0;
    int written = 0;
    for (int v = 0; v < m_pUIParam->GetVirtualMonitorCount(); ++v) {
        _HPUIVMINFO* record = m_pUIParam->GetVirtualMonitorAt(v);
        // A record with two or more boxes counts as used whatever their view types; a single box
        // counts unless its type is "Empty", and no boxes means unused.
        const bool used = record != nullptr && (record->Boxes.size() > 1 ||
                                                (record->Boxes.size() == 1 && record->Boxes[0] != nullptr &&
                                                 record->Boxes[0]->ViewType != L"Empty"));
        // Empty image sets are left out; the others keep their order, numbered from 0.
        if (!used)
            continue;
        // The number goes up only for records that are written: with monitors 0 and 2 used and 1
        // empty, they become image sets 0 and 1. The reset needs a modifiable variable to point
        // at, hence the separate index.
        const int i = written++;
        int index = i;
        protocol.SetDefinitionValue(corbant::kHPResetImageSet, &index, nullptr);
        SetItemText(protocol, corbant::kHPSelector0, i, record->Modality);
        SetItemNumber(protocol, corbant::kHPSelector7Number, i, record->SameSpecialty);
        // A nonzero MatchFlag writes the four match items as empty, while the record keeps their
        // texts.
        const bool noCategory = record->MatchFlag != 0;
        SetItemText(protocol, corbant::kHPSelector1, i, noCategory ? CString() : record->MatchItem1);
        SetItemText(protocol, corbant::kHPSelector5, i, noCategory ? CString() : record->MatchItem2);
        SetItemText(protocol, corbant::kHPSelector6, i, noCategory ? CString() : record->MatchItem3);
        SetItemText(protocol, corbant::kHPSelector9, i, noCategory ? CString() : record->MatchItem4);
        if (noCategory)
            SetItemText(protocol, corbant::kHPSelector10, i, CString());
        SetItemText(protocol, corbant::kHPSelector2, i, record->SeriesNumber);
        SetItemText(protocol, corbant::kHPSelector3, i, record->SeriesOrder);
        SetItemText(protocol, corbant::kHPSelector4, i, record->SeriesDesc);
        SetItemText(protocol, corbant::kHPImageSetDedicatedName, i, record->MatchText4);
        SetItemNumber(protocol, corbant::kHPImageSetCombineSeries, i, record->CombineSeries);
        SetItemText(protocol, corbant::kHPSelector10, i, record->SeriesAlias);
        SetItemText(protocol, corbant::kHPSelector8, i, record->SequenceNo);
        SetItemText(protocol, corbant::kHPSelector11, i, record->BodyPart);
        SetItemNumber(protocol, corbant::kHPImageSetLaterality, i, record->ImageLaterality);
        // The none text depends on the language, so it is turned into an empty value and not
        // stored as a modality.
        if (record->SeriesModality.CompareNoCase(Text(kNoneText)) == 0)
            record->SeriesModality.Empty();
        SetItemText(protocol, corbant::kHPImageSetModality, i, record->SeriesModality);
        CString prior;
        // Stores the order together with the number of entries in the order list, split by a
        // single backslash: order -1 with 5 entries gives "-1\5".
        prior.Format(L"%d\\%d", record->HistoricOrder, orderCount);
        SetItemText(protocol, corbant::kHPAbstractPrior, i, prior);
        record->ImageSetNo = i;
    }
}

// Returns 1 after writing, and 0 for a null protocol, for a dialog without a window, or when
// SavePriority answers -2. The first argument is ignored.
int CVHPDlg::SaveHPDefModule(CVHPDefinitionModule* unused, CVHP* protocol)
{
    using namespace vhpdlgimageset;
    (void)unused;
    if (protocol == nullptr || GetSafeHwnd() == nullptr)
        return 0;
    Trace(L"SaveHPDefModule Start");
    int screens = 0;
    protocol->GetEnvironmentValue(corbant::kHPScreenCount, &screens, nullptr);
    // The priority is taken before anything is written, so a refusal leaves the protocol as it was.
    int groupKey = -1;
    // groupKey starts at -1 because SavePriority leaves it alone for an unrecognised level, and
    // the test before SetGroupKey relies on that value.
    const int priority = SavePriority(*protocol, screens, &groupKey);
    if (priority == -2) {
        Trace(L"SaveHPDefModule End");
        return 0;
    }
    CString name;
    CString suffix;
    Item(kName)->GetWindowText(name);
    Item(kNameSuffix)->GetWindowText(suffix);
    // The dash is written even when one side is blank: "Chest" and "A" give "Chest-A", and "Chest"
    // alone gives "Chest-".
    SetText(*protocol, corbant::kHPName, name + L"-" + suffix);
    // A combo without a selection writes nothing, so the protocol's modality is not replaced by an
    // empty one. The related modality, dedicated function and preprocessor are guarded the same
    // way.
    if (Combo(kMatchModality) != nullptr && Combo(kMatchModality)->GetCurSel() >= 0)
        SetItemText(*protocol, corbant::kHPItemModality, 0, SelectedText(kMatchModality));
    CComboBox* station = Combo(kStation);
    const int stationAt = station != nullptr ? station->GetCurSel() : -1;
    // The first entry and no selection both give -1; a later entry gives the key kept in its item
    // data.
    SetNumber(*protocol, corbant::kHPStationKey,
              stationAt > 0 ? static_cast<int>(static_cast<INT_PTR>(station->GetItemData(stationAt))) : -1);
    const int matchCodes[4] = {corbant::kHPItemRegionCode, corbant::kHPRequestName, corbant::kHPStudyDescription,
                               corbant::kHPAlias};
    CString protocolItems[4] = {m_protocolMatch[0], m_protocolMatch[1], m_protocolMatch[2], m_protocolMatch[3]};
    SaveMatchItems(kMatchCategory, protocolItems, matchCodes, *protocol);
    SetNumber(*protocol, corbant::kHPRelatedUse, IsChecked(kUseRelated));
    if (Combo(kRelatedModality) != nullptr && Combo(kRelatedModality)->GetCurSel() >= 0)
        SetItemText(*protocol, corbant::kHPRelatedItemModality, 0, SelectedText(kRelatedModality));
    const int relatedCodes[4] = {corbant::kHPRelatedItemRegionCode, corbant::kHPRelatedRequestName,
                                 corbant::kHPRelatedStudyDescription, corbant::kHPRelatedAlias};
    CString relatedItems[4] = {m_relatedMatch[0], m_relatedMatch[1], m_relatedMatch[2], m_relatedMatch[3]};
    SaveMatchItems(kRelatedCategory, relatedItems, relatedCodes, *protocol);
    if ((m_nMode == kModeNew || m_nMode == kModeEdit) && groupKey != -1)
        protocol->SetGroupKey(groupKey);
    // A priority of -1 writes nothing, so the protocol's own value stays.
    if (priority >= 0)
        SetNumber(*protocol, corbant::kHPPriority, priority);
    if (Combo(kDedicatedFunction) != nullptr && Combo(kDedicatedFunction)->GetCurSel() >= 0)
        SetText(*protocol, corbant::kHPDedicatedFunctionName,
                IsChecked(kDedicatedFunctionCheck) != 0 ? SelectedText(kDedicatedFunction) : CString());
    if (Combo(kPreprocessor) != nullptr && Combo(kPreprocessor)->GetCurSel() >= 0) {
        if (IsChecked(kPreprocessorCheck) != 0) {
            const CString chosen = SelectedText(kPreprocessor);
            CStringArray names;
            CStringArray functions;
            CVFUManager::Instance().GetStartUpIPUs(names, functions);
            // Names and functions are matched by index. If the function list is shorter, the
            // description is written empty, and if the chosen name is not among the names, neither
            // value is written. An unticked box clears both.
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                if (names.GetAt(i) == chosen) {
                    SetText(*protocol, corbant::kHPDedicateName, names.GetAt(i));
                    SetText(*protocol, corbant::kHPDedicateDescription, i < functions.GetSize() ? functions.GetAt(i) : CString());
                    break;
                }
        } else {
            SetText(*protocol, corbant::kHPDedicateName, CString());
            SetText(*protocol, corbant::kHPDedicateDescription, CString());
        }
    }
    SetNumber(*protocol, corbant::kHPCrosslink, IsChecked(kCrossLink));
    SetNumber(*protocol, corbant::kHPAutomaticLoading, IsChecked(kAutoLoading));
    SetNumber(*protocol, corbant::kHPSkip, IsChecked(kSkip));
    SaveImageSets(*protocol);
    Trace(L"SaveHPDefModule End");
    return 1;
}
