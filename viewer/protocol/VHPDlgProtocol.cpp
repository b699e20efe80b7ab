// The editor's lists filled from the protocol manager's vocabulary once its search has ended:
// the form opens with the lists disabled and a timer looks for the search's end, for a minute
// at most, after which the lists take what the manager holds.
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/StringArray.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/toolbox/VFUManager.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vhpdlgprotocol {

constexpr UINT kNoneText = 1086;
constexpr UINT kAllText = 1375;
constexpr UINT kSiteText = 1271;
constexpr UINT kUserText = 1272;
constexpr UINT kBodyPartText = 1097;
constexpr UINT kRequestText = 1267;
constexpr UINT kDescriptionText = 1101;
constexpr UINT kAliasText = 1370;
constexpr UINT kSeriesText = 1268;
constexpr UINT kLeftText = 1334;
constexpr UINT kRightText = 1333;
constexpr UINT kPollTimer = 1;
// With kMaxPolls this makes 600 x 100 ms = 60 s at the least, as timer messages wait behind other
// messages.
constexpr UINT kPollMs = 100;
// A minute of polls.
constexpr unsigned kMaxPolls = 600;

using Entries = std::vector<std::pair<int, CString>>;
using Walk = int (CVHPManager::*)(POSITION&, int*, CString*) const;

CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}

// The manager's pairs sorted by text as a sorted list box orders them; the last pair, given
// with the end of the walk, counts too.
Entries Sorted(const CVHPManager& manager, Walk walk)
{
    Entries entries;
    // A null position starts the walk, which goes on until the manager returns 0. Key and text are
    // fresh on each pass, so a call that gives no text adds nothing, not even a repeat of the
    // entry before.
    POSITION position = nullptr;
    for (int more = 1; more != 0;) {
        int key = -1;
        CString text;
        more = (manager.*walk)(position, &key, &text);
        if (!text.IsEmpty())
            entries.emplace_back(key, text);
    }
    // The sort is stable and ignores case, so texts that differ only in case keep the manager's
    // order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second.CompareNoCase(b.second) < 0; });
    return entries;
}

// Beside the modalities the stored protocols name, every one the default layout has a rule for:
// a protocol can be made for a modality before any protocol names it. Sorted as Sorted sorts.
void AddLayoutModalities(Entries& entries)
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    IXMLDOMNodePtr layouts =
        settings != nullptr ? settings->GetSettingNode(L"//viewer_config/General/Layout_Setting/Default_Layout")
                            : IXMLDOMNodePtr();
    if (!layouts)
        return;
    CString fallback;
    GetAttribute(layouts, L"Default_layout", fallback);
    // Keys for the added names go on from the number of entries and advance only when a name is
    // added: after 5 modalities the first added name gets 5 and the next 6.
    int key = static_cast<int>(entries.size());
    IXMLDOMNodeListPtr rules = SelectNodes(layouts, L"Modality_sequence");
    while (IXMLDOMNodePtr rule = rules ? rules->nextNode() : IXMLDOMNodePtr()) {
        CString name;
        GetAttribute(rule, L"Name", name);
        name.Trim();
        // The check runs over the growing list, so two rules for one modality add it once. The
        // default layout's own name and COMPARE are left out further down.
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&name](const auto& entry) { return entry.second.CompareNoCase(name) == 0; });
        if (!name.IsEmpty() && !listed && name.CompareNoCase(fallback) != 0 && name.CompareNoCase(L"COMPARE") != 0)
            entries.emplace_back(key++, name);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second.CompareNoCase(b.second) < 0; });
}

// AddString returns the index the text landed on, which in a sorted combo need not be the last, so
// the data is attached through it. The value -1 keeps its sign when widened and reads back as -1
// after a cast to int.
void Add(CComboBox* combo, const CString& text, int data)
{
    if (combo == nullptr)
        return;
    const int at = combo->AddString(text);
    combo->SetItemData(at, static_cast<DWORD_PTR>(static_cast<INT_PTR>(data)));
}

