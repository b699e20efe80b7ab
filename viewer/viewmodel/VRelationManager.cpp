#include "viewer/viewmodel/VRelationManager.h"

#include "api/framework/IVRelationEntity.h"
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
}

void CVRelationManager::SetRelationView(int relationID, CVView* view, int index)
{
    if (index != 0)
        return;
    auto found = m_relations.find(relationID);
    if (found != m_relations.end())
        found->second.view = view;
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
}
