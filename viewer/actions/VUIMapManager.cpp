/*
 * Keeps a table of action entries per module and answers which handler a key press runs and which
 * key an action has. A key code holds the virtual key in its low 16 bits and one modifier in its
 * high 16 bits; GetKeyCode builds it from the live keyboard and the lookups compare it whole.
 * LoadKeyMap fills the tables, first with the declared actions through Register, then with the
 * user's bindings on top. Primary and fallback tables are separate but share Register and Find.
 * Dedicated entries sit in flat lists of their own and must match on the modifier sum too.
 */
#include "viewer/actions/VUIMapManager.h"
#include "viewer/module/XQuenrrAdarov.h"

#include "api/host/IXCommonModule.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/VEditShortcut.h"

namespace ui_map_manager {

constexpr UINT kShift = 0x10;
constexpr UINT kCtrl = 0x11;
constexpr UINT kAlt = 0x12;
constexpr UINT kAltDownFlag = 0x2000;
constexpr UINT kUserConfigRequest = 1556;
constexpr LPCWSTR kDedicated = L"DEDICATED_HOTKEY";

bool IsDown(int key)
{
    // GetKeyState sets the high bit, making the result negative, while a key is held; the low bit
    // is only the toggle state, so a test against nonzero would also catch a toggled key.
    return ::GetKeyState(key) < 0;
}

// Sum of the held modifiers' key codes.
UINT LiveModifierSum()
{
    // The three codes add up to a different number for each combination: Shift+Ctrl 0x21,
    // Shift+Alt 0x22, Ctrl+Alt 0x23, all three 0x33.
    return (IsDown(VK_SHIFT) ? kShift : 0) + (IsDown(VK_CONTROL) ? kCtrl : 0) + (IsDown(VK_MENU) ? kAlt : 0);
}

UINT WithModifier(UINT key, UINT modifier, UINT flags)
{
    if ((flags & kAltDownFlag) != 0)
        modifier = kAlt;
    return (key & 0xFFFF) | (modifier << 16);
}

// The one modifier a dedicated key word keeps of its sum (a later test overrides).
UINT DedicatedModifier(UINT sum)
{
    UINT modifier = 0;
    if ((sum & kCtrl) == kCtrl)
        modifier = kCtrl;
    if ((sum & kShift) != 0)
        modifier = kShift;
    if ((sum & kAlt) == kAlt)
        modifier = kAlt;
    // With two modifiers the addition carries out of bit 4 (0x10 + 0x11 = 0x21), so the bit tests
    // above miss these sums and they are matched whole. All three give 0x33, which has the bits of
    // 0x12 and ends as Alt.
    if (sum == 0x21)
        modifier = kShift;
    else if (sum == 0x22 || sum == 0x23)
        modifier = kAlt;
    return modifier;
}

UINT PlainModifier(UINT sum)
{
    return sum == kCtrl || sum == kShift || sum == kAlt ? sum : 0;
}

} // namespace ui_map_manager

CVUIMapManager::~CVUIMapManager()
{
    ClearKeyMap();
}

UINT CVUIMapManager::GetKeyCode(UINT key, UINT repeat, UINT flags)
{
    (void)repeat;
    const bool ctrl = ui_map_manager::IsDown(VK_CONTROL);
    const bool shift = ui_map_manager::IsDown(VK_SHIFT);
    const bool alt = ui_map_manager::IsDown(VK_MENU);
    UINT modifier = 0;
    if (alt)
        modifier = ui_map_manager::kAlt; // with Ctrl, Shift or both Alt wins
    else if (shift)
        modifier = ui_map_manager::kShift; // Ctrl+Shift gives Shift
    else if (ctrl)
        modifier = ui_map_manager::kCtrl;
    return ui_map_manager::WithModifier(key, modifier, flags);
}

