// Adding, changing and removing a stored toolbar preset with its roles. Every change marks the
// presets as the user's (be_updated "1"), so that start-ups keep them.
#include "api/config/VGUIControllerManager.h"

#include "api/config/ToolbarPresetNodes.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"

namespace {

// Both attributes sit on the type element and hold a preset's name, so each role belongs to one
// name at a time; empty text means that no preset has the role.
constexpr wchar_t kPresetContextAttribute[] = L"Context_Toolbar";
constexpr wchar_t kPresetContextMammoAttribute[] = L"Context_Toolbar_Mammo";

// The preset's flags; the exam list belongs to the simple toolbar only.
void SetPresetFlags(IXMLDOMNodePtr preset, int type, const CString& name, int showExamList, int onlyMatchedHP)
{
    // The attribute holds the preset's own name instead of a yes or no. With type 2 the request is
    // ignored: showExamList 1 still writes empty text.
    SetAttribute(preset, L"Display_Exam_List", showExamList != 0 && type == 1 ? name : CString());
    SetAttribute(preset, L"Only_Matched_HP_List", onlyMatchedHP != 0 ? L"Y" : L"N");
}

// A context role asked for takes the name; one not asked for is dropped when it names it.
void SetPresetContextRole(IXMLDOMNodePtr typeNode, const wchar_t* attribute, int asked, const CString& name)
{
    // Example: while the attribute holds "A", a call for "B" with asked 0 leaves it alone, and a
    // call for "A" with asked 0 empties it. Without the comparison, editing one preset would take
    // the role from another.
    if (asked != 0)
        SetAttribute(typeNode, attribute, name);
    else if (GetAttributeText(typeNode, attribute) == name)
        SetAttribute(typeNode, attribute, CString());
}

} // namespace

// Puts the whole type element back under Toolbar_Preset in the settings. The methods below change
// the node from TypeNode first and then call this; without a settings object the call does nothing
// and reports nothing.
void CVGUIControllerManager::StoreTypeNode(int type, IXMLDOMNodePtr typeNode)
{
    if (IXSettingManager* settings = vguicontrollermanager::Settings())
        settings->SetSettingNode(L"Toolbar_Preset", vguicontrollermanager::TypeElement(type), typeNode);
}

void CVGUIControllerManager::MarkPresetsUpdated()
{
    // The element is fetched here, after the callers have run StoreTypeNode, because all of
    // Toolbar_Preset is written back below. One fetched before that could carry the type element
    // as it was before the change.
    IXSettingManager* settings = vguicontrollermanager::Settings();
    IXMLDOMNodePtr preset = vguicontrollermanager::ConfigNode(L"//viewer_config/General/Toolbar_Preset");
    if (settings == nullptr || !preset)
        return;
    SetAttribute(preset, L"be_updated", L"1");
    settings->SetSettingNode(L"General", L"Toolbar_Preset", preset);
}

int CVGUIControllerManager::AddToolbarPreset(const std::vector<const CVToolboxData*>& toolboxes, int type,
                                             CString name, int asDefault, int asContext, int asMammoContext,
                                             int showExamList, int onlyMatchedHP)
{
    using namespace vguicontrollermanager;
    IXMLDOMNodePtr typeNode = TypeNode(type);
    if (!typeNode)
        return 0;
    // Each role is stored at once because the name check below may return early, and a role set
    // only on typeNode would then not reach the settings. A result of 0 can therefore come with
    // changed roles.
    if (asDefault != 0) {
        SetAttribute(typeNode, DefaultAttribute(type), name);
        StoreTypeNode(type, typeNode);
    }
    if (asContext != 0 && type == 1) {
        SetAttribute(typeNode, kPresetContextAttribute, name);
        StoreTypeNode(type, typeNode);
    }
    if (asMammoContext != 0 && type == 1) {
        SetAttribute(typeNode, kPresetContextMammoAttribute, name);
        StoreTypeNode(type, typeNode);
    }
    // The roles asked for stay stored even when the name is taken.
    if (FindSequence(typeNode, name))
        return 0;
    // The preset goes to the end of the type element. The element name matters:
    // DeleteToolbarPreset looks for Toolbox_Sequence when it picks a new default.
    IXMLDOMNodePtr preset = AppendChildElement(typeNode, L"Toolbox_Sequence", CString(), 0);
    if (!preset)
        return 0;
    SetPresetFlags(preset, type, name, showExamList, onlyMatchedHP);
    SetAttribute(preset, L"Name", name);
    WriteToolboxList(preset, toolboxes);
    // The earlier calls stored the roles alone; this one brings in the new preset with its flags,
    // name and toolboxes.
    StoreTypeNode(type, typeNode);
    MarkPresetsUpdated();
    // Saving comes last, so that both the type element and the be_updated mark are in the settings
    // by then.
    if (IXSettingManager* settings = Settings())
        settings->SaveSetting();
    return 1;
}

