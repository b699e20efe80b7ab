/*
 * Owns the GUI controllers of the modules, forwards work to them and keeps the toolbar presets in
 * the settings. Controllers have to be added before Initialize, because the default presets are
 * built from the toolboxes they supply. Initialize either rebuilds the stored presets or repairs
 * them, then adds the presets that controllers register. GetToolbarPreset later turns a stored
 * preset back into toolboxes, replacing or dropping tools that cannot be found. Preset nodes are
 * edited as copies, so a change counts only after SetSettingNode and is written out by
 * SaveSetting.
 */
#include "api/config/VGUIControllerManager.h"

#include "api/config/ConfigText.h"
#include "api/config/ToolbarPresetNodes.h"
#include "api/config/LoadedModule.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"
#include "base/StringArray.h"

#include <algorithm>

namespace vguicontrollermanager {

// May be null, which ConfigNode tests. Code that already holds a node from ConfigNode uses the
// result untested, since that node came from an existing manager.
IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

IXMLDOMNodePtr ConfigNode(const wchar_t* xpath)
{
    IXSettingManager* settings = Settings();
    return settings != nullptr ? settings->GetSettingNode(xpath) : IXMLDOMNodePtr();
}

const wchar_t* TypeElement(int type)
{
    return type == 1 ? L"Simple_Toolbar" : type == 2 ? L"Advanced_Toolbar" : nullptr;
}

// Any type but 1 gets the advanced name, so callers first make sure that the type is 1 or 2.
const wchar_t* DefaultAttribute(int type)
{
    return type == 1 ? L"Simple_Default" : L"Advanced_Default";
}

// The same texts as the attribute names, but used as the attribute's value and as the Name of the
// generated preset.
const wchar_t* DefaultName(int type)
{
    return type == 1 ? L"Simple_Default" : L"Advanced_Default";
}

IXMLDOMNodePtr TypeNode(int type)
{
    if (type == 1)
        return ConfigNode(L"//viewer_config/General/Toolbar_Preset/Simple_Toolbar");
    if (type == 2)
        return ConfigNode(L"//viewer_config/General/Toolbar_Preset/Advanced_Toolbar");
    return IXMLDOMNodePtr();
}

bool IsElement(IXMLDOMNodePtr node)
{
    return node && node->GetnodeType() == NODE_ELEMENT;
}

// Names are compared exactly and never put into an XPath.
IXMLDOMNodePtr FindSequence(IXMLDOMNodePtr typeNode, const CString& name)
{
    // Walks the direct children and returns the first match, so of two presets with the same name
    // the later one is never reached.
    for (IXMLDOMNodePtr child = GetChildNode(typeNode); child; child = child->GetnextSibling())
        if (IsElement(child) && child->GetnodeName() == L"Toolbox_Sequence" &&
            GetAttributeText(child, L"Name") == name)
            return child;
    return IXMLDOMNodePtr();
}

// Toolbox and Item elements under the preset, Index counted from 0; null entries are skipped.
void WriteToolboxList(IXMLDOMNodePtr sequence, const std::vector<const CVToolboxData*>& toolboxes)
{
    int index = 0;
    for (const CVToolboxData* toolbox : toolboxes) {
        if (toolbox == nullptr)
            continue;
        // The number advances only for toolboxes that are written: a list of A, null and B gives
        // the indexes 0 and 1.
        const CString number = ConfigDecimal(index++);
        const CString caption = toolbox->GetCaption();
        // The count before the attributes is the number of strings that follow, two for each
        // attribute, and must change with them.
        IXMLDOMNodePtr box =
            AppendChildElement(sequence, L"Toolbox", L"", 4, L"Index", number.GetString(), L"Caption", caption.GetString());
        // The item's own index is not stored; the order of the elements carries the position, and
        // LoadToolbox reads them back in that order.
        for (int t = 0; t < toolbox->GetToolboxItemCount(); ++t) {
            const _TOOLBOXITEM* item = toolbox->GetToolboxItem(t);
            if (item == nullptr)
                continue;
            const CString id = ConfigDecimal(static_cast<int>(item->id));
            AppendChildElement(box, L"Item", L"", 4, L"ID", id.GetString(), L"Module_Name", item->module.GetString());
        }
    }
}

// The toolboxes of one kind as Toolbox and Item elements under the preset.
void WriteToolboxes(IXMLDOMNodePtr sequence, const CVToolboxDataManager& data, int kind)
{
    std::vector<const CVToolboxData*> toolboxes;
    for (int i = 0; i < data.GetToolboxDataCount(kind); ++i)
        toolboxes.push_back(data.GetToolboxData(kind, i));
    WriteToolboxList(sequence, toolboxes);
}

IXMLDOMNodePtr AppendSequence(IXMLDOMNodePtr typeNode, const CString& name)
{
    return AppendChildElement(typeNode, L"Toolbox_Sequence", L"", 2, L"Name", name.GetString());
}

// A stored name "Name_V9.anything" stands for "Name.dll".
CString PlainModuleName(const CString& stored)
{
    const int v9 = stored.Find(L"_V9.");
    return v9 >= 0 ? stored.Left(v9) + L".dll" : stored;
}

// Only a number that is 0 marks generated presets: a damaged mark keeps the user's presets.
bool IsGeneratedMark(CString text)
{
    text.Trim();
    // A sign may precede the digits, so "-0" and " 00 " count as 0, while an empty text or a bare
    // sign does not. The digits are checked before the conversion so that text which is no number
    // cannot pass for 0.
    const int first = !text.IsEmpty() && (text[0] == L'-' || text[0] == L'+') ? 1 : 0;
    if (first >= text.GetLength())
        return false;
    for (int i = first; i < text.GetLength(); ++i)
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    return ConfigNumber(text) == 0;
}

// A missing count means two columns.
int ColumnCount(IXMLDOMNodePtr typeNode, const wchar_t* name)
{
    const CString text = GetAttributeText(typeNode, name);
    return text.IsEmpty() ? 2 : ConfigNumber(text);
}

} // namespace vguicontrollermanager

