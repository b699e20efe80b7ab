/*
 * Registers the viewer's tool buttons, fills its default toolboxes and builds a toolbar preset,
 * all from constant tables. The constructor passes the button and action pairs to MapTool;
 * MakeGUIData and OnCmd later ask GetActionOfCommand for a button's action. MakeGUIData also
 * stores the answer about voice recognition, which decides whether that button is registered and,
 * in OnCmd, whether a click on it does anything. Buttons and toolbox items carry the file name of
 * the module this code runs in, while OnCmd compares the module's handle.
 */
#include "viewer/module/VViewerGUIController.h"

#include "api/config/ButtonInfo.h"
#include "api/config/LoadedModule.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "base/Module.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"

#include <initializer_list>

namespace vviewerguicontroller {

// This and the next id are the two gated tools. Registers knows their conditions by id, so another
// tool marked as gated would not be registered until it gets a condition there.
constexpr UINT kPlayDictatedCommand = 32783;
constexpr UINT kVoiceRecognitionCommand = 32807;
constexpr int kPlayDictatedPrivilege = 107;
constexpr UINT kRequestVoiceRecognition = 1946;

constexpr DWORD kRadioStyle = 0x50000C44; // a tool that stays selected
constexpr DWORD kPushStyle = 0x50000C40;

// Each button's action in the state-variable system; a button without one (the "Etc" tools
// among others) carries out a command of its own.
struct ButtonAction {
    UINT button;
    UINT action;
};

// A row here does not settle what a click does: OnCmd looks through its own tables first. Button
// 6029 has the action 10137 and still goes the way of the dictation buttons.
const ButtonAction kActions[] = {
    {6002, 10101},  {6003, 10103},  {6004, 10102},  {6005, 10104},  {6006, 10105},  {6007, 10125},
    {6008, 10114},  {6009, 10107},  {6010, 10106},  {6011, 10110},  {6012, 10108},  {6013, 10109},
    {6014, 10111},  {6015, 10112},  {6016, 10113},  {6017, 10126},  {6018, 10138},  {6019, 10115},
    {6020, 10141},  {6021, 10117},  {6022, 10142},  {6271, 10156},  {6023, 10143},  {6024, 10121},
    {6600, 10139},  {1200, 10128},  {1201, 10129},  {1202, 10130},  {1203, 10131},  {1204, 10132},
    {1205, 10133},  {1206, 10134},  {6032, 10201},  {6033, 10202},  {6034, 10203},  {6035, 10204},
    {6036, 10205},  {6037, 10212},  {6038, 10214},  {6039, 10210},  {6040, 10232},  {6041, 10215},
    {6042, 10218},  {6043, 10217},  {6044, 10221},  {6045, 10220},  {6046, 10222},  {6047, 10223},
    {6510, 10231},  {6511, 10234},  {7397, 10236},  {32801, 10238}, {6028, 11220},  {6029, 10137},
    {32783, 10146}, {32784, 10147}, {32790, 10149}, {32798, 10150}, {6815, 10237},  {6817, 10152},
    {6816, 10151},  {32803, 10240}, {32802, 10239}, {32806, 10242}, {32807, 10155}, {32826, 10162},
    {32827, 10163}, {32828, 10244}, {32829, 10245}, {32830, 10246}, {32831, 10247}, {32832, 10248},
    {32833, 10171}, {32834, 10172},
};

struct Placed {
    // Must match a command id, since the toolbox item is made from it.
    UINT id;
    // The slot within the toolbox, which may leave gaps: the third default toolbox has slots 5 and
    // 7 but no 6.
    int position;
};

struct DefaultToolbox {
    // Type, caption and position together are what MakeToolboxData searches by; "Default1" exists
    // for type 1 and for type 2.
    int type;
    const wchar_t* caption;
    int position;
    // An initializer_list does not own its elements. It stays valid here because the table is a
    // constant at namespace scope, whose element arrays last as long as the program.
    std::initializer_list<Placed> tools;
};

// Some of these buttons belong to no registered group (dictation, print, crop, the 3D cursor,
// the first "Etc" strip): a toolbox shows only the buttons it can find.
const DefaultToolbox kDefaults[] = {
    {1, L"Default1", 0, {{6002, 0}, {6004, 1}, {6006, 2}, {6007, 3}, {6600, 4}, {6005, 5}, {1203, 6}, {6003, 7}}},
    {1, L"Default2", 1, {{6009, 0}, {6010, 1}, {6011, 2}, {6012, 3}, {6015, 4}, {6024, 5}}},
    {1, L"Default3", 2, {{6032, 0}, {6041, 1}, {6511, 2}, {6047, 3}, {6033, 4}, {6510, 5}, {6036, 7}}},
    {1, L"Default4", 3, {{6029, 0}, {6523, 1}, {6026, 2}, {6800, 4}, {6019, 5}, {32807, 6}}},
    {2, L"Default1", 0, {{6002, 0}, {6003, 1}, {6004, 2}, {6008, 3}, {6007, 4}, {6005, 5}, {6028, 6}, {6024, 7}}},
    {2, L"Default4", 3, {{6019, 3}, {6020, 4}, {6021, 5}, {6022, 6}, {6026, 7}}},
};

// How a tool of a group is registered.
enum class Kind : unsigned char {
    Radio,
    Push,
    Left,   // pictured in the strip but not registered
    Gated,  // a push button registered only when its condition holds
};

// A tool pictured in a strip, its column being its place in the list, with its caption (its
// tooltip) as a text number of the viewer's string table; 0 for the zoom tools, whose caption
// is their factor.
struct Tool {
    UINT id;
    UINT caption;
    Kind kind;
};

// A tool group as the more-tools dialog lists it: its image strips (normal, large) and its
// tools in order; groups of one name follow one another.
struct Strip {
    // A name may recur: the three "Etc" strips have bitmaps of their own, and the column count
    // starts at 0 in each.
    const wchar_t* group;
    UINT normal;
    UINT large;
    // Passed on unchanged as the State of each button of the strip.
    int pageFlag; // 0: the more-tools dialog does not offer the group's buttons
    // The order is tied to the pictures. Tools that are not registered must keep their place: 6008
    // and 6014 hold columns 6 and 7 of "Common", so that 6019 finds its picture in column 8. A new
    // tool belongs where its picture is.
    std::initializer_list<Tool> tools;
};

constexpr Kind R = Kind::Radio;
constexpr Kind P = Kind::Push;
constexpr Kind L = Kind::Left;
constexpr Kind G = Kind::Gated;

const Strip kStrips[] = {
    {L"Common", 6000, 6001, 1,
     {{6002, 1000, R},  {6003, 1002, R},  {6004, 1001, R},  {6005, 1003, R},  {6006, 1004, R},
      {6007, 1005, P},  {6008, 1006, L},  {6014, 1012, L},  {6019, 1017, R},  {6020, 1116, R},
      {6021, 1019, R},  {6022, 1117, R},  {6023, 1118, R},  {6271, 1414, R},  {6024, 1022, P},
      {6026, 1023, L},  {6027, 1024, P},  {6028, 1058, L},  {6029, 1059, L},  {6523, 1110, L},
      {32783, 1252, G}, {32784, 1253, P}, {32790, 1308, P}, {32798, 1324, P}, {6817, 0, P},
      {6816, 0, P},     {32807, 1412, G}, {32808, 1413, L}, {32826, 1462, L}, {32827, 1463, L},
      {32833, 1477, L}, {32834, 1484, L}}},
    {L"2D", 6319, 6318, 1,
     {{6009, 1007, P}, {6010, 1008, P}, {6011, 1009, P}, {6012, 1010, P}, {6013, 1011, P}, {6015, 1013, P},
      {1200, 1050, R}, {1201, 1051, R}, {1202, 1052, R}, {1203, 1053, P}, {1204, 1054, P}, {1205, 1055, L},
      {1206, 1056, L}, {6016, 1014, L}, {6017, 1015, L}, {6018, 1016, L}, {6600, 1114, R}}},
    {L"Annotation", 6030, 6031, 1,
     {{6032, 1030, R},  {6033, 1031, R},  {6034, 1032, R},  {6035, 1033, L},  {6036, 1034, L},
      {6037, 1035, R},  {6038, 1036, R},  {6039, 1037, R},  {6040, 1057, R},  {6041, 1038, R},
      {6042, 1039, R},  {6043, 1040, R},  {6044, 1041, R},  {6045, 1042, R},  {6046, 1043, R},
      {6047, 1044, R},  {6510, 1073, R},  {6511, 1074, R},  {7397, 1307, R},  {6815, 1332, R},
      {32801, 1045, R}, {32803, 1047, R}, {32802, 1046, R}, {6091, 1350, R},  {32806, 1349, R},
      {32830, 1470, R}, {32831, 1471, R}, {32828, 1472, R}, {32832, 1473, R}, {32829, 1474, R}}},
    {L"Etc", 6386, 6387, 1,
     {{6800, 1147, L}, {6801, 1186, L}, {6809, 1469, L}, {6802, 1149, L}, {6803, 1150, L},
      {6804, 1151, L}, {6805, 1152, L}, {6806, 1153, L}, {6807, 1464, L}, {6808, 1465, L}}},
    {L"Etc", 6369, 6370, 1,
     {{6520, 1107, L}, {6521, 1108, L}, {6522, 1109, L}, {6810, 1183, L}, {6811, 1202, P}, {6812, 1241, L},
      {6813, 1313, L}, {6814, 1326, L}, {7200, 1071, P}, {7559, 1353, P}, {7561, 1410, L}}},
    {L"Etc", 6423, 6425, 0, {{6524, 1224, P}, {6525, 1219, P}}},
};
// The two tools with caption number 0 are caught by id before the string table is asked. Another
// tool with 0 would need a branch of its own here.
CString CaptionOf(const Tool& tool)
{
    if (tool.id == 6817)
        return L"100%";
    if (tool.id == 6816)
        return L"1:1";
    return CVViewerMLSupport::GetString(tool.caption);
}

// The loaded library of the viewer (its resource module handle is another one).
HMODULE ShellModule()
{
    // The function's own address lies inside the module that contains it, so the lookup finds that
    // module whatever its file is called. The static keeps the result after the first call.
    static const HMODULE module = base::GetModuleOfAddress(reinterpret_cast<const void*>(&ShellModule));
    return module;
}

CString ShellModuleName()
{
    return GetModuleOwnFileName(ShellModule());
}

// Looks up module and id together, so the same id registered under another module does not count.
bool IsRegistered(CVGUIDataManager& registry, UINT id)
{
    return registry.GetBtnInfo(ShellModule(), id) != nullptr;
}

// The study-list module's answer whether voice recognition is installed; 0 without one.
int AskVoiceRecognition()
{
    int flag = 0;
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Request(kRequestVoiceRecognition, nullptr, nullptr, &flag);
    return flag;
}

// Radio and push tools are always registered, left ones never; a gated tool depends on its id,
// 32783 on a privilege and 32807 on the voice recognition answer.
bool Registers(const Tool& tool, int voiceRecognition)
{
    if (tool.kind != Kind::Gated)
        return tool.kind != Kind::Left;
    if (tool.id == kPlayDictatedCommand)
        return CheckPrivilege(kPlayDictatedPrivilege) != 0;
    return tool.id == kVoiceRecognitionCommand && voiceRecognition != 0;
}

struct Picture {
    void* normal;
    // Null when MakeGUIData was called without large images.
    void* large;
    int column;
};

// Joins what the strip, the tool and the loaded pictures know into one record; every kind but
// Radio gets the push style.
void AddButton(CVGUIDataManager& registry, const Strip& strip, const Tool& tool, const Picture& picture, UINT action)
{
    _BUTTON_INFO info;
    info.Group = strip.group;
    info.CommandID = tool.id;
    info.Bitmap = picture.normal;
    info.BitmapLarge = picture.large;
    info.ImageIndex = picture.column;
    info.Style = tool.kind == Kind::Radio ? kRadioStyle : kPushStyle;
    info.ImageMask = 0xFFFF;
    info.State = strip.pageFlag;
    info.Caption = CaptionOf(tool);
    info.moduleFileName = ShellModuleName();
    info.ActionID = action;
    registry.AddBtnInfo(info);
}

} // namespace vviewerguicontroller

