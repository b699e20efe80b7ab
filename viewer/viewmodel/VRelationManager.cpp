#include "viewer/viewmodel/VRelationManager.h"

#include "api/framework/IVRelationEntity.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"

int CVRelationManager::NewRelation()
{
    const int id = m_nextID++;
    m_relations[id];
    return id;
}

void CVRelationManager::UnregisterID(int relationID)
{
    m_relations.erase(relationID);
    DropLinks(relationID);
}

void CVRelationManager::SetRelationView(int relationID, CVView* view, int index)
{
    if (index != 0)
        return;
    auto found = m_relations.find(relationID);
    if (found == m_relations.end())
        return;
    found->second.view = view;
    // The view answers for its relation from now on, as a window held for it does.
    if (view != nullptr)
        view->SetRelationID(relationID);
}

CVView* CVRelationManager::GetRelationView(int relationID, int index)
{
    auto found = m_relations.find(relationID);
    return found != m_relations.end() && index == 0 ? found->second.view : nullptr;
}

void CVRelationManager::SetRelatedWnd(int relationID, CWnd* window, int index)
{
    auto found = m_relations.find(relationID);
    if (found == m_relations.end() || window == nullptr)
        return;
    found->second.windows[index] = window;
    if (auto* view = dynamic_cast<CVWnd*>(window))
        view->SetRelationID(relationID);
}

CWnd* CVRelationManager::GetRelatedWnd(int relationID, int index) const
{
    auto found = m_relations.find(relationID);
    if (found == m_relations.end())
        return nullptr;
    auto window = found->second.windows.find(index);
    return window != found->second.windows.end() ? window->second : nullptr;
}

void CVRelationManager::RemoveWnd(CWnd* window)
{
    for (auto& relation : m_relations)
        for (auto it = relation.second.windows.begin(); it != relation.second.windows.end();)
            it = it->second == window ? relation.second.windows.erase(it) : std::next(it);
    std::erase_if(m_toolWindows, [window](const auto& entry) { return entry.second == window; });
}

int CVRelationManager::GetRelatedWndCount(IVRelationEntity* entity)
{
    auto found = entity != nullptr ? m_relations.find(entity->GetRelationID()) : m_relations.end();
    return found != m_relations.end() ? static_cast<int>(found->second.windows.size()) : 0;
}

CVWnd* CVRelationManager::GetRelatedWnd(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? dynamic_cast<CVWnd*>(GetRelatedWnd(entity->GetRelationID(), index)) : nullptr;
}

CVView* CVRelationManager::GetRelatedView(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? GetRelationView(entity->GetRelationID(), index) : nullptr;
}

IVParameter* CVRelationManager::GetRelatedParameter(IVRelationEntity* entity, int index)
{
    return entity != nullptr ? GetRelationParameter(entity->GetRelationID(), index) : nullptr;
}