CVGUIControllerManager::CVGUIControllerManager() = default;

CVGUIControllerManager::~CVGUIControllerManager() = default;

// Ownership passes to the manager only when 1 is returned. With 0, for a null controller or a
// module that already has one, the caller still owns the pointer.
int CVGUIControllerManager::AddGUIController(HINSTANCE module, CVGUIController* controller)
{
    if (controller == nullptr || GetGUIController(module) != nullptr)
        return 0;
    m_controllers.emplace_back(module, std::unique_ptr<CVGUIController>(controller));
    return 1;
}

CVGUIController* CVGUIControllerManager::GetGUIController(HINSTANCE module)
{
    for (auto& entry : m_controllers)
        if (entry.first == module)
            return entry.second.get();
    return nullptr;
}

CVGUIController* CVGUIControllerManager::RemoveGUIController(HINSTANCE module)
{
    for (auto it = m_controllers.begin(); it != m_controllers.end(); ++it) {
        if (it->first == module) {
            // Released before the entry is erased, since erasing would otherwise delete the
            // controller. The caller owns the returned pointer.
            CVGUIController* controller = it->second.release();
            m_controllers.erase(it);
            return controller;
        }
    }
    return nullptr;
}

// Out-of-range indexes are clamped: with three controllers, -1 gives the first and 7 the last. Use
// GetControllerAt where such an index must give null.
CVGUIController* CVGUIControllerManager::GetGUIController(int index)
{
    if (m_controllers.empty())
        return nullptr;
    const int last = GetGUIControllerSize() - 1;
    return m_controllers[static_cast<size_t>(std::clamp(index, 0, last))].second.get();
}

CVGUIController* CVGUIControllerManager::GetControllerAt(int index)
{
    return index >= 0 && index < GetGUIControllerSize() ? GetGUIController(index) : nullptr;
}

int CVGUIControllerManager::MakeGUIData(int largeImages)
{
    // The first pass takes the high-priority controllers and the second the rest, so the former
    // register their buttons first; within a pass the order of adding holds.
    for (int pass = 1; pass >= 0; --pass)
        for (auto& entry : m_controllers)
            if ((entry.second->IsHighPriority() != 0) == (pass == 1))
                entry.second->MakeGUIData(largeImages);
    return 1;
}

int CVGUIControllerManager::MakeToolboxData(CVToolboxDataManager* manager)
{
    for (auto& entry : m_controllers)
        entry.second->MakeToolboxData(manager, 1);
    return 1;
}

int CVGUIControllerManager::OnCmd(HWND window, HINSTANCE module, UINT command)
{
    CVGUIController* controller = GetGUIController(module);
    // Any result other than exactly 1 counts as not handled, as does a module without a
    // controller.
    return controller != nullptr && controller->OnCmd(window, module, command) == 1 ? 1 : 0;
}

int CVGUIControllerManager::UnInitialize()
{
    // Deletes the controllers, so pointers obtained from GetGUIController are invalid afterwards.
    m_controllers.clear();
    return 1;
}

