// The editor's step 3, the matching condition of the selected image set, and the view-type menu
// of a preview's box.
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWndViewParam.h"
#include "base/StringArray.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VDlgDSLayout.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <algorithm>
#include <cwchar>

namespace vhpdlgseriesmatching {

// The menu ids run from 10000 to 10100, so a view-type menu holds at most 101 entries.
constexpr UINT kNoneText = 1086;
constexpr UINT kFirstMenuId = 10000;
constexpr UINT kLastMenuId = 10100;
constexpr int kUseSequenceOption = 2;

CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

// The height grows with the scale: ratio 1 gives 18 pixels and ratio 2 gives 43. Index -1 sets the
// closed field and index 0 the rows of the list.
void SetHeights(CComboBox* combo, float ratio)
{
    if (combo == nullptr)
        return;
    const int height = -7 - static_cast<int>(ratio * -25.0f);
    combo->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
    combo->SendMessage(CB_SETITEMHEIGHT, 0, height);
}

// Only the conditions on the study count here. The historic order and the series selectors are not
// looked at, which is what lets ApplyMarkerRule derive the order from the result.
bool HasConditions(const _HPUIVMINFO& r)
{
    return !r.Modality.IsEmpty() || r.SameSpecialty != 0 || !r.MatchItem1.IsEmpty() || !r.MatchItem2.IsEmpty() ||
           !r.MatchItem3.IsEmpty() || !r.MatchItem4.IsEmpty();
}

} // namespace vhpdlgseriesmatching

// Keeps 0 and -100 apart as the two forms of "no order chosen": 0 without study conditions, -100
// with them. Choosing modality MR at order 0 turns it into -100, and going back to none makes it 0
// again. An order the user picked, such as 2, is left alone. Call it after each change to a field
// that HasConditions reads.
void CVHPDlg::ApplyMarkerRule(_HPUIVMINFO& record)
{
    const bool conditions = vhpdlgseriesmatching::HasConditions(record);
    if (conditions && record.HistoricOrder == 0)
        record.HistoricOrder = -100;
    else if (!conditions && record.HistoricOrder == -100)
        record.HistoricOrder = 0;
}

// Decides by modality whether the sequence number is offered at all, then shows or hides its
// controls and brings the record in line with them.
void CVHPDlg::RefreshSequenceNumber(_HPUIVMINFO& record)
{
    CString modality = record.Modality;
    CComboBox* lists[] = {Combo(kSMModality), Combo(kSMCategory), Combo(kHistoricOrder)};
    // With the three lists at their first entry, or without a selection, the image set has no
    // study condition of its own, so the protocol's modality decides if one is chosen.
    const bool allFirst =
        std::all_of(std::begin(lists), std::end(lists), [](CComboBox* c) { return c == nullptr || c->GetCurSel() <= 0; });
    if (allFirst && !SelectedText(kMatchModality).IsEmpty())
        modality = SelectedText(kMatchModality);
    CString option;
    if (CVLayoutManager* layout = vmonitorlookups::LayoutManager())
        layout->GetDefaultLayoutOption(option, modality, vhpdlgseriesmatching::kUseSequenceOption);
    // The option arrives as text. Empty or "0" means the sequence number is not used.
    const bool used = !option.IsEmpty() && std::wcstol(option.GetString(), nullptr, 10) != 0;
    Item(kSequenceCheck)->ShowWindow(used ? SW_SHOW : SW_HIDE);
    Item(kSequence)->ShowWindow(used ? SW_SHOW : SW_HIDE);
    if (!used) {
        // A hidden sequence number must not go on selecting series, so it is dropped from the
        // record.
        record.SequenceNo.Empty();
        return;
    }
    CString typed;
    Item(kSequence)->GetWindowText(typed);
    // The user counts from 1 and the record from 0: typing "3" stores "2". OnSeriesSelector adds
    // the 1 again when it shows the number.
    if (!typed.IsEmpty())
        record.SequenceNo.Format(L"%d", static_cast<int>(std::wcstol(typed.GetString(), nullptr, 10)) - 1);
}

