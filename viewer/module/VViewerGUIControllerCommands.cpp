// What the viewer's own tool buttons do when clicked: most select a tool or send a command
// through the state-variable manager; the others run an action of the hot-key action
// processor or of the layout manager.
#include "viewer/module/VViewerGUIController.h"

#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewerMessageIds.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringArray.h"
#include "ui/User.h"
#include "viewer/actions/VSaveJobXml.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ToolbarActionIds.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerOptionSheet.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/workflow/VAbout.h"
#include "viewer/workflow/VDlgResetConfirm.h"
#include "viewer/workflow/ZeltoDSMessages.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace vviewerguicontrollercommands {

using Processor = CVSysHotKeyActionProcessor;
using HotKeyAction = int (Processor::*)(UINT, UINT);

constexpr UINT kToolbarMessage = 10435;
constexpr UINT kResetCommand = 6024;
constexpr UINT kScrollCommand = 6006;
constexpr UINT kCurveCommand = 6091;
constexpr UINT kAutoLoadingCommand = 32833;
constexpr UINT kToolGroup = 10100;
constexpr UINT kSelectTool = 10200;
constexpr UINT kCurveTool = 10241;
constexpr int kAutoLoadingOff = 2;

// Buttons whose action is a one-time command to the views (flip, rotate, fit, zoom factors):
// it goes through the command state, leaving the active tool as it is.
constexpr UINT kCommandButtons[] = {1203, 1204, 1205, 1206, 6007, 6009, 6010, 6011, 6012, 6013, 6015, 6816, 6817};

// 32808 is meant to do nothing.
constexpr UINT kWithoutCallee[] = {32808};
constexpr UINT kOptionsCommand = 6027;
constexpr UINT kSendStudyCommand = 6801;
constexpr UINT kWorkstation3DCommand = 6810;
constexpr UINT kTempVolumeCommand = 7559;
constexpr UINT kNotMainDatabaseText = 1331;
constexpr UINT kSendStudyMessage = 1742;
constexpr UINT kTempVolumeMessage = 1561;
constexpr UINT kMonitorValueCommand = 8204;
constexpr UINT kCurrentUnitCommand = 32834;
constexpr UINT kCurrentUnitValue = 5728;
constexpr UINT kAboutCommand = 7200;
constexpr UINT kApplyPrevProtocolCommand = 32826;
constexpr UINT kApplyNextProtocolCommand = 32827;

struct HotKeyRow {
    UINT button;
    HotKeyAction action;
    UINT key;
    UINT info;
};

const HotKeyRow kHotKeyRows[] = {
    {6026, &Processor::ActionPrint, 0, 0},
    {6520, &Processor::ActionExternalLink1, 0, 0},
    {6521, &Processor::ActionExternalLink2, 0, 0},
    {6522, &Processor::ActionExternalLink3, 0, 0},
    {6807, &Processor::ActionSaveJob, 1, 0},
    {6808, &Processor::ActionSaveJob, 0, 1},
    {6809, &Processor::ActionSaveJobToServer, 0, 0},
    {6811, &Processor::ActionSRView, 0, 0},
    {6812, &Processor::ActionOpenERNote, 0, 0},
    {6813, &Processor::ActionSendStudyKey, 0, 0},
    {6818, &Processor::ActionExternalLinkPontrel, 0, 0},
    {7561, &Processor::ActionCriticalResult, 0, 0},
    {32783, &Processor::ActionPlayDictatedData, 0, 0},
    {32784, &Processor::ActionRefreshExamInfo, 0, 0},
    {32790, &Processor::ActionAdvancedThumbnail, 0, 0},
    {32798, &Processor::ActionDisplayImageOnly, 0, 0},
};

// A dictation button asks the viewer frame under it to dictate, so that the frame's own
// state decides; without a frame the action runs at once.
struct DictationRow {
    UINT button;
    int toolbarAction;
    HotKeyAction action;
    const wchar_t* start;
    const wchar_t* posted;
    const wchar_t* noFrame;
};

const DictationRow kDictationRows[] = {
    {6029, corbant::kToolbarDictate, &Processor::ActionDictate, L"[Dictation button click] Start\n",
     L"[Dictation button click] Post Message\n", L"[Dictation button click] Viewer frame is null\n"},
    {6523, corbant::kToolbarTapeDictated, &Processor::ActionTapeDictated, L"[Tape dictated button click] Start\n",
     L"[Tape dictated button click] Post message\n", L"[Tape dictated click] Viewer frame is null\n"},
    {32807, corbant::kToolbarDictate2, &Processor::ActionDictate2, L"[Voice Recognition button click] Start\n",
     L"[Voice Recognition button click] Post Message\n", L"[Voice Recognition button click] Viewer frame is null\n"},
};

// A command sent to a function unit of the active virtual monitor, the first of the names
// that has one.
struct UnitRow {
    UINT button;
    unsigned int command;
    std::initializer_list<const wchar_t*> units;
};

const UnitRow kUnitRows[] = {
    {6800, corbant::kUnitEmptyView, {L"2D", L"Mammo", L"FMX"}},
    {6802, corbant::kUnitSendSelectedKeys, {L"2D"}},
    {6814, corbant::kUnitSendToTeachingFile, {L"2D"}},
};