void AddTexts(CComboBox* combo, std::initializer_list<UINT> ids)
{
    if (combo == nullptr)
        return;
    combo->ResetContent();
    for (UINT id : ids)
        combo->AddString(Text(id));
}

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

} // namespace vhpdlgprotocol

// Sets up the fixed rows and columns first, which need no manager, then either fills the lists in
// this call or starts the timer and leaves the filling to CheckSearchEnd.
int CVHPDlg::InitProtocol()
{
    Trace(L"InitProtocol Start");
    using namespace vhpdlgprotocol;
    AddTexts(Combo(kLevelFilter), {kAllText, kSiteText, kUserText});
    if (CComboBox* combo = Combo(kLevelFilter))
        combo->SetCurSel(0);
    AddTexts(Combo(kMatchCategory), {kNoneText, kBodyPartText, kRequestText, kDescriptionText, kAliasText});
    AddTexts(Combo(kRelatedCategory), {kNoneText, kBodyPartText, kRequestText, kDescriptionText, kAliasText});
    AddTexts(Combo(kSearchCategory), {kBodyPartText, kRequestText, kDescriptionText});
    AddTexts(Combo(kSMCategory), {kNoneText, kSeriesText, kBodyPartText, kRequestText, kDescriptionText, kAliasText});
    // The starting indexes here and below all mean body part: 1 behind the none row, 0 where there
    // is no such row, 2 behind none and series. A change to the order of the texts above has to be
    // followed here.
    for (UINT id : {kMatchCategory, kRelatedCategory})
        if (CComboBox* combo = Combo(id))
            combo->SetCurSel(1);
    if (CComboBox* combo = Combo(kSearchCategory))
        combo->SetCurSel(0);
    if (CComboBox* combo = Combo(kSMCategory))
        combo->SetCurSel(2);
    EnableItem(kSMItem, FALSE);
    for (int i = 0; i < 4; ++i) {
        // Slot 0 starts with the none text, which is also the first row FillBodyPartsAndFunctions
        // gives the match and related item lists; the other slots start empty.
        m_protocolMatch[i] = i == 0 ? Text(kNoneText) : CString();
        m_relatedMatch[i] = m_protocolMatch[i];
    }
    if (CComboBox* combo = Combo(kLaterality)) {
        combo->ResetContent();
        Add(combo, Text(kNoneText), -1);
        Add(combo, Text(kLeftText), 0);
        Add(combo, Text(kRightText), 1);
    }
    // Columns go in only while the header has none, so a second run does not double them.
    if (m_list.GetSafeHwnd() != nullptr && m_list.GetHeaderCtrl() != nullptr &&
        m_list.GetHeaderCtrl()->GetItemCount() == 0) {
        const UINT headings[4] = {1270, 1096, 1097, 1269};
        const int widths[4] = {100, 60, 100, 100};
        // A column at least as wide as its heading: "Study description" was cut at 100 pixels.
        CEXHeaderCtrl& header = m_list.GetEXHeaderCtrl();
        for (int column = 0; column < 4; ++column) {
            const CString heading = Text(headings[column]);
            m_list.InsertColumn(column, heading, LVCFMT_CENTER,
                                std::max(widths[column], header.GetCaptionWidth(heading)));
        }
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | 0x00000001 /* grid lines */);
    }
    // Both are reset before the search is looked at, so a second run gets its full count of polls.
    m_bProtocolFilled = 0;
    m_nSearchPolls = 0;
    CVHPManager* protocols = Protocols();
    if (protocols == nullptr || protocols->IsSearchRunning() == 0) {
        FillProtocolLists();
    } else {
        // The interface stays live while the search runs.
        SetListsEnable(FALSE);
        SetTimer(kPollTimer, kPollMs, nullptr);
    }
    Trace(L"InitProtocol End");
    return 1;
}

void CVHPDlg::CheckSearchEnd()
{
    CVHPManager* protocols = vhpdlgprotocol::Protocols();
    ++m_nSearchPolls;
    if (protocols != nullptr && protocols->IsSearchRunning() != 0 && m_nSearchPolls < vhpdlgprotocol::kMaxPolls)
        return;
    // The timer is stopped first, so that no later tick fills the lists again. Filling comes
    // before RefreshSearchList, because it puts the search filters back on their first row.
    KillTimer(vhpdlgprotocol::kPollTimer);
    SetListsEnable(TRUE);
    FillProtocolLists();
    RefreshSearchList(1);
}

