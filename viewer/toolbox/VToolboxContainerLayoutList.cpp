// The toolbox's image-set layout list: which presets it offers for the monitor's protocol,
// what a choice applies, and the option sheet the toolbox opens.
#include "viewer/toolbox/VToolboxContainer.h"

#include "Wendril/EXComboBox.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXSettingManager.h"
#include "viewer/layout/VDlgISConfig.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/ViewerOptionSheet.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/module/ViewerTextIds.h"

#include <cwchar>

namespace vtoolboxcontainerlayoutlist {

constexpr int kScreenLayoutValue = 1106;
const wchar_t kSeparatorText[] = L"------";
// The data strings are what m_layoutItems stores and what later comparisons test; the two text
// strings are shown in the list in their place. Because the same constant is stored and compared,
// its spelling matters only in being the same on both sides.
const wchar_t kSeparatorData[] = L"Seperator";
const wchar_t kConfigText[] = L"Config...";
const wchar_t kConfigData[] = L"Config";
constexpr UINT kEnhancedLayoutText = 1330;

// The pointer is cast to the interface first, since dynamic_cast needs a class type to start from.
// The result is null when the object is missing or is not a CVLayoutManager, so callers test it
// before use.
CVLayoutManager* Layout()
{
    return dynamic_cast<CVLayoutManager*>(
        static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
}

// Reads as many leading digits as there are, so "212" gives 212 and not 2; callers that want one
// digit cut it out first. Empty text or a leading letter gives 0.
int Digit(const CString& one)
{
    return static_cast<int>(std::wcstol(one.GetString(), nullptr, 10));
}

// The grid a name reads as from its first and last character.
CString GridText(const CString& name)
{
    // Used to tell plain grids from named presets: "3 X 2" gives "3 X 2" and equals itself, while
    // a word such as "Worklist" gives "0 X 0" and differs.
    CString grid;
    grid.Format(L"%d X %d", Digit(name.Left(1)), Digit(name.Right(1)));
    return grid;
}

// Does nothing when the data manager or its container data is missing, so callers need no test of
// their own.
void NotifyContainer(std::uint64_t code)
{
    auto* toolbox = static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr)
        container->Notify(code);
}

} // namespace vtoolboxcontainerlayoutlist

// Keeps m_layoutItems and the combo box in the same order, so that a row number in one is an index
// in the other. OnLayoutChoice and FillLayoutList depend on this; add rows through here and not
// directly to the box.
void CVToolboxContainer::AddLayoutItem(const CString& name, int at)
{
    using namespace vtoolboxcontainerlayoutlist;
    const CString text =
        name == kSeparatorData ? CString(kSeparatorText) : (name == kConfigData ? CString(kConfigText) : name);
    // A position outside the present items means append, and so does a position equal to the
    // count.
    if (at < 0 || at >= static_cast<int>(m_layoutItems.size())) {
        m_layoutItems.push_back(name);
        // The name is stored even while the box has no window, so lookups by name work without it.
        if (m_layoutList != nullptr && m_layoutList->GetSafeHwnd() != nullptr)
            m_layoutList->AddString(text);
        return;
    }
    // The item that stood at this position, and those after it, move down by one in both lists.
    m_layoutItems.insert(m_layoutItems.begin() + at, name);
    if (m_layoutList != nullptr && m_layoutList->GetSafeHwnd() != nullptr)
        m_layoutList->InsertString(at, text);
}

// Returns the first match, or -1. Separators occur several times under the same name, so a search
// for one finds the topmost.
int CVToolboxContainer::FindLayoutItem(const CString& name) const
{
    for (size_t i = 0; i < m_layoutItems.size(); ++i)
        if (m_layoutItems[i] == name)
            return static_cast<int>(i);
    return -1;
}

