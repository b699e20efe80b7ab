// The walks over the relations that hold an entity. One cursor of each kind serves the whole
// manager; a walk that has run out starts again from the first relation.
#include "viewer/viewmodel/VRelationManager.h"

#include "api/framework/IVRelationEntity.h"
#include "viewer/viewmodel/VRelation.h"

int CVRelationManager::FindRelationOf(IVRelationEntity* entity, int startId) const
{
    if (entity == nullptr)
        return -1;
    // Deleted ids are looked up too: the walk counts ids, not relations.
    for (unsigned int id = startId < 1 ? 1u : static_cast<unsigned int>(startId); id <= m_lastID; ++id) {
        const CVRelation* relation = Find(static_cast<int>(id));
        if (relation != nullptr && relation->FindEntity(entity) != 0)
            return static_cast<int>(id);
    }
    return -1;
}

int CVRelationManager::GetFirstRelationID(IVRelationEntity* entity)
{
    m_relationCursor = -1;
    return GetNextRelationID(entity);
}

int CVRelationManager::GetNextRelationID(IVRelationEntity* entity)
{
    m_relationCursor = FindRelationOf(entity, m_relationCursor + 1);
    return m_relationCursor < 0 ? -1 : m_relationCursor;
}

CVParameter* CVRelationManager::ParamSetOfDataIn(int id, IVRelationEntity* entity) const
{
    const CVRelation* relation = id < 0 ? nullptr : Find(id);
    return relation != nullptr ? relation->GetParamSetAt(relation->IndexOfData(entity)) : nullptr;
}

CVParameter* CVRelationManager::GetFirstParamSetOfData(IVRelationEntity* entity)
{
    m_paramSetCursor = -1;
    return GetNextParamSetOfData(entity);
}

CVParameter* CVRelationManager::GetNextParamSetOfData(IVRelationEntity* entity)
{
    m_paramSetCursor = FindRelationOf(entity, m_paramSetCursor + 1);
    return ParamSetOfDataIn(m_paramSetCursor, entity);
}
