// The members of a thumbnail view's relation (viewer object 5002) as the thumbnail classes
// find them: by the relation id of the entity that asks, or of its root parameter set.
#pragma once

#include "viewer/module/HalvexExport.h"

class CVDataUnit;
class CVView;
class CVWnd;
class IVParameter;
class IVRelationEntity;
class IVRelationManager;

class HALVEX_EXPORT CVThumbnailRelation {
public:
    static IVRelationManager* Manager();
    // Each null when the entity is null or its relation holds no such member.
    static CVDataUnit* DataUnitOf(IVRelationEntity* entity);
    static IVParameter* ParamSetOf(IVRelationEntity* entity);
    static CVView* ViewOf(IVRelationEntity* entity);
    static CVWnd* WndOf(IVRelationEntity* entity);
};
