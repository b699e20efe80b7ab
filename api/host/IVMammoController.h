// The mammography controller another module registers as viewer object 5029; the layout
// tells it where a change of layout or protocol starts and ends. It may be absent.
#pragma once

#include "api/framework/ObjectIds.h"

class IVMammoController {
public:
    virtual ~IVMammoController() = default;
    virtual void BeginLayoutChange() = 0;
    virtual void EndLayoutChange() = 0;
    virtual void BeginProtocolApply() = 0;
    // The mammography sequence's step state starts again.
    virtual void ResetSequence() {}
};