// The position in the category list decides what the item list means: 0 is no category, 1 takes
// over the protocol's own matching values, and 2 to 5 stand for MatchItem1 to MatchItem4, as
// OnSMItem stores them.
int CVHPDlg::OnSMCategory(_HPUIVMINFO& record)
{
    using namespace vhpdlgseriesmatching;
    CComboBox* item = Combo(kSMItem);
    CComboBox* categories = Combo(kSMCategory);
    if (item == nullptr || categories == nullptr)
        return 1;
    // Read before the list is changed, because MatchFlag is set below only when this call is the
    // one that disables the list.
    const bool wasEnabled = item->IsWindowEnabled() != FALSE;
    item->ResetContent();
    item->SetWindowText(L"");
    record.MatchFlag = 0;
    const int category = categories->GetCurSel();
    if (category == 0) {
        if (wasEnabled) {
            item->EnableWindow(FALSE);
            record.MatchFlag = 1;
        }
    } else if (category == 1) {
        // Without a category chosen at protocol level the four items become empty. Otherwise they
        // are copied, and a first value that reads as the "none" text is stored as empty, since it
        // is a label and not a value to match.
        CComboBox* own = Combo(kMatchCategory);
        const bool none = own == nullptr || own->GetCurSel() <= 0;
        record.MatchItem1 = none || m_protocolMatch[0].CompareNoCase(Text(kNoneText)) == 0 ? CString() : m_protocolMatch[0];
        record.MatchItem2 = none ? CString() : m_protocolMatch[1];
        record.MatchItem3 = none ? CString() : m_protocolMatch[2];
        record.MatchItem4 = none ? CString() : m_protocolMatch[3];
    } else {
        RefreshSMCategory(record, category);
        // The refilled list has lost its selection, so the record's value is looked up again. An
        // empty or unlisted value falls back to the first entry.
        if (category == 3 || category == 4) {
            const CString& value = category == 3 ? record.MatchItem2 : record.MatchItem3;
            const int at = value.IsEmpty() ? -1 : item->FindStringExact(-1, value);
            item->SetCurSel(at >= 0 ? at : 0);
        }
    }
    SetHeights(item, m_fScale);
    RefreshSequenceNumber(record);
    return 1;
}

// Stores the chosen or typed item in the field that belongs to the current category.
int CVHPDlg::OnSMItem(_HPUIVMINFO& record)
{
    CComboBox* item = Combo(kSMItem);
    CComboBox* categories = Combo(kSMCategory);
    if (item == nullptr || categories == nullptr)
        return 1;
    CString text;
    item->GetWindowText(text);
    // The search ignores case, so a typed "chest" takes the spelling of a listed "CHEST". Text
    // that is not in the list is kept as typed.
    const int exact = item->FindStringExact(-1, text);
    if (exact >= 0)
        item->GetLBText(exact, text);
    switch (categories->GetCurSel()) {
    case 1: OnSMCategory(record); break;
    // In this category the first entry stands for no condition and is stored as empty.
    case 2: record.MatchItem1 = exact == 0 ? CString() : text; break;
    case 3: record.MatchItem2 = text; break;
    case 4: record.MatchItem3 = text; break;
    case 5: record.MatchItem4 = text; break;
    default: break;
    }
    // The item may have become the first condition or removed the last one, so the order marker is
    // settled afterwards.
    ApplyMarkerRule(record);
    return 1;
}