template <typename Row, std::size_t N>
const Row* FindRow(const Row (&rows)[N], UINT button)
{
    const auto it = std::find_if(rows, rows + N, [button](const Row& r) { return r.button == button; });
    return it != rows + N ? it : nullptr;
}

template <std::size_t N>
bool Listed(const UINT (&ids)[N], UINT id)
{
    return std::find(ids, ids + N, id) != ids + N;
}

Processor& HotKeys()
{
    return CVViewerObjectSet::Get().HotKeyActions();
}

CVLayoutManager* Layout()
{
    return static_cast<CVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager));
}

// The state parameter set to a state of the "BASIC" unit; nothing without the manager.
void SetState(std::uint64_t parameter, UINT state, void* extra = nullptr)
{
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObject(corbant::kViewerStateVariablesManager));
    if (states == nullptr)
        return;
    std::uint64_t value = CVParamIDGen::GenID(L"BASIC", state);
    states->SetParam(parameter, &value, extra);
}

std::uint64_t GroupParameter(UINT action)
{
    return CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::MatchGroupID(action));
}

POINT CentreOf(HWND window)
{
    RECT rect{};
    POINT point{};
    if (window != nullptr && ::GetWindowRect(window, &rect))
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ::GetCursorPos(&point);
    return point;
}

int Dictate(const DictationRow& row, HWND button)
{
    ZeltoTraceEx(row.start);
    const HWND frame = GetMonitorFrm(CentreOf(button));
    if (frame != nullptr && ::IsWindow(frame)) {
        ZeltoTraceEx(row.posted);
        ::PostMessageW(frame, kToolbarMessage, static_cast<WPARAM>(row.toolbarAction), 0);
    } else {
        ZeltoTraceEx(row.noFrame);
        (HotKeys().*row.action)(0, 0);
    }
    return 1;
}

void SendToUnit(const UnitRow& row)
{
    CVLayoutManager* layout = Layout();
    if (layout == nullptr)
        return;
    for (const wchar_t* name : row.units)
        if (CVFunctionUnit* unit = layout->GetActiveFU(name)) {
            unit->SetValue(row.command, nullptr, nullptr);
            return;
        }
}

CVProperties* Options()
{
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObject(corbant::kViewerPropertyManager));
    return properties != nullptr ? properties->GetProperties(L"OPTION") : nullptr;
}

// Asked unless the user switched the question off.
bool ConfirmsReset(CVProperties& options)
{
    int confirm = 1;
    options.GetProperty(CVDlgResetConfirm::kAlwaysConfirmOption, &confirm, nullptr);
    return confirm != 0;
}

// Every view on every monitor takes the reset command and returns to its first look; then
// the default tool is the active one again. Answers 0: the button stays unselected; 1 without
// the options, when nothing is done.
int Reset(UINT action)
{
    CVProperties* options = Options();
    if (options == nullptr)
        return 1;
    if (ConfirmsReset(*options)) {
        CVDlgResetConfirm question;
        if (DOMODAL(&question) != IDOK)
            return 0;
    }
    SetState(CVStateVariablesManager::kValueState, action);
    const CVLayoutManager* layout = Layout();
    SetState(GroupParameter(kToolGroup), layout != nullptr ? layout->GetToolbarOptionValue() : 10101);
    return 0;
}

void ApplyProtocolStep(int step)
{
    int back = -1;
    if (CVLayoutManager* layout = Layout())
        layout->ApplyDataLayout(corbant::kDataSelectProtocol, &step, &back, nullptr);
}

void RunAutoLoading()
{
    if (HotKeys().ActionAutoLoading(0, 0) != kAutoLoadingOff)
        return;
    if (CVLayoutManager* layout = Layout())
        layout->DisableToolButton32833();
}

// The function unit of the active virtual monitor, when it is one of the units that take the
// command, gets it.
void SendToCurrentUnit()
{
    CVLayoutManager* layout = Layout();
    if (layout == nullptr)
        return;
    CString name;
    layout->GetValue(corbant::kQueryActiveFirstUnitName, &name, nullptr);
    for (const wchar_t* unit : {L"2D", L"ENDO", L"MIP", L"MPR", L"VR"})
        if (name == unit) {
            if (CVFunctionUnit* active = layout->GetActiveFU(name))
                active->SetValue(kCurrentUnitValue, nullptr, nullptr);
            return;
        }
}

IXCommonModule* StudyList()
{
    return GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
}

// States 2 to 4 are those of a study whose job cannot be saved.
bool IsSendable(const CVDataStudyInfo& study)
{
    const int state = study.GetState();
    return state < 2 || state > 4;
}

