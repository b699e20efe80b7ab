// The hanging-protocol manager (viewer object 5011); a stand-in until the protocol work lands.
#pragma once

#include "viewer/module/StandInJournal.h"

class CVHPManager {
public:
    void SetWataObject(void* window) { NoteStandInCall("CVHPManager::SetWataObject"); }
    int UnInitialize()
    {
        NoteStandInCall("CVHPManager::UnInitialize");
        return 1;
    }
};
