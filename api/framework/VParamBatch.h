// The batch of reformatted images made from a data unit; its values come with the batch tools.
// Until then it resets, saves and loads nothing, so that a data unit's saved state stays whole.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"

class CORBANT_EXPORT CVParamBatch : public CVParameter {
public:
    CVParamBatch();
    ~CVParamBatch() override;

    int Reset(int flag) override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
};
