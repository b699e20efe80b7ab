// The surface material of a volume view: one record read and written whole, kept in stored
// streams and XML.
#pragma once

#include "api/render3d/LightRecords.h"
#include "api/render3d/RecordParam.h"

class CORBANT_EXPORT CVMaterialParam : public CVRecordParam<CVMaterialParam, VMATERIAL_RECORD> {
public:
    CVMaterialParam();
    CVMaterialParam(const CVMaterialParam& source) = default;
    CVMaterialParam& operator=(const CVMaterialParam& source) = default;
    ~CVMaterialParam() override = default;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    IVParameter* Duplicate() override;
    using CVRecordParam::LoadParam;
    using CVRecordParam::SaveParam;
    int SaveParam(void* node) override;
    int LoadParam(void* node) override;

};
