// A data object of the relation framework: study records and data units, which views reach
// through the relation manager.
#pragma once

#include "api/framework/IVRelationEntity.h"
#include "base/CString.h"

struct _CALLERID;

class IVData : public IVRelationEntity {
public:
    virtual ~IVData() = default;
    // Type 1 attaches the observer of member to the object, type 2 detaches it.
    virtual int ProcessRelation(unsigned int type, void* member) = 0;
    // Takes the object out of every relation.
    virtual int CleanUp() = 0;
    // A loaded (or failed) image for the caller.
    virtual int TransferData(const _CALLERID& caller, void* data, unsigned int length, int reserved, int value) = 0;
    virtual CString GetType() = 0;
    virtual CString GetLoaderErrorMsg() { return CString(); }
};