// The rows the monitor's protocol asks its presets to fit: the digit of the protocol's screen
// layout at the monitor's place, else 1.
int CVToolboxContainer::MonitorHPLayoutFactor()
{
    auto* protocols = static_cast<CVHPManager*>(GetViewerObject(corbant::kViewerHPManager));
    const int monitor = MonitorIndex(1);
    const CVHP* protocol = protocols != nullptr ? protocols->GetCurrentHPinMonitor(monitor) : nullptr;
    if (protocol == nullptr)
        return 1;
    CString screens;
    protocol->GetEnvironmentValue(vtoolboxcontainerlayoutlist::kScreenLayoutValue, &screens, nullptr);
    // A layout of just "1" needs no look at the place. The length test matters because Mid past
    // the end gives an empty string, which Digit would turn into 0.
    if (screens.IsEmpty() || vtoolboxcontainerlayoutlist::Digit(screens) == 1 || monitor >= screens.GetLength())
        return 1;
    // With the text "12", place 0 gives 1 and place 1 gives 2; place 2 has already returned 1
    // above.
    return vtoolboxcontainerlayoutlist::Digit(screens.Mid(monitor, 1));
}

// A nonzero rebuild empties the list and fills it again in a fixed order: named presets, listed
// presets, user presets, then the configuration entry. With zero, the rows stay and the given
// layout is just found or added, then selected. An empty name stands for the layout stored for the
// monitor.
void CVToolboxContainer::FillLayoutList(int rebuild, CString name)
{
    using namespace vtoolboxcontainerlayoutlist;
    CVLayoutManager* layout = Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    int monitor = MonitorIndex(1);
    if (rebuild != 0) {
        const int k = MonitorHPLayoutFactor();
        m_layoutItems.clear();
        if (m_layoutList != nullptr && m_layoutList->GetSafeHwnd() != nullptr) {
            // Index -1 is the height of the closed selection field and 0 that of the dropped rows.
            // Both are read before the reset and set again after it, so the box keeps its size
            // across a refill.
            const int height = m_layoutList->GetItemHeight(-1);
            const int itemHeight = m_layoutList->GetItemHeight(0);
            m_layoutList->ResetContent();
            m_layoutList->SetItemHeight(-1, static_cast<UINT>(height));
            m_layoutList->SetItemHeight(0, static_cast<UINT>(itemHeight));
        }
        // Tracks whether the first group has a row, so that the list does not open with a
        // separator.
        bool added = false;
        // The preset list has no count here; the first empty name ends it. Without parameters the
        // loop does not run at all.
        for (int i = 0; parameters != nullptr && !parameters->GetISPresetName(i).IsEmpty(); ++i) {
            const CString preset = parameters->GetISPresetName(i);
            // This pass takes the presets with a name of their own; a plain grid such as "2 X 2"
            // equals its GridText and is left to the next pass.
            if (preset != GridText(preset)) {
                AddLayoutItem(preset);
                added = true;
            }
        }
        if (added)
            AddLayoutItem(kSeparatorData);
        for (int i = 0; parameters != nullptr && !parameters->GetISPresetListItem(i).IsEmpty(); ++i) {
            const CString entry = parameters->GetISPresetListItem(i);
            const int index = parameters->FindISPreset(entry);
            // A list entry that matches no preset is dropped together with its separator.
            if (index == -1)
                continue;
            // The fit test compares the protocol's factor with the first number of the preset's
            // grid; the second number plays no part.
            if (CVLayoutManipulator::IsDivisibleLayout(k, parameters->GetISPresetXY(index).first) != 0)
                AddLayoutItem(entry);
            // A named entry closes its group: the separator follows even when the fit test kept
            // the entry itself out.
            if (entry != GridText(entry))
                AddLayoutItem(kSeparatorData);
        }
        AddLayoutItem(kSeparatorData);
        for (int i = 0; parameters != nullptr && !parameters->GetDSPresetListItem(i).IsEmpty(); ++i) {
            const CString entry = parameters->GetDSPresetListItem(i);
            // User presets are looked up in their own table, and an entry without a match there is
            // skipped before its grid is read.
            const int index = parameters->FindUserISPreset(entry);
            if (index >= 0 &&
                CVLayoutManipulator::IsDivisibleLayout(k, parameters->GetUserISPresetXY(index).first) != 0)
                AddLayoutItem(entry);
        }
    }
    // The monitor goes in as the key and the stored layout name comes back in name.
    if (name.IsEmpty() && parameters != nullptr)
        parameters->GetParam(CVParamLayout::kISLayoutName, &monitor, &name);
    int found = FindLayoutItem(name);
    if (!name.IsEmpty() && found < 0) {
        // A name containing "Worklist" is replaced by the name of the built-in preset it resolves
        // to, so the list shows the preset's own wording.
        if (name.Find(L"Worklist") >= 0 && parameters != nullptr)
            name = parameters->GetISPresetName(parameters->FindISPreset(name));
        // The configuration entry is missing during a rebuild, as it was cleared above and returns
        // further down. An unlisted name is then not added, just looked up once more. On a plain
        // refresh it goes in above that entry: with Config at row 8, the name takes row 8 and
        // Config moves to 9.
        const int config = FindLayoutItem(kConfigData);
        if (config >= 0) {
            AddLayoutItem(name, config);
            found = config;
        } else {
            found = FindLayoutItem(name);
        }
    }
    // Added after the search above, which depends on its absence during a rebuild, and this also
    // keeps it the last row.
    if (rebuild != 0)
        AddLayoutItem(kConfigData);
    // When nothing was found this is -1, which clears the selection. SetCurSel sends no selection
    // message, so OnLayoutChoice does not run from here.
    if (m_layoutList != nullptr && m_layoutList->GetSafeHwnd() != nullptr)
        m_layoutList->SetCurSel(found);
    // When the layout is not in the list, m_currentLayout keeps its earlier value.
    if (found >= 0)
        m_currentLayout = m_layoutItems[static_cast<size_t>(found)];
}

