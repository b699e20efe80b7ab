// The data manipulator (viewer object 5028); a stand-in until the data work lands.
#pragma once

#include "api/host/IVDataManipulator.h"
#include "viewer/module/StandInJournal.h"

class CVDataManipulator : public IVDataManipulator {
public:
    int StepLoadingProgress() override
    {
        NoteStandInCall("CVDataManipulator::StepLoadingProgress");
        return 0;
    }
};
