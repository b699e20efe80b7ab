// The UI map manager (viewer object 5018): the key map from keys to actions and from an action
// to its two handlers per section. Until the toolbox work lands the map holds only what is
// bound into it, and building the map does nothing.
#pragma once

#include "api/host/IVUIMapManager.h"
#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/StandInJournal.h"

#include <vector>

class CVUIMapManager : public IVUIMapManager {
public:
    int RegisterActionTable(_ACTIONINFO* actions, int count, CString module, UINT* keys) override
    {
        NoteStandInCall("CVUIMapManager::RegisterActionTable");
        return 0;
    }
    int BuildKeyMap()
    {
        NoteStandInCall("CVUIMapManager::BuildKeyMap");
        return 1;
    }
    int Shutdown()
    {
        NoteStandInCall("CVUIMapManager::Shutdown");
        return 1;
    }

    // A handler runs on an object: the hot-key action processor, or a function unit's handler
    // object; its result is the key's.
    using PFN_KEY_HANDLER = int (*)(void* object, void* first, void* second);

    // The action of a key (modifiers in the high word); 0 for none.
    UINT GetAction(UINT combinedKey, UINT keyData) const
    {
        for (const Binding& binding : m_bindings)
            if (binding.key == combinedKey)
                return binding.action;
        return 0;
    }
    PFN_KEY_HANDLER GetHandler(UINT action, const CString& section) const { return Find(action, section, false); }
    PFN_KEY_HANDLER GetSecondHandler(UINT action, const CString& section) const { return Find(action, section, true); }
    // What the built key map holds for one key in one section.
    void SetKeyBinding(UINT combinedKey, UINT action, const CString& section, PFN_KEY_HANDLER first,
                       PFN_KEY_HANDLER second)
    {
        m_bindings.push_back({combinedKey, action, section, first, second});
    }
    void ClearKeyBindings() { m_bindings.clear(); }

private:
    struct Binding {
        UINT key;
        UINT action;
        CString section;
        PFN_KEY_HANDLER first;
        PFN_KEY_HANDLER second;
    };
    PFN_KEY_HANDLER Find(UINT action, const CString& section, bool second) const
    {
        for (const Binding& binding : m_bindings)
            if (binding.action == action && binding.section == section)
                return second ? binding.second : binding.first;
        return nullptr;
    }
    std::vector<Binding> m_bindings;
};
