// The relation manager (viewer object 5002): what each relation id links, its data units,
// parameters, views and engines by index. The wiring of views to their windows and of tool
// windows waits for the view-model work.
#pragma once

#include "api/host/IVRelationManager.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/module/StandInJournal.h"

#include <map>
#include <utility>

class CVDataUnit;

class HALVEX_EXPORT CVRelationManager : public IVRelationManager {
public:
    IVParameter* GetRelationParameter(int relationID, int index) override;
    IVData* GetRelationData(int relationID, int index) override;
    void SetRelationData(int relationID, IVData* data, int index) override;
    int FindFirstRelationOf(void* entity) override;
    int FindNextRelationOf(void* entity) override;
    CWnd* GetRelationViewOf(void* entity, int index) override
    {
        NoteStandInCall("CVRelationManager::GetRelationViewOf");
        return nullptr;
    }
    CVView* GetRelationView(int relationID, int index) override;
    void SetRelationParameter(int relationID, IVParameter* parameter, int index) override;
    void SetRelationView(int relationID, CVView* view, int index) override;
    void SetRelationEngine(int relationID, IVEngine* engine, int index) override;
    IVData* GetRelatedDataUnit(IVRelationEntity* entity, int index) override;

    // Replaces the relation's data unit and wires the relation's engines to it; null unbinds.
    void SetDataUnit(int relationID, CVDataUnit* unit, int index);
    // Stores the data unit without the wiring (a saved state follows).
    void AttachDataUnit(int relationID, CVDataUnit* unit, int index);
    // The data unit held for the entity's relation id; null when none.
    CVDataUnit* GetDataUnit(IVRelationEntity* entity, int index);
    // Drops every link of the relation.
    void UnregisterID(int relationID);

private:
    using Key = std::pair<int, int>;
    void Wire(int relationID, IVData* data, unsigned int type);

    std::map<Key, IVData*> m_data;
    std::map<Key, IVParameter*> m_parameters;
    std::map<Key, CVView*> m_views;
    std::map<Key, IVEngine*> m_engines;
    void* m_searchEntity = nullptr;
    int m_lastFound = -1;
};
