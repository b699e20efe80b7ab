// The wiring of a relation's data: the first engine observes each data object, and the data's
// own parameter is an add-on of a parameter set, observed by the first view and engine.
#include "viewer/viewmodel/VRelationManager.h"

#include "api/framework/VParameter.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VRenderer.h"
#include "api/study/IVData.h"
#include "viewer/viewmodel/VRelation.h"

namespace vrelationmanagerwiring {

constexpr unsigned int kAttachEngine = 1;
constexpr unsigned int kDetachEngine = 2;
constexpr unsigned int kOwnParameter = 3;

// The data is given the engine as the observer it attaches or detaches.
void TellDataOfEngine(IVData* data, CVRenderer* engine, unsigned int kind)
{
    if (data != nullptr && engine != nullptr)
        data->ProcessRelation(kind, static_cast<IVObserver*>(engine));
}

// Each member of one list leaves with id 0 and a null in its place.
template <typename T>
void ClearEntries(CVRelation& relation, int count, T* (CVRelation::*get)(int) const, int (CVRelation::*set)(T*, int))
{
    for (int i = 0; i < count; ++i) {
        if (T* member = (relation.*get)(i)) {
            member->SetRelationID(0);
            (relation.*set)(nullptr, i);
        }
    }
}

} // namespace vrelationmanagerwiring

using vrelationmanagerwiring::TellDataOfEngine;

void CVRelationManager::LinkData(const CVRelation& relation, IVData* data, CVParameter* paramSet) const
{
    if (data == nullptr || paramSet == nullptr)
        return;
    CVParameter* own = nullptr;
    data->ProcessRelation(vrelationmanagerwiring::kOwnParameter, &own);
    if (own == nullptr)
        return;
    if (CVView* view = relation.GetViewAt(0))
        own->Attach(view);
    if (CVRenderer* engine = relation.GetEngineAt(0))
        own->Attach(engine);
    paramSet->AddOnParam(own);
}

void CVRelationManager::UnlinkData(const CVRelation& relation, IVData* data, CVParameter* paramSet) const
{
    if (data == nullptr || paramSet == nullptr)
        return;
    CVParameter* own = nullptr;
    data->ProcessRelation(vrelationmanagerwiring::kOwnParameter, &own);
    if (own == nullptr)
        return;
    if (CVView* view = relation.GetViewAt(0))
        own->Detach(view);
    if (CVRenderer* engine = relation.GetEngineAt(0))
        own->Detach(engine);
    paramSet->RemoveAddOnParam(own);
}

// The engine that leaves must stop observing every data and every data's own parameter it was
// wired to: once its owner frees it, their next notification would reach freed memory.
void CVRelationManager::DetachEngine(const CVRelation& relation, CVRenderer* engine) const
{
    for (int i = 0; i < relation.GetDataCount(); ++i) {
        IVData* data = relation.GetDataAt(i);
        if (data == nullptr)
            continue;
        TellDataOfEngine(data, engine, vrelationmanagerwiring::kDetachEngine);
        CVParameter* own = nullptr;
        data->ProcessRelation(vrelationmanagerwiring::kOwnParameter, &own);
        if (own != nullptr)
            own->Detach(engine);
    }
}

int CVRelationManager::SetEngine(int id, CVRenderer* engine, int index)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    CVRenderer* replaced = relation->GetEngineAt(index);
    if (engine != nullptr)
        engine->SetRelationID(id);
    const int used = relation->SetEngineAt(engine, index);
    if (replaced != nullptr && replaced != engine)
        DetachEngine(*relation, replaced);
    if (IVData* data = relation->GetDataAt(0))
        TellDataOfEngine(data, engine, vrelationmanagerwiring::kAttachEngine);
    return used;
}

