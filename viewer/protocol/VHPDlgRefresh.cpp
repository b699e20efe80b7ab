// The whole editor again from the protocol being edited: step 1 from its definition, the
// screens from its environment, the model's image sets and boxes from its display sets with
// each image set's matching condition; without a protocol, step 1 from the search filters.
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDisplayModule.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPDlgSave.h"
#include "viewer/protocol/VHPEnvironmentModule.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"

#include <algorithm>
#include <cwchar>

namespace vhpdlgrefresh {

// String id of the "none" choice. RefreshMonitor writes this text into an empty body part slot,
// and CategoryOf counts an item holding it as empty.
constexpr UINT kNoneText = 1086;

CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}

// Reads one entry of an indexed definition value: the index goes in as the second argument and the
// result comes back through the third. The string starts empty, so a value the protocol does not
// fill in reads as empty.
CString ItemText(const CVHP& protocol, int code, int index)
{
    CString value;
    protocol.GetDefinitionValue(code, &index, &value);
    return value;
}

// Numeric counterpart of ItemText. The result starts at 0, so an entry that is not filled in reads
// as 0, which callers take as "off" for flags.
int ItemNumber(const CVHP& protocol, int code, int index)
{
    int value = 0;
    protocol.GetDefinitionValue(code, &index, &value);
    return value;
}

// Reads a value that belongs to the protocol as a whole. Here the destination is the second
// argument and the third is null, unlike the indexed readers, so the argument order must not be
// copied between the two.
CString WholeText(const CVHP& protocol, int code)
{
    CString value;
    protocol.GetDefinitionValue(code, &value, nullptr);
    return value;
}

int WholeNumber(const CVHP& protocol, int code)
{
    int value = 0;
    protocol.GetDefinitionValue(code, &value, nullptr);
    return value;
}

// Selects the entry that equals the text, compared without case by FindStringExact. Empty or
// unknown text falls back to entry 0, so the combo does not keep the choice of the protocol shown
// before.
void Select(CComboBox* combo, const CString& text)
{
    if (combo == nullptr)
        return;
    const int at = text.IsEmpty() ? -1 : combo->FindStringExact(-1, text);
    combo->SetCurSel(at >= 0 ? at : 0);
}

// The first non-empty item picks the category: body part, request name, description, alias.
int CategoryOf(const CString items[4])
{
    // The result is one higher than the array index because 0 means no category. With items "",
    // "CHEST", "", "" the loop stops at i = 1 and returns 2.
    for (int i = 0; i < 4; ++i)
        if (!items[i].IsEmpty() && items[i].CompareNoCase(Text(kNoneText)) != 0)
            return i + 1;
    return 0;
}

// A box's rectangle in per cent of its monitor, from per cent of the display environment.
RECT OnMonitor(const RECT& box, const RECT& area)
{
    // Adding 0.5 before the cast rounds to the nearest per cent. For an area from 50 to 100, an
    // edge at 75 gives (75 - 50) * 100 / 50 = 50. A zero extent gives 0 instead of a division by
    // zero.
    const auto share = [](LONG value, LONG start, LONG extent) {
        return extent > 0 ? static_cast<LONG>((value - start) * 100.0 / extent + 0.5) : 0;
    };
    const LONG w = area.right - area.left;
    const LONG h = area.bottom - area.top;
    return RECT{share(box.left, area.left, w), share(box.top, area.top, h), share(box.right, area.left, w),
                share(box.bottom, area.top, h)};
}

} // namespace vhpdlgrefresh

