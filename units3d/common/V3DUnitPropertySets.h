// The property sets of the plug-in's units, one per unit name, registered with the viewer's
// property manager: their overlay layouts (the corner texts) and switches come from the viewer
// configuration's section of that name when the viewer reads its settings, the plain defaults
// otherwise.
#pragma once

namespace units3d {

// Sets for names the manager does not hold yet; kept by the manager.
void AddPropertySets();
// Takes the plug-in's sets back off the manager and frees them.
void DropPropertySets();

} // namespace units3d
