// What a monitor's function units are switched with when its data changes.
#pragma once

#include "base/CString.h"

class CVDataUnit;

struct _REBIND_FU_INFO {
    // The data unit shown before; null when there was none (then nothing is saved).
    CVDataUnit* pPrevDataUnit = nullptr;
    // Key prefixes of the states of the data now shown and of the data shown before.
    CString strNewPrefix;
    CString strPrevPrefix;
    // No state saved or restored; the units are reset.
    int bNoLoad = 0;
    // The previous states are not saved.
    int bNoSave = 0;
    // The volume is not requested.
    int bNoVolume = 0;
};
