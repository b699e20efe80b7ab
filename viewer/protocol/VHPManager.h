// The hanging-protocol manager (viewer object 5011), as far as the layout manager asks it:
// the protocols it holds, the current one overall and per monitor, the per-monitor protocol keys and the lists of station AE titles, modalities and body parts
// that the server gives, each a map from an id to a text.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "api/framework/StandInJournal.h"

#include <map>
#include <memory>
#include <vector>

class CVHP;

namespace corbant {
constexpr int kViewerHPManager = 5011;
} // namespace corbant

class HALVEX_EXPORT CVHPManager {
public:
    CVHPManager();
    virtual ~CVHPManager();
    CVHPManager(const CVHPManager&) = delete;
    CVHPManager& operator=(const CVHPManager&) = delete;

    // One entry per call from position 0 on; 0 when the walk ends, the last entry coming with
    // that call (an empty text when the list is empty).
    int GetAETitle(int position, int* id, CString* text) const { return Walk(m_aeTitles, position, id, text); }
    int GetModality(int position, int* id, CString* text) const { return Walk(m_modalities, position, id, text); }
    int GetBodypart(int position, int* id, CString* text) const { return Walk(m_bodyParts, position, id, text); }
    void SetAETitles(std::map<int, CString> entries) { m_aeTitles = std::move(entries); }
    void SetModalities(std::map<int, CString> entries) { m_modalities = std::move(entries); }
    void SetBodyparts(std::map<int, CString> entries) { m_bodyParts = std::move(entries); }

    // The protocol key of one more monitor.
    virtual void CreateHPKey() { ++m_nHPKeys; }
    int GetHPKeyCount() const { return m_nHPKeys; }
    virtual CVHP* GetCurrentHP() { return m_pCurrent; }
    virtual CVHP* GetCurrentHPinMonitor(int monitor);
    // Drops the current protocol of every monitor in favour of the default layout.
    virtual void SetDefaultLayout();
    int GetDefaultLayoutCount() const { return m_nDefaultLayouts; }

    // The protocol work itself comes later; the module's start and end are noted.
    void SetWataObject(void* /*window*/) { NoteStandInCall("CVHPManager::SetWataObject"); }
    int UnInitialize()
    {
        NoteStandInCall("CVHPManager::UnInitialize");
        return 1;
    }

    // The protocol being created and not yet stored (null when none); the manager owns it.
    CVHP* GetNewHP() const { return m_pNewHP.get(); }
    void SetNewHP(std::unique_ptr<CVHP> protocol);

    // The protocols the manager holds, in the order they were added; it owns them.
    void AddHP(std::unique_ptr<CVHP> protocol);
    void RemoveAllHP();
    int GetHPCount() const { return static_cast<int>(m_protocols.size()); }
    CVHP* GetHPAt(int index) const;
    // The protocol of that key (its "UID"), or null.
    CVHP* FindHP(int key) const;
    // Makes the protocol of that key current; 0 (nothing changed) when none has it.
    int SetCurrentHP(int key, int notify);
    // That protocol current on one monitor; the key -1 clears it. 0 for a negative monitor
    // or an unknown key.
    int SetCurrentHPinMonitor(int monitor, int key, int notify);
    // A value of the current protocol, or of the protocol of a monitor, by type code (`a`
    // and `b` as CVHP::GetValue takes them); 0 and nothing changed when there is none.
    int GetHP(int code, void* a, void* b);
    int GetHP(int monitor, int code, void* a, void* b);
    int SetHP(int code, void* a, void* b);

private:
    static int Walk(const std::map<int, CString>& entries, int position, int* id, CString* text);
    static int Forward(CVHP* protocol, int code, void* a, void* b);

    std::map<int, CString> m_aeTitles;
    std::map<int, CString> m_modalities;
    std::map<int, CString> m_bodyParts;
    int m_nHPKeys = 0;
    int m_nDefaultLayouts = 0;
    std::vector<std::unique_ptr<CVHP>> m_protocols;
    std::unique_ptr<CVHP> m_pNewHP;
    CVHP* m_pCurrent = nullptr;
    std::map<int, CVHP*> m_monitorProtocols;
};
