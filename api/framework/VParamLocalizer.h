// The one point in space that the localiser tool shows on every view.
#pragma once

#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVParamLocalizer : public CVParameter {
public:
    static constexpr unsigned int kPoint = 50000; // three doubles

    CVParamLocalizer();
    CVParamLocalizer(const CVParamLocalizer& source);
    ~CVParamLocalizer() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    IVParameter* Duplicate() override;

private:
    double m_point[3] = {0.0, 0.0, 0.0};
};
