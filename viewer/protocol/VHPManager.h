// The hanging-protocol manager (viewer object 5011), as far as the layout manager asks it:
// the per-monitor protocol keys and the lists of station AE titles, modalities and body parts
// that the server gives, each a map from an id to a text.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/module/StandInJournal.h"

#include <map>

class CVHP;

namespace corbant {
constexpr int kViewerHPManager = 5011;
} // namespace corbant

class HALVEX_EXPORT CVHPManager {
public:
    virtual ~CVHPManager() = default;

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
    virtual CVHP* GetCurrentHP() { return nullptr; }
    virtual CVHP* GetCurrentHPinMonitor(int /*monitor*/) { return nullptr; }
    // Drops the current protocol of every monitor in favour of the default layout.
    virtual void SetDefaultLayout() { ++m_nDefaultLayouts; }
    int GetDefaultLayoutCount() const { return m_nDefaultLayouts; }

    // The protocol work itself comes later; the module's start and end are noted.
    void SetWataObject(void* /*window*/) { NoteStandInCall("CVHPManager::SetWataObject"); }
    int UnInitialize()
    {
        NoteStandInCall("CVHPManager::UnInitialize");
        return 1;
    }

private:
    static int Walk(const std::map<int, CString>& entries, int position, int* id, CString* text);

    std::map<int, CString> m_aeTitles;
    std::map<int, CString> m_modalities;
    std::map<int, CString> m_bodyParts;
    int m_nHPKeys = 0;
    int m_nDefaultLayouts = 0;
};