// Covers the search controls and the protocol list. InitProtocol disables them when it starts the
// timer and CheckSearchEnd enables them again, so a way out of the polling that skips it would
// leave them disabled.
void CVHPDlg::SetListsEnable(BOOL enable)
{
    const UINT lists[] = {kLevelFilter, kModalityFilter, kAETitleFilter, kSearchCategory, kSearchItem, kProtocolList};
    for (UINT id : lists)
        EnableItem(id, enable);
}

void CVHPDlg::FillProtocolLists()
{
    FillModalities();
    FillAETitlesAndCategories();
    FillBodyPartsAndFunctions();
    // Set last, once all lists have their rows. It is set without a manager too, when the
    // vocabulary lists hold little more than their all or none rows.
    m_bProtocolFilled = 1;
}

void CVHPDlg::FillModalities()
{
    using namespace vhpdlgprotocol;
    for (UINT id : {kModalityFilter, kSMModality, kMatchModality, kSeriesModality, kRelatedModality})
        if (CComboBox* combo = Combo(id))
            combo->ResetContent();
    Add(Combo(kModalityFilter), Text(kAllText), -1);
    for (UINT id : {kSMModality, kRelatedModality, kSeriesModality})
        Add(Combo(id), Text(kNoneText), -1);
    CVHPManager* protocols = Protocols();
    const Entries modalities = protocols != nullptr ? Sorted(*protocols, &CVHPManager::GetModality) : Entries();
    for (const auto& [key, name] : modalities)
        for (UINT id : {kSMModality, kSeriesModality, kRelatedModality})
            Add(Combo(id), name, key);
    FillModalityFilter();
    // A new protocol's modality: also one no stored protocol names yet.
    Entries offered = modalities;
    // Works on a copy, so modalities known only from the layout settings reach the match list and
    // not the others. That list has no none row, so its index 0 is a real modality.
    AddLayoutModalities(offered);
    for (const auto& [key, name] : offered)
        Add(Combo(kMatchModality), name, key);
    // The filter shows all until the user narrows it.
    for (UINT id : {kModalityFilter, kMatchModality, kRelatedModality, kSeriesModality})
        if (CComboBox* combo = Combo(id))
            combo->SetCurSel(0);
    const Entries multi = protocols != nullptr ? Sorted(*protocols, &CVHPManager::GetMultiModality) : Entries();
    CComboBox* sm = Combo(kSMModality);
    for (const auto& [key, name] : multi) {
        bool listed = false;
        for (int i = 0; sm != nullptr && i < sm->GetCount() && !listed; ++i) {
            CString entry;
            sm->GetLBText(i, entry);
            // A name counts as listed when an entry begins with it, ignoring case: "MR" is skipped
            // if "MR/PT" is there, while "MR/PT" is added if only "MR" is, since Left gives back a
            // shorter entry whole. Names added earlier in this loop are compared too.
            listed = entry.Left(name.GetLength()).CompareNoCase(name) == 0;
        }
        if (!listed)
            Add(sm, name, key);
    }
    if (sm != nullptr)
        sm->SetCurSel(0);
}

