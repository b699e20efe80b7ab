/*
 * Puts the plug-in's buttons and segmentation panel into the viewer and turns a pressed button or
 * a changed panel control into state values, host messages or calls on the segment manager.
 * MakeGUIData sets up the tool map, bitmaps, button records and panel records. After that OnCmd
 * packs each command of this module into a Command and RunCommand handles the general tools,
 * offers the rest to RunPanelCommand and sets whatever is left as a plain state. The array m_s is
 * shared by the presets, the edit and slider handlers and UpdatePanel: it holds the look of the
 * panel for two modes, and m_s[25] tells which mode is in force.
 */
#include "view2d/V2DGUIController.h"

#include "Fendrix/VDlgCalibrationMode.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "api/config/ButtonInfo.h"
#include "api/config/ToolboxItem.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VToolsInfoData.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXCommonModule.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/SegmentStateIds.h"
#include "api/render3d/VBasicSegmentExManager.h"
#include "base/Library.h"
#include "ui/ComboBox.h"
#include "ui/ResourceModule.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Tool2DIds.h"
#include "view2d/V2DSyncManager.h"
#include "view2d/VToolsInfoBoxSegment.h"
#include "api/render2d/Action2DIds.h"
#include "view2d/MLSupport/V2DTextIds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

const ResourceBitmap* PlimsorButtonBitmaps(std::size_t* count);

