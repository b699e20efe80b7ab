// The renderable object of a data unit's volume. It owns the volume's set of eleven transfer
// functions as its only child component, so that ids it does not handle reach the set and the
// transfer functions find the volume through the root of their tree. Its segmented objects and
// their stored form come with the segmentation; until then it saves and loads nothing.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VParameter.h"

class CVDataUnit;
class CVOTFParamSet;
class CVVolumeData;

class CORBANT_EXPORT CVVolumeObject : public CVParameter {
public:
    static constexpr int kTransferFunctionCount = 11;

    explicit CVVolumeObject(CVDataUnit* unit);
    ~CVVolumeObject() override;

    int Reset(int flag) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    int SaveParam(void* node) override;
    int LoadParam(void* node) override;

    CVDataUnit* GetDataUnit() const { return m_pUnit; }
    // The data unit's volume; null without a data unit.
    virtual CVVolumeData* GetVolumeData() const;
    CVOTFParamSet* GetOTFParamSet() const { return m_pOTFSet; }

private:
    CVDataUnit* m_pUnit;
    CVOTFParamSet* m_pOTFSet; // the child component, owned through the composite
};