// Only a study of the main database goes to the study list, with the layout it is shown in;
// another one says why it stays.
void SendCurrentStudy()
{
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (study == nullptr || !IsSendable(*study))
        return;
    if (study->IsFromMainDB() == 0) {
        ShowViewerTimedMessage(CVViewerMLSupport::GetString(kNotMainDatabaseText));
        return;
    }
    CVSaveJobXml record;
    record.m_pServerDataObject = study->GetWDataObject();
    record.m_strStudyKey = study->GetStudyKey();
    if (CVLayoutManager* layout = Layout())
        layout->SaveLayoutToXML(record.m_pDocument ? record.m_pDocument->GetdocumentElement() : IXMLDOMNodePtr());
    if (IXCommonModule* list = StudyList())
        list->Send(kSendStudyMessage, nullptr, &record);
}

// The current study goes to the study list, which makes a temporary volume of it.
void SendTempVolume()
{
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetCurrentStudy() : nullptr;
    IXCommonModule* list = StudyList();
    if (study == nullptr || list == nullptr)
        return;
    CVSaveJobXml record;
    record.m_pServerDataObject = study->GetWDataObject();
    record.m_strStudyKey = study->GetStudyKey();
    record.m_pDocument.Release();
    list->Send(kTempVolumeMessage, nullptr, &record);
}

// The active virtual monitor's study and series go to the outside 3D workstation; the monitor
// then gives back its data access.
void HandActiveToWorkstation()
{
    CVLayoutManager* layout = Layout();
    CVVirtualMonitor* monitor = layout != nullptr ? layout->GetVirtualMonitor(layout->GetActiveIndex()) : nullptr;
    CVDataStudyInfo* study = layout != nullptr ? layout->GetActiveStudyInfo() : nullptr;
    if (monitor == nullptr || study == nullptr)
        return;
    CStringArray series;
    CStringArray studies;
    series.Add(monitor->Core().GetSeriesKey());
    studies.Add(study->GetStudyKey());
    _CX_MSG_EXT_LINK_3D record;
    record.strStudyKey = study->GetStudyKey();
    record.pSeriesKeys = &series;
    record.pStudyKeys = &studies;
    if (auto* viewer = GetGlobalObject<IXCommonModule>(corbant::kGlobalViewerModule))
        viewer->Send(corbant::kMsgOpenInOutside3D, nullptr, &record);
    layout->DoCommand(kMonitorValueCommand, nullptr, nullptr, nullptr);
}

// The rows of their own that need no table: 1 when the button is one of them.
bool RunSpecial(UINT button, UINT action, HWND window)
{
    switch (button) {
    case kSendStudyCommand: SendCurrentStudy(); return true;
    case kWorkstation3DCommand: HandActiveToWorkstation(); return true;
    case kTempVolumeCommand: SendTempVolume(); return true;
    case kCurveCommand:
        SetState(CVParamIDGen::GenID(L"BASIC", kSelectTool), kCurveTool);
        return true;
    case kApplyPrevProtocolCommand:
    case kApplyNextProtocolCommand:
        ApplyProtocolStep(button == kApplyPrevProtocolCommand ? 1 : 2);
        return true;
    case kAutoLoadingCommand:
        RunAutoLoading();
        return true;
    case kCurrentUnitCommand:
        SendToCurrentUnit();
        return true;
    case kAboutCommand: {
        // Over the frame of the monitor under the mouse, so it opens there.
        POINT cursor{};
        ::GetCursorPos(&cursor);
        CVAbout about(CWnd::FromHandle(GetMonitorFrm(cursor)));
        DOMODAL(&about);
        return true;
    }
    case kScrollCommand: {
        // The magic glass takes the flag handed along as its visible flag: it starts closed.
        int side = 0;
        SetState(GroupParameter(action), action, &side);
        return true;
    }
    default:
        return false;
    }
}

} // namespace vviewerguicontrollercommands

int CVViewerGUIController::OnCmd(HWND window, HINSTANCE module, UINT command)
{
    namespace cmd = vviewerguicontrollercommands;
    if (module != ButtonModule())
        return 0;
    const UINT action = GetActionOfCommand(command);
    if (command == cmd::kResetCommand)
        return cmd::Reset(action);
    if (command == cmd::kOptionsCommand) {
        const UINT page = m_optionPage != 0 ? m_optionPage : viewer_options::kGeneralPage;
        m_optionPage = 0;
        viewer_options::RunOptionSheet(page, window);
        return 1;
    }
    if (cmd::Listed(cmd::kCommandButtons, command)) {
        cmd::SetState(CVStateVariablesManager::kValueState, action);
        return 1;
    }
    if (const cmd::HotKeyRow* row = cmd::FindRow(cmd::kHotKeyRows, command)) {
        (cmd::HotKeys().*row->action)(row->key, row->info);
        return 1;
    }
    if (const cmd::DictationRow* row = cmd::FindRow(cmd::kDictationRows, command))
        return row->button == 32807 && m_voiceRecognition == 0 ? 1 : cmd::Dictate(*row, window);
    if (const cmd::UnitRow* row = cmd::FindRow(cmd::kUnitRows, command)) {
        cmd::SendToUnit(*row);
        return 1;
    }
    if (cmd::RunSpecial(command, action, window) || cmd::Listed(cmd::kWithoutCallee, command))
        return 1;
    // Any other button makes its action the current state of the action's group.
    if (action != 0)
        cmd::SetState(cmd::GroupParameter(action), action);
    return 1;
}
