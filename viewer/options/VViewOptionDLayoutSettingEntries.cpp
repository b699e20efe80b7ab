// The entry list of the default-layout page: loading it in the single- and multi-patient form,
// showing an entry, and New, Edit, Save, Delete and Reset.
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/options/VViewOptionDLayoutSetting.h"

#include "Ylvane/XMsgBox.h"
#include "api/config/VGUIControllerManager.h"
#include "base/StringArray.h"
#include "ui/CommonControls.h"
#include "viewer/layout/manager/protocols/DefaultLayoutFormat.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/options/DefaultLayoutPageValues.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "xml/XMLDOMNodeList.h"

namespace vviewoptiondlayoutsettingentries {

using Page = CVViewOptionDLayoutSetting;

// The entry-wide flags: control, attribute, reading when absent as shown, and as a template.
struct FlagControl {
    UINT id;
    const wchar_t* name;
    // Used by ShowFlags for a stored entry.
    bool absentShown;
    // Used by ReadTemplate when the default entry serves as the model of a new one.
    bool absentTemplate;
};
// The two readings differ for four flags. With Auto_play absent, a stored entry shows it
// unchecked, but a new entry made from that same element starts with it checked. WriteFlags writes
// all of them explicitly, so a saved entry no longer depends on these readings.
constexpr FlagControl kFlags[] = {
    {Page::kCombine, L"Combine_series", false, true},
    {Page::kUnfold, L"Multiframe_unfold", false, true},
    {Page::kUseSequence, L"Use_sequence", false, false},
    {Page::kAllSequences, L"Select_all_sequences", true, true},
    {Page::kCineMode, L"Use_Monitor_Cine_Mode", false, false},
    {Page::kAutoPlay, L"Auto_play", false, true},
    {Page::kFirstImage, L"Thumbnail_Using_First_Image", false, true},
};

// Two attributes, so that an entry keeps separate choices for the single- and the multi-patient
// form.
const wchar_t* HangingProtocolName(int multiPatient)
{
    return multiPatient != 0 ? L"Use_Hangingprotocol_MP" : L"Use_Hangingprotocol";
}

CVGUIControllerManager* Controllers()
{
    return GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
}

// Without a controller manager both results stay as the caller passed them. Callers pass them
// empty, and CorrectToolbarPreset then leaves the stored presets alone.
void ToolbarPresets(CStringArray& names, CString& fallback)
{
    if (CVGUIControllerManager* controllers = Controllers()) {
        controllers->GetToolbarPresetInfo(1, names);
        fallback = controllers->GetDefaultToolbarPreset(1);
    }
}

bool Contains(const CStringArray& names, const CString& name)
{
    for (int i = 0; i < names.GetSize(); ++i)
        if (names.GetAt(i) == name)
            return true;
    return false;
}

// The text of the list's second column. Only 0 to 2 index the table, so "2" gives its third text,
// while "3" or an absent value leaves the column blank.
CString MatchingText(const CString& value)
{
    if (value.IsEmpty())
        return CString();
    const int type = optionrecords::LeadingNumber(value);
    return type >= 0 && type <= 2 ? CVViewerMLSupport::GetString(dlayoutpage::kMatchingTexts[type]) : CString();
}

// Returns the button pressed. Callers compare it with IDOK for type 0 and ignore it for type 2,
// which they use for plain messages.
int Ask(UINT text, int type)
{
    return static_cast<int>(CXMsgBox(CVViewerMLSupport::GetString(text), type, nullptr).DoModal());
}

// Copies the nodes into a vector, so that a caller may add or remove children while it walks them.
// A null parent gives an empty vector.
std::vector<IXMLDOMNodePtr> Children(IXMLDOMNodePtr parent, const wchar_t* name)
{
    std::vector<IXMLDOMNodePtr> children;
    IXMLDOMNodeListPtr list = parent ? SelectNodes(parent, name) : IXMLDOMNodeListPtr();
    for (long i = 0; list && i < list->Getlength(); ++i)
        children.push_back(list->Getitem(i));
    return children;
}

// An empty text clears the selection instead of being searched for.
void SelectByText(CEXComboBox& box, const CString& text)
{
    box.SetCurSel(text.IsEmpty() ? -1 : box.FindStringExact(-1, text));
}

} // namespace vviewoptiondlayoutsettingentries

// A preset that is missing or no longer offered becomes the default one; true when it changed.
bool CVViewOptionDLayoutSetting::CorrectToolbarPreset(IXMLDOMNodePtr entry, const CStringArray& presets,
                                                      const CString& fallback)
{
    const CString preset = dlayoutpage::Attr(entry, L"Toolbar_preset");
    if (!preset.IsEmpty() && vviewoptiondlayoutsettingentries::Contains(presets, preset))
        return false;
    // Without a default preset (no presets stored at all) there is nothing to put in its place.
    if (preset == fallback || fallback.IsEmpty())
        return false;
    SetAttribute(entry, L"Toolbar_preset", fallback);
    return true;
}