namespace v2dguicontroller {

constexpr UINT kRadio = 0x50000C44;
constexpr UINT kPush = 0x50000C40;
// The low four bits are the button type. This one ends in 2, the value of BS_CHECKBOX, which is a
// kind RunObjectToggle accepts.
constexpr UINT kCheck = 0x50000C42;
constexpr int kSlider = plimsor::kSegmentSlider;
constexpr int kLowEdit = plimsor::kSegmentLowEdit;
constexpr int kHighEdit = plimsor::kSegmentHighEdit;
constexpr int kSingleEdit = plimsor::kSegmentSingleEdit;
constexpr int kOptionCheck = plimsor::kSegmentToleranceMode;
// What the panel's handler answers for a command that is not the panel's.
constexpr int kNotPanelCommand = 0x7FFFFFFF;

// Pairs of command and action, handed to MapTool one by one. Several commands may share an action:
// 30010 and 30045, the first buttons of the two segmentation strips, both lead to 12201.
constexpr UINT kToolMap[][2] = {
    {29001, 10123}, {29002, 10124}, {29039, 10148}, {29040, 10157}, {29041, 10164}, {29042, 10165}, {29043, 10159},
    {29044, 10160}, {29045, 10161}, {29011, 10224}, {29020, 10249}, {29012, 10225}, {29013, 10226}, {29014, 10227},
    {29015, 10228}, {29016, 10229}, {29017, 10230}, {29018, 10233}, {29019, 10235}, {29038, 12303}, {30010, 12201},
    {30017, 12202}, {30016, 12203}, {30015, 12204}, {30014, 12205}, {30012, 12206}, {30011, 12207}, {30013, 12208},
    {30045, 12201}, {30052, 12202}, {30051, 12203}, {30050, 12204}, {30049, 12205}, {30047, 12206}, {30046, 12207},
    {30048, 12208}, {30033, 12253}, {30034, 12253}, {30035, 12253}, {30036, 12254}, {30032, 12255}, {30031, 12256},
    {30038, 12257}, {30040, 12258}, {30039, 12259}, {30018, 12270}, {30019, 12271}, {30022, 12273}, {30020, 12272},
    {30027, 12277}, {30028, 12278}, {30029, 12279}, {30030, 12280}, {30157, 12270}, {30158, 12271}, {30160, 12273},
    {30159, 12272}, {30164, 12277}, {30165, 12278}, {30166, 12279}, {30167, 12280}, {30168, 12283}, {30174, 30141},
    {30175, 30144}, {30176, 30143}, {30177, 30142}, {30042, 12281}, {30043, 12282}, {30024, 12274}, {30025, 12275},
    {30026, 12276}, {29027, 12301},
};

struct Button {
    UINT id;
    int image;
    UINT caption; // 0: the image index written as a number
};

// One run of buttons that share a name, a style and a pair of bitmap strips; the image number of
// each Button is its index into those strips.
struct Group {
    const wchar_t* name;
    UINT smallBitmap;
    // Loaded only when MakeGUIData gets a nonzero flag; otherwise the button records carry a null
    // large bitmap.
    UINT largeBitmap;
    UINT style;
    int flag;
    const Button* buttons;
    // Must equal the length of the array behind buttons, because AddButtons loops up to this
    // number with no other check.
    int count;
    bool hostOnly; // only once the host has initialised the plug-in
};

constexpr Button k2DTools[] = {{29001, 0, 1000}, {29002, 1, 1001}, {29039, 2, 1201}};
constexpr Button k2DCommands[] = {{29040, 3, 1366}, {29041, 4, 1370}, {29042, 5, 1371},
                                  {29043, 6, 1372}, {29044, 7, 1373}, {29045, 8, 1374}};
constexpr Button kAnnotation[] = {{29011, 0, 1002}, {29012, 1, 1003}, {29013, 2, 1004},
                                  {29014, 3, 1005}, {29015, 4, 1006}, {29016, 5, 1007},
                                  {29018, 7, 1053}, {29019, 8, 1120}, {29020, 9, 1377}};
constexpr Button kEtc[] = {{29027, 5, 1015}};
constexpr Button kEtcHost[] = {{29038, 0, 1182}};
// These have caption 0 and so show their numbers 0 to 6. Their ids must stay inside 30128 to
// 30134, the range RunPanelCommand sends to RunObjectToggle.
constexpr Button k3DToggles[] = {{30128, 0, 0}, {30129, 1, 0}, {30130, 2, 0}, {30131, 3, 0},
                                 {30132, 4, 0}, {30133, 5, 0}, {30134, 6, 0}};
constexpr Button kObject[] = {{30018, 0, 1034}, {30019, 1, 1035}, {30020, 2, 1036}, {30022, 3, 1037},
                              {30024, 4, 1038}, {30025, 5, 1039}, {30026, 6, 1041}, {30027, 7, 1042},
                              {30028, 8, 1043}, {30029, 9, 1036}, {30030, 10, 1044}};
constexpr Button kObject2[] = {{30157, 0, 1034}, {30158, 1, 1035}, {30159, 2, 1036},  {30160, 3, 1037},
                               {30161, 4, 1038}, {30162, 5, 1039}, {30163, 6, 1041},  {30164, 7, 1042},
                               {30165, 8, 1043}, {30166, 9, 1036}, {30167, 10, 1044}, {30168, 11, 1052}};
// The ids must stay consecutive and in this order: RunObjectOperation uses the distance from 30174
// as an index into its table of operations.
constexpr Button k3DObject[] = {{30174, 0, 1045}, {30175, 1, 1046}, {30176, 2, 1047}, {30177, 3, 1048}};

// The groups are split into two lists so that AddButtons can put the interleaved Segment strips
// between them.
constexpr Group kGroupsBeforeSegment[] = {
    {L"2D", 3000, 3010, kRadio, 1, k2DTools, 3, false},
    {L"2D", 3000, 3010, kPush, 1, k2DCommands, 6, false},
    {L"Annotation", 3001, 3011, kRadio, 1, kAnnotation, 9, false},
    {L"Etc", 3002, 3012, kPush, 1, kEtc, 1, false},
    {L"Etc", 30210, 30209, kPush, 1, kEtcHost, 1, true},
    {L"3DObject", 30151, 30152, kCheck, 0, k3DToggles, 7, false},
};
constexpr Group kGroupsAfterSegment[] = {
    {L"Object", 3004, 3014, kPush, 0, kObject, 11, false},
    {L"Object", 30155, 30156, kPush, 0, kObject2, 12, false},
    {L"3DObject", 30170, 30169, kPush, 0, k3DObject, 4, false},
};

// The cast is unchecked, so T must be the type the host keeps under this id. A null object stays
// null, which is why the callers test the result.
template <typename T>
T* Viewer(UINT id)
{
    return static_cast<T*>(GetHostViewerObject(id));
}

CVStateVariablesManager* States()
{
    return Viewer<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
}

// The plug-in's file name: the part of its path after the last "/".
CString ModuleFileName()
{
    constexpr DWORD kPathChars = 1024;
    wchar_t path[kPathChars] = {};
    const DWORD length = ::GetModuleFileNameW(Get2DModuleInstance(), path, kPathChars);
    // When the path does not fit, GetModuleFileNameW returns the buffer size, 1024, and the last
    // place holds the terminator. The limit of 1023 keeps that zero out of the string. On failure
    // the length is 0 and the name is empty.
    const CString full(path, static_cast<int>(std::min<DWORD>(length, kPathChars - 1)));
    const int slash = full.ReverseFind(L'/');
    return slash >= 0 ? full.Mid(slash + 1) : full;
}

// The button strips live in the resource module named by the plug-in's file name, where the
// GUI data manager finds them from the module handle.
void RegisterBitmaps(const CString& module)
{
    std::size_t count = 0;
    const ResourceBitmap* bitmaps = PlimsorButtonBitmaps(&count);
    AfxRegisterResourceModule(module, bitmaps, count);
}

CString Text(UINT id)
{
    return CV2DMLSupport::GetString(id);
}

HWND Control(HWND window, int id)
{
    return window != nullptr ? ::GetDlgItem(window, id) : nullptr;
}

// Looks only among windows that already have a lasting C++ object, since a temporary wrapper would
// not be a CEXMultiSliderCtrl and the cast would fail. Null means that the panel has no such
// slider.
CEXMultiSliderCtrl* Slider(HWND window)
{
    return dynamic_cast<CEXMultiSliderCtrl*>(CWnd::FromHandlePermanent(Control(window, kSlider)));
}

// A decimal integer of an edit; false when the edit is missing.
bool ReadEdit(HWND window, int id, int& value)
{
    const HWND edit = Control(window, id);
    if (edit == nullptr)
        return false;
    wchar_t text[64] = {};
    ::GetWindowTextW(edit, text, 64);
    // An empty edit or one without a leading number reads as 0 and still counts as a success; only
    // a missing edit gives false, and then value keeps what the caller put in.
    value = static_cast<int>(std::wcstol(text, nullptr, 10));
    return true;
}

bool WriteEdit(HWND window, int id, int value)
{
    const HWND edit = Control(window, id);
    if (edit == nullptr)
        return false;
    CString text;
    text.Format(L"%d", value);
    ::SetWindowTextW(edit, text);
    return true;
}

// Shows a control with a show code; one whose code is 0 is hidden and keeps its enable state.
void ShowControl(HWND control, int enable, int show)
{
    if (control == nullptr)
        return;
    ::ShowWindow(control, show);
    if (show != 0)
        ::EnableWindow(control, enable != 0 ? TRUE : FALSE);
}

} // namespace v2dguicontroller

