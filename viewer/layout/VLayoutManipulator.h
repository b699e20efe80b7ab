// The stateless layout class, built on the stack where a layout change needs it. Until the
// layout work lands, closing a study in every layout is noted and changes nothing.
#pragma once

#include "base/CString.h"
#include "viewer/module/StandInJournal.h"

class CVLayoutManipulator {
public:
    int CloseStudy(CString studyKey)
    {
        (void)studyKey;
        NoteStandInCall("CVLayoutManipulator::CloseStudy");
        return 1;
    }
};