// Applies the chosen display preset to the selected virtual monitor by turning its cells into
// image boxes. Returns 0 when there is no choice or nothing to apply it to, and 1 otherwise,
// including a cancelled configuration.
int CVHPDlg::OnSMPreset()
{
    CComboBox* presets = Combo(kDSLayout);
    if (presets == nullptr || presets->GetCurSel() < 0)
        return 0;
    CString preset = SelectedText(kDSLayout);
    bool configured = false;
    // The last entry is "Config...", which OnSMDedicatedSolution adds after the presets. It is
    // recognised by its position, so nothing may be added behind it.
    if (presets->GetCurSel() == presets->GetCount() - 1) {
        CVDlgDSLayout dialog(this, vmonitorlookups::ParamLayout());
        CComboBox* solutions = Combo(kDedicatedSolution);
        dialog.SetModality(solutions != nullptr && solutions->GetCurSel() > 0 ? SelectedText(kDedicatedSolution)
                                                                              : CString());
        // One area of 0 to 100 on both sides, the same percentage scale that SaveHPDisModule reads
        // from the boxes.
        dialog.AddMonitor(RECT{0, 0, 100, 100});
        if (dialog.DoModal() != IDOK) {
            // After a cancel the list goes back to the layout the record really has. Before the
            // dialog is initialised the list is left as it is.
            if (m_bInitialised == 0)
                return 1;
            const _HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr;
            if (record != nullptr)
                presets->SetCurSel(presets->FindStringExact(-1, record->BoxLayout));
            return 1;
        }
        preset = dialog.GetChosenName();
        configured = true;
    }
    if (m_pUIParam == nullptr || m_pUIParam->GetSelectedVirtualMonitor() == nullptr || GetEditHP() == nullptr)
        return 0;
    CVParamLayout* param = vmonitorlookups::ParamLayout();
    const _DSPRESETINFO info = param != nullptr ? param->GetDSPresetByName(preset) : _DSPRESETINFO();
    std::vector<_HPUIIBINFO> templates;
    for (size_t i = 0; i < info.Cells.size(); ++i) {
        const RECT& cell = info.Cells[i];
        // A cell without area gives no box. The index still moves on, so that each view type stays
        // paired with its own cell.
        if (cell.right - cell.left <= 0 || cell.bottom - cell.top <= 0)
            continue;
        _HPUIIBINFO box;
        box.ViewType = i < info.CellFUNames.size() ? info.CellFUNames[i] : CString();
        box.Rect = cell;
        box.FUProperty = _HPUIIBINFO::EmptyProperty();
        templates.push_back(box);
    }
    if (!preset.IsEmpty())
        m_pUIParam->SetImageBoxLayout(templates, preset);
    RefreshVP();
    // After the configuration dialog the list still stands on "Config...", so the whole step is
    // shown again from the record.
    if (configured)
        RefreshSM();
    return 1;
}

// Refills the preset list for the chosen solution. Only a solution that differs from the record's
// applies a new preset; otherwise the list is set back to the current layout and the boxes stay
// untouched, so the method can also be used for plain refilling.
int CVHPDlg::OnSMDedicatedSolution(_HPUIVMINFO& record)
{
    CComboBox* solutions = Combo(kDedicatedSolution);
    CComboBox* presets = Combo(kDSLayout);
    if (solutions == nullptr || presets == nullptr)
        return 1;
    const CString solution = solutions->GetCurSel() > 0 ? SelectedText(kDedicatedSolution) : CString();
    presets->ResetContent();
    if (CVParamLayout* param = vmonitorlookups::ParamLayout())
        for (int i = 0; i < param->GetDSPresetCount(); ++i) {
            const _DSPRESETINFO preset = param->GetDSPresetForModality(i, solution);
            if (!preset.Name.IsEmpty())
                presets->AddString(preset.Name);
        }
    // Has to stay the last entry, since OnSMPreset tells it by its position.
    presets->AddString(L"Config...");
    vhpdlgseriesmatching::SetHeights(presets, m_fScale);
    if (solution != record.MatchText4) {
        record.MatchText4 = solution;
        // A new solution starts with its first preset, applied at once. If the solution has none,
        // entry 0 is "Config..." itself and OnSMPreset opens the configuration dialog.
        presets->SetCurSel(0);
        return OnSMPreset();
    }
    presets->SetCurSel(presets->FindStringExact(-1, record.BoxLayout));
    RefreshVP();
    return 1;
}