// Everything the handlers need about one command, gathered once in OnCmd. The pointers states and
// record may be null, so each use tests them. Handlers copy packedState into a local because
// SetParam takes a pointer to a value that is not const.
struct CV2DGUIController::Command {
    HWND window;
    UINT id;
    std::uint64_t packedGroup;
    std::uint64_t packedState;
    CVStateVariablesManager* states;
    CVToolsInfoData* record;
    UINT state;
};

CV2DGUIController::CV2DGUIController(int priority) : CVGUIController(priority)
{
    ApplyPresetA();
}

// An index outside the array reads as 0 instead of reaching past its end.
int CV2DGUIController::GetPanelValue(int n) const
{
    return n >= 0 && n < kPanelValueCount ? m_s[n] : 0;
}

// The entries of m_s come in pairs, the first for mode 0 (low and high edit) and the second for
// mode 1 (single edit). From 0, 4 and 8 start the enable flags of the high, low and single edit,
// from 2, 6 and 10 their show codes (5 is SW_SHOW, 0 is SW_HIDE). From 12, 14 and 16 come the
// slider's enable flag, show code and number of grips, from 21 and 23 its lower and upper limits.
// Entry 18 enables the option check.
void CV2DGUIController::ApplyPresetA()
{
    const int a[] = {1, 0, 5, 0, 1, 0, 5, 0, 0, 1, 0, 5, 1, 1, 5, 5, 2, 1, 1};
    std::copy(std::begin(a), std::end(a), m_s);
    // Mode 0 thus has two grips between -1024 and 3071, mode 1 a single grip between 0 and 200.
    m_s[21] = -1024;
    m_s[22] = 0;
    m_s[23] = 3071;
    m_s[24] = 200;
    m_caption[0] = v2dguicontroller::Text(plimsor::kTextThresholdRange);
    m_caption[1] = v2dguicontroller::Text(plimsor::kTextRegionGrowingTolerance);
}

// Mode 0 looks as in preset A, but in mode 1 both the edits and the slider are hidden, leaving
// just the option check with its other caption. Entries 17, 22 and 24 can keep old values, because
// UpdatePanel reads them only while the slider is shown in mode 1.
void CV2DGUIController::ApplyPresetB()
{
    m_s[0] = 1;
    m_s[2] = 5;
    m_s[4] = 1;
    m_s[6] = 5;
    m_s[12] = 1;
    m_s[14] = 5;
    m_s[16] = 2;
    m_s[21] = -1024;
    m_s[23] = 3071;
    m_caption[0] = v2dguicontroller::Text(plimsor::kTextThresholdRange);
    for (int n = 7; n <= 11; ++n)
        m_s[n] = 0;
    m_s[13] = 0;
    m_s[15] = 0;
    m_s[1] = 0;
    m_s[3] = 0;
    m_s[5] = 0;
    m_caption[1] = v2dguicontroller::Text(plimsor::kTextThresholdRangeOnly);
    m_s[18] = 1;
}

// Clears the enable flags and leaves the show codes and limits alone, so the controls stay visible
// as the last preset left them but are greyed out.
void CV2DGUIController::ApplyPresetC()
{
    for (int n : {0, 1, 4, 5, 8, 9, 12, 13, 18})
        m_s[n] = 0;
}

void CV2DGUIController::MakeToolMap()
{
    for (const auto& pair : v2dguicontroller::kToolMap)
        MapTool(pair[0], pair[1]);
}

int CV2DGUIController::MakeGUIData(int flag)
{
    const CString module = v2dguicontroller::ModuleFileName();
    // Both this and the registration of the bitmaps must come before AddButtons: the button
    // records take their ActionID from GetActionOfCommand, and AddBtnBitmap looks for the strips
    // registered for the module.
    MakeToolMap();
    v2dguicontroller::RegisterBitmaps(module);
    if (auto* gui = v2dguicontroller::Viewer<CVGUIDataManager>(corbant::kViewerGUIDataManager)) {
        gui->SetToolsCaption(10, L"2D");
        AddButtons(*gui, module, flag);
    }
    RegisterToolsInfo();
    return 1;
}

