/*
 * Finds the data unit, parameter set, view and window that share a relation with an entity, by
 * asking the relation manager. The manager is fetched anew on each call and nothing is cached or
 * owned here, so callers must check the returned pointer each time.
 */
#include "viewer/thumbnail/VThumbnailRelation.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParameter.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render3d/VDataUnit.h"

IVRelationManager* CVThumbnailRelation::Manager()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

CVDataUnit* CVThumbnailRelation::DataUnitOf(IVRelationEntity* entity)
{
    IVRelationManager* relations = Manager();
    // The cast also gives null when the relation's data is of another type than CVDataUnit.
    return relations != nullptr && entity != nullptr
               ? dynamic_cast<CVDataUnit*>(relations->GetData(entity->GetRelationID(), 0))
               : nullptr;
}

IVParameter* CVThumbnailRelation::ParamSetOf(IVRelationEntity* entity)
{
    IVRelationManager* relations = Manager();
    return relations != nullptr && entity != nullptr ? relations->GetParamSet(entity->GetRelationID(), 0)
                                                     : nullptr;
}

CVView* CVThumbnailRelation::ViewOf(IVRelationEntity* entity)
{
    IVRelationManager* relations = Manager();
    return relations != nullptr && entity != nullptr ? relations->GetView(entity->GetRelationID(), 0)
                                                     : nullptr;
}

// Unlike the other lookups, this one hands over the entity itself instead of its relation id.
CVWnd* CVThumbnailRelation::WndOf(IVRelationEntity* entity)
{
    IVRelationManager* relations = Manager();
    return relations != nullptr ? relations->GetWnd(entity, 0) : nullptr;
}
