// The toolbox container data of the toolbox data manager: which radio button each module's
// toolbar shows selected.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"

class CORBANT_EXPORT CVTBContainerData {
public:
    virtual ~CVTBContainerData() = default;
    virtual void SelectRadioBtn(HINSTANCE module, unsigned int commandId) = 0;
    // The capture function dedicated to the container; empty when there is none.
    virtual CString GetDedicatedFunction() { return CString(); }
    // The toolbars of a protocol, of the default layout of that modality and of a dedicated
    // function (empty: the usual ones); the state of one button.
    virtual void ApplyHP(CString /*protocolId*/) {}
    virtual void ApplyDefaultLayout(CString /*modality*/) {}
    virtual void ChangeToolbarToDedicatedFunction(CString /*name*/) {}
    virtual void RefreshButton(unsigned int /*buttonId*/, int /*flag*/) {}
};