// Missing monitor values take the defaults, portrait judged by the element's position.
bool CVViewOptionDLayoutSetting::FillMonitorDefaults(IXMLDOMNodePtr arrangement, int judgedOffset)
{
    namespace d = dlayoutpage;
    bool changed = false;
    const std::vector<IXMLDOMNodePtr> monitors = vviewoptiondlayoutsettingentries::Children(arrangement, L"Monitor");
    // Each monitor is judged by its place among the Monitor elements, not by its Index attribute.
    // An aspect above 1 gives position 1 for both bars; 1 or less gives 0.
    for (size_t p = 0; p < monitors.size(); ++p) {
        float width = 0;
        float height = 0;
        float aspect = 0;
        GetMonitorRatios(judgedOffset < 0 ? 0 : static_cast<int>(p), &width, &height, &aspect);
        const int position = aspect > 1.0F ? 1 : 0;
        // The names must stay exactly as spelled, Tumbnail_mode included, since the page reads and
        // writes the stored attributes by them.
        const struct {
            const wchar_t* name;
            int value;
        } defaults[] = {{L"Toolbar_Pos", position},   {L"Toolbar_Visible", 5},   {L"Toolbar_Type", 1},
                        {L"Thumbnail_Pos", position}, {L"Thumbnail_Visible", 5}, {L"Tumbnail_mode", 0}};
        // Only empty attributes are filled, so stored choices survive. A second pass finds nothing
        // to fill and reports no change.
        for (const auto& value : defaults)
            if (d::Attr(monitors[p], value.name).IsEmpty()) {
                d::SetDecimal(monitors[p], value.name, value.value);
                changed = true;
            }
    }
    return changed;
}

// The default entry goes in at row 0 wherever it stands in the tree, and the others follow in tree
// order: A, B, C with B as default is listed as B, A, C. Deleting and renaming treat row 0 as the
// default entry, so this order must hold.
void CVViewOptionDLayoutSetting::ListEntry(IXMLDOMNodePtr entry, IXMLDOMNodePtr arrangement, bool isDefault,
                                           const CString& preset)
{
    const int row = m_list.InsertItem(isDefault ? 0 : m_list.GetItemCount(), dlayoutpage::Attr(entry, L"Name"), -1);
    m_list.SetItemText(row, 1,
                       vviewoptiondlayoutsettingentries::MatchingText(dlayoutpage::Attr(arrangement, L"Matching_Type")));
    m_list.SetItemText(row, 2, preset);
}

// Each observer is detached before its window is destroyed, so the model holds no pointer to a
// preview that is gone. The records go too, as they pair with the previews by index.
void CVViewOptionDLayoutSetting::ClearPreviews()
{
    for (const auto& preview : m_previews) {
        if (m_model != nullptr)
            m_model->Detach(preview->GetObserver());
        if (preview->GetSafeHwnd() != nullptr)
            preview->DestroyWindow();
    }
    m_previews.clear();
    m_settings.RemoveAll();
}

// Must be called with 0, 1, 2 and so on in turn, because the preview is appended while its number
// and window id come from the index. It starts with an empty rectangle; PlacePreviewWindows is
// called once the list is complete.
void CVViewOptionDLayoutSetting::AddPreview(int index)
{
    auto preview = std::make_unique<CVHPMonitorWnd>(index);
    preview->CreatePreview(this, CRect(0, 0, 0, 0), kFirstPreview + static_cast<UINT>(index));
    preview->SetModel(m_model.get());
    preview->EnableButtons(1);
    if (m_model != nullptr)
        m_model->Attach(preview->GetObserver());
    m_previews.push_back(std::move(preview));
}

// Lists the entries that have an arrangement for the present number of monitors. Entries without a
// name, without such an arrangement or with a deleted one are left out, though they stay in the
// tree.
void CVViewOptionDLayoutSetting::LoadEntryList()
{
    namespace e = vviewoptiondlayoutsettingentries;
    namespace d = dlayoutpage;
    // Stays set until FinishEntryList, so that clearing and filling the list shows no entry
    // halfway through.
    m_bLoading = true;
    m_hideWorklist.ShowWindow(SW_HIDE);
    for (CWnd* control : std::initializer_list<CWnd*>{&m_showWorklist, &m_labels[4], &m_labels[5], &m_toolbarPos,
                                                      &m_thumbnailPos, &m_imageMode})
        control->ShowWindow(SW_SHOW);
    ClearPreviews();
    // The list has to be empty before the loop: ListArrangement takes an empty list as its sign to
    // create the previews.
    m_list.DeleteAllItems();
    FillLayoutLists();
    IXMLDOMNodePtr root = Root();
    CStringArray presets;
    CString fallback;
    e::ToolbarPresets(presets, fallback);
    const CString defaultName = d::Attr(root, L"Default_layout");
    const CString key = defaultlayout::ArrangementKey(MonitorCount());
    bool changed = false;
    for (IXMLDOMNodePtr entry : e::Children(root, L"Modality_sequence")) {
        const CString name = d::Attr(entry, L"Name");
        IXMLDOMNodePtr arrangement = name.IsEmpty() ? IXMLDOMNodePtr() : defaultlayout::FindArrangement(entry, key);
        if (!arrangement || defaultlayout::IsDeleted(arrangement))
            continue;
        // The call stands left of the || on purpose. The other way round, it would be skipped
        // after the first change and the remaining entries would not be listed.
        changed = ListArrangement(entry, arrangement, name == defaultName, presets, fallback) || changed;
    }
    FinishEntryList(root, changed, 0);
}

