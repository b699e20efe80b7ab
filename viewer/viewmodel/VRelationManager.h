// The relation manager (viewer object 5002): relations by id with their view, windows, data
// units, parameters and engines by index.
#pragma once

#include "api/host/IVRelationManager.h"
#include "viewer/module/HalvexExport.h"
#include "api/framework/StandInJournal.h"

#include <map>
#include <utility>

class CVDataUnit;

class HALVEX_EXPORT CVRelationManager : public IVRelationManager {
public:
    IVParameter* GetRelationParameter(int relationID, int index) override;
    IVData* GetRelationData(int relationID, int index) override;
    // The data that leaves gets ProcessRelation(2, engine), the one that enters (1, engine),
    // for each engine of the relation.
    void SetRelationData(int relationID, IVData* data, int index) override;
    // Over the relations that hold the entity as data.
    int FindFirstRelationOf(void* entity) override;
    int FindNextRelationOf(void* entity) override;
    CWnd* GetRelationViewOf(void* entity, int index) override
    {
        NoteStandInCall("CVRelationManager::GetRelationViewOf");
        return nullptr;
    }

    // Relations by id, each with its view and the windows held for it.
    using IVRelationManager::GetRelatedWnd;
    // A new, empty relation; ids start at 1.
    int NewRelation();
    void UnregisterID(int relationID);
    int HasRelation(int relationID) const { return m_relations.count(relationID) != 0 ? 1 : 0; }
    void SetRelationView(int relationID, CVView* view, int index) override;
    CVView* GetRelationView(int relationID, int index) override;
    // Gives the window the id and holds it at the index.
    void SetRelatedWnd(int relationID, CWnd* window, int index);
    CWnd* GetRelatedWnd(int relationID, int index) const;
    // Drops the window from every relation.
    void RemoveWnd(CWnd* window);
    // The relation of an entity as views, windows, parameter sets and data see it: by the
    // relation id the entity was given when it joined.
    int GetRelatedWndCount(IVRelationEntity* entity) override;
    CVWnd* GetRelatedWnd(IVRelationEntity* entity, int index) override;
    CVView* GetRelatedView(IVRelationEntity* entity, int index) override;
    IVParameter* GetRelatedParameter(IVRelationEntity* entity, int index) override;

private:
    struct Relation {
        CVView* view = nullptr;
        std::map<int, CWnd*> windows;
    };
    std::map<int, Relation> m_relations;
    int m_nextID = 1;

public:
    void SetRelationParameter(int relationID, IVParameter* parameter, int index) override;
    void SetRelationEngine(int relationID, IVEngine* engine, int index) override;
    IVEngine* GetRelatedEngine(int relationID, int index) override;
    void SetRelationToolWindow(int relationID, CWnd* toolWindow, int index) override;
    CWnd* GetRelationToolWindow(int relationID, int index) override;
    IVData* GetRelatedDataUnit(IVRelationEntity* entity, int index) override;
    // Replaces the relation's data unit and wires the relation's engines to it; null unbinds.
    virtual void SetDataUnit(int relationID, CVDataUnit* unit, int index);
    // Stores the data unit without the wiring (a saved state follows).
    virtual void AttachDataUnit(int relationID, CVDataUnit* unit, int index);
    // The data unit held for the entity's relation id; null when none.
    virtual CVDataUnit* GetDataUnit(IVRelationEntity* entity, int index);

private:
    using LinkKey = std::pair<int, int>;
    void WireData(int relationID, IVData* data, unsigned int type);
    void DropLinks(int relationID);

    std::map<LinkKey, IVData*> m_data;
    std::map<LinkKey, IVParameter*> m_parameters;
    std::map<LinkKey, IVEngine*> m_engines;
    std::map<LinkKey, CWnd*> m_toolWindows;
    void* m_searchEntity = nullptr;
    int m_lastFound = -1;

public:
    // The image receivers by relation id, as views register them; a receiver is not owned.
    IVImageReceiver* GetEntity(int relationID, int index) override
    {
        const auto found = m_entities.find(relationID);
        return index == 0 && found != m_entities.end() ? found->second : nullptr;
    }
    void RegisterEntity(int relationID, IVImageReceiver* entity) { m_entities[relationID] = entity; }
    void UnregisterEntity(int relationID) { m_entities.erase(relationID); }

private:
    std::map<int, IVImageReceiver*> m_entities;
};
