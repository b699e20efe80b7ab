// The host's screen-capture manager (global object 1006), as far as the view windows ask it.
#pragma once

#include "base/CString.h"

class IXCaptureManager {
public:
    virtual ~IXCaptureManager() = default;
    // Whether the manager takes captures of the named capture function.
    virtual bool IsAcceptableFunction(const CString& name) = 0;
    // Makes the capture set of that study the current one.
    virtual int SelectCaptureSet(CString /*studyUID*/) { return 0; }
    // The capture set of the study, made with that next series number when the study has none
    // yet; null for an empty UID.
    virtual void* AddCaptureSet(CString /*studyUID*/, int /*nextSeriesNumber*/) { return nullptr; }
};