// Returns 1 when the model was rebuilt from a protocol. It returns 0 when the dialog or its model
// is not ready, and also when there is no protocol and the editor was reset from the search
// filters.
int CVHPDlg::RefreshMonitor()
{
    using namespace vhpdlgrefresh;
    if (m_bInitialised == 0 || m_pUIParam == nullptr)
        return 0;
    Trace(L"RefreshMonitor Start");
    CVHP* protocol = GetEditHP();
    if (protocol == nullptr) {
        if (CComboBox* layouts = Combo(kMonitorLayout); layouts != nullptr && layouts->GetCount() > 0)
            layouts->SetCurSel(0);
        m_pUIParam->RemoveAllMonitors();
        // The model was just emptied, so it gets one monitor back for each preview window, keeping
        // the two counts equal before listeners are notified.
        for (auto& wnd : m_monitorWnds) {
            wnd->EnableButtons(0);
            m_pUIParam->AddMonitor();
        }
        m_pUIParam->Notify(CVHPUIParam::kLayoutChanged);
        m_pUIParam->Notify(CVHPUIParam::kImageBoxSelected);
        SetMMatchingEnable(0);
        SetMonitorEnable(0);
        SetSMEnable(0);
        SetVPEnable(0);
        Select(Combo(kMatchModality), SelectedText(kModalityFilter));
        Select(Combo(kStation), SelectedText(kAETitleFilter));
        CString item;
        if (CComboBox* items = Combo(kSearchItem))
            items->GetWindowText(item);
        CComboBox* search = Combo(kSearchCategory);
        const int category = search != nullptr ? std::max(0, search->GetCurSel()) : 0;
        for (int i = 0; i < 4; ++i)
            m_protocolMatch[i].Empty();
        // One slot gets the searched item and the other three stay empty, so CategoryOf would find
        // the same category again. An empty item in the body part category becomes the "none"
        // text.
        m_protocolMatch[category] = item.IsEmpty() && category == 0 ? Text(kNoneText) : item;
        // The category combo has an extra first entry for no category, hence the shift by one:
        // search category 1 with an item selects entry 2, while an empty item selects entry 0.
        if (CComboBox* own = Combo(kMatchCategory))
            own->SetCurSel(item.IsEmpty() ? 0 : category + 1);
        SetCheck(kUseRelated, 0);
        CString name;
        // The proposed name is the modality and the monitor count, for example "CT-2". It reads
        // the modality combo, so that combo has to be set beforehand.
        name.Format(L"%s-%d", static_cast<LPCWSTR>(SelectedText(kMatchModality)), GetEditorMonitorCount());
        SetDlgItemText(kName, name);
        SetDlgItemText(kNameSuffix, L"");
        Trace(L"RefreshMonitor End");
        return 0;
    }
    // Step 1.
    CString prefix;
    CString user;
    // A stored name such as "CT-2-Chest" is shown in two fields, "CT-2" and "Chest". CVHPDlgSave
    // does the split, so both dialogs cut names at the same place.
    CVHPDlgSave::SplitName(WholeText(*protocol, corbant::kHPName), prefix, user);
    SetDlgItemText(kName, prefix);
    SetDlgItemText(kNameSuffix, user);
    Select(Combo(kMatchModality), ItemText(*protocol, corbant::kHPItemModality, 0));
    if (CComboBox* stations = Combo(kStation)) {
        // Stations are matched by the key kept as item data, not by their text. Entry 0 is
        // selected first and stays selected when no entry carries the key.
        const int key = WholeNumber(*protocol, corbant::kHPStationKey);
        stations->SetCurSel(0);
        for (int i = 0; i < stations->GetCount(); ++i)
            if (static_cast<int>(static_cast<INT_PTR>(stations->GetItemData(i))) == key)
                stations->SetCurSel(i);
    }
    m_protocolMatch[0] = ItemText(*protocol, corbant::kHPItemRegionCode, 0);
    m_protocolMatch[1] = WholeText(*protocol, corbant::kHPRequestName);
    m_protocolMatch[2] = WholeText(*protocol, corbant::kHPStudyDescription);
    m_protocolMatch[3] = WholeText(*protocol, corbant::kHPAlias);
    // The category is taken from the raw values. The "none" text put into slot 0 afterwards does
    // not change the answer, since CategoryOf skips it.
    if (CComboBox* categories = Combo(kMatchCategory))
        categories->SetCurSel(CategoryOf(m_protocolMatch));
    if (m_protocolMatch[0].IsEmpty())
        m_protocolMatch[0] = Text(kNoneText);
    // The modality is read back from the combo, so it must have been selected before the item list
    // is filled.
    FillMatchItems(kMatchCategory, kMatchItem, m_protocolMatch, SelectedText(kMatchModality));
    m_relatedMatch[0] = ItemText(*protocol, corbant::kHPRelatedItemRegionCode, 0);
    m_relatedMatch[1] = WholeText(*protocol, corbant::kHPRelatedRequestName);
    m_relatedMatch[2] = WholeText(*protocol, corbant::kHPRelatedStudyDescription);
    m_relatedMatch[3] = WholeText(*protocol, corbant::kHPRelatedAlias);
    SetCheck(kUseRelated, WholeNumber(*protocol, corbant::kHPRelatedUse));
    Select(Combo(kRelatedModality), ItemText(*protocol, corbant::kHPRelatedItemModality, 0));
    if (CComboBox* categories = Combo(kRelatedCategory))
        categories->SetCurSel(CategoryOf(m_relatedMatch));
    FillMatchItems(kRelatedCategory, kRelatedItem, m_relatedMatch, SelectedText(kRelatedModality));
    const CString dedicated = WholeText(*protocol, corbant::kHPDedicatedFunctionName);
    SetCheck(kDedicatedFunctionCheck, dedicated.IsEmpty() ? 0 : 1);
    // The combo is touched only when a name is stored; calling Select with an empty name would
    // move it to entry 0 although its check box is off.
    if (!dedicated.IsEmpty())
        Select(Combo(kDedicatedFunction), dedicated);
    const CString preprocessor = WholeText(*protocol, corbant::kHPDedicateName);
    SetCheck(kPreprocessorCheck, preprocessor.IsEmpty() ? 0 : 1);
    if (!preprocessor.IsEmpty())
        Select(Combo(kPreprocessor), preprocessor);
    SetCheck(kCrossLink, WholeNumber(*protocol, corbant::kHPCrosslink));
    SetCheck(kAutoLoading, WholeNumber(*protocol, corbant::kHPAutomaticLoading));
    SetCheck(kSkip, WholeNumber(*protocol, corbant::kHPSkip));
    // Step 2: the screens, then the model from the display sets.
    CString layout;
    protocol->GetEnvironmentValue(corbant::kHPScreenLayout, &layout, nullptr);
    if (CComboBox* layouts = Combo(kMonitorLayout)) {
        // The stored layout is converted with DashedLayout before the search, because the combo is
        // searched by its displayed text.
        const int at = layout.IsEmpty() ? -1 : layouts->FindStringExact(-1, DashedLayout(layout));
        layouts->SetCurSel(at >= 0 ? at : 0);
    }
    // The layout combo must be set by now: both this call and FillModelFromProtocol work from the
    // selected layout, one for the previews and the other for the monitor areas.
    RearrangeMonitor(GetSelectedMonitorLayout(), 0);
    // The model has to be empty before filling, because FillModelFromProtocol adds its image sets
    // at the end and selects the first one only while the count is 0.
    m_pUIParam->RemoveAllMonitors();
    FillModelFromProtocol(*protocol);
    FillHistoricOrders();
    CVHPEnvironmentModule* environment = protocol->GetEnvironmentModule();
    const _HPUIIBINFO* selected = m_pUIParam->GetSelectedImageBox();
    // Index of the current monitor's first screen. It runs ahead of the monitor index when a
    // monitor spans several screens: with layout "21", monitor 0 starts at screen 0 and monitor 1
    // at screen 2.
    int screen = 0;
    const CString digits = GetSelectedMonitorLayout();
    const int editable = m_nMode != kModeView ? 1 : 0;
    for (int i = 0; i < GetMonitorWndCount(); ++i) {
        // In view mode the previews stay greyed, as the steps are.
        GetMonitorWnd(i)->EnableButtons(editable);
        const CString entry = static_cast<size_t>(i) < m_vmLayouts.size() ? m_vmLayouts[static_cast<size_t>(i)] : CString();
        // The prefix is enough to mark the monitor as a worklist monitor, while the check box
        // below needs the entry to be exactly "Worklist".
        if (entry.Left(8) == L"Worklist")
            m_pUIParam->SetWorklistMonitor(i, 1);
        if (selected != nullptr && selected->Monitor == i)
            SetCheck(kWorklist, entry == L"Worklist" ? 1 : 0);
        m_pUIParam->SetMammoMonitor(i, environment != nullptr && environment->IsMammo(screen) == 1 ? 1 : 0);
        // A missing digit, 0 or 1 counts as one screen. FillModelFromProtocol uses the same rule,
        // and the two must agree or the mammo flag would be read from another monitor's screen.
        const int d = i < digits.GetLength() ? digits[i] - L'0' : 1;
        screen += d >= 2 ? d : 1;
    }
    // Listeners are told once, after the worklist and mammo flags are set, so they see the
    // finished model.
    m_pUIParam->Notify(CVHPUIParam::kLayoutChanged);
    SetMMatchingEnable(editable);
    SetMonitorEnable(editable);
    SetSMEnable(editable);
    SetVPEnable(editable);
    RefreshMonitorInfo();
    RefreshSM();
    RefreshVP();
    Trace(L"RefreshMonitor End");
    return 1;
}

