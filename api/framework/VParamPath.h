// The fly-through path of a data unit's volume; its values come with the colon tools.
// Until then it resets, saves and loads nothing, so that a data unit's saved state stays whole.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"

class CVDataUnit;

class CORBANT_EXPORT CVParamPath : public CVParameter {
public:
    explicit CVParamPath(CVDataUnit* unit);
    ~CVParamPath() override;

    int Reset(int flag) override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;

    CVDataUnit* GetDataUnit() const { return m_unit; }

private:
    CVDataUnit* m_unit;
};
