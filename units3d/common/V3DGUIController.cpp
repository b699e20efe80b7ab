/*
 * Turns the tool table into toolbox buttons and runs their clicks. The constructor, MakeGUIData,
 * MakeToolboxData and OnCmd work from that one table: a row's command id is mapped to its tool
 * state, given a button, placed in the toolboxes and looked up again when clicked. A radio tool
 * becomes a value in the state-variable manager, while a push button acts at once. A new radio row
 * therefore needs no change here, but a new push row needs its own branch in OnCmd.
 */
#include "units3d/common/V3DGUIController.h"

#include "api/config/ButtonInfo.h"
#include "api/config/LoadedModule.h"
#include "api/config/ToolboxItem.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "base/Module.h"
#include "ui/ResourceModule.h"
#include "units3d/common/Units3DEntry.h"
#include "units3d/common/Units3DTools.h"
#include "units3d/common/V3DUnit.h"
#include "units3d/voi/V3DUnitVOI.h"
#include "units3d/view/V3DUnitView.h"

const ResourceBitmap* Units3DButtonBitmaps(std::size_t* count);

namespace v3dguicontroller {

// The radio and push styles differ in bit 0x4 alone.
constexpr DWORD kRadioStyle = 0x50000C44;
constexpr DWORD kPushStyle = 0x50000C40;
constexpr UINT kStripNormal = 7300;
constexpr UINT kStripLarge = 7310;
constexpr const wchar_t* kGroup = L"3D";
// The more-tools dialog's "3D" page comes after the viewer's pages, which keep their tabs' places.
constexpr int kGroupOrder = 60;
// The toolbox's place among the simple toolbar's and the advanced one's.
constexpr int kSimplePosition = 4;
constexpr int kAdvancedPosition = 4;

CString ModuleName()
{
    return GetModuleOwnFileName(CV3DGUIController::Module());
}

// The fit row carries mask 7 (1, 2 and 4), which takes in MPR, VR and MIP; Endo and Colon have
// mask 0 and are skipped. A name without an active CV3DUnit is passed over.
void FitViews(unsigned units)
{
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr)
        return;
    for (const wchar_t* name : units3d::kUnitNames) {
        if ((units3d::UnitMaskOf(name) & units) == 0)
            continue;
        if (auto* unit = dynamic_cast<CV3DUnit*>(layout->GetActiveFU(name)))
            if (CV3DUnitView* view = unit->Get3DView())
                view->ResetZoom(1);
    }
}

} // namespace v3dguicontroller

CV3DGUIController::CV3DGUIController() : CVGUIController(0)
{
    std::size_t count = 0;
    const units3d::ToolEntry* tools = units3d::ToolTable(count);
    for (std::size_t i = 0; i < count; ++i)
        MapTool(tools[i].command, tools[i].state);
}

HINSTANCE CV3DGUIController::Module()
{
    // The function's own address lies in the plug-in's library, so the lookup finds that library
    // and not the host program; the result is kept after the first call.
    static const HINSTANCE module = base::GetModuleOfAddress(reinterpret_cast<const void*>(&CV3DGUIController::Module));
    return module;
}

int CV3DGUIController::MakeGUIData(int largeImages)
{
    namespace gui = v3dguicontroller;
    const CString module = gui::ModuleName();
    std::size_t bitmapCount = 0;
    const ResourceBitmap* bitmaps = Units3DButtonBitmaps(&bitmapCount);
    // The strips are registered under the module's file name before AddBtnBitmap asks for them by
    // module.
    AfxRegisterResourceModule(module, bitmaps, bitmapCount);
    auto* registry = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    if (registry == nullptr)
        return 1;
    void* normal = registry->AddBtnBitmap(Module(), gui::kStripNormal);
    void* large = largeImages != 0 ? registry->AddBtnBitmap(Module(), gui::kStripLarge) : nullptr;
    std::size_t count = 0;
    const units3d::ToolEntry* tools = units3d::ToolTable(count);
    for (std::size_t i = 0; i < count; ++i) {
        _BUTTON_INFO info;
        info.Group = gui::kGroup;
        info.CommandID = tools[i].command;
        info.Bitmap = normal;
        info.BitmapLarge = large;
        // Read from the row, not computed from the command id: the ids skip 7310, so 7311 has
        // column 9, not 10.
        info.ImageIndex = tools[i].image;
        info.Style = tools[i].radio ? gui::kRadioStyle : gui::kPushStyle;
        info.ImageMask = 0xFFFF;
        // Also on the more-tools dialog's "3D" page: the toolbox's group drops the rows a short
        // screen has no room for, the page offers every tool.
        info.State = 1;
        info.Caption = tools[i].caption;
        info.moduleFileName = module;
        info.ActionID = tools[i].state;
        registry->AddBtnInfo(info);
    }
    registry->SetToolsCaption(gui::kGroupOrder, gui::kGroup);
    return 1;
}

int CV3DGUIController::MakeToolboxData(CVToolboxDataManager* manager, int value)
{
    (void)value;
    if (manager == nullptr)
        return 1;
    const CString module = v3dguicontroller::ModuleName();
    std::size_t count = 0;
    const units3d::ToolEntry* tools = units3d::ToolTable(count);
    // Both boxes get the whole table, with the row index as position, so the button order follows
    // the table; a box that is not found is skipped.
    const std::pair<int, int> boxes[] = {{1, v3dguicontroller::kSimplePosition}, {2, v3dguicontroller::kAdvancedPosition}};
    for (const auto& [type, position] : boxes)
        if (CVToolboxData* box = manager->FindToolboxData(type, v3dguicontroller::kGroup, position))
            for (std::size_t i = 0; i < count; ++i)
                box->AddToolboxItem(_TOOLBOXITEM{tools[i].command, static_cast<int>(i), module}, static_cast<int>(i));
    return 1;
}

int CV3DGUIController::OnCmd(HWND window, HINSTANCE module, UINT command)
{
    (void)window;
    // A command id counts only together with its module, since another library may use the same
    // number.
    const units3d::ToolEntry* tool = module == Module() ? units3d::FindTool(command) : nullptr;
    if (tool == nullptr)
        return 0;
    ZeltoTraceEx(L"units3d tool %u\n", tool->state);
    if (!tool->radio) {
        if (tool->state == units3d::kToolFit)
            v3dguicontroller::FitViews(tool->units);
        else if (tool->state == units3d::kToolVOI)
            units3d::ToggleVOI(tool->units);
        return 1;
    }
    auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    if (states == nullptr)
        return 1;
    // The parameter id names the tool's group and the value names the tool: a click on 7302 stores
    // the id of state 10102 under the id of that state's group.
    std::uint64_t value = CVParamIDGen::GenID(L"BASIC", tool->state);
    states->SetParam(CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::MatchGroupID(tool->state)), &value, nullptr);
    return 1;
}
