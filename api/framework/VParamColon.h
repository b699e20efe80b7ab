// One switch of a data unit's colon views, kept for the colon tools.
#pragma once

#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVParamColon : public CVParameter {
public:
    static constexpr unsigned int kColonValue = 37051;

    CVParamColon();
    ~CVParamColon() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    // A fresh parameter: nothing is copied.
    IVParameter* Duplicate() override;

private:
    int m_value = 0;
};
