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
#include "viewer/module/ViewerMLSupport.h"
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
// its strip being its place in the list, each with its caption (its tooltip) as a text number
// of the viewer's string table; 0 for the zoom tools, whose caption is their factor.
struct Tool {
    UINT id;
    UINT caption;
};

struct Strip {
    UINT normal;
    UINT large;
    std::initializer_list<Tool> tools;
};

const Strip kStrips[] = {
    {6000, 6001, {{6002, 1000},  {6003, 1002},  {6004, 1001},  {6005, 1003},  {6006, 1004},  {6007, 1005},
                  {6008, 1006},  {6014, 1012},  {6019, 1017},  {6020, 1116},  {6021, 1019},  {6022, 1117},
                  {6023, 1118},  {6271, 1414},  {6024, 1022},  {6026, 1023},  {6027, 1024},  {6028, 1058},
                  {6029, 1059},  {6523, 1110},  {32783, 1252}, {32784, 1253}, {32790, 1308}, {32798, 1324},
                  {6817, 0},     {6816, 0},     {32807, 1412}, {32808, 1413}, {32826, 1462}, {32827, 1463},
                  {32833, 1477}, {32834, 1484}}},
    {6319, 6318, {{6009, 1007}, {6010, 1008}, {6011, 1009}, {6012, 1010}, {6013, 1011}, {6015, 1013},
                  {1200, 1050}, {1201, 1051}, {1202, 1052}, {1203, 1053}, {1204, 1054}, {1205, 1055},
                  {1206, 1056}, {6016, 1014}, {6017, 1015}, {6018, 1016}, {6600, 1114}}},
    {6030, 6031, {{6032, 1030},  {6033, 1031},  {6034, 1032},  {6035, 1033},  {6036, 1034},  {6037, 1035},
                  {6038, 1036},  {6039, 1037},  {6040, 1057},  {6041, 1038},  {6042, 1039},  {6043, 1040},
                  {6044, 1041},  {6045, 1042},  {6046, 1043},  {6047, 1044},  {6510, 1073},  {6511, 1074},
                  {7397, 1307},  {6815, 1332},  {32801, 1045}, {32803, 1047}, {32802, 1046}, {6091, 1350},
                  {32806, 1349}, {32830, 1470}, {32831, 1471}, {32828, 1472}, {32832, 1473}, {32829, 1474}}},
    {6386, 6387, {{6800, 1147}, {6801, 1186}, {6809, 1469}, {6802, 1149}, {6803, 1150}, {6804, 1151},
                  {6805, 1152}, {6806, 1153}, {6807, 1464}, {6808, 1465}}},
    {6369, 6370, {{6520, 1107}, {6521, 1108}, {6522, 1109}, {6810, 1183}, {6811, 1202}, {6812, 1241},
                  {6813, 1313}, {6814, 1326}, {7200, 1071}, {7559, 1353}, {7561, 1410}}},
    {6423, 6425, {{6524, 1224}, {6525, 1219}}},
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
        for (const Tool& tool : kStrips[s].tools) {
            if (tool.id == info.CommandID) {
                info.Bitmap = images[s].normal;
                info.BitmapLarge = images[s].large;
                info.ImageIndex = column;
                return;
            }
            ++column;
        }
    }
}

CString CaptionOf(UINT id)
{
    if (id == 6817)
        return L"100%";
    if (id == 6816)
        return L"1:1";
    for (const Strip& strip : kStrips)
        for (const Tool& tool : strip.tools)
            if (tool.id == id)
                return CVViewerMLSupport::GetString(tool.caption);
    return CString();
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
        info.Caption = vviewerguicontroller::CaptionOf(id);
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
