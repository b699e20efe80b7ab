// The relation manager (viewer object 5002); it holds no relation until the view-model work lands.
#pragma once

#include "api/host/IVRelationManager.h"
#include "viewer/module/StandInJournal.h"

#include <map>

class CVRelationManager : public IVRelationManager {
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
