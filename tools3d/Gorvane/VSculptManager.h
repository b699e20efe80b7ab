// The sculpt manager (viewer object 5014); sculpting waits for the 3D tools.
#pragma once

#include "viewer/module/StandInJournal.h"

class CVSculptManager {
public:
};