// Lists an entry with its arrangement, its toolbar preset and monitor defaults corrected first; the
// first entry listed makes the previews of its monitors. True when a correction changed the tree.
bool CVViewOptionDLayoutSetting::ListArrangement(IXMLDOMNodePtr entry, IXMLDOMNodePtr arrangement, bool isDefault,
                                                 const CStringArray& presets, const CString& fallback)
{
    namespace e = vviewoptiondlayoutsettingentries;
    // Both corrections come before ListEntry, so that the row shows the corrected preset.
    // FillMonitorDefaults stands left of the || so that it runs even when the preset has already
    // changed.
    bool changed = CorrectToolbarPreset(entry, presets, fallback);
    changed = FillMonitorDefaults(arrangement, 0) || changed;
    // Taken before ListEntry adds the row; afterwards the count would no longer be 0.
    const bool first = m_list.GetItemCount() == 0;
    ListEntry(entry, arrangement, isDefault, dlayoutpage::Attr(entry, L"Toolbar_preset"));
    if (first)
        for (int i = 0; i < std::min(MonitorCount(), static_cast<int>(e::Children(arrangement, L"Monitor").size()));
             ++i) {
            m_settings.Add(_MONITOR_SETTING_VALUE());
            AddPreview(i);
        }
    return changed;
}

