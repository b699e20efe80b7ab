// The actions that pick a tool or give the views a one-shot command, and the small actions on
// the tool palette, the windows and the main program.
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/config/ButtonInfo.h"
#include "api/config/VGUIController.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "ui/ScreenWindows.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinUserConst.h"
#include "ui/Wnd.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"

#include <optional>
#include <string>

namespace sys_hotkey_tools {

constexpr UINT kOtherApplicationTitle = 10033;
constexpr UINT kResetCommand = 6024;
constexpr UINT kCrossLinkCommand = 8207;
constexpr UINT kMammoCommand = 11501;
constexpr UINT kShowStudyList = 1716;
constexpr UINT kPrintRequest = 1519;
constexpr UINT kOneMonitorText = 1483;

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

void SetState(std::uint64_t parameter, unsigned int state)
{
    if (auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager))
        states->SetParam(parameter, &state, nullptr);
}

// The first of the X server's windows with exactly that title.
std::optional<ScreenWindow> ScreenWindowTitled(const CString& title)
{
    const std::wstring wanted(title.GetString());
    for (ScreenWindow& window : ListScreenWindows())
        if (window.title == wanted)
            return std::move(window);
    return std::nullopt;
}

POINT Cursor()
{
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    return cursor;
}

// The frame window of the monitor under the cursor, or null.
CWnd* FrameUnderCursor()
{
    IXMonitorManager* monitors = Monitors();
    const POINT cursor = Cursor();
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(cursor.x, cursor.y) : nullptr;
    CWnd* frame = monitor != nullptr ? monitor->GetFrame() : nullptr;
    return frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame : nullptr;
}

} // namespace sys_hotkey_tools

