/*
 * Keeps the relations by id and answers lookups that start from an id or from an entity that
 * carries one. An entity lookup reads the id out of the entity and then goes through the map,
 * which is why the setters write the id into a member as they store it. CreateRelation comes
 * first, since the setters do nothing for an id without a relation. The map owns the relations,
 * but the relations do not own their members. The setters here only store; tying data to engines,
 * views and parameter sets is done in VRelationManagerData.cpp.
 */
#include "viewer/viewmodel/VRelationManager.h"

#include "api/framework/VParameter.h"
#include "api/host/IVImageReceiver.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VRenderer.h"
#include "api/study/IVData.h"
#include "viewer/viewmodel/VRelation.h"

namespace vrelationmanagerstore {

// Gives a member that is not null the relation's id before it is stored.
void GiveRelationID(IVRelationEntity* member, int id)
{
    // Null is a valid member for the setters: it empties a slot and has no id to receive.
    if (member != nullptr)
        member->SetRelationID(id);
}

} // namespace vrelationmanagerstore

using vrelationmanagerstore::GiveRelationID;

CVRelationManager::CVRelationManager() = default;

// The header only declares CVRelation, so the destructor, which frees the relations through
// unique_ptr, must be defined here, where the type is complete.
CVRelationManager::~CVRelationManager() = default;

CVRelation* CVRelationManager::Find(int id) const
{
    // A plain find, not operator[]: indexing with an unknown id would insert a null relation,
    // which RemoveWndFromRelations would then dereference.
    const auto found = m_relations.find(id);
    return found == m_relations.end() ? nullptr : found->second.get();
}

CVRelation* CVRelationManager::Find(IVRelationEntity* entity) const
{
    // Goes by the id the entity carries and does not search the lists: a window stored in relation
    // 3 and then in relation 5 resolves to 5. Members that left carry 0, which finds nothing
    // because ids start at 1.
    return entity != nullptr ? Find(entity->GetRelationID()) : nullptr;
}

CVWnd* CVRelationManager::GetWnd(int id, int index)
{
    const CVRelation* relation = Find(id);
    // Null can mean an unknown id, an index outside the list or an emptied slot.
    return relation != nullptr ? relation->GetWndAt(index) : nullptr;
}

CVWnd* CVRelationManager::GetWnd(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? GetWnd(entity->GetRelationID(), index) : nullptr;
}

CVView* CVRelationManager::GetView(int id, int index)
{
    const CVRelation* relation = Find(id);
    return relation != nullptr ? relation->GetViewAt(index) : nullptr;
}

CVView* CVRelationManager::GetView(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? GetView(entity->GetRelationID(), index) : nullptr;
}

CVRenderer* CVRelationManager::GetEngine(int id, int index)
{
    const CVRelation* relation = Find(id);
    return relation != nullptr ? relation->GetEngineAt(index) : nullptr;
}

CVRenderer* CVRelationManager::GetEngine(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? GetEngine(entity->GetRelationID(), index) : nullptr;
}

CVParameter* CVRelationManager::GetParamSet(int id, int index)
{
    const CVRelation* relation = Find(id);
    return relation != nullptr ? relation->GetParamSetAt(index) : nullptr;
}

CVParameter* CVRelationManager::GetParamSet(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? GetParamSet(entity->GetRelationID(), index) : nullptr;
}

IVData* CVRelationManager::GetData(int id, int index)
{
    const CVRelation* relation = Find(id);
    return relation != nullptr ? relation->GetDataAt(index) : nullptr;
}

IVData* CVRelationManager::GetData(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? GetData(entity->GetRelationID(), index) : nullptr;
}

CVWndFUToolBase* CVRelationManager::GetToolWnd(int id, int index)
{
    const CVRelation* relation = Find(id);
    return relation != nullptr ? relation->GetToolWndAt(index) : nullptr;
}

CVWndFUToolBase* CVRelationManager::GetToolWnd(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? GetToolWnd(entity->GetRelationID(), index) : nullptr;
}

int CVRelationManager::GetWndCount(IVRelationEntity* entity)
{
    const CVRelation* relation = Find(entity);
    // Emptied slots are counted too, so a walk up to this count can meet null entries.
    return relation != nullptr ? relation->GetWndCount() : 0;
}

int CVRelationManager::GetViewCount(IVRelationEntity* entity)
{
    const CVRelation* relation = Find(entity);
    return relation != nullptr ? relation->GetViewCount() : 0;
}

int CVRelationManager::GetEngineCount(IVRelationEntity* entity)
{
    const CVRelation* relation = Find(entity);
    return relation != nullptr ? relation->GetEngineCount() : 0;
}

int CVRelationManager::GetParamSetCount(IVRelationEntity* entity)
{
    const CVRelation* relation = Find(entity);
    return relation != nullptr ? relation->GetParamSetCount() : 0;
}

