// Where the plug-in's entry points hand its tools to the viewer and take them back.
#pragma once

#include "base/CString.h"

namespace units3d {

// Once, from InitFU: the GUI controller whose buttons the toolbox shows.
void PublishTools();
// For each unit made: the tool-state group its views read, once per state name.
void AddToolStates(const CString& stateName);
// From Close, before the code goes.
void WithdrawTools();

} // namespace units3d
