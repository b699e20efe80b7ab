// The capture-presentation dialog over the capture set "Presentation"; until the capture list
// lands it is left at once, as a cancel.
#pragma once

#include "api/framework/StandInJournal.h"

class CVDlgCapturePresentation {
public:
    CVDlgCapturePresentation() = default;
    int DoModal()
    {
        NoteStandInCall("CVDlgCapturePresentation::DoModal");
        return 2;
    }
};
