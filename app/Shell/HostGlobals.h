// The global-object lookup of the main program: every host service and both modules by id
// (corbant::GlobalObjectId).
#pragma once

#include "api/host/ObjectIds.h"
#include "base/Types.h"

// The object of that id, or null; takes no lock (the statics never move, the module
// pointers change only on the user-interface thread).
void* GetHostGlobalObjectFn(UINT id);

class CVelornaApp;
// The application object, one for the process.
CVelornaApp* GetVelornaApp();
