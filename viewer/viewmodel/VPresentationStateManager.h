// The presentation-state manager (viewer object 5021): saved states of data units and function
// units as memory files by key, which series of a study each frame showed, and per study the
// layout presentation maps of the monitors by monitor position.
#pragma once

#include "api/host/ObjectIds.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/StudyPresentationMap.h"

#include <map>
#include <memory>
#include <utility>

class CMemFile;
class CVPresentationMap;
class CVPresentationStateAgent;

class HALVEX_EXPORT CVPresentationStateManager {
public:
    CVPresentationStateManager();
    ~CVPresentationStateManager();
    CVPresentationStateManager(const CVPresentationStateManager&) = delete;
    CVPresentationStateManager& operator=(const CVPresentationStateManager&) = delete;

    // A new agent over a new memory file (grow size 1024) that the manager keeps until the
    // agent is stored.
    std::unique_ptr<CVPresentationStateAgent> NewPresentationStateAgent();
    // Stores the agent's file under the key, replacing a file stored before; 2, or 0 for an
    // agent this manager did not make.
    int AddPresentationState(std::unique_ptr<CVPresentationStateAgent> agent, CString key);
    // Points the agent at the file stored under the key when the key names a kind of state the
    // manager hands out (by its ending); 1, else 0.
    int OpenPresentation(CVPresentationStateAgent* agent, CString key);
    int RemovePresentationFile(CString key);
    // Takes the file and keeps it under the key, freeing one kept there before; 2.
    int StorePresentationFile(CString key, std::unique_ptr<CMemFile> file);
    // Frees every kept file; 2.
    int ClearPresentationFiles();
    // 1 when a study presentation or a state file is stored under the key.
    int HasPresentation(CString key) const;
    // Whether a key of that ending is handed out by OpenPresentation.
    static bool IsPresentationKey(const CString& key);

    void SetSeriesMemo(CString key, CString studyUID, CString seriesKey);
    // 0 when nothing was remembered under the key.
    int GetSeriesMemo(CString key, CString& studyUID, CString& seriesKey) const;

    // Keeps the layout manager's state as the study's presentation (replacing an older one and
    // its texts) and makes the study current for the monitors' layout presentations, which
    // restart with the next registration; 2, or 0 in layout mode 1, which keeps nothing.
    int NewStudyPresentation(CString studyUID);
    // The layout manager restores the presentation stored under the key; 2 in every case.
    int LoadPresentation(CString studyKey);
    // Frees the study presentation and the texts kept under the key; 2.
    int RemovePresentation(CString studyKey);
    // Frees the layout presentations of the study's monitors; 2.
    int ClearStudyPresentations(CString studyKey);
    // The study's presentation as NewStudyPresentation kept it; null when none.
    const StudyPresentationMap* FindStudyPresentation(const CString& studyUID) const;

    // Layout presentations. Maps handed out belong to the caller until it registers them with
    // AddLayoutPresentation; registered maps belong to the manager.
    CVPresentationMap* CreatePresentationMap();
    int AddLayoutPresentation(int monitorIndex, CVPresentationMap* map);
    CVPresentationMap* ClearLayoutPresentation(CString studyUID, int monitorIndex);
    CVPresentationMap* LoadLayoutPresentation(CString studyUID, int position) const;
    int FindLayoutPresentation(CString studyUID, int monitorIndex, const CVPresentationMap* map) const;
    int RemoveLayoutPresentation(CString studyUID, int monitorIndex, CVPresentationMap* map);
    // Whether any study's list holds the map.
    bool HoldsLayoutPresentation(const CVPresentationMap* map) const;

private:
    using LayoutList = std::map<int, std::unique_ptr<CVPresentationMap>>;
    std::unique_ptr<CVPresentationMap> TakeHeld(const CVPresentationMap* map);
    // The virtual monitors forget the maps before the list frees them: another monitor than the
    // caller may still show one.
    static void ForgetLayoutMap(CVPresentationMap* map);
    static void ForgetLayoutMaps(const LayoutList& list);

    std::map<CString, std::unique_ptr<CMemFile>> m_states;
    std::map<const CVPresentationStateAgent*, std::unique_ptr<CMemFile>> m_pending;
    std::map<CString, std::pair<CString, CString>> m_seriesMemos;
    std::map<CString, LayoutList> m_layouts;
    std::map<CString, StudyPresentationMap> m_studyPresentations;
    CString m_strCurrentStudyUID;
    bool m_bNewPresentation = false;
public:
    // Frees every stored state, series memo and layout presentation map; 2.
    int RemoveAllPresentations();

public:
    // Short texts kept per key and name (the series key a study showed on a monitor).
    void SetPresentationKey(CString key, CString name, CString text);
    // Empty when nothing is stored under the key and name.
    CString LookupPresentationKey(CString key, CString name) const;

private:
    std::map<CString, std::map<CString, CString>> m_presentationTexts;
};