int CVGUIControllerManager::Initialize()
{
    using namespace vguicontrollermanager;
    IXMLDOMNodePtr general = ConfigNode(L"//viewer_config/General");
    if (!general)
        return 0;
    IXMLDOMNodePtr preset = SelectSingleNode(general, L"Toolbar_Preset");
    // A missing preset node is created with the mark 0 and built from the defaults. The mark is
    // not changed by the rebuild, so the presets are built anew at every Initialize until
    // something sets it, as GetToolbarPreset does after correcting a tool.
    bool rebuild = !preset;
    if (!preset)
        preset = AppendChildElement(general, L"Toolbar_Preset", L"", 2, L"be_updated", L"0");
    else
        rebuild = IsGeneratedMark(GetAttributeText(preset, L"be_updated"));
    bool stored = false;
    if (rebuild)
        RebuildPresets(preset);
    else
        KeepPresets(preset, stored);
    // Has to follow the rebuild or repair: it reads the simple presets from the settings again and
    // would not see nodes that were not yet stored. One save then covers all the changes.
    const int registered = RegisterDefaultToolbar();
    if (rebuild || registered == 1 || stored)
        Settings()->SaveSetting();
    return 1;
}

// Repairs stored presets without touching the named ones: unnamed presets are removed, and a type
// without a default gets one. Sets stored when something changed; a type whose element is missing
// is skipped, not created.
void CVGUIControllerManager::KeepPresets(IXMLDOMNodePtr preset, bool& stored)
{
    using namespace vguicontrollermanager;
    for (int type = 1; type <= 2; ++type) {
        IXMLDOMNodePtr typeNode = SelectSingleNode(preset, TypeElement(type));
        if (!typeNode)
            continue;
        // Collected first and removed afterwards, because removing a node during the walk would
        // cut the link to its next sibling.
        std::vector<IXMLDOMNodePtr> unnamed;
        for (IXMLDOMNodePtr child = GetChildNode(typeNode); child; child = child->GetnextSibling())
            if (IsElement(child) && child->GetnodeName() == L"Toolbox_Sequence" &&
                GetAttributeText(child, L"Name").IsEmpty())
                unnamed.push_back(child);
        for (IXMLDOMNodePtr& child : unnamed)
            RemoveNode(child);
        stored = stored || !unnamed.empty();
        if (!GetAttributeText(typeNode, DefaultAttribute(type)).IsEmpty())
            continue;
        SetAttribute(typeNode, DefaultAttribute(type), DefaultName(type));
        stored = true;
        // A preset that already bears the default name is kept as the user left it; the
        // controllers are asked for defaults only when there is none.
        if (FindSequence(typeNode, DefaultName(type)))
            continue;
        CVToolboxDataManager defaults;
        MakeToolboxData(&defaults);
        WriteToolboxes(AppendSequence(typeNode, DefaultName(type)), defaults, type);
    }
    if (stored)
        Settings()->SetSettingNode(L"General", L"Toolbar_Preset", preset);
}

// Discards all stored presets, named ones included. A single manager collects the toolboxes of
// both kinds, and the type number also selects the kind written under each type element.
void CVGUIControllerManager::RebuildPresets(IXMLDOMNodePtr preset)
{
    using namespace vguicontrollermanager;
    RemoveChildElements(preset);
    CVToolboxDataManager defaults;
    MakeToolboxData(&defaults);
    for (int type = 1; type <= 2; ++type) {
        IXMLDOMNodePtr typeNode = AppendChildElement(preset, TypeElement(type), L"", 2, DefaultAttribute(type),
                                                     DefaultName(type));
        WriteToolboxes(AppendSequence(typeNode, DefaultName(type)), defaults, type);
    }
    Settings()->SetSettingNode(L"General", L"Toolbar_Preset", preset);
}

int CVGUIControllerManager::RegisterDefaultToolbar()
{
    using namespace vguicontrollermanager;
    IXMLDOMNodePtr simple = TypeNode(1);
    if (!simple)
        return 0;
    CVToolbarPresetMap presets;
    for (auto& entry : m_controllers)
        entry.second->RegisterDefaultToolbar(&presets);
    bool added = false;
    for (auto& [name, manager] : presets) {
        // Takes ownership at once, so a manager whose preset is skipped below is deleted too.
        const std::unique_ptr<CVToolboxDataManager> owned(manager);
        // A stored preset of that name wins over the registered one, so user changes survive and
        // later runs add nothing.
        if (!owned || FindSequence(simple, name))
            continue;
        IXMLDOMNodePtr sequence = AppendSequence(simple, name);
        // Both kinds go into the one simple preset. Each call counts from 0, so two toolboxes of
        // the first kind and one of the second get the indexes 0, 1, 0; reading relies on element
        // order, not on Index.
        WriteToolboxes(sequence, *owned, 1);
        WriteToolboxes(sequence, *owned, 2);
        added = true;
    }
    if (!added)
        return 0;
    Settings()->SetSettingNode(L"Toolbar_Preset", L"Simple_Toolbar", simple);
    return 1;
}

