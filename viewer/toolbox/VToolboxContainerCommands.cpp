// What the toolbox window does on its buttons, on the state codes of the frame and the layout
// manager, and on the notifications of the toolbar-container data it observes.
#include "viewer/toolbox/VToolboxContainer.h"

#include "Wendril/EXButton.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "ui/WinApp.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "api/host/FrameMessageIds.h"
#include "viewer/module/ToolbarActionIds.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/protocol/VHPManager.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/MonitorRect.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/User.h"
#include "viewer/module/VWndMammoHPSeq.h"
#include "viewer/module/VWndPatienInfo.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/VToolboxMore.h"
#include "viewer/toolbox/VToolsInfoDlg.h"
#include "viewer/toolbox/VToolsInfoWnd.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ViewCommandIds.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

#include <algorithm>

namespace vtoolboxcontainercommands {


// Brings a check button in line with a stored value. A missing button, or one whose window is not
// created yet, is passed over, so callers need no check of their own.
void CheckSwitch(CEXButton* button, int value)
{
    if (button == nullptr || button->GetSafeHwnd() == nullptr)
        return;
    // An indeterminate button counts as unchecked here.
    const int checked = button->GetCheck() == BST_CHECKED ? 1 : 0;
    // Both sides are reduced to yes or no first, so a value of 5 matches a checked button, and
    // SetCheck is not called when nothing would change.
    if ((value != 0) != (checked != 0))
        button->SetCheck(value != 0 ? BST_CHECKED : BST_UNCHECKED);
}

} // namespace vtoolboxcontainercommands

// Goes from the monitor manager to its monitor to that monitor's viewer window, and gives null as
// soon as one link is missing. CWnd::FromHandle may return a temporary object that MFC deletes at
// idle time, so use the result at once and do not store it.
CWnd* CVToolboxContainer::GetMonitorFrameWnd()
{
    auto* monitors = static_cast<IXMonitorManager*>(GetViewerObject(corbant::kGlobalMonitorManager));
    IXMonitor* monitor = monitors != nullptr ? monitors->GetEnabledMonitor(MonitorIndex(1)) : nullptr;
    const HWND frame = monitor != nullptr ? monitor->GetViewerWindow() : nullptr;
    return frame != nullptr ? CWnd::FromHandle(frame) : nullptr;
}

// Posts rather than sends, so the button's handler returns before the frame acts on the action.
// The action travels in wParam and its value in lParam. Without a frame window the action is
// dropped, and the caller is not told.
void CVToolboxContainer::PostToolbarAction(int action, LPARAM value)
{
    if (CWnd* frame = GetMonitorFrameWnd(); frame != nullptr && frame->GetSafeHwnd() != nullptr)
        frame->PostMessage(corbant::kFrameToolbarMessage, static_cast<WPARAM>(action), value);
}