// The "none" entry is a translated label, so it is compared by text and stored as an empty
// modality. The marker rule runs before the sequence number is refreshed in both branches.
void CVHPDlg::OnSMModality(_HPUIVMINFO& record)
{
    const CString chosen = SelectedText(kSMModality);
    if (chosen.CompareNoCase(vhpdlgseriesmatching::Text(vhpdlgseriesmatching::kNoneText)) == 0) {
        record.Modality.Empty();
        ApplyMarkerRule(record);
        CComboBox* lists[] = {Combo(kSMModality), Combo(kSMCategory), Combo(kHistoricOrder)};
        if (std::all_of(std::begin(lists), std::end(lists), [](CComboBox* c) { return c == nullptr || c->GetCurSel() <= 0; }))
            RefreshSequenceNumber(record);
    } else {
        record.Modality = chosen;
        ApplyMarkerRule(record);
        RefreshSequenceNumber(record);
    }
    // The aliases on offer depend on the modality, so the list is filled again. The record's alias
    // survives the change: it is selected if the new list has it and otherwise written into the
    // field as text.
    if (IsChecked(kSeriesAliasCheck) != 0)
        if (CComboBox* aliases = Combo(kSeriesAlias)) {
            aliases->ResetContent();
            CStringArray names;
            if (CVHPManager* protocols = vhpdlgseriesmatching::Protocols())
                protocols->GetAlias(chosen, names, 1);
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                aliases->AddString(names.GetAt(i));
            const int at = aliases->FindStringExact(-1, record.SeriesAlias);
            if (at >= 0)
                aliases->SetCurSel(at);
            else
                aliases->SetWindowText(record.SeriesAlias);
        }
}

// The selector's box cleared, its input emptied and disabled.
void CVHPDlg::ClearSelector(UINT check, _HPUIVMINFO& record)
{
    SetCheck(check, 0);
    // Ties each box to its input. A box that is missing here would be unticked but keep its text.
    const std::pair<UINT, UINT> inputs[] = {{kSeriesNumberCheck, kSeriesNumber}, {kSeriesOrderCheck, kSeriesOrder},
                                            {kSeriesDescCheck, kSeriesDesc},     {kBodyPartCheck, kBodyPart},
                                            {kSequenceCheck, kSequence},         {kSeriesAliasCheck, kSeriesAlias}};
    for (const auto& [box, input] : inputs) {
        if (box != check)
            continue;
        // The alias is a list and not an edit, so its record field is emptied directly.
        if (input == kSeriesAlias) {
            if (CComboBox* aliases = Combo(kSeriesAlias)) {
                aliases->ResetContent();
                aliases->SetCurSel(0);
            }
            record.SeriesAlias.Empty();
        } else {
            Item(input)->SetWindowText(L"");
        }
        EnableItem(input, FALSE);
    }
}

// Combining and the single-series selectors exclude each other. Ticking empties the selectors and
// disables their inputs; unticking ticks again those boxes whose field still has text, which can
// be the alias, as it is kept while combining.
void CVHPDlg::OnCombineSeries(_HPUIVMINFO& record)
{
    const UINT selectors[] = {kSeriesNumberCheck, kSeriesOrderCheck, kSeriesDescCheck, kSeriesAliasCheck,
                              kSequenceCheck, kBodyPartCheck};
    if (IsChecked(kCombineSeries) != 0) {
        record.CombineSeries = 1;
        record.SeriesNumber.Empty();
        record.SeriesOrder.Empty();
        record.SeriesDesc.Empty();
        record.SequenceNo.Empty();
        for (UINT box : selectors) {
            if (box == kSeriesAliasCheck) {
                // The alias itself stays; only its list goes back to the first entry.
                SetCheck(box, 0);
                if (CComboBox* aliases = Combo(kSeriesAlias))
                    aliases->SetCurSel(0);
                EnableItem(kSeriesAlias, FALSE);
                continue;
            }
            const CString alias = record.SeriesAlias;
            ClearSelector(box, record);
            record.SeriesAlias = alias;
        }
    } else {
        record.CombineSeries = 0;
        // Pairs with selectors by index, so both lists must keep the same order.
        const CString* fields[] = {&record.SeriesNumber, &record.SeriesOrder, &record.SeriesDesc,
                                   &record.SeriesAlias,  &record.SequenceNo,  &record.BodyPart};
        for (size_t i = 0; i < std::size(selectors); ++i)
            SetCheck(selectors[i], fields[i]->IsEmpty() ? 0 : 1);
        record.SequenceNo.Empty();
    }
    // The preview is told only if the window is a CVWndViewParam; for another window, or none, the
    // cast gives null.
    if (auto* panel = dynamic_cast<CVWndViewParam*>(m_pVPWnd.get()))
        panel->SetCombineMode(record.CombineSeries);
}

