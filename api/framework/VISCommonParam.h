// Base of the common view parameter that a display keeps for each plug-in module.
#pragma once

#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVISCommonParam : public CVParameter {
public:
    explicit CVISCommonParam(int ignored = 0) : CVParameter(0) {}
    // Each plug-in's common parameter returns to its defaults for a new display content.
    virtual int ResetCommonParam() = 0;
};