int CVRelationManager::GetDataCount(IVRelationEntity* entity)
{
    const CVRelation* relation = Find(entity);
    return relation != nullptr ? relation->GetDataCount() : 0;
}

int CVRelationManager::GetToolWndCount(IVRelationEntity* entity)
{
    const CVRelation* relation = Find(entity);
    return relation != nullptr ? relation->GetToolWndCount() : 0;
}

int CVRelationManager::SetWnd(int id, CVWnd* window, int index)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    GiveRelationID(window, id);
    // The result is the index really used: with two windows in the list, index 1 replaces the
    // second, while 5 or -1 appends and returns 2.
    return relation->SetWndAt(window, index);
}

int CVRelationManager::SetView(int id, CVView* view, int index)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    GiveRelationID(view, id);
    return relation->SetViewAt(view, index);
}

int CVRelationManager::SetParamSet(int id, CVParameter* paramSet, int index)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    GiveRelationID(paramSet, id);
    // Data already in the relation is not linked to this set here; linking happens when data is
    // set or added.
    return relation->SetParamSetAt(paramSet, index);
}

int CVRelationManager::SetToolWnd(int id, CVWndFUToolBase* toolWnd, int index)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    GiveRelationID(toolWnd, id);
    return relation->SetToolWndAt(toolWnd, index);
}

int CVRelationManager::AddParamSet(int id, CVParameter* paramSet)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    GiveRelationID(paramSet, id);
    // The count is one past the last index, so the set is appended: with two sets present it lands
    // at index 2. Data that AddDataAt later stores at index 2 is linked to this set.
    return relation->SetParamSetAt(paramSet, relation->GetParamSetCount());
}

int CVRelationManager::GetDataIndex(IVRelationEntity* entity)
{
    const CVRelation* relation = Find(entity);
    // An entity whose relation does not list it as data, such as a view, gives -1; without a
    // relation the answer is 0.
    return relation != nullptr ? relation->IndexOfData(entity) : 0;
}

int CVRelationManager::GetParamSetIndex(IVRelationEntity* entity)
{
    const CVRelation* relation = Find(entity);
    return relation != nullptr ? relation->IndexOfParamSet(entity) : 0;
}

int CVRelationManager::CreateRelation(CVWnd* window, CVView* view, CVRenderer* engine, CVParameter* paramSet,
                                      IVData* data, CVWndFUToolBase* toolWnd)
{
    // Incremented before use, so the first id is 1, the value GetNewRelationID announced, and 0
    // stays free for members without a relation.
    const int id = static_cast<int>(++m_lastID);
    auto relation = std::make_unique<CVRelation>(id);
    // A null argument leaves its list empty instead of storing a null slot, so the matching count
    // is 0 and the next member set takes index 0.
    if (window != nullptr) {
        GiveRelationID(window, id);
        relation->SetWndAt(window, 0);
    }
    if (view != nullptr) {
        GiveRelationID(view, id);
        relation->SetViewAt(view, 0);
    }
    if (engine != nullptr) {
        GiveRelationID(engine, id);
        relation->SetEngineAt(engine, 0);
    }
    if (paramSet != nullptr) {
        GiveRelationID(paramSet, id);
        relation->SetParamSetAt(paramSet, 0);
    }
    if (data != nullptr) {
        GiveRelationID(data, id);
        // The data is only stored: no engine is attached and no parameter linked, unlike in
        // SetData and AddDataAt.
        relation->SetDataAt(data, 0);
    }
    if (toolWnd != nullptr) {
        GiveRelationID(toolWnd, id);
        relation->SetToolWndAt(toolWnd, 0);
    }
    // Until this line the members already carry the id, but a lookup by it still finds no
    // relation.
    m_relations[id] = std::move(relation);
    return id;
}

void CVRelationManager::RemoveWndFromRelations(CVWnd* window)
{
    // All relations are walked because the window's own id names just one of them. Slots are
    // emptied in place so that the other windows keep their indexes: [a, w, b] becomes [a, null,
    // b].
    for (auto& entry : m_relations) {
        CVRelation& relation = *entry.second;
        for (int i = 0; i < relation.GetWndCount(); ++i)
            if (relation.GetWndAt(i) == window)
                relation.SetWndAt(nullptr, i);
    }
}

IVImageReceiver* CVRelationManager::GetEntity(int id, int index)
{
    // The cast is checked at run time: data that is not also an image receiver gives null, as does
    // an empty slot.
    return dynamic_cast<IVImageReceiver*>(GetData(id, index));
}

void CVRelationManager::AttachDataUnit(int id, CVDataUnit* unit, int index)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return;
    GiveRelationID(unit, id);
    // Calls the relation's own SetDataAt, not the manager's SetData, which would attach the first
    // engine, link the data's parameter and could reset the parameter set. An index outside the
    // list appends the unit.
    relation->SetDataAt(unit, index);
}
