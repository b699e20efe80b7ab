// The light of a volume view: one record read and written whole, kept in stored streams and XML.
#pragma once

#include "api/framework/VParameter.h"
#include "api/render3d/LightRecords.h"

class CORBANT_EXPORT CVLightParam : public CVParameter {
public:
    CVLightParam();
    CVLightParam(const CVLightParam& source);
    CVLightParam& operator=(const CVLightParam& source);
    ~CVLightParam() override = default;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override { return 0; }
    int Refresh() override { return 0; }
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    // Copies this light into the target (the copy goes to the argument).
    int CopyParam(CVParameter* target) override;
    CVParameter& operator=(const CVParameter& source) override;

private:
    VLIGHT_RECORD m_light{};
    int m_flag = 0;
};