// Turns the selected row into an action. Separators and the configuration entry are dealt with
// first, then user presets, and the remaining names are applied as grids on the toolbox's monitor.
void CVToolboxContainer::OnLayoutChoice()
{
    using namespace vtoolboxcontainerlayoutlist;
    const int chosen = m_layoutList != nullptr ? m_layoutList->GetCurSel() : -1;
    if (chosen < 0 || chosen >= static_cast<int>(m_layoutItems.size()))
        return;
    const CString name = m_layoutItems[static_cast<size_t>(chosen)];
    if (name == kSeparatorData) {
        // A separator is not a layout, so the selection jumps back to the row chosen before. If
        // that name is no longer listed, the selection stays where it is.
        if (const int current = FindLayoutItem(m_currentLayout); current >= 0)
            m_layoutList->SetCurSel(current);
        return;
    }
    if (name == kConfigData) {
        RunLayoutConfiguration();
        return;
    }
    // Stored before anything is applied, so a later click on a separator returns to this row even
    // if one of the returns below is taken.
    m_currentLayout = name;
    CVLayoutManager* layout = Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    if (parameters == nullptr)
        return;
    int monitor = MonitorIndex(1);
    // No built-in preset carries the enhanced layout's name (the list takes it in as the
    // monitor's layout); it is the study type's grid, not a user preset.
    const bool enhanced = name == CVViewerMLSupport::GetString(kEnhancedLayoutText);
    // User presets leave here, so they neither touch the expanded virtual monitor nor send the 176
    // notice.
    if (parameters->FindISPreset(name) == -1 && !enhanced) {
        ApplyUserPreset(name, monitor);
        return;
    }
    int expanded = -1;
    parameters->GetParam(CVParamLayout::kExpandedVirtualMonitor, &expanded, &monitor);
    const int before = expanded;
    // An expanded virtual monitor is folded back before a new grid is laid. With 2 expanded and
    // row 3 chosen, the parameter becomes -1 and the layout is applied; with row 0 chosen, it
    // stays 2 and the next test returns without applying anything.
    if (expanded >= 0 && chosen > 0) {
        expanded = -1;
        parameters->SetParam(CVParamLayout::kExpandedVirtualMonitor, &expanded, &monitor);
    }
    if (before != -1 && chosen <= 0)
        return;
    if (name == CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice))
        ApplyLayoutChoice(name, monitor);
    else if (enhanced)
        ApplyEnhancedLayout(monitor);
    else
        ApplyPreset(name, monitor);
    NotifyContainer(176);
}