#define PELIDOR_DEFINE_STATE_ACTION(name, group, state, traced)                                                        \
    int CVSysHotKeyActionProcessor::name(UINT, UINT)                                                                   \
    {                                                                                                                  \
        if (traced)                                                                                                    \
            ZeltoTraceEx(L"" #name " Start\n");                                                                        \
        sys_hotkey_tools::SetState(group, state);                                                                      \
        if (traced)                                                                                                    \
            ZeltoTraceEx(L"" #name " End\n");                                                                          \
        return 2;                                                                                                      \
    }
PELIDOR_STATE_HOTKEY_ACTIONS(PELIDOR_DEFINE_STATE_ACTION)
#undef PELIDOR_DEFINE_STATE_ACTION

int CVSysHotKeyActionProcessor::ActionSelectDefaultTool(UINT, UINT)
{
    ZeltoTraceEx(L"ActionSelectDefaultTool Start\n");
    CVLayoutManager* layout = sys_hotkey_tools::Layout();
    const unsigned int tool = layout != nullptr ? layout->GetToolbarOptionValue() : corbant::kViewToolPointer;
    auto* buttons = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    int selected = 0;
    for (int i = 0; buttons != nullptr && controllers != nullptr && i < controllers->GetGUIControllerSize(); ++i) {
        CVGUIController* controller = controllers->GetGUIController(i);
        if (controller == nullptr || controller->GetRSMapCount() <= 0)
            continue;
        _BUTTON_INFO* button = buttons->GetBtnInfo(tool);
        HMODULE module = button != nullptr ? ::GetModuleHandleW(button->moduleFileName) : nullptr;
        if (module == nullptr)
            continue;
        if (toolbox != nullptr)
            toolbox->AddRecentBtn(module, button->CommandID);
        sys_hotkey_tools::SetState(corbant::kActionGroupView, tool);
        ++selected;
    }
    ZeltoTraceEx(L"ActionSelectDefaultTool End (%d)\n", selected);
    // Escape stays the views' own as well: the units that draw with tools of their own (the 3D
    // units' curve tools) end them on the key.
    return 0;
}

int CVSysHotKeyActionProcessor::ActionReset(UINT, UINT)
{
    ZeltoTraceEx(L"ActionReset Start\n");
    if (auto* controllers = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager))
        controllers->OnCmd(nullptr, GetViewerModuleInstance(), sys_hotkey_tools::kResetCommand);
    ZeltoTraceEx(L"ActionReset End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionToggleCrosslink(UINT, UINT)
{
    ZeltoTraceEx(L"ActionMeasureFreehand Start\n");
    auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager);
    int value = scouts != nullptr && scouts->GetScoutState() == 0 ? 1 : 0;
    int none = 0;
    if (CVLayoutManager* layout = sys_hotkey_tools::Layout())
        layout->DoCommand(sys_hotkey_tools::kCrossLinkCommand, &value, &none, nullptr);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr)
        container->Notify(112);
    ZeltoTraceEx(L"ActionMeasureFreehand End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionMammoCommand(UINT, UINT)
{
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* mammo = properties != nullptr ? properties->GetProperties(L"Mammo") : nullptr;
    if (mammo == nullptr)
        return 0;
    mammo->SetProperty(sys_hotkey_tools::kMammoCommand, nullptr, nullptr);
    return 2;
}

int CVSysHotKeyActionProcessor::ActionDynamicScoutNavigator(UINT, UINT)
{
    ZeltoTraceEx(L"ActionDynamicScoutNavigator Start\n");
    CVLayoutManager* layout = sys_hotkey_tools::Layout();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetActiveStudyInfo() : nullptr;
    auto* preview = GetViewerObject<CVSimpleViewManager>(corbant::kViewerSimpleViewManager);
    if (study != nullptr && preview != nullptr) {
        if (preview->IsSimpleViewVisible() != 0) {
            preview->HideSimpleViews();
        } else {
            preview->CreateSimpleView(study, 0, 0);
            if (auto* scouts = GetViewerObject<CVScoutManager>(corbant::kViewerScoutManager))
                scouts->SetNavigatorWnd(preview->GetSimpleViewWnd());
        }
    }
    ZeltoTraceEx(L"ActionDynamicScoutNavigator End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionWorklist(UINT, UINT)
{
    ZeltoTraceEx(L"ActionWorklist Start\n");
    const POINT cursor = sys_hotkey_tools::Cursor();
    if (IXMonitorManager* monitors = sys_hotkey_tools::Monitors())
        monitors->ShowWorklistOnMonitor(monitors->FindMonitorAtPoint(&cursor), SW_SHOW, 1);
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Send(sys_hotkey_tools::kShowStudyList, nullptr, nullptr);
    ZeltoTraceEx(L"ActionWorklist End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionMinimize(UINT, UINT)
{
    ZeltoTraceEx(L"ActionMinimize Start\n");
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
        main->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ZeltoTraceEx(L"ActionMinimize End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionActivateOtherApplication(UINT, UINT)
{
    auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
    if (info == nullptr)
        return -1;
    CString title;
    info->GetInfo(sys_hotkey_tools::kOtherApplicationTitle, &title, nullptr);
    if (title.IsEmpty())
        return 0;
    ZeltoTraceEx(L"ActionActivateOtherApplication Start\n");
    // This program's own windows first, then every other client's on the X server.
    if (HWND window = ::FindWindowW(nullptr, title); window != nullptr) {
        const bool minimised = ::IsIconic(window) != FALSE;
        const bool maximised = ::IsZoomed(window) != FALSE;
        ZeltoTraceEx(L"Windows : MINIMIZE(%d), MAXIMIZE(%d), ACIVATED(%d)\n", minimised ? 1 : 0, maximised ? 1 : 0,
                     minimised || maximised ? 0 : 1);
        if (minimised)
            ::ShowWindow(window, SW_RESTORE);
        ::SetForegroundWindow(window);
        ZeltoTraceEx(L"ActionActivateOtherApplication End\n");
        return 2;
    }
    const std::optional<ScreenWindow> other = sys_hotkey_tools::ScreenWindowTitled(title);
    if (!other) {
        ZeltoTraceEx(L"I can't find that window in first try. '%s'\n", title.GetString());
        ZeltoTraceEx(L"I can't find that window in second try. '%s'\n", title.GetString());
        return 0;
    }
    ZeltoTraceEx(L"Windows : MINIMIZE(%d), MAXIMIZE(%d), ACIVATED(%d)\n", other->minimised ? 1 : 0,
                 other->maximised ? 1 : 0, other->minimised || other->maximised ? 0 : 1);
    // The window may have closed since the listing: then nothing was activated.
    if (!ActivateScreenWindow(other->id))
        return 0;
    ZeltoTraceEx(L"ActionActivateOtherApplication End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionPrint(UINT, UINT)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (data == nullptr || data->GetLoadedStudyCount() == 0)
        return 2;
    ZeltoTraceEx(L"ActionPrint Start\n");
    int printed = 0;
    if (CWnd* frame = sys_hotkey_tools::FrameUnderCursor())
        if (auto* viewer = GetGlobalObject<IXCommonModule>(corbant::kGlobalViewerModule))
            printed = viewer->Send(sys_hotkey_tools::kPrintRequest, nullptr, frame);
    ZeltoTraceEx(L"ActionPrint End\n");
    // A print nobody took leaves the key to the view: the 3D units bind P themselves.
    return printed >= 1 ? 2 : 0;
}

namespace sys_hotkey_tools {

// The layout manager's frame-size step works on a single monitor frame only.
int RunOnOneMonitor(void (*step)(CVLayoutManager&))
{
    IXMonitorManager* monitors = Monitors();
    CVLayoutManager* layout = Layout();
    if (monitors != nullptr && monitors->GetUsedMonitorCount() == 1) {
        if (layout != nullptr)
            step(*layout);
    } else {
        CVSysHotKeyActionProcessor::ShowTimedMessage(CVViewerMLSupport::GetString(kOneMonitorText));
    }
    return 0;
}

} // namespace sys_hotkey_tools

int CVSysHotKeyActionProcessor::ActionToggleFrameSize(UINT, UINT)
{
    return sys_hotkey_tools::RunOnOneMonitor([](CVLayoutManager& layout) { layout.ToggleResizeMode(); });
}

int CVSysHotKeyActionProcessor::ActionResizeModeDialog(UINT, UINT)
{
    return sys_hotkey_tools::RunOnOneMonitor([](CVLayoutManager& layout) { layout.ShowResizeModeDialog(); });
}