int CVRelationManager::SetData(int id, IVData* data, int index)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    IVData* replaced = relation->GetDataAt(index);
    if (data != nullptr)
        data->SetRelationID(id);
    const int used = relation->SetDataAt(data, index);
    CVRenderer* engine = relation->GetEngineAt(0);
    TellDataOfEngine(replaced, engine, vrelationmanagerwiring::kDetachEngine);
    TellDataOfEngine(data, engine, vrelationmanagerwiring::kAttachEngine);
    CVParameter* paramSet = relation->GetParamSetAt(0);
    if (paramSet == nullptr)
        return used;
    UnlinkData(*relation, replaced, paramSet);
    LinkData(*relation, data, paramSet);
    if (replaced == nullptr || replaced != data)
        paramSet->Reset(-1);
    return used;
}

int CVRelationManager::AddData(int id, IVData* data)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    // A null entry is kept in place and wires nothing.
    if (data == nullptr)
        return relation->SetDataAt(nullptr, relation->GetDataCount());
    return AddDataAt(id, data, relation->GetDataCount());
}

int CVRelationManager::AddDataAt(int id, IVData* data, int index)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    CVRenderer* engine = relation->GetEngineAt(0);
    IVData* replaced = relation->GetDataAt(index);
    CVParameter* paramSet = relation->GetParamSetAt(index);
    // What is replaced leaves as SetData lets it leave: without the engine as observer and
    // without its parameter as an add-on of the set of that index.
    if (replaced != data) {
        TellDataOfEngine(replaced, engine, vrelationmanagerwiring::kDetachEngine);
        UnlinkData(*relation, replaced, paramSet);
    }
    if (data != nullptr)
        data->SetRelationID(id);
    const int used = relation->SetDataAt(data, index);
    paramSet = relation->GetParamSetAt(used);
    TellDataOfEngine(data, engine, vrelationmanagerwiring::kAttachEngine);
    if (paramSet != nullptr) {
        LinkData(*relation, data, paramSet);
        paramSet->Reset(-1);
    }
    return used;
}

int CVRelationManager::RemoveData(int id, IVData* data)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    if (data != nullptr) {
        TellDataOfEngine(data, relation->GetEngineAt(0), vrelationmanagerwiring::kDetachEngine);
        UnlinkData(*relation, data, relation->GetParamSetAt(0));
        data->SetRelationID(0);
    }
    return relation->RemoveData(data);
}

int CVRelationManager::RemoveParamSet(int id, CVParameter* paramSet)
{
    CVRelation* relation = Find(id);
    if (relation == nullptr)
        return 0;
    if (paramSet != nullptr) {
        for (int i = 0; i < relation->GetDataCount(); ++i)
            UnlinkData(*relation, GetData(id, i), paramSet);
        paramSet->SetRelationID(0);
    }
    return relation->RemoveParamSet(paramSet);
}

int CVRelationManager::DeleteRelation(int id)
{
    const auto found = m_relations.find(id);
    if (found == m_relations.end())
        return 0;
    CVRelation& relation = *found->second;
    // Every data of the relation was wired, not only the first: each leaves the first engine
    // and the parameter set it was linked to (that of its index, or the first).
    CVRenderer* engine = relation.GetEngineAt(0);
    CVParameter* first = relation.GetParamSetAt(0);
    for (int i = 0; i < relation.GetDataCount(); ++i) {
        IVData* data = relation.GetDataAt(i);
        TellDataOfEngine(data, engine, vrelationmanagerwiring::kDetachEngine);
        CVParameter* own = relation.GetParamSetAt(i);
        UnlinkData(relation, data, own);
        if (own != first)
            UnlinkData(relation, data, first);
    }
    // The window list is left alone: its windows keep the deleted id.
    using vrelationmanagerwiring::ClearEntries;
    ClearEntries(relation, relation.GetViewCount(), &CVRelation::GetViewAt, &CVRelation::SetViewAt);
    ClearEntries(relation, relation.GetEngineCount(), &CVRelation::GetEngineAt, &CVRelation::SetEngineAt);
    ClearEntries(relation, relation.GetParamSetCount(), &CVRelation::GetParamSetAt, &CVRelation::SetParamSetAt);
    ClearEntries(relation, relation.GetDataCount(), &CVRelation::GetDataAt, &CVRelation::SetDataAt);
    ClearEntries(relation, relation.GetToolWndCount(), &CVRelation::GetToolWndAt, &CVRelation::SetToolWndAt);
    m_relations.erase(found);
    return 2;
}
