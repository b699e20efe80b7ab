// What the 3D views' overlays ask of the viewer for the view that holds them: the root view,
// its parameter, the tool of its state group and a property of its 3D property set.
#pragma once

#include "base/Types.h"

class CVComposite;
class CVParameter;
class CVView;
class IVRelationManager;

namespace overlay3d {

IVRelationManager* Relations();
// The top of the component's composite, when it is a view.
CVView* RootViewOf(CVComposite* component);
// The parameter the relation manager relates to the root view at index 0.
CVParameter* ParameterOf(CVView* root);
// The group's current group id and state id (parameter 1 of the state group of the root
// view's state); false without a group.
bool ReadState(CVView* root, DWORD& group, DWORD& state);
// The property of the root view's state set ("MPR" for every "MPR..." name); 1 when the set or
// the property is missing.
int PropertyOf(CVView* root, UINT id);

} // namespace overlay3d
