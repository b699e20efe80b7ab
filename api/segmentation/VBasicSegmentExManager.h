// The segmentation manager (viewer object 5016); it holds nothing until the segmentation work
// lands.
#pragma once

#include "viewer/module/StandInJournal.h"

class CVBasicSegmentExManager {
public:
};
