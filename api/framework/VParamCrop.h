// The crop box of a data unit's volume; its values come with the 3D tools.
// Until then it resets, saves and loads nothing, so that a data unit's saved state stays whole.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"

class CVDataUnit;

class CORBANT_EXPORT CVParamCrop : public CVParameter {
public:
    explicit CVParamCrop(CVDataUnit* unit);
    ~CVParamCrop() override;

    int Reset(int flag) override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;

    CVDataUnit* GetDataUnit() const { return m_unit; }

private:
    CVDataUnit* m_unit;
};
