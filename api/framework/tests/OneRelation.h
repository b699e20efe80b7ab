// A relation manager of one relation (id 1) that holds the given root parameter and data unit.
#pragma once

#include "api/host/IVRelationManager.h"

class OneRelation : public IVRelationManager {
public:
    IVParameter* GetRelationParameter(int, int) override { return nullptr; }
    IVData* GetRelationData(int relation, int index) override { return relation == 1 && index == 0 ? data : nullptr; }
    void SetRelationData(int, IVData*, int) override {}
    int FindFirstRelationOf(void* entity) override { return entity == root ? 1 : -1; }
    int FindNextRelationOf(void*) override { return -1; }
    CWnd* GetRelationViewOf(void*, int) override { return nullptr; }
    void* root = nullptr;
    IVData* data = nullptr;
};
