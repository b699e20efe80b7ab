// The 68 actions the 2D plug-in adds to the viewer's action catalogue, with their default keys.
#pragma once

#include "api/host/ActionInfo.h"

#include <vector>

namespace plimsor {

constexpr int kActionCount = 68;

// The records in catalogue order, and one default key per record.
void BuildActionTable(std::vector<_ACTIONINFO>& actions, std::vector<UINT>& keys);
// Hands the table to the UI map manager (viewer object 5018); 1.
int RegisterActionTable();

} // namespace plimsor
