// The mammography hanging-protocol sequences; reading them waits for the layout work.
#pragma once

#include "viewer/module/StandInJournal.h"

class CVMammoHPSeqManager {
public:
    int LoadSequences()
    {
        NoteStandInCall("CVMammoHPSeqManager::LoadSequences");
        return 0;
    }
};
