// The light of a volume view: one record read and written whole, kept in stored streams and XML.
#pragma once

#include "api/render3d/LightRecords.h"
#include "api/render3d/RecordParam.h"

class CORBANT_EXPORT CVLightParam : public CVRecordParam<CVLightParam, VLIGHT_RECORD> {
public:
    CVLightParam();
    CVLightParam(const CVLightParam& source);
    CVLightParam& operator=(const CVLightParam& source);
    ~CVLightParam() override = default;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    IVParameter* Duplicate() override;
    using CVRecordParam::LoadParam;
    using CVRecordParam::SaveParam;
    int SaveParam(void* node) override;
    int LoadParam(void* node) override;

private:
    int m_flag = 0;
};