UINT CVUIMapManager::MakeKeyCode(UINT modifierSum, UINT key, UINT repeat, UINT flags)
{
    (void)repeat;
    UINT modifier = 0;
    if ((modifierSum & 0x10) != 0)
        modifier = (modifierSum & 0x02) != 0 ? ui_map_manager::kAlt : ui_map_manager::kShift;
    return ui_map_manager::WithModifier(key, modifier, flags);
}

UINT CVUIMapManager::GetActionKeyCode(int actionId, CString module)
{
    const auto found = m_modules.find(std::wstring(module.GetString()));
    if (found == m_modules.end())
        return 0;
    for (const auto& entry : *found->second)
        if (entry->Pair().actionId == actionId)
            return entry->keyCode;
    return 0;
}

void CVUIMapManager::GetActionKeyText(CString& text, int actionId, CString module)
{
    const UINT code = GetActionKeyCode(actionId, module);
    text = code != 0 ? CVEditShortcut::KeyCodeToText(code) : CString();
}

_ACTIONHANDLER CVUIMapManager::Find(const ModuleMap& modules, const KeyList& dedicated, UINT keyCode,
                                    const CString& module, UINT modifierSum) const
{
    // 0 is the code of an unbound entry, as ClearActionKey leaves it, so it must not match
    // anything.
    if (keyCode == 0)
        return {};
    if (module == ui_map_manager::kDedicated) {
        // Shift+Ctrl+Alt+F5 and Alt+F5 both have the key code 0x00120074; only the sums 0x33 and
        // 0x12 tell them apart.
        for (const auto& entry : dedicated)
            if (entry->keyCode == keyCode && entry->modifierSum == modifierSum)
                return entry->Pair().handler;
        return {};
    }
    const auto found = modules.find(std::wstring(module.GetString()));
    if (found == modules.end())
        return {};
    for (const auto& entry : *found->second)
        if (entry->keyCode == keyCode)
            return entry->Pair().handler;
    return {};
}

_ACTIONHANDLER CVUIMapManager::GetActionHandler(UINT keyCode, CString module)
{
    return Find(m_modules, m_dedicated, keyCode, module, ui_map_manager::LiveModifierSum());
}

_ACTIONHANDLER CVUIMapManager::GetFallbackActionHandler(UINT keyCode, CString module)
{
    return Find(m_fallbackModules, m_fallbackDedicated, keyCode, module, ui_map_manager::LiveModifierSum());
}

_ACTIONHANDLER CVUIMapManager::GetActionOfKey(UINT modifierSum, UINT keyCode, CString module)
{
    const UINT sum = ((modifierSum & 0x10) != 0 ? 0x10u : 0u) + ((modifierSum & 0x11) == 0x11 ? 0x11u : 0u) +
                     ((modifierSum & 0x12) == 0x12 ? 0x12u : 0u);
    return Find(m_modules, m_dedicated, keyCode, module, sum);
}

_KEYIDMAP* CVUIMapManager::FindActionByKey(UINT keyCode, CString module)
{
    KeyList* list = GetModuleActions(module);
    if (list == nullptr || keyCode == 0)
        return nullptr;
    for (const auto& entry : *list)
        if (entry->keyCode == keyCode)
            return entry.get();
    return nullptr;
}

CVUIMapManager::KeyList* CVUIMapManager::GetModuleActions(CString module)
{
    const auto found = m_modules.find(std::wstring(module.GetString()));
    return found != m_modules.end() ? found->second.get() : nullptr;
}

void CVUIMapManager::SetActionEntry(const _KEYIDMAP& entry)
{
    KeyList* list = GetModuleActions(entry.Pair().moduleName);
    if (list == nullptr)
        return;
    for (auto& own : *list) {
        if (own->Pair().actionId != entry.Pair().actionId)
            continue;
        for (UINT i = 0; i < own->pairCount && i < entry.pairCount; ++i)
            own->pairs[i] = entry.pairs[i];
        return;
    }
}

void CVUIMapManager::ClearActionKey(const _KEYIDMAP& entry)
{
    if (KeyList* list = GetModuleActions(entry.Pair().moduleName))
        for (auto& own : *list)
            if (own->Pair().actionId == entry.Pair().actionId)
                own->keyCode = 0;
}