CVViewerGUIController::CVViewerGUIController(int highPriority) : CVGUIController(highPriority)
{
    for (const vviewerguicontroller::ButtonAction& entry : vviewerguicontroller::kActions)
        MapTool(entry.button, entry.action);
}

// Each group's buttons in its list order, the more-tools page listing them as registered.
int CVViewerGUIController::MakeGUIData(int largeImages)
{
    // Without the registry nothing is registered, yet the answer is 1 as well, so a caller can't
    // tell the two apart.
    auto* registry = static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
    if (registry == nullptr)
        return 1;
    // Asked once, before the loop that needs it, and kept: OnCmd ignores a click on 32807 while it
    // is 0.
    m_voiceRecognition = vviewerguicontroller::AskVoiceRecognition();
    const HINSTANCE resources = toolbox::ViewerResources();
    for (const vviewerguicontroller::Strip& strip : vviewerguicontroller::kStrips) {
        void* normal = registry->AddBtnBitmap(resources, strip.normal);
        // One bitmap serves the whole strip; its buttons differ only by their column.
        void* large = largeImages != 0 ? registry->AddBtnBitmap(resources, strip.large) : nullptr;
        int column = 0;
        for (const vviewerguicontroller::Tool& tool : strip.tools) {
            // An id that is already registered is passed over, so a repeated call adds no second
            // button.
            if (vviewerguicontroller::Registers(tool, m_voiceRecognition) &&
                !vviewerguicontroller::IsRegistered(*registry, tool.id))
                vviewerguicontroller::AddButton(*registry, strip, tool, {normal, large, column},
                                                GetActionOfCommand(tool.id));
            // Counted for skipped tools too; moved into the condition above, it would shift the
            // pictures of all later tools in the strip.
            ++column;
        }
    }
    registry->SetToolsCaption(0, L"Common");
    registry->SetToolsCaption(20, L"Annotation");
    registry->SetToolsCaption(50, L"Etc");
    return 1;
}

// Only fills toolboxes that the manager already has: a default it can't find is passed over, and
// none is created here. The tools are not checked against the registry.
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

// OnCmd accepts a command only if it comes with this handle and answers 0 otherwise.
HINSTANCE CVViewerGUIController::ButtonModule()
{
    return vviewerguicontroller::ShellModule();
}

int CVViewerGUIController::RegisterDefaultToolbar(CVToolbarPresetMap* presets)
{
    if (presets == nullptr)
        return 0;
    // A reference to the map's own entry, so that a manager created below is stored in the map and
    // found there later; an existing one is reused.
    CVToolboxDataManager*& manager = (*presets)[L"Mammo_Default"];
    if (manager == nullptr)
        manager = new CVToolboxDataManager;
    const CString module = vviewerguicontroller::ShellModuleName();
    CVToolboxData toolbox;
    toolbox.SetCaption(L"Mammo");
    // These ids go in with -1 in place of a slot number, in the order listed.
    for (UINT id : {6032u, 6033u, 6015u, 6041u})
        toolbox.AddToolboxItem(_TOOLBOXITEM{id, -1, module}, -1);
    manager->AddToolboxData(1, toolbox, -1);
    return 1;
}
