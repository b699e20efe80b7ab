// The 3D units' key-map actions: zoom, turn and fit of the base 3D view, one module per unit
// name, each with its default key.
#pragma once

#include "base/Types.h"

#include <vector>

struct _ACTIONINFO;

namespace units3d {

constexpr UINT kActionZoomIn = 47001;
constexpr UINT kActionFitToWindow = 47007;

// The actions of the unit's module and their default key words, in the table's order.
void BuildActions(const wchar_t* unitName, std::vector<_ACTIONINFO>& actions, std::vector<UINT>& keys);
// Hands every unit's actions to the viewer's key map; 1, or 0 without a key map.
int RegisterActions();

} // namespace units3d