void CVHPDlg::FillModalityFilter()
{
    using namespace vhpdlgprotocol;
    CComboBox* filter = Combo(kModalityFilter);
    if (filter == nullptr)
        return;
    // The choice is read before the reset drops it and is found again by text below, because its
    // index can shift when new modalities come in.
    const CString chosen = filter->GetCount() > 0 ? SelectedText(kModalityFilter) : CString();
    filter->ResetContent();
    Add(filter, Text(kAllText), -1);
    CVHPManager* protocols = Protocols();
    Entries modalities = protocols != nullptr ? Sorted(*protocols, &CVHPManager::GetModality) : Entries();
    // The vocabulary was read when the editor first asked; the protocols made or imported since
    // name their modalities too, and the filter offers them in the same run.
    if (protocols != nullptr)
        for (const auto& record : protocols->GetResponseList()) {
            CString name = record != nullptr ? record->Modality : CString();
            name.Trim();
            const bool listed = std::any_of(modalities.begin(), modalities.end(),
                                            [&](const auto& entry) { return entry.second.CompareNoCase(name) == 0; });
            // These names have no key from the manager and get -1, the same data as the all row,
            // so only the text tells them apart. A null record gives an empty name and is passed
            // over.
            if (!name.IsEmpty() && !listed)
                modalities.emplace_back(-1, name);
        }
    std::stable_sort(modalities.begin(), modalities.end(),
                     [](const auto& a, const auto& b) { return a.second.CompareNoCase(b.second) < 0; });
    for (const auto& [key, name] : modalities)
        Add(filter, name, key);
    // A choice that is no longer in the list falls back to row 0, which shows all.
    const int at = chosen.IsEmpty() ? 0 : filter->FindStringExact(-1, chosen);
    filter->SetCurSel(at >= 0 ? at : 0);
}

void CVHPDlg::FillAETitlesAndCategories()
{
    using namespace vhpdlgprotocol;
    for (UINT id : {kAETitleFilter, kStation})
        if (CComboBox* combo = Combo(id))
            combo->ResetContent();
    Add(Combo(kAETitleFilter), Text(kAllText), -1);
    Add(Combo(kStation), Text(kNoneText), -1);
    CVHPManager* protocols = Protocols();
    const Entries titles = protocols != nullptr ? Sorted(*protocols, &CVHPManager::GetAETitle) : Entries();
    // Both lists take the titles in one order and with the same keys; they differ in row 0, which
    // is all for the filter and none for the station.
    for (const auto& [key, name] : titles) {
        Add(Combo(kAETitleFilter), name, key);
        Add(Combo(kStation), name, key);
    }
    for (UINT id : {kAETitleFilter, kStation})
        if (CComboBox* combo = Combo(id))
            combo->SetCurSel(0);
    // Without a manager the item is hidden, just as when matching by specialty is off.
    if (CWnd* specialty = Item(kSameSpecialty))
        specialty->ShowWindow(protocols != nullptr && protocols->IsEnableMatchingWithSpecialty() != 0 ? SW_SHOW
                                                                                                      : SW_HIDE);
}

void CVHPDlg::FillBodyPartsAndFunctions()
{
    using namespace vhpdlgprotocol;
    for (UINT id : {kRelatedItem, kSearchItem, kMatchItem, kSMItem})
        if (CComboBox* combo = Combo(id))
            combo->ResetContent();
    Add(Combo(kSearchItem), Text(kAllText), -1);
    Add(Combo(kMatchItem), Text(kNoneText), -1);
    Add(Combo(kRelatedItem), Text(kNoneText), -1);
    CVHPManager* protocols = Protocols();
    const Entries parts = protocols != nullptr ? Sorted(*protocols, &CVHPManager::GetBodypart) : Entries();
    for (const auto& [key, name] : parts)
        for (UINT id : {kSearchItem, kMatchItem, kRelatedItem})
            Add(Combo(id), name, key);
    for (UINT id : {kSearchItem, kMatchItem, kRelatedItem})
        if (CComboBox* combo = Combo(id))
            combo->SetCurSel(0);
    // The viewer's units: start-up processes; it keeps no dedicated functions or solutions.
    CStringArray names;
    CStringArray functions;
    CVFUManager::Instance().GetStartUpIPUs(names, functions);
    for (UINT id : {kDedicatedFunction, kPreprocessor, kDedicatedSolution})
        if (CComboBox* combo = Combo(id))
            combo->ResetContent();
    // The item data is the index in names, so it still leads back to the unit if the combo orders
    // its rows differently. The functions array is filled by the same call but not listed.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        Add(Combo(kPreprocessor), names.GetAt(i), static_cast<int>(i));
    Add(Combo(kDedicatedSolution), Text(kNoneText), -1);
    if (CComboBox* combo = Combo(kDedicatedSolution))
        combo->SetCurSel(0);
}