void CV2DGUIController::AddButtons(CVGUIDataManager& gui, const CString& module, int flag)
{
    using v2dguicontroller::Group;
    const HINSTANCE instance = Get2DModuleInstance();
    auto bitmapsOf = [&](UINT small, UINT large) {
        void* normal = gui.AddBtnBitmap(instance, small);
        void* big = flag != 0 ? gui.AddBtnBitmap(instance, large) : nullptr;
        return std::make_pair(normal, big);
    };
    auto add = [&](const Group& group, const v2dguicontroller::Button& button, std::pair<void*, void*> images) {
        _BUTTON_INFO info;
        info.Group = group.name;
        info.CommandID = button.id;
        info.Bitmap = images.first;
        info.BitmapLarge = images.second;
        info.ImageIndex = button.image;
        info.Style = group.style;
        info.ImageMask = 0xFFFF;
        info.State = group.flag;
        if (button.caption != 0)
            info.Caption = v2dguicontroller::Text(button.caption);
        else
            info.Caption.Format(L"%d", button.image);
        info.moduleFileName = module;
        info.ActionID = GetActionOfCommand(button.id);
        gui.AddBtnInfo(info);
    };
    auto addGroup = [&](const Group& group) {
        // Checked whenever the buttons are built. If the host is not initialised by then, the
        // group is left out and its bitmaps are not loaded either.
        if (group.hostOnly && IsHostInitialised() != 1)
            return;
        const auto images = bitmapsOf(group.smallBitmap, group.largeBitmap);
        for (int i = 0; i < group.count; ++i)
            add(group, group.buttons[i], images);
    };
    for (const Group& group : v2dguicontroller::kGroupsBeforeSegment)
        addGroup(group);
    // The two segmentation strips, their buttons interleaved.
    const Group first{L"Segment", 3005, 3015, v2dguicontroller::kRadio, 0, nullptr, 0, false};
    const Group second{L"Segment", 3017, 3018, v2dguicontroller::kRadio, 0, nullptr, 0, false};
    const auto firstImages = bitmapsOf(first.smallBitmap, first.largeBitmap);
    const auto secondImages = bitmapsOf(second.smallBitmap, second.largeBitmap);
    // Each turn adds one button to both strips, with the same image and caption but ids 35 apart.
    // For i = 3 these are 30013 and 30048, both with caption 1029.
    for (int i = 0; i < 8; ++i) {
        const UINT caption = 1026 + static_cast<UINT>(i);
        add(first, {30010 + static_cast<UINT>(i), i, caption}, firstImages);
        add(second, {30045 + static_cast<UINT>(i), i, caption}, secondImages);
    }
    for (const Group& group : v2dguicontroller::kGroupsAfterSegment)
        addGroup(group);
}

void CV2DGUIController::RegisterToolsInfo()
{
    auto* toolbox = v2dguicontroller::Viewer<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (toolbox == nullptr)
        return;
    // Object goes in first and is the only record given the id of the segment box.
    // CreateToolsInfoWnd and OnCmd ask for this module's record with 0, so a change of the order
    // here may reach them too.
    for (const wchar_t* caption : {L"Object", L"Batch", L"Slab", L"Path"}) {
        CVToolsInfoData record(Get2DModuleInstance());
        record.SetToolsInfoCaption(caption);
        if (CString(caption) == L"Object")
            record.SetToolsInfoID(plimsor::kSegmentBox);
        toolbox->AddToolsInfoData(record);
    }
}

// Adds one button to each of two toolboxes. A toolbox that is not found is skipped, and the answer
// is 1 even without a manager.
int CV2DGUIController::MakeToolboxData(CVToolboxDataManager* manager, int value)
{
    (void)value;
    if (manager == nullptr)
        return 1;
    const CString module = v2dguicontroller::ModuleFileName();
    if (CVToolboxData* box = manager->FindToolboxData(1, L"Default3", 2))
        box->AddToolboxItem(_TOOLBOXITEM{29018, 6, module}, 6);
    if (CVToolboxData* box = manager->FindToolboxData(1, L"Default4", 3))
        box->AddToolboxItem(_TOOLBOXITEM{29027, 3, module}, 3);
    return 1;
}

CWnd* CV2DGUIController::CreateToolsInfoWnd(HWND parent, int kind, int value)
{
    if (kind != 0)
        return nullptr;
    auto* toolbox = v2dguicontroller::Viewer<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    CVToolsInfoData* record = toolbox != nullptr ? toolbox->GetToolsInfoData(Get2DModuleInstance(), 0) : nullptr;
    if (record == nullptr)
        return nullptr;
    // The panel is owned here until its window exists, so a failed CreatePanel deletes it on
    // return. It is attached to the record first, the same record that AfterPreset and
    // SingleEditToSlider later notify.
    auto panel = std::make_unique<CVToolsInfoBoxSegment>(value);
    panel->Observe(record);
    if (!panel->CreatePanel(record->GetToolsInfoCaption(), 0x50000000, CRect(0, 0, 0, 0), CWnd::FromHandle(parent),
                            plimsor::kSegmentBox))
        return nullptr;
    // A panel with a window frees itself when the window goes (PostNcDestroy).
    return panel.release();
}

// Cancelling the dialog gives 0, and the calibration command passes that 0 on as the mode like any
// other choice.
int CV2DGUIController::ChooseCalibrationMode()
{
    CVDlgCalibrationMode dialog(nullptr);
    return dialog.DoModal() == IDOK ? dialog.GetMode() : 0;
}

