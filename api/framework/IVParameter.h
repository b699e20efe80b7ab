// The interface through which function units, views and the synchronisation code read and
// change values by packed parameter id, and save and load them. Answers: 2 handled, 0 not
// handled, -1 an id of this kind that is not supported.
#pragma once

#include "api/framework/IVRelationEntity.h"
#include "api/host/CorbantExport.h"

#include <cstdint>

class CVFunctionUnit;
class CVPresentationStateAgent;

class CORBANT_EXPORT IVParameter : public IVRelationEntity {
public:
    virtual ~IVParameter() = default;
    virtual int GetParam(std::uint64_t id, void* value, void* extra) = 0;
    virtual int SetParam(std::uint64_t id, void* value, void* extra) = 0;
    virtual int Reset(int flag) = 0;
    virtual int Refresh() = 0;
    // A new copy; ownership passes to the caller.
    virtual IVParameter* Duplicate() = 0;
    // The node forms take an XML DOM node of the configuration files.
    virtual int SaveParam(void* node) = 0;
    virtual int SaveParam(CVPresentationStateAgent* agent) = 0;
    virtual int LoadParam(void* node) = 0;
    // Answers the look-ahead tag after the parameter's section (-1 at the end).
    virtual int LoadParam(CVPresentationStateAgent* agent) = 0;
    virtual CVFunctionUnit* GetParentFU() = 0;
    virtual void SetParentFU(CVFunctionUnit* unit) = 0;
    virtual void Valid(int flag) = 0;
};
