// The renderable object of a data unit's volume (transfer function, material, crop). Its
// state comes with the volume rendering; until then it resets, saves and loads nothing.
#pragma once

#include "api/framework/CorbantExport.h"

#include <cstdint>

class CVDataUnit;
class CVPresentationStateAgent;

class CORBANT_EXPORT CVVolumeObject {
public:
    explicit CVVolumeObject(CVDataUnit* unit) : m_pUnit(unit) {}
    CVVolumeObject(const CVVolumeObject&) = delete;
    CVVolumeObject& operator=(const CVVolumeObject&) = delete;
    virtual ~CVVolumeObject() = default;

    virtual int Reset(unsigned int /*id*/) { return 2; }
    virtual int SetParam(std::uint64_t /*id*/, void* /*value*/, void* /*extra*/) { return 2; }
    virtual int SaveParam(CVPresentationStateAgent* /*agent*/) { return 2; }
    virtual int LoadParam(CVPresentationStateAgent* /*agent*/) { return 2; }
    virtual int SaveParam(void* /*node*/) { return 2; }
    virtual int LoadParam(void* /*node*/) { return 2; }
    CVDataUnit* GetDataUnit() const { return m_pUnit; }

private:
    CVDataUnit* m_pUnit;
};
