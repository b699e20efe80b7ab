// The main program's capture manager (global object 1006), as far as the viewer asks it.
#pragma once

#include "base/CString.h"

class IXCaptureManager {
public:
    virtual ~IXCaptureManager() = default;
    // Makes the capture set of that study the current one.
    virtual int SelectCaptureSet(CString /*studyUID*/) { return 0; }
};
