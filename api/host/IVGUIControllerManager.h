// What plug-ins ask of the viewer's GUI controller manager (viewer object 5004): it keeps one
// controller per plug-in module.
#pragma once

#include "base/Module.h"

class CVGUIController;

class IVGUIControllerManager {
public:
    virtual ~IVGUIControllerManager() = default;
    // Keeps the controller from the call on.
    virtual int AddGUIController(HINSTANCE module, CVGUIController* controller) = 0;
    // Null when the module has none.
    virtual CVGUIController* GetGUIController(HINSTANCE module) = 0;
    // Gives the module's controller back to the caller (null when none): a plug-in takes its
    // own back before its code is unloaded.
    virtual CVGUIController* RemoveGUIController(HINSTANCE module) = 0;
};
