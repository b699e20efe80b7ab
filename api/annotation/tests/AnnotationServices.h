// Stand-ins for the relation and scout managers the annotation writer asks for: present,
// with no views and no scout lines.
#pragma once

#include "api/framework/IVScoutManager.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"

namespace annotationtestservices {

class NoRelations : public IVRelationManager {
public:
};

class NoScouts : public IVScoutManager {
public:
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
};

// Registered for the life of the object.
struct Services {
    Services()
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        lookups.SetViewer(corbant::kViewerScoutManager, &scouts);
    }
    ScopedLookups lookups;
    NoRelations relations;
    NoScouts scouts;
};

} // namespace annotationtestservices
