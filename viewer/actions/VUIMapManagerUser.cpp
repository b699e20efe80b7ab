// The user's key map: General / ui_map of the viewer configuration, one key_map element per
// binding with module_id, key_code and action_id in decimal.
#include "viewer/actions/VUIMapManager.h"

#include "api/host/ObjectIds.h"
#include "api/host/IXSettingManager.h"
#include "viewer/module/ViewerObject.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "xml/XMLDOMNodeList.h"

#include <cerrno>
#include <cstdint>
#include <cwchar>
#include <set>
#include <tuple>

namespace ui_map_user {

constexpr LPCWSTR kSection = L"General";
constexpr LPCWSTR kUiMap = L"ui_map";
constexpr LPCWSTR kKeyMap = L"key_map";
constexpr LPCWSTR kMammoXPath = L"./key_map[@module_id='%s' and @action_id='%d']";
// ApplyUserBinding names the same two ids as literals, so a change here has to be made there too.
constexpr int kMammoActions[] = {45036, 45037};

using Binding = std::tuple<std::wstring, int, UINT>; // module, action, key code

IXSettingManager* Settings()
{
    return static_cast<IXSettingManager*>(GetViewerObject(corbant::kGlobalSettingManager));
}

IXMLDOMNodePtr GeneralSection(IXSettingManager& settings)
{
    CString xpath;
    xpath.Format(L"//%s/%s", L"viewer_config", kSection);
    return settings.GetSettingNode(xpath);
}

// An attribute, or a child element of that name in its place.
CString BindingValue(IXMLDOMNodePtr binding, LPCWSTR name)
{
    CString value = GetAttributeText(binding, name);
    // An attribute that is present but empty also falls through to the child element.
    if (value.IsEmpty())
        value = GetChildText(binding, name);
    value.Trim();
    return value;
}

// A decimal that fits the range; anything else (signs, letters, overflow) reads as 0.
std::int64_t ParseDecimal(const CString& text, std::int64_t limit)
{
    if (text.IsEmpty() || text.GetLength() > 20)
        return 0;
    std::int64_t value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t digit = text[i];
        if (digit < L'0' || digit > L'9')
            return 0;
        // value is at most limit before this step, and the limits used are below 2^32, so the
        // multiplication can't overflow 64 bits. With the limit 4294967295 the text 4294967296
        // exceeds it at the last digit and reads as 0.
        value = value * 10 + (digit - L'0');
        if (value > limit)
            return 0;
    }
    return value;
}

UINT KeyCodeOf(IXMLDOMNodePtr binding)
{
    // Alt+F5, key code 0x00120074, is stored as 1179764. Unreadable text becomes 0, the unbound
    // code.
    return static_cast<UINT>(ParseDecimal(BindingValue(binding, L"key_code"), UINT32_MAX));
}

int ActionIdOf(IXMLDOMNodePtr binding)
{
    return static_cast<int>(ParseDecimal(BindingValue(binding, L"action_id"), INT32_MAX));
}

std::wstring Wide(const CString& text)
{
    return std::wstring(text.GetString(), static_cast<size_t>(text.GetLength()));
}

void AppendBinding(IXMLDOMNodePtr uiMap, const CString& module, UINT keyCode, int actionId)
{
    CString code, action;
    code.Format(L"%u", keyCode);
    action.Format(L"%d", actionId);
    // 6 is the number of name and value strings that follow, so it has to change with them.
    AppendChildElement(uiMap, kKeyMap, CString(), 6, L"module_id", module.GetString(), L"key_code", code.GetString(),
                       L"action_id", action.GetString());
}

std::vector<IXMLDOMNodePtr> Bindings(IXMLDOMNodePtr uiMap)
{
    std::vector<IXMLDOMNodePtr> nodes;
    const IXMLDOMNodeListPtr list = SelectNodes(uiMap, kKeyMap);
    const long count = list ? list->Getlength() : 0;
    for (long i = 0; i < count; ++i)
        nodes.push_back(list->Getitem(i));
    return nodes;
}

} // namespace ui_map_user

void CVUIMapManager::PutUserKeyMap(IXMLDOMNodePtr uiMap)
{
    if (IXSettingManager* settings = ui_map_user::Settings())
        settings->SetSettingNode(ui_map_user::kSection, ui_map_user::kUiMap, uiMap);
}

int CVUIMapManager::WriteKeyMap()
{
    // A tree left from an earlier call is detached from its parent before a new one takes its
    // place; if creation then fails, no pending map remains and SaveKeyMap writes nothing.
    if (m_pendingMap && GetParentNode(m_pendingMap))
        RemoveNode(m_pendingMap);
    m_pendingMap = CreateXMLDocument(ui_map_user::kUiMap, FALSE);
    if (!m_pendingMap)
        return 0;
    std::set<ui_map_user::Binding> written;
    // Walks registered modules only: a table that ApplyUserBinding made for an unregistered module
    // isn't in m_moduleNames.
    for (const CString& module : m_moduleNames) {
        const KeyList* list = GetModuleActions(module);
        if (list == nullptr)
            continue;
        for (const auto& entry : *list) {
            const ui_map_user::Binding binding{ui_map_user::Wide(module), entry->Pair().actionId, entry->keyCode};
            if (written.insert(binding).second)
                ui_map_user::AppendBinding(m_pendingMap, module, entry->keyCode, entry->Pair().actionId);
        }
    }
    return 1;
}

int CVUIMapManager::SaveKeyMap()
{
    // Once handed over the tree is released, so a second call without WriteKeyMap in between does
    // nothing and still returns 1.
    if (m_pendingMap) {
        PutUserKeyMap(m_pendingMap);
        m_pendingMap.Release();
    }
    return 1;
}

