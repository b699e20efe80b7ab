/*
 * Searches and trims the member lists of one relation by pointer identity. Searches take any
 * entity through its IVRelationEntity base, while removals take the member's own type. Nothing
 * here frees a member or changes the relation id it carries; CVRelationManager resets that id
 * before it calls a removal.
 */
#include "viewer/viewmodel/VRelation.h"

#include "api/framework/VParameter.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VRenderer.h"
#include "api/study/IVData.h"

#include <algorithm>

namespace vrelationlists {

// Entries compare as the entity base, which each member kind has once.
template <typename T>
int IndexOfEntity(const std::vector<T*>& list, const IVRelationEntity* entity)
{
    if (entity == nullptr)
        return -1;
    // Each member is converted to its entity base before the comparison, because that base may lie
    // at another address than the member's own pointer. Null slots are passed over.
    const auto found = std::find_if(list.begin(), list.end(), [entity](T* held) {
        return held != nullptr && static_cast<const IVRelationEntity*>(held) == entity;
    });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

template <typename T>
int RemoveFirst(std::vector<T*>& list, T* member)
{
    if (member == nullptr)
        return 0;
    const auto found = std::find(list.begin(), list.end(), member);
    if (found == list.end())
        return 0;
    // Later entries move down one index and a duplicate stays: removing a from [a, b, a] leaves
    // [b, a].
    list.erase(found);
    return 2;
}

} // namespace vrelationlists

int CVRelation::RemoveData(IVData* data) { return vrelationlists::RemoveFirst(m_data, data); }

int CVRelation::RemoveParamSet(CVParameter* paramSet) { return vrelationlists::RemoveFirst(m_paramSets, paramSet); }

int CVRelation::IndexOfData(const IVRelationEntity* entity) const
{
    return vrelationlists::IndexOfEntity(m_data, entity);
}

int CVRelation::IndexOfParamSet(const IVRelationEntity* entity) const
{
    return vrelationlists::IndexOfEntity(m_paramSets, entity);
}

int CVRelation::FindEntity(const IVRelationEntity* entity) const
{
    using vrelationlists::IndexOfEntity;
    if (entity == nullptr)
        return 0;
    const bool held = IndexOfEntity(m_windows, entity) >= 0 || IndexOfEntity(m_views, entity) >= 0 ||
                      IndexOfEntity(m_engines, entity) >= 0 || IndexOfEntity(m_paramSets, entity) >= 0 ||
                      IndexOfEntity(m_data, entity) >= 0 || IndexOfEntity(m_toolWindows, entity) >= 0;
    // CVRelationManager issues ids from 1 up, so 0 is free to mean not held.
    return held ? m_id : 0;
}
