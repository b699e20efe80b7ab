// The relation manager (viewer object 5002); it holds no relation until the view-model work lands.
#pragma once

#include "api/host/IVRelationManager.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/module/StandInJournal.h"

#include <map>

class HALVEX_EXPORT CVRelationManager : public IVRelationManager {
public:
    IVParameter* GetRelationParameter(int relationID, int index) override
    {
        NoteStandInCall("CVRelationManager::GetRelationParameter");
        return nullptr;
    }
    IVData* GetRelationData(int relationID, int index) override
    {
        NoteStandInCall("CVRelationManager::GetRelationData");
        return nullptr;
    }
    void SetRelationData(int relationID, IVData* data, int index) override { NoteStandInCall("CVRelationManager::SetRelationData"); }
    int FindFirstRelationOf(void* entity) override
    {
        NoteStandInCall("CVRelationManager::FindFirstRelationOf");
        return -1;
    }
    int FindNextRelationOf(void* entity) override
    {
        NoteStandInCall("CVRelationManager::FindNextRelationOf");
        return -1;
    }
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

private:
    struct Relation {
        CVView* view = nullptr;
        std::map<int, CWnd*> windows;
    };
    std::map<int, Relation> m_relations;
    int m_nextID = 1;
};
