// The GUI data manager (viewer object 5005): the button records of every toolbar.
#pragma once

#include "api/framework/CorbantExport.h"

struct _BUTTON_INFO;

class CORBANT_EXPORT CVGUIDataManager {
public:
    virtual ~CVGUIDataManager() = default;
    // The record whose state id equals stateId over every toolbar's buttons, or null.
    virtual _BUTTON_INFO* GetBtnInfo(unsigned int stateId) = 0;
    // Disables the buttons of every tool whose command id is that one.
    virtual void DisableButtons(unsigned int /*commandId*/) {}
};
