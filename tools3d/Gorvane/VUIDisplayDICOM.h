// The least stand-in of the 3D view's DICOM text overlay, which the 3D function units
// fill in; it takes part in the view's component tree and draws nothing of its own.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class GORVANE_EXPORT CVUIDisplayDICOM : public CVUIComponent {
public:
    CVUIDisplayDICOM() : CVUIComponent(0) {}
};
