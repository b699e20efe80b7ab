// The multiplanar-reformatting state of a data unit's volume; its values come with the MPR tools.
// Until then it resets, saves and loads nothing, so that a data unit's saved state stays whole.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"

class CORBANT_EXPORT CVParam3DMPR : public CVParameter {
public:
    CVParam3DMPR();
    ~CVParam3DMPR() override;

    int Reset(int flag) override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
};
