// Base of a function unit's bar.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"

class CVWndFUBar;

class CORBANT_EXPORT CVFUBar {
public:
    CVFUBar() = default;
    virtual ~CVFUBar() = default;

    // Nothing in the base.
    virtual void Create(CVWndFUBar* window, RECT rect, CString name) {}
    virtual void Destroy() {}
    virtual CString GetName() { return m_name; }
    virtual void SetName(CString name) { m_name = name; }

private:
    CString m_name;
};