// Frees the entries, so pointers from FindActionByKey and GetModuleActions dangle afterwards. Only
// after this can a module be registered again, as Register skips names already present.
int CVUIMapManager::ClearKeyMap()
{
    m_modules.clear();
    m_fallbackModules.clear();
    m_moduleNames.clear();
    m_pendingMap.Release();
    m_dedicated.clear();
    m_fallbackDedicated.clear();
    return 0;
}

void CVUIMapManager::Register(ModuleMap& modules, KeyList& dedicated, bool listed, const _ACTIONINFO* actions,
                              int count, const CString& module, const UINT* keys)
{
    if (actions == nullptr || keys == nullptr || count <= 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    const bool isDedicated = module == ui_map_manager::kDedicated;
    KeyList* list = &dedicated;
    if (!isDedicated) {
        auto& slot = modules[std::wstring(module.GetString())];
        if (slot)
            return; // one registration per module until the map is cleared
        // The table is created before the actions are looked at, so a module whose actions all
        // lack a handler still occupies its name with an empty table.
        slot = std::make_unique<KeyList>();
        list = slot.get();
        // Only listed names reach the user's ui_map: WriteKeyMap and LoadUserKeyMap walk
        // m_moduleNames, so fallback and dedicated tables are not written from there.
        if (listed)
            m_moduleNames.push_back(module);
    }
    for (int i = 0; i < count; ++i) {
        const _ACTIONINFO& action = actions[i];
        if (!action.Handler().IsSet())
            continue;
        // The incoming word has its halves the other way round from a key code: 0x00740033 is key
        // 0x74 with sum 0x33, and for a dedicated action it becomes 0x00120074.
        const UINT sum = keys[i] & 0xFFFF;
        const UINT key = keys[i] >> 16;
        const UINT modifier = isDedicated ? ui_map_manager::DedicatedModifier(sum) : ui_map_manager::PlainModifier(sum);
        // The pair keeps action.moduleName while the table is filed under the module argument;
        // SetActionEntry and ClearActionKey find the table by the pair's name, so they reach the
        // entry only where the two agree.
        const _IDMODULEPAIR pair(static_cast<int>(action.actionId), action.Handler(), action.moduleName, action.caption);
        list->push_back(std::make_unique<_KEYIDMAP>(key | (modifier << 16), isDedicated ? sum : 0, pair));
    }
}

int CVUIMapManager::AddActions(_ACTIONINFO* actions, int count, CString module, UINT* keys)
{
    Register(m_modules, m_dedicated, true, actions, count, module, keys);
    return 1;
}

int CVUIMapManager::AddFallbackActions(_ACTIONINFO* actions, int count, CString module, UINT* keys)
{
    Register(m_fallbackModules, m_fallbackDedicated, false, actions, count, module, keys);
    return 1;
}

// The user's bindings must come last: ApplyUserBinding creates a table for a module it doesn't
// find, and Register would then skip that module's own actions. MigrateMammoKeys has to precede
// LoadUserKeyMap so that the rows it copies are read in the same run.
int CVUIMapManager::LoadKeyMap()
{
    RegisterSystemActions();
    RegisterDedicatedHotKeys();
    MigrateMammoKeys();
    RegisterPluginActions();
    if (auto* studyList = static_cast<IXCommonModule*>(GetViewerObject(corbant::kGlobalStudyListModule))) {
        int viewerWide = 0;
        studyList->Request(ui_map_manager::kUserConfigRequest, nullptr, nullptr, &viewerWide);
        CXQuenrrAdarov::SetReportViewerVariant(viewerWide);
    }
    LoadUserKeyMap();
    if (m_modified != 0)
        if (auto* settings = static_cast<IXSettingManager*>(GetViewerObject(corbant::kGlobalSettingManager)))
            settings->SaveSetting();
    return 1;
}
