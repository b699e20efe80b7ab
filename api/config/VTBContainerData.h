// The toolbox container data of the toolbox data manager: which radio button each module's
// toolbar shows selected.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/Module.h"

class CORBANT_EXPORT CVTBContainerData {
public:
    virtual ~CVTBContainerData() = default;
    virtual void SelectRadioBtn(HINSTANCE module, unsigned int commandId) = 0;
};
