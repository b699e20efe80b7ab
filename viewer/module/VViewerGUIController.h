// The viewer's own GUI controller; its toolbars wait for the viewer frame's work.
#pragma once

#include "api/config/VGUIController.h"
#include "api/framework/StandInJournal.h"

class CVViewerGUIController : public CVGUIController {
public:
    virtual int SetHighResolution(int highResolution)
    {
        NoteStandInCall("CVViewerGUIController::SetHighResolution");
        return 1;
    }
    explicit CVViewerGUIController(int priority = 0) : CVGUIController(priority) {}
};
