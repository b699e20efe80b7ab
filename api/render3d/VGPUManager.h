// The graphics-card manager (viewer object 5025); rendering on the card waits for the 3D work.
#pragma once

#include "api/render3d/IVGPUManager.h"
#include "api/framework/StandInJournal.h"

class CVGPUManager : public IVGPUManager {
public:
    // No volume lives on a card yet.
    void DestroyHalfVolume(CString seriesUID) override {}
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