// Stores the corrected tree, places the previews of the list's kind and selects its first entry.
void CVViewOptionDLayoutSetting::FinishEntryList(IXMLDOMNodePtr root, bool changed, int multiPatient)
{
    // One store covers the corrections of all entries.
    if (changed)
        Store(root);
    PlacePreviewWindows(multiPatient);
    // Cleared before the selection below, because that selection is what makes OnListItemChanged
    // show the first entry. With the flag still set, the handler would return and the page would
    // stay blank.
    m_bLoading = false;
    m_nLastRow = -1;
    if (m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// A multi_patient arrangement of one monitor with the defaults of the default entry's monitor 0.
IXMLDOMNodePtr CVViewOptionDLayoutSetting::AddMultiPatientArrangement(IXMLDOMNodePtr entry, IXMLDOMNodePtr root) const
{
    namespace d = dlayoutpage;
    // Only the tree in memory changes here. The caller has to store the root afterwards.
    const _MONITOR_SETTING_VALUE defaults = DefaultMonitorValues(root, 0);
    IXMLDOMNodePtr arrangement = AppendChildElement(entry, L"Monitor_sequence", L"", 0);
    SetAttribute(arrangement, L"Matching_Type", L"0");
    SetAttribute(arrangement, L"Monitor_Count", defaultlayout::kMultiPatient);
    IXMLDOMNodePtr monitor = AppendChildElement(arrangement, L"Monitor", L"", 0);
    SetAttribute(monitor, L"Index", L"0");
    SetAttribute(monitor, L"Imageset_Layout_Name", defaults.Imageset_Layout_Name);
    d::SetDecimal(monitor, L"Toolbar_Pos", defaults.Toolbar_Pos);
    d::SetDecimal(monitor, L"Toolbar_Visible", defaults.Toolbar_Visible);
    d::SetDecimal(monitor, L"Toolbar_Type", defaults.Toolbar_Type);
    d::SetDecimal(monitor, L"Thumbnail_Pos", defaults.Thumbnail_Pos);
    d::SetDecimal(monitor, L"Thumbnail_Visible", defaults.Thumbnail_Visible);
    d::SetDecimal(monitor, L"Tumbnail_mode", defaults.Tumbnail_mode);
    return arrangement;
}

// Differs from the single-patient load in that an entry without the arrangement is given one
// instead of being skipped, so all named entries appear except those whose arrangement is marked
// deleted.
void CVViewOptionDLayoutSetting::LoadEntryListMultiPatient()
{
    namespace e = vviewoptiondlayoutsettingentries;
    namespace d = dlayoutpage;
    m_bLoading = true;
    m_hideWorklist.ShowWindow(SW_SHOW);
    CRect shown;
    CRect hidden;
    m_showWorklist.GetWindowRect(&shown);
    m_hideWorklist.GetWindowRect(&hidden);
    // The two worklist boxes share one place. The rectangles are in screen coordinates, while
    // MoveWindow expects those of the parent, hence the conversion.
    if (shown != hidden) {
        ScreenToClient(&shown);
        m_hideWorklist.MoveWindow(&shown);
    }
    m_showWorklist.ShowWindow(SW_HIDE);
    ClearPreviews();
    m_list.DeleteAllItems();
    IXMLDOMNodePtr root = Root();
    CStringArray presets;
    CString fallback;
    e::ToolbarPresets(presets, fallback);
    const CString defaultName = d::Attr(root, L"Default_layout");
    bool changed = false;
    for (IXMLDOMNodePtr entry : e::Children(root, L"Modality_sequence")) {
        const CString name = d::Attr(entry, L"Name");
        if (name.IsEmpty())
            continue;
        IXMLDOMNodePtr arrangement = defaultlayout::FindArrangement(entry, defaultlayout::kMultiPatient);
        if (!arrangement) {
            arrangement = AddMultiPatientArrangement(entry, root);
            // Stored at once, since the changed flag reports only the corrections made by
            // ListArrangement.
            Store(root);
        }
        if (defaultlayout::IsDeleted(arrangement))
            continue;
        changed = ListArrangement(entry, arrangement, name == defaultName, presets, fallback) || changed;
    }
    FinishEntryList(root, changed, 1);
}

void CVViewOptionDLayoutSetting::ShowEntry(int fromList)
{
    ShowEntryIn(0, fromList);
}

void CVViewOptionDLayoutSetting::ShowEntryMultiPatient()
{
    ShowEntryIn(1, 1);
}

// Sets the buttons by message through their ids, so one table serves all of them. The
// hanging-protocol box is apart because its attribute depends on the form.
void CVViewOptionDLayoutSetting::ShowFlags(IXMLDOMNodePtr entry, int multiPatient)
{
    namespace e = vviewoptiondlayoutsettingentries;
    for (const auto& flag : e::kFlags)
        ::SendMessageW(::GetDlgItem(m_hWnd, static_cast<int>(flag.id)), BM_SETCHECK,
                       dlayoutpage::ReadFlag(entry, flag.name, flag.absentShown) ? BST_CHECKED : BST_UNCHECKED, 0);
    m_useHP.SetCheck(dlayoutpage::ReadFlag(entry, e::HangingProtocolName(multiPatient), false) ? BST_CHECKED
                                                                                                : BST_UNCHECKED);
}

// Fills the controls from the selected entry and then builds the preview model. Without a selected
// row nothing is touched. When no entry is found, the name, the preset choices and the Delete
// button are already updated, but the flags, layouts and previews keep their former state.
void CVViewOptionDLayoutSetting::ShowEntryIn(int multiPatient, int fromList)
{
    namespace e = vviewoptiondlayoutsettingentries;
    namespace d = dlayoutpage;
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Row 0 stands for the default entry, which the other entries and new ones fall back on, so it
    // cannot be deleted.
    m_delete.EnableWindow(row != 0 ? TRUE : FALSE);
    CString name;
    if (fromList != 0) {
        name = m_list.GetItemText(row, 0);
        m_name.SetWindowText(name);
    } else {
        m_name.GetWindowText(name);
    }
    CStringArray presets;
    CString fallback;
    e::ToolbarPresets(presets, fallback);
    m_toolbarPreset.ResetContent();
    for (int i = 0; i < presets.GetSize(); ++i)
        m_toolbarPreset.AddString(presets.GetAt(i));
    IXMLDOMNodePtr root = Root();
    IXMLDOMNodePtr entry = defaultlayout::FindEntry(root, name);
    // The placeholder row of a new entry has an empty name and matches nothing, so the default
    // entry supplies the values to start from.
    if (!entry && m_nMode == kNewEntry)
        entry = defaultlayout::FindEntry(root, d::Attr(root, L"Default_layout"));
    if (!entry)
        return;
    IXMLDOMNodePtr arrangement;
    if (multiPatient != 0) {
        arrangement = defaultlayout::FindArrangement(entry, defaultlayout::kMultiPatient);
        if (!arrangement) {
            arrangement = AddMultiPatientArrangement(entry, root);
            Store(root);
        }
        // This flag is kept on the multi-patient arrangement, not on the entry like the flags
        // below.
        m_hideWorklist.SetCheck(d::ReadFlag(arrangement, L"Hide_worklist", false) ? BST_CHECKED : BST_UNCHECKED);
    } else {
        arrangement = defaultlayout::FindArrangement(entry, defaultlayout::ArrangementKey(MonitorCount()));
    }
    ShowFlags(entry, multiPatient);
    int columns = 1;
    int rows = 1;
    defaultlayout::ReadCellLayout(d::Attr(entry, L"Cell_layout"), columns, rows);
    // Zero or negative counts become 1, so the layout formatted below has at least one cell.
    m_nColumns = columns > 0 ? columns : 1;
    m_nRows = rows > 0 ? rows : 1;
    FillCellLayouts(defaultlayout::FormatCellLayout(m_nColumns, m_nRows));
    const CString preset = m_list.GetItemText(row, 2);
    const int at = m_toolbarPreset.FindStringExact(-1, preset);
    // The row's preset is chosen if the box offers it. An empty text does not count as a match,
    // and the default preset is taken instead.
    m_toolbarPreset.SetCurSel(at >= 0 && !preset.IsEmpty() ? at : m_toolbarPreset.FindStringExact(-1, fallback));
    const int matching = optionrecords::LeadingNumber(d::Attr(arrangement, L"Matching_Type"));
    // The first choice stands unless an item's data equals the stored type; data is compared, not
    // position. In new mode the loop does not run, so a new entry starts with the first choice.
    m_matching.SetCurSel(0);
    for (int i = 0; i < m_matching.GetCount() && m_nMode != kNewEntry; ++i)
        if (static_cast<int>(m_matching.GetItemData(i)) == matching)
            m_matching.SetCurSel(i);
    if (arrangement)
        BuildPreviewModel(arrangement, row);
}

// Runs when the selection moves, whether by the user or by this page outside a load. It settles
// unsaved work on the row being left, shows the new row and then sets the mode.
void CVViewOptionDLayoutSetting::OnListItemChanged(NMHDR* header, LRESULT* result)
{
    if (result != nullptr)
        *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // One move sends a notice for the row losing the selection and another for the row gaining it.
    // Only the second goes on, and only when no load is running.
    if (m_bLoading || change == nullptr || change->iItem < 0 || change->uNewState == change->uOldState ||
        (change->uNewState & LVIS_SELECTED) == 0)
        return;
    // Deleting the placeholder or selecting a row below sends further notices, which must not
    // enter this handler again.
    m_bLoading = true;
    const int row = change->iItem;
    const int last = m_list.GetItemCount() - 1;
    // Selecting the last row in new mode is NewEntry selecting its own placeholder, so nothing is
    // asked. While editing, a selection that gets this far prompts whichever row it is.
    if ((m_nMode == kNewEntry && row != last) || m_nMode == kEditEntry) {
        // Kept because a successful SaveEntry sets the mode back to browsing, and the test below
        // needs the mode from before.
        const int mode = m_nMode;
        // SaveEntry runs only after OK. It gets the row being left, not the one just selected,
        // since the controls still hold that row's values.
        const bool saved =
            vviewoptiondlayoutsettingentries::Ask(dlayoutpage::kUnsavedText, 0) == IDOK && SaveEntry(m_nLastRow) != 0;
        // An unsaved new entry exists only as a list row, so removing the row discards it. A
        // refused edit needs no undoing, as the tree was not written and the controls are filled
        // again below.
        if (!saved && mode == kNewEntry)
            m_list.DeleteItem(last);
        m_nMode = kBrowse;
    }
    const int shown = SelectedRow() >= 0 ? SelectedRow() : row;
    if (shown != row)
        m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (m_multiPatient.GetCheck() == BST_CHECKED)
        ShowEntryMultiPatient();
    else
        ShowEntry(1);
    // Follows the showing of the entry, because ShowEntryIn needs the old mode to tell a
    // placeholder from a stored entry. The placeholder keeps new mode.
    if (!(m_nMode == kNewEntry && row == m_list.GetItemCount() - 1))
        SetMode(kBrowse);
    m_nLastRow = row;
    m_bLoading = false;
}

// While a new entry is being named, giving the name of a stored entry loads that entry's values.
// The name field is left alone, since 0 tells ShowEntry to read from it.
void CVViewOptionDLayoutSetting::OnModalityChange()
{
    if (m_nMode != kNewEntry || m_bLoading)
        return;
    CString name;
    m_name.GetWindowText(name);
    if (defaultlayout::FindEntry(Root(), name))
        ShowEntry(0);
}

void CVViewOptionDLayoutSetting::NewEntry()
{
    // Set before the row is inserted and selected, so that OnListItemChanged takes it as the
    // placeholder and neither asks to save nor returns to browsing.
    SetMode(kNewEntry);
    const CString matching = m_list.GetItemCount() > 0 ? m_list.GetItemText(0, 1) : CString();
    const CString preset = m_list.GetItemCount() > 0 ? m_list.GetItemText(0, 2) : CString();
    // Clearing the field could count as a change of name, so OnModalityChange is held off
    // meanwhile.
    m_bLoading = true;
    m_name.SetWindowText(L"");
    m_bLoading = false;
    vviewoptiondlayoutsettingentries::SelectByText(m_matching, matching);
    vviewoptiondlayoutsettingentries::SelectByText(m_toolbarPreset, preset);
    // Appended at the end, because OnListItemChanged and SaveNewEntry both take the last row as
    // the placeholder.
    const int row = m_list.InsertItem(m_list.GetItemCount(), L"", -1);
    m_list.SetItemText(row, 1, matching);
    m_list.SetItemText(row, 2, preset);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Must follow the selection, which has already filled the flags by their reading for stored
    // entries. With Combine_series absent from the default entry, the selection unchecks the box
    // and this call checks it.
    ReadTemplate(Root());
}

// The default entry's values as those of the new entry.
void CVViewOptionDLayoutSetting::ReadTemplate(IXMLDOMNodePtr root)
{
    namespace e = vviewoptiondlayoutsettingentries;
    namespace d = dlayoutpage;
    IXMLDOMNodePtr entry = defaultlayout::FindEntry(root, d::Attr(root, L"Default_layout"));
    if (!entry)
        return;
    const CString cells = d::Attr(entry, L"Cell_layout");
    if (cells.IsEmpty()) {
        m_cellLayout.SetCurSel(0);
    } else {
        int columns = 1;
        int rows = 1;
        defaultlayout::ReadCellLayout(cells, columns, rows);
        m_nColumns = columns > 0 ? columns : 1;
        m_nRows = rows > 0 ? rows : 1;
        FillCellLayouts(defaultlayout::FormatCellLayout(m_nColumns, m_nRows));
    }
    for (const auto& flag : e::kFlags) {
        const CString text = d::Attr(entry, flag.name);
        // For flags read as on when absent, an empty attribute or a nonzero number checks the box:
        // "" and "1" do, "0" does not. Select_all_sequences goes through ReadFlag like the rest,
        // its absent reading being on in both columns.
        const bool on = flag.absentTemplate && flag.id != kAllSequences
                            ? text.IsEmpty() || optionrecords::LeadingNumber(text) != 0
                            : d::ReadFlag(entry, flag.name, flag.absentShown);
        ::SendMessageW(::GetDlgItem(m_hWnd, static_cast<int>(flag.id)), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED,
                       0);
    }
    m_useHP.SetCheck(d::ReadFlag(entry, e::HangingProtocolName(m_multiPatient.GetCheck() == BST_CHECKED ? 1 : 0),
                                 false)
                         ? BST_CHECKED
                         : BST_UNCHECKED);
    IXMLDOMNodePtr arrangement = defaultlayout::FindArrangement(entry, defaultlayout::ArrangementKey(GetPreviewCount()));
    const _MONITOR_SETTING_VALUE fallback = DefaultMonitorValues(root, 0);
    for (int i = 0; i < m_settings.GetSize(); ++i) {
        IXMLDOMNodePtr monitor = defaultlayout::FindMonitor(arrangement, i);
        _MONITOR_SETTING_VALUE record = m_settings.At(i);
        // Without a stored monitor of this index the record keeps the values it already has.
        if (monitor)
            ReadMonitorRecord(monitor, record, fallback, false);
        // A new entry does not inherit the default entry's enhanced mode.
        record.Enhanced_mode_name.Empty();
        m_settings.SetAt(i, record);
    }
    // One counter runs through all monitors, as AddMonitorBoxes takes it by reference.
    int counter = 0;
    // The old boxes go first and the notice comes after the last monitor is added, so the previews
    // are told of the complete layout.
    m_model->RemoveAllMonitors();
    for (int i = 0; i < m_settings.GetSize(); ++i)
        AddMonitorBoxes(i, counter);
    m_model->Notify(CVHPUIParam::kLayoutChanged);
    ShowMonitorSettings();
}

// Writes "1" or "0" for each flag, never leaving one absent. Of the two hanging-protocol
// attributes only the one for the form on show is written; the other keeps its value.
void CVViewOptionDLayoutSetting::WriteFlags(IXMLDOMNodePtr entry) const
{
    namespace e = vviewoptiondlayoutsettingentries;
    for (const auto& flag : e::kFlags)
        SetAttribute(entry, flag.name,
                     ::SendMessageW(::GetDlgItem(m_hWnd, static_cast<int>(flag.id)), BM_GETCHECK, 0, 0) == BST_CHECKED
                         ? L"1"
                         : L"0");
    SetAttribute(entry, L"Cell_layout", defaultlayout::FormatCellLayout(m_nColumns, m_nRows));
    SetAttribute(entry, e::HangingProtocolName(m_multiPatient.GetCheck() == BST_CHECKED ? 1 : 0),
                 m_useHP.GetCheck() == BST_CHECKED ? L"1" : L"0");
}

// Hands over to the save for the present mode and returns to browsing only on success, so that
// after a refusal the user can correct the input. In browse mode it writes nothing and returns 0.
int CVViewOptionDLayoutSetting::SaveEntry(int row)
{
    CString name;
    m_name.GetWindowText(name);
    if (name.IsEmpty()) {
        vviewoptiondlayoutsettingentries::Ask(dlayoutpage::kEmptyNameText, 2);
        return 0;
    }
    if (m_nMode == kEditEntry) {
        if (SaveEditedEntry(row) == 0)
            return 0;
        // The row's texts change only after the save, because SaveEditedEntry finds the stored
        // entry by the old name in the first column.
        m_list.SetItemText(row, 0, name);
        m_list.SetItemText(row, 1, SelectedText(m_matching));
        m_list.SetItemText(row, 2, SelectedText(m_toolbarPreset));
        SetMode(kBrowse);
        return 1;
    }
    if (m_nMode == kNewEntry) {
        if (SaveNewEntry() == 0)
            return 0;
        SetMode(kBrowse);
        return 1;
    }
    return 0;
}

// One Monitor of a new arrangement: the page's record, else the default entry's monitor of that
// index, else the built-in defaults.
void CVViewOptionDLayoutSetting::WriteMonitor(IXMLDOMNodePtr monitor, int index, IXMLDOMNodePtr fallbackArrangement) const
{
    namespace d = dlayoutpage;
    // The built-in defaults are the base. With one record on the page and three monitors, monitor
    // 0 is written from the page, and monitors 1 and 2 from the default entry where it has them.
    // In that case the record is passed as target and as fallback, so the defaults can fill what
    // the element lacks.
    _MONITOR_SETTING_VALUE record = DefaultMonitorValues(IXMLDOMNodePtr(), index);
    if (m_settings.Has(index))
        record = m_settings.At(index);
    else if (IXMLDOMNodePtr stored = defaultlayout::FindMonitor(fallbackArrangement, index))
        ReadMonitorRecord(stored, record, record, false);
    d::SetDecimal(monitor, L"Index", index);
    SetAttribute(monitor, L"Imageset_Layout_Name", record.Imageset_Layout_Name);
    d::SetDecimal(monitor, L"Toolbar_Pos", record.Toolbar_Pos);
    d::SetDecimal(monitor, L"Toolbar_Visible", record.Toolbar_Visible);
    d::SetDecimal(monitor, L"Toolbar_Type", record.Toolbar_Type);
    d::SetDecimal(monitor, L"Thumbnail_Pos", record.Thumbnail_Pos);
    d::SetDecimal(monitor, L"Thumbnail_Visible", record.Thumbnail_Visible);
    d::SetDecimal(monitor, L"Tumbnail_mode", record.Tumbnail_mode);
}

// Adds an arrangement for the present number of monitors under the typed name, creating the entry
// if there is none. Returns 0 on an empty name, a duplicate or a failed store.
int CVViewOptionDLayoutSetting::SaveNewEntry()
{
    namespace e = vviewoptiondlayoutsettingentries;
    namespace d = dlayoutpage;
    CString name;
    m_name.GetWindowText(name);
    if (name.IsEmpty()) {
        e::Ask(d::kEmptyNameText, 2);
        return 0;
    }
    IXMLDOMNodePtr root = Root();
    if (!root)
        return 0;
    const int count = MonitorCount();
    const CString key = defaultlayout::ArrangementKey(count);
    IXMLDOMNodePtr entry = defaultlayout::FindEntry(root, name);
    if (IXMLDOMNodePtr old = defaultlayout::FindArrangement(entry, key)) {
        // A live arrangement for this monitor count makes the name a duplicate. One marked deleted
        // is not listed on the page, so it is removed and replaced.
        if (!defaultlayout::IsDeleted(old)) {
            e::Ask(d::kDuplicateText, 2);
            return 0;
        }
        RemoveNode(old);
    }
    // An entry may already exist through an arrangement for another number of monitors. It then
    // keeps its own preset and flags, and only the new arrangement is added.
    if (!entry) {
        entry = AppendChildElement(root, L"Modality_sequence", L"", 0);
        SetAttribute(entry, L"Name", name);
        SetAttribute(entry, L"Toolbar_preset", SelectedText(m_toolbarPreset));
        WriteFlags(entry);
    }
    IXMLDOMNodePtr arrangement = AppendChildElement(entry, L"Monitor_sequence", L"", 0);
    // The stored number is the item's data, not its position; with nothing selected it is 0.
    const int matching = m_matching.GetCurSel() >= 0 ? static_cast<int>(m_matching.GetItemData(m_matching.GetCurSel())) : 0;
    d::SetDecimal(arrangement, L"Matching_Type", matching);
    SetAttribute(arrangement, L"Monitor_Count", key);
    IXMLDOMNodePtr fallback =
        defaultlayout::FindArrangement(defaultlayout::FindEntry(root, d::Attr(root, L"Default_layout")), key);
    // Writes one Monitor element per attached monitor, even where the page has fewer records.
    for (int i = 0; i < count; ++i)
        WriteMonitor(AppendChildElement(arrangement, L"Monitor", L"", 0), i, fallback);
    if (!Store(root))
        return 0;
    // This is the placeholder that NewEntry appended. It is filled only after the store has
    // succeeded.
    const int last = m_list.GetItemCount() - 1;
    if (last >= 0) {
        m_list.SetItemText(last, 0, name);
        m_list.SetItemText(last, 1, SelectedText(m_matching));
        m_list.SetItemText(last, 2, SelectedText(m_toolbarPreset));
    }
    return 1;
}

// Changes the stored entry in place, including its name. The checks come before the first write,
// so a refused edit leaves the tree as it was.
int CVViewOptionDLayoutSetting::SaveEditedEntry(int row)
{
    namespace e = vviewoptiondlayoutsettingentries;
    namespace d = dlayoutpage;
    if (row < 0 || row >= m_list.GetItemCount())
        return 0;
    const CString oldName = m_list.GetItemText(row, 0);
    CString name;
    m_name.GetWindowText(name);
    if (name.IsEmpty()) {
        e::Ask(d::kEmptyNameText, 2);
        return 0;
    }
    IXMLDOMNodePtr root = Root();
    // Keeping the old name is no duplicate; only a changed name is looked up.
    if (name != oldName && defaultlayout::FindEntry(root, name)) {
        e::Ask(d::kDuplicateText, 2);
        return 0;
    }
    const bool multiPatient = m_multiPatient.GetCheck() == BST_CHECKED;
    IXMLDOMNodePtr entry = defaultlayout::FindEntry(root, oldName);
    // The form on show decides which arrangement is edited. The name, flags and preset belong to
    // the entry and so apply to its other arrangements too.
    IXMLDOMNodePtr arrangement = defaultlayout::FindArrangement(
        entry, multiPatient ? CString(defaultlayout::kMultiPatient) : defaultlayout::ArrangementKey(MonitorCount()));
    if (!entry || !arrangement)
        return 0;
    if (multiPatient)
        SetAttribute(arrangement, L"Hide_worklist", m_hideWorklist.GetCheck() == BST_CHECKED ? L"1" : L"0");
    SetAttribute(entry, L"Name", name);
    // The root refers to the default entry by name, so it has to follow a rename. Otherwise
    // lookups of the default entry would fail.
    if (row == 0)
        SetAttribute(root, L"Default_layout", name);
    WriteFlags(entry);
    SetAttribute(entry, L"Toolbar_preset", SelectedText(m_toolbarPreset));
    const int matching = m_matching.GetCurSel() >= 0 ? static_cast<int>(m_matching.GetItemData(m_matching.GetCurSel())) : 0;
    d::SetDecimal(arrangement, L"Matching_Type", matching);
    for (int i = 0; i < m_settings.GetSize(); ++i) {
        IXMLDOMNodePtr monitor = defaultlayout::FindMonitor(arrangement, i);
        // Only existing Monitor elements are updated; a record without one is passed over and none
        // is added.
        if (!monitor)
            continue;
        const _MONITOR_SETTING_VALUE& record = m_settings.At(i);
        SetAttribute(monitor, L"Imageset_Layout_Name", record.Imageset_Layout_Name);
        SetAttribute(monitor, L"Enhanced_mode_name", record.Enhanced_mode_name);
        d::SetDecimal(monitor, L"Toolbar_Pos", record.Toolbar_Pos);
        d::SetDecimal(monitor, L"Toolbar_Visible", record.Toolbar_Visible);
        d::SetDecimal(monitor, L"Toolbar_Type", record.Toolbar_Type);
        d::SetDecimal(monitor, L"Thumbnail_Pos", record.Thumbnail_Pos);
        d::SetDecimal(monitor, L"Thumbnail_Visible", record.Thumbnail_Visible);
        d::SetDecimal(monitor, L"Tumbnail_mode", record.Tumbnail_mode);
    }
    return Store(root) ? 1 : 0;
}

// Removes the row first and then the stored data. Only the arrangement for the present number of
// monitors is marked, so the entry can remain for other monitor counts.
void CVViewOptionDLayoutSetting::DeleteEntry()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const CString name = m_list.GetItemText(row, 0);
    // Browsing before the selection moves: the removed entry has nothing left to save.
    SetMode(kBrowse);
    m_list.DeleteItem(row);
    const int count = m_list.GetItemCount();
    // The next row has moved up into the gap and is selected; after the last row it is the one
    // before. Of four rows, deleting row 1 selects the new row 1, and deleting row 3 selects row
    // 2.
    if (count > 0)
        m_list.SetItemState(row < count ? row : count - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    IXMLDOMNodePtr root = Root();
    IXMLDOMNodePtr entry = defaultlayout::FindEntry(root, name);
    if (entry) {
        // An entry with compare_mode set is removed whole, whatever arrangements it has.
        if (dlayoutpage::ReadFlag(entry, L"compare_mode", false)) {
            RemoveNode(entry);
        } else if (IXMLDOMNodePtr arrangement =
                       defaultlayout::FindArrangement(entry, defaultlayout::ArrangementKey(MonitorCount()))) {
            SetAttribute(arrangement, L"deleted", L"1");
            // The entry itself goes once none of its arrangements is live. With one for two
            // monitors and one for three, the first deletion only marks, and the entry is removed
            // when the other is marked too.
            bool allDeleted = true;
            for (IXMLDOMNodePtr other : vviewoptiondlayoutsettingentries::Children(entry, L"Monitor_sequence"))
                allDeleted = allDeleted && defaultlayout::IsDeleted(other);
            if (allDeleted)
                RemoveNode(entry);
        }
        Store(root);
    }
    ShowMonitorSettings();
}

void CVViewOptionDLayoutSetting::ResetAll()
{
    // OK and Cancel, so that the user may keep every layout.
    if (vviewoptiondlayoutsettingentries::Ask(dlayoutpage::kResetText, 0) != IDOK)
        return;
    IXSettingManager* settings = dlayoutpage::Settings();
    // With no settings manager or no section nothing is reset in the tree, but the page is still
    // reloaded below.
    IXMLDOMNodePtr section = settings != nullptr ? settings->GetSettingNode(dlayoutpage::kSectionPath) : IXMLDOMNodePtr();
    if (section) {
        // The old element is removed before the new one is appended, so the section does not end
        // up with two of that name.
        if (IXMLDOMNodePtr old = SelectSingleNode(section, L"Default_Layout"))
            RemoveNode(old);
        IXMLDOMNodePtr fresh = AppendChildElement(section, L"Default_Layout", L"", 0);
        // The fresh element is empty until NormalizeDefaultLayout fills it for the present number
        // of monitors. The settings are saved only if both this and handing the node over succeed.
        if (CVLayoutProtocols::NormalizeDefaultLayout(fresh, MonitorCount()) != 0 &&
            settings->SetSettingNode(L"Layout_Setting", L"Default_Layout", fresh) != 0)
            settings->SaveSetting();
    }
    // Setting the check by code sends no click, so the list is reloaded explicitly, in the
    // single-patient form that the cleared box stands for.
    m_multiPatient.SetCheck(BST_UNCHECKED);
    // Comes before the reload, which selects the first row; in edit mode that selection would ask
    // about unsaved changes.
    SetMode(kBrowse);
    LoadEntryList();
}
