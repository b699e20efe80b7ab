// Viewer objects whose own work has not landed yet stand in with nothing done; each notes
// the calls it gets here, so that the module's wiring can be followed before they exist.
#pragma once

#include "api/host/CorbantExport.h"

#include <string>
#include <vector>

CORBANT_EXPORT void NoteStandInCall(const std::string& call);
// The calls noted since the last take, in the order they came; the journal is emptied.
CORBANT_EXPORT std::vector<std::string> TakeStandInCalls();
