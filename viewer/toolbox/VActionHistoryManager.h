// The action history manager (viewer object 5019); it keeps nothing until the toolbox work lands.
#pragma once

#include "viewer/module/StandInJournal.h"

class CVActionHistoryManager {
public:
};
