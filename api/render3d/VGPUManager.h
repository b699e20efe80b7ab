// The graphics-card manager (viewer object 5025); rendering on the card waits for the 3D work.
#pragma once

#include "viewer/module/StandInJournal.h"

class CVGPUManager {
public:
    int Initialize()
    {
        NoteStandInCall("CVGPUManager::Initialize");
        return 1;
    }
    int Uninitialize()
    {
        NoteStandInCall("CVGPUManager::Uninitialize");
        return 1;
    }
};