int CV2DGUIController::OnCmd(HWND window, HINSTANCE module, UINT command)
{
    // Commands that belong to another module are answered with 0 and left alone, since their ids
    // could equal ids used here.
    if (module != Get2DModuleInstance())
        return 0;
    const UINT state = GetActionOfCommand(command);
    auto* toolbox = v2dguicontroller::Viewer<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    const Command c{window,
                    command,
                    CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::MatchGroupID(state)),
                    CVParamIDGen::GenID(L"BASIC", state),
                    v2dguicontroller::States(),
                    toolbox != nullptr ? toolbox->GetToolsInfoData(module, 0) : nullptr,
                    state};
    return RunCommand(c);
}

int CV2DGUIController::RunCommand(const Command& c)
{
    std::uint64_t packedState = c.packedState;
    auto byParam2 = [&](void* data) {
        if (c.states != nullptr)
            c.states->SetParam(CVStateVariablesManager::kValueState, &packedState, data);
    };
    switch (c.id) {
    case plimsor::kTool2DAutoWindowing:
    case plimsor::kTool2DRegionWindowing:
    case plimsor::kTool2DECG:
        byParam2(nullptr);
        return 1;
    case plimsor::kTool2DSyncAll: {
        // The state sent is that of kAction2DDropSelection1, not the one of this command. The sync
        // flag is raised afterwards, and this happens even when there is no state manager.
        std::uint64_t autoState = CVParamIDGen::GenID(L"BASIC", corbant::kAction2DDropSelection1);
        if (c.states != nullptr)
            c.states->SetParam(CVStateVariablesManager::kValueState, &autoState, nullptr);
        CV2DSyncManager::Instance().SetSyncFlagAll(1);
        return 1;
    }
    case plimsor::kTool2DCalibration: {
        int mode = ChooseCalibrationMode();
        if (c.states != nullptr)
            c.states->SetParam(c.packedGroup, &packedState, &mode);
        return 1;
    }
    case plimsor::kTool2DMonitorCine: {
        // The monitor is chosen by the place of the mouse cursor at this moment, not by the active
        // pane.
        POINT cursor{};
        ::GetCursorPos(&cursor);
        auto* monitors = static_cast<IXMonitorManager*>(GetHostObject(corbant::kGlobalMonitorManager));
        auto* layout = v2dguicontroller::Viewer<IVLayoutManager>(corbant::kViewerLayoutManager);
        if (monitors != nullptr && layout != nullptr)
            layout->ToggleMonitorCineMode(monitors->GetMonitorIndexAtPoint(cursor.x, cursor.y, 0));
        return 1;
    }
    case plimsor::kTool2DPlayCine:
    case plimsor::kTool2DStopCine: {
        auto* layout = v2dguicontroller::Viewer<IVLayoutManager>(corbant::kViewerLayoutManager);
        if (CVFunctionUnit* unit = layout != nullptr ? layout->GetActiveFU(L"2D") : nullptr) {
            // The buttons play and stop the cine of the active pane (they once saved its
            // annotations instead).
            int on = c.id == plimsor::kTool2DPlayCine ? 1 : 0;
            unit->SetValue(corbant::kUnitPlayCine, &on, nullptr);
        }
        return 1;
    }
    case plimsor::kTool2DSaveJob:
    case plimsor::kTool2DPreviousJob:
    case plimsor::kTool2DNextJob:
        // Save sends 1974, and the other two add the distance of their id from it. The spacing of
        // the three command ids and of the host's message numbers must therefore stay the same.
        if (auto* viewer = static_cast<IXCommonModule*>(GetHostObject(corbant::kGlobalViewerModule)))
            viewer->Send(1974 + (c.id - plimsor::kTool2DSaveJob), nullptr, nullptr);
        return 1;
    default:
        break;
    }
    // The panel's handlers may answer 1, 0 or -1, all of which go back to the caller as they are.
    // Hence the separate marker for a command they do not know, which alone leads on to the plain
    // state change below.
    const int panel = RunPanelCommand(c);
    if (panel != v2dguicontroller::kNotPanelCommand)
        return panel;
    if (c.states != nullptr)
        c.states->SetParam(c.packedGroup, &packedState, nullptr);
    return 1;
}

// Ends each preset command. The new tool becomes the value of the segment state group first, and
// then the record is notified, so that whoever reacts to the record finds the state and m_s
// already changed.
int CV2DGUIController::AfterPreset(const Command& c)
{
    std::uint64_t packedState = c.packedState;
    if (c.states != nullptr)
        c.states->SetParam(CVParamIDGen::GenID(L"BASIC", corbant::kSegmentStateGroup), &packedState, nullptr);
    if (c.record != nullptr)
        c.record->Notify(c.state);
    return 1;
}

