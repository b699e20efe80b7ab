// A relation manager of one relation (id 1) that holds the given root parameter and data unit.
#pragma once

#include "api/host/IVRelationManager.h"

class OneRelation : public IVRelationManager {
public:
    IVData* GetData(int relation, int index) override { return relation == 1 && index == 0 ? data : nullptr; }
    int GetFirstRelationID(IVRelationEntity* entity) override { return entity == root ? 1 : -1; }
    void* root = nullptr;
    IVData* data = nullptr;
};
