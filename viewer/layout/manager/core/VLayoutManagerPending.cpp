// Layout steps whose own work comes with later parts of the layout manager: each notes its
// call, so that the steps that reach them can be followed.
#include "viewer/layout/VLayoutManager.h"

#include "api/framework/StandInJournal.h"


int CVLayoutManager::ApplyFirstMammoPreset()
{
    NoteStandInCall("CVLayoutManager::ApplyFirstMammoPreset");
    return 2;
}