// Makes one way of picking a series take effect and clears those it cannot stand with. Returns 0
// for an id without a rule, 1 otherwise.
int CVHPDlg::OnSeriesSelector(UINT id, _HPUIVMINFO& record)
{
    struct Rule {
        UINT ticked;
        std::vector<UINT> cleared;
    };
    // Description, alias and body part exclude one another, and the series order may join one of
    // them. The series number tolerates only the sequence number beside it. The sequence number
    // itself clears nothing but combining.
    const Rule rules[] = {
        {kSeriesNumberCheck, {kCombineSeries, kSeriesOrderCheck, kSeriesDescCheck, kSeriesAliasCheck, kBodyPartCheck}},
        {kSeriesOrderCheck, {kCombineSeries, kSeriesNumberCheck}},
        {kSeriesDescCheck, {kCombineSeries, kSeriesNumberCheck, kSeriesAliasCheck, kBodyPartCheck}},
        {kBodyPartCheck, {kCombineSeries, kSeriesNumberCheck, kSeriesAliasCheck, kSeriesDescCheck}},
        {kSeriesAliasCheck, {kCombineSeries, kSeriesNumberCheck, kSeriesDescCheck, kBodyPartCheck}},
        {kSequenceCheck, {kCombineSeries}},
    };
    // Each box with a rule above needs its pair here too, because the result of the search below
    // is used without a test.
    const std::pair<UINT, UINT> inputs[] = {{kSeriesNumberCheck, kSeriesNumber}, {kSeriesOrderCheck, kSeriesOrder},
                                            {kSeriesDescCheck, kSeriesDesc},     {kBodyPartCheck, kBodyPart},
                                            {kSequenceCheck, kSequence},         {kSeriesAliasCheck, kSeriesAlias}};
    const auto rule = std::find_if(std::begin(rules), std::end(rules), [id](const Rule& r) { return r.ticked == id; });
    if (rule == std::end(rules))
        return 0;
    const auto input = std::find_if(std::begin(inputs), std::end(inputs), [id](const auto& p) { return p.first == id; });
    if (IsChecked(id) == 0) {
        // Emptying the edit empties the field through its change handler.
        ClearSelector(id, record);
        return 1;
    }
    // The others are cleared first, so that the input enabled further down is not emptied again.
    for (UINT other : rule->cleared)
        ClearSelector(other, record);
    if (id == kSeriesNumberCheck) {
        record.SeriesOrder.Empty();
        record.SeriesDesc.Empty();
    } else if (id != kSequenceCheck && id != kSeriesOrderCheck) {
        if (id == kSeriesAliasCheck)
            record.SeriesDesc.Empty();
    }
    // A series number picks one series by itself, so it goes when another selector takes over. The
    // sequence number is the exception, as the two may stand together.
    if (id != kSequenceCheck)
        record.SeriesNumber = id == kSeriesNumberCheck ? record.SeriesNumber : CString();
    if (id == kSeriesNumberCheck || id == kSeriesDescCheck || id == kBodyPartCheck)
        record.SeriesAlias.Empty();
    record.CombineSeries = 0;
    EnableItem(input->second, TRUE);
    if (id == kSeriesAliasCheck) {
        CComboBox* aliases = Combo(kSeriesAlias);
        CStringArray names;
        if (CVHPManager* protocols = vhpdlgseriesmatching::Protocols())
            protocols->GetAlias(SelectedText(kSMModality), names, 1);
        if (aliases != nullptr) {
            aliases->ResetContent();
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                aliases->AddString(names.GetAt(i));
            // An alias that is not offered for this modality gives way to the first entry, and the
            // record then takes the text now in the field, so that both agree.
            const int at = aliases->FindStringExact(-1, record.SeriesAlias);
            aliases->SetCurSel(at >= 0 ? at : 0);
            if (at < 0)
                aliases->GetWindowText(record.SeriesAlias);
        }
    } else if (id == kSequenceCheck) {
        CString shown;
        // The record counts from 0 and the user from 1, so a stored "2" is shown as "3". An empty
        // field stays empty and does not become 1.
        if (!record.SequenceNo.IsEmpty())
            shown.Format(L"%d", static_cast<int>(std::wcstol(record.SequenceNo.GetString(), nullptr, 10)) + 1);
        Item(kSequence)->SetWindowText(shown);
    } else {
        // Fields and edits match by index. The edit shows what the record still holds, which is
        // nothing if it was cleared before.
        const CString* fields[] = {&record.SeriesNumber, &record.SeriesOrder, &record.SeriesDesc, &record.BodyPart};
        const UINT edits[] = {kSeriesNumber, kSeriesOrder, kSeriesDesc, kBodyPart};
        for (size_t i = 0; i < std::size(edits); ++i)
            if (edits[i] == input->second)
                Item(edits[i])->SetWindowText(*fields[i]);
    }
    return 1;
}

