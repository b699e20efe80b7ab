#include "viewer/module/VViewerGUIController.h"

#include "api/config/ButtonInfo.h"
#include "api/config/LoadedModule.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariablesManager.h"
#include "base/Module.h"
#include "viewer/module/ViewerObject.h"

#include <initializer_list>

namespace vviewerguicontroller {

struct Placed {
    UINT id;
    int position;
};

struct DefaultToolbox {
    int type;
    const wchar_t* caption;
    int position;
    const wchar_t* group;
    std::initializer_list<Placed> tools;
};

const DefaultToolbox kDefaults[] = {
    {1, L"Default1", 0, L"Common",
     {{6002, 0}, {6004, 1}, {6006, 2}, {6007, 3}, {6600, 4}, {6005, 5}, {1203, 6}, {6003, 7}}},
    {1, L"Default2", 1, L"Common", {{6009, 0}, {6010, 1}, {6011, 2}, {6012, 3}, {6015, 4}, {6024, 5}}},
    {1, L"Default3", 2, L"Annotation",
     {{6032, 0}, {6041, 1}, {6511, 2}, {6047, 3}, {6033, 4}, {6510, 5}, {6036, 7}}},
    {1, L"Default4", 3, L"Etc", {{6029, 0}, {6523, 1}, {6026, 2}, {6800, 4}, {6019, 5}, {32807, 6}}},
    {2, L"Default1", 0, L"Common",
     {{6002, 0}, {6003, 1}, {6004, 2}, {6008, 3}, {6007, 4}, {6005, 5}, {6028, 6}, {6024, 7}}},
    {2, L"Default4", 3, L"Etc", {{6019, 3}, {6020, 4}, {6021, 5}, {6022, 6}, {6026, 7}}},
};

// The "Annotation" group in its list order (6035 and 6036 are not registered), so that the
// more-tools dialog offers the tools that no default toolbox holds.
constexpr UINT kAnnotationGroup[] = {6032, 6033, 6034, 6037, 6038, 6039, 6040, 6041, 6042, 6043, 6044,
                                     6045, 6046, 6047, 6510, 6511, 7397, 6815, 32801, 32803, 32802, 6091,
                                     32806, 32830, 32831, 32828, 32832, 32829};

// The loaded library of the viewer (its resource module handle is another one).
HMODULE ShellModule()
{
    static const HMODULE module = base::GetModuleOfAddress(reinterpret_cast<const void*>(&ShellModule));
    return module;
}

CString ShellModuleName()
{
    return GetModuleOwnFileName(ShellModule());
}

bool IsRegistered(CVGUIDataManager& registry, UINT id)
{
    return registry.GetBtnInfo(ShellModule(), id) != nullptr;
}

} // namespace vviewerguicontroller

// The buttons whose action is a tool of the state-variable system: the pointer, the arrow,
// the distance, the angle, the rectangle region and the Cobb angle.
CVViewerGUIController::CVViewerGUIController(int highPriority) : CVGUIController(highPriority)
{
    MapTool(6002, 10101);
    MapTool(6032, 10201);
    MapTool(6041, 10215);
    MapTool(6043, 10217);
    MapTool(6045, 10220);
    MapTool(6047, 10223);
}

// One button per command of the default toolboxes, so that the generated presets resolve.
int CVViewerGUIController::MakeGUIData(int largeImages)
{
    (void)largeImages;
    auto* registry = static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
    if (registry == nullptr)
        return 1;
    registry->SetToolsCaption(0, L"Common");
    registry->SetToolsCaption(20, L"Annotation");
    registry->SetToolsCaption(50, L"Etc");
    const CString module = vviewerguicontroller::ShellModuleName();
    auto add = [&](const wchar_t* group, UINT id) {
        if (vviewerguicontroller::IsRegistered(*registry, id))
            return;
        _BUTTON_INFO info;
        info.Group = group;
        info.CommandID = id;
        info.ImageMask = 0xFFFF;
        info.State = 1;
        info.Caption.Format(L"%u", id);
        info.moduleFileName = module;
        info.ActionID = GetActionOfCommand(id);
        registry->AddBtnInfo(info);
    };
    // The group's own order first: the more-tools page lists the buttons as registered.
    for (UINT id : vviewerguicontroller::kAnnotationGroup)
        add(L"Annotation", id);
    for (const auto& toolbox : vviewerguicontroller::kDefaults)
        for (const auto& tool : toolbox.tools)
            add(toolbox.group, tool.id);
    return 1;
}

int CVViewerGUIController::MakeToolboxData(CVToolboxDataManager* manager, int value)
{
    (void)value;
    if (manager == nullptr)
        return 1;
    const CString module = vviewerguicontroller::ShellModuleName();
    for (const auto& toolbox : vviewerguicontroller::kDefaults)
        if (CVToolboxData* box = manager->FindToolboxData(toolbox.type, toolbox.caption, toolbox.position))
            for (const auto& tool : toolbox.tools)
                box->AddToolboxItem(_TOOLBOXITEM{tool.id, tool.position, module}, tool.position);
    return 1;
}

CWnd* CVViewerGUIController::CreateToolsInfoWnd(HWND parent, int kind, int value)
{
    (void)parent;
    (void)kind;
    (void)value;
    return nullptr;
}

int CVViewerGUIController::OnCmd(HWND window, HINSTANCE module, UINT command)
{
    (void)window;
    if (module != ButtonModule())
        return 0;
    const UINT action = GetActionOfCommand(command);
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObject(corbant::kViewerStateVariablesManager));
    if (action == 0 || states == nullptr)
        return 1;
    // The generic row: the action's group takes the action as its current state.
    const UINT group = CVStateVariablesManager::MatchGroupID(action);
    std::uint64_t state = CVParamIDGen::GenID(L"BASIC", action);
    states->SetParam(CVParamIDGen::GenID(L"BASIC", group), &state, nullptr);
    return 1;
}

HINSTANCE CVViewerGUIController::ButtonModule()
{
    return vviewerguicontroller::ShellModule();
}

int CVViewerGUIController::RegisterDefaultToolbar(CVToolbarPresetMap* presets)
{
    if (presets == nullptr)
        return 0;
    CVToolboxDataManager*& manager = (*presets)[L"Mammo_Default"];
    if (manager == nullptr)
        manager = new CVToolboxDataManager;
    const CString module = vviewerguicontroller::ShellModuleName();
    CVToolboxData toolbox;
    toolbox.SetCaption(L"Mammo");
    for (UINT id : {6032u, 6033u, 6015u, 6041u})
        toolbox.AddToolboxItem(_TOOLBOXITEM{id, -1, module}, -1);
    manager->AddToolboxData(1, toolbox, -1);
    return 1;
}
