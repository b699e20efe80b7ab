// What the framework asks of a view: its state name (the name of its function unit's
// state-variable group) and the function unit that holds it.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/IVRelationEntity.h"
#include "base/CString.h"

class CVDib;
class CVFunctionUnit;

// A rendered bitmap and its placement in the pane.
struct CORBANT_EXPORT _DISPLAY_INFO {
    CVDib* dib = nullptr;
    int width = 0;
    int height = 0;
    int panX = 0;
    int panY = 0;
    double zoom = 0.0;
    double spacingX = 0.0;
    double spacingY = 0.0;
};

class CORBANT_EXPORT CVView : public IVRelationEntity {
public:
    CVView() = default;
    virtual ~CVView() = default;

    virtual CString GetStateName() { return m_stateName; }
    virtual void SetParentFU(CVFunctionUnit* unit) { m_parentFU = unit; }
    // The name of the function unit that owns the view, empty without one.
    virtual void GetFUName(CString& name);
    // The renderer's bitmap for a pane (the view copies what it keeps); called on the
    // user-interface thread.
    virtual void SetDibInfo(int pane, const _DISPLAY_INFO& info) { (void)pane; (void)info; }
    virtual void ReDrawView(int pane) { (void)pane; }

    CVFunctionUnit* GetParentFU() const { return m_parentFU; }

protected:
    CString m_stateName;

private:
    CVFunctionUnit* m_parentFU = nullptr;
};
