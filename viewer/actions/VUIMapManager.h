// The viewer's key map (viewer object 5018): for every module ("SYSTEM", a plug-in's module
// such as "2D", "DEDICATED_HOTKEY") the declared actions with the key bound to each, the
// lookups of the key dispatch, and the user's own bindings under General / ui_map of the
// viewer configuration. A dedicated key is told apart by its modifier sum (Shift 0x10, Ctrl
// 0x11, Alt 0x12 added), as its one-modifier key code alone would collide.
#pragma once

#include "api/host/IVUIMapManager.h"
#include "base/CString.h"
#include "base/Types.h"
#include "viewer/actions/VKeyIdMap.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class HALVEX_EXPORT CVUIMapManager : public IVUIMapManager {
public:
    using KeyList = std::vector<std::unique_ptr<_KEYIDMAP>>;

    CVUIMapManager() = default;
    ~CVUIMapManager() override;
    CVUIMapManager(const CVUIMapManager&) = delete;
    CVUIMapManager& operator=(const CVUIMapManager&) = delete;

    UINT GetKeyCode(UINT key, UINT repeat, UINT flags) override;
    UINT GetActionKeyCode(int actionId, CString module) override;
    void GetActionKeyText(CString& text, int actionId, CString module) override;
    _ACTIONHANDLER GetActionHandler(UINT keyCode, CString module) override;
    int LoadKeyMap() override;
    int ClearKeyMap() override;
    int AddActions(_ACTIONINFO* actions, int count, CString module, UINT* keys) override;
    int AddFallbackActions(_ACTIONINFO* actions, int count, CString module, UINT* keys) override;
    _ACTIONHANDLER GetFallbackActionHandler(UINT keyCode, CString module) override;

    // The key code of a key for that modifier sum instead of the live keyboard.
    static UINT MakeKeyCode(UINT modifierSum, UINT key, UINT repeat, UINT flags);
    _ACTIONHANDLER GetActionOfKey(UINT modifierSum, UINT keyCode, CString module);
    _KEYIDMAP* FindActionByKey(UINT keyCode, CString module);
    _KEYIDMAP* FindSystemActionByKey(UINT keyCode) { return FindActionByKey(keyCode, L"SYSTEM"); }
    KeyList* GetModuleActions(CString module);
    void SetActionEntry(const _KEYIDMAP& entry);
    void ClearActionKey(const _KEYIDMAP& entry);

    // The catalogue's three sources.
    void RegisterSystemActions();
    void RegisterPluginActions();

    // The user key map.
    int WriteKeyMap();
    int SaveKeyMap();
    int ResetUserKeyMap();
    void LoadUserKeyMap();
    void ApplyUserBinding(IXMLDOMNodePtr binding);
    void MigrateMammoKeys();

    const std::vector<CString>& GetModuleNames() const { return m_moduleNames; }
    int IsModified() const { return m_modified; }
    // The bindings WriteKeyMap built, until SaveKeyMap hands them over.
    IXMLDOMNodePtr GetPendingKeyMap() const { return m_pendingMap; }

private:
    using ModuleMap = std::map<std::wstring, std::unique_ptr<KeyList>>;

    void Register(ModuleMap& modules, KeyList& dedicated, bool listed, const _ACTIONINFO* actions, int count,
                  const CString& module, const UINT* keys);
    _ACTIONHANDLER Find(const ModuleMap& modules, const KeyList& dedicated, UINT keyCode, const CString& module,
                        UINT modifierSum) const;
    void PutUserKeyMap(IXMLDOMNodePtr uiMap);

    ModuleMap m_modules;
    std::vector<CString> m_moduleNames;
    std::mutex m_lock;
    int m_modified = 0;
    IXMLDOMNodePtr m_pendingMap;
    ModuleMap m_fallbackModules;
    KeyList m_dedicated;
    KeyList m_fallbackDedicated;
};

// The viewer text of that id.
HALVEX_EXPORT CString LoadViewerString(unsigned int id);
// The dedicated keypad's actions, registered with the key map of the viewer-object lookup.
HALVEX_EXPORT void RegisterDedicatedHotKeys();
