// The actions that change what the monitors show: the default layout and the protocols, full
// screen, series and study steps, image-set presets by key, cine commands and the exam steps.
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVUIMapManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "viewer/actions/VUIMapManager.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "viewer/module/ViewerTextIds.h"

namespace sys_hotkey_layout {

// Ten consecutive actions, one for each thumbnail key. The distance from the first is the series
// number, so the range must stay without gaps.
constexpr int kFirstThumbnailAction = 45000;
constexpr int kLastThumbnailAction = 45009;
// The property of the dedicated move keys: -1 none, 0 the next or previous exam, 1 the move
// goes to the mammography unit.
constexpr UINT kDedicatedMoveMode = 12804;

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// A missing data manager counts as no loaded study, so the step and thumbnail actions need no null
// test of their own.
bool HasLoadedStudy()
{
    CVDataManager* data = Data();
    return data != nullptr && data->GetLoadedStudyCount() > 0;
}

// Gives -1 without a monitor manager. Callers treat a negative index differently: ShiftSeries
// gives up, OpenExamStep falls back to monitor 0, and ApplyImageSetPreset passes it on.
int MonitorUnderCursor()
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors == nullptr)
        return -1;
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    return monitors->GetMonitorIndexAtPoint(cursor.x, cursor.y, 1);
}

// Move mode 1: the shown mammography unit steps its own patient, by the action its plug-in
// bound to Shift+Ctrl+Alt+F6 (next) or F5 among the dedicated keys, run on the unit's key target.
void MammoPatientStep(int next, UINT key, UINT info)
{
    // The layout is used below without a null test; MovePatientStep has checked it before calling.
    constexpr UINT kShiftCtrlAlt = 0x33;
    constexpr UINT kKeyTarget = 5531;
    auto* keyMap = dynamic_cast<CVUIMapManager*>(GetViewerObject<IVUIMapManager>(corbant::kViewerUIMapManager));
    CVFunctionUnit* unit = Layout()->FindShownFU(L"Mammo");
    CVView* target = nullptr;
    // The target is asked for the module whose handlers will run on it.
    CString module = L"DEDICATED_HOTKEY";
    // The unit has to supply a view to act on. Without a key map, a shown unit or a target the
    // step ends silently.
    if (keyMap == nullptr || unit == nullptr || unit->GetValue(kKeyTarget, &target, &module) == 0 || target == nullptr)
        return;
    // The code is built for F6 or F5 instead of the key really pressed, but keeps the low and high
    // words of the real press.
    const UINT code =
        CVUIMapManager::MakeKeyCode(kShiftCtrlAlt, next != 0 ? VK_F1 + 5 : VK_F1 + 4, LOWORD(info), HIWORD(info));
    const _ACTIONHANDLER handler = keyMap->GetActionOfKey(kShiftCtrlAlt, code, module);
    // The handler is a pointer to a member function, so it is called on the target view. It
    // receives the original key and info, not the substituted F5 or F6.
    if (handler.view != nullptr)
        (target->*handler.view)(key, static_cast<int>(info));
}

// One layout command with up to two integer values.
void Apply(UINT command, const int* first = nullptr, const int* second = nullptr)
{
    // Without a layout manager the command is dropped silently, and the actions built on this
    // helper still return 2.
    CVLayoutManager* layout = Layout();
    if (layout == nullptr)
        return;
    // The layout command takes pointers it could write through, so it gets local copies and the
    // caller's constants stay unchanged. A value that was not given is passed as null, not as a
    // pointer to 0.
    int a = first != nullptr ? *first : 0;
    int b = second != nullptr ? *second : 0;
    layout->ApplyDataLayout(command, first != nullptr ? &a : nullptr, second != nullptr ? &b : nullptr, nullptr);
}

// The codes are sent in the order given, and nothing is sent when the toolbox or its container is
// missing.
void NotifyContainer(std::initializer_list<std::uint64_t> codes)
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr)
        for (std::uint64_t code : codes)
            container->Notify(code);
}

// The action of the pressed key's binding in "SYSTEM" within [first, last]; -1 when none.
int BoundAction(UINT key, UINT info, int first, int last)
{
    // One handler serves a whole range of actions and is told only the key, so the action number
    // is recovered by comparing key codes. For a key bound to 45003 the loop stops at its fourth
    // step and returns 45003. If two actions share a key, the lower number wins.
    auto* keyMap = GetViewerObject<IVUIMapManager>(corbant::kViewerUIMapManager);
    if (keyMap == nullptr)
        return -1;
    const UINT code = keyMap->GetKeyCode(key, info & 0xFFFF, info >> 16);
    // A key code of 0 means that there is nothing to compare, and the loop is then never entered.
    for (int action = first; code != 0 && action <= last; ++action)
        if (keyMap->GetActionKeyCode(action, L"SYSTEM") == code)
            return action;
    return -1;
}

} // namespace sys_hotkey_layout