int CVUIMapManager::ResetUserKeyMap()
{
    PutUserKeyMap(IXMLDOMNodePtr());
    // The tables must be cleared before loading, since Register ignores a module that already has
    // one and the old keys would remain.
    ClearKeyMap();
    return LoadKeyMap();
}

void CVUIMapManager::LoadUserKeyMap()
{
    IXSettingManager* settings = ui_map_user::Settings();
    IXMLDOMNodePtr general = settings != nullptr ? ui_map_user::GeneralSection(*settings) : IXMLDOMNodePtr();
    if (!general)
        return;
    IXMLDOMNodePtr uiMap = SelectSingleNode(general, ui_map_user::kUiMap);
    if (!uiMap) {
        uiMap = AppendChildElement(general, ui_map_user::kUiMap, CString(), 0);
        if (!uiMap)
            return;
        m_modified = 1;
    }
    // Holds the stored rows as parsed. Applying a row sets the entry's key to the same value, so a
    // rebound action matches its row below, and only registered actions without a row are appended
    // with their default key.
    std::set<ui_map_user::Binding> present;
    for (const IXMLDOMNodePtr& binding : ui_map_user::Bindings(uiMap)) {
        ApplyUserBinding(binding);
        present.insert({ui_map_user::Wide(ui_map_user::BindingValue(binding, L"module_id")),
                        ui_map_user::ActionIdOf(binding), ui_map_user::KeyCodeOf(binding)});
    }
    for (const CString& module : m_moduleNames) {
        const KeyList* list = GetModuleActions(module);
        if (list == nullptr)
            continue;
        for (const auto& entry : *list) {
            const ui_map_user::Binding binding{ui_map_user::Wide(module), entry->Pair().actionId, entry->keyCode};
            if (!present.insert(binding).second)
                continue;
            ui_map_user::AppendBinding(uiMap, module, entry->keyCode, entry->Pair().actionId);
            m_modified = 1;
        }
    }
    // Also covers a change made earlier by MigrateMammoKeys, as m_modified is shared; LoadKeyMap
    // calls SaveSetting afterwards.
    if (m_modified != 0)
        PutUserKeyMap(uiMap);
}

void CVUIMapManager::ApplyUserBinding(IXMLDOMNodePtr binding)
{
    const UINT keyCode = ui_map_user::KeyCodeOf(binding);
    const CString module = ui_map_user::BindingValue(binding, L"module_id");
    const int actionId = ui_map_user::ActionIdOf(binding);
    if (module.IsEmpty() || actionId <= 0)
        return; // names no action: nothing to bind
    auto& slot = m_modules[ui_map_user::Wide(module)];
    if (!slot)
        slot = std::make_unique<KeyList>();
    KeyList& list = *slot;
    bool found = false;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->Pair().actionId != actionId)
            continue;
        found = true;
        (*it)->keyCode = keyCode;
        if (!(*it)->Pair().handler.IsSet())
            list.erase(it);
        // erase invalidates the iterator, so the loop has to end here.
        break;
    }
    const bool mammoOnly = module == L"SYSTEM" && (actionId == 45036 || actionId == 45037);
    // A row for an action nobody registered is kept as an entry without a handler. The two
    // mammography ids under SYSTEM are left out, since MigrateMammoKeys carries their keys to
    // Mammo.
    if (!found && !mammoOnly)
        list.push_back(std::make_unique<_KEYIDMAP>(keyCode, 0, _IDMODULEPAIR(actionId, {}, module, CString())));
    // The fallback entry follows the user's key as well, otherwise GetFallbackActionHandler would
    // still answer to the default one.
    const auto fallback = m_fallbackModules.find(ui_map_user::Wide(module));
    if (fallback == m_fallbackModules.end())
        return;
    for (auto& entry : *fallback->second)
        if (entry->Pair().actionId == actionId) {
            entry->keyCode = keyCode;
            break;
        }
}

// Copies a SYSTEM key to the Mammo row of the same action. With SYSTEM 45036 at 116 and no Mammo
// row, one is added with 116; the next run finds that key and leaves it, so repeating the step
// changes nothing.
void CVUIMapManager::MigrateMammoKeys()
{
    IXSettingManager* settings = ui_map_user::Settings();
    IXMLDOMNodePtr general = settings != nullptr ? ui_map_user::GeneralSection(*settings) : IXMLDOMNodePtr();
    IXMLDOMNodePtr uiMap = general ? SelectSingleNode(general, ui_map_user::kUiMap) : IXMLDOMNodePtr();
    if (!uiMap)
        return;
    for (const int actionId : ui_map_user::kMammoActions) {
        CString xpath;
        xpath.Format(ui_map_user::kMammoXPath, L"SYSTEM", actionId);
        const IXMLDOMNodePtr system = SelectSingleNode(uiMap, xpath);
        const CString code = system ? GetAttributeText(system, L"key_code") : CString();
        if (code.IsEmpty() || code == L"0")
            continue;
        xpath.Format(ui_map_user::kMammoXPath, L"Mammo", actionId);
        IXMLDOMNodePtr mammo = SelectSingleNode(uiMap, xpath);
        if (!mammo)
            mammo = AppendChildElement(uiMap, ui_map_user::kKeyMap, CString(), 2, L"module_id", L"Mammo");
        if (!mammo)
            continue;
        const CString own = GetAttributeText(mammo, L"key_code");
        // A key the user already gave Mammo wins; an empty or 0 code counts as none.
        if (!own.IsEmpty() && own != L"0")
            continue;
        CString action;
        action.Format(L"%d", actionId);
        SetAttribute(mammo, L"key_code", code);
        SetAttribute(mammo, L"action_id", action);
        m_modified = 1;
    }
    if (m_modified != 0)
        PutUserKeyMap(uiMap);
}