// Entry point for the commands of this step. Returns 0 for a control that does not belong to it,
// so the caller can tell that it was not handled. A notification without effect from one of its
// own controls gives 1.
int CVHPDlg::ProcessSMMsg(WPARAM command, LPARAM data)
{
    (void)data;
    const UINT id = LOWORD(command);
    const UINT code = HIWORD(command);
    // A control has to be listed here before its branch below can be reached.
    static constexpr UINT kCombos[] = {kDSLayout, kDedicatedSolution, kSMModality, kSMCategory, kSMItem,
                                       kHistoricOrder, kLaterality, kSeriesModality};
    static constexpr UINT kButtons[] = {kSMPrev, kSMNext, kSameSpecialty, kCombineSeries, kSeriesNumberCheck,
                                        kSeriesOrderCheck, kSeriesDescCheck, kSequenceCheck, kBodyPartCheck,
                                        kSeriesAliasCheck};
    const bool combo = std::find(std::begin(kCombos), std::end(kCombos), id) != std::end(kCombos);
    const bool button = std::find(std::begin(kButtons), std::end(kButtons), id) != std::end(kButtons);
    if (!combo && !button)
        return 0;
    // The item list also acts on typing, since its value need not come from the list. The other
    // lists act only on a selection.
    const bool acts = (button && code == BN_CLICKED) || (combo && code == CBN_SELCHANGE) ||
                      (id == kSMItem && code == CBN_EDITCHANGE);
    if (!acts)
        return 1;
    TraceControl(L"ProcessSMMsg", id, true);
    int result = 1;
    // Null without a selected image set. The preset and the two arrows come before the test for
    // it: OnSMPreset makes its own test, and the arrows must work so that a set can be selected.
    _HPUIVMINFO* record = m_pUIParam != nullptr ? m_pUIParam->GetSelectedVirtualMonitor() : nullptr;
    if (id == kDSLayout) {
        result = OnSMPreset();
    } else if (id == kSMPrev || id == kSMNext) {
        if (m_pUIParam != nullptr)
            m_pUIParam->SelectNextVirtualMonitor(id == kSMNext ? 1 : 0);
        RefreshMonitorInfo();
        RefreshSM();
        RefreshVP();
    } else if (record == nullptr) {
        // Nothing to set without a selected image set.
    } else if (id == kDedicatedSolution) {
        result = OnSMDedicatedSolution(*record);
    } else if (id == kSMModality) {
        OnSMModality(*record);
    } else if (id == kSMCategory) {
        result = OnSMCategory(*record);
    } else if (id == kSMItem) {
        result = OnSMItem(*record);
    } else if (id == kHistoricOrder) {
        CComboBox* orders = Combo(kHistoricOrder);
        const int at = orders != nullptr ? orders->GetCurSel() : -1;
        // The first entry means no order of its own. Its item data is used only while the set has
        // study conditions; without any the order is 0, in line with ApplyMarkerRule.
        if (at == 0)
            record->HistoricOrder = vhpdlgseriesmatching::HasConditions(*record)
                                        ? static_cast<int>(static_cast<INT_PTR>(orders->GetItemData(0)))
                                        : 0;
        else if (at > 0)
            record->HistoricOrder = static_cast<int>(static_cast<INT_PTR>(orders->GetItemData(at)));
        RefreshSequenceNumber(*record);
    } else if (id == kSameSpecialty) {
        record->SameSpecialty = IsChecked(kSameSpecialty);
        // The same-specialty tick is one of the conditions HasConditions reads, so the order
        // marker may have to change with it.
        ApplyMarkerRule(*record);
    } else if (id == kCombineSeries) {
        OnCombineSeries(*record);
    } else if (id == kLaterality) {
        if (CComboBox* laterality = Combo(kLaterality); laterality != nullptr && laterality->GetCurSel() >= 0)
            record->ImageLaterality = static_cast<int>(static_cast<INT_PTR>(laterality->GetItemData(laterality->GetCurSel())));
    } else if (id == kSeriesModality) {
        const CString chosen = SelectedText(kSeriesModality);
        // Without a selection the record keeps its modality. Choosing the "none" label empties it.
        if (!chosen.IsEmpty())
            record->SeriesModality =
                chosen.CompareNoCase(vhpdlgseriesmatching::Text(vhpdlgseriesmatching::kNoneText)) == 0 ? CString() : chosen;
    } else {
        // The boxes left at this point are the six series selectors.
        result = OnSeriesSelector(id, *record);
    }
    TraceControl(L"ProcessSMMsg", id, false);
    return result;
}

