// The GUI controller of the 2D plug-in: its priority and (for now) an empty tool map.
#pragma once

#include "api/config/VGUIController.h"

class CV2DGUIController : public CVGUIController {
public:
    explicit CV2DGUIController(int priority) : CVGUIController(priority) {}
};
