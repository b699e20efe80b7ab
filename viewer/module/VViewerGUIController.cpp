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
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"

#include <initializer_list>

namespace vviewerguicontroller {

constexpr UINT kAdvancedThumbnailCommand = 32790;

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

// The viewer's image strips (normal, large) and the tools they picture, a tool's column in
// its strip being its place in the list.
struct Strip {
    UINT normal;
    UINT large;
    std::initializer_list<UINT> tools;
};

const Strip kStrips[] = {
    {6000, 6001, {6002,  6003,  6004,  6005,  6006,  6007,  6008,  6014,  6019,  6020,  6021,
                  6022,  6023,  6271,  6024,  6026,  6027,  6028,  6029,  6523,  32783, 32784,
                  32790, 32798, 6817,  6816,  32807, 32808, 32826, 32827, 32833, 32834}},
    {6319, 6318, {6009, 6010, 6011, 6012, 6013, 6015, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 6016, 6017, 6018, 6600}},
    {6030, 6031, {6032, 6033, 6034,  6035,  6036,  6037,  6038,  6039,  6040,  6041,  6042,  6043,  6044,  6045, 6046,
                  6047, 6510, 6511,  7397,  6815,  32801, 32803, 32802, 6091,  32806, 32830, 32831, 32828, 32832, 32829}},
    {6386, 6387, {6800, 6801, 6809, 6802, 6803, 6804, 6805, 6806, 6807, 6808}},
    {6369, 6370, {6520, 6521, 6522, 6810, 6811, 6812, 6813, 6814, 7200, 7559, 7561}},
    {6423, 6425, {6524, 6525}},
};
constexpr std::size_t kStripCount = sizeof(kStrips) / sizeof(kStrips[0]);

struct StripImages {
    void* normal = nullptr;
    void* large = nullptr;
};

// Fills the record's images from the strip that pictures its tool; none when no strip does.
void PlaceInStrip(_BUTTON_INFO& info, const StripImages (&images)[kStripCount])
{
    for (std::size_t s = 0; s < kStripCount; ++s) {
        int column = 0;
        for (UINT tool : kStrips[s].tools) {
            if (tool == info.CommandID) {
                info.Bitmap = images[s].normal;
                info.BitmapLarge = images[s].large;
                info.ImageIndex = column;
                return;
            }
            ++column;
        }
    }
}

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
    auto* registry = static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
    if (registry == nullptr)
        return 1;
    registry->SetToolsCaption(0, L"Common");
    registry->SetToolsCaption(20, L"Annotation");
    registry->SetToolsCaption(50, L"Etc");
    const CString module = vviewerguicontroller::ShellModuleName();
    const HINSTANCE resources = toolbox::ViewerResources();
    vviewerguicontroller::StripImages images[vviewerguicontroller::kStripCount];
    for (std::size_t s = 0; s < vviewerguicontroller::kStripCount; ++s) {
        images[s].normal = registry->AddBtnBitmap(resources, vviewerguicontroller::kStrips[s].normal);
        if (largeImages != 0)
            images[s].large = registry->AddBtnBitmap(resources, vviewerguicontroller::kStrips[s].large);
    }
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
        vviewerguicontroller::PlaceInStrip(info, images);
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
    // The advanced thumbnail dialog is an action of its own, not a tool state.
    if (command == vviewerguicontroller::kAdvancedThumbnailCommand)
        return CVViewerObjectSet::Get().HotKeyActions().ActionAdvancedThumbnail() >= 0 ? 1 : 0;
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
