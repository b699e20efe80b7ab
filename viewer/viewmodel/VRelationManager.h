// The relation manager (viewer object 5002); it holds no relation until the view-model work lands.
#pragma once

#include "api/host/IVRelationManager.h"
#include "viewer/module/StandInJournal.h"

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
};
