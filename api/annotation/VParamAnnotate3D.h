// The 3D annotations of a data unit's volume; the records come with the annotation model.
// Until then it resets, saves and loads nothing, so that a data unit's saved state stays whole.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"

class CORBANT_EXPORT CVParamAnnotate3D : public CVParameter {
public:
    CVParamAnnotate3D();
    ~CVParamAnnotate3D() override;

    int Reset(int flag) override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
};