// Each use defines one complete action. The values sit in an array because Apply takes addresses,
// and the traced flag decides whether the start and end lines are written.
#define PELIDOR_LAYOUT_ACTION(name, command, first, second, traced)                                                    \
    int CVSysHotKeyActionProcessor::name(UINT, UINT)                                                                   \
    {                                                                                                                  \
        if (traced)                                                                                                    \
            ZeltoTraceEx(L"" #name " Start\n");                                                                        \
        const int values[2] = {first, second};                                                                         \
        sys_hotkey_layout::Apply(command, &values[0], &values[1]);                                                     \
        if (traced)                                                                                                    \
            ZeltoTraceEx(L"" #name " End\n");                                                                          \
        return 2;                                                                                                      \
    }
// The first value is the protocol number, with 0 for the default layout and 1 to 8 for the
// numbered ones. The two relative actions pass -1 instead, and their second value gives the
// direction: 1 for previous, 2 for next.
PELIDOR_LAYOUT_ACTION(ActionApplyDefaultLayout, corbant::kDataSelectProtocol, 0, 0, 1)
PELIDOR_LAYOUT_ACTION(ActionApplyHP1, corbant::kDataSelectProtocol, 1, 0, 1)
PELIDOR_LAYOUT_ACTION(ActionApplyHP2, corbant::kDataSelectProtocol, 2, 0, 1)
PELIDOR_LAYOUT_ACTION(ActionApplyHP3, corbant::kDataSelectProtocol, 3, 0, 1)
PELIDOR_LAYOUT_ACTION(ActionApplyHP4, corbant::kDataSelectProtocol, 4, 0, 1)
PELIDOR_LAYOUT_ACTION(ActionApplyHP5, corbant::kDataSelectProtocol, 5, 0, 1)
PELIDOR_LAYOUT_ACTION(ActionApplyHP6, corbant::kDataSelectProtocol, 6, 0, 1)
PELIDOR_LAYOUT_ACTION(ActionApplyHP7, corbant::kDataSelectProtocol, 7, 0, 1)
PELIDOR_LAYOUT_ACTION(ActionApplyHP8, corbant::kDataSelectProtocol, 8, 0, 1)
PELIDOR_LAYOUT_ACTION(ActionApplyPrevHP, corbant::kDataSelectProtocol, -1, 1, 0)
PELIDOR_LAYOUT_ACTION(ActionApplyNextHP, corbant::kDataSelectProtocol, -1, 2, 0)
#undef PELIDOR_LAYOUT_ACTION

int CVSysHotKeyActionProcessor::ActionFullScreen(UINT, UINT)
{
    ZeltoTraceEx(L"ActionFullScreen Start\n");
    sys_hotkey_layout::Apply(corbant::kDataToggleFullScreen);
    ZeltoTraceEx(L"ActionFullScreen End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionToggleThumbnail(UINT, UINT)
{
    ZeltoTraceEx(L"ActionToggleThumbnail Start\n");
    sys_hotkey_layout::Apply(corbant::kDataToggleThumbnailMode);
    ZeltoTraceEx(L"ActionToggleThumbnail End\n");
    return 2;
}

// The series and study steps do nothing but the start trace without a loaded study.
#define PELIDOR_STEP_ACTION(name, command, direction)                                                                  \
    int CVSysHotKeyActionProcessor::name(UINT, UINT)                                                                   \
    {                                                                                                                  \
        ZeltoTraceEx(L"" #name " Start\n");                                                                            \
        if (!sys_hotkey_layout::HasLoadedStudy())                                                                      \
            return 2;                                                                                                  \
        const int value = direction;                                                                                   \
        sys_hotkey_layout::Apply(command, &value);                                                                     \
        ZeltoTraceEx(L"" #name " End\n");                                                                              \
        return 2;                                                                                                      \
    }
// Direction 0 goes back and 1 goes forward. The OnCursor pair uses a separate command with the
// same two values.
PELIDOR_STEP_ACTION(ActionPrevSeries, corbant::kDataStepSeries, 0)
PELIDOR_STEP_ACTION(ActionNextSeries, corbant::kDataStepSeries, 1)
PELIDOR_STEP_ACTION(ActionPrevSeriesOnCursor, corbant::kDataStepSeriesAtCursor, 0)
PELIDOR_STEP_ACTION(ActionNextSeriesOnCursor, corbant::kDataStepSeriesAtCursor, 1)
PELIDOR_STEP_ACTION(ActionPrevStudy, corbant::kDataStepStudy, 0)
PELIDOR_STEP_ACTION(ActionNextStudy, corbant::kDataStepStudy, 1)
#undef PELIDOR_STEP_ACTION

void CVSysHotKeyActionProcessor::ShiftSeries(int code)
{
    if (sys_hotkey_layout::Layout() == nullptr)
        return;
    const int monitor = sys_hotkey_layout::MonitorUnderCursor();
    if (monitor < 0) {
        ZeltoTraceEx(L"[ CVThumbnailContainer::ShiftSeries ] Get Monitor Frame Failed.\n");
        return;
    }
    sys_hotkey_layout::Apply(corbant::kDataShiftSeries, &monitor, &code);
    // The marks are refreshed after the shift, so that they are drawn for the new position.
    sys_hotkey_layout::Apply(corbant::kDataRefreshThumbnailMarks);
}

int CVSysHotKeyActionProcessor::ActionShiftSeriesPagePrev(UINT, UINT)
{
    ShiftSeries(corbant::kShiftPageBack);
    return 2;
}

int CVSysHotKeyActionProcessor::ActionShiftSeriesPrev(UINT, UINT)
{
    ShiftSeries(corbant::kShiftLineBack);
    return 2;
}

int CVSysHotKeyActionProcessor::ActionShiftSeriesNext(UINT, UINT)
{
    ShiftSeries(corbant::kShiftLineForward);
    return 2;
}

int CVSysHotKeyActionProcessor::ActionShiftSeriesPageNext(UINT, UINT)
{
    ShiftSeries(corbant::kShiftPageForward);
    return 2;
}

// Shows the series that belongs to the pressed thumbnail key on the active virtual monitor.
int CVSysHotKeyActionProcessor::ActionSelectThumbnail(UINT key, UINT info)
{
    using namespace sys_hotkey_layout;
    if (!HasLoadedStudy())
        return 2;
    ZeltoTraceEx(L"ActionSelectThumbnail Start\n");
    const int action = BoundAction(key, info, kFirstThumbnailAction, kLastThumbnailAction);
    CVLayoutManager* layout = Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    if (action >= 0 && parameters != nullptr) {
        int monitor = -1;
        parameters->GetParam(CVParamLayout::kActiveVirtualMonitor, &monitor, nullptr);
        // Without an active virtual monitor the first one is used.
        monitor = monitor < 0 ? 0 : monitor;
        // For example, action 45003 gives series 3 and action 45000 gives series 0.
        const int series = action - kFirstThumbnailAction;
        Apply(corbant::kDataShowNthSeries, &monitor, &series);
        Apply(corbant::kDataRefreshThumbnailMarks);
    }
    ZeltoTraceEx(L"ActionSelectThumbnail End\n");
    return 2;
}

// Applies a named image-set preset to one monitor, after ending any expanded view there.
void CVSysHotKeyActionProcessor::ApplyISPresetOnMonitor(const CString& name, int monitor)
{
    CVLayoutManager* layout = sys_hotkey_layout::Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    if (parameters == nullptr)
        return;
    int expanded = -1;
    parameters->GetParam(CVParamLayout::kExpandedVirtualMonitor, &expanded, &monitor);
    // A value of 0 or more means that something is expanded on this monitor, and it is reset to -1
    // before the preset is applied.
    if (expanded >= 0) {
        expanded = -1;
        parameters->SetParam(CVParamLayout::kExpandedVirtualMonitor, &expanded, &monitor);
    }
    // SetParam was given the variable's address, so the value is tested again here; the preset
    // goes on only with -1.
    if (expanded != -1)
        return;
    // The command takes a pointer that is not const, so it gets a copy of the name.
    CString preset = name;
    layout->ApplyDataLayout(corbant::kDataApplyImageSetPreset, &monitor, &preset, nullptr);
    sys_hotkey_layout::NotifyContainer({176, 103});
}

// Preset N from 1: the first skips a preset already on the monitor; the others count the
// presets that are not the layout choice.
int CVSysHotKeyActionProcessor::ApplyImageSetPreset(int number)
{
    // This start line has an end line only when a preset was applied; the early returns below
    // write none.
    ZeltoTraceEx(L"ActionApplyIS%d Start\n", number);
    CVLayoutManager* layout = sys_hotkey_layout::Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    if (parameters == nullptr)
        return 2;
    int monitor = sys_hotkey_layout::MonitorUnderCursor();
    // The preset list may hold an entry with this text, which is the layout choice and not a
    // preset, so the numbering has to pass over it.
    const CString choice = CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice);
    CString name;
    if (number == 1) {
        name = parameters->GetISPresetName(0);
        // If the choice stands first in the list, preset 1 is the entry behind it.
        if (name == choice)
            name = parameters->GetISPresetName(1);
        CString shown;
        parameters->GetParam(CVParamLayout::kISLayoutName, &monitor, &shown);
        // Stops when the list has no such preset or the monitor already shows it, which saves a
        // needless new layout.
        if (name.IsEmpty() || name == shown)
            return 2;
    } else {
        int counted = 0;
        int chosen = number - 1;
        // The list ends at the first empty name. With the entries A, choice, B and C, number 2
        // counts A at index 0, skips index 1 and reaches two at index 2, so B is chosen. Number 3
        // gives C in the same way.
        for (int i = 0; !parameters->GetISPresetName(i).IsEmpty(); ++i) {
            if (parameters->GetISPresetName(i) == choice)
                continue;
            if (++counted == number) {
                chosen = i;
                break;
            }
        }
        name = parameters->GetISPresetName(chosen);
        if (name.IsEmpty())
            return 2;
    }
    ApplyISPresetOnMonitor(name, monitor);
    ZeltoTraceEx(L"ActionApplyIS%d End\n", number);
    return 2;
}

// The number is part of the method's name and also the preset number, counted from 1.
#define PELIDOR_IS_ACTION(n)                                                                                           \
    int CVSysHotKeyActionProcessor::ActionApplyIS##n(UINT, UINT)                                                       \
    {                                                                                                                  \
        return ApplyImageSetPreset(n);                                                                                 \
    }
PELIDOR_IS_ACTION(1)
PELIDOR_IS_ACTION(2)
PELIDOR_IS_ACTION(3)
PELIDOR_IS_ACTION(4)
PELIDOR_IS_ACTION(5)
PELIDOR_IS_ACTION(6)
PELIDOR_IS_ACTION(7)
PELIDOR_IS_ACTION(8)
PELIDOR_IS_ACTION(9)
PELIDOR_IS_ACTION(10)
#undef PELIDOR_IS_ACTION

void CVSysHotKeyActionProcessor::RunCineCommand(int command)
{
    CVLayoutManager* layout = sys_hotkey_layout::Layout();
    if (layout == nullptr)
        return;
    CVLayoutManipulator manipulator;
    if (CVViewerFrm* frame = layout->GetViewerFrame(manipulator.GetActiveMonitorIndex()))
        frame->SetCineMode(command);
}

// The number is both the end of the method's name and the value passed to SetCineMode, so
// renumbering an action changes its command.
#define PELIDOR_CINE_ACTION(n)                                                                                         \
    int CVSysHotKeyActionProcessor::ActionCineCommand##n(UINT, UINT)                                                   \
    {                                                                                                                  \
        RunCineCommand(n);                                                                                             \
        return 2;                                                                                                      \
    }
PELIDOR_CINE_ACTION(0)
PELIDOR_CINE_ACTION(1)
PELIDOR_CINE_ACTION(3)
PELIDOR_CINE_ACTION(4)
PELIDOR_CINE_ACTION(5)
PELIDOR_CINE_ACTION(6)
PELIDOR_CINE_ACTION(7)
PELIDOR_CINE_ACTION(8)
#undef PELIDOR_CINE_ACTION

int CVSysHotKeyActionProcessor::MovePatientStep(int next, UINT key, UINT info)
{
    ZeltoTraceEx(next != 0 ? L"ActionDedicatedMovePatientNext Start\n" : L"ActionDedicatedMovePatientPrev Start\n");
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    // The layout is tested here on behalf of MammoPatientStep, which uses it unchecked.
    if (properties == nullptr || GetViewerObject<IVUIMapManager>(corbant::kViewerUIMapManager) == nullptr ||
        sys_hotkey_layout::Layout() == nullptr)
        return 0;
    // The variable starts as "none", so a property that is not filled in makes the key do nothing
    // and return 0.
    int mode = -1;
    properties->GetPropertyFirst(sys_hotkey_layout::kDedicatedMoveMode, &mode, nullptr);
    if (mode == -1)
        return 0;
    // The result of either step is not passed on: once a mode is set the method returns 2, even if
    // OpenExamStep was already at the end of the list. A mode other than 0 or 1 does nothing and
    // gives 2 as well.
    if (mode == 0)
        OpenExamStep(next);
    else if (mode == 1)
        sys_hotkey_layout::MammoPatientStep(next, key, info);
    ZeltoTraceEx(next != 0 ? L"ActionDedicatedMovePatientNext End\n" : L"ActionDedicatedMovePatientPrev End\n");
    return 2;
}

int CVSysHotKeyActionProcessor::ActionDedicatedMovePatientNext(UINT key, UINT info)
{
    return MovePatientStep(1, key, info);
}

int CVSysHotKeyActionProcessor::ActionDedicatedMovePatientPrev(UINT key, UINT info)
{
    return MovePatientStep(0, key, info);
}

int CVSysHotKeyActionProcessor::ActionOpenPrevExam(UINT, UINT)
{
    return OpenExamStep(0);
}

int CVSysHotKeyActionProcessor::ActionOpenNextExam(UINT, UINT)
{
    return OpenExamStep(1);
}

// Prev steps toward the first key of the ordered list, Next toward the last: the end each
// checks is the one it walks to.
int CVSysHotKeyActionProcessor::OpenExamStep(int next)
{
    ZeltoTraceEx(next != 0 ? L"ActionOpenNextExam Start\n" : L"ActionOpenPrevExam Start\n");
    int monitor = sys_hotkey_layout::MonitorUnderCursor();
    // A cursor outside the known monitors selects the first one.
    monitor = monitor < 0 ? 0 : monitor;
    CVLayoutManager* layout = sys_hotkey_layout::Layout();
    CVDataManager* data = sys_hotkey_layout::Data();
    // An empty list has to be refused before the lookup below, where a count of 0 would give index
    // -1 for the next step.
    if (layout == nullptr || data == nullptr || data->GetOpenedStudyCount() == 0)
        return 0;
    const CString shown = layout->GetMonitorStudyKey(monitor);
    // With three opened studies, next compares against index 2 and previous against index 0. If
    // the monitor already shows that study, there is nowhere to go and the result is 0.
    const CString end = data->GetStudyKeyAt(next != 0 ? data->GetOpenedStudyCount() - 1 : 0);
    if (shown == end)
        return 0;
    const CString target = next != 0 ? data->GetNextRelatedStudyKey(shown) : data->GetPrevRelatedStudyKey(shown);
    int result = 0;
    CVDataStudyInfo* study = nullptr;
    // The study is looked up only after the data manager accepted the change. In the other cases
    // study stays null, nothing is displayed and the result is 0.
    if (!target.IsEmpty() && data->ChangeOpenedStudy(target, 1) != 0)
        study = data->GetStudyInfoByKey(target);
    if (study != nullptr) {
        layout->DisplayStudyInMonitor(monitor, study->GetStudyUID());
        // Mode 1 needs only this monitor's thumbnails to be rebuilt for the new study, while mode
        // 0 sets up the whole display again.
        if (layout->GetDisplayMode() == 1) {
            layout->ResetThumbnail(monitor, study->GetStudyUID(), 1);
        } else if (layout->GetDisplayMode() == 0) {
            // Loading is stopped before the layout changes and started again as the last step of
            // this branch. A return added in between would leave it stopped.
            data->StopLoading(0);
            auto* presentations = GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
            if (presentations != nullptr)
                presentations->NewStudyPresentation(study->GetStudyUID());
            CVDataStudyInfo* studies[2] = {study, nullptr};
            // A study that already has a presentation is displayed from it; otherwise, or without
            // a presentation manager, it is reloaded.
            if (presentations != nullptr && presentations->HasPresentation(study->GetStudyKey()) != 0)
                layout->DisplayStudy(studies, 1, 1);
            else
                layout->ReloadStudy(studies, 1, 1);
            layout->NotifyHostLayoutChanged(layout->HasHPInAnyMonitor());
            data->StartLoading(0);
        }
        // The preview is updated last, in either mode, because it asks the layout for the active
        // study, which the steps above may have changed.
        if (auto* preview = GetViewerObject<CVSimpleViewManager>(corbant::kViewerSimpleViewManager))
            preview->UpdateSimpleView(layout->GetActiveStudyInfo(), 0, 0);
        result = 2;
    }
    ZeltoTraceEx(next != 0 ? L"ActionOpenNextExam End\n" : L"ActionOpenPrevExam End\n");
    return result;
}
