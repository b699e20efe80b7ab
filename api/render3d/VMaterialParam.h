// The surface material of a volume view: one record read and written whole, kept in stored
// streams and XML.
#pragma once

#include "api/framework/VParameter.h"
#include "api/render3d/LightRecords.h"

class CORBANT_EXPORT CVMaterialParam : public CVParameter {
public:
    CVMaterialParam();
    CVMaterialParam(const CVMaterialParam& source);
    CVMaterialParam& operator=(const CVMaterialParam& source);
    ~CVMaterialParam() override = default;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override { return 0; }
    int Refresh() override { return 0; }
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    // Copies this material into the target.
    int CopyParam(CVParameter* target) override;
    CVParameter& operator=(const CVParameter& source) override;

private:
    VMATERIAL_RECORD m_material{};
};