// Gives the index of the virtual monitor under the middle of the toolbox window, or -1 when there
// is no layout manager, no window or no hit.
int CVToolboxContainer::VirtualMonitorAtCentre()
{
    using namespace vtoolboxcontainerlayoutlist;
    CVLayoutManager* layout = Layout();
    if (layout == nullptr || GetSafeHwnd() == nullptr)
        return -1;
    // GetWindowRect gives screen coordinates, and the lookup is made with those.
    CRect window;
    GetWindowRect(&window);
    const CVVirtualMonitor* found =
        CVLayoutManipulator().FindVirtualMonitorAt(window.CenterPoint().x, window.CenterPoint().y);
    // The lookup returns a pointer while the layout commands take an index, so the pointer is
    // matched against the manager's list.
    for (int i = 0; found != nullptr && i < layout->GetVirtualMonitorCount(); ++i)
        if (layout->GetVirtualMonitor(i) == found)
            return i;
    return -1;
}

// The monitor offers its cells for the user to place series in: the grid is laid without
// data, each cell starts over on the current study, and none stays active until the one
// under the toolbox is made so.
void CVToolboxContainer::ApplyLayoutChoice(const CString& name, int monitor)
{
    using namespace vtoolboxcontainerlayoutlist;
    // Not tested for null: OnLayoutChoice has already returned if the manager or its parameters
    // are missing. A new caller must ensure the same.
    CVLayoutManager* layout = Layout();
    CVParamLayout* parameters = layout->GetParamLayout();
    CString none;
    // Clears the study type that ApplyEnhancedLayout may have left for this monitor.
    parameters->SetParam(CVParamLayout::kLayoutExtra, &monitor, &none);
    int target = VirtualMonitorAtCentre();
    CString preset = name;
    layout->ApplyDataLayout(corbant::kDataApplyImageSetPresetOnly, &monitor, &preset, nullptr);
    layout->ApplyDataLayout(corbant::kDataResetMonitor, &monitor, nullptr, nullptr);
    int noActive = -1;
    parameters->SetParam(CVParamLayout::kActiveVirtualMonitor, &noActive, nullptr);
    layout->DoCommand(corbant::kLayoutActivateVirtualMonitor, &target, nullptr, nullptr);
}

// The first special study type's own grid over the monitor's enhanced data.
void CVToolboxContainer::ApplyEnhancedLayout(int monitor)
{
    using namespace vtoolboxcontainerlayoutlist;
    CVLayoutManager* layout = Layout();
    CVParamLayout* parameters = layout->GetParamLayout();
    CString studyType = parameters->GetStudyTypeName(0);
    const CString grid = parameters->GetStudyTypeISLayout(studyType);
    // With no first study type, or no grid for it, nothing on the monitor changes, though
    // OnLayoutChoice still sends its own notice.
    if (studyType.IsEmpty() || grid.IsEmpty())
        return;
    // The study type is stored before the grid is applied; the other two grid choices clear this
    // value at the same point.
    parameters->SetParam(CVParamLayout::kLayoutExtra, &monitor, &studyType);
    CVLayoutManipulator().ApplyLayoutToMonitorAt(monitor, grid);
    // Looked up after the grid is laid, since the index must refer to the new cells.
    int target = VirtualMonitorAtCentre();
    int active = -1;
    parameters->GetParam(CVParamLayout::kActiveVirtualMonitor, &active, nullptr);
    // When the cell under the toolbox is already the active one, its data is announced as changed
    // instead of activating it again.
    if (active == target)
        layout->DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    else
        layout->DoCommand(corbant::kLayoutActivateVirtualMonitor, &target, nullptr, nullptr);
    NotifyContainer(100);
}

