// A render engine as the function units see it: started and stopped with them.
#pragma once

#include "api/framework/IVRelationEntity.h"
#include "api/host/CorbantExport.h"

class CORBANT_EXPORT IVEngine : public IVRelationEntity {
public:
    virtual ~IVEngine() = default;
    // The function unit ignores the answers.
    virtual int Start() = 0;
    virtual int Stop() = 0;
};