// Collects its changes on typeNode and stores them once at the end, unlike AddToolbarPreset, which
// stores role by role. An unknown oldName therefore leaves the settings unchanged, roles included.
int CVGUIControllerManager::EditToolbarPreset(const std::vector<const CVToolboxData*>& toolboxes, int type,
                                              CString oldName, CString newName, int asDefault, int asContext,
                                              int asMammoContext, int showExamList, int onlyMatchedHP)
{
    using namespace vguicontrollermanager;
    IXMLDOMNodePtr typeNode = TypeNode(type);
    if (!typeNode)
        return 0;
    if (asDefault != 0)
        SetAttribute(typeNode, DefaultAttribute(type), newName);
    // Type 2 has no context roles, so asContext and asMammoContext have no effect for it.
    if (type == 1) {
        SetPresetContextRole(typeNode, kPresetContextAttribute, asContext, newName);
        SetPresetContextRole(typeNode, kPresetContextMammoAttribute, asMammoContext, newName);
    }
    // Without the preset the copy and its changes are dropped.
    IXMLDOMNodePtr preset = FindSequence(typeNode, oldName);
    if (!preset)
        return 0;
    // The old toolboxes go first so that the list written below replaces them. The preset element
    // itself stays, and with it its place among the presets, which decides the next default when
    // one is deleted.
    RemoveChildElements(preset);
    SetAttribute(preset, L"Name", newName);
    SetPresetFlags(preset, type, newName, showExamList, onlyMatchedHP);
    WriteToolboxList(preset, toolboxes);
    StoreTypeNode(type, typeNode);
    MarkPresetsUpdated();
    if (IXSettingManager* settings = Settings())
        settings->SaveSetting();
    return 1;
}

int CVGUIControllerManager::DeleteToolbarPreset(int type, CString name)
{
    using namespace vguicontrollermanager;
    IXMLDOMNodePtr typeNode = TypeNode(type);
    // A missing type element and an unknown name both end as a null preset, so both return 0
    // before anything is changed.
    IXMLDOMNodePtr preset = typeNode ? FindSequence(typeNode, name) : nullptr;
    if (!preset)
        return 0;
    // The default role passes to the first other preset in document order. With A, B and C and A
    // as default, deleting A makes B the default, while deleting C leaves A in place. The preset
    // is still in the tree here, so the loop has to skip its name.
    if (GetAttributeText(typeNode, DefaultAttribute(type)) == name) {
        for (IXMLDOMNodePtr child = GetChildNode(typeNode); child; child = child->GetnextSibling()) {
            if (IsElement(child) && child->GetnodeName() == L"Toolbox_Sequence" &&
                GetAttributeText(child, L"Name") != name) {
                SetAttribute(typeNode, DefaultAttribute(type), GetAttributeText(child, L"Name"));
                break;
            }
        }
    }
    // The context roles are emptied and not handed on: unlike the default, a context toolbar may
    // be absent.
    if (type == 1) {
        for (const wchar_t* attribute : {kPresetContextAttribute, kPresetContextMammoAttribute})
            if (GetAttributeText(typeNode, attribute) == name)
                SetAttribute(typeNode, attribute, CString());
    }
    // The preset leaves the copy, which is stored whole: its name never goes into an XPath.
    RemoveNode(preset);
    StoreTypeNode(type, typeNode);
    MarkPresetsUpdated();
    if (IXSettingManager* settings = Settings())
        settings->SaveSetting();
    return 1;
}