// Offers the other view types for the selected image box. View mode has no menu, because nothing
// may be changed there.
void CVHPDlg::ProcessContextMenu()
{
    if (m_nMode == kModeView || m_pUIParam == nullptr || m_pUIParam->GetSelectedImageBox() == nullptr)
        return;
    Trace(L"ProcessContextMenu Start");
    // The map outlives this method: a choice arrives as a command with only the id, and the view
    // type is found through it. Entries of an earlier menu must go, as the ids start from 10000
    // each time.
    m_menuViewTypes.clear();
    const CString current = m_pUIParam->GetSelectedImageBox()->ViewType;
    std::vector<CString> names;
    AddFUNames(names);
    CMenu menu;
    menu.CreatePopupMenu();
    UINT id = vhpdlgseriesmatching::kFirstMenuId;
    for (const CString& name : names) {
        // The current view type is left out because choosing it would change nothing. An id is
        // used up only by an entry that is added, so the ids have no gaps, and names past the last
        // id are not offered.
        if (name == current || id > vhpdlgseriesmatching::kLastMenuId)
            continue;
        m_menuViewTypes[id] = name;
        menu.AppendMenu(MF_STRING, id, name);
        ++id;
    }
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    // With no other view type to choose from, no empty menu is opened.
    if (!m_menuViewTypes.empty())
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
    Trace(L"ProcessContextMenu End");
}