// The low word of wParam is the control's id and the high word its notification code. Cases that
// return end the command here. Those that break run on through the tests below the switch and
// reach CWnd::OnCommand as well.
BOOL CVToolboxContainer::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CVSysHotKeyActionProcessor& actions = CVViewerObjectSet::Get().HotKeyActions();
    switch (LOWORD(wParam)) {
    case kPrevExam:
        PostToolbarAction(corbant::kToolbarPrevExam);
        break;
    case kNextExam:
        PostToolbarAction(corbant::kToolbarNextExam);
        break;
    case kReport:
        PostToolbarAction(corbant::kToolbarReport);
        break;
    case kCloseExam:
        PostToolbarAction(corbant::kToolbarCloseExam);
        break;
    case kWorklist:
        actions.ActionWorklist();
        break;
    case kOptionSheet:
        ShowOptionSheet(kViewerPage);
        break;
    case kResizeMode:
        actions.ActionResizeModeDialog();
        return TRUE;
    case kGroupsUp:
    case kGroupsDown:
        // ScrollGroups returns false at either end of its range, so the layout is recalculated
        // only when the first group shown has really changed.
        if (HIWORD(wParam) == BN_CLICKED && ScrollGroups(LOWORD(wParam) == kGroupsUp ? -1 : 1))
            RecalcLayout();
        return TRUE;
    // The base class handles the command before the window is minimised, and its answer is what
    // this case returns.
    case kMinimise: {
        const BOOL handled = CWnd::OnCommand(wParam, lParam);
        actions.ActionMinimize();
        return handled;
    }
    case kLayoutList:
        if (HIWORD(wParam) == CBN_SELCHANGE && m_layoutList != nullptr && m_layoutList->GetSafeHwnd() != nullptr)
            OnLayoutChoice();
        break;
    default:
        break;
    }
    // The close request is posted to the main window as a system command, so the window closes
    // after this handler has returned and not from inside a child's command.
    if (LOWORD(wParam) == kExit) {
        ZeltoTraceEx(L"SC_CLOSE in CVToolboxContainer::OnCommand\n");
        if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
            main->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    if (LOWORD(wParam) == kHPList && HIWORD(wParam) == CBN_SELCHANGE) {
        OnHPListChoice();
        return TRUE;
    }
    if (LOWORD(wParam) == kConfigurationList && HIWORD(wParam) == CBN_SELCHANGE) {
        OnConfigurationChoice();
        return TRUE;
    }
    // The mark is set anew each time the list opens, because the configuration in force may have
    // changed since the list was filled. There is no return, so the base class sees the
    // notification too.
    if (LOWORD(wParam) == kConfigurationList && HIWORD(wParam) == CBN_DROPDOWN)
        SelectCurrentConfiguration();
    if (LOWORD(wParam) == kHPSwitch && HIWORD(wParam) == BN_CLICKED) {
        OnCrossLinkSwitch();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Carries the switch's present state into the layout. In layout mode 0 it applies to every viewer
// frame and is announced through the container data; in other modes it applies to this toolbox's
// monitor alone and the host is told. Without layout parameters or a switch nothing happens.
void CVToolboxContainer::OnCrossLinkSwitch()
{
    // The dynamic_cast gives null both when no layout manager is registered and when the
    // registered one is of another class, so the single null test below covers both.
    auto* layout =
        dynamic_cast<CVLayoutManager*>(static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    if (parameters == nullptr || m_hpSwitch == nullptr)
        return;
    int on = m_hpSwitch->GetCheck() == BST_CHECKED ? 1 : 0;
    int monitor = MonitorIndex(1);
    if (LayoutMode() == 0) {
        int none = 0;
        layout->DoCommand(corbant::kLayoutCrossLink, &on, &none, nullptr);
        // The value is stored once per frame, with the frame's index as the key.
        // SetSwitchFromParameter reads the same parameter back by monitor index.
        for (int i = 0; i < layout->GetViewerFrameCount(); ++i)
            parameters->SetParam(CVParamLayout::kMonitorCrossLink, 0, &i, &on);
        CVToolboxDataManager* data = GlobalToolboxData();
        // On this code Update reads the switch again from kCrossLink, so a toolbox that observes
        // the container follows the change.
        if (CVTBContainerData* container = data != nullptr ? data->GetTBContainerData() : nullptr)
            container->Notify(halvex::kToolboxScoutModeSwitched);
        return;
    }
    layout->ApplyDataLayout(corbant::kDataCrossLinkMonitor, &on, nullptr, &monitor);
    parameters->SetParam(CVParamLayout::kMonitorCrossLink, 0, &monitor, &on);
    layout->NotifyHostHPState(on);
}

// Sets the switch from a layout parameter without applying anything to the layout. If the
// parameters can't be reached, the switch keeps its state.
void CVToolboxContainer::SetSwitchFromParameter(std::uint64_t parameter)
{
    CVLayoutManager* layout =
        dynamic_cast<CVLayoutManager*>(static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    if (parameters == nullptr)
        return;
    int monitor = MonitorIndex(1);
    int value = 0;
    // kMonitorCrossLink is kept per monitor, so the monitor index goes in first and the value
    // comes back through the last argument. Any other parameter returns its value through the
    // first pointer. Swapping the two forms would take the monitor index for the switch state.
    if (parameter == CVParamLayout::kMonitorCrossLink)
        parameters->GetParam(parameter, &monitor, &value);
    else
        parameters->GetParam(parameter, &value, nullptr);
    vtoolboxcontainercommands::CheckSwitch(m_hpSwitch.get(), value);
}

// Opens the tool information window at the mouse. If it is already visible, it stays where it is
// and is not moved to the new cursor position.
void CVToolboxContainer::ShowToolInfoAtCursor()
{
    CVToolboxDataManager* data = GlobalToolboxData();
    CVTBContainerData* container = data != nullptr ? data->GetTBContainerData() : nullptr;
    if (container == nullptr)
        return;
    // This comes before the tests on the dialog, so the container is asked to hide the information
    // even when no dialog can be opened here.
    container->HideTBInfo(MonitorIndex(0));
    if (m_infoDlg == nullptr || m_infoDlg->GetSafeHwnd() == nullptr || m_infoDlg->IsWindowVisible())
        return;
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    CRect rect;
    m_infoDlg->GetWindowRect(&rect);
    // At the cursor, kept within the monitor it stands on: from a menu low on the screen the
    // window went two thirds below the screen's bottom, its caption out of reach.
    CRect place(cursor.x, cursor.y, cursor.x + rect.Width(), cursor.y + rect.Height());
    CRect monitor;
    if (GetMonitorRectFromPoint(cursor, monitor) != 0) {
        // Moves the window left and up only, by as much as it overhangs. With the monitor's right
        // edge at 1920, a cursor at 1800 and a window 300 wide, the right side would be 2100, so
        // it shifts by -180 and starts at 1620.
        place.OffsetRect(std::min(0L, static_cast<long>(monitor.right - place.right)),
                         std::min(0L, static_cast<long>(monitor.bottom - place.bottom)));
        // This second shift must come last, so that the top left corner wins when the window is
        // larger than the monitor. A window 1200 high on a monitor from 0 to 1080 is first pushed
        // up to -120 and then brought back to 0, which keeps its caption in reach.
        place.OffsetRect(std::max(0L, static_cast<long>(monitor.left - place.left)),
                         std::max(0L, static_cast<long>(monitor.top - place.top)));
    }
    // Moved before it is shown, so it does not flash up at its former place.
    m_infoDlg->MoveWindow(place.left, place.top, rect.Width(), rect.Height());
    m_infoDlg->ShowWindow(SW_SHOW);
    m_infoDlg->UpdateWindow();
}

// Handles the state codes. A nonzero flag means nothing is done, and the result is 2 in every
// case, so it does not tell whether the code was known. The value matters to two codes: as the
// switch state for kToolboxScoutModeSwitched and as the redraw argument for
// kToolboxStateProtocolRemoved.
int CVToolboxContainer::UpdateState(int code, int flag, int value)
{
    if (flag != 0)
        return 2;
    switch (code) {
    case halvex::kToolboxLayoutListChanged:
        Update(nullptr, halvex::kToolboxLayoutListChanged, 0);
        break;
    case halvex::kToolboxScoutModeSwitched:
        vtoolboxcontainercommands::CheckSwitch(m_hpSwitch.get(), value);
        break;
    case halvex::kToolboxDefaultLayoutApplied:
        FillLayoutList(0, CString());
        break;
    case halvex::kToolboxStateMonitorProtocol:
        FillHPList();
        SetSwitchFromParameter(CVParamLayout::kMonitorCrossLink);
        FillLayoutList(1, CString());
        break;
    // Selects in the layout list the name that the layout parameters hold for this monitor. The
    // list is not refilled, so this works on the entries already there.
    case halvex::kToolboxStateLayoutName: {
        CString name;
        int monitor = MonitorIndex(1);
        auto* layout = dynamic_cast<CVLayoutManager*>(
            static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
        if (CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr)
            parameters->GetParam(CVParamLayout::kISLayoutName, &monitor, &name);
        if (m_layoutList != nullptr && m_layoutList->GetSafeHwnd() != nullptr)
            m_layoutList->SetCurSel(FindLayoutItem(name));
        break;
    }
    case halvex::kToolboxStateProtocolRemoved:
        ApplyProtocolRemoved(value);
        break;
    default:
        break;
    }
    return 2;
}

// A missing protocol manager gives the same answer as a monitor without a protocol.
bool CVToolboxContainer::HasMonitorProtocol()
{
    auto* protocols = static_cast<CVHPManager*>(GetViewerObject(corbant::kViewerHPManager));
    return protocols != nullptr && protocols->GetCurrentHPinMonitor(MonitorIndex(1)) != nullptr;
}

// Unlike ApplyProtocolRemoved, this leaves m_dedicatedFunction, the layout list and the switch
// alone; its caller in Update sets the latter two itself.
void CVToolboxContainer::ApplyProtocolRemovedTabs()
{
    if (m_infoDlg != nullptr && m_infoDlg->GetSafeHwnd() != nullptr) {
        m_infoDlg->RemoveProtocolTab();
        // The first tab is selected after the removal, so the selection does not rest on the tab
        // that has just gone.
        m_infoDlg->GetTabCtrl().SetCurItem(0);
    }
    if (m_infoWnd != nullptr && m_infoWnd->GetSafeHwnd() != nullptr) {
        m_infoWnd->RemoveProtocolTab();
        m_infoWnd->GetTabCtrl().SetCurItem(0);
    }
    // Type and position are written back with the values just read, so neither changes; the calls
    // matter for whatever else the setters do.
    SetToolboxType(GetToolboxType());
    SetToolboxPos(GetToolboxPos());
}

// Takes the toolbox back to its state without a monitor protocol. The information tabs go, then
// the layout list and the switch are brought up to date, and the toolboxes are synchronised last,
// when those values are settled.
void CVToolboxContainer::ApplyProtocolRemoved(int redraw)
{
    // Both layouts compare this text with "MAMMO". Once it is empty, the next layout gives the row
    // back to the switch instead of the sequence window.
    m_dedicatedFunction.Empty();
    for (CVToolsInfoDlg* dialog : {m_infoDlg.get()})
        if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr) {
            dialog->RemoveProtocolTab();
            dialog->GetTabCtrl().SetCurItem(0);
        }
    if (m_infoWnd != nullptr && m_infoWnd->GetSafeHwnd() != nullptr) {
        m_infoWnd->RemoveProtocolTab();
        m_infoWnd->GetTabCtrl().SetCurItem(0);
    }
    FillLayoutList(1, CString());
    SetSwitchFromParameter(CVParamLayout::kMonitorCrossLink);
    SyncToolboxes(nullptr, redraw);
}

// Entry for notifications that carry only a code; it passes them on with flag 0, which the other
// overload needs in order to act.
int CVToolboxContainer::Update(CVSubject* subject, std::uint64_t code)
{
    return Update(subject, static_cast<int>(code), 0);
}

// Dispatches the notifications of the container data. The result is 1 whether or not the code was
// handled. The container may be null, so each case that reads from it checks first.
int CVToolboxContainer::Update(CVSubject* subject, int code, int flag)
{
    (void)subject;
    CVToolboxDataManager* data = GlobalToolboxData();
    CVTBContainerData* container = data != nullptr ? data->GetTBContainerData() : nullptr;
    // Before the toolbox window exists there are no children to bring up to date, so the
    // notification is dropped.
    if (flag != 0 || GetSafeHwnd() == nullptr)
        return 1;
    // Visits both lists, including the one that is not laid out at present, so its buttons already
    // have the right state when the toolbox type is switched.
    const auto eachGroup = [this](auto&& action) {
        for (std::vector<std::unique_ptr<CVToolbox>>* groups : {&m_groups1, &m_groups2})
            for (const auto& group : *groups)
                action(group.get());
    };
    switch (code) {
    case halvex::kToolboxExamsChanged:
        if (m_patientInfo != nullptr)
            m_patientInfo->UpdateExamList();
        break;
    case halvex::kToolboxGroupAdded:
    case halvex::kToolboxGroupRemoved:
    case halvex::kToolboxGroupRefreshed:
        // The code says only what kind of change took place. Which group is meant has to be read
        // from the container while the notification is being handled.
        if (container != nullptr)
            ChangeGroup(code, container->GetTBType(), container->GetTBIndex());
        break;
    case halvex::kToolboxRadioSelected: {
        HINSTANCE module = nullptr;
        unsigned int id = 0;
        if (container != nullptr)
            container->GetSelectRadioBtn(&module, &id);
        eachGroup([&](CVToolbox* group) { group->CheckRadioTool(module, id); });
        if (m_more != nullptr)
            m_more->CheckRadioTool(module, id);
        break;
    }
    case halvex::kToolboxRecentToolsChanged:
        if (m_more != nullptr)
            m_more->RebuildRecentButtons();
        break;
    case halvex::kToolboxSyncRedrawn:
        SyncToolboxes(nullptr, 1);
        break;
    case halvex::kToolboxToolEnabled: {
        HINSTANCE module = nullptr;
        unsigned int id = 0;
        int enable = 0;
        if (container != nullptr)
            container->GetEnableBtn(&module, &id, &enable);
        eachGroup([&](CVToolbox* group) { group->EnableTool(module, id, enable); });
        if (m_more != nullptr)
            m_more->EnableTool(module, id, enable);
        break;
    }
    case halvex::kToolboxAllToolsDisabled:
        eachGroup([](CVToolbox* group) { group->EnableAllTools(0); });
        if (m_more != nullptr)
            m_more->EnableAllTools(0);
        break;
    case halvex::kToolboxMoreDialogClosed:
        if (m_more != nullptr)
            m_more->CloseMoreDialog();
        break;
    case halvex::kToolboxRecentPopupClosed:
        if (m_more != nullptr)
            m_more->CloseRecentPopup();
        break;
    case halvex::kToolboxInfoPopupHidden:
        // Hides the dialog when the information now shown belongs to another index. When the index
        // is this toolbox's own, the dialog stays open.
        if (container != nullptr && container->GetShowTBInfoIndex() != MonitorIndex(0) && m_infoDlg != nullptr &&
            m_infoDlg->GetSafeHwnd() != nullptr)
            m_infoDlg->ShowWindow(SW_HIDE);
        break;
    case halvex::kToolboxEnableChanged:
        // This disables the toolbox window itself, which also keeps mouse and keyboard input from
        // its child controls without changing their own enabled state.
        if (container != nullptr)
            EnableWindow(container->IsEnable() != 0 ? TRUE : FALSE);
        break;
    case halvex::kToolboxDedicatedFunction:
        // The text is only stored. Its effect on the rows shows at the next layout.
        if (container != nullptr)
            m_dedicatedFunction = container->GetDedicatedFunction();
        break;
    case halvex::kToolboxMammoSequences:
        if (m_mammo != nullptr)
            m_mammo->Refresh();
        break;
    case halvex::kToolboxSync:
        SyncToolboxes(nullptr, 0);
        break;
    // The active pane changed or shows another unit: the groups of volume tools come or go.
    case halvex::kToolboxStudyListRefilled:
        RecalcLayout();
        RedrawAll();
        break;
    // A protocol applied, or the protocols read anew.
    case halvex::kToolboxProtocolApplied:
        FillHPList();
        SetSwitchFromParameter(CVParamLayout::kCrossLink);
        break;
    case halvex::kToolboxProtocolsRead:
        FillHPList();
        break;
    case halvex::kToolboxLayoutListChanged:
        // The first argument is 1 while this monitor has a protocol and 0 while it has none.
        if (m_layoutList != nullptr && m_layoutList->GetSafeHwnd() != nullptr)
            FillLayoutList(HasMonitorProtocol() ? 1 : 0, CString());
        break;
    case halvex::kToolboxScoutModeSwitched:
        SetSwitchFromParameter(CVParamLayout::kCrossLink);
        break;
    case halvex::kToolboxDefaultLayoutApplied:
        FillLayoutList(1, CString());
        ApplyProtocolRemovedTabs();
        SetSwitchFromParameter(CVParamLayout::kCrossLink);
        break;
    // Turns one general notification into the specific one that fits. Outside layout mode 0 it
    // goes to UpdateState with flag 0 and value 1, so a removed protocol is synchronised with
    // redraw. In mode 0 Update calls itself with another code, and since neither of the two codes
    // leads back here, the recursion ends after one step.
    case halvex::kToolboxProtocolState:
        if (LayoutMode() != 0)
            UpdateState(HasMonitorProtocol() ? halvex::kToolboxStateMonitorProtocol
                                             : halvex::kToolboxStateProtocolRemoved,
                        0, 1);
        else
            Update(subject,
                   HasMonitorProtocol() ? halvex::kToolboxProtocolApplied : halvex::kToolboxDefaultLayoutApplied, 0);
        break;
    default:
        break;
    }
    return 1;
}

// Carries one change of the toolbox data over to the group windows: 104 appends a group, 105
// removes one, and another code refills an existing one. Whenever the request doesn't fit the
// list, it returns early without a new layout.
void CVToolboxContainer::ChangeGroup(int code, int type, int index)
{
    CVToolboxDataManager* data = GlobalToolboxData();
    std::vector<std::unique_ptr<CVToolbox>>* groups = GetToolboxList(type);
    if (data == nullptr || groups == nullptr || index < 0)
        return;
    // The record may be null. Adding and refilling need it, but removal does not, so a group can
    // still be taken out when its record is gone.
    const CVToolboxData* record = data->GetToolboxData(type, index);
    const auto at = static_cast<std::size_t>(index);
    // A group is only ever appended. With three groups in the list, index 3 is accepted and any
    // other refused, so positions in the list keep matching the indexes in the data.
    if (code == 104) {
        if (record == nullptr || index != static_cast<int>(groups->size()))
            return;
        // Guards against a repeated notification: a record that already has a group gets no second
        // one.
        for (const auto& group : *groups)
            if (group->IsShowingToolbox(record) != 0)
                return;
        if (std::unique_ptr<CVToolbox> group = MakeGroup(type, index, 1000 + static_cast<UINT>(index), data))
            groups->push_back(std::move(group));
    } else if (code == 105) {
        if (at >= groups->size())
            return;
        // The window is destroyed while its object still exists; the erase below then frees the
        // object. Groups behind it move down by one index.
        if (CVToolbox* group = (*groups)[at].get(); group->GetSafeHwnd() != nullptr)
            group->DestroyWindow();
        groups->erase(groups->begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        // The old buttons are removed before filling, otherwise the group would hold its tools
        // twice.
        if (at >= groups->size() || record == nullptr)
            return;
        (*groups)[at]->RemoveAllButtons();
        FillGroup((*groups)[at].get(), type, index, data);
    }
    RecalcLayout();
    RedrawAll();
}
