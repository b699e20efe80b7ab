// What a relation links besides its view and windows: data units, parameters and engines.
#include "viewer/viewmodel/VRelationManager.h"

#include "api/render2d/VView.h"
#include "api/render3d/IVEngine.h"
#include "api/framework/IVParameter.h"
#include "api/framework/IVRelationEntity.h"
#include "api/study/VDataUnit.h"

namespace vrelationmanagerdata {

template <typename T>
T* Lookup(const std::map<std::pair<int, int>, T*>& table, int relationID, int index)
{
    const auto found = table.find({relationID, index});
    return found == table.end() ? nullptr : found->second;
}

template <typename T>
void Store(std::map<std::pair<int, int>, T*>& table, int relationID, T* value, int index)
{
    if (value == nullptr)
        table.erase({relationID, index});
    else
        table[{relationID, index}] = value;
}

} // namespace vrelationmanagerdata

IVParameter* CVRelationManager::GetRelationParameter(int relationID, int index)
{
    return vrelationmanagerdata::Lookup(m_parameters, relationID, index);
}

IVData* CVRelationManager::GetRelationData(int relationID, int index)
{
    return vrelationmanagerdata::Lookup(m_data, relationID, index);
}

void CVRelationManager::WireData(int relationID, IVData* data, unsigned int type)
{
    if (data == nullptr)
        return;
    for (const auto& [key, engine] : m_engines) {
        if (key.first == relationID)
            data->ProcessRelation(type, engine);
    }
}

void CVRelationManager::SetRelationData(int relationID, IVData* data, int index)
{
    IVData* leaving = GetRelationData(relationID, index);
    if (leaving == data)
        return;
    WireData(relationID, leaving, 2);
    vrelationmanagerdata::Store(m_data, relationID, data, index);
    WireData(relationID, data, 1);
}

int CVRelationManager::FindFirstRelationOf(void* entity)
{
    m_searchEntity = entity;
    m_lastFound = -1;
    return FindNextRelationOf(entity);
}

int CVRelationManager::FindNextRelationOf(void* entity)
{
    if (entity == nullptr || entity != m_searchEntity)
        return -1;
    // A relation contains the entity as its data, a parameter, an engine or its view; the
    // caller may name it by any of its bases, so both addresses count.
    auto same = [entity](auto* held) {
        return held != nullptr && (static_cast<void*>(held) == entity || dynamic_cast<void*>(held) == entity);
    };
    int next = -1;
    auto consider = [&](int relationID, bool holds) {
        if (holds && relationID > m_lastFound && (next == -1 || relationID < next))
            next = relationID;
    };
    for (const auto& [key, data] : m_data)
        consider(key.first, same(data));
    for (const auto& [key, parameter] : m_parameters)
        consider(key.first, same(parameter));
    for (const auto& [key, engine] : m_engines)
        consider(key.first, same(engine));
    for (const auto& [relationID, relation] : m_relations)
        consider(relationID, same(relation.view));
    if (next != -1)
        m_lastFound = next;
    return next;
}

void CVRelationManager::SetRelationParameter(int relationID, IVParameter* parameter, int index)
{
    vrelationmanagerdata::Store(m_parameters, relationID, parameter, index);
}

void CVRelationManager::SetRelationEngine(int relationID, IVEngine* engine, int index)
{
    vrelationmanagerdata::Store(m_engines, relationID, engine, index);
    // An engine that looks up its data by relation answers for this one.
    if (engine != nullptr)
        engine->SetRelationID(relationID);
}

IVEngine* CVRelationManager::GetRelatedEngine(int relationID, int index)
{
    return vrelationmanagerdata::Lookup(m_engines, relationID, index);
}

void CVRelationManager::SetRelationToolWindow(int relationID, CWnd* toolWindow, int index)
{
    vrelationmanagerdata::Store(m_toolWindows, relationID, toolWindow, index);
}

CWnd* CVRelationManager::GetRelationToolWindow(int relationID, int index)
{
    return vrelationmanagerdata::Lookup(m_toolWindows, relationID, index);
}

IVData* CVRelationManager::GetRelatedDataUnit(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? GetRelationData(entity->GetRelationID(), index) : nullptr;
}

void CVRelationManager::SetDataUnit(int relationID, CVDataUnit* unit, int index)
{
    SetRelationData(relationID, unit, index);
}

void CVRelationManager::AttachDataUnit(int relationID, CVDataUnit* unit, int index)
{
    vrelationmanagerdata::Store<IVData>(m_data, relationID, unit, index);
}

CVDataUnit* CVRelationManager::GetDataUnit(IVRelationEntity* entity, int index)
{
    return dynamic_cast<CVDataUnit*>(GetRelatedDataUnit(entity, index));
}

void CVRelationManager::DropLinks(int relationID)
{
    std::erase_if(m_data, [relationID](const auto& entry) { return entry.first.first == relationID; });
    std::erase_if(m_parameters, [relationID](const auto& entry) { return entry.first.first == relationID; });
    std::erase_if(m_engines, [relationID](const auto& entry) { return entry.first.first == relationID; });
    std::erase_if(m_toolWindows, [relationID](const auto& entry) { return entry.first.first == relationID; });
}
