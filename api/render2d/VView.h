// What the framework asks of a view: its state name (the name of its function unit's
// state-variable group) and the function unit that holds it.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/IVRelationEntity.h"
#include "base/CString.h"

class CVFunctionUnit;

class CORBANT_EXPORT CVView : public IVRelationEntity {
public:
    CVView() = default;
    virtual ~CVView() = default;

    virtual CString GetStateName() { return m_stateName; }
    virtual void SetParentFU(CVFunctionUnit* unit) { m_parentFU = unit; }
    // The name of the function unit that owns the view, empty without one.
    virtual void GetFUName(CString& name);

    CVFunctionUnit* GetParentFU() const { return m_parentFU; }

protected:
    CString m_stateName;

private:
    CVFunctionUnit* m_parentFU = nullptr;
};
