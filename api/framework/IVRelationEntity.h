// The two words by which the relation manager links function units, views, engines,
// parameters and data objects into relations.
#pragma once

#include "api/host/CorbantExport.h"

class CORBANT_EXPORT IVRelationEntity {
public:
    virtual int GetRelationID() { return m_relationId; }
    virtual void SetRelationID(int id) { m_relationId = id; }
    virtual void SetRelationData(int data) { m_relationData = data; }
    virtual int GetRelationData() { return m_relationData; }

protected:
    IVRelationEntity() = default;
    IVRelationEntity(const IVRelationEntity&) = default;
    IVRelationEntity& operator=(const IVRelationEntity&) = default;
    ~IVRelationEntity() = default;

private:
    int m_relationId = 0;
    int m_relationData = -1;
};