// The panel's and the segmentation tools' commands; kNotPanelCommand for any other.
int CV2DGUIController::RunPanelCommand(const Command& c)
{
    std::uint64_t packedState = c.packedState;
    const UINT id = c.id;
    // The eight segmentation tools choose their preset here, each with its twin 35 higher in the
    // second strip. The first and fourth tool take preset A, the second takes C, and the third and
    // the last four take B.
    if (id == 30010 || id == 30045 || id == 30013 || id == 30048) {
        ApplyPresetA();
        return AfterPreset(c);
    }
    if (id == 30011 || id == 30046) {
        ApplyPresetC();
        return AfterPreset(c);
    }
    if (id == 30012 || id == 30047 || (id >= 30014 && id <= 30017) || (id >= 30049 && id <= 30052)) {
        ApplyPresetB();
        return AfterPreset(c);
    }
    switch (id) {
    // Does nothing on purpose of the flow: answering 1 keeps the command from reaching the plain
    // state change at the end of RunCommand.
    case plimsor::kSegmentReset:
        return 1;
    case plimsor::kSegmentShowOutline:
    case plimsor::kSegmentConnectedOnly:
        return SendCheckState(c, static_cast<int>(id));
    case plimsor::kSegmentToleranceMode: {
        const HWND check = v2dguicontroller::Control(c.window, v2dguicontroller::kOptionCheck);
        if (check == nullptr)
            return -1;
        int variant = ::SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        // The mode must be stored before UpdatePanel runs, because that call picks one half of
        // every pair in m_s by it. A ticked box means mode 1, the single edit.
        m_s[25] = variant;
        UpdatePanel(c.window);
        if (c.states != nullptr)
            c.states->SetParam(CVStateVariablesManager::kValueState, &packedState, &variant);
        return 1;
    }
    case plimsor::kSegmentSlider:
        return SliderToEdits(c.window);
    case plimsor::kSegmentLowEdit:
    case plimsor::kSegmentHighEdit:
        return EditsToSlider(c);
    case plimsor::kSegmentSingleEdit:
        return SingleEditToSlider(c);
    // Both commands run the same code; what tells them apart is the packed state, which comes from
    // the id of the command.
    case plimsor::kSegmentCommit:
    case plimsor::kSegmentApply:
        if (c.states != nullptr)
            c.states->SetParam(CVParamIDGen::GenID(L"BASIC", corbant::kSegmentStateGroup), &packedState, nullptr);
        return 1;
    case plimsor::kSegmentReload:
        ReloadPanel(c.window);
        return 1;
    case plimsor::kSegmentResetAll: {
        // Any answer but Yes returns 0 before the segment manager or the state has been touched.
        if (::MessageBoxW(c.window, v2dguicontroller::Text(plimsor::kTextResetAllSegmentObjects), L"2D",
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
        if (auto* segment = v2dguicontroller::Viewer<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
            segment->ExecuteResetAll();
        if (c.states != nullptr)
            c.states->SetParam(CVStateVariablesManager::kValueState, &packedState, nullptr);
        return 1;
    }
    default:
        break;
    }
    if (id >= 30174 && id <= 30177)
        return RunObjectOperation(c);
    if (id >= 30128 && id <= 30134)
        return RunObjectToggle(c);
    // RunSegmentCommand says 0 for an unknown id. That has to be turned into the marker, as
    // RunCommand would take a plain 0 for a final answer.
    return RunSegmentCommand(id) != 0 ? 1 : v2dguicontroller::kNotPanelCommand;
}

int CV2DGUIController::RunSegmentCommand(UINT command)
{
    using Operation = int (CVBasicSegmentExManager::*)();
    struct Row {
        UINT first;
        UINT second;
        Operation operation;
    };
    // Each operation is listed with its two command ids, one from each Object strip. Only
    // operations without arguments fit the member pointer, so the histogram and the fragment
    // removal are handled below the loop.
    static constexpr Row kRows[] = {
        {30018, 30157, &CVBasicSegmentExManager::ExecuteDilate},
        {30019, 30158, &CVBasicSegmentExManager::ExecuteErode},
        {30020, 30159, &CVBasicSegmentExManager::ExecuteSubtract},
        {30022, 30160, &CVBasicSegmentExManager::ExecuteFillHoles},
        {30024, 30161, &CVBasicSegmentExManager::ExecuteUndo},
        {30025, 30162, &CVBasicSegmentExManager::ExecuteUndo},
        {30027, 30164, &CVBasicSegmentExManager::ExecuteDone},
        {30028, 30165, &CVBasicSegmentExManager::ExecuteRemove},
        {30029, 30166, &CVBasicSegmentExManager::ExecuteInverse},
        {30030, 30167, &CVBasicSegmentExManager::ExecuteCancel},
    };
    auto* segment = v2dguicontroller::Viewer<CVBasicSegmentExManager>(corbant::kViewerSegmentManager);
    for (const Row& row : kRows) {
        if (command == row.first || command == row.second) {
            // Without a segment manager the command still counts as handled; otherwise it would go
            // on to the plain state change in RunCommand.
            if (segment != nullptr)
                (segment->*row.operation)();
            return 1;
        }
    }
    if (command == 30026 || command == 30163) {
        if (segment != nullptr)
            segment->ExecuteHistogram(-1);
        return 1;
    }
    if (command == 30168) {
        if (segment != nullptr)
            segment->ExecuteRemoveFragment(0);
        return 1;
    }
    return 0;
}

int CV2DGUIController::SendCheckState(const Command& c, int control)
{
    const HWND check = v2dguicontroller::Control(c.window, control);
    if (check == nullptr)
        return -1;
    // The check is read as it stands and is not changed here, unlike in RunObjectToggle, which
    // switches the box itself.
    int checked = ::SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    std::uint64_t packedState = c.packedState;
    if (c.states != nullptr)
        c.states->SetParam(CVStateVariablesManager::kValueState, &packedState, &checked);
    return 1;
}

int CV2DGUIController::SliderToEdits(HWND window)
{
    CEXMultiSliderCtrl* slider = v2dguicontroller::Slider(window);
    if (slider == nullptr)
        return -1;
    double first = 0.0;
    double second = 0.0;
    slider->GetValueOfSelGrip(0, first);
    // In mode 0 the two grips may have passed each other, so the smaller value goes to the low
    // edit. Grips at 300.4 and 150.6 are written as low 151 and high 300. In the other mode there
    // is one grip and one edit.
    if (m_s[25] == 0) {
        slider->GetValueOfSelGrip(1, second);
        const int low = static_cast<int>(std::lround(std::min(first, second)));
        const int high = static_cast<int>(std::lround(std::max(first, second)));
        const bool written = v2dguicontroller::WriteEdit(window, v2dguicontroller::kLowEdit, low) &&
                             v2dguicontroller::WriteEdit(window, v2dguicontroller::kHighEdit, high);
        return written ? 1 : -1;
    }
    return v2dguicontroller::WriteEdit(window, v2dguicontroller::kSingleEdit, static_cast<int>(std::lround(first)))
               ? 1
               : -1;
}

int CV2DGUIController::EditsToSlider(const Command& c)
{
    int range[2] = {0, 0};
    if (!v2dguicontroller::ReadEdit(c.window, v2dguicontroller::kLowEdit, range[0]) ||
        !v2dguicontroller::ReadEdit(c.window, v2dguicontroller::kHighEdit, range[1]))
        return -1;
    // A low value above the high one is ignored without an error, as it can occur while a number
    // is being typed: a high edit that holds just 30 beside a low of 150 changes nothing.
    if (range[0] > range[1])
        return 1;
    // Only mode 0 has two grips to move. In mode 1 the slider is left alone, yet the range from
    // the edits is still sent to the state manager.
    if (m_s[25] == 0) {
        CEXMultiSliderCtrl* slider = v2dguicontroller::Slider(c.window);
        if (slider == nullptr)
            return -1;
        slider->SetValueOfSelGrip(0, range[0], TRUE);
        slider->SetValueOfSelGrip(1, range[1], TRUE);
    }
    std::uint64_t packedState = c.packedState;
    if (c.states != nullptr)
        c.states->SetParam(CVStateVariablesManager::kValueState, &packedState, range);
    return 1;
}

int CV2DGUIController::SingleEditToSlider(const Command& c)
{
    // Outside mode 1 the single edit has no grip, so the command is accepted without any effect.
    if (m_s[25] != 1)
        return 1;
    int value = 0;
    if (!v2dguicontroller::ReadEdit(c.window, v2dguicontroller::kSingleEdit, value))
        return -1;
    CEXMultiSliderCtrl* slider = v2dguicontroller::Slider(c.window);
    if (slider == nullptr)
        return -1;
    slider->SetValueOfSelGrip(0, value, TRUE);
    std::uint64_t packedState = c.packedState;
    if (c.states != nullptr)
        c.states->SetParam(CVStateVariablesManager::kValueState, &packedState, &value);
    // Besides setting the state, this tells the observers of the record, which EditsToSlider does
    // not do.
    if (c.record != nullptr)
        c.record->Notify(c.state);
    return 1;
}

int CV2DGUIController::RunObjectOperation(const Command& c)
{
    int values[3] = {0, 0, 0};
    // The three lists must have consecutive control ids starting at kSegmentFirstList. If one is
    // missing or is no combo box, the user is asked to choose and no operation starts.
    for (int i = 0; i < 3; ++i) {
        auto* combo = dynamic_cast<CComboBox*>(
            CWnd::FromHandle(v2dguicontroller::Control(c.window, plimsor::kSegmentFirstList + i)));
        if (combo == nullptr || combo->m_hWnd == nullptr) {
            ::MessageBoxW(c.window, v2dguicontroller::Text(plimsor::kTextChooseThreeObjects), L"2D",
                          MB_OK | MB_ICONINFORMATION);
            return -1;
        }
        // The value used is the data stored with the selected entry, not its position in the list.
        values[i] = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
    }
    auto* segment = v2dguicontroller::Viewer<CVBasicSegmentExManager>(corbant::kViewerSegmentManager);
    if (segment == nullptr)
        return 1;
    using Operation = int (CVBasicSegmentExManager::*)(int, int, int);
    // The order follows the command ids: 30174 is union, 30175 difference, 30176 exclusive and
    // 30177 intersection. RunPanelCommand lets only these four ids through, which keeps the index
    // between 0 and 3.
    static constexpr Operation kOperations[] = {
        &CVBasicSegmentExManager::ExecuteUnion, &CVBasicSegmentExManager::ExecuteDifference,
        &CVBasicSegmentExManager::ExecuteExclusive, &CVBasicSegmentExManager::ExecuteIntersection};
    (segment->*kOperations[c.id - 30174])(values[0], values[1], values[2]);
    return 1;
}

int CV2DGUIController::RunObjectToggle(const Command& c)
{
    const HWND button = v2dguicontroller::Control(c.window, static_cast<int>(c.id));
    if (button == nullptr)
        return -1;
    // The low four bits of a button's style give its kind. Buttons that are no check boxes are
    // answered with 1 and send no state.
    const LONG kind = ::GetWindowLongW(button, GWL_STYLE) & 0x0F;
    if (kind != BS_CHECKBOX && kind != BS_AUTOCHECKBOX)
        return 1;
    // A BS_CHECKBOX button does not switch by itself when clicked. The opposite of the present
    // state is worked out here, written back to the button and sent on as the new value.
    int checked = ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1;
    ::SendMessageW(button, BM_SETCHECK, checked != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    std::uint64_t packedState = c.packedState;
    if (c.states != nullptr)
        c.states->SetParam(CVStateVariablesManager::kValueState, &packedState, &checked);
    return 1;
}

// Brings all controls in line with m_s and the current mode. The edits are the source for the
// grips, so their texts must be right before this is called.
int CV2DGUIController::UpdatePanel(HWND window)
{
    using namespace v2dguicontroller;
    if (window == nullptr)
        return -1;
    // Picks the half of each pair: with i = 1 the slider uses m_s[15] as show code, m_s[17] as
    // number of grips and m_s[22] and m_s[24] as limits.
    const int i = m_s[25] != 0 ? 1 : 0;
    if (CEXMultiSliderCtrl* slider = Slider(window)) {
        slider->ShowWindow(m_s[14 + i]);
        if (m_s[14 + i] != 0) {
            const int lower = m_s[21 + i];
            // std::clamp requires a lower limit that does not exceed the upper one, so the upper
            // limit is raised if needed. With limits -1024 and 3071 an edit that says 4000 puts
            // its grip at 3071, while the text of the edit stays 4000.
            const int upper = std::max(lower, m_s[23 + i]);
            auto within = [&](int value) { return static_cast<double>(std::clamp(value, lower, upper)); };
            // The old grips are removed first, as each update adds its own and the two modes need
            // different numbers of them.
            slider->EmptyGrip(FALSE);
            slider->SetRange(lower, upper, FALSE);
            int first = 0;
            int second = 0;
            if (m_s[16 + i] == 1) {
                ReadEdit(window, kSingleEdit, first);
                slider->AddSelGrip(within(first));
            } else if (m_s[16 + i] == 2) {
                ReadEdit(window, kLowEdit, first);
                ReadEdit(window, kHighEdit, second);
                slider->AddSelGrip(within(first));
                slider->AddSelGrip(within(second));
            }
        }
        // The enable flag is applied to a hidden slider too, in contrast to ShowControl, which
        // leaves hidden controls as they are.
        slider->EnableWindow(m_s[12 + i] != 0 ? TRUE : FALSE);
    }
    ShowControl(Control(window, kHighEdit), m_s[0 + i], m_s[2 + i]);
    ShowControl(Control(window, kLowEdit), m_s[4 + i], m_s[6 + i]);
    ShowControl(Control(window, kSingleEdit), m_s[8 + i], m_s[10 + i]);
    if (const HWND check = Control(window, kOptionCheck)) {
        ::SetWindowTextW(check, m_caption[i]);
        ::EnableWindow(check, m_s[18] != 0 ? TRUE : FALSE);
    }
    // The parent is redrawn at once together with its children, since showing and hiding controls
    // also uncovers parts of the area around them.
    if (const HWND parent = ::GetParent(window))
        ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 1;
}

void CV2DGUIController::ReloadPanel(HWND window)
{
    struct Setting {
        unsigned int id;
        int value;
    };
    // The starting values apply when there is no state manager or when GetParam answers anything
    // but 2. They go, in this order, to the low edit, the high edit, the single edit and the mode.
    Setting settings[] = {{12251, 150}, {12252, 3071}, {12254, 20}, {12255, 0}};
    if (CVStateVariablesManager* states = v2dguicontroller::States()) {
        for (Setting& setting : settings) {
            // GetParam gets copies of the id and the value, so whatever it writes on a failed
            // query cannot spoil the default.
            unsigned int key = setting.id;
            int value = setting.value;
            if (states->GetParam(corbant::kSegmentStateGroup, &key, &value) == 2)
                setting.value = value;
        }
    }
    // The mode and the three edits are set before UpdatePanel, which builds the grips from them.
    // With the defaults and the limits of preset A this gives mode 0 and grips at 150 and 3071;
    // the 20 waits in the hidden single edit.
    m_s[25] = settings[3].value != 0 ? 1 : 0;
    v2dguicontroller::WriteEdit(window, v2dguicontroller::kSingleEdit, settings[2].value);
    v2dguicontroller::WriteEdit(window, v2dguicontroller::kLowEdit, settings[0].value);
    v2dguicontroller::WriteEdit(window, v2dguicontroller::kHighEdit, settings[1].value);
    UpdatePanel(window);
}