void CVToolboxContainer::ApplyPreset(const CString& name, int monitor)
{
    using namespace vtoolboxcontainerlayoutlist;
    CVLayoutManager* layout = Layout();
    CString none;
    // A copy is needed because ApplyDataLayout takes its arguments as pointers to non-const
    // values.
    CString preset = name;
    layout->GetParamLayout()->SetParam(CVParamLayout::kLayoutExtra, &monitor, &none);
    layout->ApplyDataLayout(corbant::kDataApplyImageSetPreset, &monitor, &preset, nullptr);
}

// Lays the preset's grid first and then, if it has one, the division inside the cells. An unknown
// name changes nothing.
void CVToolboxContainer::ApplyUserPreset(const CString& name, int monitor)
{
    CVLayoutManager* layout = vtoolboxcontainerlayoutlist::Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    const int index = parameters != nullptr ? parameters->FindUserISPreset(name) : -1;
    if (index < 0)
        return;
    const auto grid = parameters->GetUserISPresetXY(index);
    CString text;
    // Numbers below 1 are raised to 1, so a stored grid of 0 and 2 is applied as "1 X 2".
    text.Format(L"%d X %d", grid.first < 1 ? 1 : grid.first, grid.second < 1 ? 1 : grid.second);
    layout->ApplyDataLayout(corbant::kDataApplyImageSetPresetOnly, &monitor, &text, nullptr);
    const auto cells = parameters->GetUserISPresetCellXY(index);
    // Both numbers must be positive; a pair such as 2 and 0 leaves the cells as the grid made
    // them.
    if (cells.first > 0 && cells.second > 0) {
        int cellGrid[2] = {cells.first, cells.second};
        layout->ApplyDataLayout(corbant::kDataCellLayout, &monitor, cellGrid, nullptr);
    }
}

// OK makes the dialog's presets and sequences permanent; Cancel rereads the stored ones, which
// undoes what the dialog changed. The list then shows the layout chosen before, when it is still
// offered.
void CVToolboxContainer::RunLayoutConfiguration()
{
    using namespace vtoolboxcontainerlayoutlist;
    CVLayoutManager* layout = Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    // Saved now because FillLayoutList overwrites m_currentLayout with the monitor's own layout.
    const CString before = m_currentLayout;
    if (parameters != nullptr) {
        CVDlgISConfig dialog(parameters, this);
        if (dialog.DoModal() == IDOK)
            parameters->SaveISPresets();
        else
            parameters->LoadISPresetsFromConfig();
    }
    // A full rebuild is needed after either answer, since saving and rereading can both leave
    // other presets than the list shows.
    FillLayoutList(1, CString());
    // If the earlier layout has gone, this is -1: the selection is cleared and m_currentLayout
    // becomes empty.
    const int current = FindLayoutItem(before);
    m_currentLayout = current >= 0 ? before : CString();
    if (m_layoutList != nullptr && m_layoutList->GetSafeHwnd() != nullptr)
        m_layoutList->SetCurSel(current);
}

void CVToolboxContainer::ShowOptionSheet(UINT defaultPage)
{
    // The sheet of the viewer's options command, opened at the page asked for.
    const int result = viewer_options::RunOptionSheet(defaultPage, GetSafeHwnd());
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    // 0: no sheet was run (no page is registered).
    if (settings == nullptr || result == 0)
        return;
    // Result 1 stores the user's settings; other nonzero results are handled as a cancel.
    if (result == 1)
        settings->SaveUserConfig();
    else
        settings->OnOptionsCancelled();
}
