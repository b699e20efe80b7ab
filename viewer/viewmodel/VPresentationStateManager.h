// The presentation-state manager (viewer object 5021); it holds nothing until the view-model
// work lands.
#pragma once

#include "viewer/module/StandInJournal.h"

class CVPresentationStateManager {
public:
};