int CVGUIControllerManager::GetToolbarPreset(CVToolboxDataManager* data, CString name, int type, int useDefault)
{
    using namespace vguicontrollermanager;
    IXMLDOMNodePtr typeNode = TypeNode(type);
    if (!typeNode)
        return 0;
    IXMLDOMNodePtr sequence = FindSequence(typeNode, name);
    // The name is replaced along with the node, because the column choice and the preset name
    // given to the data below must refer to the preset really used.
    if (!sequence && useDefault != 0) {
        name = GetAttributeText(typeNode, DefaultAttribute(type));
        sequence = FindSequence(typeNode, name);
    }
    // Without data the call only tells whether the type exists; 1 does not mean that the preset
    // was found.
    if (data == nullptr)
        return 1;
    data->ResetToolbox(type);
    const CString context = GetAttributeText(typeNode, L"Context_Toolbar");
    const CString contextMammo = GetAttributeText(typeNode, L"Context_Toolbar_Mammo");
    // Two columns unless the preset serves as a context toolbar. If it serves both kinds, the
    // count of the general one applies, as it is tested first.
    int columns = 2;
    if (!context.IsEmpty() && context == name)
        columns = ColumnCount(typeNode, L"CON_TB_COLCOUNT");
    else if (!contextMammo.IsEmpty() && contextMammo == name)
        columns = ColumnCount(typeNode, L"CON_MAMMOTB_COLCOUNT");
    bool corrected = false;
    for (IXMLDOMNodePtr box = GetChildNode(sequence); box; box = box->GetnextSibling()) {
        if (!IsElement(box))
            continue;
        CVToolboxData loaded;
        LoadToolbox(box, loaded, corrected);
        loaded.SetCaption(GetAttributeText(box, L"Caption"));
        loaded.SetColCount(columns);
        // A toolbox left without a usable tool is not shown, though its stored element remains.
        if (loaded.GetToolboxItemCount() > 0)
            data->AddToolboxData(type, loaded, -1);
    }
    if (corrected) {
        IXSettingManager* settings = Settings();
        // The corrected type element must be stored before the preset node is fetched. That node
        // is written back whole, so a copy taken earlier would put the old tools back.
        settings->SetSettingNode(L"Toolbar_Preset", TypeElement(type), typeNode);
        if (IXMLDOMNodePtr preset = ConfigNode(L"//viewer_config/General/Toolbar_Preset")) {
            // Marks the presets as no longer generated, so that the next Initialize keeps the
            // corrected tools and does not rebuild.
            SetAttribute(preset, L"be_updated", L"1");
            settings->SetSettingNode(L"General", L"Toolbar_Preset", preset);
        }
        settings->SaveSetting();
    }
    data->SetTBPresetName(type, name);
    return 1;
}

void CVGUIControllerManager::LoadToolbox(IXMLDOMNodePtr toolbox, CVToolboxData& loaded, bool& corrected)
{
    for (IXMLDOMNodePtr item = GetChildNode(toolbox); item; item = item->GetnextSibling()) {
        if (!vguicontrollermanager::IsElement(item))
            continue;
        CString module;
        UINT id = 0;
        // A tool that cannot be resolved is left out of the loaded toolbox only; its element stays
        // in the settings.
        if (ResolveTool(item, module, id, corrected))
            loaded.AddToolboxItem(_TOOLBOXITEM{id, -1, module}, -1);
    }
}

// Tries the stored tool first, then a correction of the item element, then a substitute from
// elsewhere. Returns true only for a module and id that ProbeTool accepts. A substitute is not
// written to the item and leaves corrected alone, so it is looked up again at each load.
bool CVGUIControllerManager::ResolveTool(IXMLDOMNodePtr item, CString& module, UINT& id, bool& corrected)
{
    using vguicontrollermanager::PlainModuleName;
    id = static_cast<UINT>(ConfigNumber(GetAttributeText(item, L"ID")));
    module = PlainModuleName(GetAttributeText(item, L"Module_Name"));
    if (ProbeTool(module, id) != 0)
        return true;
    // On a result of 2 the module and id are read again from the item, and the flag is set only
    // once the new pair passes the probe, so a failed correction causes no save.
    if (FindLoadedModule(module) != nullptr && CorrectionFUToolbox(module, id, item) == 2) {
        module = PlainModuleName(GetAttributeText(item, L"Module_Name"));
        id = static_cast<UINT>(ConfigNumber(GetAttributeText(item, L"ID")));
        if (ProbeTool(module, id) == 0)
            return false;
        corrected = true;
        return true;
    }
    const CString before = module;
    const UINT beforeId = id;
    GetToolsFromOtherFU(module, id);
    // An unchanged pair has already failed the first probe, so it is refused without another.
    return (module != before || id != beforeId) && ProbeTool(module, id) != 0;
}