// Builds the model in three passes: monitor areas from the layout, one record per virtual monitor
// from the display sets, then the matching condition of each record. It adds to the model and does
// not clear it.
void CVHPDlg::FillModelFromProtocol(const CVHP& protocol)
{
    using namespace vhpdlgrefresh;
    const CVHPDisplayModule* display = protocol.GetDisplayModule();
    const CVHPEnvironmentModule* environment = protocol.GetEnvironmentModule();
    if (display == nullptr || m_pUIParam == nullptr)
        return;
    // Each monitor's area is the union of its screens.
    const CString digits = GetSelectedMonitorLayout();
    std::vector<RECT> areas;
    std::vector<int> firstScreens;
    // At least one area is built even for an empty layout, so the fallback to monitor 0 further
    // down has an entry to use.
    for (int i = 0, screen = 0; i < std::max(1, digits.GetLength()); ++i) {
        const int d = i < digits.GetLength() ? digits[i] - L'0' : 1;
        const int span = d >= 2 ? d : 1;
        RECT area = environment != nullptr ? environment->GetScreenPosition(screen) : RECT{0, 0, 100, 100};
        // Only the right edge grows, so a monitor's screens are taken to lie side by side from
        // left to right. Two screens at 0 to 33 and 33 to 66 give an area from 0 to 66.
        for (int s = 1; s < span && environment != nullptr; ++s)
            area.right = environment->GetScreenPosition(screen + s).right;
        areas.push_back(area);
        firstScreens.push_back(screen);
        screen += span;
    }
    const int group = protocol.GetPresentationGroup();
    std::map<int, _HPUIVMINFO> records;
    for (const auto& [index, set] : display->GetDisplaySets()) {
        if (set.PresentationGroup != group)
            continue;
        // Display sets with the same virtual monitor share a record: their boxes add up, while the
        // image set number and combine count come from the last one. The map also puts the records
        // in ascending virtual monitor order.
        _HPUIVMINFO& record = records[set.VirtualMonitor];
        record.ImageSetNo = set.ImageSetNumber;
        record.CoupledCount = std::max(1, set.CombineCount);
        if (!set.PresetLayout.IsEmpty())
            record.BoxLayout = set.PresetLayout;
        for (const auto& [key, image] : set.ImageBoxes) {
            const RECT place{image.Left, image.Top, image.Right, image.Bottom};
            // The first area that contains the whole box wins. A box that fits in none, such as
            // one crossing two monitors, is assigned to monitor 0.
            int monitor = 0;
            for (size_t m = 0; m < areas.size(); ++m)
                if (place.left >= areas[m].left && place.right <= areas[m].right && place.top >= areas[m].top &&
                    place.bottom <= areas[m].bottom) {
                    monitor = static_cast<int>(m);
                    break;
                }
            auto box = std::make_unique<_HPUIIBINFO>();
            box->ViewType = image.FUName;
            box->Rect = OnMonitor(place, areas[static_cast<size_t>(monitor)]);
            box->Monitor = monitor;
            box->SourceOrdinal = image.CombineIndex;
            box->FUProperty = set.FUProperty.IsEmpty() ? _HPUIIBINFO::EmptyProperty() : set.FUProperty;
            record.Boxes.push_back(std::move(box));
        }
    }
    for (auto& [v, record] : records) {
        // The matching values are indexed by image set number, not by the virtual monitor that
        // keys the map.
        const int i = record.ImageSetNo;
        record.Modality = ItemText(protocol, corbant::kHPSelector0, i);
        record.MatchItem1 = ItemText(protocol, corbant::kHPSelector1, i);
        record.MatchItem2 = ItemText(protocol, corbant::kHPSelector5, i);
        record.MatchItem3 = ItemText(protocol, corbant::kHPSelector6, i);
        record.MatchItem4 = ItemText(protocol, corbant::kHPSelector9, i);
        record.SeriesAlias = ItemText(protocol, corbant::kHPSelector10, i);
        record.SeriesNumber = ItemText(protocol, corbant::kHPSelector2, i);
        record.SeriesOrder = ItemText(protocol, corbant::kHPSelector3, i);
        record.SeriesDesc = ItemText(protocol, corbant::kHPSelector4, i);
        record.SequenceNo = ItemText(protocol, corbant::kHPSelector8, i);
        record.MatchText4 = ItemText(protocol, corbant::kHPImageSetDedicatedName, i);
        record.BodyPart = ItemText(protocol, corbant::kHPSelector11, i);
        record.SeriesModality = ItemText(protocol, corbant::kHPImageSetModality, i);
        record.SameSpecialty = ItemNumber(protocol, corbant::kHPSelector7Number, i);
        record.CombineSeries = ItemNumber(protocol, corbant::kHPImageSetCombineSeries, i);
        record.ImageLaterality = ItemNumber(protocol, corbant::kHPImageSetLaterality, i);
        // The value is stored as text; wcstol turns "2" into 2, and empty or non-numeric text into
        // 0.
        record.HistoricOrder = static_cast<int>(std::wcstol(ItemText(protocol, corbant::kHPAbstractPrior, i).GetString(), nullptr, 10));
        // The first record becomes the selected one, with its first box selected, or -1 when it
        // has no boxes.
        if (m_pUIParam->GetVirtualMonitorCount() == 0) {
            record.Selected = 1;
            record.SelectedBox = record.Boxes.empty() ? -1 : 0;
        }
        m_pUIParam->ReplaceVirtualMonitor(m_pUIParam->GetVirtualMonitorCount(), record);
    }
    // Monitors the protocol leaves empty still get their placeholder.
    for (int m = 0; m < GetMonitorWndCount(); ++m)
        if (m_pUIParam->CountImageBoxesOnMonitor(m) == 0) {
            _HPUIVMINFO record;
            record.ImageSetNo = m;
            auto box = std::make_unique<_HPUIIBINFO>();
            box->ViewType = L"Empty";
            box->Monitor = m;
            box->FUProperty = _HPUIIBINFO::EmptyProperty();
            record.Boxes.push_back(std::move(box));
            m_pUIParam->InsertVirtualMonitor(m_pUIParam->GetVirtualMonitorCount(), record);
        }
}
