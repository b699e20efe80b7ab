// The annotation clipboard (viewer object 5024); it holds nothing until the annotation tools
// land.
#pragma once

#include "viewer/module/StandInJournal.h"

class CVAnnotateClipboard {
public:
};