// Appends to the list without clearing it, and returns 1 even when no preset has a name.
int CVGUIControllerManager::GetToolbarPresetInfo(int type, CStringArray& names)
{
    IXMLDOMNodePtr typeNode = vguicontrollermanager::TypeNode(type);
    if (!typeNode)
        return 0;
    for (IXMLDOMNodePtr child = GetChildNode(typeNode); child; child = child->GetnextSibling()) {
        const CString name = vguicontrollermanager::IsElement(child) ? GetAttributeText(child, L"Name") : CString();
        if (!name.IsEmpty())
            names.Add(name);
    }
    return 1;
}

int CVGUIControllerManager::GetNumOfToolbarPreset(int type)
{
    IXMLDOMNodePtr typeNode = vguicontrollermanager::TypeNode(type);
    // -1 tells a missing type from one that has no presets.
    return typeNode ? GetNodeCountByName(typeNode, CString()) : -1;
}

CString CVGUIControllerManager::GetDefaultToolbarPreset(int type)
{
    IXMLDOMNodePtr typeNode = vguicontrollermanager::TypeNode(type);
    return typeNode ? GetAttributeText(typeNode, vguicontrollermanager::DefaultAttribute(type)) : CString();
}

CString CVGUIControllerManager::GetContextToolbarPreset(const CString& kind)
{
    // An empty kind counts as 2D, an unknown one gives an empty name. Context toolbars are looked
    // up among the simple presets only.
    const wchar_t* attribute = kind.IsEmpty() || kind == L"2D" ? L"Context_Toolbar"
                               : kind == L"Mammo"                ? L"Context_Toolbar_Mammo"
                                                                 : nullptr;
    return attribute != nullptr ? GetAttributeText(vguicontrollermanager::TypeNode(1), attribute) : CString();
}

void CVGUIControllerManager::ShowContextToolbar(int value, int kind)
{
    IXMLDOMNodePtr preset = vguicontrollermanager::ConfigNode(L"//viewer_config/General/Toolbar_Preset");
    if (!preset)
        return;
    // Other kinds change no attribute. The node is stored in the settings, but this method does
    // not save them.
    if (kind == 0 || kind == 1)
        SetAttribute(preset, kind == 0 ? L"Show_Context_TB" : L"Show_Context_TB_Mammo", ConfigDecimal(value));
    vguicontrollermanager::Settings()->SetSettingNode(L"General", L"Toolbar_Preset", preset);
}

int CVGUIControllerManager::IsContextToolbar(const CString& kind)
{
    if (kind != L"2D" && kind != L"Mammo")
        return 0;
    IXMLDOMNodePtr preset = vguicontrollermanager::ConfigNode(L"//viewer_config/General/Toolbar_Preset");
    CString value = GetAttributeText(preset, kind == L"2D" ? L"Show_Context_TB" : L"Show_Context_TB_Mammo");
    // -1 is treated like a missing value, so the toolbar stays off.
    if (value == L"-1")
        value.Empty();
    // A context toolbar needs both a stored flag and a named preset; the flag's number is returned
    // as it is. Unlike in GetContextToolbarPreset, an empty kind is not taken for 2D here.
    if (value.IsEmpty() || GetContextToolbarPreset(kind).IsEmpty())
        return 0;
    return ConfigNumber(value);
}

int CVGUIControllerManager::IsShowDisplayListPreset(const CString& name, int type)
{
    IXMLDOMNodePtr sequence = vguicontrollermanager::FindSequence(vguicontrollermanager::TypeNode(type), name);
    // The attribute holds the preset's own name as its flag, so a value naming another preset
    // gives 0.
    return sequence && GetAttributeText(sequence, L"Display_Exam_List") == name ? 1 : 0;
}

int CVGUIControllerManager::IsShowOnlyMatcheHPlistPreset(const CString& name, int type)
{
    IXMLDOMNodePtr sequence = vguicontrollermanager::FindSequence(vguicontrollermanager::TypeNode(type), name);
    return sequence && GetAttributeText(sequence, L"Only_Matched_HP_List") == L"Y" ? 1 : 0;
}
